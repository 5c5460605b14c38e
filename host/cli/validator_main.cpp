// `panelhost validate` and `panelhost validate-one`: the command-line form of the gauge
// validator. `validate` runs `validate-one` in a process of its own for each module and reads
// its lines back, so that a module that crashes is reported as a crash and the next module
// still gets its turn.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "hex_text.h"
#include "host_paths.h"
#include "panel_host.h"
#include "system_message.h"
#include "validator.h"
#include "wide_text.h"

namespace panelhost {
namespace {

// Returned by both validate and validate-one when the arguments cannot be used.
constexpr int BadCommandLine = 1;

// Printed for --help and after a validate-one error; validate prints only a pointer to --help.
const char* const ValidateUsage =
    "usage: panelhost validate [options] GAUGE.gau...\n"
    "Checks each gauge module for the faults that bring a simulator down over a long flight,\n"
    "each module in a process of its own, so that a module that crashes or hangs is reported\n"
    "and the next one still gets its turn. Each module is loaded, shown, drawn and clicked,\n"
    "taken off and unloaded again and again; it is sent extreme simulator values; a traffic\n"
    "gauge is run among aircraft that come and go. Found: leaked drawing objects, memory\n"
    "growth, routines that unbalance the stack, writes past text buffers, results the panel\n"
    "cannot use, threads, crashes and hangs.\n"
    "options:\n"
    "  --cycles N         load-to-unload rounds (default 1000)\n"
    "  --drawings N       drawings in each round (default 100)\n"
    "  --churn N          drawings among changing traffic, for a traffic gauge (default 100000)\n"
    "  --seed N           the seed of the random clicks and traffic (the same seed, the same run)\n"
    "  --scenario FILE    the traffic of the rounds (default: generated aircraft)\n"
    "  --no-hostile       leave out the extreme simulator values\n"
    "  --time-limit S     seconds a module may take in all before it is reported as hung and\n"
    "                     stopped (default 3600)\n"
    "exit status: 0 every module clean, 1 bad command line, 6 something was found\n";

// The counts a validate-one process hands back on its last line.
const char* const CountsPrefix = "@counts ";

struct Arguments {
    ValidatorOptions options;
    std::vector<std::string> modules;
    // Read only by runValidateCommand; validate-one parses the option but never uses it.
    int timeLimitSeconds = 3600;  // per module, in the validate command
    bool help = false;
};

// Base 0 accepts 0x hex and leading-zero octal: "0x10" gives 16, while "10k" and "" are refused. A
// value too large for strtoll is clamped and then fails the high bound.
bool parseNumber(const std::string& text, long long low, long long high, long long& value) {
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 0);
    return !text.empty() && end && *end == '\0' && value >= low && value <= high;
}

// Options and module names may come in any order, and a repeated option keeps its last value. The
// error names the range, for example "--cycles needs a number from 1 to 10000000".
bool parseArguments(const std::vector<std::string>& arguments, Arguments& parsed,
                    std::string& error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        auto number = [&](long long low, long long high, long long& value) {
            if (i + 1 >= arguments.size() || !parseNumber(arguments[i + 1], low, high, value)) {
                error = argument + " needs a number from " + std::to_string(low) + " to " +
                        std::to_string(high);
                return false;
            }
            // Steps past the operand only after it has been accepted.
            ++i;
            return true;
        };
        long long value = 0;
        if (argument == "--cycles") {
            if (!number(1, 10000000, value)) return false;
            parsed.options.cycles = static_cast<int>(value);
        } else if (argument == "--drawings") {
            if (!number(1, 100000, value)) return false;
            parsed.options.drawingsPerCycle = static_cast<int>(value);
        } else if (argument == "--churn") {
            if (!number(0, 100000000, value)) return false;
            parsed.options.churnDrawings = static_cast<int>(value);
        } else if (argument == "--seed") {
            if (!number(0, 0xFFFFFFFFll, value)) return false;
            parsed.options.seed = static_cast<uint32_t>(value);
        } else if (argument == "--scenario") {
            if (i + 1 >= arguments.size()) {
                error = "--scenario needs a file";
                return false;
            }
            // The next argument is taken as the file even when it starts with '-'.
            parsed.options.scenarioFile = arguments[++i];
        } else if (argument == "--time-limit") {
            if (!number(1, 7 * 24 * 3600, value)) return false;
            parsed.timeLimitSeconds = static_cast<int>(value);
        } else if (argument == "--help" || argument == "-h") {
            parsed.help = true;
        } else if (argument == "--no-hostile") {
            parsed.options.hostileValues = false;
        } else if (argument.size() > 1 && argument[0] == '-') {
            error = "unknown option " + argument;
            return false;
        } else {
            parsed.modules.push_back(argument);
        }
    }
    // Naming no module is an error unless --help was asked for.
    if (parsed.modules.empty() && !parsed.help) {
        error = "no module named";
        return false;
    }
    return true;
}

// Flushing each line matters in validate-one: its stdout is a pipe the parent reads, and the crash
// filter ends the process without flushing.
void printLine(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// A crash of the module ends the process with a line that says what happened; the parent
// process counts it.
LONG WINAPI reportCrash(EXCEPTION_POINTERS* exception) {
    // Prints the exception's description and address before the process is ended.
    const EXCEPTION_RECORD* record = exception->ExceptionRecord;
    std::printf("  [FAIL] crash: %s at 0x%08lX\n", statusMessage(record->ExceptionCode).c_str(),
                static_cast<unsigned long>(reinterpret_cast<uintptr_t>(record->ExceptionAddress)));
    std::fflush(stdout);
    // Nothing of the module runs again: no library detach, no destructors.
    TerminateProcess(GetCurrentProcess(), ValidationFindings);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Keeps a path that contains spaces as one argument on the child's command line.
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

struct ChildResult {
    // Set only when a well-formed counts line came back; without it the parent reports a crash.
    bool counted = false;
    bool hung = false;  // still running at the time limit, and ended
    ValidationReport counts;
    DWORD exitCode = 0;
};

// Reads "@counts cycles leaked stack overruns hostile clean" back into a report.
bool parseCounts(const std::string& line, ValidationReport& report, bool& clean) {
    int cleanFlag = 0;
    // Expects exactly six integers after the prefix, in the order runValidateOneCommand writes
    // them; any fewer fails the parse.
    if (std::sscanf(line.c_str() + std::strlen(CountsPrefix), "%d %d %d %d %d %d", &report.cycles,
                    &report.leakedGdiObjects, &report.stackFaults, &report.bufferOverruns,
                    &report.hostileValueFaults, &cleanFlag) != 6)
        return false;
    clean = cleanFlag != 0;
    return true;
}

// Runs `panelhost validate-one` on one module, echoing its lines; false when it could not start.
// A process still running at the time limit is ended and reported as hung.
bool runChild(const std::string& module, const std::vector<std::string>& optionArguments,
              int timeLimitSeconds, ChildResult& result, bool& clean, DWORD& startError) {
    // The child is this same executable; a length equal to the buffer size means the path was cut
    // short, so the start is refused.
    wchar_t self[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    // The error is saved after each step so the caller can print the reason for a failed start.
    startError = GetLastError();
    if (length == 0 || length >= MAX_PATH * 2) return false;
    std::string commandLine = quoted(utf8Of(std::wstring(self, length))) + " validate-one";
    for (const std::string& argument : optionArguments) commandLine += " " + quoted(argument);
    commandLine += " " + quoted(module);

    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return false;
    // Only the write end is inherited; the read end stays with this process.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    // Standard error shares the pipe, so the child's error lines are echoed as well; standard
    // input is this process's own.
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    std::wstring line = wideOf(commandLine);
    // CreateProcessW may modify the command-line buffer, so a mutable copy is passed.
    const BOOL started = CreateProcessW(self, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    startError = GetLastError();
    // This process closes its copy of the write end at once, so the pipe reports broken once the
    // child's copies are gone.
    CloseHandle(writeEnd);
    if (!started) {
        CloseHandle(readEnd);
        return false;
    }
    std::string pending;
    char buffer[4096];
    DWORD got = 0;
    // The counts line is consumed here and never echoed; every other line is printed as it
    // arrives.
    auto takeLine = [&](const std::string& text) {
        if (text.rfind(CountsPrefix, 0) == 0)
            result.counted = parseCounts(text, result.counts, clean);
        else
            printLine(text);
    };
    // The pipe is read while the process runs and drained once it has ended; its end of file
    // is not waited for, since a crashed process may leave the pipe open behind it.
    const ULONGLONG deadline =
        GetTickCount64() + 1000ull * static_cast<ULONGLONG>(timeLimitSeconds);
    for (bool ended = false;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr)) break;
        if (available == 0) {
            if (ended) break;
            ended = WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0;
            if (!ended && GetTickCount64() >= deadline) {
                // Only the validating process of this module, which this command started.
                TerminateProcess(process.hProcess, ValidationFindings);
                WaitForSingleObject(process.hProcess, INFINITE);
                result.hung = true;
                ended = true;
            }
            continue;
        }
        // Reading at most what PeekNamedPipe reported available, up to 4096 bytes, keeps ReadFile
        // from blocking.
        if (!ReadFile(readEnd, buffer, std::min<DWORD>(available, sizeof buffer), &got, nullptr) ||
            got == 0)
            break;
        pending.append(buffer, got);
        // Complete lines are split off and a trailing CR is dropped; a partial line waits in
        // pending for more data.
        for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
            std::string text = pending.substr(0, end);
            if (!text.empty() && text.back() == '\r') text.pop_back();
            takeLine(text);
            pending.erase(0, end + 1);
        }
    }
    // Output whose last line has no newline is still handled.
    if (!pending.empty()) takeLine(pending);
    CloseHandle(readEnd);
    // The exit code is read only after the process has ended, so it is final.
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &result.exitCode);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    return true;
}

// Keeps the part after the last slash or backslash: "Gauges\a.gau" gives "a.gau".
std::string fileName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every child gets the parsed values, defaults included, so each module runs with the same seed
// and counts; --time-limit and the module names are not passed on.
std::vector<std::string> optionArgumentsOf(const ValidatorOptions& options) {
    std::vector<std::string> arguments = {"--cycles",   std::to_string(options.cycles),
                                          "--drawings", std::to_string(options.drawingsPerCycle),
                                          "--churn",    std::to_string(options.churnDrawings),
                                          "--seed",     std::to_string(options.seed)};
    if (!options.scenarioFile.empty()) {
        arguments.push_back("--scenario");
        arguments.push_back(options.scenarioFile);
    }
    if (!options.hostileValues) arguments.push_back("--no-hostile");
    return arguments;
}

}  // namespace

// Each module is judged from its child process: a failed start, a hang, a missing counts line
// (taken as a crash), or an unclean flag or non-zero exit each count one module with findings.
int runValidateCommand(const std::vector<std::string>& arguments) {
    Arguments parsed;
    std::string error;
    if (!parseArguments(arguments, parsed, error)) {
        std::fprintf(stderr, "panelhost validate: %s\n%s", error.c_str(),
                     "panelhost validate --help lists the options\n");
        return BadCommandLine;
    }
    if (parsed.help) {
        std::fputs(ValidateUsage, stdout);
        return 0;
    }
    printLine("panelhost validate: seed " + hex(parsed.options.seed) + ", " +
              std::to_string(parsed.options.cycles) + " cycles of " +
              std::to_string(parsed.options.drawingsPerCycle) + " drawings, " +
              std::to_string(parsed.options.churnDrawings) + " churn drawings");
    const std::vector<std::string> options = optionArgumentsOf(parsed.options);
    int modulesWithFindings = 0;
    for (const std::string& module : parsed.modules) {
        ChildResult result;
        bool clean = false;
        DWORD startError = 0;
        // A module whose validating process cannot start counts as one with findings.
        if (!runChild(module, options, parsed.timeLimitSeconds, result, clean, startError)) {
            printLine(fileName(module) + ": the validating process could not be started: " +
                      systemMessage(startError));
            ++modulesWithFindings;
            continue;
        }
        if (result.hung) {
            printLine("  [FAIL] hung: no result within the time limit of " +
                      std::to_string(parsed.timeLimitSeconds) +
                      " seconds; its validating process was ended");
            printLine(fileName(module) + ": hung");
            ++modulesWithFindings;
            continue;
        }
        if (!result.counted) {
            // The process ended before it could count: the module crashed it.
            ValidationReport crashed;
            crashed.module = fileName(module);
            crashed.crashes = 1;
            printLine("  [FAIL] crash: the validating process ended with " +
                      statusMessage(static_cast<uint32_t>(result.exitCode)));
            printLine(crashed.summaryLine());
            ++modulesWithFindings;
            continue;
        }
        // Either an unclean counts flag or a non-zero exit status counts, so a child that reports
        // clean but exits with 6 still counts against the run.
        if (!clean || result.exitCode != 0) ++modulesWithFindings;
    }
    printLine("panelhost validate: " + std::to_string(parsed.modules.size() - modulesWithFindings) +
              " of " + std::to_string(parsed.modules.size()) + " modules clean");
    return modulesWithFindings == 0 ? 0 : ValidationFindings;
}

// The child side of validate: exactly one module and no --help. Its lines go to the parent through
// the pipe, with the counts line printed last for parseCounts to read.
int runValidateOneCommand(const std::vector<std::string>& arguments) {
    Arguments parsed;
    std::string error;
    if (!parseArguments(arguments, parsed, error) || parsed.modules.size() != 1 || parsed.help) {
        std::fprintf(stderr, "panelhost validate-one: %s\n%s",
                     error.empty() ? "exactly one module" : error.c_str(), ValidateUsage);
        return BadCommandLine;
    }
    // With error dialogs off, a crash reaches reportCrash instead of waiting for someone to close
    // a window.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(&reportCrash);
    const std::string& module = parsed.modules.front();
    printLine(fileName(module) + ": seed " + hex(parsed.options.seed));
    const ValidationReport report = validateModule(module, parsed.options, &printLine);
    for (const CheckLine& check : report.checks)
        printLine(std::string("  ") + (check.passed ? "[ok]   " : "[FAIL] ") + check.check + ": " +
                  check.detail);
    for (const std::string& finding : report.findings) printLine("    " + finding);
    printLine(report.summaryLine());
    // 128 bytes leave ample room for the prefix and six integers of at most 11 characters each.
    char counts[128];
    std::snprintf(counts, sizeof counts, "%s%d %d %d %d %d %d", CountsPrefix, report.cycles,
                  report.leakedGdiObjects, report.stackFaults, report.bufferOverruns,
                  report.hostileValueFaults, report.clean() ? 1 : 0);
    printLine(counts);
    // The exit status repeats the clean flag, and the parent checks both.
    return report.clean() ? 0 : ValidationFindings;
}

}  // namespace panelhost
