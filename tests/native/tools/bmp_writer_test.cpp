// The bitmap writer, the palette builder, the drawing primitives and the fonts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "bmp.h"
#include "bmp_reader.h"
#include "canvas.h"
#include "font.h"

using picgen::Canvas;
using picgen::Rgb;
using picgen_test::decodeBmp;

namespace {

// A picture in which almost every pixel has its own colour, with black in between.
Canvas pattern(int w, int h) {
    // The canvas starts black and pixels whose x + y is divisible by 3 are left unset; for example
    // x 1, y 0 becomes (18, 0, 5).
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x + y) % 3 != 0)
                c.set(x, y,
                      Rgb{static_cast<std::uint8_t>(17 * x + 1), static_cast<std::uint8_t>(29 * y),
                          static_cast<std::uint8_t>(5 * (x ^ y))});
    return c;
}

// One bitmap size to round-trip, with bits 8 or 24.
struct SizeCase {
    int w, h, bits;
};

class BmpRoundTrip : public ::testing::TestWithParam<SizeCase> {};

// In 8-bit form the writer is expected to write a full 256-entry palette whose first entry is
// black, and every pixel must decode to exactly its colour.
TEST_P(BmpRoundTrip, HeaderRowsAndPixelsComeBackUnchanged) {
    const SizeCase c = GetParam();
    const Canvas picture = pattern(c.w, c.h);
    const auto d = decodeBmp(picgen::encodeBmp(picture, c.bits));
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.width, c.w);
    EXPECT_EQ(d.height, c.h);
    EXPECT_EQ(d.bitsPerPixel, c.bits);
    EXPECT_EQ(d.compression, 0u);
    if (c.bits == 8) {
        EXPECT_EQ(d.coloursUsed, 256u);
        ASSERT_EQ(d.palette.size(), 256u);
        EXPECT_EQ(d.palette[0], picgen::Black);
    }
    EXPECT_EQ(d.pixels, picture.pixels());
}

// The widths leave rows that are not whole 4-byte groups: at 8 bits, 1, 3, 5 and 17 bytes need 3,
// 1, 3 and 3 padding bytes, and at 24 bits, 3, 6, 18 and 21 bytes need 1, 2, 2 and 3, so the
// padding check is exercised.
INSTANTIATE_TEST_SUITE_P(Sizes, BmpRoundTrip,
                         ::testing::Values(SizeCase{1, 1, 8}, SizeCase{3, 2, 8}, SizeCase{5, 3, 8},
                                           SizeCase{17, 21, 8}, SizeCase{1, 1, 24},
                                           SizeCase{2, 3, 24}, SizeCase{6, 6, 24},
                                           SizeCase{7, 5, 24}));

TEST(Palette, MoreThan256ColoursKeepTheFrequentOnesAndNeverTurnAPixelBlack) {
    // Colour i is (i & 0xFF, 1, i >> 8), whose green is always 1, so none of the 300 colours in
    // rows 0 to 7 is black; rows 8 to 19 and the last row stay black, and rows 20 to 38 hold 760
    // red pixels.
    Canvas c(40, 40);
    // 300 colours used once, one colour used many times, black in the last row.
    for (int i = 0; i < 300; ++i)
        c.set(i % 40, i / 40,
              Rgb{static_cast<std::uint8_t>(i & 0xFF), 1, static_cast<std::uint8_t>(i >> 8)});
    c.fillRect(0, 20, 40, 19, Rgb{200, 10, 10});
    const auto d = decodeBmp(picgen::encodeBmp(c, 8));
    ASSERT_EQ(d.error, "");
    std::set<std::uint8_t> used(d.indices.begin(), d.indices.end());
    EXPECT_LE(used.size(), 256u);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const Rgb in = c.at(x, y), out = d.at(x, y);
            // Black must map to black and nothing else may, so reducing the palette may merge
            // colours but never turns a coloured pixel black.
            EXPECT_EQ(in == picgen::Black, out == picgen::Black) << x << "," << y;
        }
    EXPECT_EQ(d.at(5, 30), (Rgb{200, 10, 10}));
}

// Pixels equal to the base are expected to come out black and changed ones to be kept; a pixel
// changed to black must still show, so it is only checked to be not black.
TEST(Canvas, DifferenceOverKeepsOnlyChangedPixelsAndNeverBlacksThemOut) {
    Canvas base(4, 1, Rgb{10, 20, 30});
    Canvas lit = base;
    lit.set(1, 0, Rgb{0, 0, 255});
    lit.set(2, 0, picgen::Black);
    const Canvas over = lit.differenceOver(base);
    EXPECT_EQ(over.at(0, 0), picgen::Black);
    EXPECT_EQ(over.at(1, 0), (Rgb{0, 0, 255}));
    EXPECT_NE(over.at(2, 0), picgen::Black);
    EXPECT_EQ(over.at(3, 0), picgen::Black);
}

// A radius of 9.3 around 16 spans 6.7 to 25.3, so every lit pixel must lie in columns and rows 6
// to 25, and the lit count must be within 40 of the area, about 271.7.
TEST(Canvas, HardEdgesUseOnlyTheShapeColourAndSmoothEdgesStayInsideTheBox) {
    for (auto edge : {picgen::Edge::Hard, picgen::Edge::Smooth}) {
        Canvas c(32, 32);
        c.fill(picgen::circle(16, 16, 9.3), Rgb{0, 255, 0}, edge);
        int lit = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const Rgb p = c.at(x, y);
                if (p == picgen::Black) continue;
                ++lit;
                EXPECT_TRUE(x >= 6 && x <= 25 && y >= 6 && y <= 25) << x << "," << y;
                if (edge == picgen::Edge::Hard) EXPECT_EQ(p, (Rgb{0, 255, 0}));
            }
        // About the circle's area.
        EXPECT_NEAR(lit, 3.14159 * 9.3 * 9.3, 40);
    }
}

struct TextCase {
    bool tiny;
    const char* text;
};

class FontText : public ::testing::TestWithParam<TextCase> {};

// The canvas is 4 pixels larger than the measured box, so ink that strays outside the box would
// still be seen.
TEST_P(FontText, EveryCharacterHasAGlyphAndTheInkFillsTheMeasuredBox) {
    const auto& font = GetParam().tiny ? picgen::tinyFont() : picgen::labelFont();
    const std::string text = GetParam().text;
    // Texts containing spaces require the space to count as a glyph too.
    for (char ch : text) EXPECT_TRUE(picgen::hasGlyph(font, ch)) << ch;
    const int w = picgen::textWidth(font, text), h = picgen::fontHeight(font);
    Canvas c(w + 4, h + 4);
    picgen::drawText(c, font, 2, 2, text, Rgb{255, 255, 255});
    // The starting extremes fail the checks below if nothing was drawn.
    int left = 1000, right = -1, top = 1000, bottom = -1;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y) != picgen::Black) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // The ink must touch both ends of the measured width exactly, while top and bottom only have
    // to stay inside the font height.
    EXPECT_EQ(left, 2);
    EXPECT_EQ(right, 2 + w - 1);
    EXPECT_GE(top, 2);
    EXPECT_LE(bottom, 2 + h - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, FontText,
    ::testing::Values(TextCase{false, "RPM"}, TextCase{false, "N1"}, TextCase{false, "MP"},
                      TextCase{false, "N2"}, TextCase{false, "CHT"}, TextCase{false, "HY/P"},
                      TextCase{false, "FF/G"}, TextCase{false, "FF/P"}, TextCase{false, "Oil/T"},
                      TextCase{false, "Oil/P"}, TextCase{false, "EGT"}, TextCase{false, "Reset"},
                      TextCase{false, "0123456789"}, TextCase{false, "JUMP FOLLOW PPOS"},
                      TextCase{true, "MAP RANGE"}, TextCase{true, "OUTER MIDDLE INNER"},
                      TextCase{true, "0123456789"}));

// Each glyph is exactly as high as its font and uses its first and last column, so texts
// measure true and centre true.
TEST(Font, EveryGlyphFillsItsOwnBoxAndNoMore) {
    // The loop covers printable ASCII after the space; characters without a glyph are skipped, but
    // each font must have at least 40.
    for (bool tiny : {false, true}) {
        const auto& font = tiny ? picgen::tinyFont() : picgen::labelFont();
        int glyphs = 0;
        for (char ch = '!'; ch <= '~'; ++ch) {
            if (!picgen::hasGlyph(font, ch)) continue;
            ++glyphs;
            const std::string text(1, ch);
            const int w = picgen::textWidth(font, text), h = picgen::fontHeight(font);
            // A 3-pixel margin on every side makes ink outside the glyph's own box visible.
            Canvas c(w + 6, h + 6);
            picgen::drawText(c, font, 3, 3, text, Rgb{255, 255, 255});
            bool leftUsed = false, rightUsed = false;
            for (int y = 0; y < c.height(); ++y)
                for (int x = 0; x < c.width(); ++x) {
                    if (c.at(x, y) == picgen::Black) continue;
                    EXPECT_TRUE(x >= 3 && x < 3 + w && y >= 3 && y < 3 + h)
                        << ch << (tiny ? " tiny" : "");
                    leftUsed = leftUsed || x == 3;
                    rightUsed = rightUsed || x == 3 + w - 1;
                }
            EXPECT_TRUE(leftUsed && rightUsed) << ch << (tiny ? " tiny" : "");
        }
        EXPECT_GE(glyphs, 40);
    }
}

// Each character is drawn at the origin of an 8 by 8 canvas and its pixels turned into a string of
// '.' and '#'; a repeated string means two characters look the same within that area.
TEST(Font, DifferentGlyphsDrawDifferently) {
    const std::string chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789/+-";
    for (bool tiny : {false, true}) {
        const auto& font = tiny ? picgen::tinyFont() : picgen::labelFont();
        std::set<std::string> seen;
        for (char ch : chars) {
            Canvas c(8, 8);
            picgen::drawText(c, font, 0, 0, std::string(1, ch), Rgb{255, 255, 255});
            std::string ink;
            for (Rgb p : c.pixels()) ink += p == picgen::Black ? '.' : '#';
            EXPECT_TRUE(seen.insert(ink).second) << ch << (tiny ? " (tiny)" : "");
        }
    }
}

}  // namespace
