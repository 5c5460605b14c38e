// Engine multi-gauge pictures: the face with its columns, scale and frames; the column
// halves; labels, lamps and the peak marker.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "font.h"
#include "picture_lookup.h"

using picgen::Rgb;
using picgen_test::DecodedBmp;
using picgen_test::isBlack;
using picgen_test::stored;

namespace {

// The stored "varimon" picture 100 that every face test reads; each test asserts its error is
// empty before sampling it.
const DecodedBmp& face() { return stored("varimon", 100); }
// Sum of the three channels, 0 to 765. The tests treat above 500 as light ink, below 200 as dark
// ink, and above 450 as a bright mark or body.
int brightness(Rgb c) { return c.r + c.g + c.b; }

// Colour bands that the scale and lamp checks compare against. None means no band matched, so a
// grey or a black pixel is None as well.
enum class Hue { None, White, Green, Yellow, Red };

// The bands are tried in order, so white wins over everything else. Green needs red below 100 and
// red needs green below 70, so those two cannot overlap yellow. For example (220, 180, 40) is
// Yellow, (0, 200, 0) is Green, and (150, 150, 150) is None.
Hue hue(Rgb c) {
    if (c.r > 200 && c.g > 200 && c.b > 200) return Hue::White;
    if (c.g > 150 && c.r < 100 && c.b < 100) return Hue::Green;
    if (c.r > 200 && c.g > 150 && c.b < 100) return Hue::Yellow;
    if (c.r > 180 && c.g < 70 && c.b < 70) return Hue::Red;
    return Hue::None;
}

// Top row of segment k (1..30) on the face: the lower column half sits at y 147 and the upper
// at y 72; in a half, segment i (from 0 at the bottom) starts at row 71 - 5i.
int segmentTop(int k) { return k <= 15 ? 147 + 71 - 5 * (k - 1) : 72 + 71 - 5 * (k - 16); }
// Left edge of column e (0 to 3), with a 33-pixel pitch: e = 0 gives 98 and e = 3 gives 197.
// Inside a column the segments span x 7 to 26. Worked rows for segmentTop: k = 1 gives 218, k = 15
// gives 148, k = 16 gives 143 and k = 30 gives 73.
int columnLeft(int e) { return 98 + 33 * e; }

// Ink of a text: pixels much lighter (or darker) than a label body, as a mask cut to
// its bounding box, compared with the same text drawn by the label font.
std::string inkMask(const DecodedBmp& d, int x0, int y0, int w, int h, bool lighter) {
    // Sentinels make any ink pixel shrink the box. If the window holds no ink, top stays above
    // bottom, the second loop never runs, and the mask is empty.
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    // In dark mode black pixels are excluded, so the transparent field never counts as dark ink.
    auto isInk = [&](int x, int y) {
        const int b = brightness(d.at(x, y));
        return lighter ? b > 500 : (b < 200 && !isBlack(d.at(x, y)));
    };
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            if (isInk(x, y)) {
                // The comma operator here just runs two updates in one statement.
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // Each row of the bounding box becomes '#' or '.' and ends with '/'. Two masks are equal only
    // when the boxes have the same size and the same ink pattern; their position does not matter.
    std::string m;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) m += isInk(x, y) ? '#' : '.';
        m += '/';
    }
    return m;
}

// Draws the text in white (brightness 765, above the 500 threshold) with a one-pixel margin so its
// box is never clipped. It then cuts the light mask the same way as on the pictures, so only the
// glyph shapes are compared.
std::string expectedMask(const std::string& text) {
    const int w = picgen::textWidth(picgen::labelFont(), text);
    const int h = picgen::fontHeight(picgen::labelFont());
    picgen::Canvas c(w + 2, h + 2);
    picgen::drawText(c, picgen::labelFont(), 1, 1, text, Rgb{255, 255, 255});
    // Wraps the canvas pixels in a DecodedBmp so inkMask can read them through at().
    DecodedBmp d;
    d.width = c.width();
    d.height = c.height();
    d.pixels = c.pixels();
    return inkMask(d, 0, 0, d.width, d.height, true);
}

// Pixel centres (x + 0.5, y + 0.5) are measured from (163, 160.5). Beyond radius 161 every pixel
// must be black (transparent) and within 148 every pixel must be opaque. The ring between 148 and
// 161 is left unchecked.
TEST(EngineFace, RoundFaceOnATransparentField) {
    ASSERT_EQ(face().error, "");
    for (int y = 0; y < 321; ++y)
        for (int x = 0; x < 326; ++x) {
            const double r = std::hypot(x + 0.5 - 163, y + 0.5 - 160.5);
            if (r > 161) ASSERT_TRUE(isBlack(face().at(x, y))) << x << "," << y;
            if (r < 148) ASSERT_FALSE(isBlack(face().at(x, y))) << x << "," << y;
        }
}

// An inclusive range of segments and the mark colour expected beside them. Hue::None means no
// coloured mark at all.
struct Zone {
    int from, to;
    Hue colour;
};

class ScaleZone : public ::testing::TestWithParam<Zone> {};

// Between each pair of columns, a mark in the zone's colour at the height of each segment,
// and no mark between segments.
TEST_P(ScaleZone, MarksBetweenTheColumnsAtTheSegmentHeights) {
    const Zone z = GetParam();
    ASSERT_EQ(face().error, "");
    for (int gap = 0; gap < 3; ++gap) {
        // For gap 0, x0 = 125, just right of column 0's last segment pixel (124), and x1 = 138
        // (exclusive), where column 1's segments begin at 138. So the window is x 125 to 137.
        const int x0 = columnLeft(gap) + 27, x1 = columnLeft(gap + 1) + 7;  // between the segments
        for (int k = z.from; k <= z.to; ++k) {
            // Only coloured pixels are counted; None pixels such as the dark background are
            // skipped.
            int matching = 0, other = 0;
            for (int y = segmentTop(k); y < segmentTop(k) + 3; ++y)
                for (int x = x0; x < x1; ++x) {
                    const Hue h = hue(face().at(x, y));
                    if (h == Hue::None) continue;
                    (h == z.colour ? matching : other)++;
                }
            if (z.colour == Hue::None)
                EXPECT_EQ(other, 0) << "gap " << gap << " segment " << k;
            else
                EXPECT_GE(matching, 3) << "gap " << gap << " segment " << k;
            EXPECT_EQ(other, 0) << "gap " << gap << " segment " << k;
            // These are the two rows under segment k, above segment k - 1, whose top is 5 rows
            // lower. For k = 16 they are rows 146 and 147, just above segment 15 at 148. They are
            // skipped for k = 1, which has nothing below it.
            for (int y = segmentTop(k) + 3; y < segmentTop(k) + 5 && k > 1; ++y)
                for (int x = x0; x < x1; ++x)
                    EXPECT_EQ(hue(face().at(x, y)), Hue::None)
                        << "between segments at " << x << "," << y;
        }
    }
}

// The zones cover segments 1 to 30 without overlap, so the "from" names are unique.
INSTANTIATE_TEST_SUITE_P(Scale, ScaleZone,
                         ::testing::Values(Zone{1, 5, Hue::White}, Zone{6, 6, Hue::None},
                                           Zone{7, 25, Hue::Green}, Zone{26, 27, Hue::Yellow},
                                           Zone{28, 30, Hue::Red}),
                         [](const auto& info) { return "from" + std::to_string(info.param.from); });

// The parameter is the number of lit segments in a half, from 0 to 15.
class ColumnHalf : public ::testing::TestWithParam<int> {};

TEST_P(ColumnHalf, ShowsExactlyNSegmentsFromTheBottomAndNothingElse) {
    const int n = GetParam();
    // Half pictures are stored 3 ids apart: n = 0 is id 110 and n = 15 is id 155.
    const DecodedBmp& d = stored("varimon", 110 + 3 * static_cast<std::uint32_t>(n));
    ASSERT_EQ(d.error, "");
    for (int y = 0; y < 75; ++y)
        for (int x = 0; x < 33; ++x) {
            bool lit = false;
            // Segment i covers rows 71 - 5i to 73 - 5i: i = 0 gives 71 to 73 and i = 14 gives 1 to
            // 3. With n = 0 nothing is lit, so the whole 33 by 75 picture must be black.
            for (int i = 0; i < n; ++i) lit = lit || (y >= 71 - 5 * i && y <= 73 - 5 * i);
            lit = lit && x >= 7 && x <= 26;
            // This is exact both ways: every lit pixel is opaque and every other pixel is black.
            EXPECT_EQ(!isBlack(d.at(x, y)), lit) << "n " << n << " at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Levels, ColumnHalf, ::testing::Range(0, 16));

// Lit segments of both halves of every column land on the face's unlit segment slots.
TEST(EngineFace, ColumnSegmentsLandOnTheSlotsOfTheFace) {
    const DecodedBmp& full = stored("varimon", 110 + 3 * 15);
    ASSERT_EQ(face().error, "");
    ASSERT_EQ(full.error, "");
    // The slot colour is sampled at (108, 219), inside segment 1 of column 0.
    const Rgb slot = face().at(columnLeft(0) + 10, segmentTop(1) + 1);
    EXPECT_FALSE(isBlack(slot));
    // Each of the 4 columns is laid over both halves, whose tops are 147 and 72. An opaque pixel
    // of the full half must land on the slot colour. A black pixel inside x 7 to 26 (the gap rows)
    // must not, so slots appear only under segments.
    for (int e = 0; e < 4; ++e)
        for (int half : {147, 72})
            for (int y = 0; y < 75; ++y)
                for (int x = 0; x < 33; ++x) {
                    const Rgb under = face().at(columnLeft(e) + x, half + y);
                    if (!isBlack(full.at(x, y)))
                        EXPECT_EQ(under, slot) << e << " " << x << "," << half + y;
                    else if (x >= 7 && x <= 26)
                        EXPECT_NE(under, slot) << e << " " << x << "," << half + y;
                }
}

// Each of the 4 boxes is 32 by 19 at x = 99 + 33e and y = 230, and must be exactly grey (92, 92,
// 92) inside. The one-pixel ring around it must not be that grey, so the frame starts exactly at
// the box edge.
TEST(EngineFace, ReadoutBoxesSitInFramesOfTheirBackgroundColour) {
    ASSERT_EQ(face().error, "");
    const Rgb back{92, 92, 92};
    for (int e = 0; e < 4; ++e) {
        const int bx = 99 + 33 * e, by = 230;
        for (int y = by; y < by + 19; ++y)
            for (int x = bx; x < bx + 32; ++x)
                ASSERT_EQ(face().at(x, y), back) << e << " " << x << "," << y;
        // The x range from bx - 1 to bx + 32 takes in the four corner pixels of the ring.
        for (int x = bx - 1; x <= bx + 32; ++x) {
            EXPECT_NE(face().at(x, by - 1), back);
            EXPECT_NE(face().at(x, by + 19), back);
        }
        for (int y = by; y < by + 19; ++y) {
            EXPECT_NE(face().at(bx - 1, y), back);
            EXPECT_NE(face().at(bx + 32, y), back);
        }
    }
}

// The window for column e is x from columnLeft(e) to +32 and y 50 to 67. Its light ink must have
// exactly the label font's shape for "1" to "4".
TEST(EngineFace, ColumnNumbersOneToFourAboveTheColumns) {
    ASSERT_EQ(face().error, "");
    for (int e = 0; e < 4; ++e) {
        // Between the panel's top and the highest peak-marker position (y 68).
        EXPECT_EQ(inkMask(face(), columnLeft(e), 50, 33, 18, true),
                  expectedMask(std::to_string(e + 1)))
            << "column " << e + 1;
    }
}

// Top-left corner of a button label; left tells which side the mark is on, and lamp tells whether
// a lamp slot is expected.
struct ButtonCase {
    int x, y;
    bool left, lamp;
};

class ButtonPlace : public ::testing::TestWithParam<ButtonCase> {};

// The lamp row is b.y - 3 over x from b.x + 6 to b.x + 31, and it must be opaque with no named
// hue, that is, unlit. The mark window is x from b.x - 12 to b.x - 3 on the left, or b.x + 38 to
// b.x + 48 on the right, over 18 rows, and needs 5 or more pixels brighter than 450.
TEST_P(ButtonPlace, UnlitLampSlotAboveTheLabelAndAShortMarkBeside) {
    const auto b = GetParam();
    ASSERT_EQ(face().error, "");
    if (b.lamp)
        for (int x = b.x + 6; x < b.x + 32; ++x) {
            const Rgb p = face().at(x, b.y - 3);
            EXPECT_FALSE(isBlack(p)) << x;
            EXPECT_EQ(hue(p), Hue::None) << x;
        }
    int marks = 0;
    for (int y = b.y; y < b.y + 18; ++y)
        for (int x = b.left ? b.x - 12 : b.x + 38; x < (b.left ? b.x - 2 : b.x + 49); ++x)
            marks += brightness(face().at(x, y)) > 450;
    EXPECT_GE(marks, 5);
}

// There are four rows per side, 32 pixels apart. Only the last right-hand button has no lamp, so
// its lamp check is skipped.
INSTANTIATE_TEST_SUITE_P(
    Buttons, ButtonPlace,
    ::testing::Values(ButtonCase{52, 98, true, true}, ButtonCase{52, 130, true, true},
                      ButtonCase{52, 162, true, true}, ButtonCase{52, 194, true, true},
                      ButtonCase{239, 98, false, true}, ButtonCase{239, 130, false, true},
                      ButtonCase{239, 162, false, true}, ButtonCase{239, 194, false, false}));

struct LabelCase {
    std::uint32_t id;
    const char* text;
    bool selected;
};

class PageLabel : public ::testing::TestWithParam<LabelCase> {};

// The body is sampled at (3, 3): brighter than 450 when selected, darker than 250 otherwise. The
// ink is the opposite, dark ink on a selected label and light ink otherwise, taken from the window
// x 1 to 35, y 1 to 16. The picture may hold at most 4 black pixels.
TEST_P(PageLabel, ShowsItsTextDarkOnLightWhenSelectedLightOnDarkOtherwise) {
    const auto c = GetParam();
    const DecodedBmp& d = stored("varimon", c.id);
    ASSERT_EQ(d.error, "");
    const Rgb body = d.at(3, 3);
    if (c.selected)
        EXPECT_GT(brightness(body), 450);
    else
        EXPECT_LT(brightness(body), 250);
    EXPECT_EQ(inkMask(d, 1, 1, 35, 16, !c.selected), expectedMask(c.text));
    // Opaque apart from at most the four corner pixels.
    int holes = 0;
    for (Rgb p : d.pixels) holes += isBlack(p);
    EXPECT_LE(holes, 4);
}

// Each selected label's id is its unselected id plus 3.
INSTANTIATE_TEST_SUITE_P(
    Labels, PageLabel,
    ::testing::Values(
        LabelCase{280, "RPM", false}, LabelCase{283, "RPM", true}, LabelCase{286, "N1", false},
        LabelCase{289, "N1", true}, LabelCase{290, "MP", false}, LabelCase{293, "MP", true},
        LabelCase{296, "N2", false}, LabelCase{299, "N2", true}, LabelCase{300, "CHT", false},
        LabelCase{303, "CHT", true}, LabelCase{306, "HY/P", false}, LabelCase{309, "HY/P", true},
        LabelCase{310, "FF/G", false}, LabelCase{313, "FF/G", true}, LabelCase{316, "FF/P", false},
        LabelCase{319, "FF/P", true}, LabelCase{320, "Oil/T", false}, LabelCase{323, "Oil/T", true},
        LabelCase{330, "Oil/P", false}, LabelCase{333, "Oil/P", true}, LabelCase{340, "EGT", false},
        LabelCase{343, "EGT", true}, LabelCase{350, "Reset", false}, LabelCase{353, "Reset", true}),
    [](const auto& info) { return "id" + std::to_string(info.param.id); });

struct LampCase {
    std::uint32_t id;
    Hue colour;
};

class StatusLamp : public ::testing::TestWithParam<LampCase> {};

// An off lamp must be black over all 28 by 4 pixels. A lit lamp is checked only in its inner band,
// x 2 to 25 and rows 1 to 2, so its outer rim may take any colour.
TEST_P(StatusLamp, OffIsAllBlackOtherwiseTheLampColour) {
    const auto c = GetParam();
    const DecodedBmp& d = stored("varimon", c.id);
    ASSERT_EQ(d.error, "");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 28; ++x) {
            if (c.colour == Hue::None)
                EXPECT_TRUE(isBlack(d.at(x, y))) << x << "," << y;
            else if (x >= 2 && x < 26 && y >= 1 && y <= 2)
                EXPECT_EQ(hue(d.at(x, y)), c.colour) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Lamps, StatusLamp,
                         ::testing::Values(LampCase{410, Hue::None}, LampCase{413, Hue::Green},
                                           LampCase{416, Hue::Yellow}, LampCase{419, Hue::Red}),
                         [](const auto& info) { return "id" + std::to_string(info.param.id); });

// The marker's left edge on the face: engine 1 at x 99, the others a column pitch apart. Its top
// edge stands at y = 218 - 5m for marker level m (-1 parked, 0 to 30).
constexpr int MarkerLeft = 99;
// Level -1 gives 223 (parked), 0 gives 218, 29 gives 73 and 30 gives 68. For levels 0 to 29 this
// equals segmentTop(level + 1), which the test below checks.
int markerTop(int level) { return 218 - 5 * level; }

// A neutral grey with every channel at least 140, so its brightness is at least 420.
bool isBarPixel(Rgb p) { return p.r == p.g && p.g == p.b && p.r >= 140; }

TEST(PeakMarker, LightGreyBarAsWideAsTheSegmentsInItsTopThreeRows) {
    const DecodedBmp& d = stored("varimon", 105);
    ASSERT_EQ(d.error, "");
    // The marker is 32 by 4 and is drawn at x 99 + 33e on the face.
    ASSERT_EQ(d.width, 32);
    ASSERT_EQ(d.height, 4);
    // Segments cover face columns 105..124 of column 1 (98 + 7 .. 98 + 26).
    const int barLeft = columnLeft(0) + 7 - MarkerLeft, barRight = columnLeft(0) + 26 - MarkerLeft;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inBar = y <= 2 && x >= barLeft && x <= barRight;
            if (inBar)
                EXPECT_TRUE(isBarPixel(d.at(x, y))) << "bar pixel " << x << "," << y;
            else
                EXPECT_TRUE(isBlack(d.at(x, y))) << "transparent margin " << x << "," << y;
        }
    // Lit from above: the top row is the lightest.
    EXPECT_GT(brightness(d.at(barLeft, 0)), brightness(d.at(barLeft, 2)));
}

// At every level the bar fills the slot of the segment above the highest reached, and neither
// touches that segment nor the scale marks beside the column.
TEST(PeakMarker, BarCapsTheHighestSegmentReachedAtEveryLevel) {
    const DecodedBmp& marker = stored("varimon", 105);
    ASSERT_EQ(marker.error, "");
    for (int level = 0; level <= 29; ++level) {
        // For example, level 15 gives top 143 = segmentTop(16), while the reached segment 15
        // starts at 148 = top + 5. So even the marker's fourth row (top + 3) stays clear of it.
        const int top = markerTop(level);
        EXPECT_EQ(top, segmentTop(level + 1)) << "level " << level;
        for (int y = 0; y < 4; ++y) {
            const int faceY = top + y;
            const bool onReachedSegment =
                level >= 1 && faceY >= segmentTop(level) && faceY <= segmentTop(level) + 2;
            for (int x = 0; x < 32; ++x) {
                // Only opaque marker pixels are checked. They must land within x 105 to 124, so
                // they never reach the scale marks from x 125 onward.
                if (isBlack(marker.at(x, y))) continue;
                EXPECT_FALSE(onReachedSegment) << "level " << level << " row " << faceY;
                const int faceX = MarkerLeft + x;
                EXPECT_GE(faceX, columnLeft(0) + 7) << "level " << level;
                EXPECT_LE(faceX, columnLeft(0) + 26) << "level " << level;
            }
        }
    }
    // Full column: the bar sits on segment 30, above the upper half (y 72).
    EXPECT_EQ(markerTop(30) + 2, segmentTop(30) - 3);
    EXPECT_LT(markerTop(30) + 2, 72);
}

}  // namespace
