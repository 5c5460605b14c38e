// Moving the user's aircraft, as pure rules: the encodings of the nine position words that
// place an aircraft, the distance kept behind a followed aircraft by its size class, the
// placement keys' transitions between normal flight, jumping and following, the position a
// FOLLOW step puts the user at, and the write plans that say which bytes each placement
// writes where and from which record. The module glue only carries a plan out.
//
// Position words (32-bit, signed 64-bit numbers low word first):
//   0, 1  latitude: metres north of the equator x 2^32 (111130.5556 m per degree);
//   2, 3  longitude: degrees / 360 x 2^64, degrees below -180 raised by 360 first;
//   4, 5  altitude: metres x 2^32;
//   6, 7, 8  further words, copied (FOLLOW sets word 6 to 0x020F21E8).
//
// Inputs: the gauge-wide state, the traffic table, property reads through TrafficSource
// (altitude in metres, size class), the map view of a pick. Outputs: the mode flags, the
// follow distance (nautical miles) and PlacementPlans.
//
// Pure code: no Windows header.
#pragma once

#include <cstdint>

#include "map_geometry.h"
#include "map_state.h"
#include "traffic_conventions.h"
#include "traffic_table.h"

namespace vistrak {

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

// Position words a FOLLOW step computes: 0 to 5 from the target, 6 fixed; the last two (7 and
// 8) are the followed aircraft's own.
constexpr int FollowWordsComputed = 7;
constexpr int FollowWordsFromAircraft = hostlayout::PositionWordCount - FollowWordsComputed;

// The first FollowWordsComputed position words of a FOLLOW step.
void followPositionWords(const FollowTarget& target, uint32_t* words);

// --- Write plans -----------------------------------------------------------------------------

// The places a placement reads and writes. Offsets count in bytes from the start of: the nine
// position words of the host's position record; the user's or the selected aircraft's state
// block; the saved copy of the user's state (its byte 0 is state block byte SavedStateAt); the
// saved copy of the nine position words; the plan's own computed bytes.
enum class PlacementArea : uint8_t {
    PositionWords,
    UserState,
    AircraftState,
    SavedState,
    SavedPosition,
    Computed,
};

// length bytes from `from` + fromAt to `to` + toAt. The copies of a plan are made in order, each
// as a move (a host that listed the user's own object hands the same block twice).
struct ByteCopy {
    PlacementArea to;
    PlacementArea from;
    uint16_t toAt;
    uint16_t fromAt;
    uint16_t length;
};

// The computed bytes of a plan: position words (at most FollowWordsComputed), then latitude and
// longitude in radians (in the state block's order), then the vertical-speed word.
constexpr uint32_t ComputedWordsAt = 0;
constexpr uint32_t ComputedPositionAt = ComputedWordsAt + 4 * FollowWordsComputed;
constexpr uint32_t ComputedVerticalSpeedAt = ComputedPositionAt + 2 * sizeof(double);
constexpr uint32_t ComputedBytes = ComputedVerticalSpeedAt + sizeof(int32_t);

// What one placement writes: a fixed list of copies (constant data of each kind of placement)
// and the bytes this placement computed. An empty plan (no copies) writes nothing.
struct PlacementPlan {
    const ByteCopy* copies;
    int32_t copyCount;
    const void* aircraftState;  // the state block AircraftState names
    bool savesState;            // afterwards the saved copies hold the user's state
    uint8_t computed[ComputedBytes];
};

// What the glue can reach: the user's position words and state block (both, or no placement
// happens), and whether a state has been saved since load.
struct PlacementAccess {
    bool userTargets;
    bool stateSaved;
};

enum class PlacementKey {
    Jump,    // JUMP / BACK
    Follow,  // FOLLOW / BACK
    Ppos,    // PPOS / HERE
};

// A key press: the mode change of pressJumpKey, pressFollowKey or pressPposKey and what it
// writes. JUMP or FOLLOW from normal flight saves the user's state and position; BACK restores
// both; HERE restores the state but keeps the aircraft where it is. FOLLOW also chooses the
// follow distance.
PlacementPlan pressPlacementKey(MapState& state, PlacementKey key, const TrafficTable& table,
                                TrafficSource& source, const PlacementAccess& access);

// After each drawing, one step of the running mode: JUMP puts the user onto the selected
// aircraft (its position words and state), FOLLOW behind it. With nothing selected the mode
// ends as BACK does. A selection that does not name its aircraft, an aircraft without a state
// block or a target that cannot be known writes nothing.
PlacementPlan placementStep(MapState& state, const TrafficTable& table, TrafficSource& source,
                            const PlacementAccess& access);

// During a drawing, a pending map click while a pick is armed: the user's aircraft moves to the
// clicked point (position words 0 to 3, latitude and longitude), and pick and click are used up.
// Only for a map with a centre off the surface's edges.
PlacementPlan takePick(MapState& state, const MapView& view, const PlacementAccess& access);

// The follow distance for the selected aircraft's size class (property 873), read through the
// source; nothing while no aircraft is selected.
void chooseFollowDistance(MapState& state, const TrafficTable& table, TrafficSource& source);

}  // namespace vistrak
