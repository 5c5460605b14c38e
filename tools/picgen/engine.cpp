// Engine multi-gauge: the round face with four 30-segment columns, their scale, readout frames
// and button recesses; the column halves, the peak marker, the page labels and the status
// lamps.
//
// Geometry shared with the gauge's element tree: column e (0..3) is 33 pixels wide from
// x = 98 + 33e; its lower half picture sits at y = 147, its upper half at y = 72. In a column
// half, segment i (0 at the bottom) covers rows 71 - 5i .. 73 - 5i and columns 7..26.
#include <cmath>
#include <string>

#include "font.h"
#include "pictures.h"

namespace picgen {

namespace {

constexpr int FaceWidth = 326, FaceHeight = 321;
constexpr double CentreX = FaceWidth / 2.0, CentreY = FaceHeight / 2.0;

constexpr int ColumnX = 98, ColumnPitch = 33;
constexpr int LowerY = 147, UpperY = 72;
constexpr int SegmentLeft = 7, SegmentWidth = 20;

constexpr Rgb Face{34, 36, 38};
constexpr Rgb Panel{16, 17, 18};
constexpr Rgb Slot{40, 46, 40};
constexpr Rgb ReadoutBack{92, 92, 92};  // the readout strings' background (0x5C5C5C)
constexpr Rgb MarkWhite{235, 235, 235};
constexpr Rgb MarkGreen{0, 200, 0};
constexpr Rgb MarkYellow{255, 214, 0};
constexpr Rgb MarkRed{232, 0, 0};

// Top row of segment k (1..30) of a column, in face coordinates.
int segmentTop(int k) { return k <= 15 ? LowerY + 71 - 5 * (k - 1) : UpperY + 71 - 5 * (k - 16); }

int columnLeft(int e) { return ColumnX + ColumnPitch * e; }

// Scale colour of segment k, or black for a segment without a mark.
Rgb markColour(int k) {
    if (k <= 5) return MarkWhite;
    if (k == 6) return Black;
    if (k <= 25) return MarkGreen;
    if (k <= 27) return MarkYellow;
    return MarkRed;
}

struct Button {
    int x, y;      // label picture
    bool hasLamp;  // lamp picture at (x + 5, y - 4)
    bool left;     // on the left of the columns
};

const Button Buttons[8] = {{52, 98, true, true},    {52, 130, true, true},
                           {52, 162, true, true},   {52, 194, true, true},
                           {239, 98, true, false},  {239, 130, true, false},
                           {239, 162, true, false}, {239, 194, false, false}};

Rgb bezelShade(double x, double y) {
    return litFromUpperLeft(x, y, CentreX, CentreY, 16, Rgb{58, 60, 64}, Rgb{186, 188, 192});
}

void screw(Canvas& c, double x, double y) {
    c.fill(circle(x, y, 5), Rgb{96, 98, 102});
    c.fill(circle(x, y, 4), Rgb{140, 142, 146});
    c.fill(segment(x - 3, y + 2, x + 3, y - 2, 1.6), Rgb{60, 62, 66});
}

Canvas background() {
    Canvas c(FaceWidth, FaceHeight);
    c.fill(circle(CentreX, CentreY, 160.3), bezelShade, Edge::Hard);
    c.fill(ring(CentreX, CentreY, 159, 160.3), Rgb{206, 208, 212}, Edge::Hard);
    c.fill(circle(CentreX, CentreY, 151), Rgb{20, 20, 22});
    c.fill(circle(CentreX, CentreY, 149.5), Face);
    for (double a : {45.0, 135.0, 225.0, 315.0}) {
        const double r = 138, t = a * 3.14159265358979 / 180;
        screw(c, CentreX + r * std::cos(t), CentreY - r * std::sin(t));
    }

    // The recessed panel that holds the columns and readouts.
    c.fill(roundedRect(92, 48, 143, 208, 6), Rgb{70, 72, 76});
    c.fill(roundedRect(92, 48, 142, 207, 6), Rgb{8, 8, 9});
    c.fill(roundedRect(93, 49, 141, 206, 5), Panel);

    for (int e = 0; e < 4; ++e) {
        const int x0 = columnLeft(e);
        // Column number above the column.
        drawTextCentred(c, labelFont(), x0 + SegmentLeft + SegmentWidth / 2.0, 56,
                        std::to_string(e + 1), Rgb{220, 220, 220});
        // Unlit segment slots.
        for (int k = 1; k <= 30; ++k)
            c.fillRect(x0 + SegmentLeft, segmentTop(k), SegmentWidth, 3, Slot);
    }
    // Scale marks between the columns, one per segment, at the segment's height.
    for (int gap = 0; gap < 3; ++gap) {
        const int x = columnLeft(gap) + SegmentLeft + SegmentWidth + 4;  // 5 wide, centred
        for (int k = 1; k <= 30; ++k)
            if (markColour(k) != Black) c.fillRect(x, segmentTop(k) + 1, 5, 1, markColour(k));
    }

    // Readout frames: the string boxes are 32 x 19 at (99 + 33e, 230).
    c.fillRect(97, 228, 135, 23, Rgb{110, 112, 116});
    c.bevel(97, 228, 135, 23, Rgb{4, 4, 4}, Rgb{120, 122, 126});
    c.fillRect(98, 229, 133, 21, Rgb{6, 6, 6});
    for (int e = 0; e < 4; ++e) c.fillRect(99 + 33 * e, 230, 32, 19, ReadoutBack);

    // Button recesses, status lamp slots and the short marks beside the buttons.
    for (const Button& b : Buttons) {
        c.fill(roundedRect(b.x - 2, b.y - 6, 41, 26, 3), Rgb{70, 72, 76});
        c.fill(roundedRect(b.x - 2, b.y - 6, 40, 25, 3), Rgb{6, 6, 7});
        c.fill(roundedRect(b.x - 1, b.y - 5, 39, 24, 2.5), Rgb{14, 14, 15});
        if (b.hasLamp) {
            c.fill(roundedRect(b.x + 5, b.y - 4, 28, 4, 1.5), Rgb{52, 54, 52});
        }
        const int markX = b.left ? b.x - 10 : b.x + 40;
        c.fillRect(markX, b.y + 8, 7, 2, Rgb{210, 210, 210});
    }
    drawTextCentred(c, tinyFont(), CentreX, 264, "ENGINE MONITOR", Rgb{150, 152, 156});
    return c;
}

Canvas columnHalf(int lit) {
    Canvas c(33, 75);
    for (int i = 0; i < lit; ++i) {
        const int top = 71 - 5 * i;
        c.fillRect(SegmentLeft, top, SegmentWidth, 1, Rgb{96, 255, 96});
        c.fillRect(SegmentLeft, top + 1, SegmentWidth, 1, Rgb{0, 230, 0});
        c.fillRect(SegmentLeft, top + 2, SegmentWidth, 1, Rgb{0, 168, 0});
    }
    return c;
}

// The marker's top edge stands 5 pixels (one segment pitch) above the top of the highest
// segment reached, so its first three rows fill exactly the slot of the segment above: the bar
// is drawn there, as wide as the segments, and caps the lit column like one more segment.
// Everything else stays black, which the host leaves transparent: the scale marks between the
// columns and the gap above the highest segment show through.
constexpr int MarkerX = 99;  // the engine-1 marker's left edge; the others follow at ColumnPitch
constexpr int MarkerBarLeft = ColumnX + SegmentLeft - MarkerX;
static_assert(MarkerBarLeft >= 0 && MarkerBarLeft + SegmentWidth <= 32,
              "the bar lies inside the 32-pixel marker picture");

Canvas peakMarker() {
    Canvas c(32, 4);
    c.fillRect(MarkerBarLeft, 0, SegmentWidth, 1, Rgb{240, 240, 240});
    c.fillRect(MarkerBarLeft, 1, SegmentWidth, 1, Rgb{200, 200, 200});
    c.fillRect(MarkerBarLeft, 2, SegmentWidth, 1, Rgb{150, 150, 150});
    return c;
}

Canvas label(const char* text, bool selected) {
    Canvas c(37, 18);
    const Rgb body = selected ? Rgb{212, 212, 204} : Rgb{58, 60, 64};
    const Rgb light = selected ? Rgb{250, 250, 246} : Rgb{112, 114, 120};
    const Rgb dark = selected ? Rgb{128, 128, 120} : Rgb{28, 28, 30};
    const Rgb ink = selected ? Rgb{20, 20, 20} : Rgb{236, 236, 236};
    c.fillRect(0, 0, 37, 18, body);
    c.bevel(0, 0, 37, 18, light, dark);
    // Rounded corners: the corner pixels stay transparent.
    for (int x : {0, 36})
        for (int y : {0, 17}) c.set(x, y, Black);
    drawTextCentred(c, labelFont(), 18.5, 5, text, ink);
    return c;
}

Canvas statusLamp(Rgb colour) {
    Canvas c(28, 4);
    if (colour == Black) return c;  // off: nothing drawn, the unlit slot shows
    c.fillRect(0, 0, 28, 4, colour);
    c.fillRect(1, 0, 26, 1, mix(colour, Rgb{255, 255, 255}, 0.45));
    c.fillRect(1, 3, 26, 1, scaled(colour, 0.7));
    for (int x : {0, 27})
        for (int y : {0, 3}) c.set(x, y, Black);
    return c;
}

}  // namespace

std::vector<ModulePictures> enginePictures() {
    ModulePictures m{"varimon", {}};
    m.pictures.push_back({100, 8, background()});
    m.pictures.push_back({105, 8, peakMarker()});
    for (int n = 0; n <= 15; ++n)
        m.pictures.push_back({110 + 3 * static_cast<std::uint32_t>(n), 8, columnHalf(n)});

    // Page labels: each text not selected, then selected; pages 1 to 4 carry the propeller
    // text first and the jet text after it.
    const struct {
        std::uint32_t first;
        const char* texts[2];
    } labels[] = {{280, {"RPM", "N1"}},    {290, {"MP", "N2"}},       {300, {"CHT", "HY/P"}},
                  {310, {"FF/G", "FF/P"}}, {320, {"Oil/T", nullptr}}, {330, {"Oil/P", nullptr}},
                  {340, {"EGT", nullptr}}, {350, {"Reset", nullptr}}};
    for (const auto& l : labels) {
        std::uint32_t id = l.first;
        for (const char* text : l.texts) {
            if (!text) continue;
            m.pictures.push_back({id, 8, label(text, false)});
            m.pictures.push_back({id + 3, 8, label(text, true)});
            id += 6;
        }
    }

    const Rgb lamps[4] = {Black, {0, 220, 0}, {255, 206, 0}, {240, 16, 16}};
    for (std::uint32_t i = 0; i < 4; ++i)
        m.pictures.push_back({410 + 3 * i, 8, statusLamp(lamps[i])});
    return {m};
}

}  // namespace picgen
