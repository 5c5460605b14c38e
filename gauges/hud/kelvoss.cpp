// kelvoss: the vertical speed in whole feet per minute, four digits behind a minus sign. All ten
// icons hang in one chain below the backdrop: set 1 from the ones up to the sign, then set 2 the
// same way.
#include "hud_gauge.h"
#include "standard_routines.h"

namespace {

extern const GaugeFrame kelvossFrame;
extern GaugeHeader610 kelvossGauge;
using Routines = StandardRoutines610<kelvossFrame>;
constexpr GaugeHeader* gauge = &kelvossGauge.common;

constexpr uint32_t VerticalSpeedSourceId = 65;  // 1/256 metre per second
constexpr uint32_t GaugeTooltip = 0xA83E;
constexpr uint32_t SetOneId = 0x2000;
constexpr uint32_t SignOneId = 0x3000;
constexpr uint32_t SetTwoId = 0x4000;
constexpr uint32_t SignTwoId = 0x5000;

struct VerticalSpeed {
    static constexpr const DigitDisplay& display = VerticalSpeedDisplay;
    static double reading(const HostVariable& source) { return verticalSpeedReading(source.value); }
};
template <uint32_t Place, DigitSet Set>
constexpr ValueRoutine digit = &digitValue<VerticalSpeed, Place, Set>;
template <DigitSet Set>
constexpr ValueRoutine sign = &signValue<Set>;
constexpr DigitSet One = DigitSet::One;
constexpr DigitSet Two = DigitSet::Two;

constexpr IconElement digitIcon(uint32_t imageId, int32_t x, ElementHeader** children,
                                ValueRoutine onValue) {
    return hudIcon(gauge, VerticalSpeedSourceId, imageId, x, children, onValue);
}

IconElement twoSign = digitIcon(SignTwoId, 0, nullptr, sign<Two>);
ElementHeader* twoThousandsChildren[] = {&twoSign.header, nullptr};
IconElement twoThousands = digitIcon(SetTwoId, 17, twoThousandsChildren, digit<1000, Two>);
ElementHeader* twoHundredsChildren[] = {&twoThousands.header, nullptr};
IconElement twoHundreds = digitIcon(SetTwoId, 34, twoHundredsChildren, digit<100, Two>);
ElementHeader* twoTensChildren[] = {&twoHundreds.header, nullptr};
IconElement twoTens = digitIcon(SetTwoId, 51, twoTensChildren, digit<10, Two>);
ElementHeader* twoOnesChildren[] = {&twoTens.header, nullptr};
IconElement twoOnes = digitIcon(SetTwoId, 68, twoOnesChildren, digit<1, Two>);
ElementHeader* oneSignChildren[] = {&twoOnes.header, nullptr};
IconElement oneSign = digitIcon(SignOneId, 0, oneSignChildren, sign<One>);
ElementHeader* oneThousandsChildren[] = {&oneSign.header, nullptr};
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

GaugeHeader610 kelvossGauge = {
    standardGaugeHeader<Routines>(HeaderVersion610, "kelvoss", rootList, HudNominalWidth), {}};
const GaugeFrame kelvossFrame = {gauge, mouseList, nullptr, nullptr};

}  // namespace

LinkageRecord Linkage = singleGaugeLinkage(gauge);
