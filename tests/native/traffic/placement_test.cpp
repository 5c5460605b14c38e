/*
 * Tests the placement arithmetic and key logic: the encoders that turn latitude, longitude and
 * altitude into the host's 64-bit low and high word pairs, the follow distance by size class, the
 * vertical speed word, the mode changes made by the JUMP, FOLLOW and PPOS keys, and followTarget
 * with followPositionWords, which put the user behind a followed aircraft. Encoded words are read
 * back through pairValue and compared with expected metres or degrees. Follow targets are checked
 * against a separate great-circle inverse computed with the standard library's pi, rather than
 * against the module's own formulas.
 */
#include "placement.h"

#include <gtest/gtest.h>

#include "angle_difference.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using vistrak::encodeAltitude;
using vistrak::encodeLatitude;
using vistrak::encodeLongitude;
using vistrak::FollowTarget;
using vistrak::followTarget;
using vistrak::GeoPosition;
using vistrak::MapPi;
using vistrak::MapState;
using vistrak::PlacementEffect;

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();
// Scales for the fixed-point words: latitude and altitude pairs carry 32 fraction bits, and a
// longitude pair spreads one full turn over 2^64.
constexpr double Two32 = 4294967296.0;
constexpr double Two64 = 18446744073709551616.0;
// Metres per degree of latitude; the latitude words count metres north rather than an angle, so
// decoding divides by this.
constexpr double MetresPerDegree = 111130.5556;

// Both conversions use MapPi, the module's own pi, so a round trip through them matches what the
// encoders see.
double radians(double degrees) { return degrees * MapPi / 180.0; }
double degrees(double radians) { return radians * 180.0 / MapPi; }

// The signed 64-bit number of a low/high word pair.
int64_t pairValue(const uint32_t* words) {
    // Word 0 is the low half and word 1 the high; the cast to int64_t reads the pair as two's
    // complement, so south latitudes, west longitudes and negative altitudes come out negative.
    return static_cast<int64_t>((static_cast<uint64_t>(words[1]) << 32) | words[0]);
}

double latitudeMetresOf(const uint32_t* words) { return pairValue(words) / Two32; }
// Dividing by 2^64 gives turns and multiplying by 360 gives degrees; the signed reading puts the
// result between -180 and just below 180.
double longitudeDegreesOf(const uint32_t* words) { return pairValue(words) / Two64 * 360.0; }

struct LatitudeCase {
    const char* what;
    double latitudeDeg;
    double expectedMetres;
};

TEST(Placement, LatitudeWordsAreMetresNorthTimes2To32) {
    const LatitudeCase cases[] = {
        {"equator", 0.0, 0.0},
        {"one degree north", 1.0, MetresPerDegree},
        {"one degree south", -1.0, -MetresPerDegree},
        {"47.5 north", 47.5, 47.5 * MetresPerDegree},
        {"north pole", 90.0, 90.0 * MetresPerDegree},
    };
    for (const LatitudeCase& c : cases) {
        // The words are prefilled with a non-zero pattern, so a word the encoder left unwritten
        // shows as a failure.
        uint32_t words[2] = {0xDEADBEEF, 0xDEADBEEF};
        encodeLatitude(radians(c.latitudeDeg), words);
        // The tolerance grows with the latitude, reaching 0.091 m at 90 degrees, since the
        // expected value multiplies the rounded metres per degree.
        const double toleranceMetres = 1e-3 * (1.0 + std::abs(c.latitudeDeg));
        EXPECT_NEAR(latitudeMetresOf(words), c.expectedMetres, toleranceMetres) << c.what;
    }
    // Prefilled with ones so that the encoder is shown to zero both words.
    uint32_t equator[2] = {1, 1};
    encodeLatitude(0.0, equator);
    EXPECT_EQ(equator[0], 0u);
    EXPECT_EQ(equator[1], 0u);
    // One degree north: 111130.5556 m is 111130 whole metres in the high word and the fraction
    // of a metre in the low word.
    uint32_t oneDegree[2];
    encodeLatitude(radians(1.0), oneDegree);
    EXPECT_EQ(oneDegree[1], 111130u);
    EXPECT_NEAR(oneDegree[0] / Two32, 0.5556, 1e-4);
}

struct LongitudeCase {
    const char* what;
    double longitudeDeg;
    double expectedDeg;
};

TEST(Placement, LongitudeWordsAreTurnsTimes2To64) {
    const LongitudeCase cases[] = {
        {"Greenwich", 0.0, 0.0},
        {"90 east", 90.0, 90.0},
        {"90 west", -90.0, -90.0},
        {"45 east", 45.0, 45.0},
        {"122.25 west", -122.25, -122.25},
        {"date line from the west", -180.0, -180.0},
        {"just below -180 is raised by a turn", -190.0, 170.0},
        {"-270 is 90 east", -270.0, 90.0},
        {"just east of the date line", 179.999, 179.999},
    };
    // Longitudes are brought into range by whole turns before encoding: -190 becomes 170 and -270
    // becomes 90, while -180 stays -180.
    for (const LongitudeCase& c : cases) {
        uint32_t words[2] = {0xDEADBEEF, 0xDEADBEEF};
        encodeLongitude(radians(c.longitudeDeg), words);
        EXPECT_NEAR(longitudeDegreesOf(words), c.expectedDeg, 1e-9) << c.what;
    }
}

TEST(Placement, LongitudeWordsOfWholeQuarterTurnsAndTheDateLineWrap) {
    uint32_t west180[2];
    // -180 degrees is half a turn below zero, -2^63, which has the high word 0x80000000 and the
    // low word 0.
    encodeLongitude(-MapPi, west180);
    EXPECT_EQ(west180[0], 0u);
    EXPECT_EQ(west180[1], 0x80000000u);
    uint32_t east180[2];
    // +180 is 2^63, one more than a signed 64-bit value holds; it must give the same words as
    // -180.
    encodeLongitude(MapPi, east180);
    EXPECT_EQ(east180[0], west180[0]) << "+180 is the same meridian as -180";
    EXPECT_EQ(east180[1], west180[1]) << "+180 is the same meridian as -180";
    uint32_t east90[2];
    encodeLongitude(MapPi / 2, east90);
    EXPECT_EQ(east90[1], 0x40000000u);
    // A quarter turn is 2^62, but MapPi / 2 is not exact, so the low word may sit a few units
    // either side of zero; read as signed, it must stay within 4096 of zero.
    EXPECT_LT(std::abs(static_cast<int32_t>(east90[0])), 1 << 12) << "a hair from 2^62";
    uint32_t zero[2] = {7, 7};
    encodeLongitude(0.0, zero);
    EXPECT_EQ(zero[0], 0u);
    EXPECT_EQ(zero[1], 0u);
}

struct AltitudeCase {
    double metres;
    uint32_t low;
    uint32_t high;
};

TEST(Placement, AltitudeWordsAreMetresTimes2To32) {
    // Metres with 32 fraction bits in two's complement: -0.25 is -2^30, giving a low word of
    // 0xC0000000 and a high word of all ones, and 10000.25 gives a high word of 10000 and a
    // quarter of 2^32 in the low word.
    const AltitudeCase cases[] = {
        {0.0, 0, 0},
        {1.0, 0, 1},
        {-1.0, 0, 0xFFFFFFFF},
        {0.5, 0x80000000, 0},
        {-0.25, 0xC0000000, 0xFFFFFFFF},
        {10000.25, 0x40000000, 10000},
    };
    for (const AltitudeCase& c : cases) {
        uint32_t words[2] = {0xDEADBEEF, 0xDEADBEEF};
        encodeAltitude(c.metres, words);
        EXPECT_EQ(words[0], c.low) << c.metres << " m";
        EXPECT_EQ(words[1], c.high) << c.metres << " m";
    }
}

TEST(Placement, NumbersThatAreNotFiniteGiveDefinedWords) {
    using Encoder = void (*)(double, uint32_t*);
    // Every encoder is run on NaN, infinities and huge values; only NaN's result is checked for
    // all three.
    const Encoder encoders[] = {encodeLatitude, encodeLongitude, encodeAltitude};
    for (const Encoder encode : encoders) {
        uint32_t words[2] = {1, 1};
        encode(Nan, words);
        EXPECT_EQ(words[0], 0u);
        EXPECT_EQ(words[1], 0u);
        // Infinities and huge values must not be undefined conversions (UBSan would stop).
        for (const double odd : {Inf, -Inf, 1e300, -1e300}) {
            encode(odd, words);
        }
    }
    // For latitude and altitude, out-of-range values saturate: positive infinity and 1e300 give
    // INT64_MAX, their negatives INT64_MIN.
    uint32_t words[2];
    encodeLatitude(Inf, words);
    EXPECT_EQ(pairValue(words), INT64_MAX);
    encodeLatitude(-Inf, words);
    EXPECT_EQ(pairValue(words), INT64_MIN);
    encodeAltitude(1e300, words);
    EXPECT_EQ(pairValue(words), INT64_MAX);
    encodeAltitude(-1e300, words);
    EXPECT_EQ(pairValue(words), INT64_MIN);
}

struct SizeClassCase {
    double sizeClass;
    double expectedNm;
};

TEST(Placement, FollowDistanceBySizeClass) {
    // Classes up to 15, including zero, a failed read of -65536 and NaN, give 0.04 nm, up to 20
    // give 0.06, up to 30 give 0.0735 and above 30 give 0.11985; a fractional class goes with the
    // whole number below it, so 15.9 gives 0.04, 20.99 gives 0.06 and 30.5 gives 0.0735.
    const SizeClassCase cases[] = {
        {15, 0.04},    {16, 0.06},     {20, 0.06},      {21, 0.0735},
        {30, 0.0735},  {31, 0.11985},  {0, 0.04},       {15.9, 0.04},
        {20.99, 0.06}, {30.5, 0.0735}, {1e12, 0.11985}, {-65536.0, 0.04},  // a failed read
        {Nan, 0.04},
    };
    for (const SizeClassCase& c : cases) {
        EXPECT_EQ(vistrak::followDistanceFor(c.sizeClass), c.expectedNm)
            << "size class " << c.sizeClass;
    }
}

TEST(Placement, VerticalSpeedWordIsFeetPerMinuteIn256thsOfAMetrePerSecond) {
    // Feet per minute times 0.00508 is metres per second, times 256 is the word, cut toward zero:
    // 768.946875 ft/min is 3.90625 m/s, or exactly 1000, and -0.7 ft/min is about -0.91, which
    // becomes 0; NaN gives 0 and out-of-range values saturate to the int32 limits.
    const struct {
        double fpm;
        int32_t expected;
    } cases[] = {
        {-768.946875, -1000},
        {768.946875, 1000},
        {0.0, 0},
        {0.768946875, 1},
        {-0.7, 0},
        {1000.0, 1300},  // 1000 ft/min is 5.08 m/s, 1300.48 in 1/256 m/s
        {Nan, 0},
        {1e300, INT32_MAX},
        {-Inf, INT32_MIN},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(hostlayout::verticalSpeedWord(c.fpm), c.expected) << c.fpm << " ft/min";
    }
}

// The mode flags and the selection before and after a key.
struct Modes {
    int32_t selectedIndex;
    uint32_t jumpActive;
    uint32_t followActive;
    uint32_t pickArmed;
};

// The three keys under test; Ppos is the key the mode table calls PPOS, and HERE while a mode
// runs.
enum class Key { Jump, Follow, Ppos };

struct KeyCase {
    const char* what;
    Modes before;
    Key key;
    Modes after;
    PlacementEffect effect;
};

// Index 3 stands for some selected aircraft and -1 for none; Ended equals Normal and names the
// state that BACK or HERE leaves, and the SelectionLost states have a mode running with nothing
// selected.
constexpr Modes Normal{3, 0, 0, 0};
constexpr Modes PickArmed{3, 0, 0, 1};
constexpr Modes Jumping{3, 1, 0, 0};
constexpr Modes Following{3, 0, 1, 0};
constexpr Modes NoneSelected{-1, 0, 0, 0};
constexpr Modes NoneSelectedArmed{-1, 0, 0, 1};
constexpr Modes JumpingSelectionLost{-1, 1, 0, 0};
constexpr Modes FollowingSelectionLost{-1, 0, 1, 0};
constexpr Modes Ended{3, 0, 0, 0};
constexpr Modes EndedSelectionLost{-1, 0, 0, 0};

// Maps each test key to its key function; the return after the switch only covers values outside
// the enum.
PlacementEffect press(MapState& state, Key key) {
    switch (key) {
        case Key::Jump:
            return vistrak::pressJumpKey(state);
        case Key::Follow:
            return vistrak::pressFollowKey(state);
        case Key::Ppos:
            return vistrak::pressPposKey(state);
    }
    return PlacementEffect::None;
}

TEST(Placement, KeysInEveryStateOfTheModeTable) {
    // With nothing selected, JUMP and FOLLOW do nothing, not even BACK, while PPOS still ends a
    // running mode as HERE or arms a pick; with a selection, the key of the running mode is BACK
    // and the other key switches modes without a new save.
    const KeyCase cases[] = {
        {"normal: JUMP starts jumping, saving", Normal, Key::Jump, Jumping,
         PlacementEffect::StartJump},
        {"normal: FOLLOW starts following, saving", Normal, Key::Follow, Following,
         PlacementEffect::StartFollow},
        {"normal: PPOS arms a pick", Normal, Key::Ppos, PickArmed, PlacementEffect::None},
        {"armed: JUMP disarms and jumps", PickArmed, Key::Jump, Jumping,
         PlacementEffect::StartJump},
        {"armed: FOLLOW disarms and follows", PickArmed, Key::Follow, Following,
         PlacementEffect::StartFollow},
        {"armed: PPOS again stays armed", PickArmed, Key::Ppos, PickArmed, PlacementEffect::None},
        {"jumping: JUMP is BACK", Jumping, Key::Jump, Ended, PlacementEffect::Back},
        {"jumping: FOLLOW follows without a new save", Jumping, Key::Follow, Following,
         PlacementEffect::StartFollowNoSave},
        {"jumping: PPOS is HERE", Jumping, Key::Ppos, Ended, PlacementEffect::Here},
        {"following: JUMP jumps without a new save", Following, Key::Jump, Jumping,
         PlacementEffect::StartJumpNoSave},
        {"following: FOLLOW is BACK", Following, Key::Follow, Ended, PlacementEffect::Back},
        {"following: PPOS is HERE", Following, Key::Ppos, Ended, PlacementEffect::Here},
        {"nothing selected: JUMP does nothing", NoneSelected, Key::Jump, NoneSelected,
         PlacementEffect::None},
        {"nothing selected: FOLLOW does nothing", NoneSelected, Key::Follow, NoneSelected,
         PlacementEffect::None},
        {"nothing selected: PPOS arms", NoneSelected, Key::Ppos, NoneSelectedArmed,
         PlacementEffect::None},
        {"nothing selected, armed: JUMP leaves the pick armed", NoneSelectedArmed, Key::Jump,
         NoneSelectedArmed, PlacementEffect::None},
        {"selection lost while jumping: JUMP does nothing", JumpingSelectionLost, Key::Jump,
         JumpingSelectionLost, PlacementEffect::None},
        {"selection lost while jumping: PPOS is still HERE", JumpingSelectionLost, Key::Ppos,
         EndedSelectionLost, PlacementEffect::Here},
        {"selection lost while following: FOLLOW does nothing", FollowingSelectionLost, Key::Follow,
         FollowingSelectionLost, PlacementEffect::None},
    };
    // selectedId and followDistance get values that the key functions must leave as they are.
    for (const KeyCase& c : cases) {
        MapState state;
        state.selectedIndex = c.before.selectedIndex;
        state.jumpActive = c.before.jumpActive;
        state.followActive = c.before.followActive;
        state.pickArmed = c.before.pickArmed;
        state.selectedId = 0x4242;
        state.followDistance = 0.06;
        EXPECT_EQ(press(state, c.key), c.effect) << c.what;
        EXPECT_EQ(state.selectedIndex, c.after.selectedIndex) << c.what;
        EXPECT_EQ(state.jumpActive, c.after.jumpActive) << c.what;
        EXPECT_EQ(state.followActive, c.after.followActive) << c.what;
        EXPECT_EQ(state.pickArmed, c.after.pickArmed) << c.what;
        EXPECT_EQ(state.selectedId, 0x4242u) << c.what;
        EXPECT_EQ(state.followDistance, 0.06) << c.what << ": the glue chooses it";
    }
}

TEST(Placement, JumpThenFollowThenBackSavesOnlyOnce) {
    MapState state;
    state.selectedIndex = 0;
    // Only the first JUMP saves; switching between jump and follow keeps that one save, and the
    // last JUMP, pressed while jumping, is BACK and clears both modes.
    std::vector<PlacementEffect> effects;
    effects.push_back(vistrak::pressJumpKey(state));
    effects.push_back(vistrak::pressFollowKey(state));
    effects.push_back(vistrak::pressJumpKey(state));
    effects.push_back(vistrak::pressJumpKey(state));
    const std::vector<PlacementEffect> expected{
        PlacementEffect::StartJump, PlacementEffect::StartFollowNoSave,
        PlacementEffect::StartJumpNoSave, PlacementEffect::Back};
    EXPECT_EQ(effects, expected);
    EXPECT_EQ(state.jumpActive, 0u);
    EXPECT_EQ(state.followActive, 0u);
}

// Initial great-circle course (degrees, 0..360) and distance (nautical miles) from a to b,
// with the standard library's pi: the way back from a destination, computed apart from it.
struct CourseAndDistance {
    double courseDeg;
    double distanceNm;
};
// Haversine distance and the forward-azimuth formula; the course is moved from atan2's range of
// -180 to 180 into 0 to 360, and the arc in radians becomes nautical miles at 10800 / pi, one
// minute of arc per mile.
CourseAndDistance inverse(const GeoPosition& a, const GeoPosition& b) {
    const double pi = std::acos(-1.0);
    const double dLat = b.latitude - a.latitude;
    const double dLon = b.longitude - a.longitude;
    const double h =
        std::sin(dLat / 2) * std::sin(dLat / 2) +
        std::cos(a.latitude) * std::cos(b.latitude) * std::sin(dLon / 2) * std::sin(dLon / 2);
    const double arc = 2 * std::atan2(std::sqrt(h), std::sqrt(1 - h));
    const double y = std::sin(dLon) * std::cos(b.latitude);
    const double x = std::cos(a.latitude) * std::sin(b.latitude) -
                     std::sin(a.latitude) * std::cos(b.latitude) * std::cos(dLon);
    double course = std::atan2(y, x) * 180.0 / pi;
    if (course < 0) {
        course += 360.0;
    }
    return CourseAndDistance{course, arc * 10800.0 / pi};
}

// One aircraft position and heading with the follow distance to check, the distance being one of
// the values followDistanceFor returns.
struct FollowCase {
    const char* what;
    double latitudeDeg;
    double longitudeDeg;
    double headingDeg;
    double distanceNm;
};

TEST(Placement, FollowTargetLiesBehindTheAircraftFiveDegreesOffItsTail) {
    const FollowCase cases[] = {
        {"heading north", 47.0, 8.0, 0.0, 0.04},
        {"heading east", 47.0, 8.0, 90.0, 0.11985},
        {"heading 175: due north of it", -33.9, 151.2, 175.0, 0.06},
        {"heading 200.5", 10.0, -75.0, 200.5, 0.0735},
        {"heading 359.9", 60.0, 25.0, 359.9, 0.04},
        {"near the pole", 89.99, 0.0, 45.0, 0.11985},
        {"heading below zero", 0.0, 0.0, -10.0, 0.06},
    };
    for (const FollowCase& c : cases) {
        const GeoPosition aircraft{radians(c.latitudeDeg), radians(c.longitudeDeg)};
        const FollowTarget target =
            followTarget(aircraft, c.headingDeg, c.distanceNm, 1000.0, false);
        const CourseAndDistance back = inverse(aircraft, target.position);
        EXPECT_NEAR(back.distanceNm, c.distanceNm, 1e-8) << c.what;
        // The course from the aircraft to the target is the heading minus 175 degrees, 5 degrees
        // off the reciprocal; angleDifference handles the wrap, so heading 0 gives -175, the same
        // course as 185.
        EXPECT_NEAR(angleDifference(back.courseDeg, c.headingDeg - 175.0), 0.0, 1e-6) << c.what;
    }
}

TEST(Placement, FollowTargetAlongAMeridianAndTheEquator) {
    // Course 0 from 10 N: 0.06 nm north is 0.001 degree of latitude.
    const FollowTarget north =
        followTarget(GeoPosition{radians(10.0), radians(20.0)}, 175.0, 0.06, 0.0, true);
    // The last argument, true, marks the aircraft as on the ground, so no height is added and only
    // the position is checked.
    EXPECT_NEAR(degrees(north.position.latitude), 10.001, 1e-12);
    EXPECT_NEAR(degrees(north.position.longitude), 20.0, 1e-12);
    // Course 90 on the equator: 0.0735 nm east is 0.001225 degree of longitude.
    const FollowTarget east =
        followTarget(GeoPosition{0.0, radians(20.0)}, 265.0, 0.0735, 0.0, true);
    EXPECT_NEAR(degrees(east.position.latitude), 0.0, 1e-12);
    EXPECT_NEAR(degrees(east.position.longitude), 20.001225, 1e-12);
}

struct HeightCase {
    const char* what;
    double aircraftMetres;
    bool onGround;
    double expectedMetres;
};

TEST(Placement, FollowHeightIsFiveMetresAboveAnAirborneAircraft) {
    // Five metres are added only when the aircraft is not on the ground; a failed read of -65536
    // on the ground passes through unchanged.
    const HeightCase cases[] = {
        {"airborne", 1000.0, false, 1005.0},
        {"on the ground", 412.5, true, 412.5},
        {"airborne below sea level", -20.0, false, -15.0},
        {"failed read, on the ground", -65536.0, true, -65536.0},
    };
    for (const HeightCase& c : cases) {
        const FollowTarget target =
            followTarget(GeoPosition{0.5, 0.5}, 90.0, 0.04, c.aircraftMetres, c.onGround);
        EXPECT_EQ(target.altitudeMetres, c.expectedMetres) << c.what;
    }
}

TEST(Placement, FollowWordsCarryTheTargetAndWord6AndLeaveWords7And8) {
    FollowTarget target{};
    target.position = GeoPosition{radians(47.25), radians(-122.5)};
    target.altitudeMetres = 1005.5;
    uint32_t words[hostlayout::PositionWordCount];
    for (uint32_t& word : words) {
        word = 0xA5A5A5A5;
    }
    // followPositionWords writes words 0 to 6 only, which are the latitude pair, the longitude
    // pair, the altitude pair and word 6; words 7 and 8 keep the fill pattern.
    vistrak::followPositionWords(target, words);
    EXPECT_NEAR(latitudeMetresOf(words) / MetresPerDegree, 47.25, 1e-6);
    EXPECT_NEAR(longitudeDegreesOf(words + 2), -122.5, 1e-9);
    // 1005.5 m gives half of 2^32 in the low altitude word and 1005 in the high one.
    EXPECT_EQ(words[4], 0x80000000u);
    EXPECT_EQ(words[5], 1005u);
    EXPECT_EQ(words[6], 34546152u);
    EXPECT_EQ(words[7], 0xA5A5A5A5u);
    EXPECT_EQ(words[8], 0xA5A5A5A5u);
}

struct DateLineCase {
    const char* what;
    double longitudeDeg;
    double headingDeg;  // course = heading - 175
    double expectedLongitudeDeg;
};

TEST(Placement, FollowAcrossTheDateLineGivesWordsOfTheMeridianReached) {
    // 0.11985 nm along the equator is 0.0019975 degree.
    const DateLineCase cases[] = {
        {"eastward across", 179.9999, 265.0, -179.9981025},
        {"westward across", -179.9999, 85.0, 179.9981025},
    };
    for (const DateLineCase& c : cases) {
        const FollowTarget target = followTarget(GeoPosition{0.0, radians(c.longitudeDeg)},
                                                 c.headingDeg, 0.11985, 0.0, true);
        // The target's longitude is compared through angleDifference, so it passes whether or not
        // it was wrapped, while the decoded words must land on the wrapped meridian: 179.9999 plus
        // 0.0019975 is 180.0018975, which is -179.9981025.
        uint32_t words[hostlayout::PositionWordCount] = {};
        vistrak::followPositionWords(target, words);
        EXPECT_NEAR(angleDifference(degrees(target.position.longitude), c.expectedLongitudeDeg),
                    0.0, 1e-9)
            << c.what;
        EXPECT_NEAR(longitudeDegreesOf(words + 2), c.expectedLongitudeDeg, 1e-9) << c.what;
        EXPECT_NEAR(latitudeMetresOf(words), 0.0, 1e-6) << c.what;
    }
}

TEST(Placement, FollowOfAnUnknownPositionIsNotFiniteAndItsWordsAreDefined) {
    const FollowTarget target = followTarget(GeoPosition{Nan, 0.0}, Nan, 0.04, Nan, false);
    // A NaN latitude, heading and height give a target that is not finite, and followPositionWords
    // still writes word 6 as FollowWord6 for it.
    EXPECT_FALSE(vistrak::isFinitePosition(target.position));
    uint32_t words[hostlayout::PositionWordCount] = {};
    vistrak::followPositionWords(target, words);
    EXPECT_EQ(words[6], vistrak::FollowWord6);
}

}  // namespace
