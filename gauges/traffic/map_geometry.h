// Geometry of the traffic map: great-circle distance and bearing from the user's aircraft to a
// traffic aircraft, the turn of the map (north up or heading up), the projection of an aircraft
// onto the round map, the way back from a clicked pixel to a position, and the destination
// point that places the user's aircraft.
//
// Pure code: no Windows header, no state, no heap. Positions are radians (north and east
// positive), directions degrees clockwise from north, distances nautical miles (one minute of
// arc of a great circle).
//
// Values from the host may be anything, so nothing here converts a double to an integer
// without bounds: a pixel that cannot be known (NaN position, zero range) lands far off the
// surface, where the drawing's clip drops it and no click can reach it.
#pragma once

namespace vistrak {

// Pi as all map arithmetic uses it.
constexpr double MapPi = 3.14159265358979;

struct GeoPosition {
    double latitude;   // radians, north positive
    double longitude;  // radians, east positive
};

// A pixel of the map surface, or a click point as the host passes it.
struct MapPixel {
    int x;
    int y;
};

// Height of the header strip above the map; the map centre sits below it, and click points
// are compared with surface rows less this much.
constexpr int MapHeaderHeight = 13;

// Layout of the round map on a w x h surface (280 x 280 gives D 280, R1 133, R2 66,
// centre (140, 146), scale radius 140).
struct MapGeometry {
    int diameter;         // D: the side the map is fitted to
    int outerRingRadius;  // R1
    int innerRingRadius;  // R2
    MapPixel centre;      // (cx, cy)
    int scaleRadius;      // pixels that stand for mapRange (D / 2)
};

// Surface sides are taken in 0..MaxSurfaceSide (GDI's 16-bit coordinate range) so that no
// sum of pixel coordinates can overflow.
constexpr int MaxSurfaceSide = 32767;

// Map layout from the surface size; integer divisions drop the remainder.
MapGeometry mapGeometryFor(int width, int height);

// What one drawing projects with, taken at its start.
struct MapView {
    GeoPosition user;      // projection origin
    float mapRange;        // nautical miles that the scale radius stands for
    double mapRotation;    // degrees the map is turned by (0 when north up)
    double bearingOffset;  // degrees subtracted from every bearing
    MapGeometry geometry;
};

// The map turn: 0 with north up, otherwise the user's heading.
double mapRotationFor(bool mapNorth, double userHeading);

// The bearing offset from the host's offset direction: that value less 360 (360 gives 0).
double bearingOffsetFor(double hostOffsetDirection);

// Great-circle distance in nautical miles (haversine form). NaN only for NaN input.
double distanceNm(const GeoPosition& user, const GeoPosition& aircraft);

// Initial great-circle bearing from the user to the aircraft in (0, 360]: due north is 360.
double bearingDegrees(const GeoPosition& user, const GeoPosition& aircraft);

// Bearing less the bearing offset, brought back by one turn when it leaves 0..360.
double offsetBearing(double bearing, double bearingOffset);

// Direction on the map of a bearing relative to the offset, with the map turned by
// mapRotation: 0 is straight up, 90 to the right.
double mapDirection(double relativeBearing, double mapRotation);

// Radius used for pixels whose place cannot be known; far beyond any surface.
constexpr int OffMapPixelRadius = 1 << 20;

// Pixels from the centre for a distance: trunc(scaleRadius * distance / mapRange), held within
// +-OffMapPixelRadius; NaN (unknown distance, or 0 / 0) gives OffMapPixelRadius.
int pixelRadius(int scaleRadius, double distanceNm, float mapRange);

// The pixel at a map direction and pixel radius from a centre of mapGeometryFor. A direction
// that is not finite puts the pixel off the map.
MapPixel mapPixelAt(const MapPixel& centre, double direction, int radius);

struct ProjectedAircraft {
    MapPixel pixel;
    double distance;  // nautical miles from the user, kept as the aircraft's distance
};

// Distance, bearing, offset, turn and pixel of one aircraft for the current drawing. Nothing
// is clipped: an aircraft beyond mapRange lies outside the rings.
ProjectedAircraft projectAircraft(const MapView& view, const GeoPosition& aircraft);

// Pixel distance of a click from a map pixel, in 32-bit floats; the click's y is compared with
// the pixel's y less the header height.
float clickDistance(const MapPixel& pixel, const MapPixel& click);

struct ClickTarget {
    double bearing;   // degrees from the user, within 0..360 for map turns within 0..360
    double distance;  // nautical miles from the user
};

// Bearing and distance from the user of a clicked map point. The map turn is added back; the
// bearing offset is not. A surface without a map (D of 0) gives distance 0.
ClickTarget clickTarget(const MapView& view, const MapPixel& click);

// The position of a clicked map point: the destination from the user along its click target.
GeoPosition clickedPosition(const MapView& view, const MapPixel& click);

// Great-circle destination from start along a course (degrees) for a distance (nautical
// miles). Longitude is brought into [-pi, pi) when the sum lies above -pi; a westward crossing
// of the date line may leave it down to -2 pi, which position writers raise by one turn.
GeoPosition destinationPoint(const GeoPosition& start, double courseDegrees, double distanceNm);

// Whether both angles are finite numbers: the test a caller makes before turning a computed
// position into integer position words.
bool isFinitePosition(const GeoPosition& position);

}  // namespace vistrak
