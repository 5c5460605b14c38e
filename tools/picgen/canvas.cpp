/*
 * Draws anti-aliased shapes on an RGB canvas. A shape is a bounding box plus an inside test in
 * pixel coordinates with y pointing down; the shape builders make those tests, and unite and
 * subtract combine them. Canvas::fill samples the test on a 4 by 4 grid in each pixel of the box.
 * It then either sets the pixel when half the samples hit, or blends the paint over it by coverage
 * rounded to eighths. The colour helpers round and clamp every channel to 0..255.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace picgen {

namespace {

constexpr int Grid = 4;  // samples per pixel along each axis

// Rounds half away from zero and clamps, so 127.5 gives 128 and -3 gives 0.
std::uint8_t channel(double v) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

constexpr double Pi = 3.14159265358979323846;

}  // namespace

// t of 0 gives a and 1 gives b; mixing 0 and 255 at 0.5 gives 127.5, stored as 128.
Rgb mix(Rgb a, Rgb b, double t) {
    return {channel(a.r + (b.r - a.r) * t), channel(a.g + (b.g - a.g) * t),
            channel(a.b + (b.b - a.b) * t)};
}

Rgb scaled(Rgb c, double f) { return {channel(c.r * f), channel(c.g * f), channel(c.b * f)}; }

// facing is the cosine between the point's direction from the centre and the upper left (y grows
// downward): 1 at the upper left, -1 at the lower right. It is cut into steps bands, so with steps
// 4 and facing 0, level is 2/4 = 0.5, halfway from dark to light. The centre itself counts as
// facing 0.
Rgb litFromUpperLeft(double x, double y, double cx, double cy, int steps, Rgb dark, Rgb light) {
    const double dx = x - cx, dy = y - cy;
    const double len = std::sqrt(dx * dx + dy * dy);
    const double facing = len > 0 ? (-dx - dy) / (len * std::sqrt(2.0)) : 0;  // -1 .. 1
    const double level = std::round((0.5 + 0.5 * facing) * steps) / steps;
    return mix(dark, light, level);
}

Shape circle(double cx, double cy, double r) {
    return {{cx - r, cy - r, cx + r, cy + r},
            [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }};
}

Shape ring(double cx, double cy, double r0, double r1) {
    return {{cx - r1, cy - r1, cx + r1, cy + r1}, [=](double x, double y) {
                const double d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
                return d >= r0 * r0 && d <= r1 * r1;
            }};
}

// Angles are in degrees, counted counter-clockwise from the +x axis with y up. A point must lie
// inside both straight sides, so the shape is the ring clipped by two half-planes. gap moves each
// side inwards by half, which leaves gap between two sectors that share an angle.
Shape sector(double cx, double cy, double r0, double r1, double a0, double a1, double gap) {
    const double s0 = std::sin(a0 * Pi / 180), c0 = std::cos(a0 * Pi / 180);
    const double s1 = std::sin(a1 * Pi / 180), c1 = std::cos(a1 * Pi / 180);
    const double half = gap / 2;
    return {{cx - r1, cy - r1, cx + r1, cy + r1}, [=](double x, double y) {
                const double px = x - cx, py = cy - y;  // y up
                const double d = px * px + py * py;
                if (d < r0 * r0 || d > r1 * r1) return false;
                // Signed distances from the two straight sides, positive inside the wedge.
                const double fromStart = c0 * py - s0 * px;
                // With a0 0, a1 90 and no gap, the point px 1, py 1 gives fromStart 1 and fromEnd
                // 1, inside; px 1, py -1 gives fromStart -1, outside.
                const double fromEnd = s1 * px - c1 * py;
                return fromStart >= half && fromEnd >= half;
            }};
}

Shape polygon(std::vector<std::pair<double, double>> points) {
    // The box starts inverted at plus and minus 1e9, so the first point sets it.
    Box box{1e9, 1e9, -1e9, -1e9};
    for (const auto& [x, y] : points) {
        box.x0 = std::min(box.x0, x);
        box.y0 = std::min(box.y0, y);
        box.x1 = std::max(box.x1, x);
        box.y1 = std::max(box.y1, y);
    }
    return {box, [pts = std::move(points)](double x, double y) {
                bool in = false;
                for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                    const auto [xi, yi] = pts[i];
                    const auto [xj, yj] = pts[j];
                    // Even-odd crossing test: each edge that straddles the sample's y and crosses
                    // it to the right flips in. j starts at the last point, so the closing edge is
                    // tested too, and the division only runs when yi and yj differ.
                    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
                }
                return in;
            }};
}

// A band of the given width around the line between the two points, with round ends: the sample is
// projected onto the line, the projection is clamped to the ends, and the distance to it is
// compared with half the width. A zero-length segment is a disc around its start.
Shape segment(double x0, double y0, double x1, double y1, double width) {
    const double h = width / 2;
    const double dx = x1 - x0, dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    return {
        {std::min(x0, x1) - h, std::min(y0, y1) - h, std::max(x0, x1) + h, std::max(y0, y1) + h},
        [=](double x, double y) {
            double t = len2 > 0 ? ((x - x0) * dx + (y - y0) * dy) / len2 : 0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = x0 + t * dx - x, ey = y0 + t * dy - y;
            return ex * ex + ey * ey <= h * h;
        }};
}

Shape roundedRect(double x, double y, double w, double h, double radius) {
    return {{x, y, x + w, y + h}, [=](double px, double py) {
                if (px < x || py < y || px > x + w || py > y + h) return false;
                // qx and qy tell how far the point lies inside a corner's rounding inset and are 0
                // along the straight parts, so only the corners test against the radius. With x 0,
                // w 10 and radius 2, px 0.5 gives qx 1.5 and px 5 gives 0.
                const double qx = std::max({x + radius - px, px - (x + w - radius), 0.0});
                const double qy = std::max({y + radius - py, py - (y + h - radius), 0.0});
                return qx * qx + qy * qy <= radius * radius;
            }};
}

// Tests each part's own box before its inside function, so parts far from the sample cost only
// four comparisons.
Shape unite(std::vector<Shape> parts) {
    Box box{1e9, 1e9, -1e9, -1e9};
    for (const Shape& s : parts) {
        box.x0 = std::min(box.x0, s.box.x0);
        box.y0 = std::min(box.y0, s.box.y0);
        box.x1 = std::max(box.x1, s.box.x1);
        box.y1 = std::max(box.y1, s.box.y1);
    }
    return {box, [ps = std::move(parts)](double x, double y) {
                for (const Shape& s : ps)
                    if (x >= s.box.x0 && x <= s.box.x1 && y >= s.box.y0 && y <= s.box.y1 &&
                        s.inside(x, y))
                        return true;
                return false;
            }};
}

// Keeps a's box, since taking b away can only shrink a.
Shape subtract(Shape a, Shape b) {
    const Box box = a.box;
    return {box, [a = std::move(a), b = std::move(b)](double x, double y) {
                return a.inside(x, y) && !b.inside(x, y);
            }};
}

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, fill) {}

// Clips to the canvas, so a rectangle partly or wholly outside draws only what falls on it.
void Canvas::fillRect(int x, int y, int w, int h, Rgb c) {
    for (int yy = std::max(y, 0); yy < std::min(y + h, height_); ++yy)
        for (int xx = std::max(x, 0); xx < std::min(x + w, width_); ++xx) set(xx, yy, c);
}

// A one-pixel outline whose outer edge is the rectangle.
void Canvas::frameRect(int x, int y, int w, int h, Rgb c) {
    fillRect(x, y, w, 1, c);
    fillRect(x, y + h - 1, w, 1, c);
    fillRect(x, y, 1, h, c);
    fillRect(x + w - 1, y, 1, h, c);
}

// The dark edges are drawn last, so the top-right and bottom-left corner pixels end up dark.
void Canvas::bevel(int x, int y, int w, int h, Rgb light, Rgb dark) {
    fillRect(x, y, w, 1, light);
    fillRect(x, y, 1, h, light);
    fillRect(x, y + h - 1, w, 1, dark);
    fillRect(x + w - 1, y, 1, h, dark);
}

void Canvas::fill(const Shape& s, Rgb c, Edge edge) {
    fill(
        s, [c](double, double) { return c; }, edge);
}

void Canvas::fill(const Shape& s, const std::function<Rgb(double, double)>& paint, Edge edge) {
    // The box is widened to whole pixels and clipped to the canvas before sampling.
    const int x0 = std::max(0, static_cast<int>(std::floor(s.box.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(s.box.y0)));
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(s.box.x1)));
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(s.box.y1)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            int hits = 0;
            for (int j = 0; j < Grid; ++j)
                for (int i = 0; i < Grid; ++i)
                    if (s.inside(x + (i + 0.5) / Grid, y + (j + 0.5) / Grid)) ++hits;
            if (hits == 0) continue;
            // The paint is read once, at the pixel centre.
            const Rgb c = paint(x + 0.5, y + 0.5);
            constexpr int all = Grid * Grid;
            if (edge == Edge::Hard) {
                // A hard edge takes the pixel when at least 8 of the 16 samples hit.
                if (2 * hits >= all) set(x, y, c);
            } else {
                // Coverage in eighths keeps the number of blended colours small for palettes.
                const int eighths = (hits * 8 + all / 2) / all;
                // 1 hit gives (8 + 8) / 16 = 1 eighth and 15 hits give 8, a full pixel. The blend
                // goes over the pixel's present colour, so overlapping fills build up.
                if (eighths == 0) continue;
                set(x, y, eighths == 8 ? c : mix(at(x, y), c, eighths / 8.0));
            }
        }
    }
}

// Unlike fillRect this does not clip, so the rectangle has to lie within the canvas.
Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int yy = 0; yy < h; ++yy)
        for (int xx = 0; xx < w; ++xx) out.set(xx, yy, at(x + xx, y + yy));
    return out;
}

// Keeps only the pixels that differ from base, which must be at least as large; the others keep
// the new canvas's fill.
Canvas Canvas::differenceOver(const Canvas& base) const {
    Canvas out(width_, height_);
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Rgb c = at(x, y);
            if (c == base.at(x, y)) continue;
            // A pixel that has to turn black would vanish as transparent; the darkest colour that
            // is drawn stands in for it.
            out.set(x, y, c == Black ? Rgb{1, 1, 1} : c);
        }
    return out;
}

}  // namespace picgen
