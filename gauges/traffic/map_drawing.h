// The decisions of one drawing of the map, apart from its GDI calls: the view it projects with
// (the map's turn and bearing offset from the host variables), how each aircraft appears and
// whether the pending click chooses it, and what is left of the click after the aircraft.
//
// Inputs: the gauge-wide state, the traffic table, the host's heading and offset direction
// (degrees), the surface size (pixels). Outputs: a MapView, AircraftMarks (pixels, COLORREF
// words 0x00BBGGRR, directions in whole degrees), the selection and the follow distance in
// MapState.
//
// Pure code: no Windows header.
#pragma once

#include <cstdint>

#include "map_geometry.h"
#include "map_state.h"
#include "selection.h"
#include "traffic_table.h"

namespace vistrak {

// At the start of a drawing: takes this drawing's map turn and bearing offset into the state and
// gives the view of a width x height surface around the user's position of the last refresh.
MapView takeMapView(MapState& state, const TrafficTable& table, double userHeadingDeg,
                    double hostOffsetDirection, int width, int height);

// How one aircraft appears on this drawing.
struct AircraftMark {
    bool drawn;          // false: the filters leave it out, and nothing else is set
    MapPixel at;         // its pixel
    uint32_t colour;     // symbol and label
    int32_t direction;   // of its heading line
    int32_t lastPoint;   // the last symbol point drawn
    ClickOutcome click;  // what the pending click made of it
};

// Record `index` for this drawing: filters, pixel, colour (which steps the radio-match pulse),
// direction, and with a click pending the click test, in that order.
AircraftMark markAircraft(MapState& state, ClickSearch& search, const MapView& view,
                          const TrafficTable& table, int32_t index);

// After the aircraft: a click made while following chooses the follow distance for the aircraft
// it selected (read through the source); then the click is used up.
void finishClick(MapState& state, const TrafficTable& table, TrafficSource& source);

}  // namespace vistrak
