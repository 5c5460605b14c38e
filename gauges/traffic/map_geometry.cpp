#include "map_geometry.h"

#include <cmath>
#include <limits>

#include "bounded_int.h"

namespace vistrak {

using hostvalues::truncateWithin;

namespace {

constexpr double TwoPi = 2.0 * MapPi;
constexpr double NmPerRadian = 10800.0 / MapPi;
constexpr double RadiansPerDegree = MapPi / 180.0;

int clampSide(int side) {
    if (side < 0) {
        return 0;
    }
    return side > MaxSurfaceSide ? MaxSurfaceSide : side;
}

// Holds a value that must be a sine within -1..1, where rounding may have pushed it just past
// the end (asin would give NaN). NaN itself passes through unchanged.
double clampUnit(double value) {
    if (value > 1.0) {
        return 1.0;
    }
    if (value < -1.0) {
        return -1.0;
    }
    return value;
}

double squared(double value) { return value * value; }

// Pixel offsets are truncated and bounded; an unknown offset goes off the map.
int pixelOffset(double offset) {
    return truncateWithin(offset, -OffMapPixelRadius, OffMapPixelRadius, OffMapPixelRadius);
}

}  // namespace

MapGeometry mapGeometryFor(int width, int height) {
    const int w = clampSide(width);
    const int h = clampSide(height);
    const int mapHeight = h - MapHeaderHeight;
    MapGeometry geometry{};
    if (mapHeight < w) {
        geometry.diameter = h;
        geometry.outerRingRadius = mapHeight / 2;
        geometry.innerRingRadius = mapHeight / 4;
    } else {
        geometry.diameter = w;
        geometry.outerRingRadius = w / 2;
        geometry.innerRingRadius = w / 4;
    }
    geometry.centre = MapPixel{w / 2, mapHeight / 2 + MapHeaderHeight};
    geometry.scaleRadius = geometry.diameter / 2;
    return geometry;
}

double mapRotationFor(bool mapNorth, double userHeading) { return mapNorth ? 0.0 : userHeading; }

double bearingOffsetFor(double hostOffsetDirection) { return hostOffsetDirection - 360.0; }

double distanceNm(const GeoPosition& user, const GeoPosition& aircraft) {
    const double a = squared(std::sin((user.latitude - aircraft.latitude) / 2.0));
    // The sum is 0..1 in exact arithmetic, but rounding can leave it a hair below 0 (a latitude
    // past the pole) or above 1, where the root or the arcsine would give NaN.
    double sum = squared(std::sin((user.longitude - aircraft.longitude) / 2.0)) *
                     std::cos(user.latitude) * std::cos(aircraft.latitude) +
                 a;
    if (sum < 0.0) {
        sum = 0.0;
    }
    const double d = 2.0 * std::asin(std::sqrt(clampUnit(sum)));
    return d * NmPerRadian;
}

double bearingDegrees(const GeoPosition& user, const GeoPosition& aircraft) {
    const double dLon = user.longitude - aircraft.longitude;
    double t =
        std::atan2(std::sin(dLon) * std::cos(aircraft.latitude),
                   std::cos(user.latitude) * std::sin(aircraft.latitude) -
                       std::sin(user.latitude) * std::cos(aircraft.latitude) * std::cos(dLon));
    t = std::fmod(t, TwoPi);
    // t runs counter-clockwise (the longitude difference is user less aircraft).
    const double g = t * 180.0 / MapPi;
    return g < 0.0 ? std::fabs(g) : 360.0 - g;
}

double offsetBearing(double bearing, double bearingOffset) {
    double r = bearing - bearingOffset;
    if (r > 360.0) {
        r -= 360.0;
    }
    if (r < 0.0) {
        r += 360.0;
    }
    return r;
}

double mapDirection(double relativeBearing, double mapRotation) {
    if (relativeBearing > mapRotation) {
        return relativeBearing - mapRotation;
    }
    if (relativeBearing < mapRotation) {
        return 360.0 - mapRotation + relativeBearing;
    }
    // Neither greater nor less: equal, or a NaN, which must not become a direction of 0.
    if (std::isnan(relativeBearing) || std::isnan(mapRotation)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return 0.0;
}

int pixelRadius(int scaleRadius, double distance, float mapRange) {
    const double radius =
        static_cast<double>(scaleRadius) * distance / static_cast<double>(mapRange);
    return truncateWithin(radius, -OffMapPixelRadius, OffMapPixelRadius, OffMapPixelRadius);
}

MapPixel mapPixelAt(const MapPixel& centre, double direction, int radius) {
    const double angle = (direction - 90.0) * MapPi / 180.0;
    return MapPixel{centre.x + pixelOffset(std::cos(angle) * radius),
                    centre.y + pixelOffset(radius * std::sin(angle))};
}

ProjectedAircraft projectAircraft(const MapView& view, const GeoPosition& aircraft) {
    ProjectedAircraft projected{};
    projected.distance = distanceNm(view.user, aircraft);
    const double bearing = bearingDegrees(view.user, aircraft);
    const double relative = offsetBearing(bearing, view.bearingOffset);
    const double direction = mapDirection(relative, view.mapRotation);
    const int radius = pixelRadius(view.geometry.scaleRadius, projected.distance, view.mapRange);
    projected.pixel = mapPixelAt(view.geometry.centre, direction, radius);
    return projected;
}

float clickDistance(const MapPixel& pixel, const MapPixel& click) {
    const float dx = static_cast<float>(pixel.x) - static_cast<float>(click.x);
    const float dy = (static_cast<float>(pixel.y) - static_cast<float>(MapHeaderHeight)) -
                     static_cast<float>(click.y);
    return std::sqrt(dx * dx + dy * dy);
}

ClickTarget clickTarget(const MapView& view, const MapPixel& click) {
    const MapGeometry& geometry = view.geometry;
    ClickTarget target{};
    const float pixels = clickDistance(geometry.centre, click);
    // Without a map there is no scale: the click stands for the user's own position.
    target.distance = geometry.diameter > 0
                          ? static_cast<double>(pixels) * static_cast<double>(view.mapRange) /
                                geometry.diameter * 2.0
                          : 0.0;
    // Computed in doubles: click words may be anything, and int differences could overflow.
    const double up =
        static_cast<double>(geometry.centre.y) - static_cast<double>(click.y) - MapHeaderHeight;
    const double left = static_cast<double>(geometry.centre.x) - static_cast<double>(click.x);
    double b = (std::atan2(up, left) + MapPi) * 180.0 / MapPi + 90.0;
    if (b > 360.0) {
        b -= 360.0;
    }
    b += view.mapRotation;
    if (b > 360.0) {
        b -= 360.0;
    }
    target.bearing = b;
    return target;
}

GeoPosition clickedPosition(const MapView& view, const MapPixel& click) {
    const ClickTarget target = clickTarget(view, click);
    return destinationPoint(view.user, target.bearing, target.distance);
}

GeoPosition destinationPoint(const GeoPosition& start, double courseDegrees, double distance) {
    double course = courseDegrees;
    if (course < 0.0) {
        course += 360.0;
    }
    const double courseRadians = course * RadiansPerDegree;
    const double delta = RadiansPerDegree * distance / 60.0;
    // The great-circle step below counts longitude west positive; mirroring the course keeps
    // east positive.
    double tc = TwoPi - courseRadians;
    if (tc < 0.0) {
        tc += TwoPi;
    }
    const double sinLat1 = std::sin(start.latitude);
    const double cosLat1 = std::cos(start.latitude);
    GeoPosition end{};
    end.latitude =
        std::asin(clampUnit(sinLat1 * std::cos(delta) + cosLat1 * std::sin(delta) * std::cos(tc)));
    const double dLon = std::atan2(std::sin(tc) * std::sin(delta) * cosLat1,
                                   std::cos(delta) - sinLat1 * std::sin(end.latitude));
    end.longitude = std::fmod(start.longitude - dLon + MapPi, TwoPi) - MapPi;
    return end;
}

bool isFinitePosition(const GeoPosition& position) {
    return std::isfinite(position.latitude) && std::isfinite(position.longitude);
}

}  // namespace vistrak
