// The nine gauges in one panel, placed as the release's sample panel places them: each drawn
// exactly as it is drawn alone through 1,000 drawing cycles with clicks on every mouse area,
// every call charged to the gauge that made it, nothing left alive at unload. Then the
// panel's own rules: a second line for a gauge, scaled rectangles and the mouse at them.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "module_test.h"
#include "panel.h"
#include "panelhost_program.h"
#include "scaling.h"
#include "scenario_world.h"
#include "temporary_folder.h"

namespace {

using namespace moduletest;
using panelhost::GaugeLine;
using panelhost::Panel;
using panelhost::PanelHost;

const std::string Scenario = std::string(SCENARIO_DIR) + "/lively-airport.json";

// The sample panel's window: module, x, y at the gauges' own sizes.
const std::vector<GaugeLine> SamplePanel = {
    {modulePath("vistrak"), "vis_trak", 0, 0, 0, 0},
    {modulePath("varimon"), "VARIMON", 290, 0, 0, 0},
    {modulePath("Torvane"), "Torvane", 290, 330, 0, 0},
    {modulePath("Brisvane"), "SDK.Magnetos", 428, 330, 0, 0},
    {modulePath("kelmora"), "kelmora", 626, 0, 0, 0},
    {modulePath("kelbrin"), "kelbrin", 626, 31, 0, 0},
    {modulePath("kelvoss"), "kelvoss", 626, 62, 0, 0},
    {modulePath("kelsard"), "kelsard", 626, 93, 0, 0},
    {modulePath("kelnith"), "kelnith", 626, 124, 0, 0},
};

constexpr int Cycles = 1000;

std::unique_ptr<panelhost::ScenarioWorld> airport() {
    std::string error;
    auto world = panelhost::ScenarioWorld::fromFile(Scenario, error);
    EXPECT_TRUE(world) << error;
    return world;
}

// The simulator state at a cycle: every gauge's variables move through their ranges.
struct Setting {
    uint32_t id;
    double value;
};
std::vector<Setting> stateAt(int cycle) {
    const double t = cycle;
    return {
        {354, static_cast<double>(cycle / 50 % 4)},  // marker lamps: none, outer, middle, inner
        {10, static_cast<double>(cycle / 120 % 2)},  // readout colour set
        {73, 30.0 * t},                              // altitude, m
        {2, 256.0 * 12.0},                           // ground elevation
        {65, 256.0 * (t - 500.0) / 20.0},            // vertical speed
        {61, t / 3.0},                               // airspeed
        {156, 16384.0 * t / 600.0},                  // torque
        {267, 4.0},                                  // engines
        {135, 25.0 * t},                             // engine 1 speed
        {147, 100.0 + t / 5.0},                      // engine 1 oil temperature
        {144, 1000.0 + t},                           // engine 1 exhaust gas
        {81, static_cast<double>(cycle % 360)},      // heading
    };
}

// A click on one mouse area: its middle, with the first event it takes.
struct AreaClick {
    int x;
    int y;
    uint32_t flags;
};

std::vector<AreaClick> areaClicks(PanelHost& host) {
    std::vector<AreaClick> clicks;
    MouseArea* list = host.mouseList();
    for (int i = 0; list && i < 1024 && list[i].areaType != AreaEnd; ++i) {
        const MouseArea& area = list[i];
        if (area.areaType != AreaButton || !area.onMouse || area.eventMask == 0) continue;
        const uint32_t flags = (area.eventMask & MouseLeftClick)
                                   ? MouseLeftClick
                                   : area.eventMask & (~area.eventMask + 1);  // lowest bit
        clicks.push_back({area.left + area.width / 2, area.top + area.height / 2, flags});
    }
    return clicks;
}

// The click (if any) a gauge gets before drawing `cycle`: its areas in turn, one every third
// cycle, so that 1,000 cycles reach every area many times.
const AreaClick* clickAt(const std::vector<AreaClick>& clicks, int cycle) {
    if (clicks.empty() || cycle % 3 != 0) return nullptr;
    return &clicks[static_cast<size_t>(cycle / 3) % clicks.size()];
}

uint64_t drawingHash(const PanelHost& host) {
    uint64_t hash = 1469598103934665603ull;
    for (int y = 0; y < host.height(); ++y)
        for (int x = 0; x < host.width(); ++x) {
            hash ^= host.pixel(x, y);
            hash *= 1099511628211ull;
        }
    return hash;
}

// The module's image in memory, to tell whose element tree a service call names.
bool inModule(HMODULE module, uint32_t address) {
    const auto base = reinterpret_cast<uint32_t>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(module);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        reinterpret_cast<const char*>(module) + dos->e_lfanew);
    return address >= base && address < base + nt->OptionalHeader.SizeOfImage;
}

void expectClean(const PanelHost& host, const std::string& label) {
    EXPECT_EQ(host.liveGdiObjects(), 0) << label << ": GDI objects alive after unload";
    EXPECT_TRUE(host.errors().empty()) << label << ": host errors:\n" << joined(host.errors());
}

class PanelTest : public ModuleTest {};

TEST_F(PanelTest, NineGaugesDrawAsEachDrawsAlone) {
    Panel panel;
    panel.setTrafficWorld(airport());
    for (const GaugeLine& line : SamplePanel) {
        std::string reason;
        ASSERT_TRUE(panel.add(line, reason)) << reason;
    }
    for (const Setting& s : stateAt(0)) panel.setVariable(s.id, s.value);
    panel.install();
    std::vector<std::vector<AreaClick>> clicks;
    std::vector<HMODULE> modules;
    for (size_t g = 0; g < panel.size(); ++g) {
        clicks.push_back(areaClicks(panel.gauge(g)));
        modules.push_back(panel.gauge(g).module());
    }
    EXPECT_EQ(clicks[0].size(), 12u) << "the traffic map's keys and lamps";
    EXPECT_EQ(clicks[1].size(), 8u) << "the engine gauge's buttons";
    EXPECT_EQ(panel.width(), 711);
    EXPECT_EQ(panel.height(), 458);

    std::vector<std::vector<uint64_t>> panelDrawings(panel.size());
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        for (const Setting& s : stateAt(cycle)) panel.setVariable(s.id, s.value);
        for (size_t g = 0; g < panel.size(); ++g) {
            const AreaClick* click = clickAt(clicks[g], cycle);
            if (!click) continue;
            const GaugeLine rect = panel.rectangle(g);
            bool taken = false;
            ASSERT_EQ(panel.click(rect.x + click->x, rect.y + click->y, click->flags, taken),
                      static_cast<int>(g));
            ASSERT_TRUE(taken) << rect.module << " at " << click->x << "," << click->y;
        }
        panel.cycle();
        for (size_t g = 0; g < panel.size(); ++g)
            panelDrawings[g].push_back(drawingHash(panel.gauge(g)));
    }

    // Every service call names the gauge whose element tree it handles, and each gauge's
    // drawing cycle follows the one before it in panel order.
    std::vector<std::string> plotOrder;
    for (const panelhost::ServiceCall& call : panel.calls()) {
        size_t owner = panel.size();
        for (size_t g = 0; g < panel.size(); ++g)
            if (panel.gauge(g).gaugeLabel() == call.gauge) owner = g;
        ASSERT_LT(owner, panel.size()) << call.service << " names no gauge: " << call.gauge;
        if (!call.args.empty() && call.service.find("Elements") != std::string::npos) {
            EXPECT_TRUE(inModule(modules[owner], call.args[0]))
                << call.service << " charged to " << call.gauge;
        }
        if (call.service == "PlotElements") plotOrder.push_back(call.gauge);
    }
    ASSERT_EQ(plotOrder.size(), panel.size() * Cycles);
    for (size_t i = 0; i < plotOrder.size(); ++i)
        ASSERT_EQ(plotOrder[i], panel.gauge(i % panel.size()).gaugeLabel()) << "plot " << i;

    std::vector<std::string> labels;
    for (size_t g = 0; g < panel.size(); ++g) labels.push_back(panel.gauge(g).gaugeLabel());
    panel.kill();
    panel.unload();
    for (size_t g = 0; g < panel.size(); ++g) expectClean(panel.gauge(g), labels[g]);

    // Each gauge alone, in a process of gauges of its own, through the same cycles.
    for (size_t g = 0; g < SamplePanel.size(); ++g) {
        SCOPED_TRACE(labels[g]);
        PanelHost alone;
        if (g == 0) alone.setTrafficWorld(airport());
        std::string error;
        ASSERT_TRUE(alone.load(SamplePanel[g].module, error)) << error;
        for (const Setting& s : stateAt(0)) alone.setVariable(s.id, s.value);
        alone.installGauge();
        int differing = 0;
        int firstDiffering = -1;
        for (int cycle = 0; cycle < Cycles; ++cycle) {
            for (const Setting& s : stateAt(cycle)) alone.setVariable(s.id, s.value);
            if (const AreaClick* click = clickAt(clicks[g], cycle))
                alone.click(click->x, click->y, click->flags);
            alone.cycle();
            if (drawingHash(alone) != panelDrawings[g][static_cast<size_t>(cycle)]) {
                if (firstDiffering < 0) firstDiffering = cycle;
                ++differing;
            }
        }
        EXPECT_EQ(differing, 0) << "drawings differ from the panel's, first at cycle "
                                << firstDiffering;
        alone.killGauge();
        alone.unload();
        expectClean(alone, labels[g]);
    }
}

TEST_F(PanelTest, SecondLineForAGaugeIsReportedAndNotShown) {
    Panel panel;
    std::string reason;
    ASSERT_TRUE(panel.add({modulePath("Torvane"), "", 0, 0, 0, 0}, reason)) << reason;
    EXPECT_FALSE(panel.add({modulePath("Torvane"), "Torvane", 200, 0, 64, 64}, reason));
    EXPECT_TRUE(contains(reason, "Torvane!Torvane is in the panel already")) << reason;
    EXPECT_FALSE(panel.add({modulePath("nowhere"), "", 0, 0, 0, 0}, reason));
    EXPECT_FALSE(panel.add({modulePath("kelsard"), "kelnith", 0, 0, 0, 0}, reason));
    EXPECT_TRUE(contains(reason, "no gauge named \"kelnith\"")) << reason;
    ASSERT_EQ(panel.refused().size(), 3u);
    EXPECT_EQ(panel.refused()[0].line.x, 200);
    EXPECT_EQ(panel.size(), 1u);
    panel.install();
    panel.cycle();
    EXPECT_EQ(panel.width(), 128) << "the refused line takes no room";
}

TEST_F(PanelTest, GaugeAtAnotherSizeIsScaledAndClickedAtItsOwnPixels) {
    Panel panel;
    panel.setTrafficWorld(airport());
    std::string reason;
    // The traffic map at half its size, right of a readout at twice its size.
    ASSERT_TRUE(panel.add({modulePath("kelsard"), "", 0, 0, 102, 42}, reason)) << reason;
    ASSERT_TRUE(panel.add({modulePath("vistrak"), "", 110, 0, 140, 175}, reason)) << reason;
    panel.setVariable(61, 250.0);
    panel.install();
    panel.cycle();
    ASSERT_EQ(panel.width(), 250);
    ASSERT_EQ(panel.height(), 175);

    // The plus key (26,336 16 x 12 in the map's pixels) is at 13..20,168..173 on the half-size
    // map; a click there reaches the key's routine.
    PanelHost& map = panel.gauge(1);
    bool taken = false;
    EXPECT_EQ(panel.click(110 + 17, 168, MouseLeftClick, taken), 1);
    EXPECT_TRUE(taken);
    // Outside every rectangle, and on the readout's area that takes no clicks.
    EXPECT_EQ(panel.click(105, 10, MouseLeftClick, taken), -1);
    EXPECT_EQ(panel.click(50, 20, MouseLeftClick, taken), 0);
    EXPECT_FALSE(taken);
    panel.cycle();

    // The composed panel holds each drawing scaled to its rectangle, the last line on top.
    const std::vector<uint32_t> picture = panel.compose();
    auto own = [](const PanelHost& host) {
        std::vector<uint32_t> pixels(static_cast<size_t>(host.width()) * host.height());
        for (int y = 0; y < host.height(); ++y)
            for (int x = 0; x < host.width(); ++x)
                pixels[static_cast<size_t>(y) * host.width() + x] = host.pixel(x, y);
        return pixels;
    };
    const auto readout = panelhost::scalePicture(own(panel.gauge(0)), 51, 21, 102, 42);
    const auto half = panelhost::scalePicture(own(map), 280, 350, 140, 175);
    int wrong = 0;
    for (int y = 0; y < 175; ++y)
        for (int x = 0; x < 250; ++x) {
            uint32_t expected = 0;
            if (x >= 110)
                expected = half[static_cast<size_t>(y) * 140 + (x - 110)];
            else if (x < 102 && y < 42)
                expected = readout[static_cast<size_t>(y) * 102 + x];
            if (picture[static_cast<size_t>(y) * 250 + x] != expected) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    panel.kill();
    panel.unload();
    expectClean(panel.gauge(0), "kelsard");
    expectClean(panel.gauge(1), "vistrak");
}

// A picture kept from cycle to cycle: stale pixels are cleared once (the layout is new to it),
// then each composition equals a fresh one as the gauges change. Without the panel-wide call
// list, every gauge still keeps its own calls.
TEST_F(PanelTest, KeptPictureEqualsAFreshCompositionEveryCycle) {
    Panel panel;
    std::string reason;
    ASSERT_TRUE(panel.add({modulePath("Torvane"), "", 0, 0, 0, 0}, reason)) << reason;
    ASSERT_TRUE(panel.add({modulePath("kelsard"), "", 140, 10, 0, 0}, reason)) << reason;
    panel.setKeepCalls(false);
    panel.install();
    panelhost::PanelPicture kept;
    kept.pixels.assign(static_cast<size_t>(191) * 128, 0x00FF00FFu);  // stale, right size
    for (const double marker : {1.0, 2.0, 0.0}) {
        SCOPED_TRACE(marker);
        panel.setVariable(354, marker);
        panel.setVariable(61, 100 * marker);
        panel.cycle();
        panel.compose(kept);
        ASSERT_EQ(panel.width(), 191);
        ASSERT_EQ(panel.height(), 128);
        EXPECT_TRUE(kept.pixels == panel.compose());
        EXPECT_EQ(kept.pixels[static_cast<size_t>(100) * 191 + 160], 0u);  // below the readout
    }
    EXPECT_TRUE(panel.calls().empty());
    EXPECT_FALSE(panel.gauge(0).calls().empty());
    EXPECT_FALSE(panel.gauge(1).calls().empty());
    panel.kill();
    panel.unload();
    expectClean(panel.gauge(0), "Torvane");
    expectClean(panel.gauge(1), "kelsard");
}

// Scaling rules on small pictures whose answers are known.
TEST(Scaling, ShrinksByAreaAverageAndGrowsSmoothly) {
    // 4 x 2 -> 2 x 1: each output pixel the mean of a 2 x 2 block.
    const std::vector<uint32_t> blocks = {0x000000, 0x080808, 0x646464, 0x646464,
                                          0x101010, 0x181818, 0x646464, 0x646464};
    EXPECT_EQ(panelhost::scalePicture(blocks, 4, 2, 2, 1),
              (std::vector<uint32_t>{0x0C0C0C, 0x646464}));
    // 3 -> 2 across: thirds shared, 0,90,180 -> (0*2/3 + 90/3, 90/3 + 180*2/3) = 30, 150.
    EXPECT_EQ(panelhost::scalePicture({0x000000, 0x5A5A5A, 0xB4B4B4}, 3, 1, 2, 1),
              (std::vector<uint32_t>{0x1E1E1E, 0x969696}));
    // 2 -> 4 across: ends held, the middle blended a quarter and three quarters.
    EXPECT_EQ(panelhost::scalePicture({0x000000, 0x0000C8}, 2, 1, 4, 1),
              (std::vector<uint32_t>{0x000000, 0x000032, 0x000096, 0x0000C8}));
    // Channels stay apart; one size copies.
    const std::vector<uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
    EXPECT_EQ(panelhost::scalePicture(colours, 2, 2, 2, 2), colours);
    EXPECT_EQ(panelhost::scalePicture(colours, 2, 2, 1, 1), std::vector<uint32_t>{0x444D55});
    EXPECT_TRUE(panelhost::scalePicture(colours, 2, 2, 0, 3).empty());
}

TEST(PanelhostProgram, SizeDrawsTheGaugeAtThatSize) {
    TemporaryFolder folder;
    const std::string picture = folder.path() + "/small.png";
    const ProgramRun run =
        runProgram(PANELHOST_EXE, "\"" + modulePath("vistrak") + "\" --scenario \"" + Scenario +
                                      "\" --size 140,175 --cycles 2 --png \"" + picture + "\"");
    ASSERT_EQ(run.status, 0u) << run.output;
    std::ifstream in(panelhost::windowsPath(picture), std::ios::binary);
    std::vector<unsigned char> head(24);
    in.read(reinterpret_cast<char*>(head.data()), 24);
    ASSERT_TRUE(in) << "no picture written";
    auto word = [&](int at) {
        return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3];
    };
    EXPECT_EQ(word(16), 140);
    EXPECT_EQ(word(20), 175);

    const ProgramRun unknown =
        runProgram(PANELHOST_EXE, "\"" + modulePath("vistrak") + "\" --gauge VIS_TRAK");
    EXPECT_EQ(unknown.status, 2u);
    EXPECT_TRUE(
        contains(unknown.output, "no gauge named \"VIS_TRAK\"; the module has \"vis_trak\""))
        << unknown.output;
    for (const char* bad : {"140", "0,10", "10,x", "5000,10"}) {
        const ProgramRun refused = runProgram(
            PANELHOST_EXE, "\"" + modulePath("vistrak") + "\" --size " + std::string(bad));
        EXPECT_EQ(refused.status, 1u) << bad;
        EXPECT_TRUE(contains(refused.output, "--size")) << bad << ": " << refused.output;
    }
}

}  // namespace
