// One drawing's decisions: the view it takes, how an aircraft is marked and chosen by a click,
// and what is left of the click afterwards.
#include "map_drawing.h"

#include <gtest/gtest.h>

#include "fake_traffic_source.h"
#include "traffic_record_maker.h"

namespace {

using vistrak::ClickOutcome;
using vistrak::ClickSearch;
using vistrak::MapState;
using vistrak::MapView;

// Three records, 0x11 to 0x13, are each linked to a fake aircraft with size class 10, 20 and 30.
// Record 1 is on the ground and record 2 is inactive. SetUp takes the view once, as a drawing
// would, then clears the source's records so each test counts only its own reads.
class MapDrawingTest : public ::testing::Test {
protected:
    std::unique_ptr<vistrak::TrafficTable> table = makeTable();
    FakeTrafficSource source;
    MapState state;
    MapView view{};

    void SetUp() override {
        fillTable(*table, {0x11, 0x12, 0x13});
        // All three at the user's position: drawn at the map centre (140, 146).
        for (int i = 0; i < 3; ++i) {
            FakeAircraft& a = source.add(0x11 + i);
            a.number(vistrak::PropertySizeClass, vistrak::UnitPlain, 10.0 + 10.0 * i);
            table->records[i].object = &a;
        }
        table->records[1].onGround = 1;
        table->records[2].active = 0;
        vistrak::prepareMapState(state);
        // takeMapView writes the rotation and offset into state as well as into the view: heading
        // 90 with the map heading-up gives rotation 90.
        view = vistrak::takeMapView(state, *table, 90.0, 0.0, 280, 280);
        source.clearRecords();
    }
};

TEST_F(MapDrawingTest, TheViewTakesTheTurnAndOffsetOfThisDrawing) {
    EXPECT_EQ(state.mapRotation, 90.0) << "heading up";
    EXPECT_EQ(view.mapRotation, 90.0);
    state.mapNorth = 1;
    // With mapNorth on, the rotation is 0 whatever the heading, and state.bearingOffset follows
    // the new offset argument of 30.
    const MapView north = vistrak::takeMapView(state, *table, 90.0, 30.0, 280, 280);
    EXPECT_EQ(north.mapRotation, 0.0);
    EXPECT_EQ(state.bearingOffset, vistrak::bearingOffsetFor(30.0));
    EXPECT_EQ(north.geometry.centre.x, 140);
    EXPECT_EQ(north.geometry.centre.y, 146);
}

TEST_F(MapDrawingTest, FiltersDecideWhatIsMarkedAndOnlyAPendingClickChooses) {
    ClickSearch search;
    // Record 1 is on the ground, so with SHOW ON GROUND off it is not marked.
    state.showOnGround = 0;
    EXPECT_FALSE(vistrak::markAircraft(state, search, view, *table, 1).drawn)
        << "on the ground, SHOW ON GROUND off";
    const vistrak::AircraftMark mark = vistrak::markAircraft(state, search, view, *table, 0);
    ASSERT_TRUE(mark.drawn);
    EXPECT_EQ(mark.at.x, 140);
    EXPECT_EQ(mark.at.y, 146);
    EXPECT_EQ(mark.lastPoint, vistrak::SymbolPointCount - 1);
    EXPECT_EQ(mark.click, ClickOutcome::NotChosen) << "no click pending";
    EXPECT_EQ(state.selectedIndex, -1);

    // A click 10 pixels from the centre (the header height counts): the first aircraft at the
    // least distance is chosen, and its colour is worked out before the choice.
    state.clickPending = 1;
    // The click point is in a frame MapHeaderHeight rows above the surface, so x 150 at centre
    // height is 10 pixels right of the aircraft at (140, 146).
    state.clickPoint = {150, 146 - vistrak::MapHeaderHeight};
    // One ClickSearch spans the marking of all aircraft in a drawing and keeps the nearest
    // distance found so far.
    ClickSearch fresh;
    const vistrak::AircraftMark first = vistrak::markAircraft(state, fresh, view, *table, 0);
    EXPECT_EQ(first.click, ClickOutcome::Chosen);
    EXPECT_EQ(first.colour, state.symbolColours.active) << "not yet selected when coloured";
    // Record 2 is inactive but still marked. At the same distance it does not replace the earlier
    // choice, so ties go to the first.
    EXPECT_EQ(vistrak::markAircraft(state, fresh, view, *table, 2).click, ClickOutcome::NotChosen)
        << "as near, but not nearer";
    EXPECT_EQ(state.selectedIndex, 0);
    EXPECT_EQ(state.selectedId, 0x11u);
}

TEST_F(MapDrawingTest, AClickWhileFollowingChoosesTheFollowDistanceOfItsAircraft) {
    struct FinishCase {
        const char* what;
        uint32_t clickPending;
        uint32_t followActive;
        int32_t selectedIndex;
        double expectedDistance;
        int expectedReads;
    } const cases[] = {
        {"click while following, size class 30", 1, 1, 2, 0.0735, 1},
        {"click while following, nothing selected", 1, 1, -1, 0.5, 0},
        {"click without following", 1, 0, 2, 0.5, 0},
        {"following without a click", 0, 1, 2, 0.5, 0},
    };
    for (const FinishCase& c : cases) {
        state.clickPending = c.clickPending;
        state.followActive = c.followActive;
        state.selectedIndex = c.selectedIndex;
        // Reset for every case, since finishClick may have changed it in the case before.
        state.followDistance = 0.5;
        source.clearRecords();
        // Only a pending click with following on and something selected reads the selected
        // aircraft's size class: class 30 gives a follow distance of 0.0735. In every other case
        // the distance stays 0.5 and nothing is read.
        vistrak::finishClick(state, *table, source);
        EXPECT_DOUBLE_EQ(state.followDistance, c.expectedDistance) << c.what;
        EXPECT_EQ(source.numberReads, c.expectedReads) << c.what;
        EXPECT_EQ(state.clickPending, 0u) << c.what << ": the click is used up";
    }
}

}  // namespace
