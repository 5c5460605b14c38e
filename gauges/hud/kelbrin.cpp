// kelbrin: the altitude in whole feet, five digits. All ten digit icons hang in one chain below
// the backdrop, set 1 from the ones up, then set 2 the same way.
#include "hud_gauge.h"
#include "standard_routines.h"

namespace {

extern const GaugeFrame kelbrinFrame;
extern GaugeHeader610 kelbrinGauge;
using Routines = StandardRoutines610<kelbrinFrame>;
constexpr GaugeHeader* gauge = &kelbrinGauge.common;

constexpr uint32_t AltitudeSourceId = 73;  // altitude, metres
constexpr uint32_t GaugeTooltip = 0xA80C;
constexpr uint32_t SetOneId = 0x2000;
constexpr uint32_t SetTwoId = 0x3000;

struct Altitude {
    static constexpr const DigitDisplay& display = AltitudeDisplay;
    static double reading(const HostVariable& source) { return altitudeReading(source.value); }
};
template <uint32_t Place, DigitSet Set>
constexpr ValueRoutine digit = &digitValue<Altitude, Place, Set>;
constexpr DigitSet One = DigitSet::One;
constexpr DigitSet Two = DigitSet::Two;

constexpr IconElement digitIcon(uint32_t imageId, int32_t x, ElementHeader** children,
                                ValueRoutine onValue) {
    return hudIcon(gauge, AltitudeSourceId, imageId, x, children, onValue);
}

IconElement twoTenThousands = digitIcon(SetTwoId, 0, nullptr, digit<10000, Two>);
ElementHeader* twoThousandsChildren[] = {&twoTenThousands.header, nullptr};
IconElement twoThousands = digitIcon(SetTwoId, 17, twoThousandsChildren, digit<1000, Two>);
ElementHeader* twoHundredsChildren[] = {&twoThousands.header, nullptr};
IconElement twoHundreds = digitIcon(SetTwoId, 34, twoHundredsChildren, digit<100, Two>);
ElementHeader* twoTensChildren[] = {&twoHundreds.header, nullptr};
IconElement twoTens = digitIcon(SetTwoId, 51, twoTensChildren, digit<10, Two>);
ElementHeader* twoOnesChildren[] = {&twoTens.header, nullptr};
IconElement twoOnes = digitIcon(SetTwoId, 68, twoOnesChildren, digit<1, Two>);
ElementHeader* oneTenThousandsChildren[] = {&twoOnes.header, nullptr};
IconElement oneTenThousands = digitIcon(SetOneId, 0, oneTenThousandsChildren, digit<10000, One>);
ElementHeader* oneThousandsChildren[] = {&oneTenThousands.header, nullptr};
IconElement oneThousands = digitIcon(SetOneId, 17, oneThousandsChildren, digit<1000, One>);
ElementHeader* oneHundredsChildren[] = {&oneThousands.header, nullptr};
IconElement oneHundreds = digitIcon(SetOneId, 34, oneHundredsChildren, digit<100, One>);
ElementHeader* oneTensChildren[] = {&oneHundreds.header, nullptr};
IconElement oneTens = digitIcon(SetOneId, 51, oneTensChildren, digit<10, One>);
ElementHeader* oneOnesChildren[] = {&oneTens.header, nullptr};
IconElement oneOnes = digitIcon(SetOneId, 68, oneOnesChildren, digit<1, One>);
ElementHeader* backdropChildren[] = {&oneOnes.header, nullptr};
StaticImageElement backdrop = staticImage(BackdropId, 0, 0, gauge, backdropChildren, BackdropFlags);
ElementHeader* rootList[] = {&backdrop.header, nullptr};

MouseArea mouseList[] = {gaugeArea(GaugeTooltip), endArea()};

GaugeHeader610 kelbrinGauge = {
    standardGaugeHeader<Routines>(HeaderVersion610, "kelbrin", rootList, HudNominalWidth), {}};
const GaugeFrame kelbrinFrame = {gauge, mouseList, nullptr, nullptr};

}  // namespace

LinkageRecord Linkage = singleGaugeLinkage(gauge);
