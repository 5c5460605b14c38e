// kelvoss: the vertical speed in whole feet per minute, four digits behind a minus sign.
#include "digit_readout.h"

namespace hud {
namespace {

struct VerticalSpeed {
    static constexpr const char* GaugeName = "kelvoss";
    static constexpr uint32_t TooltipId = 0xA83E;
    static constexpr uint32_t SourceVarId = 65;  // 1/256 metre per second
    static constexpr int Digits = 4;
    static constexpr uint32_t DigitIds[2] = {0x2000, 0x4000};
    static constexpr bool HasSign = true;
    static constexpr uint32_t SignIds[2] = {0x3000, 0x5000};
    static constexpr const DigitDisplay& Display = VerticalSpeedDisplay;
    static double reading(const HostVariable& source) { return verticalSpeedReading(source.value); }
};

}  // namespace
}  // namespace hud

LinkageRecord Linkage = hud::digitReadoutLinkage<hud::VerticalSpeed>();
