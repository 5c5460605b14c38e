// kelvoss: the vertical speed in whole feet per minute, four digits behind a minus sign.
#include "digit_readout.h"

namespace {

struct VerticalSpeed {
    static constexpr const char* gaugeName = "kelvoss";
    static constexpr uint32_t tooltipId = 0xA83E;
    static constexpr uint32_t sourceVarId = 65;  // 1/256 metre per second
    static constexpr int digits = 4;
    static constexpr uint32_t digitIds[2] = {0x2000, 0x4000};
    static constexpr bool hasSign = true;
    static constexpr uint32_t signIds[2] = {0x3000, 0x5000};
    static constexpr const DigitDisplay& display = VerticalSpeedDisplay;
    static double reading(const HostVariable& source) { return verticalSpeedReading(source.value); }
};

}  // namespace

LinkageRecord Linkage = digitReadoutLinkage<VerticalSpeed>();
