// Marker-beacon lamps: Torvane's round face with three lamp sectors around a centre disc and
// Brisvane's strip of three triangular lamps.
#include <cmath>

#include "font.h"
#include "pictures.h"

namespace picgen {

namespace {

// ---- Torvane ---------------------------------------------------------------------------------

constexpr double CentreX = 64, CentreY = 64;  // centre of the face
constexpr double FaceRadius = 63.8;           // outer edge of the rim
constexpr double RimInner = 58.5;
// The lamps fill 28.5..56.5, leaving 3.5 pixels of face around the 25-pixel disc and 2 pixels
// below the rim's inner edge at 58.5.
constexpr double LampOuter = 56.5, LampInner = 28.5, LampGap = 3;
constexpr double DiscRadius = 25;

constexpr Rgb Face{22, 22, 24};
constexpr Rgb DiscDark{0, 111, 0};
constexpr Rgb DiscLit{0, 255, 0};
constexpr Rgb DiscBar{0, 52, 0};
constexpr Rgb Symbol{0, 96, 0};

// Outer, Middle and Inner double as indices into TorvaneLamps and BrisvaneLamps and are compared
// with the loop index; None is 3, which matches no index, so nothing lights.
enum Lamp { Outer = 0, Middle = 1, Inner = 2, None = 3 };

struct TorvaneLamp {
    double from, to;  // degrees
    Rgb dark, lit;
};

// Top sector blue, lower left amber, lower right white.
const TorvaneLamp TorvaneLamps[3] = {
    {30, 150, {0, 0, 140}, {0, 0, 255}},
    {150, 270, {134, 67, 0}, {255, 128, 0}},
    {270, 390, {81, 81, 81}, {247, 247, 247}},
};

// Joins consecutive points with round-ended segments; the round ends fill the joints where strokes
// meet at an angle.
Shape strokes(const std::vector<std::pair<double, double>>& points, double width) {
    std::vector<Shape> parts;
    for (std::size_t i = 1; i < points.size(); ++i)
        parts.push_back(segment(points[i - 1].first, points[i - 1].second, points[i].first,
                                points[i].second, width));
    return unite(std::move(parts));
}

// The letter M in a box of width w and height h around (cx, cy), strokes of the given width.
Shape letterM(double cx, double cy, double w, double h, double width) {
    const double l = cx - w / 2, r = cx + w / 2, t = cy - h / 2, b = cy + h / 2;
    // Canvas y grows downwards, so the path runs from bottom left up to top left, down to a vertex
    // 0.15 h below the centre, up to top right and down to bottom right.
    return strokes({{l, b}, {l, t}, {cx, cy + h * 0.15}, {r, t}, {r, b}}, width);
}

Shape letterI(double cx, double cy, double w, double h, double width) {
    const double t = cy - h / 2, b = cy + h / 2;
    return unite({segment(cx, t, cx, b, width), segment(cx - w / 2, t, cx + w / 2, t, width * 0.8),
                  segment(cx - w / 2, b, cx + w / 2, b, width * 0.8)});
}

// An upright oval ring: half-axes a and b measured to the middle of the stroke.
Shape letterO(double cx, double cy, double a, double b, double width) {
    // The stroke lies between two ellipses with half-axes a ± h and b ± h, so a and b must exceed
    // h; for Brisvane's O (3.9, 5.3, width 2.4) the outer ellipse is 5.1 x 6.5 and the inner 2.7 x
    // 4.1.
    const double h = width / 2;
    return {
        {cx - a - h, cy - b - h, cx + a + h, cy + b + h}, [=](double x, double y) {
            const double dx = x - cx, dy = y - cy;
            const double outer = (dx * dx) / ((a + h) * (a + h)) + (dy * dy) / ((b + h) * (b + h));
            const double inner = (dx * dx) / ((a - h) * (a - h)) + (dy * dy) / ((b - h) * (b - h));
            return outer <= 1 && inner > 1;
        }};
}

// The grey rim: lighter towards the upper left, darker towards the lower right.
Rgb rimShade(double x, double y) {
    return litFromUpperLeft(x, y, CentreX, CentreY, 12, Rgb{72, 72, 76}, Rgb{178, 178, 182});
}

Canvas drawTorvane(Lamp litLamp) {
    Canvas c(128, 128);
    c.fill(circle(CentreX, CentreY, FaceRadius), rimShade, Edge::Hard);
    c.fill(ring(CentreX, CentreY, FaceRadius - 1.2, FaceRadius), Rgb{200, 200, 204}, Edge::Hard);
    c.fill(circle(CentreX, CentreY, RimInner + 1), Rgb{44, 44, 48});
    c.fill(circle(CentreX, CentreY, RimInner), Face);

    for (int i = 0; i < 3; ++i) {
        const TorvaneLamp& lamp = TorvaneLamps[i];
        // An int compared with the unscoped enum; with None no sector is lit.
        const bool lit = i == litLamp;
        const Rgb body = lit ? lamp.lit : lamp.dark;
        c.fill(sector(CentreX, CentreY, LampInner, LampOuter, lamp.from, lamp.to, LampGap), body);
        // A glint along the outer edge of the glass.
        const Rgb glint = mix(body, Rgb{255, 255, 255}, lit ? 0.45 : 0.18);
        // The glint is a thin band 3.5 to 6 pixels inside the outer edge and 12 degrees shorter at
        // each end, so the top lamp's glint runs from 42 to 138 degrees.
        c.fill(sector(CentreX, CentreY, LampOuter - 6, LampOuter - 3.5, lamp.from + 12,
                      lamp.to - 12, LampGap),
               glint);
    }

    // The three 11-pixel dashes at 44.5, 58.5 and 72.5 span 44.5..83.5 with 3-pixel gaps, centred
    // on x = 64.
    if (litLamp == None) {
        c.fill(circle(CentreX, CentreY, DiscRadius), DiscDark);
        // The dashed bar across the unlit disc.
        for (double x : {44.5, 58.5, 72.5})
            c.fill(roundedRect(x, CentreY - 2, 11, 4, 1.5), DiscBar);
    } else {
        c.fill(circle(CentreX, CentreY, DiscRadius), DiscLit);
        // Inner falls to the default branch; None never gets here.
        switch (litLamp) {
            case Outer:
                c.fill(ring(CentreX, CentreY, 8.5, 13), Symbol);
                c.fill(circle(CentreX, CentreY, 2.5), Symbol);
                break;
            case Middle:
                c.fill(letterM(CentreX, CentreY, 20, 22, 3.6), Symbol);
                break;
            default:
                c.fill(letterI(CentreX, CentreY, 11, 22, 4), Symbol);
                break;
        }
    }
    return c;
}

// ---- Brisvane --------------------------------------------------------------------------------

constexpr Rgb Panel{58, 58, 62};
constexpr Rgb Window{12, 12, 14};

struct BrisvaneLamp {
    bool pointsDown;
    char letter;
    Rgb dark, lit, litLetter;
};

const BrisvaneLamp BrisvaneLamps[3] = {
    {true, 'O', {0, 0, 155}, {0, 0, 255}, {0, 0, 96}},
    {false, 'M', {159, 80, 0}, {255, 128, 0}, {112, 50, 0}},
    {true, 'I', {111, 111, 111}, {255, 251, 240}, {96, 92, 84}},
};

// Three 38-pixel windows 3 pixels apart (4..42, 45..83, 86..124) leave 4 pixels on each side of
// the 128-pixel strip.
constexpr Rect BrisvaneWindowRects[3] = {{4, 5, 38, 38}, {45, 5, 38, 38}, {86, 5, 38, 38}};
const char* const BrisvaneCaptions[3] = {"OUTER", "MIDDLE", "INNER"};

Shape brisvaneLetter(char letter, double cx, double cy) {
    switch (letter) {
        case 'O':
            return letterO(cx, cy, 3.9, 5.3, 2.4);
        case 'M':
            return letterM(cx, cy, 10, 11, 2.4);
        default:
            return letterI(cx, cy, 6, 11, 2.6);
    }
}

Canvas drawBrisvane(Lamp litLamp) {
    Canvas c(128, 55, Panel);
    c.bevel(0, 0, 128, 55, Rgb{104, 104, 108}, Rgb{30, 30, 32});
    c.bevel(1, 1, 126, 53, Rgb{80, 80, 84}, Rgb{42, 42, 46});
    for (int i = 0; i < 3; ++i) {
        const Rect w = BrisvaneWindowRects[i];
        const BrisvaneLamp& lamp = BrisvaneLamps[i];
        c.fillRect(w.x, w.y, w.w, w.h, Window);
        c.bevel(w.x - 1, w.y - 1, w.w + 2, w.h + 2, Rgb{30, 30, 32}, Rgb{112, 112, 116});
        // The caption starts 3 rows below the window, at y = 46, so the 5-row font ends at row 50
        // inside the 55-row strip.
        drawTextCentred(c, tinyFont(), w.x + w.w / 2.0, w.y + w.h + 3, BrisvaneCaptions[i],
                        Rgb{190, 190, 186});

        const double x = w.x, y = w.y, mid = x + w.w / 2.0;
        // The triangle keeps 5 pixels of window above and below it and 4 at each side.
        const double top = y + 5, bottom = y + w.h - 5;
        const Shape triangle = lamp.pointsDown
                                   ? polygon({{x + 4, top}, {x + w.w - 4, top}, {mid, bottom}})
                                   : polygon({{x + 4, bottom}, {x + w.w - 4, bottom}, {mid, top}});
        // The letter sits in the wide part of the triangle.
        const double letterY = lamp.pointsDown ? y + 15 : y + w.h - 15;
        const Shape letter = brisvaneLetter(lamp.letter, mid, letterY);

        if (litLamp == None) {
            c.fill(triangle, lamp.dark);
            c.fill(letter, scaled(lamp.dark, 0.45));
        } else if (i == litLamp) {
            c.fill(triangle, lamp.lit);
            c.fill(letter, lamp.litLetter);
        } else {
            // Beside a lit lamp the others fall to near black.
            c.fill(triangle, mix(Window, lamp.dark, 0.12));
        }
    }
    return c;
}

}  // namespace

std::vector<Rect> brisvaneWindows() {
    return {std::begin(BrisvaneWindowRects), std::end(BrisvaneWindowRects)};
}

std::vector<ModulePictures> markerPictures() {
    ModulePictures torvane{"Torvane", {}};
    // The all-unlit face is the base; each overlay keeps only the pixels that lighting a lamp
    // changes, and the crop keeps the top-left w x h, so each size has to reach the lowest and
    // rightmost changed pixel.
    const Canvas face = drawTorvane(None);
    torvane.pictures.push_back({0x1000, 8, face});
    const struct {
        std::uint32_t id;
        Lamp lamp;
        int w, h;
    } overlays[] = {{0x2000, Outer, 114, 90}, {0x2003, Middle, 92, 128}, {0x2006, Inner, 121, 122}};
    for (const auto& o : overlays)
        torvane.pictures.push_back(
            {o.id, 8, drawTorvane(o.lamp).differenceOver(face).crop(0, 0, o.w, o.h)});

    ModulePictures brisvane{"Brisvane", {}};
    // Brisvane gets full pictures rather than overlays, because lighting one lamp also changes the
    // other two.
    brisvane.pictures.push_back({0x1000, 8, drawBrisvane(None)});
    brisvane.pictures.push_back({0x2000, 8, drawBrisvane(Outer)});
    brisvane.pictures.push_back({0x2003, 8, drawBrisvane(Middle)});
    brisvane.pictures.push_back({0x2006, 8, drawBrisvane(Inner)});
    return {torvane, brisvane};
}

}  // namespace picgen
