// panelhost.exe: drives one gauge of a module from the command line, as a panel of one gauge,
// and writes what it drew.
// Panel builders use it as a preview tool; the release step makes the gauge previews with it.
#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "panel.h"
#include "panel_command.h"
#include "panel_host.h"
#include "run_report.h"
#include "scenario_world.h"
#include "validator.h"
#include "wide_text.h"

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

int wmain(int argc, wchar_t** wideArgv) {
    // Arguments arrive as wide text and are UTF-8 from here on; so is what is printed.
    std::vector<std::string> argv;
    for (int i = 0; i < argc; ++i) argv.push_back(utf8Of(wideArgv[i]));
    SetConsoleOutputCP(CP_UTF8);
    // The validator's sub-commands take their own arguments.
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "validate" && validatesPanel({argv.begin() + 2, argv.end()}))
        return runPanelValidateCommand({argv.begin() + 2, argv.end()});
    if (command == "validate") return runValidateCommand({argv.begin() + 2, argv.end()});
    if (command == "validate-one") return runValidateOneCommand({argv.begin() + 2, argv.end()});
    if (command == "panel") return runPanelCommand({argv.begin() + 2, argv.end()});

    CommandLine line;
    std::string error;
    if (!parseCommandLine(std::vector<std::string>(argv.begin() + 1, argv.end()), line, error)) {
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
    panel.setKeepCalls(false);  // the log is the gauge's own, kept by its host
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
    if (!setFaults(line, host)) return BadCommandLine;
    host.installGauge();

    int status = Success;
    uint32_t cyclesRun = 0;  // drawing cycles so far, for --png-every
    uint32_t framesWritten = 0;
    const int digits = frameDigits(frameCount(line));
    for (const Action& action : line.actions) {
        if (status == WriteFailed) break;  // a file that cannot be written ends the run
        switch (action.kind) {
            case Action::Set:
                host.setVariable(action.id, action.value);
                break;
            case Action::Cycles:
                for (uint32_t i = 0; i < action.id && status != WriteFailed; ++i) {
                    panel.cycle();
                    if (line.pngEvery == 0 || ++cyclesRun % line.pngEvery != 0) continue;
                    const std::string frame =
                        frameFileName(line.pngFramePrefix, ++framesWritten, digits);
                    if (!writeAndSay(
                            frame, [&] { return panel.writePng(frame); }, "write failed",
                            "; the run stops"))
                        status = WriteFailed;
                }
                break;
            case Action::Click: {
                bool taken = false;
                const int index = panel.click(action.x, action.y, action.id, taken);
                if (taken) break;
                // Told in the gauge's own pixels, as its mouse areas are laid out.
                const int gaugeX = index < 0 ? action.x : action.x * host.width() / panel.width();
                const int gaugeY = index < 0 ? action.y : action.y * host.height() / panel.height();
                std::printf("%s\n", missedClickText(host, gaugeX, gaugeY, action.id).c_str());
                break;
            }
            case Action::Event:
                std::printf("event %u: the gauge returned %u\n", static_cast<unsigned>(action.id),
                            static_cast<unsigned>(host.event(action.id)));
                break;
            case Action::Png:
                if (host.plotCount() == 0) panel.cycle();
                if (!writeAndSay(
                        action.file, [&] { return panel.writePng(action.file); },
                        "nothing was drawn"))
                    status = WriteFailed;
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
    if (line.verbose)
        for (const FileOpenRecord& open : host.fileOpens())
            std::printf("%s\n", fileOpenLine(open).c_str());
    if (!line.logFile.empty() &&
        !writeAndSay(
            line.logFile, [&] { return writeLog(host, line.logFile); }, "the write failed"))
        status = WriteFailed;
    for (const std::string& problem : host.errors())
        std::fprintf(stderr, "panelhost: host error: %s\n", problem.c_str());
    if (status == Success && !host.errors().empty()) status = HostErrors;
    return status;
}
