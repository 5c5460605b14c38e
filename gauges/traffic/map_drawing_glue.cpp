#include "map_drawing_glue.h"

#include <cstring>

#include "aircraft_symbol.h"
#include "header_line.h"
#include "module_context.h"
#include "placement_glue.h"
#include "selection.h"
#include "traffic_table_glue.h"

namespace {

constexpr COLORREF UserPixelColour = 0x005C8CD2;
constexpr COLORREF LabelColourBeforeAircraft = 0x00FFFFFF;

void reportError(const char* text) {
    MessageBoxA(drawingResources.ownerWindow, text, "ERROR", MB_SYSTEMMODAL);
}

// Refreshes the three host variables and takes this drawing's turn, offset, origin and layout.
vistrak::MapView takeMapView(int width, int height) {
    panel().LookupVariable(&userHeading);
    panel().LookupVariable(&directionOffset);
    panel().LookupVariable(&variable72);
    mapState.mapRotation = vistrak::mapRotationFor(mapState.mapNorth != 0, userHeading.value);
    mapState.bearingOffset = vistrak::bearingOffsetFor(directionOffset.value);
    return vistrak::MapView{trafficTable.user, mapState.mapRange, mapState.mapRotation,
                            mapState.bearingOffset, vistrak::mapGeometryFor(width, height)};
}

// The off-screen bitmap, made by the first drawing and kept until event 13. When it cannot be
// made the user is told once; the box is not raised again at every drawing while the failure
// lasts, or the simulator would be buried under one system-modal box per frame.
bool haveOffscreenBitmap(HDC dc, int width, int height) {
    if (drawingResources.offscreenBitmap == nullptr) {
        drawingResources.offscreenBitmap = CreateCompatibleBitmap(dc, width, height);
        if (drawingResources.offscreenBitmap == nullptr) {
            if (!drawingResources.bitmapFailureReported) {
                reportError("Error 1020");
                drawingResources.bitmapFailureReported = true;
            }
            return false;
        }
    }
    drawingResources.bitmapFailureReported = false;
    return true;
}

void drawHeaderLine(HDC m, int width) {
    const vistrak::HeaderLine line = vistrak::nextHeaderLine(mapState, width);
    for (int k = 0; k < line.partCount; ++k) {
        const vistrak::HeaderText& part = line.parts[k];
        SetTextColor(m, part.colour);
        TextOutA(m, part.x, vistrak::HeaderTextY, part.text, part.length);
    }
}

int boundedLength(const char* text, size_t size) {
    const void* end = std::memchr(text, '\0', size);
    return static_cast<int>(end ? static_cast<const char*>(end) - text : size);
}

void drawAircraft(HDC m, const vistrak::MapPixel& at, int32_t index) {
    const vistrak::TrafficRecord& record = trafficTable.records[index];
    const COLORREF colour = vistrak::aircraftColour(mapState, record, index);
    const int32_t direction = vistrak::symbolDirection(record.heading, mapState.mapRotation);
    const int32_t last = mapState.symbolLast < vistrak::SymbolPointCount
                             ? mapState.symbolLast
                             : vistrak::SymbolPointCount - 1;
    const vistrak::SymbolTurn turn = vistrak::symbolTurn(direction);
    for (int32_t k = 0; k <= last; ++k) {
        const vistrak::MapPixel p = vistrak::symbolPixel(at, turn, mapState.symbolPoints[k]);
        SetPixel(m, p.x, p.y, colour);
    }
    SetTextColor(m, colour);
    const vistrak::MapPixel label = vistrak::labelOrigin(at, direction);
    TextOutA(m, label.x, label.y, record.identText,
             boundedLength(record.identText, sizeof record.identText));
    if (mapState.showOnlyId != 0) {
        return;
    }
    char detail[vistrak::LabelDetailSize];
    const size_t length = vistrak::formatLabelDetail(record, detail, sizeof detail);
    TextOutA(m, label.x, label.y + vistrak::LabelLineSpacing, detail, static_cast<int>(length));
}

// Every aircraft that passes the filters, projected once: symbol, label and click test.
void drawTraffic(HDC m, const vistrak::MapView& view) {
    vistrak::ClickSearch search;
    for (int32_t i = 0; i <= trafficTable.lastIndex; ++i) {
        const vistrak::TrafficRecord& record = trafficTable.records[i];
        if (!vistrak::passesFilters(mapState, record)) {
            continue;
        }
        const vistrak::MapPixel at =
            vistrak::projectAircraft(view, {record.latitude, record.longitude}).pixel;
        drawAircraft(m, at, i);
        if (mapState.clickPending != 0 &&
            vistrak::considerClick(mapState, search, i, record.objectId, at) ==
                vistrak::ClickOutcome::IndexTooLarge) {
            reportError("AI_ac_selected_index >= 620");
        }
    }
}

}  // namespace

void drawMap(HDC dc, int width, int height) {
    const vistrak::MapView view = takeMapView(width, height);
    const vistrak::MapGeometry& g = view.geometry;
    const int previousDcMode = SetBkMode(dc, TRANSPARENT);
    if (!haveOffscreenBitmap(dc, width, height)) {
        SetBkMode(dc, previousDcMode);
        return;
    }
    HDC m = CreateCompatibleDC(dc);
    const HGDIOBJ firstBitmap = SelectObject(m, drawingResources.offscreenBitmap);
    SetBkMode(m, TRANSPARENT);

    const HGDIOBJ firstBrush =
        SelectObject(m, GetStockObject(mapState.pickArmed != 0 ? DKGRAY_BRUSH : BLACK_BRUSH));
    const HGDIOBJ firstPen = SelectObject(m, GetStockObject(WHITE_PEN));
    Rectangle(m, 0, 0, width, height);

    SelectObject(m, GetStockObject(LTGRAY_BRUSH));
    SelectObject(m, GetStockObject(NULL_PEN));
    Rectangle(m, 1, 1, width, vistrak::MapHeaderHeight);

    const HGDIOBJ penBeforeRings = SelectObject(m, drawingResources.ringPen);
    const vistrak::MapPixel c = g.centre;
    const int r2 = g.innerRingRadius;
    const int r1 = g.outerRingRadius;
    Arc(m, c.x - r2, c.y - r2, c.x + r2, c.y + r2, 0, 0, 0, 0);
    Arc(m, c.x - r1 + 1, c.y - r1 + 1, c.x + r1 - 1, c.y + r1 - 1, 0, 0, 0, 0);
    SelectObject(m, penBeforeRings);

    HFONT font = CreateFontIndirectA(&mapFont);
    const HGDIOBJ firstFont = SelectObject(m, font);

    if (mapState.pickArmed != 0 && mapState.clickPending != 0 && c.x != 0 && c.y != 0) {
        moveToClickedPoint(view, mapState.clickPoint);
        mapState.pickArmed = 0;
        mapState.clickPending = 0;
    }

    drawHeaderLine(m, width);

    HRGN clip = CreateRectRgn(0, mapState.clipTop, width, height);
    SelectObject(m, clip);
    SetTextColor(m, LabelColourBeforeAircraft);

    vistrak::keepSelection(mapState, trafficTable);
    drawTraffic(m, view);
    if (mapState.clickPending != 0 && mapState.followActive != 0) {
        chooseFollowDistance();
    }
    mapState.clickPending = 0;

    SetPixel(m, c.x, c.y, UserPixelColour);
    BitBlt(dc, 0, 0, width, height, m, 0, 0, SRCCOPY);

    SelectObject(m, firstFont);
    SelectObject(m, firstPen);
    SelectObject(m, firstBrush);
    SelectObject(m, firstBitmap);
    DeleteDC(m);
    DeleteObject(font);
    DeleteObject(clip);
    SetBkMode(dc, previousDcMode);
}
