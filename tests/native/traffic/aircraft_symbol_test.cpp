/*
 * Tests the traffic map's per-aircraft helpers: the ground and activity filter, the colour chosen
 * for each aircraft, the heading line's pixels, where the label is placed, and the label's
 * altitude and speed text. Most tests start from preparedState, which runs prepareMapState to fill
 * in the symbol shape and the colour table; the filter test uses a default MapState.
 * aircraftColour changes MapState: each call for the radio-match index steps the pulse levels held
 * there, so the number and order of calls decide the colours that come back. Expected colours are
 * packed with rgb, with red in the low byte.
 */
#include "aircraft_symbol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "aircraft_lines.h"
#include "traffic_record_maker.h"

namespace {

using vistrak::aircraftColour;
using vistrak::formatLabelDetail;
using vistrak::labelOrigin;
using vistrak::MapPixel;
using vistrak::MapState;
using vistrak::passesFilters;
using vistrak::symbolDirection;
using vistrak::symbolPixel;
using vistrak::TrafficRecord;

constexpr double Nan = std::numeric_limits<double>::quiet_NaN();

// Red goes in bits 0-7, green in 8-15 and blue in 16-23; for example, rgb(0, 204, 0) is 0x00CC00.
constexpr uint32_t rgb(uint32_t red, uint32_t green, uint32_t blue) {
    return red | (green << 8) | (blue << 16);
}

// The state after a set-up: symbol shape and colour table in place.
MapState preparedState() {
    MapState state;
    vistrak::prepareMapState(state);
    return state;
}

struct FilterCase {
    const char* what;
    uint32_t onGround;
    uint32_t active;
    uint32_t showOnGround;
    uint32_t showDisabled;
    bool drawn;
};

// Taken together, the table says an inactive aircraft is drawn only when showDisabled is set,
// whatever its ground state, and an active one is drawn when it is airborne or when showOnGround
// is set.
TEST(AircraftSymbol, FiltersByGroundAndActivity) {
    const FilterCase cases[] = {
        {"airborne active, both lamps off", 0, 1, 0, 0, true},
        {"airborne active, both lamps on", 0, 1, 1, 1, true},
        {"grounded active, SHOW ON GROUND off", 1, 1, 0, 1, false},
        {"grounded active, SHOW ON GROUND on", 1, 1, 1, 0, true},
        {"airborne inactive, SHOW DISABLED off", 0, 0, 1, 0, false},
        {"airborne inactive, SHOW DISABLED on", 0, 0, 0, 1, true},
        {"grounded inactive, only SHOW DISABLED on", 1, 0, 0, 1, true},
        {"grounded inactive, only SHOW ON GROUND on", 1, 0, 1, 0, false},
        {"grounded inactive, both on", 1, 0, 1, 1, true},
        {"grounded inactive, both off", 1, 0, 0, 0, false},
    };
    for (const FilterCase& c : cases) {
        MapState state;
        state.showOnGround = c.showOnGround;
        state.showDisabled = c.showDisabled;
        TrafficRecord r = makeRecord(1);
        r.onGround = c.onGround;
        r.active = c.active;
        EXPECT_EQ(passesFilters(state, r), c.drawn) << c.what;
    }
}

struct ColourCase {
    const char* what;
    uint32_t active;
    bool selected;
    uint32_t expected;
};

TEST(AircraftSymbol, ColourTableByActivityAndSelection) {
    const ColourCase cases[] = {
        {"active", 1, false, rgb(255, 255, 255)},
        {"active selected", 1, true, rgb(0, 204, 0)},
        {"inactive", 0, false, rgb(184, 169, 184)},
        {"inactive selected", 0, true, rgb(50, 185, 20)},
    };
    for (const ColourCase& c : cases) {
        MapState state = preparedState();
        // Index 4 is the one passed to aircraftColour, so selectedIndex 4 marks it as selected and
        // 9 leaves it unselected.
        state.selectedIndex = c.selected ? 4 : 9;
        TrafficRecord r = makeRecord(1);
        r.active = c.active;
        EXPECT_EQ(aircraftColour(state, r, 4), c.expected) << c.what;
    }
}

struct FrequencyCase {
    const char* what;
    uint32_t acOnFrequency;
    bool selected;
    double comFrequency;
    uint32_t expected;
};

// The frequency comparison is exact: a value one representable step above the tuned 118.7 already
// loses the mark, and a selected aircraft keeps its selection colour even when its frequency
// matches.
TEST(AircraftSymbol, OnFrequencyMarkOnlyForUnselectedAircraftOnExactlyTheUsersFrequency) {
    const double tuned = 118.7;
    const FrequencyCase cases[] = {
        {"AC ON FRQ on, same frequency", 1, false, tuned, 0x00FF5FFF},
        {"AC ON FRQ off", 0, false, tuned, rgb(255, 255, 255)},
        {"selected keeps the selected colour", 1, true, tuned, rgb(0, 204, 0)},
        {"a hair off is not the same", 1, false, std::nextafter(tuned, 200.0), rgb(255, 255, 255)},
        {"another frequency", 1, false, 121.5, rgb(255, 255, 255)},
    };
    for (const FrequencyCase& c : cases) {
        MapState state = preparedState();
        state.acOnFrequency = c.acOnFrequency;
        state.tunedFrequency = tuned;
        // -1 matches no index, so the aircraft at index 2 counts as unselected.
        state.selectedIndex = c.selected ? 2 : -1;
        TrafficRecord r = makeRecord(1);
        r.comFrequency = c.comFrequency;
        EXPECT_EQ(aircraftColour(state, r, 2), c.expected) << c.what;
    }
}

// Colours of the radio-match aircraft over successive drawings.
std::vector<uint32_t> pulseColours(MapState& state, int drawings) {
    TrafficRecord r = makeRecord(1);
    std::vector<uint32_t> colours;
    for (int i = 0; i < drawings; ++i) {
        colours.push_back(aircraftColour(state, r, state.radioMatchIndex));
    }
    return colours;
}

// The first drawing gives the load colour (135, 135, 0). After that, the level falls from 255 to
// 216 in steps of 3, which is 14 colours per cycle; two cycles run, and the final 255 shows the
// wrap back to the start.
TEST(AircraftSymbol, RadioMatchPulsesFromTheLoadColourThroughCyclesOf14) {
    std::vector<uint32_t> expected{rgb(135, 135, 0)};
    for (int cycle = 0; cycle < 2; ++cycle) {
        for (uint32_t level = 255; level >= 216; level -= 3) {
            expected.push_back(rgb(level, level, 0));
        }
    }
    ASSERT_EQ(expected.size(), 1u + 2 * 14);
    expected.push_back(rgb(255, 255, 0));

    MapState state = preparedState();
    state.radioMatchIndex = 6;
    const std::vector<uint32_t> seen = pulseColours(state, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i], expected[i]) << "drawing " << i + 1;
    }
}

// For the radio-match index, neither selection nor the frequency mark replaces the pulse: the
// first call returns the load colour and the second has already stepped to 255.
TEST(AircraftSymbol, RadioMatchPulsesWhenSelectedAndOverridesTheFrequencyMark) {
    MapState state = preparedState();
    state.radioMatchIndex = 6;
    state.selectedIndex = 6;
    state.acOnFrequency = 1;
    TrafficRecord r = makeRecord(1);
    r.comFrequency = state.tunedFrequency;
    EXPECT_EQ(aircraftColour(state, r, 6), rgb(135, 135, 0));
    EXPECT_EQ(aircraftColour(state, r, 6), rgb(255, 255, 0));
}

// Calls for indices 0 to 4 leave pulseRed and pulseGreen at their prepared 135, so only the
// radio-match aircraft advances the pulse.
TEST(AircraftSymbol, OtherAircraftDoNotStepThePulse) {
    MapState state = preparedState();
    state.radioMatchIndex = 6;
    TrafficRecord r = makeRecord(1);
    for (int32_t other = 0; other < 5; ++other) {
        aircraftColour(state, r, other);
    }
    EXPECT_EQ(state.pulseRed, 135);
    EXPECT_EQ(state.pulseGreen, 135);
    EXPECT_EQ(aircraftColour(state, r, 6), rgb(135, 135, 0));
}

// The symbol's pixels for an aircraft at `at`, as the drawing sets them.
std::vector<MapPixel> symbolPixels(const MapState& state, const MapPixel& at, double headingDeg,
                                   double mapRotationDeg) {
    // Each symbol point from 0 through symbolLast (inclusive) is turned by the direction and
    // placed relative to at, giving one pixel per point.
    const int32_t direction = symbolDirection(headingDeg, mapRotationDeg);
    std::vector<MapPixel> pixels;
    for (int k = 0; k <= state.symbolLast; ++k) {
        pixels.push_back(symbolPixel(at, vistrak::symbolTurn(direction), state.symbolPoints[k]));
    }
    return pixels;
}

struct LineCase {
    const char* what;
    double headingDeg;
    double mapRotationDeg;
    int stepX;  // pixel k lies at (x + k * stepX, y + k * stepY)
    int stepY;
};

// The direction is the heading minus the map rotation: heading 90 on a map turned 90 points
// straight up, and heading 0 on a map turned 270 points right. Fractions are dropped first, so
// 90.9 and 0.7 act as 90 and 0.
TEST(AircraftSymbol, HeadingLineIs15PixelsFromTheAircraftInItsDirectionOnTheMap) {
    const LineCase cases[] = {
        {"north, north up: straight up", 0, 0, 0, -1},
        {"east, north up: to the right", 90, 0, 1, 0},
        {"south, north up: down", 180, 0, 0, 1},
        {"west, north up: to the left", 270, 0, -1, 0},
        {"fractions of a degree are dropped", 90.9, 0.7, 1, 0},
        {"east, user heading east: up", 90, 90, 0, -1},
        {"north, user heading east: to the left", 0, 90, -1, 0},
        {"north, user heading west: to the right", 0, 270, 1, 0},
        {"south, user heading 180: up", 180, 180, 0, -1},
        {"east, user heading west: down", 90, 270, 0, 1},
    };
    const MapState state = preparedState();
    const MapPixel at{140, 146};
    for (const LineCase& c : cases) {
        const std::vector<MapPixel> pixels =
            symbolPixels(state, at, c.headingDeg, c.mapRotationDeg);
        ASSERT_EQ(pixels.size(), 15u) << c.what;
        for (int k = 0; k < 15; ++k) {
            EXPECT_EQ(pixels[k].x, at.x + k * c.stepX) << c.what << ", pixel " << k;
            EXPECT_EQ(pixels[k].y, at.y + k * c.stepY) << c.what << ", pixel " << k;
        }
    }
}

TEST(AircraftSymbol, DiagonalHeadingLineTruncatesEachStep) {
    const MapState state = preparedState();
    const MapPixel at{50, 60};
    const std::vector<MapPixel> pixels = symbolPixels(state, at, 45, 0);
    for (int k = 0; k < 15; ++k) {
        // Each diagonal step is k times about 0.707, truncated: k = 14 gives 9.899, which becomes
        // 9, so the last pixel is at (59, 51).
        const int step = static_cast<int>(k * std::sqrt(0.5));
        EXPECT_EQ(pixels[k].x, at.x + step) << "pixel " << k;
        EXPECT_EQ(pixels[k].y, at.y - step) << "pixel " << k;
    }
}

TEST(AircraftSymbol, DirectionOfAnyHeadingIsDefined) {
    // Host values can be anything; these must not be undefined (UBSan would stop here).
    const double odd[] = {Nan, 1e300, -1e300, std::numeric_limits<double>::infinity()};
    // Whatever the input, the turned point (0, -14) must stay within 14 pixels of the aircraft in
    // each axis.
    for (const double value : odd) {
        const int32_t direction = symbolDirection(value, value);
        const MapPixel tip = symbolPixel(MapPixel{10, 10}, vistrak::symbolTurn(direction),
                                         vistrak::SymbolPoint{0, -14});
        EXPECT_LE(std::abs(tip.x - 10), 14);
        EXPECT_LE(std::abs(tip.y - 10), 14);
    }
    // A NaN heading gives the same direction as heading 0.
    EXPECT_EQ(symbolDirection(Nan, 0), symbolDirection(0, 0));
}

// The two allowed label origins sit at offsets (+4, -9) and (-38, -9) from the aircraft. When the
// line's tip has no sideways offset, either side passes here; the following test pins those cases
// down.
TEST(AircraftSymbol, LabelStandsOnTheSideAwayFromTheHeadingLine) {
    const MapState state = preparedState();
    const MapPixel at{140, 146};
    const MapPixel right{144, 137};
    const MapPixel left{102, 137};
    for (const double rotation : {0.0, 30.0, 90.0, 200.0, 359.0}) {
        for (int heading = 0; heading < 360; ++heading) {
            const int32_t direction = symbolDirection(heading, rotation);
            const MapPixel label = labelOrigin(at, direction);
            const int tipDx = symbolPixels(state, at, heading, rotation).back().x - at.x;
            ASSERT_TRUE(label.x == right.x || label.x == left.x);
            EXPECT_EQ(label.y, right.y);
            if (tipDx > 0) {
                EXPECT_EQ(label.x, left.x) << "heading " << heading << ", map turn " << rotation;
            } else if (tipDx < 0) {
                EXPECT_EQ(label.x, right.x) << "heading " << heading << ", map turn " << rotation;
            }
        }
    }
}

struct LabelSideCase {
    const char* what;
    double headingDeg;
    double mapRotationDeg;
    int expectedX;
};

// Here the aircraft is at (100, 50), so the same offsets give x 104 or 62 and y 41. A line
// pointing straight up puts the label on the right, and one pointing straight down puts it on the
// left.
TEST(AircraftSymbol, LabelSideOfLinesStraightUpOrDown) {
    const LabelSideCase cases[] = {
        {"line up: label right", 0, 0, 104},
        {"line up on a turned map: label right", 90, 90, 104},
        {"line down: label left", 180, 0, 62},
        {"line down on a turned map: label left", 0, 180, 62},
        {"one degree right of up: label left", 1, 0, 62},
        {"one degree left of up: label right", 359, 0, 104},
    };
    for (const LabelSideCase& c : cases) {
        const MapPixel label =
            labelOrigin(MapPixel{100, 50}, symbolDirection(c.headingDeg, c.mapRotationDeg));
        EXPECT_EQ(label.x, c.expectedX) << c.what;
        EXPECT_EQ(label.y, 41) << c.what;
    }
}

struct DetailCase {
    const char* what;
    double altitudeFeet;
    double labelSpeed;
    const char* expected;
};

// Below 10000 the truncated altitude is rounded up to tens, so 9999 shows as "10000" because the
// choice is made on 9999. From 10000 up, the text is F plus the altitude / 100 rounded up: 35050
// gives 350.5, shown as F351. 1e300 clamps to 2147483647, which gives F21474837.
TEST(AircraftSymbol, LabelDetailShowsTensBelow10000FeetAndFlightLevelsAbove) {
    const DetailCase cases[] = {
        {"9999 rounds up to 10000", 9999, 250, "10000 250"},
        {"10000 is F100", 10000, 250, "F100 250"},
        {"35050 rounds up to F351", 35050, 480, "F351 480"},
        {"10001 rounds up to F101", 10001, 300, "F101 300"},
        {"9990.7 truncates before rounding", 9990.7, 250, "9990 250"},
        {"1 foot rounds up to 10", 1, 0, "10 0"},
        {"below sea level", -15, 0, "-10 0"},
        {"speed truncates", 0, 99.99, "0 99"},
        {"NaN altitude and speed", Nan, Nan, "0 0"},
        {"huge altitude", 1e300, 250, "F21474837 250"},
    };
    for (const DetailCase& c : cases) {
        TrafficRecord r = makeRecord(1);
        r.altitude = c.altitudeFeet;
        r.labelSpeed = c.labelSpeed;
        char out[vistrak::LabelDetailSize];
        const size_t length = formatLabelDetail(r, out, sizeof out);
        EXPECT_STREQ(out, c.expected) << c.what;
        EXPECT_EQ(length, std::strlen(c.expected)) << c.what;
    }
}

// The label's numbers are written without the C runtime's print; they must read exactly as
// "%d %d" and "F%d %d" would, signs and the int range's ends included, cut or not.
TEST(AircraftSymbol, LabelDetailReadsAsAFormattedPrintWouldAtEveryRoom) {
    const double altitudes[] = {-2147483648.0, -123456, -15,   -1,          0, 9,
                                9999,          10000,   99999, 2147483647.0};
    const double speeds[] = {-2147483648.0, -7, 0, 1, 10, 450, 1000000, 2147483647.0};
    for (double altitude : altitudes) {
        for (double speed : speeds) {
            TrafficRecord r = makeRecord(1);
            r.altitude = altitude;
            r.labelSpeed = speed;
            // Every listed value lies inside the int32 range, so these casts are defined and
            // mirror the truncation the formatter applies.
            const int32_t al = static_cast<int32_t>(altitude);
            const int32_t sp = static_cast<int32_t>(speed);
            char expected[64];
            if (al < 10000) {
                std::snprintf(expected, sizeof expected, "%d %d", vistrak::altitudeInTens(al), sp);
            } else {
                std::snprintf(expected, sizeof expected, "F%d %d",
                              static_cast<int32_t>(std::ceil(al / 100.0)), sp);
            }
            // Room 1 leaves space for the terminator only, so the result is empty; room 4 keeps
            // three characters; 64 holds the whole text. The returned length is always that of the
            // text actually written.
            for (size_t room : {size_t{1}, size_t{4}, sizeof expected}) {
                char out[64];
                const size_t length = formatLabelDetail(r, out, room);
                const std::string cut = std::string(expected).substr(0, room - 1);
                EXPECT_EQ(std::string(out), cut) << altitude << " ft, " << speed << " kt";
                EXPECT_EQ(length, cut.size()) << altitude << " ft, " << speed << " kt";
            }
        }
    }
}

TEST(AircraftSymbol, LabelDetailIsCutToItsRoom) {
    TrafficRecord r = makeRecord(1);
    r.altitude = 35050;
    r.labelSpeed = -2147483648.0;
    char out[vistrak::LabelDetailSize];
    const size_t full = formatLabelDetail(r, out, sizeof out);
    EXPECT_STREQ(out, "F351 -2147483648");
    EXPECT_EQ(full, 16u);
    char small[5];
    // With 5 bytes of room, four characters fit plus the terminator, giving "F351".
    EXPECT_EQ(formatLabelDetail(r, small, sizeof small), 4u);
    EXPECT_STREQ(small, "F351");
    // A null buffer or zero room writes nothing and returns 0.
    EXPECT_EQ(formatLabelDetail(r, nullptr, 8), 0u);
    EXPECT_EQ(formatLabelDetail(r, small, 0), 0u);
}

}  // namespace
