/*
 * Validates one window's gauges together in this process and tallies findings per gauge. A Soak
 * object runs the phases in a fixed order: soak rounds that each open a fresh Panel with a
 * generated traffic world, draw and click, then kill and unload it; then, if enabled, hostile
 * values sent to all variables with no traffic world; then, if churn drawings are asked for, a
 * traffic world whose aircraft change before every drawing. Each phase opens its own panels
 * through openPanel. The report's gauge list is filled once, from the first panel, and later
 * panels are matched to it by index.
 */
#include "panel_validation.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <set>

#include "gauge_records.h"
#include "panel.h"
#include "scenario_world.h"
#include "validator.h"

namespace panelhost {

namespace {

// At most this many finding lines are kept per gauge, but the counters still count every error.
constexpr size_t FindingsKept = 5;
// Bounds the scan of a mouse list that has no AreaEnd entry within reach.
constexpr int MaxMouseAreas = 1024;
// Memory is measured after this round, and again after the last.
constexpr int EarlyRound = 5;
constexpr int DrawingsPerChurnWorld = 250;
constexpr int MaxChurnAircraft = 300;

// Falls back to the mouse list in a version-800 header when the host reports none. It keeps only
// buttons with a handler, a positive width and height and a non-zero event mask, because
// clickSomewhere takes a modulo by the width, the height and the number of mask bits.
std::vector<MouseArea*> buttonsOf(PanelHost& host) {
    std::vector<MouseArea*> buttons;
    MouseArea* list = host.mouseList();
    if (!list && host.headerVersion() == HeaderVersion800)
        list = reinterpret_cast<GaugeHeader800*>(host.gauge())->mouseList;
    for (int i = 0; list && i < MaxMouseAreas && list[i].areaType != AreaEnd; ++i)
        if (list[i].areaType == AreaButton && list[i].onMouse && list[i].width > 0 &&
            list[i].height > 0 && list[i].eventMask != 0)
            buttons.push_back(&list[i]);
    return buttons;
}

class Soak {
public:
    Soak(const PanelWindow& window, const PanelValidationOptions& options,
         void (*progress)(const std::string&))
        : window_(window), options_(options), progress_(progress), random_(options.seed) {}

    PanelValidationReport run() {
        for (int round = 1; round <= options_.rounds; ++round) {
            soakRound(round);
            // With the default 50 rounds the early sample is taken after round 5. With 3 rounds it
            // is taken after round 3, the same point as the last sample.
            if (round == std::min(EarlyRound, options_.rounds))
                report_.privateBytesEarly = privateBytes();
        }
        report_.privateBytesLast = privateBytes();
        // The growth is counted from the early sample, so memory taken in the first rounds does
        // not count against the panel.
        report_.memoryGrew =
            report_.privateBytesLast - report_.privateBytesEarly > MemoryGrowthLimitBytes;
        say("soak: " + std::to_string(report_.rounds) + " rounds, " +
            std::to_string(report_.drawings) + " drawings of the whole window");
        if (options_.hostileValues) hostileRound();
        if (options_.churnDrawings > 0) churnRound();
        return std::move(report_);
    }

private:
    // The window's gauges in a fresh panel; the findings list gets one entry per gauge.
    std::unique_ptr<Panel> openPanel(std::unique_ptr<TrafficWorld> world) {
        auto panel = std::make_unique<Panel>();
        if (world) panel->setTrafficWorld(std::move(world));
        // Works on a copy with its placeholders cleared, so window_ stays as given for every later
        // panel.
        PanelWindow copy = window_;
        copy.placeholders.clear();
        addGauges(copy, *panel);
        // Labels come from the first panel only. The other loops that index report_.gauges are
        // bounded by both the panel size and the list size.
        if (report_.gauges.empty())
            for (size_t i = 0; i < panel->size(); ++i) {
                GaugeFindings gauge;
                gauge.label = panel->gauge(i).gaugeLabel();
                report_.gauges.push_back(gauge);
            }
        // Each gauge of the new panel has its error list read from its first entry.
        errorsSeen_.assign(panel->size(), 0);
        panel->install();
        placeGauges(copy, *panel);
        return panel;
    }

    void find(GaugeFindings& gauge, const std::string& line) {
        if (gauge.findings.size() < FindingsKept) gauge.findings.push_back(line);
    }

    // The host errors each gauge has recorded since the last look, charged to it.
    void takeErrors(Panel& panel, bool hostilePhase, const std::string& when) {
        for (size_t i = 0; i < panel.size() && i < report_.gauges.size(); ++i) {
            GaugeFindings& gauge = report_.gauges[i];
            const std::vector<HostError>& errors = panel.gauge(i).hostErrors();
            // Advancing errorsSeen_ makes each error counted once across repeated calls on the
            // same panel.
            for (; errorsSeen_[i] < errors.size(); ++errorsSeen_[i]) {
                const HostError& error = errors[errorsSeen_[i]];
                if (hostilePhase)
                    ++gauge.hostileValueFaults;
                else if (error.kind == HostErrorKind::TextOverrun ||
                         error.kind == HostErrorKind::MissingTerminator ||
                         error.kind == HostErrorKind::RecordWrite)
                    ++gauge.bufferOverruns;
                else if (error.kind == HostErrorKind::GdiMisuse)
                    ++gauge.gdiMisuses;
                else if (error.kind == HostErrorKind::ThreadStart)
                    ++gauge.threadsStarted;
                else
                    ++gauge.otherHostErrors;
                find(gauge, when + ": " + error.text);
            }
        }
    }

    void clickSomewhere(Panel& panel) {
        // The caller checks for an empty panel first, since this takes a modulo by panel.size().
        const size_t index = random_() % panel.size();
        PanelHost& host = panel.gauge(index);
        const std::vector<MouseArea*> buttons = buttonsOf(host);
        if (buttons.empty()) return;
        const MouseArea& area = *buttons[random_() % buttons.size()];
        std::vector<uint32_t> bits;
        // Collects each set bit of the mask, and one of them is sent. For example, a mask of 0x6
        // gives {0x2, 0x4}.
        for (uint32_t bit = 1; bit != 0; bit <<= 1)
            if (area.eventMask & bit) bits.push_back(bit);
        // The click lands inside the area. For example, left 10 and width 4 give x from 10 to 13.
        host.click(area.left + static_cast<int>(random_() % static_cast<uint32_t>(area.width)),
                   area.top + static_cast<int>(random_() % static_cast<uint32_t>(area.height)),
                   bits[random_() % bits.size()]);
    }

    void closePanel(std::unique_ptr<Panel> panel, bool hostilePhase, const std::string& when) {
        // The kill comes first so that errors raised while killing are charged. Live GDI objects
        // are counted after the kill and before the unload.
        panel->kill();
        takeErrors(*panel, hostilePhase, when);
        for (size_t i = 0; i < panel->size() && i < report_.gauges.size(); ++i) {
            const int live = panel->gauge(i).liveGdiObjects();
            if (live <= 0) continue;
            report_.gauges[i].leakedGdiObjects += live;
            find(report_.gauges[i], when + ": " + std::to_string(live) +
                                        " GDI objects alive after the gauge was killed");
        }
        panel->unload();
    }

    void soakRound(int round) {
        std::unique_ptr<Panel> panel = openPanel(
            std::make_unique<ScenarioWorld>(generatedScenario(options_.seed + round, 30)));
        for (int drawing = 0; drawing < options_.drawingsPerRound; ++drawing) {
            panel->cycle();
            if (panel->size() > 0) clickSomewhere(*panel);
        }
        report_.drawings += options_.drawingsPerRound;
        closePanel(std::move(panel), false, "round " + std::to_string(round));
        ++report_.rounds;
    }

    // Every variable any gauge reads, at each value a gauge must survive, all at once.
    void hostileRound() {
        std::unique_ptr<Panel> panel = openPanel(nullptr);
        panel->cycle();
        std::set<uint32_t> variables;
        for (size_t i = 0; i < panel->size(); ++i)
            for (uint32_t id : panel->gauge(i).boundVariables()) variables.insert(id);
        // Errors raised before any hostile value is set are charged as ordinary errors, so
        // hostileValueFaults counts only what follows the values.
        takeErrors(*panel, false, "before the hostile values");
        const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 1e300,
                                 -1e300,
                                 std::numeric_limits<double>::denorm_min(),
                                 4294967296.0,
                                 -2147483649.0,
                                 0.0};
        // Every bound variable gets the same value, then three drawings with clicks follow, before
        // the next value replaces it.
        for (double value : values) {
            for (uint32_t id : variables) panel->setVariable(id, value);
            for (int drawing = 0; drawing < 3; ++drawing) {
                panel->cycle();
                if (panel->size() > 0) clickSomewhere(*panel);
            }
            takeErrors(*panel, true, "all variables " + std::to_string(value));
        }
        // Errors raised while the panel is killed here are also counted as hostile-value faults.
        closePanel(std::move(panel), true, "hostile values");
        say("hostile values: " + std::to_string(variables.size()) + " variables, " +
            std::to_string(std::size(values)) + " values");
    }

    // A traffic world that changes under every gauge: before each drawing the aircraft are a
    // new pick from a pool, and the layout is made anew. A world keeps every layout it made
    // until it goes, so each lasts DrawingsPerChurnWorld drawings.
    void churnRound() {
        // The pool is built once from the base seed, and every world in this phase starts from it.
        const Scenario pool = generatedScenario(options_.seed, MaxChurnAircraft);
        for (int done = 0; done < options_.churnDrawings;) {
            auto world = std::make_unique<ScenarioWorld>(pool);
            ScenarioWorld* live = world.get();
            std::unique_ptr<Panel> panel = openPanel(std::move(world));
            // Splits the drawings into worlds. For example, 2000 drawings give eight worlds of
            // 250, and 600 give 250, 250 and 100.
            const int drawings = std::min(DrawingsPerChurnWorld, options_.churnDrawings - done);
            for (int drawing = 0; drawing < drawings; ++drawing) {
                Scenario& scenario = live->scenario();
                scenario.aircraft.clear();
                // Picks from 0 to 60 aircraft with a stride of 7 through the pool. With a pool of
                // 300, first = 295 and count = 3, the picks are 295, 2 and 9.
                const size_t count = random_() % 61;
                const size_t first = random_() % pool.aircraft.size();
                for (size_t i = 0; i < count; ++i)
                    scenario.aircraft.push_back(
                        pool.aircraft[(first + i * 7) % pool.aircraft.size()]);
                std::string error;
                live->rebuild(error);
                panel->cycle();
                if (panel->size() > 0) clickSomewhere(*panel);
            }
            done += drawings;
            closePanel(std::move(panel), false, "traffic churn, drawing " + std::to_string(done));
        }
        say("traffic churn: " + std::to_string(options_.churnDrawings) + " drawings");
    }

    void say(const std::string& line) {
        if (progress_) progress_(line);
    }

    const PanelWindow& window_;
    PanelValidationOptions options_;
    void (*progress_)(const std::string&);
    std::mt19937 random_;
    PanelValidationReport report_;
    std::vector<size_t> errorsSeen_;
};

}  // namespace

// Only the six counters decide this; the finding lines are not looked at.
bool GaugeFindings::clean() const {
    return leakedGdiObjects == 0 && gdiMisuses == 0 && bufferOverruns == 0 && threadsStarted == 0 &&
           hostileValueFaults == 0 && otherHostErrors == 0;
}

// Memory growth fails the whole panel, even when every gauge is clean.
bool PanelValidationReport::clean() const {
    if (memoryGrew) return false;
    for (const GaugeFindings& gauge : gauges)
        if (!gauge.clean()) return false;
    return true;
}

PanelValidationReport validatePanelWindow(const PanelWindow& window,
                                          const PanelValidationOptions& options,
                                          void (*progress)(const std::string& line)) {
    // A temporary Soak runs once, and its report is moved out.
    return Soak(window, options, progress).run();
}

}  // namespace panelhost
