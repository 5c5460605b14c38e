// kelmora: the height above the ground in whole feet, less 4 ft, five digits.
#include "digit_readout.h"

namespace {

// Host variable 2, the ground elevation in 1/256 metre: a module-level record that is never
// bound and is looked up by every digit routine, after the selector.
HostVariable elevation = hostVariable(2);

struct HeightAboveGround {
    static constexpr const char* gaugeName = "kelmora";
    static constexpr uint32_t tooltipId = 0xAA14;
    static constexpr uint32_t sourceVarId = 73;  // altitude, metres
    static constexpr int digits = 5;
    static constexpr uint32_t digitIds[2] = {0x2000, 0x3000};
    static constexpr bool hasSign = false;
    static constexpr uint32_t signIds[2] = {0, 0};
    static constexpr const DigitDisplay& display = AltitudeDisplay;
    static double reading(const HostVariable& source) {
        panel().LookupVariable(&elevation);
        return heightAboveGroundReading(source.value, elevation.value);
    }
};

}  // namespace

LinkageRecord Linkage = digitReadoutLinkage<HeightAboveGround>();
