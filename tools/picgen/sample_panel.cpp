// The sample aircraft's panel faces. The texture is a fixed pseudo-random grain over a few
// brushed streaks, so the pictures are the same at every build.
#include "sample_panel.h"

#include <cmath>
#include <cstdint>

#include "font.h"

namespace picgen {

namespace {

constexpr Rgb FaceGrey{58, 60, 63};
constexpr Rgb RecessFloor{18, 18, 20};
constexpr Rgb RecessShadow{10, 10, 11};    // upper and left walls of a recess
constexpr Rgb RecessLight{104, 106, 110};  // its lower and right lips, catching the light
constexpr Rgb EdgeLight{92, 94, 98};
constexpr Rgb EdgeDark{26, 27, 29};
constexpr Rgb Paint{218, 216, 204};  // engraved labels, filled with off-white paint
constexpr Rgb ScrewDark{62, 62, 64};
constexpr Rgb ScrewLight{176, 176, 172};
constexpr Rgb ScrewSlot{22, 22, 24};
constexpr Rgb PlateFace{86, 88, 92};

constexpr int ScrewRadius = 5;
constexpr int ScrewInset = 11;  // from the window's edges to a screw's centre

std::uint32_t grain(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// The face at (x, y): grain of +-5 levels and a horizontal streak of +-3 levels per row pair.
Rgb faceAt(int x, int y) {
    const int fine = static_cast<int>(grain(x, y) % 11) - 5;
    const int streak = static_cast<int>(grain(x / 23, y / 2) % 7) - 3;
    return scaled(FaceGrey, 1.0 + (fine + streak) / 60.0);
}

void drawScrew(Canvas& canvas, double cx, double cy) {
    canvas.fill(circle(cx + 0.8, cy + 0.8, ScrewRadius + 0.6), scaled(FaceGrey, 0.55));  // shadow
    canvas.fill(circle(cx, cy, ScrewRadius), [&](double x, double y) {
        return litFromUpperLeft(x, y, cx, cy, 6, ScrewDark, ScrewLight);
    });
    // A cross-head slot, turned as a fitter left it.
    const double d = ScrewRadius * 0.62;
    canvas.fill(segment(cx - d, cy - d * 0.45, cx + d, cy + d * 0.45, 1.6), ScrewSlot);
    canvas.fill(segment(cx - d * 0.45, cy + d, cx + d * 0.45, cy - d, 1.6), ScrewSlot);
}

void drawRecess(Canvas& canvas, const PanelGauge& g) {
    const double x = g.x - RecessMargin, y = g.y - RecessMargin;
    const double w = g.width + 2 * RecessMargin, h = g.height + 2 * RecessMargin;
    if (g.round) {
        const double cx = g.x + g.width / 2.0, cy = g.y + g.height / 2.0;
        const double r = g.width / 2.0 + RecessMargin;
        canvas.fill(circle(cx, cy, r + 1.5), [&](double px, double py) {
            return litFromUpperLeft(px, py, cx, cy, 8, RecessLight, RecessShadow);
        });
        canvas.fill(circle(cx, cy, r - 0.5), RecessFloor);
        return;
    }
    // Lips one pixel outside the recess: light below and right, shadow above and left.
    canvas.fill(roundedRect(x - 1, y - 1, w + 2, h + 2, 4), RecessLight);
    canvas.fill(roundedRect(x - 1, y - 1, w + 1, h + 1, 4), RecessShadow);
    canvas.fill(roundedRect(x + 1, y + 1, w - 1, h - 1, 3), RecessFloor);
}

void drawLabel(Canvas& canvas, const PanelGauge& g) {
    if (g.label.empty()) return;
    const Font& font = labelFont();
    if (g.height < 32) {  // a readout: the label to its left, on its middle
        const int width = textWidth(font, g.label);
        drawText(canvas, font, g.x - RecessMargin - 6 - width,
                 g.y + (g.height - fontHeight(font)) / 2, g.label, Paint);
    } else {
        drawTextCentred(canvas, font, g.x + g.width / 2.0, g.y - RecessMargin - 12, g.label, Paint);
    }
}

void drawPlate(Canvas& canvas, const PanelWindow& window) {
    const int w = 2 * textWidth(labelFont(), window.plate) + 24;
    const int h = 2 * fontHeight(labelFont()) + 16;
    const int x = window.width - ScrewInset * 3 - w, y = window.height - ScrewInset * 3 - h;
    canvas.fill(roundedRect(x, y, w + 1, h + 1, 3), EdgeDark);
    canvas.fill(roundedRect(x - 1, y - 1, w + 1, h + 1, 3), EdgeLight);
    canvas.fill(roundedRect(x, y, w, h, 3), PlateFace);
    drawTextCentred(canvas, labelFont(), x + w / 2.0, y + 8, window.plate, Paint, 2);
    drawScrew(canvas, x + 7, y + h / 2.0);
    drawScrew(canvas, x + w - 7, y + h / 2.0);
}

}  // namespace

std::vector<PanelWindow> samplePanelWindows() {
    return {
        {"Main panel",
         "main_panel.bmp",
         625,
         420,
         {{"vistrak", "vis_trak", 25, 40, 280, 350, "TRAFFIC", false},
          {"Torvane", "Torvane", 335, 40, 128, 128, "MARKER", true},
          {"Brisvane", "SDK.Magnetos", 335, 214, 128, 55, "MARKER LAMPS", false},
          {"kelmora", "kelmora", 520, 40, 85, 21, "AGL", false},
          {"kelbrin", "kelbrin", 520, 72, 85, 21, "ALT", false},
          {"kelvoss", "kelvoss", 520, 104, 85, 21, "VS", false},
          {"kelsard", "kelsard", 520, 136, 51, 21, "IAS", false},
          {"kelnith", "kelnith", 520, 168, 51, 21, "TRQ", false}},
         "HEAD-UP",
         "SAMPLE"},
        {"Engines",
         "engine_panel.bmp",
         376,
         391,
         {{"varimon", "VARIMON", 25, 40, 326, 321, "ENGINES", false}},
         "",
         ""},
    };
}

Canvas drawPanelWindow(const PanelWindow& window) {
    Canvas canvas(window.width, window.height);
    for (int y = 0; y < window.height; ++y)
        for (int x = 0; x < window.width; ++x) canvas.set(x, y, faceAt(x, y));
    // The sheet's own edge: raised, two pixels.
    canvas.bevel(0, 0, window.width, window.height, EdgeLight, EdgeDark);
    canvas.bevel(1, 1, window.width - 2, window.height - 2, mix(EdgeLight, FaceGrey, 0.5),
                 mix(EdgeDark, FaceGrey, 0.5));
    int readoutsX = 0, readoutsRight = 0, readoutsTop = window.height;
    for (const PanelGauge& g : window.gauges) {
        drawRecess(canvas, g);
        drawLabel(canvas, g);
        if (g.height < 32) {
            readoutsX = readoutsX == 0 ? g.x : std::min(readoutsX, g.x);
            readoutsRight = std::max(readoutsRight, g.x + g.width);
            readoutsTop = std::min(readoutsTop, g.y);
        }
    }
    if (!window.heading.empty() && readoutsRight > 0)
        drawTextCentred(canvas, labelFont(), (readoutsX + readoutsRight) / 2.0,
                        readoutsTop - RecessMargin - 12, window.heading, Paint);
    if (!window.plate.empty()) drawPlate(canvas, window);
    for (const double cx : {double(ScrewInset), window.width - ScrewInset - 0.0})
        for (const double cy : {double(ScrewInset), window.height - ScrewInset - 0.0})
            drawScrew(canvas, cx, cy);
    return canvas;
}

}  // namespace picgen
