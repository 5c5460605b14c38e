// kelsard: the airspeed, three digits. All six digit icons hang in one chain below the backdrop,
// set 1 from the ones up, then set 2 the same way.
#include "hud_gauge.h"
#include "standard_routines.h"

namespace {

extern const GaugeFrame kelsardFrame;
extern GaugeHeader610 kelsardGauge;
using Routines = StandardRoutines610<kelsardFrame>;
constexpr GaugeHeader* gauge = &kelsardGauge.common;

constexpr uint32_t AirspeedSourceId = 61;
constexpr uint32_t GaugeTooltip = 0xA809;
constexpr uint32_t SetOneId = 0x2000;
constexpr uint32_t SetTwoId = 0x3000;

struct Airspeed {
    static constexpr const DigitDisplay& display = AirspeedDisplay;
    static double reading(const HostVariable& source) { return airspeedReading(source.value); }
};
template <uint32_t Place, DigitSet Set>
constexpr ValueRoutine digit = &digitValue<Airspeed, Place, Set>;
constexpr DigitSet One = DigitSet::One;
constexpr DigitSet Two = DigitSet::Two;

constexpr IconElement digitIcon(uint32_t imageId, int32_t x, ElementHeader** children,
                                ValueRoutine onValue) {
    return hudIcon(gauge, AirspeedSourceId, imageId, x, children, onValue);
}

IconElement twoHundreds = digitIcon(SetTwoId, 0, nullptr, digit<100, Two>);
ElementHeader* twoTensChildren[] = {&twoHundreds.header, nullptr};
IconElement twoTens = digitIcon(SetTwoId, 17, twoTensChildren, digit<10, Two>);
ElementHeader* twoOnesChildren[] = {&twoTens.header, nullptr};
IconElement twoOnes = digitIcon(SetTwoId, 34, twoOnesChildren, digit<1, Two>);
ElementHeader* oneHundredsChildren[] = {&twoOnes.header, nullptr};
IconElement oneHundreds = digitIcon(SetOneId, 0, oneHundredsChildren, digit<100, One>);
ElementHeader* oneTensChildren[] = {&oneHundreds.header, nullptr};
IconElement oneTens = digitIcon(SetOneId, 17, oneTensChildren, digit<10, One>);
ElementHeader* oneOnesChildren[] = {&oneTens.header, nullptr};
IconElement oneOnes = digitIcon(SetOneId, 34, oneOnesChildren, digit<1, One>);
ElementHeader* backdropChildren[] = {&oneOnes.header, nullptr};
StaticImageElement backdrop = staticImage(BackdropId, 0, 0, gauge, backdropChildren, BackdropFlags);
ElementHeader* rootList[] = {&backdrop.header, nullptr};

MouseArea mouseList[] = {gaugeArea(GaugeTooltip), endArea()};

GaugeHeader610 kelsardGauge = {
    standardGaugeHeader<Routines>(HeaderVersion610, "kelsard", rootList, HudNominalWidth), {}};
const GaugeFrame kelsardFrame = {gauge, mouseList, nullptr, nullptr};

}  // namespace

LinkageRecord Linkage = singleGaugeLinkage(gauge);
