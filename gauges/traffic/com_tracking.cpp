#include "com_tracking.h"

#include "bounded_int.h"
#include "selection.h"

namespace vistrak {

int32_t frequencyInteger(double value) { return truncateToInt(value); }

void trackCom(MapState& state, const TrafficTable& table, ComRadio& radio) {
    const TrafficRecord* selected = selectedRecord(state, table);
    if (state.autoTune != 0 && selected != nullptr &&
        selected->comFrequency != state.tunedFrequency) {
        const double keyForm = radio.readFrequency(selected->object, UnitFrequencyKeyForm);
        // A read that failed gives no frequency at all: tuning the radio to the failure's
        // marker would set it to nonsense, so nothing is sent for it.
        if (keyForm != FailedFrequencyRead) {
            radio.sendKeyEvent(ComTuneKeyEvent, static_cast<uint32_t>(frequencyInteger(keyForm)));
        }
        state.tunedFrequency = selected->comFrequency;
        state.frequencyCode =
            frequencyInteger(radio.readFrequency(selected->object, UnitFrequencyCode));
        return;
    }
    const double user = radio.readFrequency(nullptr, UnitFrequencyMhz);
    if (user != state.tunedFrequency) {
        state.tunedFrequency = user;
        state.frequencyCode = frequencyInteger(radio.readFrequency(nullptr, UnitFrequencyCode));
    }
}

}  // namespace vistrak
