// The traffic map's binding to the host's internal traffic records: found at set-up from the
// words before the panel service table, it is the TrafficSource the traffic table, the radio
// match, COM tracking and the placements read through, and it hands out the user's position
// record and state block for the placements' writes.
//
// Module glue: reads host memory through the declarations of host_traffic.h.
#pragma once

#include <cstdint>

#include "host_traffic.h"
#include "traffic_table.h"

namespace vistrak::glue {

// What a successful binding found. Everything is zero while nothing is bound.
struct HostTrafficInterface {
    SimObject* user;
    ReadTextMethod readText;
    ReadNumberMethod readNumber;
    uint32_t flightPlanTableAt;  // address of the word T of the flight-plan table
    uint8_t* positionRecord;
    uint32_t frequencyHolder;  // W
    HostFunction getNextObject;
};

// The host as the traffic map reads it. A number read while nothing is bound, or on an object
// without a method table, gives hostlayout::FailedPropertyRead; every read is preset to
// hostlayout::NumberReadPreset before the host is asked.
class HostTrafficSource final : public TrafficSource {
public:
    // Set-up: binds the records behind the service table when the word at S - 48 is the layout
    // marker the gauge knows; otherwise unbinds and returns false.
    bool bind(const PanelServices* services);
    bool bound() const { return bound_; }

    // The nine words of the position record that place the user's aircraft, and the user's
    // state block (word 2 of the user object); null while nothing is bound.
    uint8_t* userPositionWords() const;
    uint8_t* userStateBlock() const;

    HostObject userObject() override;
    bool listsObjects() override;
    HostObject nextObject(uint32_t objectId) override;
    uint32_t objectIdOf(HostObject object) override;
    void* stateBlockOf(HostObject object) override;
    double readNumber(HostObject object, uint32_t property, uint32_t unit) override;
    void readText(HostObject object, uint32_t property, char* buffer) override;
    FlightPlan flightPlan(int32_t index) override;
    const char* legCode(int32_t index, int32_t leg) override;
    int32_t frequencyPairCount() override;
    int32_t frequencyKey(int32_t pair) override;
    const char* frequencyRecordText(int32_t pair) override;

private:
    // The two read methods were taken from the user object's table; an object whose table
    // word is 0 has none to call.
    bool userHasMethods() const;
    uint32_t frequencyList() const;
    uint32_t frequencyPairs() const;

    HostTrafficInterface host_{};
    bool bound_ = false;
    uint32_t legArray_ = 0;  // A0 of the plan last asked for
};

// Before a drawing: the radio match for the user's frequency code, NoFrequencyPairs while
// nothing is bound.
int32_t matchRadioRecord(HostTrafficSource& source, const TrafficTable& table,
                         int32_t frequencyCode);

}  // namespace vistrak::glue
