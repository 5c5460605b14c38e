// Where windows and gauges go: the window's coordinate size from size_mm and its picture, a
// gauge's rectangle from its line and its own size, the picture chosen for the screen, and
// windows found by number or title.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "panel_file.h"

using panelfile::GaugeLine;
using panelfile::GaugeSize;
using panelfile::PictureSize;
using panelfile::Window;

namespace {

// One row of the window-size table: the SizeMm given to the window (a width with an optional
// height, as in SizeMm{1000, {}}), the picture, and the expected coordinate size, where a negative
// width means windowSize must give no size and a non-empty problem.
struct WindowSizeCase {
    const char* name;
    std::optional<panelfile::SizeMm> sizeMm;
    std::optional<PictureSize> picture;
    int widthUnits;  // -1: no size, a problem instead
    int heightUnits;
};

// gtest finds this PrintTo by argument lookup, so a failing case is printed by its name and not as
// the struct's raw bytes.
void PrintTo(const WindowSizeCase& c, std::ostream* out) { *out << c.name; }

class WindowSizes : public testing::TestWithParam<WindowSizeCase> {};

TEST_P(WindowSizes, FromSizeMmAndPicture) {
    const WindowSizeCase& c = GetParam();
    Window window;
    window.sizeMm = c.sizeMm;
    const panelfile::WindowSizeResult result = panelfile::windowSize(window, c.picture);
    // A failing case is checked on both halves of the result: no size at all, and some text saying
    // why.
    if (c.widthUnits < 0) {
        EXPECT_FALSE(result.size);
        EXPECT_FALSE(result.problem.empty());
        return;
    }
    // ASSERT ends the test at a missing size, so the dereferences below never touch an empty
    // optional, and the problem text is printed to explain it.
    ASSERT_TRUE(result.size) << result.problem;
    EXPECT_EQ(result.size->widthUnits, c.widthUnits);
    EXPECT_EQ(result.size->heightUnits, c.heightUnits);
    // A size that was found comes with an empty problem string.
    EXPECT_EQ(result.problem, "");
}

// Worked numbers: width 1000 over an 800 by 600 picture gives 1000 * 600 / 800 = 750, and width 10
// over 8000 by 1 gives 0.00125 but is expected as 1, so a height is never rounded down to zero; a
// zero-width picture gives no proportion and must be a problem.
INSTANTIATE_TEST_SUITE_P(
    PanelLayout, WindowSizes,
    testing::Values(
        WindowSizeCase{"BothNumbersWinOverThePicture", panelfile::SizeMm{720, 470},
                       PictureSize{100, 100}, 720, 470},
        WindowSizeCase{"BothNumbersWithoutPicture", panelfile::SizeMm{720, 470}, std::nullopt, 720,
                       470},
        WindowSizeCase{"WidthOnlyFollowsPictureProportions", panelfile::SizeMm{1000, {}},
                       PictureSize{800, 600}, 1000, 750},
        // 300 * 201 / 400 = 150.75: rounded up; 300 * 202 / 400 = 151.5: rounded half up.
        WindowSizeCase{"WidthOnlyRoundsUp", panelfile::SizeMm{300, {}}, PictureSize{400, 201}, 300,
                       151},
        WindowSizeCase{"WidthOnlyRoundsHalfUp", panelfile::SizeMm{300, {}}, PictureSize{400, 202},
                       300, 152},
        WindowSizeCase{"WidthOnlyOfAFlatPictureIsOneHigh", panelfile::SizeMm{10, {}},
                       PictureSize{8000, 1}, 10, 1},
        WindowSizeCase{"WidthOnlyWithoutPicture", panelfile::SizeMm{1000, {}}, std::nullopt, -1,
                       -1},
        WindowSizeCase{"WidthOnlyWithEmptyPicture", panelfile::SizeMm{1000, {}},
                       PictureSize{0, 600}, -1, -1},
        WindowSizeCase{"NoSizeMmTakesThePicturePixels", std::nullopt, PictureSize{1024, 768}, 1024,
                       768},
        WindowSizeCase{"NeitherSizeMmNorPicture", std::nullopt, std::nullopt, -1, -1}),
    [](const testing::TestParamInfo<WindowSizeCase>& info) {
        // The case name becomes the test's name suffix, so each name must be unique and use only
        // letters, digits and underscores.
        return std::string(info.param.name);
    });

// The gauge line's width and height are optional, an empty one being a number not written on the
// line; ownSize is the gauge's own size that fills them in.
struct RectangleCase {
    const char* name;
    std::optional<int> widthUnits;
    std::optional<int> heightUnits;
    GaugeSize ownSize;
    int expectedWidth;
    int expectedHeight;
};

void PrintTo(const RectangleCase& c, std::ostream* out) { *out << c.name; }

class GaugeRectangles : public testing::TestWithParam<RectangleCase> {};

TEST_P(GaugeRectangles, FromLineAndOwnSize) {
    const RectangleCase& c = GetParam();
    GaugeLine gauge;
    // The position is fixed, with a negative x, to show that x and y pass through untouched
    // whatever the size case.
    gauge.xUnits = -7;
    gauge.yUnits = 30;
    gauge.widthUnits = c.widthUnits;
    gauge.heightUnits = c.heightUnits;
    const panelfile::GaugeRectangle r = panelfile::gaugeRectangle(gauge, c.ownSize);
    EXPECT_EQ(r.xUnits, -7);
    EXPECT_EQ(r.yUnits, 30);
    EXPECT_EQ(r.widthUnits, c.expectedWidth);
    EXPECT_EQ(r.heightUnits, c.expectedHeight);
}

// Beyond the rounding in the comment below: 1000000 * INT_MAX overflows an int and is expected to
// be held at INT_MAX; an own width of 0 leaves no proportion, so the own height 21 is used; a
// negative own size gives an empty 0 by 0 rectangle.
INSTANTIATE_TEST_SUITE_P(
    PanelLayout, GaugeRectangles,
    testing::Values(
        RectangleCase{"TwoNumbersOwnSize", {}, {}, {326, 321}, 326, 321},
        // 170 * 21 / 85 = 42 exactly; 100 * 21 / 85 = 24.7 rounds to 25; 3 * 1 / 2 = 1.5 to 2.
        RectangleCase{"ThreeNumbersExactProportion", 170, {}, {85, 21}, 170, 42},
        RectangleCase{"ThreeNumbersRounded", 100, {}, {85, 21}, 100, 25},
        RectangleCase{"ThreeNumbersHalfRoundsUp", 3, {}, {2, 1}, 3, 2},
        RectangleCase{
            "ThreeNumbersTallGaugeHeldInRange", 1000000, {}, {1, INT_MAX}, 1000000, INT_MAX},
        RectangleCase{"ThreeNumbersGaugeWithoutWidth", 50, {}, {0, 21}, 50, 21},
        RectangleCase{"FourNumbersAsGiven", 128, 55, {280, 350}, 128, 55},
        RectangleCase{"NegativeOwnSizeIsEmpty", {}, {}, {-5, -9}, 0, 0}),
    [](const testing::TestParamInfo<RectangleCase>& info) { return std::string(info.param.name); });

// Expected choice: a large screen takes file1024 when it is not empty and otherwise file; a small
// screen takes file and falls back to file1024; with both empty the answer is empty.
TEST(PanelLayout, PictureForTheScreen) {
    struct Case {
        const char* name;
        const char* file;
        const char* file1024;
        bool large;
        const char* expected;
    };
    const Case cases[] = {
        {"SmallScreenBoth", "day.bmp", "day big.bmp", false, "day.bmp"},
        {"LargeScreenBoth", "day.bmp", "day big.bmp", true, "day big.bmp"},
        {"LargeScreenOnlyFile", "day.bmp", "", true, "day.bmp"},
        {"SmallScreenOnlyFile1024", "", "day big.bmp", false, "day big.bmp"},
        {"Neither", "", "", true, ""},
    };
    // A fresh Window for each case keeps one case's names from leaking into the next, and the case
    // name is streamed to show which one failed.
    for (const Case& c : cases) {
        Window window;
        window.file = c.file;
        window.file1024 = c.file1024;
        EXPECT_EQ(panelfile::pictureFile(window, c.large), c.expected) << c.name;
    }
}

TEST(PanelLayout, WindowsFoundByNumberOrTitle) {
    // Window03 is titled "12" and Window04 is titled "7", so a text that is both a window number
    // and a title tests which of the two wins; Window00 and Window12 carry ordinary titles.
    const panelfile::PanelFile panel = panelfile::readPanelFile(
        "[Window Titles]\nWindow00=Traffic and engines\nWindow12=Radios\nWindow03=12\nWindow04=7\n"
        "[Window00]\n[Window12]\n[Window03]\n[Window04]\n",
        "panel.cfg");
    struct Case {
        const char* wanted;
        int number;  // -1: none
    };
    // The cases expect lookup to ignore letter case and surrounding spaces or tabs, to take a
    // number with or without a leading zero or as WindowNN, and to fall back to titles only when
    // no window has that number; a partial title, an empty text and a bare "Window" match nothing.
    const Case cases[] = {
        {"0", 0},
        {"00", 0},
        {"Window00", 0},
        {" window12 ", 12},
        {"12", 12},  // a number names the window's number, even where a title reads "12"
        {"traffic AND engines", 0},
        {"\tRadios  ", 12},
        {"4", 4},
        {"7", 4},  // no window 7: the title "7"
        {"5", -1},
        {"Radio", -1},
        {"", -1},  // the untitled window 4 is not found by an empty title
        {"Window", -1},
    };
    for (const Case& c : cases) {
        const Window* window = panelfile::findWindow(panel, c.wanted);
        if (c.number < 0) {
            EXPECT_EQ(window, nullptr) << "'" << c.wanted << "'";
        } else {
            // ASSERT stops before window->number is read through a null pointer.
            ASSERT_NE(window, nullptr) << "'" << c.wanted << "'";
            EXPECT_EQ(window->number, c.number) << "'" << c.wanted << "'";
        }
    }
}

}  // namespace
