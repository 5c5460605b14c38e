// kelbrin: the altitude in whole feet, five digits.
#include "digit_readout.h"

namespace hud {
namespace {

struct Altitude : UnsignedReadout {
    static constexpr const char* GaugeName = "kelbrin";
    static constexpr uint32_t TooltipId = 0xA80C;
    static constexpr uint32_t SourceVarId = 73;  // altitude, metres
    static constexpr int Digits = 5;
    static constexpr const DigitDisplay& Display = AltitudeDisplay;
    static double reading(const HostVariable& source) { return altitudeReading(source.value); }
};

}  // namespace
}  // namespace hud

LinkageRecord Linkage = hud::digitReadoutLinkage<hud::Altitude>();
