// panelhost.exe: drives one gauge of a module from the command line, as a panel of one gauge,
// and writes what it drew.
// Panel builders use it as a preview tool; the release step makes the gauge previews with it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "hex_text.h"
#include "host_paths.h"
#include "panel.h"
#include "panel_host.h"
#include "scenario_world.h"
#include "validator.h"

using namespace panelhost;

namespace {

enum ExitCode {
    Success = 0,
    BadCommandLine = 1,
    LoadFailed = 2,
    HostErrors = 3,
    WriteFailed = 4,
    BadScenario = 5
};

// Every call in order (service calls, each event routine call before the calls it made as
// "host:Event CODE -> RESULT", file opens, message boxes ...).
bool writeLog(const PanelHost& host, const std::string& path) {
    std::ofstream out(windowsPath(path));
    out << host.callLog().text();
    out.flush();
    return static_cast<bool>(out);
}

// Whether every picture and the log can be written, before the gauge is driven.
bool outputsWritable(const CommandLine& line) {
    std::vector<std::string> files;
    for (const Action& action : line.actions)
        if (action.kind == Action::Png) files.push_back(action.file);
    if (!line.logFile.empty()) files.push_back(line.logFile);
    for (const std::string& file : files) {
        const std::string reason = unwritableReason(file);
        if (!reason.empty()) {
            std::fprintf(stderr, "panelhost: cannot write %s: %s\n", file.c_str(), reason.c_str());
            return false;
        }
    }
    return true;
}

// --event needs the version-800 event routine; a version-610 gauge has none.
bool eventsAnswered(const CommandLine& line, PanelHost& host) {
    auto* header = reinterpret_cast<GaugeHeader800*>(host.gauge());
    if (host.headerVersion() == 800 && header && header->eventRoutine) return true;
    for (const Action& action : line.actions) {
        if (action.kind != Action::Event) continue;
        std::fprintf(stderr, "panelhost: --event %u: gauge %s (version %u) has no event routine\n",
                     static_cast<unsigned>(action.id),
                     host.gauge() && host.gauge()->gaugeName ? host.gauge()->gaugeName : "?",
                     static_cast<unsigned>(host.headerVersion()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The validator's sub-commands take their own arguments.
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "validate") return runValidateCommand({argv + 2, argv + argc});
    if (command == "validate-one") return runValidateOneCommand({argv + 2, argv + argc});

    CommandLine line;
    std::string error;
    if (!parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line, error)) {
        std::fprintf(stderr, "panelhost: %s\n%s", error.c_str(), UsageHint);
        return BadCommandLine;
    }
    if (line.help) {
        std::fputs(Usage, stdout);
        return Success;
    }

    if (!outputsWritable(line)) return WriteFailed;

    // A panel of one gauge, at its own size unless --size gives another.
    Panel panel;
    if (!line.scenarioFile.empty()) {
        std::unique_ptr<ScenarioWorld> world = ScenarioWorld::fromFile(line.scenarioFile, error);
        if (!world) {
            std::fprintf(stderr, "panelhost: %s\n", error.c_str());
            return BadScenario;
        }
        panel.setTrafficWorld(std::move(world));
    }
    if (!panel.add(
            GaugeLine{modulePathForWindows(line.module), line.gauge, 0, 0, line.width, line.height},
            error)) {
        std::fprintf(stderr, "panelhost: %s\n", error.c_str());
        return LoadFailed;
    }
    PanelHost& host = panel.gauge(0);
    host.setSurfaceEnabled(line.surfaceEnabled);
    host.setParameterText(line.parameterText);
    if (!eventsAnswered(line, host)) return BadCommandLine;
    for (const FaultRequest& fault : line.faults) {
        if (!host.failCall(fault.routine, fault.nth,
                           fault.fromThenOn ? FailMode::FromThenOn : FailMode::Once)) {
            std::fprintf(stderr, "panelhost: --fail %s: the host cannot fail that routine\n",
                         fault.routine.c_str());
            return BadCommandLine;
        }
    }
    host.installGauge();

    int status = Success;
    uint32_t cyclesRun = 0;  // drawing cycles so far, for --png-every
    int framesWritten = 0;
    for (const Action& action : line.actions) {
        switch (action.kind) {
            case Action::Set:
                host.setVariable(action.id, action.value);
                break;
            case Action::Cycles:
                for (uint32_t i = 0; i < action.id; ++i) {
                    panel.cycle();
                    if (line.pngEvery == 0 || ++cyclesRun % line.pngEvery != 0) continue;
                    char number[16];
                    std::snprintf(number, sizeof number, "%04d", ++framesWritten);
                    const std::string frame = line.pngFramePrefix + number + ".png";
                    if (!panel.writePng(frame)) {
                        std::fprintf(stderr, "panelhost: cannot write %s\n", frame.c_str());
                        status = WriteFailed;
                    }
                }
                break;
            case Action::Click: {
                bool taken = false;
                panel.click(action.x, action.y, action.id, taken);
                if (!taken) std::printf("click %d,%d: no mouse area there\n", action.x, action.y);
                break;
            }
            case Action::Event:
                std::printf("event %u: the gauge returned %u\n", static_cast<unsigned>(action.id),
                            static_cast<unsigned>(host.event(action.id)));
                break;
            case Action::Png:
                if (host.plotCount() == 0) panel.cycle();
                errno = 0;
                if (!panel.writePng(action.file)) {
                    const char* reason = errno != 0 ? std::strerror(errno) : "nothing was drawn";
                    std::fprintf(stderr, "panelhost: cannot write %s: %s\n", action.file.c_str(),
                                 reason);
                    status = WriteFailed;
                }
                break;
        }
    }
    panel.kill();
    panel.unload();

    for (const InjectedFailure& failure : host.injectedFailures())
        std::printf("failed on purpose: %s, call %d\n", failure.routine.c_str(),
                    failure.callNumber);
    for (const MessageBoxCall& box : host.messageBoxes())
        std::printf("message box \"%s\": %s\n", box.caption.c_str(), box.text.c_str());
    errno = 0;
    if (!line.logFile.empty() && !writeLog(host, line.logFile)) {
        std::fprintf(stderr, "panelhost: cannot write %s: %s\n", line.logFile.c_str(),
                     errno != 0 ? std::strerror(errno) : "the write failed");
        status = WriteFailed;
    }
    for (const std::string& problem : host.errors())
        std::fprintf(stderr, "panelhost: host error: %s\n", problem.c_str());
    if (status == Success && !host.errors().empty()) status = HostErrors;
    return status;
}
