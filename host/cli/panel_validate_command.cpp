// `panelhost validate --panel PANEL.CFG`: the modules of a panel window validated one by one,
// each in a process of its own, then the window's gauges together in this process.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "panel.h"
#include "panel_command.h"
#include "panel_validation.h"
#include "panel_window.h"
#include "validator.h"
#include "wide_text.h"

namespace panelhost {

namespace {

// Returned for a bad option, and also when openWindow cannot open the window that --window names.
constexpr int BadCommandLine = 1;
// Returned when the panel file cannot be read or the simulator's folder cannot be entered.
constexpr int PanelUnreadable = 2;

// Printed after the error line whenever the arguments cannot be used.
const char* const PanelValidateUsage =
    "usage: panelhost validate --panel PANEL.CFG [--window N|TITLE] [--gauges DIR] [--large]\n"
    "                          [--rounds N] [validate options...]\n"
    "Validates every module the window uses, each in a process of its own (the options of\n"
    "panelhost validate apply), then the window's gauges together in this process: N rounds\n"
    "(50) of the whole window loaded, drawn --drawings times (100) with clicks, killed and\n"
    "unloaded; hostile values sent to every gauge at once; a churning traffic world under\n"
    "all of them (--churn drawings, 2000 by default). Each finding is charged to its gauge.\n"
    "Exit status 0 when everything is clean, 6 when anything was found, 1 bad command line,\n"
    "2 the panel file cannot be read.\n";

// Each line is flushed at once, because the crash filter ends the process with TerminateProcess,
// which leaves anything still in the stdio buffer unwritten.
void printFlushed(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// A crash in the together soak is charged to the gauge whose routine was running.
LONG WINAPI reportPanelCrash(EXCEPTION_POINTERS* exception) {
    // A null host means no gauge routine was running at the time, so the crash is charged to the
    // panel as a whole.
    const PanelHost* running = PanelHost::active();
    std::printf("  [FAIL] %s: crash: exception 0x%08lX in the together soak\n",
                running ? running->gaugeLabel().c_str() : "the panel",
                static_cast<unsigned long>(exception->ExceptionRecord->ExceptionCode));
    std::fflush(stdout);
    // The process ends here with the findings status, so no gauge code runs after the crash and
    // the report below is never printed.
    TerminateProcess(GetCurrentProcess(), ValidationFindings);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Joins the non-zero counts with commas: 2 leaked objects and 1 overrun give "2 leaked GDI
// objects, 1 buffer overruns"; all zero gives an empty string, which is why it is only called for
// a gauge that is not clean.
std::string findingsText(const GaugeFindings& gauge) {
    std::string text;
    auto add = [&](int count, const char* what) {
        if (count == 0) return;
        text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + what;
    };
    add(gauge.leakedGdiObjects, "leaked GDI objects");
    add(gauge.gdiMisuses, "GDI misuses");
    add(gauge.bufferOverruns, "buffer overruns");
    add(gauge.threadsStarted, "thread starts");
    add(gauge.hostileValueFaults, "host errors with hostile values");
    add(gauge.otherHostErrors, "other host errors");
    return text;
}

}  // namespace

// Only an exact "--panel" anywhere in the list counts; its operand is checked later by
// runPanelValidateCommand.
bool validatesPanel(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments)
        if (argument == "--panel") return true;
    return false;
}

// Parses the options, reads the panel file and opens one window, validates each distinct module in
// child processes through runValidateCommand, then soaks all the window's gauges together in this
// process. Returns 0 only when the module pass, the placeholder check and the together report are
// all clean.
int runPanelValidateCommand(const std::vector<std::string>& arguments) {
    std::string panelFile, windowName, gaugesFolder;
    bool largeScreen = false;
    PanelValidationOptions together;
    std::vector<std::string> moduleOptions;
    std::string error;
    for (size_t i = 0; i < arguments.size() && error.empty(); ++i) {
        const std::string& argument = arguments[i];
        // An empty next argument counts as a missing operand, so "--window ''" is refused rather
        // than silently choosing nothing.
        const bool hasOperand = i + 1 < arguments.size() && !arguments[i + 1].empty();
        if (argument == "--panel" || argument == "--window" || argument == "--gauges") {
            if (!hasOperand) {
                error = argument + " needs a value";
                break;
            }
            (argument == "--panel"    ? panelFile
             : argument == "--window" ? windowName
                                      : gaugesFolder) = arguments[++i];
        } else if (argument == "--large") {
            largeScreen = true;
        } else if (argument == "--rounds" || argument == "--drawings" || argument == "--churn" ||
                   argument == "--seed") {
            // With base 0, strtoll takes decimal, 0x hex and leading-zero octal. Every number must
            // lie in 0..0xFFFFFFFF; --rounds and --drawings must also be at least 1, and all but
            // --seed at most 100000000. "--churn 0" passes, "--rounds 0" fails, "--seed
            // 4294967295" passes.
            char* end = nullptr;
            const long long value =
                hasOperand ? std::strtoll(arguments[i + 1].c_str(), &end, 0) : -1;
            if (!hasOperand || *end != '\0' || value < 0 || value > 0xFFFFFFFFll ||
                (argument != "--seed" && argument != "--churn" && value < 1) ||
                (argument != "--seed" && value > 100000000)) {
                error = argument + " needs a whole number";
                break;
            }
            if (argument == "--rounds") together.rounds = static_cast<int>(value);
            if (argument == "--drawings") together.drawingsPerRound = static_cast<int>(value);
            if (argument == "--churn") {
                together.churnDrawings = static_cast<int>(value);
            }
            if (argument == "--seed") together.seed = static_cast<uint32_t>(value);
            // --drawings, --churn and --seed also go to the module pass, so both passes share one
            // seed; --rounds belongs to the together soak only.
            if (argument != "--rounds") {
                moduleOptions.push_back(argument);
                moduleOptions.push_back(arguments[i + 1]);
            }
            ++i;
        } else if (argument == "--no-hostile") {
            together.hostileValues = false;
            moduleOptions.push_back(argument);
        } else if (argument == "--cycles" || argument == "--scenario") {
            // Options of the module validation alone.
            moduleOptions.push_back(argument);
            // The operand is forwarded unchecked; runValidateCommand's own parser rejects a bad
            // one.
            if (hasOperand) moduleOptions.push_back(arguments[++i]);
        } else {
            // Module names are refused too, since the modules come from the panel file.
            error = "unexpected argument " + argument + " with --panel";
        }
    }
    if (error.empty() && panelFile.empty()) error = "--panel needs a value";
    if (!error.empty()) {
        std::fprintf(stderr, "panelhost validate: %s\n%s", error.c_str(), PanelValidateUsage);
        return BadCommandLine;
    }

    PanelSource source;
    // An empty gaugesFolder is passed on as it stands.
    if (!readPanelSource(panelFile, gaugesFolder, source, error)) {
        std::fprintf(stderr, "panelhost: %s\n", error.c_str());
        return PanelUnreadable;
    }
    // Problems found while reading are printed but do not make the run fail.
    for (const std::string& problem : source.messages) printFlushed(problem);
    PanelWindow window;
    if (!openWindow(source, windowName, largeScreen, window, error)) {
        std::fprintf(stderr, "panelhost: %s\n", error.c_str());
        return BadCommandLine;
    }
    for (const std::string& problem : window.messages) printFlushed(problem);
    // The current directory becomes the simulator's folder before the module files are checked and
    // the gauges run, so paths relative to the current directory resolve there.
    if (!SetCurrentDirectoryW(wideOf(source.simulatorFolder).c_str())) {
        std::fprintf(stderr, "panelhost: cannot enter the simulator's folder %s\n",
                     source.simulatorFolder.c_str());
        return PanelUnreadable;
    }

    // Every module file of the window, once, in the order of its first line.
    std::vector<std::string> modules;
    // Holds moduleIdentity values, so two lines that yield the same identity are validated once; a
    // module file that does not exist is left out of the module pass.
    std::set<std::string> seen;
    for (const panelfile::GaugeLine& line : window.window->gauges) {
        const std::string file = moduleFile(source, line);
        if (GetFileAttributesW(wideOf(file).c_str()) != INVALID_FILE_ATTRIBUTES &&
            seen.insert(moduleIdentity(file)).second)
            modules.push_back(file);
    }
    printFlushed("panelhost validate --panel: window " + std::to_string(window.window->number) +
                 " of " + source.panelPath + ": " + std::to_string(window.window->gauges.size()) +
                 " gauge lines, " + std::to_string(modules.size()) + " modules");
    bool clean = true;
    // With no module files the module pass is skipped and clean stays true for now.
    if (!modules.empty()) {
        std::vector<std::string> moduleArguments = moduleOptions;
        moduleArguments.insert(moduleArguments.end(), modules.begin(), modules.end());
        // Any non-zero status from the module pass, whether findings, a crash, a hang or a
        // rejected option, makes the result unclean.
        clean = runValidateCommand(moduleArguments) == 0;
    }

    printFlushed("panelhost validate --panel: the window's gauges together: " +
                 std::to_string(together.rounds) + " rounds of " +
                 std::to_string(together.drawingsPerRound) + " drawings, " +
                 std::to_string(together.churnDrawings) + " churn drawings");
    // Error dialog boxes are turned off and the crash filter is installed only now, just before
    // gauge code runs in this process.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(&reportPanelCrash);
    const PanelValidationReport report = validatePanelWindow(window, together, &printFlushed);

    // Lines that cannot be shown are findings of the panel file.
    PanelWindow shown = window;
    {
        Panel panel;
        addGauges(shown, panel);
    }
    for (const Placeholder& placeholder : shown.placeholders) {
        const panelfile::GaugeLine& gauge = window.window->gauges[placeholder.line];
        printFlushed("  [FAIL] " + gauge.key + " " + gaugeLabel(gauge) +
                     ": cannot be shown: " + placeholder.reason);
        clean = false;
    }
    for (const GaugeFindings& gauge : report.gauges) {
        if (gauge.clean()) {
            printFlushed("  [ok]   " + gauge.label + ": nothing found");
            continue;
        }
        clean = false;
        printFlushed("  [FAIL] " + gauge.label + ": " + findingsText(gauge));
        for (const std::string& finding : gauge.findings) printFlushed("    " + finding);
    }
    // The early figure is labelled with round min(5, rounds), for example round 3 when --rounds is
    // 3.
    printFlushed(std::string("  [") + (report.memoryGrew ? "FAIL] " : "ok]   ") +
                 "memory: private bytes " + std::to_string(report.privateBytesEarly) +
                 " after round " + std::to_string(std::min(5, together.rounds)) + ", " +
                 std::to_string(report.privateBytesLast) + " at the end");
    // The report's own verdict is added last, so the memory check and anything else it judges can
    // fail the run even when every gauge line says ok.
    clean = clean && report.clean();
    printFlushed(std::string("panelhost validate --panel: ") +
                 (clean ? "clean" : "findings, see [FAIL] above"));
    return clean ? 0 : ValidationFindings;
}

}  // namespace panelhost
