#include "com_tracking.h"

#include "bounded_int.h"
#include "selection.h"

namespace vistrak {

using hostvalues::truncateToInt;

namespace {

// Property 777 of an object in a unit. The integer forms (units 113 and 114) are taken
// truncated, NaN as 0, held within the 32-bit range.
double frequencyOf(TrafficSource& source, HostObject object, uint32_t unit) {
    return source.readNumber(object, PropertyComFrequency, unit);
}

}  // namespace

ComTuning trackCom(MapState& state, const TrafficTable& table, TrafficSource& source) {
    ComTuning tuning{false, 0};
    const TrafficRecord* selected = selectedRecord(state, table);
    if (state.autoTune != 0 && selected != nullptr &&
        selected->comFrequency != state.tunedFrequency) {
        const double keyForm = frequencyOf(source, selected->object, UnitFrequencyKeyForm);
        // A read that failed gives no frequency at all: tuning the radio to the failure's
        // marker would set it to nonsense, so nothing is sent for it.
        if (keyForm != hostlayout::FailedPropertyRead) {
            tuning = ComTuning{true, static_cast<uint32_t>(truncateToInt(keyForm))};
        }
        state.tunedFrequency = selected->comFrequency;
        state.frequencyCode =
            truncateToInt(frequencyOf(source, selected->object, UnitFrequencyCode));
        return tuning;
    }
    HostObject user = source.userObject();
    const double userMhz = frequencyOf(source, user, UnitFrequencyMhz);
    if (userMhz != state.tunedFrequency) {
        state.tunedFrequency = userMhz;
        state.frequencyCode = truncateToInt(frequencyOf(source, user, UnitFrequencyCode));
    }
    return tuning;
}

int32_t userFrequencyCode(TrafficSource& source) {
    return truncateToInt(frequencyOf(source, source.userObject(), UnitFrequencyCode));
}

}  // namespace vistrak
