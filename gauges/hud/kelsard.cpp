// kelsard: the airspeed, three digits.
#include "digit_readout.h"

namespace {

struct Airspeed {
    static constexpr const char* gaugeName = "kelsard";
    static constexpr uint32_t tooltipId = 0xA809;
    static constexpr uint32_t sourceVarId = 61;
    static constexpr int digits = 3;
    static constexpr uint32_t digitIds[2] = {0x2000, 0x3000};
    static constexpr bool hasSign = false;
    static constexpr uint32_t signIds[2] = {0, 0};
    static constexpr const DigitDisplay& display = AirspeedDisplay;
    static double reading(const HostVariable& source) { return airspeedReading(source.value); }
};

}  // namespace

LinkageRecord Linkage = digitReadoutLinkage<Airspeed>();
