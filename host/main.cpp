// panelhost.exe: drives one gauge module from the command line and writes what it drew.
// Panel builders use it as a preview tool; the release step makes the gauge previews with it.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "command_line.h"
#include "host_paths.h"
#include "panel_host.h"
#include "scenario_world.h"

using namespace panelhost;

namespace {

// Codes the run can end with: an early return names the stage that failed, while the last two come
// from the end of main, where WriteFailed wins over HostErrors.
enum ExitCode { Success = 0, BadCommandLine = 1, LoadFailed = 2, HostErrors = 3, WriteFailed = 4, BadScenario = 5 };

// Writes one line per recorded service call: a "host:" prefix for calls the host made itself, the
// service, then each argument as eight hex digits; arguments {1, 255} give " 0x00000001
// 0x000000FF". The result is the stream's state after the last write, so a file that could not be
// opened also yields false.
bool writeLog(const PanelHost& host, const std::string& path) {
    std::ofstream out(windowsPath(path));
    for (const ServiceCall& call : host.calls()) {
        out << (call.byHost ? "host:" : "") << call.service;
        for (uint32_t arg : call.args) {
            char word[16];
            std::snprintf(word, sizeof word, " 0x%08X", static_cast<unsigned>(arg));
            out << word;
        }
        out << '\n';
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    CommandLine line;
    std::string error;
    // Skips argv[0], the program's own name.
    if (!parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line, error)) {
        std::fprintf(stderr, "panelhost: %s\n%s", error.c_str(), Usage);
        return BadCommandLine;
    }
    if (line.help) {
        std::fputs(Usage, stdout);
        return Success;
    }

    PanelHost host;
    host.setSurfaceEnabled(line.surfaceEnabled);
    host.setParameterText(line.parameterText);
    if (!line.scenarioFile.empty()) {
        std::unique_ptr<ScenarioWorld> world = ScenarioWorld::fromFile(line.scenarioFile, error);
        if (!world) {
            std::fprintf(stderr, "panelhost: %s\n", error.c_str());
            return BadScenario;
        }
        host.setTrafficWorld(std::move(world));
    }
    // Faults are set after the module is loaded and before installGauge, so calls made while
    // installing and during the actions count toward the chosen call number.
    if (!host.load(line.module, error)) {
        std::fprintf(stderr, "panelhost: %s\n", error.c_str());
        return LoadFailed;
    }
    for (const FaultRequest& fault : line.faults) {
        // Any routine the host refuses ends the run with BadCommandLine before the gauge is
        // installed.
        if (!host.failCall(fault.routine, fault.nth,
                           fault.fromThenOn ? FailMode::FromThenOn : FailMode::Once)) {
            std::fprintf(stderr, "panelhost: --fail %s: the host cannot fail that routine\n",
                         fault.routine.c_str());
            return BadCommandLine;
        }
    }
    host.installGauge();

    int status = Success;
    // Actions run in command-line order; a failed picture write does not stop the ones after it.
    for (const Action& action : line.actions) {
        switch (action.kind) {
            case Action::Set:
                host.setVariable(action.id, action.value);
                break;
            case Action::Cycles:
                // Cycles carries its repeat count in action.id.
                for (uint32_t i = 0; i < action.id; ++i) host.cycle();
                break;
            case Action::Click:
                // A click that hits no mouse area is only reported on stdout and does not change
                // the exit status.
                if (!host.click(action.x, action.y, action.id))
                    std::printf("click %d,%d: no mouse area there\n", action.x, action.y);
                break;
            case Action::Event:
                host.event(action.id);
                break;
            case Action::Png:
                // One cycle is run first when nothing has been plotted yet, so there is a drawing
                // to write.
                if (host.plotCount() == 0) host.cycle();
                if (!host.writePng(action.file)) {
                    std::fprintf(stderr, "panelhost: cannot write %s\n", action.file.c_str());
                    status = WriteFailed;
                }
                break;
        }
    }
    // Kill and unload come before the reports, so what they record is printed too.
    host.killGauge();
    host.unload();

    for (const InjectedFailure& failure : host.injectedFailures())
        std::printf("failed on purpose: %s, call %d\n", failure.routine.c_str(),
                    failure.callNumber);
    for (const MessageBoxCall& box : host.messageBoxes())
        std::printf("message box \"%s\": %s\n", box.caption.c_str(), box.text.c_str());
    if (!line.logFile.empty() && !writeLog(host, line.logFile)) {
        std::fprintf(stderr, "panelhost: cannot write %s\n", line.logFile.c_str());
        status = WriteFailed;
    }
    for (const std::string& problem : host.errors()) std::fprintf(stderr, "panelhost: host error: %s\n", problem.c_str());
    // Host errors change the status only while nothing else has failed; they are listed on stderr
    // in every case.
    if (status == Success && !host.errors().empty()) status = HostErrors;
    return status;
}
