// gaugebench.exe: what the gauges cost in the panel host. Prints, in microseconds, one drawing
// cycle of each module; the traffic map's event 10 among 0, 62, 310 and 620 aircraft; and the
// traffic map's own overhead: event 10 beside a replay of the host and GDI calls that drawing
// makes, measured in turns in one run; and the sample aircraft's main window drawn as a panel
// (its gauges' cycles and the composition of its picture) beside the sum of the same gauges'
// cycles each alone, in turns in one run.
//
//   gaugebench MODULE_DIR SCENARIO_DIR [--quick] [--calls FILE]
//
// --quick takes fewer runs; --calls writes the GDI calls of the recorded drawing as text.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "call_recorder.h"
#include "host_paths.h"
#include "host_traffic.h"
#include "panel.h"
#include "panel_host.h"
#include "scenario_world.h"

using namespace panelhost;
using gaugebench::CallRecorder;

namespace {

double ticksPerMicrosecond() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1e6;
}

double nowMicroseconds() {
    static const double perMicrosecond = ticksPerMicrosecond();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / perMicrosecond;
}

struct Figures {
    double median = 0, low = 0, high = 0;  // median and the 10th and 90th percentiles
    size_t samples = 0;
};

Figures figuresOf(std::vector<double> samples) {
    Figures f;
    if (samples.empty()) return f;
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    f.median = n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2;
    f.low = samples[n / 10];
    f.high = samples[n - 1 - n / 10];
    f.samples = n;
    return f;
}

void printFigures(const char* what, const Figures& f) {
    std::printf("%-34s median %9.1f us   p10 %9.1f   p90 %9.1f   (%zu runs)\n", what, f.median,
                f.low, f.high, f.samples);
}

bool reportHostErrors(const PanelHost& host, const std::string& what) {
    for (const std::string& e : host.errors())
        std::fprintf(stderr, "gaugebench: %s: host error: %s\n", what.c_str(), e.c_str());
    return host.errors().empty();
}

// One drawing cycle (event 10 where the gauge has one, update, generate, draw) of a module.
bool benchCycle(const std::string& moduleDir, const std::string& module,
                const std::string& scenarioFile, int runs) {
    PanelHost host;
    std::string error;
    if (!scenarioFile.empty()) {
        std::unique_ptr<ScenarioWorld> world = ScenarioWorld::fromFile(scenarioFile, error);
        if (!world) {
            std::fprintf(stderr, "gaugebench: %s\n", error.c_str());
            return false;
        }
        world->scenario().motion = false;
        host.setTrafficWorld(std::move(world));
    }
    if (!host.load(moduleDir + "/" + module + ".gau", error)) {
        std::fprintf(stderr, "gaugebench: %s\n", error.c_str());
        return false;
    }
    host.installGauge();
    host.setVariable(267, 4);  // the engine gauge: four engines
    for (int i = 0; i < 10; ++i) host.cycle();
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        host.clearCalls();
        const double start = nowMicroseconds();
        host.cycle();
        samples.push_back(nowMicroseconds() - start);
    }
    printFigures((module + " drawing cycle").c_str(), figuresOf(samples));
    host.killGauge();
    const bool clean = reportHostErrors(host, module);
    host.unload();
    return clean;
}

Scenario trafficScenario(int aircraftCount) {
    Scenario scenario;
    scenario.user.name = "Own ship";
    scenario.user.ident = "GOWNR";
    scenario.user.latitudeDeg = 51.4706;
    scenario.user.longitudeDeg = -0.4619;
    scenario.user.altitudeFt = 83;
    scenario.user.comMhz = 118.5;
    scenario.user.onGround = true;
    scenario.motion = false;
    scenario.generate.count = aircraftCount;
    scenario.generate.seed = 7;
    scenario.generate.centreLatitudeDeg = scenario.user.latitudeDeg;
    scenario.generate.centreLongitudeDeg = scenario.user.longitudeDeg;
    scenario.generate.radiusNm = 40;
    return scenario;
}

// The host calls of one drawing, replayed from the world's counters: as many list steps and
// property reads of each property and unit, spread over the aircraft in list order.
class HostCallReplay {
public:
    HostCallReplay(ScenarioWorld& world, const TrafficCounters& counts) : counts_(counts) {
        user_ = world.userObject();
        getNext_ = ScenarioWorld::getNextObjectFunction(world.scenario().hostile.listCalls);
        for (size_t i = 0; i < world.scenario().aircraft.size(); ++i)
            objects_.push_back(world.aiObject(i));
        if (objects_.empty()) objects_.push_back(user_);
    }

    void run() const {
        SimObject* object = user_;
        for (int i = 0; i < counts_.getNextObjectCalls; ++i) {
            auto* next = static_cast<SimObject*>(callHostFunction1(getNext_, object->objectId));
            object = next != nullptr && next->objectId != 0 ? next : user_;
        }
        const SimObjectMethods* methods = user_->methods;
        size_t k = 0;
        for (const auto& [key, count] : counts_.numberReadsByPropertyAndUnit) {
            for (int i = 0; i < count; ++i) {
                double result = 0;
                methods->readNumberProperty(objects_[k++ % objects_.size()], key.first, key.second,
                                            &result);
            }
        }
        char buffer[hostlayout::TextReadBufferSize];
        for (const auto& [property, count] : counts_.textReadsByProperty) {
            for (int i = 0; i < count; ++i)
                methods->readTextProperty(objects_[k++ % objects_.size()], property, buffer,
                                          sizeof buffer);
        }
    }

private:
    TrafficCounters counts_;
    SimObject* user_ = nullptr;
    HostFunction getNext_ = nullptr;
    std::vector<SimObject*> objects_;
};

struct TrafficFigures {
    Figures event10;
    Figures replay;     // GDI and host calls replayed
    Figures gdiReplay;  // the GDI part alone
    int gdiCalls = 0;
    int hostCalls = 0;
};

// Event 10 of the traffic map among `aircraftCount` aircraft; with `withReplay`, in turns with
// a replay of the calls one of its drawings made.
bool benchTrafficEvent(const std::string& moduleDir, int aircraftCount, int runs, bool withReplay,
                       TrafficFigures& out, const std::string& callsFile = "") {
    PanelHost host;
    std::string error;
    auto world = std::make_unique<ScenarioWorld>(trafficScenario(aircraftCount));
    ScenarioWorld* w = world.get();
    host.setTrafficWorld(std::move(world));
    if (!host.load(moduleDir + "/vistrak.gau", error)) {
        std::fprintf(stderr, "gaugebench: %s\n", error.c_str());
        return false;
    }
    host.installGauge();
    for (int i = 0; i < 10; ++i) host.cycle();
    // The event routine is called straight, so that the world's checks after every event (the
    // host's, not the module's) stay out of the figure.
    auto* header = reinterpret_cast<GaugeHeader800*>(host.gauge());
    auto event10 = [&] { header->eventRoutine(host.gauge(), 10, 0); };

    CallRecorder recorder;
    std::unique_ptr<HostCallReplay> hostReplay;
    if (withReplay) {
        recorder.attach(host.module());
        host.clearCalls();
        const int gdiBefore = host.gdiCallCount();
        w->resetCounters();
        recorder.start();
        event10();
        recorder.stop();
        if (!callsFile.empty()) {
            std::ofstream file(windowsPath(callsFile));
            file << recorder.describe();
        }
        // The host's own hooks go back in, so that the timed drawings pay nothing for the
        // recorder; the replay calls those hooks directly.
        recorder.detach();
        const TrafficCounters counts = w->counters();
        hostReplay = std::make_unique<HostCallReplay>(*w, counts);
        out.gdiCalls = static_cast<int>(recorder.calls().size());
        out.hostCalls = counts.getNextObjectCalls + counts.numberReads + counts.textReads;
        const int gdiMade = host.gdiCallCount() - gdiBefore;
        if (gdiMade != out.gdiCalls)
            std::fprintf(stderr, "gaugebench: the drawing made %d GDI calls, %d were recorded\n",
                         gdiMade, out.gdiCalls);
    }
    std::vector<double> eventSamples, replaySamples, gdiSamples;
    for (int i = 0; i < runs; ++i) {
        host.clearCalls();
        double start = nowMicroseconds();
        event10();
        eventSamples.push_back(nowMicroseconds() - start);
        if (!withReplay) continue;
        host.clearCalls();
        start = nowMicroseconds();
        recorder.replay();
        const double gdiDone = nowMicroseconds();
        hostReplay->run();
        const double end = nowMicroseconds();
        gdiSamples.push_back(gdiDone - start);
        replaySamples.push_back(end - start);
    }
    recorder.detach();
    out.event10 = figuresOf(eventSamples);
    out.replay = figuresOf(replaySamples);
    out.gdiReplay = figuresOf(gdiSamples);
    host.killGauge();
    const bool clean = reportHostErrors(host, "vistrak among " + std::to_string(aircraftCount));
    host.unload();
    return clean;
}

// The sample aircraft's main window (SampleAircraft/Panel/panel.cfg, Window00), its gauges at
// their places and natural sizes.
struct SampleGauge {
    const char* module;
    const char* gauge;
    int x, y, width, height;
};
const SampleGauge SampleWindow[] = {
    {"vistrak", "vis_trak", 25, 40, 280, 350},       {"Torvane", "Torvane", 335, 40, 128, 128},
    {"Brisvane", "SDK.Magnetos", 335, 214, 128, 55}, {"kelmora", "kelmora", 520, 40, 85, 21},
    {"kelbrin", "kelbrin", 520, 72, 85, 21},         {"kelvoss", "kelvoss", 520, 104, 85, 21},
    {"kelsard", "kelsard", 520, 136, 51, 21},        {"kelnith", "kelnith", 520, 168, 51, 21},
};

// What the window's gauges read: a marker, the readouts in flight.
const std::pair<uint32_t, double> SampleVariables[] = {
    {354, 2}, {10, 0}, {73, 1000}, {2, 243200}, {65, -1310}, {61, 250}, {156, 14000}};

struct CompositionFigures {
    Figures panel;        // the window: every gauge's cycle, then the composed picture
    Figures gauges;       // the same gauges' cycles, each alone, summed per turn
    Figures composition;  // of the window's time, the composed picture alone
};

// A copy of the modules in a folder of their own: a module file loaded twice is one module with
// one state (and one set of patched imports), so the gauges alone run from these copies.
bool copyModules(const std::string& moduleDir, std::string& copyDir) {
    char temp[MAX_PATH];
    if (GetTempPathA(sizeof temp, temp) == 0) return false;
    copyDir = std::string(temp) + "gaugebench-alone-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(copyDir.c_str(), nullptr);
    for (const SampleGauge& g : SampleWindow) {
        const std::string from = windowsPath(moduleDir + "/" + g.module + ".gau");
        const std::string to = copyDir + "\\" + g.module + ".gau";
        if (!CopyFileA(from.c_str(), to.c_str(), FALSE)) return false;
    }
    return true;
}

void removeCopies(const std::string& copyDir) {
    for (const SampleGauge& g : SampleWindow)
        DeleteFileA((copyDir + "\\" + g.module + ".gau").c_str());
    RemoveDirectoryA(copyDir.c_str());
}

std::unique_ptr<ScenarioWorld> stillWorld(const std::string& scenarioFile, std::string& error) {
    std::unique_ptr<ScenarioWorld> world = ScenarioWorld::fromFile(scenarioFile, error);
    if (world) world->scenario().motion = false;
    return world;
}

// The window as a panel and its gauges alone, both loaded at once and timed in turns (the
// order swapped every turn), so that a slow spell of the machine falls on both.
bool benchComposition(const std::string& moduleDir, const std::string& scenarioFile, int runs,
                      CompositionFigures& out) {
    std::string error, copyDir;
    if (!copyModules(moduleDir, copyDir)) {
        std::fprintf(stderr, "gaugebench: cannot copy the modules to %s\n", copyDir.c_str());
        removeCopies(copyDir);
        return false;
    }
    bool clean = true;
    {
        Panel panel;
        std::unique_ptr<ScenarioWorld> world = stillWorld(scenarioFile, error);
        if (!world) {
            std::fprintf(stderr, "gaugebench: %s\n", error.c_str());
            removeCopies(copyDir);
            return false;
        }
        panel.setTrafficWorld(std::move(world));
        panel.setKeepCalls(false);  // as a drawing without a call log; each gauge logs its own
        std::vector<std::unique_ptr<PanelHost>> alone;
        for (const SampleGauge& g : SampleWindow) {
            if (!panel.add(GaugeLine{moduleDir + "/" + g.module + ".gau", g.gauge, g.x, g.y,
                                     g.width, g.height},
                           error)) {
                std::fprintf(stderr, "gaugebench: %s\n", error.c_str());
                clean = false;
                break;
            }
            auto host = std::make_unique<PanelHost>();
            if (std::string(g.module) == "vistrak") {
                std::unique_ptr<ScenarioWorld> own = stillWorld(scenarioFile, error);
                if (own) host->setTrafficWorld(std::move(own));
            }
            if (!host->load(copyDir + "\\" + g.module + ".gau", error, g.gauge)) {
                std::fprintf(stderr, "gaugebench: %s\n", error.c_str());
                clean = false;
                break;
            }
            alone.push_back(std::move(host));
        }
        if (clean) {
            for (const auto& [id, value] : SampleVariables) {
                panel.setVariable(id, value);
                for (auto& host : alone) host->setVariable(id, value);
            }
            panel.install();
            for (auto& host : alone) host->installGauge();
            PanelPicture picture;  // the window's, kept from cycle to cycle as a host keeps it
            size_t composed = 0;   // keeps the composition from being optimised away
            std::vector<double> composeSamples;
            auto timePanel = [&] {
                panel.clearCalls();
                const double start = nowMicroseconds();
                panel.cycle();
                const double cycled = nowMicroseconds();
                panel.compose(picture);
                composed += picture.pixels.size();
                const double end = nowMicroseconds();
                composeSamples.push_back(end - cycled);
                return end - start;
            };
            auto timeAlone = [&] {
                double sum = 0;
                for (auto& host : alone) {
                    host->clearCalls();
                    const double start = nowMicroseconds();
                    host->cycle();
                    sum += nowMicroseconds() - start;
                }
                return sum;
            };
            for (int i = 0; i < 10; ++i) timePanel(), timeAlone();
            composeSamples.clear();  // the warm-up's do not count
            std::vector<double> panelSamples, aloneSamples;
            for (int i = 0; i < runs; ++i) {
                if (i % 2 == 0) {
                    panelSamples.push_back(timePanel());
                    aloneSamples.push_back(timeAlone());
                } else {
                    aloneSamples.push_back(timeAlone());
                    panelSamples.push_back(timePanel());
                }
            }
            out.panel = figuresOf(panelSamples);
            out.gauges = figuresOf(aloneSamples);
            out.composition = figuresOf(composeSamples);
            if (composed == 0) std::fprintf(stderr, "gaugebench: the window composed nothing\n");
            panel.kill();
            for (auto& host : alone) host->killGauge();
            for (size_t i = 0; i < panel.size(); ++i)
                clean = reportHostErrors(panel.gauge(i), "sample window") && clean;
            for (auto& host : alone) clean = reportHostErrors(*host, "sample gauge alone") && clean;
        }
        for (auto& host : alone) host->unload();
        panel.unload();
    }
    removeCopies(copyDir);
    return clean;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: gaugebench MODULE_DIR SCENARIO_DIR [--quick] "
                     "[--calls FILE]\n");
        return 1;
    }
    const std::string moduleDir = argv[1];
    const std::string scenarioDir = argv[2];
    bool quick = false;
    std::string callsFile;  // the GDI calls of one drawing among 620 aircraft, as text
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--quick") {
            quick = true;
        } else if (option == "--calls" && i + 1 < argc) {
            callsFile = argv[++i];
        } else {
            std::fprintf(stderr, "gaugebench: unknown option %s\n", option.c_str());
            return 1;
        }
    }
    const int cycleRuns = quick ? 30 : 300;
    const int eventRuns = quick ? 20 : 200;
    bool clean = true;

    std::printf(
        "== one drawing cycle in the panel host (update, generate, draw; event 10 first "
        "for version 800)\n");
    const char* const modules[] = {"vistrak", "varimon", "kelmora", "kelbrin", "kelvoss",
                                   "kelsard", "kelnith", "Torvane", "Brisvane"};
    for (const char* module : modules) {
        const std::string scenario =
            std::string(module) == "vistrak" ? scenarioDir + "/lively-airport.json" : "";
        clean = benchCycle(moduleDir, module, scenario, cycleRuns) && clean;
    }

    std::printf("== traffic map: event 10 by number of aircraft\n");
    const int counts[] = {0, 62, 310, 620};
    TrafficFigures byCount[4];
    for (int i = 0; i < 4; ++i) {
        clean = benchTrafficEvent(moduleDir, counts[i], eventRuns, false, byCount[i]) && clean;
        printFigures(("event 10 among " + std::to_string(counts[i]) + " aircraft").c_str(),
                     byCount[i].event10);
    }

    std::printf("== traffic map: event 10 beside a replay of its calls (620 aircraft)\n");
    TrafficFigures side;
    clean = benchTrafficEvent(moduleDir, 620, eventRuns, true, side, callsFile) && clean;
    printFigures("event 10", side.event10);
    printFigures("replay: GDI + host calls", side.replay);
    printFigures("replay: GDI calls alone", side.gdiReplay);
    std::printf("calls replayed: %d GDI, %d host (list steps and property reads)\n", side.gdiCalls,
                side.hostCalls);

    std::printf("== sample aircraft's main window (8 gauges) beside its gauges alone, in turns\n");
    CompositionFigures composition;
    clean =
        benchComposition(moduleDir, scenarioDir + "/lively-airport.json", cycleRuns, composition) &&
        clean;
    printFigures("window: cycles + composition", composition.panel);
    printFigures("  of which the composition", composition.composition);
    printFigures("its gauges alone, summed", composition.gauges);

    const double growth = byCount[3].event10.median / byCount[1].event10.median;
    const double overhead = side.event10.median / side.replay.median;
    std::printf("traffic map 620/62 ratio: %.2f (goal <= 11)\n", growth);
    std::printf("traffic map overhead ratio: %.3f (goal <= 1.10)\n", overhead);
    std::printf("sample window composition ratio: %.3f (goal <= 1.10)\n",
                composition.panel.median / composition.gauges.median);
    return clean ? 0 : 3;
}
