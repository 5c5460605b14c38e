// Which aircraft is selected: kept by its objectId while the host reorders its list, cleared
// when it leaves the table, and chosen afresh by a map click (the nearest drawn aircraft within
// 55 pixels, the lower index winning ties).
//
// Pure code: no Windows header.
#pragma once

#include <cstdint>

#include "map_state.h"
#include "traffic_table.h"

namespace vistrak {

// Before the aircraft are drawn: finds the selected aircraft again by objectId when the record
// at selectedIndex no longer holds it (or lies past the table), clears the selection when it
// is gone, and clears it for a pending click, which always chooses afresh.
void keepSelection(MapState& state, const TrafficTable& table);

// The farthest a click may lie from an aircraft's pixel to select it.
constexpr float ClickReachPixels = 55.0f;

// The click test over the aircraft of one drawing.
struct ClickSearch {
    float best = 32000.0f;  // least click distance so far
};

enum class ClickOutcome {
    NotChosen,      // farther than the reach, or not nearer than an earlier aircraft
    Chosen,         // the aircraft is now the selected one
    IndexTooLarge,  // chosen at an index of 620 or more: the selection has been cleared
};

// Tests one drawn aircraft (record index, id, pixel) against the pending click point.
ClickOutcome considerClick(MapState& state, ClickSearch& search, int32_t index, uint32_t objectId,
                           const MapPixel& pixel);

// The selected record, or null when nothing is selected or the index lies past the table.
const TrafficRecord* selectedRecord(const MapState& state, const TrafficTable& table);

}  // namespace vistrak
