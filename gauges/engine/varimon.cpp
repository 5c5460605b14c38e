// varimon: the engine multi-gauge "VARIMON". Four bar columns with three-digit readouts for up
// to four engines, seven page buttons with status lamps and a Reset button for the exhaust-gas
// peak markers.
//
// The background carries the engine-4 peak marker and the four readouts. The peak markers hang
// in one chain (4, 3, 2, 1); the engine-1 marker carries the 23 icons: page labels, the Reset
// label, status lamps and column halves. Positions are absolute, so the icons stay in place
// when the marker they hang from moves.
#include "element_data.h"
#include "standard_routines.h"
#include "varimon_gauge.h"

namespace varimon {
namespace {

extern const GaugeFrame varimonFrame;
extern GaugeHeader610 varimonGauge;
using Routines = StandardRoutines610<varimonFrame>;
constexpr GaugeHeader* gauge = &varimonGauge.common;

// Picture ids; an icon's picture i is imageId + 3 i.
constexpr uint32_t BackgroundId = 100;
constexpr uint32_t PeakMarkerId = 105;
constexpr uint32_t ColumnHalfId = 110;
constexpr uint32_t LampId = 410;
constexpr uint32_t ResetLabelId = 350;
constexpr uint32_t LabelIds[PageCount] = {280, 290, 300, 310, 320, 330, 340};

constexpr uint32_t BackgroundFlags = ImageTransparent;
constexpr uint32_t ElementFlags = ImageTransparent | ImageDrawOption2 | ImageDrawOption4;
const FailureEntry engineFailures[2] = {{1, 2}, {0, 0}};

// Button slots 1 to 8: pages 1 to 4 down the left side, pages 5 to 7 and Reset down the right.
// Each button covers its label and, above it, its page's lamp.
constexpr int ResetSlot = 8;
constexpr int32_t ButtonWidth = 36;
constexpr int32_t ButtonHeight = 23;
constexpr int32_t ButtonCursor = 5;
constexpr int32_t buttonLeft(int slot) { return slot <= 4 ? 52 : 239; }
constexpr int32_t buttonTop(int slot) { return 92 + 32 * ((slot - 1) % 4); }
constexpr int32_t labelX(int slot) { return buttonLeft(slot); }
constexpr int32_t labelY(int slot) { return buttonTop(slot) + 6; }
constexpr int32_t lampX(int slot) { return buttonLeft(slot) + 5; }
constexpr int32_t lampY(int slot) { return buttonTop(slot) + 2; }

// Columns: engine e's halves at x = 98 + 33 (e - 1), its marker and readout one pixel right.
constexpr int32_t columnX(int engine) { return 98 + 33 * (engine - 1); }
constexpr int32_t LowerHalfY = 147;
constexpr int32_t UpperHalfY = 72;
constexpr int32_t PeakMarkerY = 218;
constexpr double PeakMarkerScale = -5.0;  // five pixels upward per segment
constexpr int32_t ReadoutY = 230;

constexpr uint32_t labelPictures(int page) { return page <= 4 ? 4 : 2; }
constexpr uint32_t LampPictures = 4;
constexpr uint32_t ColumnHalfPictures = 16;

constexpr IconElement engineIcon(uint32_t imageId, int32_t x, int32_t y, uint32_t pictureCount,
                                 ValueRoutine onValue) {
    return icon(imageId, x, y, gauge, nullptr, ElementFlags, engineFailures, 0, pictureCount,
                onValue);
}

template <int Page>
constexpr IconElement pageLabel() {
    return engineIcon(LabelIds[Page - 1], labelX(Page), labelY(Page), labelPictures(Page),
                      &pageLabelValue<Page>);
}

template <int Page>
constexpr IconElement pageLamp() {
    return engineIcon(LampId, lampX(Page), lampY(Page), LampPictures, &pageLampValue<Page>);
}

template <int Engine, ColumnHalf Half>
constexpr IconElement columnHalf() {
    return engineIcon(ColumnHalfId, columnX(Engine),
                      Half == ColumnHalf::Lower ? LowerHalfY : UpperHalfY, ColumnHalfPictures,
                      &columnHalfValue<Engine, Half>);
}

template <int Page>
constexpr MouseArea pageButton() {
    return buttonArea(buttonLeft(Page), buttonTop(Page), ButtonWidth, ButtonHeight, ButtonCursor,
                      MouseLeftClick, &onPageButton<Page>);
}

// The icons under the engine-1 marker, drawn in this order.
IconElement engineOneIcons[] = {
    pageLabel<1>(),
    pageLabel<2>(),
    pageLabel<3>(),
    pageLabel<4>(),
    pageLabel<5>(),
    pageLabel<6>(),
    pageLabel<7>(),
    // The Reset label has no routine: it always shows its first picture.
    engineIcon(ResetLabelId, labelX(ResetSlot), labelY(ResetSlot), 2, nullptr),
    pageLamp<1>(),
    pageLamp<2>(),
    pageLamp<3>(),
    pageLamp<4>(),
    pageLamp<5>(),
    pageLamp<6>(),
    pageLamp<7>(),
    columnHalf<1, ColumnHalf::Lower>(),
    columnHalf<1, ColumnHalf::Upper>(),
    columnHalf<2, ColumnHalf::Lower>(),
    columnHalf<2, ColumnHalf::Upper>(),
    columnHalf<3, ColumnHalf::Lower>(),
    columnHalf<3, ColumnHalf::Upper>(),
    columnHalf<4, ColumnHalf::Lower>(),
    columnHalf<4, ColumnHalf::Upper>(),
};
constexpr size_t EngineOneIconCount = sizeof engineOneIcons / sizeof engineOneIcons[0];
static_assert(EngineOneIconCount == 23);

// A null-terminated children list of every element of an array, in array order.
template <size_t Count>
struct ElementList {
    ElementHeader* entries[Count + 1];
};

template <size_t Count>
constexpr ElementList<Count> listOf(IconElement (&elements)[Count]) {
    ElementList<Count> list{};
    for (size_t i = 0; i < Count; ++i) list.entries[i] = &elements[i].header;
    return list;
}

ElementList<EngineOneIconCount> engineOneChildren = listOf(engineOneIcons);

template <int Engine>
constexpr SliderElement peakMarker(ElementHeader** children) {
    return verticalSlider(PeakMarkerId, columnX(Engine) + 1, PeakMarkerY, gauge, children,
                          ElementFlags, nullptr, 0, &peakMarkerValue<Engine>, PeakMarkerScale);
}

SliderElement engineOneMarker = peakMarker<1>(engineOneChildren.entries);
ElementHeader* engineTwoChildren[] = {&engineOneMarker.header, nullptr};
SliderElement engineTwoMarker = peakMarker<2>(engineTwoChildren);
ElementHeader* engineThreeChildren[] = {&engineTwoMarker.header, nullptr};
SliderElement engineThreeMarker = peakMarker<3>(engineThreeChildren);
ElementHeader* engineFourChildren[] = {&engineThreeMarker.header, nullptr};
SliderElement engineFourMarker = peakMarker<4>(engineFourChildren);

// Readouts: the selected page's reading of each engine in three green characters.
extern StringElement readouts[EngineSlotCount];

template <int Engine>
double PANEL_CALL onReadoutText(uint32_t /*hostArg0*/, uint32_t /*hostArg1*/) {
    return showReadout(Engine, readouts[Engine - 1]);
}

constexpr uint32_t ReadoutGreen = 0x0000FF00;
constexpr uint32_t ReadoutGrey = 0x005C5C5C;
constexpr uint32_t CentredOneLine = 0x25;

constexpr StringStyle ReadoutStyle = {
    32, 19, ReadoutCharacters, "Courier New", ReadoutGreen, ReadoutGrey, CentredOneLine, 400, 1};

template <int Engine>
constexpr StringElement readout() {
    return stringElement(columnX(Engine) + 1, ReadoutY, gauge, nullptr, engineFailures,
                         ElementFlags, ReadoutStyle, &onReadoutText<Engine>);
}

StringElement readouts[EngineSlotCount] = {readout<1>(), readout<2>(), readout<3>(), readout<4>()};

ElementHeader* backgroundChildren[] = {&engineFourMarker.header, &readouts[0].header,
                                       &readouts[1].header,      &readouts[2].header,
                                       &readouts[3].header,      nullptr};
StaticImageElement background =
    staticImage(BackgroundId, 0, 0, gauge, backgroundChildren, BackgroundFlags);
ElementHeader* rootList[] = {&background.header, nullptr};

MouseArea mouseList[] = {
    gaugeArea(),
    pageButton<1>(),
    pageButton<2>(),
    pageButton<3>(),
    pageButton<4>(),
    pageButton<5>(),
    pageButton<6>(),
    pageButton<7>(),
    buttonArea(buttonLeft(ResetSlot), buttonTop(ResetSlot), ButtonWidth, ButtonHeight, ButtonCursor,
               MouseLeftClick, &onResetButton),
    endArea(),
};

constexpr uint32_t NominalWidth = 110;

GaugeHeader610 varimonGauge = {
    standardGaugeHeader<Routines>(HeaderVersion610, "VARIMON", rootList, NominalWidth), {}};
const GaugeFrame varimonFrame = {gauge, mouseList, &installLimitsAndVariables, nullptr};

}  // namespace
}  // namespace varimon

LinkageRecord Linkage = singleGaugeLinkage(varimon::gauge);
