// kelmora: the height above the ground in whole feet, less 4 ft, five digits.
#include "digit_readout.h"

namespace hud {
namespace {

// Host variable 2, the ground elevation in 1/256 metre: a module-level record that is never
// bound and is looked up by every digit routine, after the selector.
HostVariable elevation = hostVariable(2);

struct HeightAboveGround : UnsignedReadout {
    static constexpr const char* GaugeName = "kelmora";
    static constexpr uint32_t TooltipId = 0xAA14;
    static constexpr uint32_t SourceVarId = 73;  // altitude, metres
    static constexpr int Digits = 5;
    static constexpr const DigitDisplay& Display = AltitudeDisplay;
    static double reading(const HostVariable& source) {
        panel().LookupVariable(&elevation);
        return heightAboveGroundReading(source.value, elevation.value);
    }
};

}  // namespace
}  // namespace hud

LinkageRecord Linkage = hud::digitReadoutLinkage<hud::HeightAboveGround>();
