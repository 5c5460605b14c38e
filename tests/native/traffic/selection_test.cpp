/*
 * Tests the selection upkeep of a MapState against a TrafficTable. keepSelection finds the
 * selected aircraft again by object id after the table is rebuilt, and clears the index when the
 * aircraft is gone or a click is pending. considerClick is then called for each drawn aircraft in
 * index order with one shared ClickSearch, so the nearest aircraft within reach ends up selected.
 * selectedRecord hands out a record only for an index inside the table's count. The clickOver
 * helper shows the order these need: the upkeep first, then the click tests.
 */
#include "selection.h"

#include <gtest/gtest.h>

#include <vector>

#include "traffic_record_maker.h"

namespace {

using vistrak::ClickOutcome;
using vistrak::ClickSearch;
using vistrak::considerClick;
using vistrak::keepSelection;
using vistrak::MapPixel;
using vistrak::MapState;
using vistrak::selectedRecord;
using vistrak::TrafficTable;

// Only the selection fields are set; the click fields keep their defaults, so no click is pending.
MapState selecting(int32_t index, uint32_t objectId) {
    MapState state;
    state.selectedIndex = index;
    state.selectedId = objectId;
    return state;
}

struct KeepCase {
    const char* what;
    std::vector<uint32_t> idsBefore;  // the table the selection was made in
    int32_t selectedIndex;
    std::vector<uint32_t> idsNow;  // the table after the rebuild
    int32_t expectedIndex;
};

// Each table is first written with the earlier ids and then overwritten with the current ones, so
// slots past the new count keep stale ids as after a real rebuild. The cases show that a record
// still holding the id at the old index keeps it, even with an earlier copy. Otherwise the first
// match from the front wins: with {10, 30, 20, 20}, id 20 moves to 2. In the shrink case {30},
// index 2 is past the count, so the stale 30 there is ignored and 30 is found at 0.
TEST(Selection, IsKeptByObjectIdAcrossRebuildsAndClearedWhenTheAircraftLeaves) {
    const KeepCase cases[] = {
        {"same order keeps the index", {10, 20, 30}, 1, {10, 20, 30}, 1},
        {"reordered list: follows the aircraft", {10, 20, 30}, 1, {30, 10, 20}, 2},
        {"moved to the front", {10, 20, 30}, 2, {30, 10, 20}, 0},
        {"the aircraft left the table", {10, 20, 30}, 1, {10, 30}, -1},
        {"table emptied", {10, 20, 30}, 0, {}, -1},
        // The record past the new end still holds the old id from the earlier build.
        {"table shrank, aircraft still listed", {10, 20, 30}, 2, {30}, 0},
        {"table shrank, aircraft gone", {10, 20, 30}, 2, {10}, -1},
        {"an earlier copy of the id does not move a record that still holds it",
         {10, 20, 30},
         2,
         {30, 20, 30},
         2},
        {"relocated with the id twice: the first is taken", {10, 20, 30}, 1, {10, 30, 20, 20}, 2},
    };
    for (const KeepCase& c : cases) {
        auto table = makeTable();
        for (size_t i = 0; i < c.idsBefore.size(); ++i) {
            table->records[i] = makeRecord(c.idsBefore[i]);
        }
        for (size_t i = 0; i < c.idsNow.size(); ++i) {
            table->records[i] = makeRecord(c.idsNow[i]);
        }
        table->count = static_cast<int32_t>(c.idsNow.size());
        // The id is taken from the earlier table. The check after the upkeep shows the id is never
        // changed, even when the index is cleared to -1.
        MapState state = selecting(c.selectedIndex, c.idsBefore[c.selectedIndex]);
        keepSelection(state, *table);
        EXPECT_EQ(state.selectedIndex, c.expectedIndex) << c.what;
        EXPECT_EQ(state.selectedId, c.idsBefore[c.selectedIndex]) << c.what;
    }
}

// A default MapState selects nothing, and its selectedId must not match the record whose id is 0,
// so the index stays -1.
TEST(Selection, NothingSelectedStaysSo) {
    auto table = makeTable();
    fillTable(*table, {0, 10});  // an id of 0, the selectedId of "nothing", is not matched
    MapState state;
    keepSelection(state, *table);
    EXPECT_EQ(state.selectedIndex, -1);
}

// An index at or past TrafficCapacity must not be used to read a record. The id is searched among
// the counted records instead: 40 is found at 3, while 99 clears the index.
TEST(Selection, AnIndexPastTheTableRoomIsFoundAgainWithoutReadingPastTheTable) {
    auto table = makeTable();
    fillTable(*table, {10, 20, 30, 40});
    for (const int32_t corrupt : {vistrak::TrafficCapacity, vistrak::TrafficCapacity + 80}) {
        MapState found = selecting(corrupt, 40);
        keepSelection(found, *table);
        EXPECT_EQ(found.selectedIndex, 3) << "index " << corrupt;
        MapState gone = selecting(corrupt, 99);
        keepSelection(gone, *table);
        EXPECT_EQ(gone.selectedIndex, -1) << "index " << corrupt;
    }
}

// A pending click drops the old selection so that only the click search can choose again.
TEST(Selection, APendingClickClearsTheSelectionEvenWhenTheAircraftIsStillThere) {
    auto table = makeTable();
    fillTable(*table, {10, 20, 30});
    MapState state = selecting(1, 20);
    state.clickPending = 1;
    keepSelection(state, *table);
    EXPECT_EQ(state.selectedIndex, -1);
}

// One drawing with a pending click: the upkeep, then every aircraft of the list in index order
// tested against the click at its pixel. Returns the outcome for each.
std::vector<ClickOutcome> clickOver(MapState& state, const TrafficTable& table,
                                    const std::vector<MapPixel>& pixels) {
    // Setting clickPending makes keepSelection clear the index first. The single ClickSearch then
    // carries the nearest distance so far across all considerClick calls of this drawing.
    state.clickPending = 1;
    keepSelection(state, table);
    ClickSearch search;
    std::vector<ClickOutcome> outcomes;
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        outcomes.push_back(
            considerClick(state, search, index, table.records[index].objectId, pixels[i]));
    }
    return outcomes;
}

// A pixel whose click distance from the click (100, 100) is the given offset: pixel rows are
// compared with the click less the 13-row header.
MapPixel atOffset(int dx, int dy) { return MapPixel{100 + dx, 100 + 13 + dy}; }

struct ClickCase {
    const char* what;
    std::vector<MapPixel> pixels;
    int32_t expectedIndex;
};

// Reach is 55 pixels, measured as a straight-line distance: (33, 44) is exactly 55 away because
// 33² + 44² = 55². An equal distance found later does not replace the earlier one, so ties keep
// the lower index. A pixel on the click row itself is 13 away because of the header.
TEST(Selection, AClickChoosesTheNearestDrawnAircraftWithinReach) {
    const ClickCase cases[] = {
        {"nearest wins", {atOffset(30, 0), atOffset(0, 10), atOffset(-20, 0)}, 1},
        {"a nearer later aircraft replaces an earlier one", {atOffset(50, 0), atOffset(0, -2)}, 1},
        {"a tie goes to the lower index", {atOffset(40, 0), atOffset(0, 20), atOffset(-20, 0)}, 1},
        {"a tie at the first", {atOffset(12, 0), atOffset(0, -12)}, 0},
        {"on the pixel itself", {atOffset(3, 4), atOffset(0, 0)}, 1},
        {"exactly 55 is within reach", {atOffset(33, 44)}, 0},
        {"56 is not", {atOffset(0, 56), atOffset(-56, 0)}, -1},
        {"the header offset counts: the pixel at the click row is 13 away",
         {MapPixel{100, 100}},
         0},
        {"nothing drawn", {}, -1},
    };
    for (const ClickCase& c : cases) {
        auto table = makeTable();
        for (size_t i = 0; i < c.pixels.size(); ++i) {
            // Ids of 0x500 plus the index let the chosen id be traced back to its index.
            table->records[i] = makeRecord(static_cast<uint32_t>(0x500 + i));
        }
        table->count = static_cast<int32_t>(c.pixels.size());
        // The state starts with no selection; the click point is fixed, and every pixel is placed
        // relative to it.
        MapState state = selecting(-1, 0);
        state.clickPoint = MapPixel{100, 100};
        clickOver(state, *table, c.pixels);
        EXPECT_EQ(state.selectedIndex, c.expectedIndex) << c.what;
        if (c.expectedIndex >= 0) {
            EXPECT_EQ(state.selectedId, 0x500u + static_cast<uint32_t>(c.expectedIndex)) << c.what;
        }
    }
}

// Both pixels lie beyond the 55-pixel reach, at 100 and 60. The earlier selection of index 0 is
// still cleared by the pending click.
TEST(Selection, AClickThatReachesNothingLeavesNothingSelected) {
    auto table = makeTable();
    fillTable(*table, {10, 20});
    MapState state = selecting(0, 10);
    state.clickPoint = MapPixel{100, 100};
    const std::vector<ClickOutcome> outcomes =
        clickOver(state, *table, {atOffset(100, 0), atOffset(0, -60)});
    EXPECT_EQ(outcomes[0], ClickOutcome::NotChosen);
    EXPECT_EQ(outcomes[1], ClickOutcome::NotChosen);
    EXPECT_EQ(state.selectedIndex, -1);
    EXPECT_EQ(selectedRecord(state, *table), nullptr);
}

// considerClick is used here without the upkeep. Index 3 at distance 20 is chosen first. The one
// at TrafficCapacity is refused and clears the selection, yet its distance of 5 becomes the best
// so far. So 10 is not chosen afterwards, while 1 is.
TEST(Selection, AChoiceAtIndex620OrMoreIsRefusedAndClearsTheSelection) {
    MapState state;
    state.clickPoint = MapPixel{100, 100};
    ClickSearch search;
    EXPECT_EQ(considerClick(state, search, 3, 0x33, atOffset(20, 0)), ClickOutcome::Chosen);
    EXPECT_EQ(considerClick(state, search, vistrak::TrafficCapacity, 0x77, atOffset(5, 0)),
              ClickOutcome::IndexTooLarge);
    EXPECT_EQ(state.selectedIndex, -1);
    // The refused one was still the nearest so far: a farther aircraft after it is not chosen,
    // a nearer one is.
    EXPECT_EQ(considerClick(state, search, 4, 0x44, atOffset(10, 0)), ClickOutcome::NotChosen);
    EXPECT_EQ(state.selectedIndex, -1);
    EXPECT_EQ(considerClick(state, search, 5, 0x55, atOffset(1, 0)), ClickOutcome::Chosen);
    EXPECT_EQ(state.selectedIndex, 5);
    EXPECT_EQ(state.selectedId, 0x55u);
}

// Only an index in [0, count) yields a pointer, and it points into the table itself. Negative
// indices, an index equal to the count and one at TrafficCapacity all give null.
TEST(Selection, SelectedRecordOnlyWithinTheTable) {
    auto table = makeTable();
    fillTable(*table, {10, 20, 30});
    struct RecordCase {
        const char* what;
        int32_t index;
        bool found;
    } const cases[] = {
        {"nothing selected", -1, false},
        {"below -1", -7, false},
        {"first", 0, true},
        {"last", 2, true},
        {"past lastIndex", 3, false},
        {"past the table room", vistrak::TrafficCapacity, false},
    };
    for (const RecordCase& c : cases) {
        const MapState state = selecting(c.index, 0);
        const vistrak::TrafficRecord* record = selectedRecord(state, *table);
        EXPECT_EQ(record != nullptr, c.found) << c.what;
        // Testing record as well keeps a failed expectation from dereferencing a null pointer.
        if (c.found && record != nullptr) {
            EXPECT_EQ(record, &table->records[c.index]) << c.what;
        }
    }
}

}  // namespace
