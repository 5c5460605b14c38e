// How one aircraft appears on the map: whether the filters let it be drawn, its colour (the
// pulsing radio-match colour, the on-frequency mark or the colour table), its 15-pixel heading
// line turned with the map, and its label of one or two lines on the side away from the line.
//
// Inputs: a traffic record (heading in degrees, altitude in feet), the map turn in degrees,
// the gauge-wide state. Outputs: colours as COLORREF words 0x00BBGGRR, pixels of the map
// surface, label texts.
//
// Pure code: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "map_state.h"
#include "traffic_table.h"

namespace vistrak {

// Whether the display filters let the aircraft be drawn: active aircraft on the ground need
// SHOW ON GROUND, inactive ones SHOW DISABLED.
bool passesFilters(const MapState& state, const TrafficRecord& record);

constexpr uint32_t OnFrequencyColour = 0x00FF5FFF;

// The colour of record `index`, first rule that applies: the radio-match aircraft pulses (and
// each call for it steps the pulse), an unselected aircraft on the user's frequency with AC ON
// FRQ on is marked, otherwise the colour table by active and selected.
uint32_t aircraftColour(MapState& state, const TrafficRecord& record, int32_t index);

// The direction of the heading line on the map, in whole degrees (the line of direction 180
// goes straight up): trunc(heading) + 180 less trunc(mapRotation), kept positive.
int32_t symbolDirection(double headingDeg, double mapRotationDeg);

// The cosine and sine of a symbol's direction, worked out once for all of its points.
struct SymbolTurn {
    double cosine;
    double sine;
};
SymbolTurn symbolTurn(int32_t direction);
// Pixel of one symbol point for an aircraft at `at` whose line has the turn of its direction.
MapPixel symbolPixel(const MapPixel& at, const SymbolTurn& turn, const SymbolPoint& point);

// Top left of the label, on the side away from the heading line: right of the aircraft when
// the line points left or straight up, otherwise left.
MapPixel labelOrigin(const MapPixel& at, int32_t direction);

// Rows between the label's two lines.
constexpr int LabelLineSpacing = 9;
// Room for the label's second line.
constexpr size_t LabelDetailSize = 32;

// The label's second line: "<altitude up to tens> <speed>" below 10000 ft, otherwise
// "F<flight level, rounded up> <speed>". Returns its length.
size_t formatLabelDetail(const TrafficRecord& record, char* out, size_t outSize);

}  // namespace vistrak
