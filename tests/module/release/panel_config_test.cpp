// The sample panel configuration of the release: every module placed once, by the gauge name
// its Linkage carries, at the size the host draws it, inside its window and clear of the others.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "panel_host.h"
#include "release_files.h"

using namespace releasetest;
using moduletest::joined;

namespace {

// One gaugeNN= line of the sample as parsed. lineNumber is 1-based for messages, and module and
// gaugeName are the texts before and after the '!'.
struct GaugeLine {
    int lineNumber = 0;
    std::string module, gaugeName;
    int x = 0, y = 0, width = 0, height = 0;
    bool commented = false;  // a comment line stands right above it
};

// Everything readPanelConfig gathers. faults holds one message per malformed line, and the
// placement test stops if any is present.
struct PanelConfig {
    std::vector<GaugeLine> gauges;
    int windowWidth = 0, windowHeight = 0;
    std::vector<std::string> faults;
};

// Strips leading and trailing blanks and tabs. A line of only blanks becomes "".
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Reads line by line without any notion of sections. Any line starting with size_mm= sets the
// window size, and a later one overwrites an earlier one. Any line starting with gauge is read as
// a placement. A file that cannot be read gives no gauges, no faults and a 0 by 0 window.
PanelConfig readPanelConfig(const std::string& path) {
    PanelConfig config;
    const std::vector<std::string> lines = textLines(path);
    bool previousIsComment = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = trimmed(lines[i]);
        const std::string where = "line " + std::to_string(i + 1) + ": ";
        // sscanf stores numbers as they match, so size_mm=300,x keeps a width of 300 even though
        // the fault is recorded.
        if (line.rfind("size_mm=", 0) == 0 &&
            std::sscanf(line.c_str(), "size_mm=%d,%d", &config.windowWidth, &config.windowHeight) !=
                2)
            config.faults.push_back(where + "size_mm needs two numbers");
        if (line.rfind("gauge", 0) == 0) {
            GaugeLine gauge;
            gauge.lineNumber = static_cast<int>(i + 1);
            // Only the nearest non-blank line above counts, because the flag is updated at the end
            // of each iteration and only for non-empty lines.
            gauge.commented = previousIsComment;
            const size_t equals = line.find('='), bang = line.find('!'), comma = line.find(',');
            if (equals == std::string::npos || bang == std::string::npos ||
                comma == std::string::npos || !(equals < bang && bang < comma)) {
                config.faults.push_back(where +
                                        "expected gaugeNN=module!gauge, x, y, width, height");
            } else {
                gauge.module = line.substr(equals + 1, bang - equals - 1);
                gauge.gaugeName = line.substr(bang + 1, comma - bang - 1);
                // The extra %c catches trailing text. A clean line fills four fields and sscanf
                // returns 4. Anything after the fourth number makes it 5, and fewer numbers make
                // it less.
                char rest = 0;
                if (std::sscanf(line.c_str() + comma + 1, " %d , %d , %d , %d %c", &gauge.x,
                                &gauge.y, &gauge.width, &gauge.height, &rest) != 4)
                    config.faults.push_back(where + "expected four numbers after the gauge name");
                // A line with bad numbers is still kept as a gauge, so the counts in the placement
                // test include it as well as the fault.
                config.gauges.push_back(gauge);
            }
        }
        // Blank lines leave the flag unchanged, so a comment, then a blank line, then a gauge line
        // still counts as commented.
        if (!line.empty()) previousIsComment = line.rfind("//", 0) == 0;
    }
    return config;
}

// Defined before the INSTANTIATE below, which reads the file while this file's statics are
// initialized. Within one file, that order is what makes the path ready in time.
const std::string ConfigPath = sourcePath("docs/release/panel.cfg.sample");

TEST(PanelConfigSampleTest, PlacesEveryModuleOnceInsideItsWindowWithoutOverlap) {
    const PanelConfig config = readPanelConfig(ConfigPath);
    ASSERT_TRUE(config.faults.empty()) << joined(config.faults);
    ASSERT_GT(config.windowWidth, 0);
    ASSERT_GT(config.windowHeight, 0);
    // A multiset, so a module placed twice counts 2 and fails the exactly-once check instead of
    // collapsing into one entry.
    std::multiset<std::string> placed;
    for (const GaugeLine& gauge : config.gauges) placed.insert(gauge.module);
    for (const std::string& module : builtModules())
        EXPECT_EQ(placed.count(module), 1u) << module << " should be placed exactly once";
    // Catches lines for modules that are not built, which the per-module count cannot see.
    EXPECT_EQ(config.gauges.size(), builtModules().size());

    // j starts past i, so each pair of gauges is checked once.
    for (size_t i = 0; i < config.gauges.size(); ++i) {
        const GaugeLine& a = config.gauges[i];
        SCOPED_TRACE("line " + std::to_string(a.lineNumber) + ": " + a.module);
        EXPECT_TRUE(a.commented) << "each gauge line has a comment above it";
        EXPECT_GE(a.x, 0);
        EXPECT_GE(a.y, 0);
        EXPECT_LE(a.x + a.width, config.windowWidth);
        EXPECT_LE(a.y + a.height, config.windowHeight);
        for (size_t j = i + 1; j < config.gauges.size(); ++j) {
            const GaugeLine& b = config.gauges[j];
            // Two rectangles are apart when one lies wholly left of, right of, above or below the
            // other. Touching edges, such as a.x + a.width == b.x, count as apart.
            const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << "overlaps " << b.module << " (line " << b.lineNumber << ")";
        }
    }
}

// Each gauge line against the module itself, loaded and drawn by the host.
class PanelConfigGaugeTest : public moduletest::ModuleTest,
                             public ::testing::WithParamInterface<GaugeLine> {};

// Loads the module the line names and compares the gauge name it carries. It then installs the
// gauge and runs one cycle before reading the host's width and height, which must match the line's
// numbers.
TEST_P(PanelConfigGaugeTest, NamesTheModulesGaugeAtItsNaturalSize) {
    const GaugeLine& line = GetParam();
    ASSERT_NO_FATAL_FAILURE(loadModule(moduletest::modulePath(line.module)));
    ASSERT_NE(host.gauge(), nullptr);
    ASSERT_NE(host.gauge()->gaugeName, nullptr);
    EXPECT_EQ(std::string(host.gauge()->gaugeName), line.gaugeName);
    host.installGauge();
    host.cycle();
    EXPECT_EQ(host.width(), line.width);
    EXPECT_EQ(host.height(), line.height);
}

// Parses the sample again during test registration, faults and all, since this test does not look
// at faults. Each test is named by the line's module.
INSTANTIATE_TEST_SUITE_P(SampleLines, PanelConfigGaugeTest,
                         ::testing::ValuesIn(readPanelConfig(ConfigPath).gauges),
                         [](const auto& info) { return info.param.module; });

}  // namespace
