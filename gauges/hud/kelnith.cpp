// kelnith: the engine torque in whole percent, three digits; the hundreds digit is 0 or 1.
#include "digit_readout.h"

namespace hud {
namespace {

struct Torque : UnsignedReadout {
    static constexpr const char* GaugeName = "kelnith";
    static constexpr uint32_t TooltipId = 0xAB70;
    static constexpr uint32_t SourceVarId = 156;  // 16384 is 100 %
    static constexpr int Digits = 3;
    static constexpr const DigitDisplay& Display = TorqueDisplay;
    static double reading(const HostVariable& source) { return torqueReading(source.value); }
};

}  // namespace
}  // namespace hud

LinkageRecord Linkage = hud::digitReadoutLinkage<hud::Torque>();
