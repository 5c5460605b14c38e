// `panelhost panel`: one window of a panel file drawn as the simulator would show it, and the
// list of a file's windows and gauge lines.
#include "panel_command.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "command_line.h"
#include "hex_text.h"
#include "host_paths.h"
#include "panel.h"
#include "panel_window.h"
#include "run_report.h"
#include "scenario_world.h"
#include "wide_text.h"

namespace panelhost {

namespace {

// Exit statuses of the panel command; the numbers match those listed in PanelUsage.
enum ExitCode {
    Success = 0,
    BadCommandLine = 1,
    PanelUnreadable = 2,
    HostErrors = 3,
    WriteFailed = 4,
    BadScenario = 5
};

// Printed for --help when no panel file is named.
const char* const PanelUsage =
    "usage: panelhost panel PANEL.CFG [--window N|TITLE] [--gauges DIR] [--large] [actions...]\n"
    "       panelhost panel PANEL.CFG --list [--gauges DIR] [--large]\n"
    "Draws one window of a panel file (the first by default) with every gauge on its\n"
    "background, runs the actions left to right (--set, --cycles, --click X,Y in window\n"
    "units, --png, settings --png-every, --log, --fail, --scenario, --no-surface), or lists\n"
    "every window and gauge line. Modules come from --gauges DIR, by default the Gauges\n"
    "folder of the nearest folder above the panel file that has one; the host runs in that\n"
    "folder's parent. --large takes the windows' file_1024 pictures.\n"
    "exit status: 0 every gauge drawn, 7 some drawn as placeholders, 1 bad command line,\n"
    "2 the panel file cannot be read or has no gauges folder, 3 host errors, 4 a PNG or log\n"
    "file cannot be written, 5 bad scenario file\n";

// Options only the panel command knows, plus the single-gauge CommandLine parsed from everything
// else, with the panel file standing as its module.
struct PanelArguments {
    std::string panelFile;
    std::string window;
    std::string gaugesFolder;
    bool largeScreen = false;
    bool list = false;
    CommandLine actions;
};

// Sorts the arguments three ways. Panel options are consumed here, single-gauge options that a
// panel file already fixes are refused, and the rest is forwarded to parseCommandLine. For
// example, "a.cfg --cycles 5 --png out.png" forwards "a.cfg --cycles 5 --png out.png", and
// parseCommandLine then checks the values.
bool parsePanelArguments(const std::vector<std::string>& arguments, PanelArguments& parsed,
                         std::string& error) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto operand = [&](std::string& out) {
            // Unlike the single-gauge parser, an empty value is refused here as missing.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
                error = argument + " needs a value";
                return false;
            }
            out = arguments[++i];
            return true;
        };
        if (argument == "--window") {
            if (!operand(parsed.window)) return false;
        } else if (argument == "--gauges") {
            if (!operand(parsed.gaugesFolder)) return false;
        } else if (argument == "--large") {
            parsed.largeScreen = true;
        } else if (argument == "--list") {
            parsed.list = true;
        } else if (argument == "--gauge" || argument == "--size" || argument == "--parameter" ||
                   argument == "--event") {
            error = argument +
                    " is a single gauge's option; in a panel the file names the gauges, their "
                    "rectangles and parameter texts";
            return false;
        } else if (argument.empty() || argument[0] != '-') {
            if (!parsed.panelFile.empty()) {
                error = "unexpected argument " + argument + " (one panel file only)";
                return false;
            }
            parsed.panelFile = argument;
        } else {
            rest.push_back(argument);
            // The operands of the single-gauge options stay with them.
            const bool takesOne = argument == "--set" || argument == "--cycles" ||
                                  argument == "--click" || argument == "--png" ||
                                  argument == "--log" || argument == "--scenario" ||
                                  argument == "--fail";
            const int operands = argument == "--png-every" ? 2 : takesOne ? 1 : 0;
            for (int k = 0; k < operands && i + 1 < arguments.size(); ++k)
                rest.push_back(arguments[++i]);
        }
    }
    // Help is honoured only without a panel file; with one, --help travels in rest and
    // parseCommandLine sets it.
    if (parsed.panelFile.empty()) {
        bool help = false;
        for (const std::string& argument : rest)
            help = help || argument == "--help" || argument == "-h";
        if (help) {
            parsed.actions.help = true;
            return true;
        }
        error = "no panel file named";
        return false;
    }
    // Putting the panel file first makes it the module, so parseCommandLine's "no module named"
    // check passes.
    rest.insert(rest.begin(), parsed.panelFile);
    return parseCommandLine(rest, parsed.actions, error);
}

// Resolves against the current folder, so it must run before the host changes folder. An empty
// path stays empty, so unset options stay unset. If the API fails or the result does not fit the
// buffer, the converted path is returned as given.
std::string fullPathOf(const std::string& path) {
    if (path.empty()) return path;
    std::string file = windowsPath(path);
    wchar_t full[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(wideOf(file).c_str(), MAX_PATH * 4, full, nullptr);
    return length > 0 && length < MAX_PATH * 4 ? utf8Of(std::wstring(full, length)) : file;
}

// Output and input files are named relative to the folder the user is in; the host then runs
// in the simulator's folder.
void resolveFiles(CommandLine& line) {
    // Only Png actions name files; the other action kinds are left alone.
    for (Action& action : line.actions)
        if (action.kind == Action::Png) action.file = fullPathOf(action.file);
    line.logFile = fullPathOf(line.logFile);
    line.scenarioFile = fullPathOf(line.scenarioFile);
    // The prefix is checked for emptiness so an unset prefix stays empty rather than becoming the
    // current folder.
    if (!line.pngFramePrefix.empty()) line.pngFramePrefix = fullPathOf(line.pngFramePrefix);
}

// Every service call of every gauge in order, each line led by the gauge that made it.
bool writePanelLog(const Panel& panel, const std::string& path) {
    std::FILE* out = _wfopen(wideOf(windowsPath(path)).c_str(), L"wb");
    if (!out) return false;
    for (const ServiceCall& call : panel.calls()) {
        // Calls the host made on a gauge's behalf are marked "host:" before the service name, and
        // each argument follows in hex.
        std::string line = call.gauge + ' ' + (call.byHost ? "host:" : "") + call.service;
        for (uint32_t arg : call.args) line += ' ' + hex(arg);
        line += '\n';
        std::fputs(line.c_str(), out);
    }
    // Both a write error seen before closing and a failing close, which flushes the buffer, count
    // as failure.
    const bool written = !std::ferror(out);
    return std::fclose(out) == 0 && written;
}

bool writeWindowPng(const PanelWindow& window, const Panel& panel, const std::string& path) {
    // The picture is the window composed from its background and every gauge, at the window's own
    // width and height.
    return writePngPicture(path, composeWindow(window, panel), window.width, window.height);
}

std::string rectangleText(const panelfile::GaugeLine& line) {
    // Width and height appear only when the gauge line gives them, as in "10,20 width 100".
    std::string text = std::to_string(line.xUnits) + "," + std::to_string(line.yUnits);
    if (line.widthUnits) text += " width " + std::to_string(*line.widthUnits);
    if (line.heightUnits) text += " height " + std::to_string(*line.heightUnits);
    return text;
}

// --list: every window and gauge line; each gauge is loaded and installed on its own to tell
// whether it loads and what its rectangle is.
int listPanel(const PanelSource& source, bool largeScreen) {
    // The plural "s" is dropped only for exactly one window.
    std::printf("%s: %zu window%s, gauges from %s\n", source.panelPath.c_str(),
                source.file.windows.size(), source.file.windows.size() == 1 ? "" : "s",
                source.gaugesFolder.c_str());
    int placeholders = 0;
    for (const panelfile::Window& section : source.file.windows) {
        PanelWindow window;
        std::string error;
        // The result is not checked; whatever problems opening the window found are in
        // window.messages and printed just below.
        openWindow(source, std::to_string(section.number), largeScreen, window, error);
        for (const std::string& problem : window.messages) std::printf("%s\n", problem.c_str());
        const std::string& picture = panelfile::pictureFile(section, largeScreen);
        // A window width of 0 means the window has no size of its own.
        std::string size =
            window.width > 0 ? std::to_string(window.width) + " x " + std::to_string(window.height)
                             : std::string("the extent of its gauges");
        std::printf("window %02d \"%s\": %s, picture %s\n", section.number, section.title.c_str(),
                    size.c_str(), picture.empty() ? "none" : picture.c_str());
        for (const panelfile::GaugeLine& line : section.gauges) {
            // A fresh Panel per gauge line keeps one module's loading or failure apart from the
            // others; no cycles are run.
            Panel panel;
            std::string reason;
            const std::string file = moduleFile(source, line);
            std::string state;
            std::string rectangle = rectangleText(line);
            // Testing for the file first gives a plain "no such module file" message instead of a
            // load error.
            if (GetFileAttributesW(wideOf(file).c_str()) == INVALID_FILE_ATTRIBUTES) {
                state = "does not load: no such module file " + file;
            } else if (!panel.add(GaugeLine{file, line.gaugeName, line.xUnits, line.yUnits, 0, 0},
                                  reason)) {
                state = "does not load: " + reason;
            } else {
                // The panel.cfg parameter text is set before install, so the gauge is installed
                // with it.
                panel.gauge(0).setParameterText(line.parameter);
                panel.install();
                // The gauge's own width and height, known once it is installed, fill in whatever
                // size the line leaves out.
                const panelfile::GaugeRectangle rect = panelfile::gaugeRectangle(
                    line, panelfile::GaugeSize{panel.gauge(0).width(), panel.gauge(0).height()});
                rectangle = std::to_string(rect.xUnits) + "," + std::to_string(rect.yUnits) + " " +
                            std::to_string(rect.widthUnits) + " x " +
                            std::to_string(rect.heightUnits);
                state = "loads";
            }
            // Every line that does not load counts toward the placeholder status.
            if (state != "loads") ++placeholders;
            std::printf("  %s %s at %s, parameter \"%s\": %s\n", line.key.c_str(),
                        gaugeLabel(line).c_str(), rectangle.c_str(), line.parameter.c_str(),
                        state.c_str());
        }
    }
    return placeholders > 0 ? SomePlaceholders : Success;
}

}  // namespace

// The order of steps matters. Output paths are made absolute before the host enters the
// simulator's folder. The window is opened and the outputs are checked before any gauge is added.
// Gauges are configured before install, placed after it, driven by the actions, then killed and
// unloaded. Reports and the log follow, and the previous folder is restored before the status is
// returned.
int runPanelCommand(const std::vector<std::string>& arguments) {
    PanelArguments parsed;
    std::string error;
    if (!parsePanelArguments(arguments, parsed, error)) {
        std::fprintf(stderr, "panelhost panel: %s\n%s", error.c_str(),
                     "panelhost panel --help lists the options\n");
        return BadCommandLine;
    }
    CommandLine& line = parsed.actions;
    if (line.help) {
        std::fputs(PanelUsage, stdout);
        return Success;
    }
    // Must precede the folder change below; see fullPathOf.
    resolveFiles(line);

    PanelSource source;
    if (!readPanelSource(parsed.panelFile, parsed.gaugesFolder, source, error)) {
        std::fprintf(stderr, "panelhost: %s\n", error.c_str());
        return PanelUnreadable;
    }
    for (const std::string& problem : source.messages)
        std::fprintf(stderr, "%s\n", problem.c_str());

    // Saved so that both the list and draw paths can return the user to this folder.
    wchar_t previousFolder[MAX_PATH * 4] = {};
    GetCurrentDirectoryW(MAX_PATH * 4, previousFolder);
    // The host runs where the simulator runs its gauges, so that files they name relative to
    // it are the ones a pilot's gauges would read and write.
    if (!SetCurrentDirectoryW(wideOf(source.simulatorFolder).c_str())) {
        std::fprintf(stderr, "panelhost: cannot enter the simulator's folder %s\n",
                     source.simulatorFolder.c_str());
        return PanelUnreadable;
    }
    if (parsed.list) {
        const int status = listPanel(source, parsed.largeScreen);
        SetCurrentDirectoryW(previousFolder);
        return status;
    }

    PanelWindow window;
    // A window number or title that matches nothing is reported as a command-line error.
    if (!openWindow(source, parsed.window, parsed.largeScreen, window, error)) {
        std::fprintf(stderr, "panelhost: %s\n", error.c_str());
        return BadCommandLine;
    }
    if (!outputsWritable(line)) return WriteFailed;

    Panel panel;
    if (!line.scenarioFile.empty()) {
        std::unique_ptr<ScenarioWorld> world = ScenarioWorld::fromFile(line.scenarioFile, error);
        if (!world) {
            std::fprintf(stderr, "panelhost: %s\n", error.c_str());
            return BadScenario;
        }
        panel.setTrafficWorld(std::move(world));
    }
    // The panel-wide call list grows with every call: kept only for the log that prints it.
    panel.setKeepCalls(!line.logFile.empty());
    // Gauges that cannot be loaded become placeholders; the loop below reports each one against
    // its line in the panel file.
    addGauges(window, panel);
    for (const Placeholder& placeholder : window.placeholders) {
        const panelfile::GaugeLine& gauge = window.window->gauges[placeholder.line];
        std::fprintf(stderr, "%s\n",
                     panelfile::formatDiagnostic(
                         source.panelPath,
                         panelfile::Diagnostic{
                             gauge.line, gauge.key + " " + gaugeLabel(gauge) +
                                             " is drawn as a placeholder: " + placeholder.reason})
                         .c_str());
    }
    // Every gauge in the window gets the same surface setting and the same --fail requests.
    for (size_t i = 0; i < panel.size(); ++i) {
        PanelHost& host = panel.gauge(i);
        host.setSurfaceEnabled(line.surfaceEnabled);
        if (!setFaults(line, host)) return BadCommandLine;
    }
    panel.install();
    // Placement follows install, as in listPanel, where a gauge's width and height are read only
    // after it is installed.
    placeGauges(window, panel);
    for (const std::string& problem : window.messages)
        std::fprintf(stderr, "%s\n", problem.c_str());

    int status = Success;
    uint32_t cyclesRun = 0;
    uint32_t framesWritten = 0;
    const int frameDigitCount = frameDigits(frameCount(line));
    // Tracks whether anything has been drawn, so a --png before any --cycles draws once first.
    bool drawn = false;
    for (const Action& action : line.actions) {
        if (status == WriteFailed) break;  // a file that cannot be written ends the run
        switch (action.kind) {
            case Action::Set:
                panel.setVariable(action.id, action.value);
                break;
            case Action::Cycles:
                for (uint32_t i = 0; i < action.id && status != WriteFailed; ++i) {
                    panel.cycle();
                    drawn = true;
                    // cyclesRun persists across --cycles actions. With --png-every 3, "--cycles 2
                    // --cycles 4" writes frames after cycles 3 and 6.
                    if (line.pngEvery == 0 || ++cyclesRun % line.pngEvery != 0) continue;
                    const std::string frame =
                        frameFileName(line.pngFramePrefix, ++framesWritten, frameDigitCount);
                    if (!writeAndSay(
                            frame, [&] { return writeWindowPng(window, panel, frame); },
                            "write failed", "; the run stops"))
                        status = WriteFailed;
                }
                break;
            case Action::Click: {
                bool taken = false;
                const int index = panel.click(action.x, action.y, action.id, taken);
                if (taken) break;
                // A negative index means the point lies outside every gauge's rectangle.
                if (index < 0) {
                    std::printf("click %d,%d: no gauge there\n", action.x, action.y);
                    break;
                }
                // Told in the gauge's own pixels, as its mouse areas are laid out.
                PanelHost& host = panel.gauge(static_cast<size_t>(index));
                const GaugeLine rect = panel.rectangle(static_cast<size_t>(index));
                // Maps window units into the gauge's pixels. A rectangle at x 100, 200 wide, on a
                // 100-pixel gauge turns window x 150 into (150 - 100) * 100 / 200 = 25. max(1,
                // ...) avoids dividing by a zero width.
                const int gaugeX = (action.x - rect.x) * host.width() / std::max(1, rect.width);
                const int gaugeY = (action.y - rect.y) * host.height() / std::max(1, rect.height);
                std::printf("%s (%s)\n", missedClickText(host, gaugeX, gaugeY, action.id).c_str(),
                            host.gaugeLabel().c_str());
                break;
            }
            // parsePanelArguments refuses --event, so no Event action reaches this loop.
            case Action::Event:  // refused when the arguments are read
                break;
            case Action::Png:
                if (!drawn) panel.cycle();
                drawn = true;
                if (!writeAndSay(
                        action.file, [&] { return writeWindowPng(window, panel, action.file); },
                        "the write failed"))
                    status = WriteFailed;
                break;
        }
    }
    panel.kill();
    panel.unload();

    // Each gauge's reports are prefixed with its label so lines from different gauges can be told
    // apart.
    bool hostErrors = false;
    for (size_t i = 0; i < panel.size(); ++i) {
        const PanelHost& host = panel.gauge(i);
        const std::string label = host.gaugeLabel();
        for (const InjectedFailure& failure : host.injectedFailures())
            std::printf("%s: failed on purpose: %s, call %d\n", label.c_str(),
                        failure.routine.c_str(), failure.callNumber);
        for (const MessageBoxCall& box : host.messageBoxes())
            std::printf("%s: message box \"%s\": %s\n", label.c_str(), box.caption.c_str(),
                        box.text.c_str());
        for (const std::string& problem : host.errors())
            std::fprintf(stderr, "panelhost: %s: host error: %s\n", label.c_str(), problem.c_str());
        hostErrors = hostErrors || !host.errors().empty();
    }
    // The log is written after unload, so it also holds the calls made while gauges were killed
    // and unloaded.
    if (!line.logFile.empty() &&
        !writeAndSay(
            line.logFile, [&] { return writePanelLog(panel, line.logFile); }, "the write failed"))
        status = WriteFailed;
    SetCurrentDirectoryW(previousFolder);
    // A write failure outranks host errors, and host errors outrank placeholders, so only one
    // status is returned.
    if (status == Success && hostErrors) status = HostErrors;
    if (status == Success && !window.placeholders.empty()) status = SomePlaceholders;
    return status;
}

}  // namespace panelhost
