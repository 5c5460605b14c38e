// kelsard: the airspeed, three digits.
#include "digit_readout.h"

namespace hud {
namespace {

// Traits read by digitReadoutLinkage: the gauge's name and tooltip, host variable 61 as source,
// three digits drawn with AirspeedDisplay, and reading(), which converts the variable's value
// through airspeedReading.
struct Airspeed : UnsignedReadout {
    static constexpr const char* GaugeName = "kelsard";
    static constexpr uint32_t TooltipId = 0xA809;
    static constexpr uint32_t SourceVarId = 61;
    static constexpr int Digits = 3;
    static constexpr const DigitDisplay& Display = AirspeedDisplay;
    static double reading(const HostVariable& source) { return airspeedReading(source.value); }
};

}  // namespace
}  // namespace hud

LinkageRecord Linkage = hud::digitReadoutLinkage<hud::Airspeed>();
