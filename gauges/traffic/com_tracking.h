// COM tracking, once per drawing: with AUTO TUNE on and an aircraft selected whose frequency
// differs from the one the user's radio was last seen or set on, the radio is tuned to it with
// key event 65707; otherwise the gauge follows the user's radio, so that a tuning that did not
// take is sent again at the next drawing.
//
// Inputs: the selected record's COM frequency (MHz), property 777 of the selected aircraft and
// of the user read through TrafficSource in units 112 (MHz), 113 (integer code) and 114 (the
// key event's form). Outputs: tunedFrequency and frequencyCode in MapState, and the key event
// to send.
//
// Pure code: no Windows header; the glue sends the key event.
#pragma once

#include <cstdint>

#include "map_state.h"
#include "traffic_conventions.h"
#include "traffic_table.h"

namespace vistrak {

// A key event the glue sends: hostlayout::ComTuneKeyEvent with its parameter.
struct ComTuning {
    bool send;
    uint32_t parameter;  // the frequency in the key event's form (unit 114)
};

ComTuning trackCom(MapState& state, const TrafficTable& table, TrafficSource& source);

// The user's COM frequency in the host's integer form (unit 113), as the set-up takes it.
int32_t userFrequencyCode(TrafficSource& source);

}  // namespace vistrak
