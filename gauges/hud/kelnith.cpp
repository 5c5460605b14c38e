// kelnith: the engine torque in whole percent, three digits; the hundreds digit is 0 or 1.
#include "digit_readout.h"

namespace {

struct Torque {
    static constexpr const char* gaugeName = "kelnith";
    static constexpr uint32_t tooltipId = 0xAB70;
    static constexpr uint32_t sourceVarId = 156;  // 16384 is 100 %
    static constexpr int digits = 3;
    static constexpr uint32_t digitIds[2] = {0x2000, 0x3000};
    static constexpr bool hasSign = false;
    static constexpr uint32_t signIds[2] = {0, 0};
    static constexpr const DigitDisplay& display = TorqueDisplay;
    static double reading(const HostVariable& source) { return torqueReading(source.value); }
};

}  // namespace

LinkageRecord Linkage = digitReadoutLinkage<Torque>();
