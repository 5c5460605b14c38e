// Moving the user's aircraft, as pure rules: the encodings of the nine position words that
// place an aircraft, the distance kept behind a followed aircraft by its size class, the
// placement keys' transitions between normal flight, jumping and following, and the position
// a FOLLOW step puts the user at.
//
// Position words (32-bit, signed 64-bit numbers low word first):
//   0, 1  latitude: metres north of the equator x 2^32 (111130.5556 m per degree);
//   2, 3  longitude: degrees / 360 x 2^64, degrees below -180 raised by 360 first;
//   4, 5  altitude: metres x 2^32;
//   6, 7, 8  further words, copied (FOLLOW sets word 6 to 0x020F21E8).
//
// Pure code: no Windows header.
#pragma once

#include <cstdint>

#include "map_geometry.h"
#include "map_state.h"

namespace vistrak {

constexpr int PositionWordCount = 9;

struct PositionWords {
    uint32_t words[PositionWordCount];
};

// Words 0 and 1 for a latitude in radians.
void encodeLatitude(double latitudeRadians, uint32_t* words);
// Words 2 and 3 for a longitude in radians.
void encodeLongitude(double longitudeRadians, uint32_t* words);
// Words 4 and 5 for an altitude in metres.
void encodeAltitude(double altitudeMetres, uint32_t* words);

// Word 6 of a FOLLOW step.
constexpr uint32_t FollowWord6 = 0x020F21E8;

// Extra height above an airborne aircraft that is followed.
constexpr double FollowHeightMetres = 5.0;

// Course of the point a follower keeps, relative to the aircraft's heading: behind it, 5
// degrees off its tail line.
constexpr double FollowCourseOffsetDeg = -175.0;

// Distance in nautical miles kept behind an aircraft of a size class (property 873).
double followDistanceFor(double sizeClass);

// The user's vertical-speed word (1/256 metre per second) for feet per minute, truncated; a
// quotient within rounding error of a whole number counts as that number (-768.946875 is -1000).
int32_t verticalSpeedWord(double verticalSpeedFpm);

// What a placement key asks the glue to do besides changing the flags.
enum class PlacementEffect {
    None,
    StartJump,          // save the state first when starting from normal flight
    StartJumpNoSave,    // from following: the first saved state stays
    StartFollow,        // choose the follow distance, save the state
    StartFollowNoSave,  // choose the follow distance; from jumping: no new save
    Back,               // restore the saved state and position
    Here,               // restore the saved state but keep the current position
};

// The JUMP key, the FOLLOW key and the PPOS key acting on the mode flags.
PlacementEffect pressJumpKey(MapState& state);
PlacementEffect pressFollowKey(MapState& state);
PlacementEffect pressPposKey(MapState& state);

// Ends a running mode: both flags clear (BACK and HERE).
void endPlacementMode(MapState& state);

// Where a FOLLOW step puts the user: the point at followDistance behind the aircraft on course
// heading - 175, and the altitude in metres (5 m above an airborne aircraft).
struct FollowTarget {
    GeoPosition position;
    double altitudeMetres;
};
FollowTarget followTarget(const GeoPosition& aircraft, double headingDeg, double followDistanceNm,
                          double aircraftAltitudeMetres, bool onGround);

// The first seven position words of a FOLLOW step (0 to 5 from the target, 6 fixed); words 7
// and 8 come from the aircraft.
void followPositionWords(const FollowTarget& target, uint32_t* words);

}  // namespace vistrak
