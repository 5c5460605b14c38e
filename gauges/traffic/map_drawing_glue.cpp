/*
 * Draws the traffic map with GDI. drawMap refreshes host variables and takes the view, then paints
 * into a memory DC that holds the kept off-screen bitmap and copies the result to the surface in
 * one BitBlt. The bitmap is made on first use and the ring pen by replaceRingPen;
 * releaseDrawingResources frees both.
 */
#include "map_drawing_glue.h"

#include <cstring>

#include "aircraft_symbol.h"
#include "error_box_glue.h"
#include "header_line.h"
#include "map_drawing.h"
#include "module_exports.h"

namespace vistrak::glue {

namespace {

constexpr COLORREF UserPixelColour = 0x005C8CD2;
constexpr COLORREF LabelColourBeforeAircraft = 0x00FFFFFF;
constexpr COLORREF RingColour = RGB(0, 128, 0);

// Description of the map's text font: a font is made from it for each use and deleted after.
const LOGFONTA MapFont = {12,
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

// The off-screen bitmap, made by the first drawing and kept until event 13. When it cannot be
// made the user is told once; the box is not raised again at every drawing while the failure
// lasts, or the simulator would be buried under one system-modal box per frame.
bool haveOffscreenBitmap(DrawingResources& drawing, HDC dc, int width, int height) {
    if (drawing.offscreenBitmap == nullptr) {
        drawing.offscreenBitmap = CreateCompatibleBitmap(dc, width, height);
        if (drawing.offscreenBitmap == nullptr) {
            if (!drawing.bitmapFailureReported) {
                showErrorBox(drawing.ownerWindow, "Error 1020");
                drawing.bitmapFailureReported = true;
            }
            return false;
        }
    }
    // Success clears the flag, so a failure after the bitmap was released and must be made again
    // is reported anew.
    drawing.bitmapFailureReported = false;
    return true;
}

void drawHeaderLine(HDC m, MapState& state, int width) {
    // nextHeaderLine moves the header phase on, so this must run once per drawing.
    const HeaderLine line = nextHeaderLine(state, width);
    for (int k = 0; k < line.partCount; ++k) {
        const HeaderText& part = line.parts[k];
        SetTextColor(m, part.colour);
        TextOutA(m, part.x, HeaderTextY, part.text, part.length);
    }
}

// Gives the length up to the first terminator within size, or size when there is none, so an
// unterminated identText is never read past its array.
int boundedLength(const char* text, size_t size) {
    const void* end = std::memchr(text, '\0', size);
    return static_cast<int>(end ? static_cast<const char*>(end) - text : size);
}

void drawAircraft(HDC m, const MapState& state, const TrafficRecord& record,
                  const AircraftMark& mark) {
    const SymbolTurn turn = symbolTurn(mark.direction);
    // The symbol is plotted pixel by pixel: points 0 to lastPoint, each turned by the heading
    // direction around the aircraft's pixel.
    for (int32_t k = 0; k <= mark.lastPoint; ++k) {
        const MapPixel p = symbolPixel(mark.at, turn, state.symbolPoints[k]);
        SetPixel(m, p.x, p.y, mark.colour);
    }
    SetTextColor(m, mark.colour);
    const MapPixel label = labelOrigin(mark.at, mark.direction);
    TextOutA(m, label.x, label.y, record.identText,
             boundedLength(record.identText, sizeof record.identText));
    if (state.showOnlyId != 0) {
        return;
    }
    char detail[LabelDetailSize];
    const size_t length = formatLabelDetail(record, detail, sizeof detail);
    TextOutA(m, label.x, label.y + LabelLineSpacing, detail, static_cast<int>(length));
}

// Every aircraft that passes the filters, projected once: symbol, label and click test.
void drawTraffic(HDC m, ModuleContext& context, const MapView& view) {
    // A fresh search each drawing, passed to every markAircraft call of this loop.
    ClickSearch search;
    for (int32_t i = 0; i < context.table.count; ++i) {
        const AircraftMark mark = markAircraft(context.map, search, view, context.table, i);
        if (!mark.drawn) {
            continue;
        }
        drawAircraft(m, context.map, context.table.records[i], mark);
        if (mark.click == ClickOutcome::IndexTooLarge) {
            showErrorBox(context.drawing.ownerWindow, "AI_ac_selected_index >= 620");
        }
    }
}

}  // namespace

PlacementPlan drawMap(ModuleContext& context, HDC dc, int width, int height,
                      const PlacementAccess& access) {
    MapState& state = context.map;
    HostVariables& variables = context.variables;
    panel().LookupVariable(&variables.userHeading);
    panel().LookupVariable(&variables.directionOffset);
    panel().LookupVariable(&variables.variable72);
    const MapView view = takeMapView(state, context.table, variables.userHeading.value,
                                     variables.directionOffset.value, width, height);
    const MapGeometry& g = view.geometry;
    // The surface's background mode is set for the drawing and put back at both exits.
    const int previousDcMode = SetBkMode(dc, TRANSPARENT);
    if (!haveOffscreenBitmap(context.drawing, dc, width, height)) {
        SetBkMode(dc, previousDcMode);
        // Without the bitmap nothing is drawn and no pick is taken; the empty plan leaves the
        // caller nothing to carry out.
        return PlacementPlan{};
    }
    HDC m = CreateCompatibleDC(dc);
    // The DC's first bitmap is kept so that the off-screen bitmap can be deselected before
    // DeleteDC and survive for the next drawing.
    const HGDIOBJ firstBitmap = SelectObject(m, context.drawing.offscreenBitmap);
    SetBkMode(m, TRANSPARENT);

    // The field is dark grey while a pick is armed and black otherwise, outlined with the white
    // pen.
    const HGDIOBJ firstBrush =
        SelectObject(m, GetStockObject(state.pickArmed != 0 ? DKGRAY_BRUSH : BLACK_BRUSH));
    const HGDIOBJ firstPen = SelectObject(m, GetStockObject(WHITE_PEN));
    Rectangle(m, 0, 0, width, height);

    SelectObject(m, GetStockObject(LTGRAY_BRUSH));
    // The header strip has no outline and starts at 1,1, inside the field's white border.
    SelectObject(m, GetStockObject(NULL_PEN));
    Rectangle(m, 1, 1, width, MapHeaderHeight);

    const HGDIOBJ penBeforeRings = SelectObject(m, context.drawing.ringPen);
    const MapPixel c = g.centre;
    const int r2 = g.innerRingRadius;
    const int r1 = g.outerRingRadius;
    // Start and end points are equal (both zero), which makes Arc draw a whole ellipse; the outer
    // ring is drawn one pixel inside its radius.
    Arc(m, c.x - r2, c.y - r2, c.x + r2, c.y + r2, 0, 0, 0, 0);
    Arc(m, c.x - r1 + 1, c.y - r1 + 1, c.x + r1 - 1, c.y + r1 - 1, 0, 0, 0, 0);
    SelectObject(m, penBeforeRings);

    HFONT font = CreateFontIndirectA(&MapFont);
    const HGDIOBJ firstFont = SelectObject(m, font);

    const PlacementPlan pick = takePick(state, view, access);

    drawHeaderLine(m, state, width);

    // Aircraft, labels and the user pixel are clipped to the rows from clipTop down. SelectObject
    // takes a copy of a region, so the handle can be deleted at the end.
    HRGN clip = CreateRectRgn(0, state.clipTop, width, height);
    SelectObject(m, clip);
    SetTextColor(m, LabelColourBeforeAircraft);

    // keepSelection runs before the aircraft and finishClick after them, so a follow distance is
    // chosen only once every aircraft has had its click test.
    keepSelection(state, context.table);
    drawTraffic(m, context, view);
    finishClick(state, context.table, context.traffic);

    SetPixel(m, c.x, c.y, UserPixelColour);
    BitBlt(dc, 0, 0, width, height, m, 0, 0, SRCCOPY);

    // The original objects go back before DeleteDC, and the font is deleted only once no DC
    // selects it.
    SelectObject(m, firstFont);
    SelectObject(m, firstPen);
    SelectObject(m, firstBrush);
    SelectObject(m, firstBitmap);
    DeleteDC(m);
    DeleteObject(font);
    DeleteObject(clip);
    SetBkMode(dc, previousDcMode);
    return pick;
}

TextMetrics measureMapText(HDC dc) {
    TextMetrics metrics{};
    if (dc == nullptr) {
        return metrics;
    }
    HFONT font = CreateFontIndirectA(&MapFont);
    if (font == nullptr) {
        return metrics;
    }
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE rangeSize{};
    SIZE letterSize{};
    // Each flag records whether its measurement succeeded; the width comes from the range sample
    // and the height from a single "X".
    metrics.rangeMeasured =
        GetTextExtentPoint32A(dc, RangeTextSample, RangeTextSampleLength, &rangeSize) != FALSE;
    metrics.rangeWidth = rangeSize.cx;
    metrics.heightMeasured = GetTextExtentPoint32A(dc, "X", 1, &letterSize) != FALSE;
    metrics.height = letterSize.cy;
    if (previous != nullptr) {
        SelectObject(dc, previous);
    }
    DeleteObject(font);
    return metrics;
}

void replaceRingPen(DrawingResources& drawing) {
    // A set-up after an earlier one replaces the pen, so each pen lives until the next set-up
    // or event 13, whichever comes first.
    if (drawing.ringPen != nullptr) {
        DeleteObject(drawing.ringPen);
    }
    // Width 0 gives a one-pixel pen, which the dotted style needs.
    drawing.ringPen = CreatePen(PS_DOT, 0, RingColour);
}

void releaseDrawingResources(DrawingResources& drawing) {
    if (drawing.offscreenBitmap != nullptr) {
        DeleteObject(drawing.offscreenBitmap);
        // Handles are set to null, so a repeated event 13 deletes nothing twice and the next
        // drawing makes a fresh bitmap.
        drawing.offscreenBitmap = nullptr;
    }
    if (drawing.ringPen != nullptr) {
        DeleteObject(drawing.ringPen);
        drawing.ringPen = nullptr;
    }
}

}  // namespace vistrak::glue
