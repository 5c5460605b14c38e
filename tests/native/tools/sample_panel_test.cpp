// The sample aircraft's panel backgrounds, as stored (24-bit BMP read back): their sizes, the
// textured grey face, a recess under every gauge, labels and screws; and the sample panel file,
// read by the panel file reader, placing every gauge in its recess.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "bmp.h"
#include "bmp_reader.h"
#include "panel_file.h"
#include "sample_panel.h"

using picgen::PanelGauge;
using picgen::PanelWindow;
using picgen::Rgb;
using picgen_test::DecodedBmp;

namespace {

const Rgb RecessFloor{18, 18, 20};
const Rgb Paint{218, 216, 204};

int brightness(Rgb c) { return (c.r + c.g + c.b) / 3; }

DecodedBmp storedWindow(const PanelWindow& window) {
    return picgen_test::decodeBmp(picgen::encodeBmp(picgen::drawPanelWindow(window), 24));
}

TEST(SamplePanelPicture, TwentyFourBitsAtTheWindowsSize) {
    for (const PanelWindow& window : picgen::samplePanelWindows()) {
        SCOPED_TRACE(window.file);
        const DecodedBmp d = storedWindow(window);
        ASSERT_EQ(d.error, "");
        EXPECT_EQ(d.width, window.width);
        EXPECT_EQ(d.height, window.height);
        EXPECT_EQ(d.bitsPerPixel, 24);
        EXPECT_EQ(d.compression, 0u);
    }
}

// Away from gauges, labels and screws the face is a dark, neutral grey with a grain: many
// shades close together, not one flat colour.
TEST(SamplePanelPicture, FaceIsATexturedDarkGrey) {
    const PanelWindow window = picgen::samplePanelWindows()[0];
    const DecodedBmp d = storedWindow(window);
    ASSERT_EQ(d.error, "");
    std::set<int> shades;
    long sum = 0, count = 0;
    // Between the traffic map's recess and the marker face: face only.
    for (int y = 60; y < 300; ++y)
        for (int x = 306; x < 322; ++x) {
            const Rgb c = d.at(x, y);
            EXPECT_LE(std::abs(c.r - c.b), 8) << x << "," << y;
            shades.insert(brightness(c));
            sum += brightness(c);
            ++count;
        }
    EXPECT_GE(shades.size(), 8u);
    EXPECT_GE(sum / count, 45);
    EXPECT_LE(sum / count, 75);
}

// Under every gauge the recess floor; just outside it the lip, lighter below than above (lit
// from the upper left); above it (left of a readout) painted letters.
TEST(SamplePanelPicture, EveryGaugeSitsInARecessWithALabel) {
    for (const PanelWindow& window : picgen::samplePanelWindows()) {
        const DecodedBmp d = storedWindow(window);
        ASSERT_EQ(d.error, "");
        for (const PanelGauge& g : window.gauges) {
            SCOPED_TRACE(window.file + " " + g.module);
            const int cx = g.x + g.width / 2, cy = g.y + g.height / 2;
            EXPECT_EQ(d.at(cx, cy), RecessFloor);
            if (!g.round) {
                EXPECT_EQ(d.at(g.x, g.y), RecessFloor);
                EXPECT_EQ(d.at(g.x + g.width - 1, g.y + g.height - 1), RecessFloor);
            }
            const int lower = brightness(d.at(cx, g.y + g.height + picgen::RecessMargin));
            const int upper = brightness(d.at(cx, g.y - picgen::RecessMargin - 1));
            EXPECT_GT(lower, upper + 40);
            int painted = 0;
            const bool left = g.height < 32;
            const int x0 = left ? g.x - 40 : g.x, x1 = left ? g.x : g.x + g.width;
            const int y0 = left ? g.y : g.y - 20, y1 = left ? g.y + g.height : g.y;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x) painted += d.at(x, y) == Paint;
            EXPECT_GE(painted, 10);
        }
    }
}

// A screw in each corner: a bright upper left half and a dark slot across it.
TEST(SamplePanelPicture, ScrewsInTheCorners) {
    for (const PanelWindow& window : picgen::samplePanelWindows()) {
        const DecodedBmp d = storedWindow(window);
        ASSERT_EQ(d.error, "");
        for (const int cx : {11, window.width - 11})
            for (const int cy : {11, window.height - 11}) {
                SCOPED_TRACE(window.file + " " + std::to_string(cx) + "," + std::to_string(cy));
                EXPECT_GT(brightness(d.at(cx - 2, cy - 4)), 120);
                EXPECT_LT(brightness(d.at(cx, cy)), 40);
            }
    }
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The panel file repeats the pictures' layout: same windows, pictures, sizes, and every gauge at
// its recess at its natural size; nothing in it the reader has to report.
TEST(SamplePanelFile, PlacesEveryGaugeInItsRecess) {
    const std::string text = fileText(SAMPLE_AIRCRAFT_PANEL);
    ASSERT_FALSE(text.empty()) << SAMPLE_AIRCRAFT_PANEL;
    const panelfile::PanelFile file = panelfile::readPanelFile(text, "panel.cfg");
    for (const panelfile::Diagnostic& problem : file.diagnostics)
        ADD_FAILURE() << panelfile::formatDiagnostic("panel.cfg", problem);
    const std::vector<PanelWindow> layout = picgen::samplePanelWindows();
    ASSERT_EQ(file.windows.size(), layout.size());
    std::set<std::string> modules;
    for (size_t w = 0; w < layout.size(); ++w) {
        const panelfile::Window& window = file.windows[w];
        SCOPED_TRACE(layout[w].file);
        EXPECT_EQ(window.number, static_cast<int>(w));
        EXPECT_EQ(window.title, layout[w].title);
        EXPECT_EQ(window.file, layout[w].file);
        ASSERT_TRUE(window.sizeMm.has_value());
        EXPECT_EQ(window.sizeMm->widthUnits, layout[w].width);
        EXPECT_EQ(window.sizeMm->heightUnits, layout[w].height);
        ASSERT_EQ(window.gauges.size(), layout[w].gauges.size());
        for (size_t i = 0; i < window.gauges.size(); ++i) {
            const panelfile::GaugeLine& line = window.gauges[i];
            const PanelGauge& g = layout[w].gauges[i];
            SCOPED_TRACE(line.key + " " + g.module);
            EXPECT_EQ(line.module, g.module);
            EXPECT_EQ(line.gaugeName, g.gauge);
            EXPECT_EQ(line.xUnits, g.x);
            EXPECT_EQ(line.yUnits, g.y);
            EXPECT_EQ(line.widthUnits, g.width);
            EXPECT_EQ(line.heightUnits, g.height);
            EXPECT_TRUE(modules.insert(line.module).second) << "placed twice";
        }
    }
    EXPECT_EQ(modules.size(), 9u);
    ASSERT_EQ(file.windows.size(), 2u);
    ASSERT_EQ(file.windows[1].gauges.size(), 1u);
    EXPECT_EQ(file.windows[1].gauges[0].module, "varimon");
}

// Recesses lie inside their window, clear of the corner screws and of each other.
TEST(SamplePanelFile, RecessesStayClearOfEachOtherAndOfTheScrews) {
    const int m = picgen::RecessMargin + 1;
    struct Box {
        int x0, y0, x1, y1;  // x1, y1 exclusive
    };
    const auto apart = [](Box a, Box b) {
        return a.x1 <= b.x0 || b.x1 <= a.x0 || a.y1 <= b.y0 || b.y1 <= a.y0;
    };
    for (const PanelWindow& window : picgen::samplePanelWindows()) {
        std::vector<Box> screws;
        for (const int cx : {11, window.width - 11})
            for (const int cy : {11, window.height - 11})
                screws.push_back({cx - 7, cy - 7, cx + 8, cy + 8});
        for (size_t i = 0; i < window.gauges.size(); ++i) {
            const PanelGauge& a = window.gauges[i];
            SCOPED_TRACE(window.file + " " + a.module);
            const Box recess{a.x - m, a.y - m, a.x + a.width + m, a.y + a.height + m};
            EXPECT_GE(recess.x0, 2);
            EXPECT_GE(recess.y0, 2);
            EXPECT_LE(recess.x1, window.width - 2);
            EXPECT_LE(recess.y1, window.height - 2);
            for (const Box& screw : screws)
                EXPECT_TRUE(apart(recess, screw))
                    << "screw at " << screw.x0 + 7 << "," << screw.y0 + 7;
            for (size_t j = i + 1; j < window.gauges.size(); ++j) {
                const PanelGauge& b = window.gauges[j];
                EXPECT_TRUE(
                    apart(recess, {b.x - m, b.y - m, b.x + b.width + m, b.y + b.height + m}))
                    << b.module;
            }
        }
    }
}

}  // namespace
