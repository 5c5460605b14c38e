// vistrak: the traffic map gauge "vis_trak", 280 x 350 pixels, with a version-800 header. Its
// seventeen elements hang in one chain below the face: the map area the gauge draws into, the
// three lines about the selected aircraft, the captions of the JUMP, FOLLOW and PPOS keys, the
// three rows of lamp captions and the six lamps. The host installs the mouse list itself and
// drives the gauge through its event routine.
#include "element_data.h"
#include "standard_routines.h"
#include "traffic_events.h"

namespace vistrak::glue {

namespace {

extern const GaugeFrame vistrakFrame;
extern GaugeHeader800 vistrakGauge;
using Routines = StandardRoutines800<vistrakFrame>;
constexpr GaugeHeader* gauge = &vistrakGauge.common;

constexpr uint32_t FaceId = 0x1000;
constexpr uint32_t MapAreaId = 0x1200;
constexpr uint32_t LampId = 0x1400;  // unlit; lit is the next id
constexpr uint32_t LampPictureCount = 2;
constexpr uint32_t NominalWidth = 100;

constexpr uint32_t FaceFlags = ImageTransparent;
// The host hands the map area a device context to paint into.
constexpr uint32_t MapAreaFlags = ImageSurface | ImageDrawOption4 | ImageDrawOption2;
constexpr uint32_t StringFlags = ImageTransparent | ImageDrawOption2 | ImageDrawOption4;
constexpr uint32_t LampFlags = 0;

// Text layouts, in the bits of the Windows text-drawing flags: one line (0x20) with the host
// bit 0x400; the third line also centred across (0x1) and down (0x4) its box, with the host
// bit 0x10000 as well.
constexpr uint32_t LineFormat = 0x420;
constexpr uint32_t LastLineFormat = 0x10425;

constexpr uint32_t LineColour = 0x0060D205;
constexpr uint32_t PanelGrey = 0x005C5C5C;
constexpr uint32_t KeyTextColour = 0x00101010;
constexpr uint32_t KeyGrey = 0x00C0C0C0;
constexpr uint32_t NormalWeight = 400;
constexpr uint32_t FontCharset = 1;

constexpr StringStyle lineStyle(uint32_t textFormat) {
    return StringStyle{382,       11,         61,           "Courier New", LineColour,
                       PanelGrey, textFormat, NormalWeight, FontCharset};
}
constexpr StringStyle keyStyle(int32_t width, uint32_t charCount, uint32_t backColor) {
    return StringStyle{width,     6,          charCount,    "Arial",    KeyTextColour,
                       backColor, LineFormat, NormalWeight, FontCharset};
}

template <LampKey Lamp>
constexpr IconElement800 lamp(int32_t x, int32_t y, ElementHeader** children) {
    return icon800(LampId, x, y, gauge, children, LampFlags, LampPictureCount, &lampValue<Lamp>);
}

template <CaptionKind Kind>
constexpr StringElement800 caption(int32_t x, int32_t y, ElementHeader** children,
                                   const StringStyle& style) {
    return string800(x, y, gauge, children, StringFlags, style, &captionText<Kind>);
}

template <int Line>
constexpr StringElement800 aircraftLine(int32_t y, ElementHeader** children, uint32_t textFormat) {
    return string800(1, y, gauge, children, StringFlags, lineStyle(textFormat),
                     &aircraftLineText<Line>);
}

// The chain, built from its end: the last lamp first, the face last.
IconElement800 acOnFrequencyLamp = lamp<LampAcOnFrequency>(264, 342, nullptr);
ElementHeader* autoTuneChildren[] = {&acOnFrequencyLamp.header, nullptr};
IconElement800 autoTuneLamp = lamp<LampAutoTune>(264, 334, autoTuneChildren);
ElementHeader* mapNorthChildren[] = {&autoTuneLamp.header, nullptr};
IconElement800 mapNorthLamp = lamp<LampMapNorth>(264, 326, mapNorthChildren);
ElementHeader* showOnlyIdChildren[] = {&mapNorthLamp.header, nullptr};
IconElement800 showOnlyIdLamp = lamp<LampShowOnlyId>(203, 342, showOnlyIdChildren);
ElementHeader* showDisabledChildren[] = {&showOnlyIdLamp.header, nullptr};
IconElement800 showDisabledLamp = lamp<LampShowDisabled>(203, 334, showDisabledChildren);
ElementHeader* showOnGroundChildren[] = {&showDisabledLamp.header, nullptr};
IconElement800 showOnGroundLamp = lamp<LampShowOnGround>(203, 326, showOnGroundChildren);

ElementHeader* lowerRowChildren[] = {&showOnGroundLamp.header, nullptr};
StringElement800 lowerRow =
    caption<CaptionKind::LampRowLower>(134, 342, lowerRowChildren, keyStyle(126, 28, KeyGrey));
ElementHeader* middleRowChildren[] = {&lowerRow.fields.header, nullptr};
StringElement800 middleRow =
    caption<CaptionKind::LampRowMiddle>(134, 334, middleRowChildren, keyStyle(126, 28, KeyGrey));
ElementHeader* upperRowChildren[] = {&middleRow.fields.header, nullptr};
StringElement800 upperRow =
    caption<CaptionKind::LampRowUpper>(134, 326, upperRowChildren, keyStyle(126, 28, KeyGrey));

ElementHeader* pposChildren[] = {&upperRow.fields.header, nullptr};
StringElement800 pposCaption =
    caption<CaptionKind::Ppos>(100, 333, pposChildren, keyStyle(24, 4, KeyGrey));
ElementHeader* followChildren[] = {&pposCaption.fields.header, nullptr};
StringElement800 followCaption =
    caption<CaptionKind::Follow>(52, 340, followChildren, keyStyle(36, 6, KeyGrey));
ElementHeader* jumpChildren[] = {&followCaption.fields.header, nullptr};
StringElement800 jumpCaption =
    caption<CaptionKind::Jump>(58, 328, jumpChildren, keyStyle(24, 4, PanelGrey));

ElementHeader* line3Children[] = {&jumpCaption.fields.header, nullptr};
StringElement800 line3 = aircraftLine<3>(311, line3Children, LastLineFormat);
ElementHeader* line2Children[] = {&line3.fields.header, nullptr};
StringElement800 line2 = aircraftLine<2>(296, line2Children, LineFormat);
ElementHeader* line1Children[] = {&line2.fields.header, nullptr};
StringElement800 line1 = aircraftLine<1>(282, line1Children, LineFormat);

ElementHeader* mapAreaChildren[] = {&line1.fields.header, nullptr};
StaticImageElement800 mapArea =
    staticImage800(MapAreaId, 0, 0, gauge, mapAreaChildren, MapAreaFlags);
ElementHeader* faceChildren[] = {&mapArea.header, nullptr};
StaticImageElement800 face = staticImage800(FaceId, 0, 0, gauge, faceChildren, FaceFlags);
ElementHeader* rootList[] = {&face.header, nullptr};

// Cursor shapes: the range keys show their own, every other key the ordinary button cursor.
constexpr int32_t RangeDownCursor = 2;
constexpr int32_t RangeUpCursor = 1;
constexpr int32_t ButtonCursor = 5;
// The range keys and the PPOS key also answer the host's second mouse event of this mask.
constexpr uint32_t ClickEvents = MouseLeftClick;
constexpr uint32_t ClickAndHostEvents = MouseLeftClick | 0x00200000;

template <LampKey Lamp>
constexpr MouseArea lampArea(int32_t left, int32_t top) {
    return buttonArea(left, top, 6, 6, ButtonCursor, ClickEvents, &lampKey<Lamp>);
}

MouseArea mouseList[] = {
    gaugeArea(),
    buttonArea(2, 336, 16, 12, RangeDownCursor, ClickAndHostEvents, &rangeKey<RangeDownKey>),
    buttonArea(26, 336, 16, 12, RangeUpCursor, ClickAndHostEvents, &rangeKey<RangeUpKey>),
    buttonArea(0, 11, 280, 269, ButtonCursor, ClickEvents, &mapClick),
    buttonArea(52, 325, 38, 9, ButtonCursor, ClickEvents, &jumpKey),
    buttonArea(52, 338, 38, 9, ButtonCursor, ClickEvents, &followKey),
    buttonArea(96, 329, 36, 15, ButtonCursor, ClickAndHostEvents, &pposKey),
    lampArea<LampShowOnGround>(203, 326),
    lampArea<LampShowDisabled>(203, 334),
    lampArea<LampShowOnlyId>(203, 342),
    lampArea<LampMapNorth>(264, 326),
    lampArea<LampAutoTune>(264, 334),
    lampArea<LampAcOnFrequency>(264, 342),
    endArea(),
};

GaugeHeader800 vistrakGauge = {
    standardGaugeHeader<Routines>(HeaderVersion800, "vis_trak", rootList, NominalWidth),
    mouseList,
    &vistrakEvent,
    0,
    nullptr,
    {}};
// The host takes the mouse list from the header: the frame hands none over itself.
const GaugeFrame vistrakFrame = {gauge, nullptr, nullptr, nullptr};

}  // namespace

}  // namespace vistrak::glue

LinkageRecord Linkage = singleGaugeLinkage(vistrak::glue::gauge, LinkageVersion800);
