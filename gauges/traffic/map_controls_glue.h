// The traffic map's string elements: the key captions, the lamp caption rows and the three
// lines about the selected aircraft, written into the host's text buffers.
//
// Module glue: what each text says comes from map_controls.h and aircraft_lines.h.
#pragma once

#include "gauge_records.h"
#include "map_controls.h"
#include "traffic_table.h"

namespace vistrak::glue {

// Shows a caption in its element and returns its routine value.
double showCaption(StringElement800* element, const MapState& state, CaptionKind kind);

// Shows line 1, 2 or 3 about the selected aircraft and returns its routine value.
double showAircraftLine(StringElement800* element, const MapState& state, const TrafficTable& table,
                        int line);

}  // namespace vistrak::glue
