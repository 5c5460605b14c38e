/*
 * Checks the map gauge's state record: the values a new MapState holds, the counter that lets the
 * first set-up event after load be skipped, what prepareMapState fills in and which running state
 * it keeps, how symbolColour picks one of four colours from activity and selection, and how
 * applyTextMetrics turns measured text sizes into a width, a height and a clip top. Each test
 * builds its own MapState, so no state carries from one test to the next.
 */
#include "map_state.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using vistrak::MapState;
using vistrak::TextMetrics;

TEST(MapState, HoldsItsLoadValues) {
    const MapState s;
    EXPECT_EQ(s.mapRange, 60.0f);
    EXPECT_EQ(s.selectedIndex, -1);
    EXPECT_EQ(s.selectedId, 0u);
    EXPECT_EQ(s.radioMatchIndex, -1);
    EXPECT_EQ(s.pulseRed, 135);
    EXPECT_EQ(s.pulseGreen, 135);
    EXPECT_EQ(s.titleCountdown, 100);
    EXPECT_EQ(s.creditX, 60);
    EXPECT_EQ(s.showOnGround, 1u);
    EXPECT_EQ(s.showDisabled, 1u);
    EXPECT_EQ(s.autoTune, 1u);
    EXPECT_EQ(s.showOnlyId, 0u);
    EXPECT_EQ(s.mapNorth, 0u);
    EXPECT_EQ(s.acOnFrequency, 0u);
    EXPECT_EQ(s.jumpActive, 0u);
    EXPECT_EQ(s.followActive, 0u);
    EXPECT_EQ(s.pickArmed, 0u);
    EXPECT_EQ(s.clickPending, 0u);
    EXPECT_EQ(s.clickPoint.x, 0);
    EXPECT_EQ(s.clickPoint.y, 0);
    EXPECT_EQ(s.tunedFrequency, 0.0);
    EXPECT_EQ(s.frequencyCode, 0);
    EXPECT_EQ(s.mapRotation, 0.0);
    EXPECT_EQ(s.bearingOffset, 0.0);
    EXPECT_EQ(s.followDistance, 0.0);
    EXPECT_EQ(s.setupCount, 0);
    EXPECT_EQ(s.textHeight, 0);
    EXPECT_EQ(s.clipTop, 10);
    EXPECT_EQ(s.rangeTextWidth, 0);
}

// countSetupEvent returns false for the first event, which raises setupCount from 0 to 1; the
// later events here return true and leave the count at 1, so the loop asserts that the count stays
// put rather than growing.
TEST(MapState, OnlyTheFirstSetupEventAfterLoadIsSkipped) {
    MapState s;
    EXPECT_FALSE(vistrak::countSetupEvent(s));
    EXPECT_EQ(s.setupCount, 1);
    for (int event = 2; event <= 5; ++event) {
        EXPECT_TRUE(vistrak::countSetupEvent(s)) << "event 5 number " << event;
        EXPECT_EQ(s.setupCount, 1) << "the count is never reset";
    }
}

// The fields set before the call stand for a gauge already running; the assertions after it show
// that prepareMapState clears the selection index, while the range, the toggles, the modes, the
// title countdown and the credit position all survive.
TEST(MapState, SetupPreparesTextsSymbolAndColoursAndClearsTheSelectionOnly) {
    MapState s;
    // State a running gauge may have, which a set-up must keep.
    s.mapRange = 1.4f;
    s.showOnGround = 0;
    s.mapNorth = 1;
    s.jumpActive = 1;
    s.followActive = 1;
    s.titleCountdown = -1;
    s.creditX = 290;
    s.selectedIndex = 7;
    s.selectedId = 0x1234;
    vistrak::prepareMapState(s);

    EXPECT_STREQ(s.title, "VISTRAK 2002");
    EXPECT_EQ(std::strlen(s.title), vistrak::TitleLength);
    EXPECT_EQ(std::strlen(s.credit), vistrak::CreditLength);

    // The symbol: one pixel at the aircraft, then one pixel above the other, 15 in all.
    ASSERT_EQ(s.symbolLast, 14);
    // Point k sits k pixels above the aircraft, so the symbol is a vertical line running from y 0
    // up to y -14.
    for (int k = 0; k <= s.symbolLast; ++k) {
        EXPECT_EQ(s.symbolPoints[k].x, 0) << "point " << k;
        EXPECT_EQ(s.symbolPoints[k].y, -k) << "point " << k;
    }

    EXPECT_EQ(s.selectedIndex, -1);
    EXPECT_EQ(s.mapRange, 1.4f);
    EXPECT_EQ(s.showOnGround, 0u);
    EXPECT_EQ(s.mapNorth, 1u);
    EXPECT_EQ(s.jumpActive, 1u);
    EXPECT_EQ(s.followActive, 1u);
    EXPECT_EQ(s.titleCountdown, -1);
    EXPECT_EQ(s.creditX, 290);
}

TEST(MapState, SymbolColourFollowsActivityAndSelection) {
    MapState s;
    vistrak::prepareMapState(s);
    struct {
        bool active;
        bool selected;
        uint32_t colour;  // 0x00BBGGRR
    } const cases[] = {
        {true, false, 0x00FFFFFF},
        {true, true, 0x0000CC00},
        {false, false, 0x00B8A9B8},
        {false, true, 0x0014B932},
    };
    // The colour table is the one prepareMapState filled in, so the case list also pins which
    // colour each of the four active and selected combinations gets from it.
    for (const auto& c : cases) {
        EXPECT_EQ(vistrak::symbolColour(s.symbolColours, c.active, c.selected), c.colour)
            << "active " << c.active << " selected " << c.selected;
    }
}

TEST(MapState, TextMetricsSetWidthHeightAndClipTopOnlyWhereMeasured) {
    struct {
        TextMetrics metrics;
        int32_t rangeTextWidth;
        int32_t textHeight;
        int32_t clipTop;
    } const cases[] = {
        {{true, 93, true, 11}, 93, 11, 12},
        {{true, 93, false, 11}, 93, 0, 10},
        {{false, 93, true, 8}, 0, 8, 9},
        {{false, 93, false, 8}, 0, 0, 10},
    };
    // The clip top is the measured text height plus one (11 gives 12, 8 gives 9) and keeps its
    // load value of 10 when the height is not measured; the width is taken only when its own flag
    // is set, whatever the height flag says.
    for (const auto& c : cases) {
        MapState s;
        vistrak::applyTextMetrics(s, c.metrics);
        EXPECT_EQ(s.rangeTextWidth, c.rangeTextWidth);
        EXPECT_EQ(s.textHeight, c.textHeight);
        EXPECT_EQ(s.clipTop, c.clipTop);
    }
}

}  // namespace
