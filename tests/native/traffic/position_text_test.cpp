/*
 * Tests formatLatitude and formatLongitude, which turn an angle in radians into a hemisphere
 * letter, degrees, two-digit minutes and, after the dot, whole seconds without padding. Latitude
 * pads degrees to two digits and longitude to three. Each formatter writes into a caller's buffer
 * and returns the length of what it wrote, so the helpers check that length against strlen. The
 * cases cover sign and zero, truncated seconds, values that are not angles, cutting to a small
 * buffer, a missing buffer, and the widest text against PositionTextSize.
 */
#include "position_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "map_geometry.h"

namespace {

using vistrak::formatLatitude;
using vistrak::formatLongitude;
using vistrak::MapPi;
using vistrak::PositionTextSize;

// Radians of an angle given in degrees, minutes and seconds; negative for south or west.
double radiansOf(int sign, double degrees, double minutes, double seconds) {
    // The sign multiplies the whole sum, so south or west negates all three parts. For example,
    // radiansOf(-1, 47, 30, 5) is -(47 + 0.5 + 0.00139) degrees, about -0.8291 radians.
    return sign * (degrees + minutes / 60.0 + seconds / 3600.0) * MapPi / 180.0;
}

// Returning the buffer as a std::string copies it before the local array goes away; the length
// check shows the returned count excludes the terminator.
std::string latitudeText(double radians) {
    char text[PositionTextSize];
    const size_t length = formatLatitude(radians, text, sizeof text);
    EXPECT_EQ(length, std::strlen(text));
    return text;
}

std::string longitudeText(double radians) {
    char text[PositionTextSize];
    const size_t length = formatLongitude(radians, text, sizeof text);
    EXPECT_EQ(length, std::strlen(text));
    return text;
}

struct PositionCase {
    double radians;
    const char* latitude;
    const char* longitude;
};

// After the dot come whole seconds, not tenths of minutes: 15' 30" reads "15.30" and 5' 3.5" reads
// "05.3". A -0.0 input reads as north, yet -1e-20 reads as south.
TEST(PositionText, DegreesMinutesAndWholeSecondsWithTheirHemisphere) {
    const PositionCase cases[] = {
        {radiansOf(+1, 47, 30, 5), "N47 30.5", "E047 30.5"},
        {radiansOf(-1, 47, 30, 5), "S47 30.5", "W047 30.5"},
        {0.0, "N00 00.0", "E000 00.0"},
        {-0.0, "N00 00.0", "E000 00.0"},
        {radiansOf(-1, 122, 15, 30), "S122 15.30", "W122 15.30"},
        {radiansOf(+1, 8, 5, 3.5), "N08 05.3", "E008 05.3"},
        {radiansOf(-1, 33, 52, 10.5), "S33 52.10", "W033 52.10"},
        {radiansOf(+1, 179, 59, 59.5), "N179 59.59", "E179 59.59"},
        // Seconds are truncated, not rounded.
        {radiansOf(+1, 12, 0, 0.9), "N12 00.0", "E012 00.0"},
        // A hair south of the equator is southern, with nothing to show.
        {-1e-20, "S00 00.0", "W000 00.0"},
    };
    for (const PositionCase& c : cases) {
        EXPECT_EQ(latitudeText(c.radians), c.latitude) << c.radians;
        EXPECT_EQ(longitudeText(c.radians), c.longitude) << c.radians;
    }
}

// NaN of either sign reads as zero north or east. Infinities and magnitudes beyond an int clamp
// the degrees to 2147483647 and show zero minutes and seconds, keeping their hemisphere.
TEST(PositionText, ValuesThatAreNoAngleStillGiveABoundedText) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const PositionCase cases[] = {
        {nan, "N00 00.0", "E000 00.0"},
        {-nan, "N00 00.0", "E000 00.0"},
        {inf, "N2147483647 00.0", "E2147483647 00.0"},
        {-inf, "S2147483647 00.0", "W2147483647 00.0"},
        {1e300, "N2147483647 00.0", "E2147483647 00.0"},
        {-std::numeric_limits<double>::max(), "S2147483647 00.0", "W2147483647 00.0"},
        // Out of the angle ranges but within an int: shown as they are.
        {radiansOf(+1, 400, 0, 0), "N400 00.0", "E400 00.0"},
    };
    for (const PositionCase& c : cases) {
        EXPECT_EQ(latitudeText(c.radians), c.latitude) << c.radians;
        EXPECT_EQ(longitudeText(c.radians), c.longitude) << c.radians;
    }
}

// The returned length is what was written, not the full text's length. A size of 10 leaves room
// for nine characters and the terminator, so the last seconds digit of "W122 15.30" is dropped.
TEST(PositionText, TextIsCutToTheBufferAndTerminated) {
    struct Cut {
        size_t size;
        const char* text;
    };
    const Cut cuts[] = {{1, ""},           {2, "W"},           {5, "W122"},
                        {10, "W122 15.3"}, {11, "W122 15.30"}, {PositionTextSize, "W122 15.30"}};
    const double west = radiansOf(-1, 122, 15, 30);
    for (const Cut& cut : cuts) {
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        const size_t length = formatLongitude(west, buffer, cut.size);
        EXPECT_EQ(std::string(buffer), cut.text) << "size " << cut.size;
        EXPECT_EQ(length, std::strlen(cut.text)) << "size " << cut.size;
        // Every byte from the given size up to the end of the buffer must still hold the '#' fill,
        // proving the cut never writes past the room it was given.
        for (size_t i = cut.size; i < sizeof buffer; ++i) {
            ASSERT_EQ(buffer[i], '#') << "byte " << i << " written with size " << cut.size;
        }
    }
}

// The texts are built without the C runtime's print; they must read exactly as
// "%c%02d %02d.%d" (latitude) and "%c%03d %02d.%d" (longitude) would, at every width of each
// figure and cut to any room.
TEST(PositionText, ReadsAsAFormattedPrintWould) {
    // Degree values run from one to six digits, past both padding widths, so wider figures must
    // show in full. Minutes and seconds cover one and two digits.
    const int degreeValues[] = {0, 1, 9, 10, 45, 89, 99, 100, 179, 999, 1000, 123456};
    const int sixtieths[] = {0, 1, 9, 10, 59};
    for (int sign : {1, -1}) {
        for (int degrees : degreeValues) {
            for (int minutes : sixtieths) {
                for (int seconds : sixtieths) {
                    // Half a second in, so that the truncation cannot fall either way.
                    const double radians = radiansOf(sign, degrees, minutes, seconds + 0.5);
                    char expectedLatitude[48];
                    char expectedLongitude[48];
                    std::snprintf(expectedLatitude, sizeof expectedLatitude, "%c%02d %02d.%d",
                                  sign > 0 ? 'N' : 'S', degrees, minutes, seconds);
                    std::snprintf(expectedLongitude, sizeof expectedLongitude, "%c%03d %02d.%d",
                                  sign > 0 ? 'E' : 'W', degrees, minutes, seconds);
                    EXPECT_EQ(latitudeText(radians), expectedLatitude);
                    EXPECT_EQ(longitudeText(radians), expectedLongitude);
                    // A five-byte buffer holds four characters and the terminator. The formatter
                    // returns 4, the cut length, where snprintf would return the full length.
                    char cut[5];
                    EXPECT_EQ(formatLongitude(radians, cut, sizeof cut), 4u);
                    EXPECT_EQ(std::string(cut), std::string(expectedLongitude).substr(0, 4));
                }
            }
        }
    }
}

// A zero size leaves even the first byte untouched. A null buffer returns 0 even when a nonzero
// size is claimed.
TEST(PositionText, NoBufferOrNoRoomWritesNothing) {
    char buffer[4] = {'#', '#', '#', '#'};
    EXPECT_EQ(formatLatitude(0.5, buffer, 0), 0u);
    EXPECT_EQ(buffer[0], '#');
    EXPECT_EQ(formatLatitude(0.5, nullptr, 20), 0u);
    EXPECT_EQ(formatLongitude(0.5, nullptr, 20), 0u);
}

// The last value stays just below the int clamp, with full minutes and seconds, so its degrees
// print unclamped. Each length must stay below PositionTextSize so that the terminator still fits;
// the 64-byte buffer keeps the buffer itself from limiting the text.
TEST(PositionText, LongestTextFitsATrafficRecordField) {
    const double extremes[] = {std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), 1e300, -1e300,
                               radiansOf(-1, 2147483646, 59, 59.9)};
    for (double radians : extremes) {
        char text[64];
        EXPECT_LT(formatLatitude(radians, text, sizeof text), PositionTextSize) << radians;
        EXPECT_LT(formatLongitude(radians, text, sizeof text), PositionTextSize) << radians;
    }
}

}  // namespace
