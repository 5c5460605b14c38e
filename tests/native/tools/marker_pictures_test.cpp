// Marker-lamp pictures: transparent field, specified colours, and overlays that line up with
// the unlit background at (0, 0).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "picture_lookup.h"

using picgen::Rgb;
using picgen_test::countColour;
using picgen_test::DecodedBmp;
using picgen_test::isBlack;
using picgen_test::stored;

namespace {

struct ColourCase {
    const char* module;
    std::uint32_t id;
    Rgb colour;
};

class MarkerColours : public ::testing::TestWithParam<ColourCase> {};

// At least 60 pixels must be exactly the given colour, as counted by countColour.
TEST_P(MarkerColours, SpecifiedColourFillsARealArea) {
    const auto& c = GetParam();
    const DecodedBmp& d = stored(c.module, c.id);
    ASSERT_EQ(d.error, "");
    EXPECT_GE(countColour(d, c.colour), 60);
}

// Several cases share a module and id, so the index is added to keep the test names unique.
INSTANTIATE_TEST_SUITE_P(
    Lamps, MarkerColours,
    ::testing::Values(
        ColourCase{"Torvane", 0x1000, {0, 0, 140}}, ColourCase{"Torvane", 0x1000, {134, 67, 0}},
        ColourCase{"Torvane", 0x1000, {81, 81, 81}}, ColourCase{"Torvane", 0x1000, {0, 111, 0}},
        ColourCase{"Torvane", 0x2000, {0, 0, 255}}, ColourCase{"Torvane", 0x2000, {0, 255, 0}},
        ColourCase{"Torvane", 0x2003, {255, 128, 0}}, ColourCase{"Torvane", 0x2003, {0, 255, 0}},
        ColourCase{"Torvane", 0x2006, {247, 247, 247}}, ColourCase{"Torvane", 0x2006, {0, 255, 0}},
        ColourCase{"Brisvane", 0x1000, {0, 0, 155}}, ColourCase{"Brisvane", 0x1000, {159, 80, 0}},
        ColourCase{"Brisvane", 0x1000, {111, 111, 111}},
        ColourCase{"Brisvane", 0x2000, {0, 0, 255}}, ColourCase{"Brisvane", 0x2003, {255, 128, 0}},
        ColourCase{"Brisvane", 0x2006, {255, 251, 240}}),
    [](const auto& info) {
        return std::string(info.param.module) + "_" + std::to_string(info.param.id) + "_" +
               std::to_string(info.index);
    });

// The centre is at (64, 64). Pixels beyond radius 64 must be black and pixels within 60 opaque;
// the ring between is unchecked.
TEST(TorvaneFace, BlackOutsideTheCircleAndOpaqueInside) {
    const DecodedBmp& face = stored("Torvane", 0x1000);
    ASSERT_EQ(face.error, "");
    int outside = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const double r = std::hypot(x + 0.5 - 64, y + 0.5 - 64);
            if (r > 64) {
                ++outside;
                EXPECT_TRUE(isBlack(face.at(x, y))) << x << "," << y;
            } else if (r < 60) {
                EXPECT_FALSE(isBlack(face.at(x, y))) << x << "," << y;
            }
        }
    // About 16384 - π·64² ≈ 3516 pixels lie outside the circle, so a count above 3200 shows that
    // the corners were actually scanned.
    EXPECT_GT(outside, 4 * 800);  // the four corners
}

// darkLamp is this overlay's lamp colour on the face; otherLamps are the face colours of the two
// lamps it must leave black.
struct OverlayCase {
    std::uint32_t id;
    Rgb darkLamp;
    Rgb otherLamps[2];
};

// Colour of the disc on the face; every overlay lights it together with its own lamp.
const Rgb DiscDark{0, 111, 0};

class TorvaneOverlay : public ::testing::TestWithParam<OverlayCase> {};

// Every lit pixel lies on (or at the antialiased edge of) this lamp's sector or the disc.
TEST_P(TorvaneOverlay, LitPixelsLieOverTheirOwnSectorOrTheDisc) {
    const auto& c = GetParam();
    const DecodedBmp& face = stored("Torvane", 0x1000);
    const DecodedBmp& over = stored("Torvane", c.id);
    ASSERT_EQ(over.error, "");
    int lit = 0;
    for (int y = 0; y < over.height; ++y)
        for (int x = 0; x < over.width; ++x) {
            if (isBlack(over.at(x, y))) continue;
            ++lit;
            bool near = false;
            // A 5 by 5 neighbourhood on the face must contain the lamp's or the disc's dark
            // colour, which tolerates antialiased edges up to 2 pixels wide. Neighbours outside
            // the 128 by 128 face are skipped.
            for (int dy = -2; dy <= 2 && !near; ++dy)
                for (int dx = -2; dx <= 2 && !near; ++dx) {
                    const int fx = x + dx, fy = y + dy;
                    if (fx < 0 || fy < 0 || fx >= 128 || fy >= 128) continue;
                    near = face.at(fx, fy) == c.darkLamp || face.at(fx, fy) == DiscDark;
                }
            EXPECT_TRUE(near) << "lit pixel at " << x << "," << y;
            EXPECT_FALSE(isBlack(face.at(x, y)))
                << "lit pixel over the transparent field at " << x << "," << y;
        }
    // More than 1000 opaque pixels rules out a nearly empty overlay.
    EXPECT_GT(lit, 1000);
}

// The sector and the disc are wholly inside the overlay and wholly lit; the other lamps are not.
TEST_P(TorvaneOverlay, CoversItsSectorAndTheDiscAndLeavesTheOtherLampsAlone) {
    const auto& c = GetParam();
    const DecodedBmp& face = stored("Torvane", 0x1000);
    const DecodedBmp& over = stored("Torvane", c.id);
    ASSERT_EQ(over.error, "");
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const Rgb under = face.at(x, y);
            const bool inside = x < over.width && y < over.height;
            // ASSERT stops the test if the overlay is too small to reach a lamp or disc pixel.
            // Every such pixel must be opaque and changed; lamp pixels must also get brighter by
            // channel sum, while disc pixels need only differ.
            if (under == c.darkLamp || under == DiscDark) {
                ASSERT_TRUE(inside) << "lamp pixel " << x << "," << y << " cut off";
                EXPECT_FALSE(isBlack(over.at(x, y))) << x << "," << y;
                const Rgb o = over.at(x, y);
                EXPECT_NE(o, under) << x << "," << y;
                // The lamp's glass lights up; the disc may carry a darker symbol.
                if (under == c.darkLamp)
                    EXPECT_GT(o.r + o.g + o.b, under.r + under.g + under.b) << x << "," << y;
            }
            // Other lamps' pixels are checked only where the overlay reaches them.
            for (Rgb other : c.otherLamps)
                if (under == other && inside) EXPECT_TRUE(isBlack(over.at(x, y))) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Lamps, TorvaneOverlay,
    ::testing::Values(OverlayCase{0x2000, {0, 0, 140}, {{134, 67, 0}, {81, 81, 81}}},
                      OverlayCase{0x2003, {134, 67, 0}, {{0, 0, 140}, {81, 81, 81}}},
                      OverlayCase{0x2006, {81, 81, 81}, {{0, 0, 140}, {134, 67, 0}}}),
    [](const auto& info) { return "id" + std::to_string(info.param.id); });

TEST(TorvaneOverlays, EachLitDiscCarriesItsOwnSymbol) {
    const std::uint32_t ids[] = {0x2000, 0x2003, 0x2006};
    // Copies the 48 by 48 block from x and y 40 to 87, which the tests take as the disc area.
    auto disc = [](const DecodedBmp& d) {
        std::vector<Rgb> px;
        for (int y = 40; y < 88; ++y)
            for (int x = 40; x < 88; ++x) px.push_back(d.at(x, y));
        return px;
    };
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            EXPECT_NE(disc(stored("Torvane", ids[i])), disc(stored("Torvane", ids[j])));
    for (std::uint32_t id : ids) {
        // The symbol takes a visible part of the disc, drawn in a darker green.
        int symbol = 0;
        for (Rgb p : disc(stored("Torvane", id)))
            symbol += p.r == 0 && p.b == 0 && p.g > 0 && p.g < 128;
        EXPECT_GT(symbol, 60) << id;
    }
}

// litWindow indexes brisvaneWindows(). lit is the colour expected there in the overlay, and unlit
// is the colour of that window on the background.
struct StripCase {
    std::uint32_t id;
    int litWindow;
    Rgb lit;
    Rgb unlit;
};

class BrisvaneOverlay : public ::testing::TestWithParam<StripCase> {};

TEST_P(BrisvaneOverlay, WholeStripWithOneLampLitAndTheOthersNearBlack) {
    const auto& c = GetParam();
    const DecodedBmp& back = stored("Brisvane", 0x1000);
    const DecodedBmp& over = stored("Brisvane", c.id);
    ASSERT_EQ(over.error, "");
    const auto windows = picgen::brisvaneWindows();
    ASSERT_EQ(windows.size(), 3u);
    // Returns the first window whose half-open rectangle holds the point, or -1 for the frame.
    auto windowOf = [&](int x, int y) {
        for (int i = 0; i < 3; ++i)
            if (x >= windows[i].x && x < windows[i].x + windows[i].w && y >= windows[i].y &&
                y < windows[i].y + windows[i].h)
                return i;
        return -1;
    };
    int litCount = 0, unlitInBackground = 0;
    // Both pictures must be opaque over 128 by 55. Outside the windows the overlay must copy the
    // background exactly. The lit window must not keep the unlit colour, and the other windows
    // must stay at or below 40 in every channel.
    for (int y = 0; y < 55; ++y)
        for (int x = 0; x < 128; ++x) {
            const Rgb o = over.at(x, y);
            EXPECT_FALSE(isBlack(o)) << "transparent pixel at " << x << "," << y;
            EXPECT_FALSE(isBlack(back.at(x, y)))
                << "transparent background pixel at " << x << "," << y;
            const int w = windowOf(x, y);
            if (w < 0) {
                EXPECT_EQ(o, back.at(x, y)) << "frame differs at " << x << "," << y;
            } else if (w == c.litWindow) {
                litCount += o == c.lit;
                unlitInBackground += back.at(x, y) == c.unlit;
                EXPECT_NE(o, c.unlit);
            } else {
                EXPECT_LE(std::max({o.r, o.g, o.b}), 40)
                    << "window " << w << " at " << x << "," << y;
            }
        }
    // More than 200 pixels each confirms that the lit colour replaces a real area of the
    // background's unlit colour.
    EXPECT_GT(litCount, 200);
    EXPECT_GT(unlitInBackground, 200);
}

// Lamp k uses window k, and its id is 0x2000 + 3k.
INSTANTIATE_TEST_SUITE_P(Lamps, BrisvaneOverlay,
                         ::testing::Values(StripCase{0x2000, 0, {0, 0, 255}, {0, 0, 155}},
                                           StripCase{0x2003, 1, {255, 128, 0}, {159, 80, 0}},
                                           StripCase{0x2006, 2, {255, 251, 240}, {111, 111, 111}}),
                         [](const auto& info) { return "id" + std::to_string(info.param.id); });

}  // namespace
