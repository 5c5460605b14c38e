// Drawing surface and primitives of the picture generator.
//
// Pictures are drawn in RGB and only turned into palette pictures when they are written
// (bmp.h), so the drawing code never has to think about palette slots. Shapes are filled by
// sampling an inside test on a 4 x 4 grid per pixel; a smooth edge blends by coverage, a hard
// edge takes a pixel when at least half of it is covered. Overlays keep their transparent
// field pure black, so their outer edges are drawn hard or blended against the colours of the
// picture beneath them, never against black.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace picgen {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
    friend bool operator!=(Rgb a, Rgb b) { return !(a == b); }
};

constexpr Rgb Black{0, 0, 0};

// a at t = 0, b at t = 1, rounded per channel.
Rgb mix(Rgb a, Rgb b, double t);
// Every channel multiplied by f and clamped to 0..255.
Rgb scaled(Rgb c, double f);
// The shade at (x, y) of a round surface about (cx, cy) lit from the upper left: `light` where
// it faces the upper left, `dark` where it faces the lower right, in `steps` even steps between.
Rgb litFromUpperLeft(double x, double y, double cx, double cy, int steps, Rgb dark, Rgb light);

// An axis-aligned box in pixel coordinates (pixel (x, y) covers x..x+1, y..y+1).
struct Box {
    double x0, y0, x1, y1;
};

// A shape: its bounding box and an inside test at a point.
struct Shape {
    Box box;
    std::function<bool(double, double)> inside;
};

enum class Edge { Smooth, Hard };

// Angles are degrees, counter-clockwise from the +x axis with y pointing up on the screen.
Shape circle(double cx, double cy, double r);
Shape ring(double cx, double cy, double r0, double r1);
// Ring from r0 to r1 between angles a0 and a1 (a1 - a0 below 180), its straight sides moved
// inwards by gap / 2 so that neighbouring sectors keep a gap of constant width.
Shape sector(double cx, double cy, double r0, double r1, double a0, double a1, double gap);
Shape polygon(std::vector<std::pair<double, double>> points);
// A stroke of the given width with round ends.
Shape segment(double x0, double y0, double x1, double y1, double width);
// Rounded rectangle (radius 0 gives a plain one).
Shape roundedRect(double x, double y, double w, double h, double radius);
Shape unite(std::vector<Shape> parts);
Shape subtract(Shape a, Shape b);

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height, Rgb fill = Black);

    int width() const { return width_; }
    int height() const { return height_; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    Rgb at(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    void set(int x, int y, Rgb c) {
        if (contains(x, y)) pixels_[static_cast<std::size_t>(y) * width_ + x] = c;
    }
    const std::vector<Rgb>& pixels() const { return pixels_; }

    // Exact pixel rectangles, clipped to the canvas.
    void fillRect(int x, int y, int w, int h, Rgb c);
    void frameRect(int x, int y, int w, int h, Rgb c);
    // A raised (or, with the colours swapped, sunken) edge one pixel wide around a rectangle.
    void bevel(int x, int y, int w, int h, Rgb light, Rgb dark);

    // Fills a shape with one colour.
    void fill(const Shape& s, Rgb c, Edge edge = Edge::Smooth);
    // Fills a shape with a colour chosen per pixel centre.
    void fill(const Shape& s, const std::function<Rgb(double, double)>& paint,
              Edge edge = Edge::Smooth);

    // Copy of a rectangle of this canvas (the rectangle must lie inside it).
    Canvas crop(int x, int y, int w, int h) const;
    // Pixels where this canvas differs from the same place of the other keep their colour,
    // all others become black: the overlay that turns `base` into this picture.
    Canvas differenceOver(const Canvas& base) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgb> pixels_;
};

}  // namespace picgen
