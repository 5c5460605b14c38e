#include "map_geometry.h"

#include <gtest/gtest.h>

#include "angle_difference.h"

#include <climits>
#include <cmath>
#include <limits>

namespace {

using vistrak::bearingDegrees;
using vistrak::bearingOffsetFor;
using vistrak::clickDistance;
using vistrak::clickedPosition;
using vistrak::clickTarget;
using vistrak::destinationPoint;
using vistrak::distanceNm;
using vistrak::GeoPosition;
using vistrak::isFinitePosition;
using vistrak::MapGeometry;
using vistrak::mapGeometryFor;
using vistrak::MapPi;
using vistrak::MapPixel;
using vistrak::mapRotationFor;
using vistrak::MapView;
using vistrak::OffMapPixelRadius;
using vistrak::projectAircraft;

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

double radians(double degrees) { return degrees * MapPi / 180.0; }
double degrees(double radians) { return radians * 180.0 / MapPi; }
// Radians of great-circle arc for a distance in nautical miles.
double arcOf(double nm) { return nm * MapPi / 10800.0; }

// The drawing the map gauge makes on its 280 x 280 surface, north up, range 60.
MapView standardView(GeoPosition user = {0.0, 0.0}) {
    MapView view{};
    view.user = user;
    view.mapRange = 60.0f;
    view.mapRotation = mapRotationFor(true, 0.0);
    view.bearingOffset = bearingOffsetFor(360.0);
    view.geometry = mapGeometryFor(280, 280);
    return view;
}

// ---------------------------------------------------------------------------------------------
// Layout

struct GeometryCase {
    int width;
    int height;
    MapGeometry expected;
};

TEST(MapGeometry, LayoutFromTheSurfaceSize) {
    const GeometryCase cases[] = {
        // The gauge's surface: the scale radius (140), not the outer ring (133), stands for
        // the range.
        {280, 280, {280, 133, 66, {140, 146}, 140}},
        // Wide: fitted to the height.
        {400, 200, {200, 93, 46, {200, 106}, 100}},
        // Tall: fitted to the width.
        {200, 400, {200, 100, 50, {100, 206}, 100}},
        // Height less header equal to the width: fitted to the width.
        {267, 280, {267, 133, 66, {133, 146}, 133}},
        // Odd sides: remainders dropped.
        {281, 281, {281, 134, 67, {140, 147}, 140}},
        // No surface.
        {0, 0, {0, -6, -3, {0, 7}, 0}},
        // Sides outside 0..32767 are held there.
        {-5, -5, {0, -6, -3, {0, 7}, 0}},
        {INT_MAX, INT_MAX, {32767, 16377, 8188, {16383, 16390}, 16383}},
        {INT_MIN, 280, {0, 0, 0, {0, 146}, 0}},
    };
    for (const GeometryCase& c : cases) {
        const MapGeometry g = mapGeometryFor(c.width, c.height);
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        EXPECT_EQ(g.diameter, c.expected.diameter);
        EXPECT_EQ(g.outerRingRadius, c.expected.outerRingRadius);
        EXPECT_EQ(g.innerRingRadius, c.expected.innerRingRadius);
        EXPECT_EQ(g.centre.x, c.expected.centre.x);
        EXPECT_EQ(g.centre.y, c.expected.centre.y);
        EXPECT_EQ(g.scaleRadius, c.expected.scaleRadius);
    }
}

TEST(MapGeometry, TurnAndOffsetFromTheHostValues) {
    EXPECT_EQ(mapRotationFor(true, 123.0), 0.0);
    EXPECT_EQ(mapRotationFor(false, 123.0), 123.0);
    EXPECT_EQ(bearingOffsetFor(360.0), 0.0);
    EXPECT_EQ(bearingOffsetFor(350.0), -10.0);
    EXPECT_EQ(bearingOffsetFor(0.0), -360.0);
}

// ---------------------------------------------------------------------------------------------
// Distance and bearing

struct PairCase {
    const char* what;
    GeoPosition user;
    GeoPosition aircraft;
    double distance;  // nautical miles
    double bearing;   // degrees
};

TEST(MapGeometry, DistanceAndBearingOfAnAircraftFromTheUser) {
    const double lat = radians(47.5);
    const PairCase cases[] = {
        {"due north", {0, 0}, {arcOf(30), 0}, 30, 360},
        {"due east on the equator", {0, 0}, {0, arcOf(30)}, 30, 90},
        {"due south", {lat, 1.0}, {lat - arcOf(12), 1.0}, 12, 180},
        {"due west on the equator", {0, 2.0}, {0, 2.0 - arcOf(45)}, 45, 270},
        {"north-east on the equator",
         {0, 0},
         {std::asin(std::sin(arcOf(60)) * std::sqrt(0.5)),
          std::atan(std::tan(arcOf(60)) * std::sqrt(0.5))},
         60,
         45},
        {"across the date line eastwards", {0, radians(179.5)}, {0, radians(-179.5)}, 60, 90},
        {"across the date line westwards", {0, radians(-179.5)}, {0, radians(179.5)}, 60, 270},
        {"to the pole", {lat, 0.3}, {MapPi / 2, 0.3}, (90 - 47.5) * 60, 360},
        {"same place", {lat, 0.3}, {lat, 0.3}, 0, 360},
    };
    for (const PairCase& c : cases) {
        EXPECT_NEAR(distanceNm(c.user, c.aircraft), c.distance, 1e-9) << c.what;
        EXPECT_NEAR(bearingDegrees(c.user, c.aircraft), c.bearing, 1e-9) << c.what;
    }
}

TEST(MapGeometry, DueNorthIsThreeHundredSixtyNotZero) {
    const GeoPosition user{radians(-33.9), radians(151.2)};
    const GeoPosition north{user.latitude + arcOf(5), user.longitude};
    EXPECT_EQ(bearingDegrees(user, north), 360.0);
}

TEST(MapGeometry, BearingIsTheGreatCircleCourseNotTheRhumbLine) {
    // Due east of a northern user along the parallel, the great circle starts north of east.
    const GeoPosition user{radians(60), 0};
    const GeoPosition east{radians(60), radians(10)};
    const double bearing = bearingDegrees(user, east);
    EXPECT_GT(bearing, 80.0);
    EXPECT_LT(bearing, 86.0);
    // The way back starts north of west, by the same amount.
    EXPECT_NEAR(bearingDegrees(east, user), 360.0 - bearing, 1e-9);
}

TEST(MapGeometry, AntipodalPointsAreHalfAGreatCircleApart) {
    const double latitudes[] = {0.0, 0.0049, 0.0238, -0.7, 1.2};
    for (double lat : latitudes) {
        const GeoPosition user{lat, 0.1};
        const GeoPosition antipode{-lat, 0.1 + MapPi};
        EXPECT_NEAR(distanceNm(user, antipode), 10800.0, 1e-6) << lat;
    }
}

TEST(MapGeometry, ALatitudePastThePoleIsThePointOnTheOtherSide) {
    // (90 + e, lon + 180) is (90 - e, lon). The haversine sum is then 0 less rounding, and a
    // sum a hair below 0 would give the root of a negative number.
    const double overshoots[] = {1e-5, 2e-5, 3e-5, 8e-5, 13e-5};
    for (double e : overshoots) {
        const GeoPosition user{MapPi / 2 - e, 0.3};
        const GeoPosition pastThePole{MapPi / 2 + e, 0.3 + MapPi};
        EXPECT_NEAR(distanceNm(user, pastThePole), 0.0, 1e-6) << e;
    }
}

TEST(MapGeometry, UnknownPositionsGiveNanAndNotANumberThatLooksRight) {
    const GeoPosition user{0.5, 0.5};
    EXPECT_TRUE(std::isnan(distanceNm(user, {Nan, 0.5})));
    EXPECT_TRUE(std::isnan(distanceNm({0.5, Nan}, user)));
    EXPECT_TRUE(std::isnan(bearingDegrees(user, {Nan, 0.5})));
}

// ---------------------------------------------------------------------------------------------
// Projection

struct ProjectionCase {
    const char* what;
    GeoPosition aircraft;  // the user is at (0, 0)
    bool mapNorth;
    double userHeading;
    double hostOffset;  // host offset direction; 360 is no offset
    MapPixel expected;
};

TEST(MapGeometry, ProjectionOntoTheRoundMap) {
    // 30.1 nm at range 60 is trunc(140 * 30.1 / 60) = 70 pixels.
    const double a = arcOf(30.1);
    const ProjectionCase cases[] = {
        {"north, north up", {a, 0}, true, 90, 360, {140, 76}},
        {"east, north up", {0, a}, true, 90, 360, {210, 146}},
        {"south, north up", {-a, 0}, true, 90, 360, {140, 216}},
        {"west, north up", {0, -a}, true, 90, 360, {70, 146}},
        {"east, heading 90 up", {0, a}, false, 90, 360, {140, 76}},
        {"north, heading 90 up", {a, 0}, false, 90, 360, {70, 146}},
        {"north, heading 270 up", {a, 0}, false, 270, 360, {210, 146}},
        {"south, heading 180 up", {-a, 0}, false, 180, 360, {140, 76}},
        // An offset direction of 10 turns every bearing by -10: north lies at 350 on the map,
        // x = 140 + trunc(70 cos 260) = 128, y = 146 + trunc(70 sin 260) = 78.
        {"north, offset 10", {a, 0}, true, 0, 10, {128, 78}},
        {"north, offset 350", {a, 0}, true, 0, 350, {152, 78}},
        {"at the user", {0, 0}, true, 0, 360, {140, 146}},
        // Nothing is clipped: twice the range is twice the scale radius out.
        {"north at twice the range", {arcOf(120.1), 0}, true, 0, 360, {140, 146 - 280}},
    };
    for (const ProjectionCase& c : cases) {
        MapView view = standardView();
        view.mapRotation = mapRotationFor(c.mapNorth, c.userHeading);
        view.bearingOffset = bearingOffsetFor(c.hostOffset);
        const vistrak::ProjectedAircraft p = projectAircraft(view, c.aircraft);
        EXPECT_EQ(p.pixel.x, c.expected.x) << c.what;
        EXPECT_EQ(p.pixel.y, c.expected.y) << c.what;
        EXPECT_DOUBLE_EQ(p.distance, distanceNm(view.user, c.aircraft)) << c.what;
    }
}

TEST(MapGeometry, AnAircraftAtTheRangeLiesOnTheScaleRadiusOutsideTheOuterRing) {
    const MapView view = standardView();
    const GeoPosition aircraft{arcOf(60), 0};
    ASSERT_EQ(distanceNm(view.user, aircraft), 60.0);
    const vistrak::ProjectedAircraft p = projectAircraft(view, aircraft);
    EXPECT_EQ(p.pixel.x, 140);
    EXPECT_EQ(view.geometry.centre.y - p.pixel.y, 140);
    EXPECT_GT(view.geometry.centre.y - p.pixel.y, view.geometry.outerRingRadius);
}

TEST(MapGeometry, PixelRadiusIsTruncated) {
    EXPECT_EQ(vistrak::pixelRadius(140, 59.99, 60.0f), 139);
    EXPECT_EQ(vistrak::pixelRadius(140, 60.0, 60.0f), 140);
    EXPECT_EQ(vistrak::pixelRadius(140, 0.2, 0.39999986f), 70);
    EXPECT_EQ(vistrak::pixelRadius(140, 0.0, 60.0f), 0);
}

// A pixel that no click on the map can reach and no drawing on the surface can show.
bool isOffTheMap(const MapPixel& pixel) {
    return std::abs(pixel.x - 140) >= OffMapPixelRadius - 140 ||
           std::abs(pixel.y - 146) >= OffMapPixelRadius - 146;
}

TEST(MapGeometry, AircraftWhosePlaceCannotBeKnownGoOffTheMap) {
    struct Unknown {
        const char* what;
        GeoPosition aircraft;
        float mapRange;
        double mapRotation;
    };
    const GeoPosition north{arcOf(30.1), 0};
    const Unknown cases[] = {
        {"NaN latitude", {Nan, 0}, 60.0f, 0},
        {"NaN longitude", {0.1, Nan}, 60.0f, 0},
        {"NaN heading turns the map", north, 60.0f, Nan},
        {"zero range", north, 0.0f, 0},
        {"zero range at the user", {0, 0}, 0.0f, 0},
        {"NaN range", north, std::numeric_limits<float>::quiet_NaN(), 0},
        {"range too small for an int", north, 1e-30f, 0},
    };
    for (const Unknown& c : cases) {
        MapView view = standardView();
        view.mapRange = c.mapRange;
        view.mapRotation = c.mapRotation;
        const MapPixel pixel = projectAircraft(view, c.aircraft).pixel;
        EXPECT_TRUE(isOffTheMap(pixel)) << c.what << ": " << pixel.x << ", " << pixel.y;
        EXPECT_GT(clickDistance(pixel, {140, 133}), 55.0f) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// Clicks

struct ClickDistanceCase {
    MapPixel pixel;
    MapPixel click;
    float expected;
};

TEST(MapGeometry, ClickDistanceComparesTheClickWithThePixelLessThirteen) {
    const ClickDistanceCase cases[] = {
        {{140, 76}, {140, 63}, 0.0f}, {{140, 76}, {140, 76}, 13.0f}, {{140, 76}, {143, 67}, 5.0f},
        {{10, 20}, {22, 12}, 13.0f},  // (10 - 22, 20 - 13 - 12) = (-12, -5)
        {{0, 13}, {0, 0}, 0.0f},
    };
    for (const ClickDistanceCase& c : cases) {
        EXPECT_FLOAT_EQ(clickDistance(c.pixel, c.click), c.expected)
            << c.pixel.x << "," << c.pixel.y << " / " << c.click.x << "," << c.click.y;
    }
}

TEST(MapGeometry, ClickDistanceOfExtremeWordsDoesNotOverflow) {
    const float d = clickDistance({0, 0}, {INT_MIN, INT_MAX});
    const double expected = std::hypot(2147483648.0, -13.0 - 2147483647.0);
    EXPECT_NEAR(d, expected, expected * 1e-6);
}

struct ClickCase {
    const char* what;
    MapPixel click;
    double mapRotation;
    double bearing;
    double distance;
};

TEST(MapGeometry, ClickToBearingAndDistanceFromTheUser) {
    // Centre (140, 146); the click row level with the centre is 146 - 13 = 133. 70 pixels are
    // 70 * 60 / 280 * 2 = 30 nm.
    const ClickCase cases[] = {
        {"right, north up", {210, 133}, 0, 90, 30},
        {"right, map turned 45", {210, 133}, 45, 135, 30},
        {"right, map turned 270", {210, 133}, 270, 360, 30},
        {"right, map turned 300", {210, 133}, 300, 30, 30},
        {"up", {140, 63}, 0, 360, 30},
        {"up, map turned 90", {140, 63}, 90, 90, 30},
        {"down", {140, 203}, 0, 180, 30},
        {"left", {70, 133}, 0, 270, 30},
        {"up and right", {175, 98}, 0, 45, 35 * std::sqrt(2.0) * 60 / 140},
        {"at the centre", {140, 133}, 0, 270, 0},
    };
    for (const ClickCase& c : cases) {
        MapView view = standardView();
        view.mapRotation = c.mapRotation;
        const vistrak::ClickTarget t = clickTarget(view, c.click);
        // Compared as directions: straight up may come out as 360 or as a hair above 0, since
        // atan2's pi and the map's pi differ in the last places.
        EXPECT_NEAR(angleDifference(t.bearing, c.bearing), 0.0, 1e-9) << c.what;
        EXPECT_GT(t.bearing, -1e-9) << c.what;
        EXPECT_LE(t.bearing, 360.0) << c.what;
        EXPECT_NEAR(t.distance, c.distance, 1e-5) << c.what;
    }
}

TEST(MapGeometry, ClickToPositionDoesNotAddTheBearingOffsetBack) {
    MapView view = standardView();
    view.bearingOffset = bearingOffsetFor(350.0);
    EXPECT_NEAR(clickTarget(view, {210, 133}).bearing, 90.0, 1e-9);
}

TEST(MapGeometry, ClickOnASurfaceWithoutAMapStaysAtTheUser) {
    // 2 x 0 has no map (D 0) but a centre away from (0, 0).
    MapView view = standardView({0.3, 0.4});
    view.geometry = mapGeometryFor(2, 0);
    ASSERT_EQ(view.geometry.diameter, 0);
    const vistrak::ClickTarget t = clickTarget(view, {50, 50});
    EXPECT_EQ(t.distance, 0.0);
    const GeoPosition p = clickedPosition(view, {50, 50});
    EXPECT_NEAR(p.latitude, 0.3, 1e-15);
    EXPECT_NEAR(p.longitude, 0.4, 1e-15);
}

TEST(MapGeometry, ClickOfExtremeWordsGivesAFinitePosition) {
    const MapView view = standardView({0.3, 0.4});
    const MapPixel clicks[] = {{INT_MIN, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}};
    for (const MapPixel& click : clicks) {
        EXPECT_TRUE(isFinitePosition(clickedPosition(view, click))) << click.x << "," << click.y;
    }
}

TEST(MapGeometry, ClickOnADrawnAircraftLeadsBackToIt) {
    // The click frame lies 13 rows above the surface; a click on the aircraft's pixel is
    // within the truncations (radius, then x and y) of the aircraft, whatever the map turn.
    const GeoPosition user{radians(47.5), radians(8.5)};
    const double rotations[] = {0.0, 90.0, 215.0, 359.0};
    const double courses[] = {10.0, 100.0, 200.0, 300.0};
    for (double rotation : rotations) {
        for (double course : courses) {
            MapView view = standardView(user);
            view.mapRotation = rotation;
            const GeoPosition aircraft = destinationPoint(user, course, 41.3);
            const MapPixel pixel = projectAircraft(view, aircraft).pixel;
            const GeoPosition clicked = clickedPosition(view, {pixel.x, pixel.y - 13});
            const double nmPerPixel = 60.0 / 140.0;
            EXPECT_LT(distanceNm(clicked, aircraft), (1.0 + std::sqrt(2.0)) * nmPerPixel)
                << "rotation " << rotation << " course " << course;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Destination point

TEST(MapGeometry, DestinationThenDistanceAndBearingBackAgree) {
    const double courses[] = {0.0,   0.5,   45.0,  90.0,  135.5,  180.0, 225.0,
                              270.0, 315.0, 359.9, 360.0, -175.0, -0.25};
    const double distances[] = {0.04, 0.11985, 1.0, 60.0, 1000.0, 5000.0};
    const double latitudes[] = {-75.0, -33.9, 0.0, 47.5, 80.0};
    const double longitudes[] = {-179.9, 0.0, 151.2};
    for (double lat : latitudes) {
        for (double lon : longitudes) {
            const GeoPosition start{radians(lat), radians(lon)};
            for (double course : courses) {
                for (double s : distances) {
                    const GeoPosition end = destinationPoint(start, course, s);
                    SCOPED_TRACE(::testing::Message() << "lat " << lat << " lon " << lon
                                                      << " course " << course << " nm " << s);
                    ASSERT_TRUE(isFinitePosition(end));
                    EXPECT_NEAR(distanceNm(start, end), s, 1e-9);
                    // The bearing back, as the sideways miss at the destination.
                    const double miss = angleDifference(bearingDegrees(start, end), course);
                    EXPECT_NEAR(s * std::sin(radians(miss)), 0.0, 1e-9);
                    EXPECT_LT(std::fabs(miss), 90.0);
                    EXPECT_GE(end.longitude, -2 * MapPi);
                    EXPECT_LT(end.longitude, MapPi);
                }
            }
        }
    }
}

TEST(MapGeometry, DestinationAlongTheMeridianAndTheEquator) {
    const GeoPosition start{0.0, 0.0};
    const GeoPosition north = destinationPoint(start, 0.0, 60.0);
    EXPECT_NEAR(north.latitude, radians(1.0), 1e-15);
    EXPECT_NEAR(north.longitude, 0.0, 1e-15);
    const GeoPosition east = destinationPoint(start, 90.0, 60.0);
    EXPECT_NEAR(east.latitude, 0.0, 1e-15);
    EXPECT_NEAR(east.longitude, radians(1.0), 1e-15);
    // A negative course is taken one turn up: -90 is west.
    const GeoPosition west = destinationPoint(start, -90.0, 60.0);
    EXPECT_NEAR(west.longitude, radians(-1.0), 1e-15);
    // Behind an aircraft heading 90, 5 degrees off its tail line: course -85.
    const GeoPosition behind = destinationPoint(start, 90.0 - 175.0, 0.04);
    EXPECT_NEAR(bearingDegrees(start, behind), 275.0, 1e-6);
}

TEST(MapGeometry, DestinationAcrossTheDateLine) {
    // Eastwards the longitude comes back into [-pi, pi).
    const GeoPosition east = destinationPoint({0.0, radians(179.5)}, 90.0, 60.0);
    EXPECT_NEAR(degrees(east.longitude), -179.5, 1e-9);
    // Westwards the remainder keeps the sign of the dividend: the longitude goes below -pi.
    const GeoPosition west = destinationPoint({0.0, radians(-179.5)}, 270.0, 60.0);
    EXPECT_NEAR(degrees(west.longitude), -180.5, 1e-9);
}

TEST(MapGeometry, DestinationOverThePoleStaysANumber) {
    // Starting just north of the equator and going 90 degrees of arc north, the latitude sine
    // rounds to just above 1, whose arcsine is NaN.
    const double latitudes[] = {0.0002, 0.0005, 0.0023, 0.0049, 0.0075};
    for (double lat : latitudes) {
        const double s = (MapPi / 2 - lat) * 10800.0 / MapPi;
        const GeoPosition end = destinationPoint({lat, 0.7}, 0.0, s);
        ASSERT_TRUE(isFinitePosition(end)) << lat;
        EXPECT_NEAR(end.latitude, MapPi / 2, 1e-7) << lat;
    }
}

TEST(MapGeometry, FinitePositionTest) {
    EXPECT_TRUE(isFinitePosition({0.1, -3.0}));
    EXPECT_FALSE(isFinitePosition({Nan, 0.0}));
    EXPECT_FALSE(isFinitePosition({0.0, std::numeric_limits<double>::infinity()}));
}

}  // namespace
