// COM tracking, once per drawing: with AUTO TUNE on and an aircraft selected whose frequency
// differs from the one the user's radio was last seen or set on, the radio is tuned to it with
// key event 65707; otherwise the gauge follows the user's radio, so that a tuning that did not
// take is sent again at the next drawing.
//
// Inputs: the selected record's COM frequency (MHz), the host's reads of property 777 in units
// 112 (MHz), 113 (integer code) and 114 (the key event's form). Outputs: tunedFrequency and
// frequencyCode in MapState, and the key event.
//
// Pure code: the host is reached through ComRadio.
#pragma once

#include <cstdint>

#include "map_state.h"
#include "traffic_table.h"

namespace vistrak {

constexpr uint32_t ComTuneKeyEvent = 0x100AB;  // 65707

// What a property read gives when the host could not be asked (an object without a method
// table): it is no frequency, and no key event is sent for it.
constexpr double FailedFrequencyRead = -65536.0;

class ComRadio {
public:
    // Property 777 of an object (null: the user's aircraft) in a unit.
    virtual double readFrequency(HostObject object, uint32_t unit) = 0;
    virtual void sendKeyEvent(uint32_t keyEvent, uint32_t parameter) = 0;

protected:
    ~ComRadio() = default;
};

void trackCom(MapState& state, const TrafficTable& table, ComRadio& radio);

// A frequency read in the host's integer form (units 113 and 114): truncated, NaN as 0, held
// within the 32-bit range.
int32_t frequencyInteger(double value);

}  // namespace vistrak
