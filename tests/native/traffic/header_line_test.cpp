/*
 * Tests the line of text drawn across the top of the map. Each call to nextHeaderLine on the same
 * MapState is one drawing, and the calls move its titleCountdown through three phases. First, one
 * blue part holds the title and the credit. Next, the title stays while the credit moves right in
 * 10-pixel steps until it has passed the surface width. Last, a dimmed title sits beside the map
 * range text, placed rangeTextWidth in from the right edge.
 */
#include "header_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

using vistrak::HeaderLine;
using vistrak::MapState;
using vistrak::nextHeaderLine;

// Tests compare these colours only for equality; the scroll test uses TitleBlue to tell
// scroll-phase drawings from range-phase ones.
constexpr uint32_t TitleBlue = 0x00C05600;
constexpr uint32_t DimTitle = 0x006C5C52;
constexpr uint32_t RangeGreen = 0x00103208;

// Starts from what prepareMapState sets up, then replaces rangeTextWidth, which the range phase
// subtracts from the surface width (280 - 110 puts the text at 170).
MapState preparedState(int rangeTextWidth) {
    MapState state;
    vistrak::prepareMapState(state);
    state.rangeTextWidth = rangeTextWidth;
    return state;
}

// Checks the part's recorded length against its NUL-terminated text, so a wrong length fails even
// when the text matches.
std::string textOf(const vistrak::HeaderText& part) {
    EXPECT_EQ(static_cast<size_t>(part.length), std::strlen(part.text));
    return std::string(part.text);
}

TEST(HeaderLine, TitleThenScrollingCreditThenRangeOver130Drawings) {
    const int width = 280;
    MapState state = preparedState(110);
    const std::string title = "VISTRAK 2002";
    const std::string credit = vistrak::MapCredit;
    ASSERT_EQ(credit.size(), 16u);

    for (int drawing = 1; drawing <= 100; ++drawing) {
        const HeaderLine line = nextHeaderLine(state, width);
        ASSERT_EQ(line.partCount, 1) << "drawing " << drawing;
        EXPECT_EQ(textOf(line.parts[0]), title + " - " + credit) << "drawing " << drawing;
        EXPECT_EQ(line.parts[0].x, 1) << "drawing " << drawing;
        EXPECT_EQ(line.parts[0].colour, TitleBlue) << "drawing " << drawing;
    }
    // Drawings 101 to 124 scroll the credit: x = 60 + 10 * (drawing - 101), so 60 at drawing 101
    // and 290 at drawing 124, which is past the 280-pixel width and ends the phase.
    int scrollDrawings = 0;
    int lastCreditX = 0;
    for (int drawing = 101; drawing <= 124; ++drawing) {
        const HeaderLine line = nextHeaderLine(state, width);
        ASSERT_EQ(line.partCount, 2) << "drawing " << drawing;
        EXPECT_EQ(textOf(line.parts[0]), title) << "drawing " << drawing;
        EXPECT_EQ(line.parts[0].x, 1) << "drawing " << drawing;
        EXPECT_EQ(line.parts[0].colour, TitleBlue) << "drawing " << drawing;
        EXPECT_EQ(textOf(line.parts[1]), credit) << "drawing " << drawing;
        EXPECT_EQ(line.parts[1].x, 60 + 10 * (drawing - 101)) << "drawing " << drawing;
        EXPECT_EQ(line.parts[1].colour, TitleBlue) << "drawing " << drawing;
        ++scrollDrawings;
        lastCreditX = line.parts[1].x;
    }
    EXPECT_EQ(scrollDrawings, 24);
    EXPECT_EQ(lastCreditX, 290);
    // The range phase shows the initial 60 nm range at width - rangeTextWidth = 170, with the
    // title dimmed.
    for (int drawing = 125; drawing <= 130; ++drawing) {
        const HeaderLine line = nextHeaderLine(state, width);
        ASSERT_EQ(line.partCount, 2) << "drawing " << drawing;
        EXPECT_EQ(textOf(line.parts[0]), title) << "drawing " << drawing;
        EXPECT_EQ(line.parts[0].x, 1) << "drawing " << drawing;
        EXPECT_EQ(line.parts[0].colour, DimTitle) << "drawing " << drawing;
        EXPECT_EQ(textOf(line.parts[1]), "MAP RANGE: 60.0 NM") << "drawing " << drawing;
        EXPECT_EQ(line.parts[1].x, width - 110) << "drawing " << drawing;
        EXPECT_EQ(line.parts[1].colour, RangeGreen) << "drawing " << drawing;
    }
    // -1 is the countdown value the other tests set to start directly in the range phase.
    EXPECT_EQ(state.titleCountdown, -1);
}

// The scroll phase lasts while the credit's x has not passed the width: at width 60, x goes 60
// then 70, two drawings; at width 59 or 0, the first x of 60 is already past, one drawing.
struct ScrollCase {
    int width;
    int drawings;  // of the scroll phase
    int lastX;
};

TEST(HeaderLine, ScrollEndsOnceTheCreditHasPassedTheRightEdge) {
    const ScrollCase cases[] = {
        {280, 24, 290}, {100, 6, 110}, {60, 2, 70}, {59, 1, 60}, {0, 1, 60},
    };
    for (const ScrollCase& c : cases) {
        MapState state = preparedState(0);
        // Countdown 0 starts in the scroll phase, skipping the title-and-credit drawings.
        state.titleCountdown = 0;
        int drawings = 0;
        int lastX = -1;
        // The 1000-drawing cap only guards against a phase that never ends; the loop leaves at the
        // first drawing whose title is no longer TitleBlue.
        while (drawings < 1000) {
            const HeaderLine line = nextHeaderLine(state, c.width);
            if (line.parts[0].colour != TitleBlue) {
                break;
            }
            ++drawings;
            lastX = line.parts[1].x;
        }
        EXPECT_EQ(drawings, c.drawings) << "width " << c.width;
        EXPECT_EQ(lastX, c.lastX) << "width " << c.width;
    }
}

struct RangeCase {
    float mapRange;
    const char* expected;
};

TEST(HeaderLine, RangePhaseShowsTheCurrentRange) {
    const RangeCase cases[] = {
        {0.1f, "MAP RANGE: 0.1 NM"},
        {1.4f, "MAP RANGE: 1.4 NM"},
        {0.39999986f, "MAP RANGE: 0.4 NM"},
        {200.0f, "MAP RANGE: 200.0 NM"},
        {std::numeric_limits<float>::quiet_NaN(), "MAP RANGE: nan NM"},
    };
    // Every case expects x = 280 - 95 = 185. The range is shown to one decimal, so 0.39999986
    // reads 0.4, and NaN shows as nan.
    for (const RangeCase& c : cases) {
        MapState state = preparedState(95);
        state.titleCountdown = -1;
        state.mapRange = c.mapRange;
        const HeaderLine line = nextHeaderLine(state, 280);
        EXPECT_EQ(textOf(line.parts[1]), c.expected);
        EXPECT_EQ(line.parts[1].x, 185);
    }
}

// The largest float (about 3.4e38) needs more digits than the part holds. The text is cut to the
// buffer size less one for the terminator, keeping the label and the leading 3.
TEST(HeaderLine, AHugeRangeIsCutToTheTextRoom) {
    MapState state = preparedState(0);
    state.titleCountdown = -1;
    state.mapRange = std::numeric_limits<float>::max();
    const HeaderLine line = nextHeaderLine(state, 280);
    const std::string text = textOf(line.parts[1]);
    EXPECT_EQ(text.size(), sizeof line.parts[1].text - 1);
    EXPECT_EQ(text.compare(0, 12, "MAP RANGE: 3"), 0);
}

}  // namespace
