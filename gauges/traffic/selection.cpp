/*
 * Keeps the selection by objectId across refreshes and chooses it anew by clicks. keepSelection
 * runs before drawing and re-finds or clears the index. considerClick then runs once per drawn
 * aircraft, sharing one ClickSearch, and selectedRecord reads the result with bounds checks.
 */
#include "selection.h"

namespace vistrak {

namespace {

// Sets selectedIndex to the first record holding selectedId; callers only relocate when the id
// cannot sit at the old index, so an unchanged index means the id was not found and the selection
// clears.
void relocate(MapState& state, const TrafficTable& table) {
    const int32_t previous = state.selectedIndex;
    for (int32_t i = 0; i < table.count; ++i) {
        if (table.records[i].objectId == state.selectedId) {
            state.selectedIndex = i;
            break;
        }
    }
    if (state.selectedIndex == previous) {
        state.selectedIndex = -1;
    }
}

// The capacity test runs first so the record array is never read past its end; the caller has
// already checked that the index is above -1.
bool holdsSelectedId(const MapState& state, const TrafficTable& table) {
    return state.selectedIndex < TrafficCapacity &&
           table.records[state.selectedIndex].objectId == state.selectedId;
}

}  // namespace

void keepSelection(MapState& state, const TrafficTable& table) {
    // With a click pending the id check is skipped, since the selection is cleared below anyway.
    if (state.clickPending == 0 && state.selectedIndex > -1 && !holdsSelectedId(state, table)) {
        relocate(state, table);
    } else if (state.selectedIndex > lastIndex(table)) {
        relocate(state, table);
    }
    if (state.clickPending != 0) {
        state.selectedIndex = -1;
    }
}

ClickOutcome considerClick(MapState& state, ClickSearch& search, int32_t index, uint32_t objectId,
                           const MapPixel& pixel) {
    const float d = clickDistance(pixel, state.clickPoint);
    // Written as a negated test so that a NaN distance, which fails every comparison, is rejected;
    // the strict less-than keeps the earlier aircraft on a tie, so two at 30 pixels leave the
    // first chosen.
    if (!(d < search.best && d >= 0.0f && d <= ClickReachPixels)) {
        return ClickOutcome::NotChosen;
    }
    state.selectedIndex = index;
    state.selectedId = objectId;
    // best is lowered even when the index is cleared below, so a later aircraft must still come
    // nearer to be chosen.
    search.best = d;
    if (state.selectedIndex >= TrafficCapacity) {
        state.selectedIndex = -1;
        return ClickOutcome::IndexTooLarge;
    }
    return ClickOutcome::Chosen;
}

const TrafficRecord* selectedRecord(const MapState& state, const TrafficTable& table) {
    if (state.selectedIndex < 0 || state.selectedIndex > lastIndex(table) ||
        state.selectedIndex >= TrafficCapacity) {
        return nullptr;
    }
    return &table.records[state.selectedIndex];
}

}  // namespace vistrak
