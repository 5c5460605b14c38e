// The traffic map's event routine and the state it keeps: set-up (event 5), the steps before
// each drawing (event 10) and the release of the drawing resources (event 13).
#include "com_tracking_glue.h"
#include "map_drawing_glue.h"
#include "module_context.h"
#include "placement_glue.h"
#include "traffic_table_glue.h"

vistrak::MapState mapState;
DrawingResources drawingResources = {nullptr, nullptr, nullptr, false};

const LOGFONTA mapFont = {12,
                          0,
                          0,
                          0,
                          FW_NORMAL,
                          0,
                          0,
                          0,
                          0,
                          0,
                          CLIP_LH_ANGLES,
                          PROOF_QUALITY,
                          FF_MODERN | VARIABLE_PITCH,
                          "Small Fonts"};

HostVariable userHeading = hostVariable(81);
HostVariable directionOffset = hostVariable(82);
HostVariable variable72 = hostVariable(72);

namespace {

enum GaugeEvent : uint32_t {
    EventSetup = 5,
    EventBeforeDrawing = 10,
    EventRelease = 13,
};

// The value returned to the host: 1 for the events the gauge handles, 0 for any other code.
constexpr uint32_t EventHandled = 1;
constexpr uint32_t EventIgnored = 0;

constexpr COLORREF RingColour = RGB(0, 128, 0);

// The dotted pen of the range rings. A set-up after an earlier one replaces the pen, so each
// pen lives until the next set-up or event 13, whichever comes first.
void makeRingPen() {
    if (drawingResources.ringPen != nullptr) {
        DeleteObject(drawingResources.ringPen);
    }
    drawingResources.ringPen = CreatePen(PS_DOT, 0, RingColour);
}

// Measures the map font on the map surface: the width of the widest range text and the height
// of a letter. Without a surface, or when a measurement fails, the metrics keep their values.
void measureMapText(HDC dc) {
    if (dc == nullptr) {
        return;
    }
    HFONT font = CreateFontIndirectA(&mapFont);
    if (font == nullptr) {
        return;
    }
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE rangeSize{};
    SIZE letterSize{};
    vistrak::TextMetrics metrics{};
    metrics.rangeMeasured =
        GetTextExtentPoint32A(dc, vistrak::RangeTextSample, vistrak::RangeTextSampleLength,
                              &rangeSize) != FALSE;
    metrics.rangeWidth = rangeSize.cx;
    metrics.heightMeasured = GetTextExtentPoint32A(dc, "X", 1, &letterSize) != FALSE;
    metrics.height = letterSize.cy;
    if (previous != nullptr) {
        SelectObject(dc, previous);
    }
    DeleteObject(font);
    vistrak::applyTextMetrics(mapState, metrics);
}

void setUp() {
    if (!vistrak::countSetupEvent(mapState)) {
        return;
    }
    HDC dc = mapAreaElement()->surfaceDc;
    vistrak::prepareMapState(mapState);
    drawingResources.ownerWindow = FindWindowA("FS98MAIN", nullptr);
    makeRingPen();
    measureMapText(dc);
    panel().InitializeVariable(&userHeading);
    panel().InitializeVariable(&directionOffset);
    panel().InitializeVariable(&variable72);
    if (!bindHostTraffic()) {
        return;
    }
    takeUserFrequencyCode();
}

void beforeDrawing() {
    StaticImageElement800* map = mapAreaElement();
    HDC dc = map->surfaceDc;
    if (dc != nullptr) {
        const LoadedImage* picture = map->picture;
        const int width = picture != nullptr ? picture->pixelWidth : 0;
        const int height = picture != nullptr ? picture->pixelHeight : 0;
        refreshTraffic();
        mapState.radioMatchIndex = matchRadioRecord();
        drawMap(dc, width, height);
        trackComFrequency();
        if (mapState.jumpActive) {
            jumpStep();
        } else if (mapState.followActive) {
            followStep();
        }
    }
    map->header.imageFlags &= ~ImageHostPainted;
}

void release() {
    if (drawingResources.offscreenBitmap != nullptr) {
        DeleteObject(drawingResources.offscreenBitmap);
        drawingResources.offscreenBitmap = nullptr;
    }
    if (drawingResources.ringPen != nullptr) {
        DeleteObject(drawingResources.ringPen);
        drawingResources.ringPen = nullptr;
    }
}

}  // namespace

uint32_t PANEL_CALL vistrakEvent(GaugeHeader* /*header*/, uint32_t eventCode, uint32_t /*extra*/) {
    switch (eventCode) {
        case EventSetup:
            setUp();
            return EventHandled;
        case EventBeforeDrawing:
            beforeDrawing();
            return EventHandled;
        case EventRelease:
            release();
            return EventHandled;
        default:
            return EventIgnored;
    }
}
