#include "com_tracking_glue.h"

#include "com_tracking.h"
#include "module_context.h"
#include "traffic_table_glue.h"

namespace {

// The user's COM radio and the selected aircraft's, through the bound host records.
class HostComRadio final : public vistrak::ComRadio {
public:
    double readFrequency(vistrak::HostObject object, uint32_t unit) override {
        return readNumberProperty(static_cast<const SimObject*>(object),
                                  vistrak::PropertyComFrequency, unit);
    }
    void sendKeyEvent(uint32_t keyEvent, uint32_t parameter) override {
        panel().SendKeyEvent(keyEvent, parameter);
    }
};

}  // namespace

void trackComFrequency() {
    if (!hostTrafficBound()) {
        return;  // no radio to read while nothing is bound
    }
    HostComRadio radio;
    vistrak::trackCom(mapState, trafficTable, radio);
}
