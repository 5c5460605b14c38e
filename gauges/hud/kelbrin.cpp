// kelbrin: the altitude in whole feet, five digits.
#include "digit_readout.h"

namespace {

struct Altitude {
    static constexpr const char* gaugeName = "kelbrin";
    static constexpr uint32_t tooltipId = 0xA80C;
    static constexpr uint32_t sourceVarId = 73;  // altitude, metres
    static constexpr int digits = 5;
    static constexpr uint32_t digitIds[2] = {0x2000, 0x3000};
    static constexpr bool hasSign = false;
    static constexpr uint32_t signIds[2] = {0, 0};
    static constexpr const DigitDisplay& display = AltitudeDisplay;
    static double reading(const HostVariable& source) { return altitudeReading(source.value); }
};

}  // namespace

LinkageRecord Linkage = digitReadoutLinkage<Altitude>();
