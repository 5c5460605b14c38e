// Traffic map pictures: the face under the gauge's strings, keys and lamps, the map surface
// and the two lamp pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "picture_lookup.h"

using picgen::Rgb;
using picgen_test::DecodedBmp;
using picgen_test::isBlack;
using picgen_test::stored;

namespace {

// This sums the three channels (0 to 765), unlike the averaged brightness in the panel tests;
// ink's threshold of 150 therefore means an average below 50.
int brightness(Rgb c) { return c.r + c.g + c.b; }

// The 280x350 gauge face: a 280-square map field above the text and key strip.
const DecodedBmp& face() { return stored("vistrak", 0x1000); }

TEST(TrafficFace, MapFieldRows0To279AreBlack) {
    ASSERT_EQ(face().error, "");
    // ASSERT stops at the first pixel that is off, so a broken field reports one failure rather
    // than thousands.
    for (int y = 0; y < 280; ++y)
        for (int x = 0; x < 280; ++x) ASSERT_TRUE(isBlack(face().at(x, y))) << x << "," << y;
    // Below the map field the face is opaque.
    for (int y = 280; y < 350; ++y)
        for (int x = 0; x < 280; ++x) ASSERT_FALSE(isBlack(face().at(x, y))) << x << "," << y;
}

struct Box {
    const char* what;
    int x, y, w, h;
    Rgb back;  // the string's background colour
};

// Six lamps: x 203 or 264, y 326, 334 or 342. Each socket covers lx-1 to lx+6 in both axes, for
// example x 202 to 209 and y 325 to 332 for the lamp at (203, 326).
bool inLampSocket(int x, int y) {
    for (int lx : {203, 264})
        for (int ly : {326, 334, 342})
            if (x >= lx - 1 && x <= lx + 6 && y >= ly - 1 && y <= ly + 6) return true;
    return false;
}

class TextBox : public ::testing::TestWithParam<Box> {};

// The face shows each text string's background colour under its box (clipped to the gauge),
// apart from the lamp sockets that sit between the left and right caption texts.
TEST_P(TextBox, FaceUnderTheBoxHasTheStringsBackground) {
    // The line boxes are 382 wide, so the min with 280 keeps the check inside the face.
    const Box b = GetParam();
    ASSERT_EQ(face().error, "");
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < std::min(b.x + b.w, 280); ++x)
            if (!inLampSocket(x, y))
                ASSERT_EQ(face().at(x, y), b.back) << b.what << " " << x << "," << y;
}

// Each instance is named after its what field.
INSTANTIATE_TEST_SUITE_P(Strings, TextBox,
                         ::testing::Values(Box{"line1", 1, 282, 382, 11, {92, 92, 92}},
                                           Box{"line2", 1, 296, 382, 11, {92, 92, 92}},
                                           Box{"line3", 1, 311, 382, 11, {92, 92, 92}},
                                           Box{"captions1", 134, 326, 126, 6, {192, 192, 192}},
                                           Box{"captions2", 134, 334, 126, 6, {192, 192, 192}},
                                           Box{"captions3", 134, 342, 126, 6, {192, 192, 192}}),
                         [](const auto& info) { return std::string(info.param.what); });

struct KeyCase {
    const char* what;
    int x, y, w, h;      // the key's mouse area
    int tx, ty, tw, th;  // its caption's box, if any (tw 0: none)
    Rgb back;
};

class Key : public ::testing::TestWithParam<KeyCase> {};

// Each key must be raised: its left edge brighter than its right, and its top edge brighter than
// its bottom.
TEST_P(Key, RaisedKeyUnderTheMouseAreaWithTheCaptionsBackground) {
    const KeyCase k = GetParam();
    ASSERT_EQ(face().error, "");
    // A tw or th of 0 leaves the caption loop empty, so minus and plus get only the bevel and
    // contrast checks.
    const int midY = k.y + k.h / 2, midX = k.x + k.w / 2;
    EXPECT_GT(brightness(face().at(k.x, midY)), brightness(face().at(k.x + k.w - 1, midY)));
    EXPECT_GT(brightness(face().at(midX, k.y)), brightness(face().at(midX, k.y + k.h - 1)));
    // Inside its edge the key cap has the caption's background wherever the caption box lies.
    for (int y = std::max(k.ty, k.y + 1); y < std::min(k.ty + k.th, k.y + k.h - 1); ++y)
        for (int x = std::max(k.tx, k.x + 1); x < std::min(k.tx + k.tw, k.x + k.w - 1); ++x)
            ASSERT_EQ(face().at(x, y), k.back) << k.what << " " << x << "," << y;
    // The key stands out from the strip around it.
    EXPECT_NE(face().at(midX, midY), face().at(k.x - 1, midY));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Key,
    ::testing::Values(KeyCase{"minus", 2, 336, 16, 12, 0, 0, 0, 0, {}},
                      KeyCase{"plus", 26, 336, 16, 12, 0, 0, 0, 0, {}},
                      KeyCase{"jump", 52, 325, 38, 9, 58, 328, 24, 6, {92, 92, 92}},
                      KeyCase{"follow", 52, 338, 38, 9, 52, 340, 36, 6, {192, 192, 192}},
                      KeyCase{"ppos", 96, 329, 36, 15, 100, 333, 24, 6, {192, 192, 192}}),
    [](const auto& info) { return std::string(info.param.what); });

// The sentinels 1000 and -1 let the first ink pixel set every extent; with no ink they stay
// inverted, so bottom - top is negative.
struct InkCount {
    int pixels = 0, top = 1000, bottom = -1, left = 1000, right = -1;
};

// Counts the pixels darker than 150 in the given box and records the smallest box that holds them.
InkCount ink(int x0, int y0, int w, int h) {
    InkCount n;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (brightness(face().at(x, y)) < 150) {
                ++n.pixels;
                n.top = std::min(n.top, y);
                n.bottom = std::max(n.bottom, y);
                n.left = std::min(n.left, x);
                n.right = std::max(n.right, x);
            }
    return n;
}

TEST(TrafficFace, RangeKeysCarryMinusAndPlusUnderAMapRangeLabel) {
    ASSERT_EQ(face().error, "");
    // Each box is the key's mouse area less its 1-pixel edge: 14x10 inside 16x12.
    const InkCount minus = ink(3, 337, 14, 10), plus = ink(27, 337, 14, 10);
    EXPECT_GE(minus.pixels, 8);
    EXPECT_LE(minus.bottom - minus.top, 2);  // a flat bar
    EXPECT_GE(plus.pixels, minus.pixels + 4);
    EXPECT_GE(plus.bottom - plus.top, 4);  // a cross
    EXPECT_GE(plus.right - plus.left, 4);
    // The label search covers y 325 to 334, so its ink must end above the keys' top row at 336.
    const InkCount label = ink(2, 325, 44, 10);
    EXPECT_GE(label.pixels, 40);
    EXPECT_LT(label.bottom, 336);
    EXPECT_GE(label.right - label.left, 30);  // nine characters
}

TEST(TrafficFace, EachLampSitsInADarkSocket) {
    ASSERT_EQ(face().error, "");
    for (int lx : {203, 264})
        for (int ly : {326, 334, 342}) {
            // i from -1 to 6 walks the 8 pixels of each side of the socket's square ring; each
            // must be darker than half of 576, which is 288.
            for (int i = -1; i <= 6; ++i)
                for (const auto& [x, y] : {std::pair{lx + i, ly - 1}, std::pair{lx + i, ly + 6},
                                           std::pair{lx - 1, ly + i}, std::pair{lx + 6, ly + i}})
                    EXPECT_LT(brightness(face().at(x, y)), brightness(Rgb{192, 192, 192}) / 2)
                        << x << "," << y;
            // The lamp inside the ring must not be black.
            EXPECT_FALSE(isBlack(face().at(lx + 2, ly + 2)));
        }
}

TEST(MapSurface, EveryPixelIsPaletteIndexZeroWhichIsBlack) {
    const DecodedBmp& d = stored("vistrak", 0x1200);
    ASSERT_EQ(d.error, "");
    ASSERT_EQ(d.bitsPerPixel, 8);
    EXPECT_EQ(d.palette[0], picgen::Black);
    // Every palette index must be 0, which checks the stored indices and not only the colours.
    for (std::uint8_t i : d.indices) ASSERT_EQ(i, 0);
}

TEST(TrafficLamps, WhiteAndGreenDotsInTheSameGreyRim) {
    const DecodedBmp& off = stored("vistrak", 0x1400);
    const DecodedBmp& on = stored("vistrak", 0x1401);
    ASSERT_EQ(off.error, "");
    ASSERT_EQ(on.error, "");
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) {
            // The dot is the 4x4 square from 1 to 4; the ring around it must be the same grey in
            // both lamps, with equal channels between 40 and 200.
            const bool dot = x >= 1 && x <= 4 && y >= 1 && y <= 4;
            if (!dot) {
                EXPECT_EQ(off.at(x, y), on.at(x, y)) << x << "," << y;
                const Rgb p = off.at(x, y);
                EXPECT_TRUE(p.r == p.g && p.g == p.b && p.r > 40 && p.r < 200) << x << "," << y;
            }
        }
    // Only the 2x2 centre is checked for the dot colour, which leaves the dot's edge pixels free.
    for (int y = 2; y <= 3; ++y)
        for (int x = 2; x <= 3; ++x) {
            EXPECT_EQ(off.at(x, y), (Rgb{255, 255, 255}));
            EXPECT_EQ(on.at(x, y), (Rgb{0, 255, 0}));
        }
}

}  // namespace
