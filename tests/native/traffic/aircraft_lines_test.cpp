/*
 * Checks the three text lines that formatAircraftLine writes for a traffic record, and the
 * altitude and vertical speed rounding helpers behind the third line. Each line is formatted
 * through lineOf into a heap buffer of exactly AircraftLineSize bytes, and lineOf also checks the
 * returned length against the text. Records come from makeRecord and are filled with setText and
 * plain field writes. Short lines are expected to be padded to 60 columns (paddedTo60), while
 * overlong ones are left unpadded. The cases cover rounding edges, non-finite and out-of-range
 * numbers, texts at full length, and line numbers other than 1 to 3.
 */
#include "aircraft_lines.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "traffic_record_maker.h"

namespace {

using vistrak::AircraftLineSize;
using vistrak::AircraftLineWidth;
using vistrak::formatAircraftLine;
using vistrak::TrafficRecord;

// NaN and infinity are fed to every numeric field to pin the text the formatter writes for values
// a host can hand over.
constexpr double Nan = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A line in a buffer of exactly AircraftLineSize bytes on the heap, so that a write past it is
// caught; checks that the returned length is the text's.
std::string lineOf(const TrafficRecord& record, int line) {
    // The '#' fill makes any byte the formatter fails to write show up in the result, and the
    // exact buffer size lets a heap checker catch a write past the end.
    std::vector<char> out(AircraftLineSize, '#');
    const size_t length = formatAircraftLine(record, line, out.data());
    // The length must stay below the buffer size so the terminating zero still fits.
    EXPECT_LT(length, AircraftLineSize);
    EXPECT_EQ(length, std::strlen(out.data())) << "line " << line;
    return std::string(out.data());
}

// resize also cuts longer text, so this is only used for expected lines under 60 characters.
std::string paddedTo60(std::string text) {
    text.resize(60, ' ');
    return text;
}

// distance 12.34 shows as "12.3" and comFrequency 118.7 as "118.700", which lets the second-line
// tests check both the one-decimal and three-decimal formats.
TrafficRecord typicalAircraft() {
    TrafficRecord r = makeRecord(0x101);
    setText(r.identText, "N123AB");
    setText(r.infoText1, "Skyway");
    setText(r.infoText2, "412");
    setText(r.fromCode, "KSEA");
    setText(r.toCode, "KPDX");
    setText(r.typeText, "B737-800");
    r.distance = 12.34;
    r.comFrequency = 118.7;
    r.speed = 250.9;
    r.altitude = 8000.0;
    r.heading = 271.6;
    r.verticalSpeed = -500.0;
    return r;
}

TEST(AircraftLines, FirstLineNamesTheFlightAndMarksAnAircraftOnTheGround) {
    TrafficRecord r = typicalAircraft();
    r.onGround = 0;
    EXPECT_EQ(lineOf(r, 1), paddedTo60("N123AB - Skyway 412 KSEA KPDX"));
    r.onGround = 1;
    EXPECT_EQ(lineOf(r, 1), paddedTo60("N123AB - Skyway 412 KSEA KPDX (G)"));
}

// With every text empty the separators remain: "" + " - " + "" + " " + "" + " " + "" + " " + ""
// gives " -    ".
TEST(AircraftLines, FirstLineWithEmptyTextsKeepsItsSeparators) {
    const TrafficRecord r = makeRecord(0x102);
    EXPECT_EQ(lineOf(r, 1), paddedTo60(" -    "));
}

TEST(AircraftLines, SecondLineGivesDistanceFrequencyAndType) {
    TrafficRecord r = typicalAircraft();
    EXPECT_EQ(lineOf(r, 2), paddedTo60("Dist:12.3  COM:118.700  AC/Type:B737-800"));
    // 0.04 rounds to "0.0", and 121.725 keeps all three decimals.
    r.distance = 0.04;
    r.comFrequency = 121.725;
    setText(r.typeText, "");
    EXPECT_EQ(lineOf(r, 2), paddedTo60("Dist:0.0  COM:121.725  AC/Type:"));
}

struct ThirdLineCase {
    const char* what;
    double speed;
    double altitudeFeet;
    double headingDeg;
    double verticalSpeedFpm;
    const char* expected;
};

// Altitude rounds up to the next ten and vertical speed up to the next 25; after that, a vertical
// speed within 30 of zero shows as 0. For example, 26 becomes 50, -26 becomes -25 and then 0, and
// -74 becomes -50.
TEST(AircraftLines, ThirdLineRoundsAltitudeUpToTensAndVerticalSpeedUpTo25s) {
    const ThirdLineCase cases[] = {
        {"VS 5 rounds up to 25, inside +-30", 250, 8000, 90, 5, "SPD:250 ALT:8000 HDG:90 VS:0"},
        {"VS 26 rounds up to 50", 250, 8000, 90, 26, "SPD:250 ALT:8000 HDG:90 VS:50"},
        {"VS -26 rounds up to -25, inside +-30", 250, 8000, 90, -26,
         "SPD:250 ALT:8000 HDG:90 VS:0"},
        {"VS 40 rounds up to 50", 250, 8000, 90, 40, "SPD:250 ALT:8000 HDG:90 VS:50"},
        {"VS 25 stays 25, inside +-30", 250, 8000, 90, 25, "SPD:250 ALT:8000 HDG:90 VS:0"},
        {"VS -50 stays", 250, 8000, 90, -50, "SPD:250 ALT:8000 HDG:90 VS:-50"},
        {"VS -74 rounds up to -50", 250, 8000, 90, -74, "SPD:250 ALT:8000 HDG:90 VS:-50"},
        {"VS -1500.5 rounds up to -1500", 250, 8000, 90, -1500.5,
         "SPD:250 ALT:8000 HDG:90 VS:-1500"},
        {"ALT 1234.5 rounds up to 1240", 250, 1234.5, 90, 0, "SPD:250 ALT:1240 HDG:90 VS:0"},
        {"ALT on a ten stays", 250, 1230, 90, 0, "SPD:250 ALT:1230 HDG:90 VS:0"},
        {"ALT -15 rounds up to -10", 250, -15, 90, 0, "SPD:250 ALT:-10 HDG:90 VS:0"},
        {"ALT -5 rounds up to 0", 250, -5, 90, 0, "SPD:250 ALT:0 HDG:90 VS:0"},
        {"speed and heading truncate", 250.99, 0, 359.99, 0, "SPD:250 ALT:0 HDG:359 VS:0"},
        {"negative speed truncates toward 0", -0.5, 0, -12.7, 0, "SPD:0 ALT:0 HDG:-12 VS:0"},
    };
    for (const ThirdLineCase& c : cases) {
        TrafficRecord r = makeRecord(0x103);
        r.speed = c.speed;
        r.altitude = c.altitudeFeet;
        r.heading = c.headingDeg;
        r.verticalSpeed = c.verticalSpeedFpm;
        EXPECT_EQ(lineOf(r, 3), paddedTo60(c.expected)) << c.what;
    }
}

TEST(AircraftLines, ShortLinesAreFilledToExactly60AndLongerOnesAreLeftAsTheyAre) {
    TrafficRecord r = typicalAircraft();
    for (int line = 1; line <= 3; ++line) {
        const std::string text = lineOf(r, line);
        EXPECT_EQ(text.size(), AircraftLineWidth) << "line " << line;
        EXPECT_EQ(text.back(), ' ') << "line " << line;
    }
    // 60 characters exactly: "Dist:1.0  COM:118.700  AC/Type:" is 31, the type 29 more.
    setText(r.typeText, std::string(29, 'T'));
    r.distance = 1.0;
    EXPECT_EQ(lineOf(r, 2), "Dist:1.0  COM:118.700  AC/Type:" + std::string(29, 'T'));
    setText(r.typeText, std::string(40, 'T'));
    EXPECT_EQ(lineOf(r, 2), "Dist:1.0  COM:118.700  AC/Type:" + std::string(40, 'T'));
}

TEST(AircraftLines, TextsOfFullLengthStayInsideTheLine) {
    TrafficRecord r = typicalAircraft();
    const std::string longest(127, 'x');
    setText(r.identText, longest);
    setText(r.infoText1, longest);
    setText(r.infoText2, longest);
    setText(r.typeText, longest);
    setText(r.fromCode, "ABCD");
    setText(r.toCode, "WXYZ");
    r.onGround = 1;
    EXPECT_EQ(lineOf(r, 1), longest + " - " + longest + " " + longest + " ABCD WXYZ (G)");
    EXPECT_EQ(lineOf(r, 2), "Dist:12.3  COM:118.700  AC/Type:" + longest);
}

TEST(AircraftLines, NumbersThatAreNotFiniteOrBeyondAnIntGiveDefinedText) {
    TrafficRecord r = makeRecord(0x104);
    r.speed = Nan;
    r.altitude = Nan;
    r.heading = Nan;
    r.verticalSpeed = Nan;
    EXPECT_EQ(lineOf(r, 3), paddedTo60("SPD:0 ALT:0 HDG:0 VS:0"));

    // Infinity and 1e300 clamp to the int range: 2147483640 is the largest multiple of ten in
    // range, and -2147483625 is the most negative multiple of 25.
    r.speed = Inf;
    r.altitude = 1e300;
    r.heading = -Inf;
    r.verticalSpeed = -1e300;
    // Held at the nearest int, and at the nearest whole ten or 25 within the int range.
    EXPECT_EQ(lineOf(r, 3),
              paddedTo60("SPD:2147483647 ALT:2147483640 HDG:-2147483648 VS:-2147483625"));
    r.altitude = -Inf;
    r.verticalSpeed = Inf;
    EXPECT_EQ(lineOf(r, 3),
              paddedTo60("SPD:2147483647 ALT:-2147483640 HDG:-2147483648 VS:2147483625"));

    // Distance and frequency are not clamped; non-finite values print as "nan" and "-inf".
    r.distance = Nan;
    r.comFrequency = -Inf;
    EXPECT_EQ(lineOf(r, 2), paddedTo60("Dist:nan  COM:-inf  AC/Type:"));

    // Hundreds of digits: the line is cut at the end of its room, not past it.
    r.distance = 1e308;
    r.comFrequency = 1e308;
    const std::string huge = lineOf(r, 2);
    EXPECT_EQ(huge.size(), AircraftLineSize - 1);
    EXPECT_EQ(huge.compare(0, 6, "Dist:1"), 0);
}

TEST(AircraftLines, RoundingHelpersAtTheirEdges) {
    EXPECT_EQ(vistrak::altitudeInTens(0.0), 0);
    // 0.001 already goes up to 10, which shows the rounding is a ceiling rather than a
    // round-to-nearest.
    EXPECT_EQ(vistrak::altitudeInTens(0.001), 10);
    EXPECT_EQ(vistrak::altitudeInTens(Nan), 0);
    // The +-30 window applies after rounding: 29 is already 50.
    EXPECT_EQ(vistrak::shownVerticalSpeed(29.0), 50);
    // -29 rounds up to -25, which is inside the 30 window, so it shows as 0; -51 goes to -50.
    EXPECT_EQ(vistrak::shownVerticalSpeed(-29.0), 0);
    EXPECT_EQ(vistrak::shownVerticalSpeed(-51.0), -50);
    EXPECT_EQ(vistrak::shownVerticalSpeed(Nan), 0);
}

TEST(AircraftLines, AnUnknownLineNumberWritesTheEmptyText) {
    const TrafficRecord r = typicalAircraft();
    // Zero, negative, just-past-3 and INT_MAX line numbers all produce an empty string, checked
    // through the same terminated-buffer path.
    for (const int line : {0, 4, -1, INT_MAX}) {
        EXPECT_EQ(lineOf(r, line), "") << "line " << line;
    }
}

}  // namespace
