/*
 * Reads panelhost's single-gauge command line into a CommandLine and provides helpers that the run
 * loops use afterwards. parseCommandLine walks the arguments once. Settings may stand anywhere,
 * while actions are appended in the order given, and each option value is checked by the small
 * parsers in the anonymous namespace before anything is loaded. frameCount, frameDigits and
 * frameFileName together name the --png-every pictures so that the whole run's frames share one
 * digit width. unwritableReason probes output files, and modulePathForWindows turns a module path
 * into the form LoadLibrary is handed.
 */
#include "command_line.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "gauge_records.h"
#include "host_paths.h"
#include "wide_text.h"

namespace panelhost {

const char* const Usage =
    "usage: panelhost GAUGE.gau [actions and settings...]\n"
    "       panelhost panel PANEL.CFG [options]         (panelhost panel --help)\n"
    "       panelhost validate [options] GAUGE.gau...   (panelhost validate --help)\n"
    "\n"
    "Shows a gauge the way the simulator's panel does: loads the gauge module, puts its gauge on\n"
    "the panel, runs the actions from left to right, then takes the gauge off and unloads it.\n"
    "\n"
    "actions:\n"
    "  --set ID=VALUE     give simulator variable ID (decimal or 0x hex) the value VALUE: a\n"
    "                     number, or nan, inf, -inf for values a gauge must survive\n"
    "  --cycles N         draw the gauge N times, as the simulator does once per frame\n"
    "                     (0 to 100000; give --cycles again for more)\n"
    "  --click X,Y[,F]    click the gauge at pixel X,Y (F: the mouse event, a left click\n"
    "                     0x20000000 unless given)\n"
    "  --event CODE       send the gauge a panel event and print its answer (5 panel loaded,\n"
    "                     10 before a drawing, 13 panel closing; older gauges take no events)\n"
    "  --png FILE         save the last drawing as a PNG picture (draws once if nothing is\n"
    "                     drawn yet)\n"
    "\n"
    "settings, wherever they stand:\n"
    "  --gauge NAME       which gauge of a module with several (the first unless given)\n"
    "  --size W,H         draw the gauge at W x H pixels, scaled smoothly as the simulator\n"
    "                     scales a gauge to its panel rectangle; --click X,Y and the pictures\n"
    "                     are then at that size\n"
    "  --scenario FILE    the aircraft around the user's aircraft (a JSON scenario file, see\n"
    "                     the manual), for the traffic map\n"
    "  --png-every N PREFIX  save every Nth drawing as PREFIX0001.png, PREFIX0002.png ...\n"
    "                     (frames of an animation; more digits when there are more frames)\n"
    "  --log FILE         write what the gauge asked of the panel, one request a line, and\n"
    "                     every file it opened (with the full path and whether it opened)\n"
    "  --verbose          also print the files the gauge opened, such as its settings file\n"
    "  --parameter TEXT   the parameter text of the gauge's line in panel.cfg (empty unless\n"
    "                     given)\n"
    "  --no-surface       give the gauge no drawing surface of its own (tests a gauge's\n"
    "                     handling of a panel without one)\n"
    "  --fail ROUTINE:N   make the gauge's Nth call of a Windows routine fail (CreatePen,\n"
    "                     fopen, CreateFileA ...); ROUTINE:N+ from then on\n"
    "\n"
    "Every file written is named on a line of its own (wrote FILE). Files and folders to be\n"
    "written are checked before the gauge is loaded.\n"
    "exit status: 0 done, 1 bad command line, 2 not a gauge module, 3 the gauge misbehaved\n"
    "(printed), 4 a picture or log cannot be written, 5 bad scenario file\n"
    "panelhost panel PANEL.CFG ... draws a window of a panel file (panelhost panel --help);\n"
    "panelhost validate ... validates gauges or, with --panel, a panel window\n"
    "The full manual is panelhost-manual.md beside panelhost.exe.\n";

const char* const UsageHint = "panelhost --help lists the actions and settings\n";

namespace {

// Base 0 lets strtoull read decimal, 0x hex or leading-zero octal, so "0x20000000" gives
// 536870912. Signs are refused up front because strtoull would turn "-1" into a huge value rather
// than fail. The unsigned long long result is range-checked, so "4294967296" is refused.
bool parseUnsigned(const std::string& text, uint32_t& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || parsed > 0xFFFFFFFFull) return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

// Decimal only, within plus or minus one million, so "12abc", "" and "2000000" all fail. A sign is
// accepted, which is why --click takes negative coordinates and --fail refuses signs itself.
bool parseInt(const std::string& text, int& value) {
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || *end != '\0' || parsed < -1000000 || parsed > 1000000)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A host variable's value: a decimal number, or nan, inf and -inf for the values a gauge must
// survive. The C runtime's own reading of those words differs between runtimes, so they are
// recognised here.
bool parseValue(const std::string& text, double& value, std::string& fault) {
    // Lower-cased first, so "NaN", "INF" and "-Inf" are matched by the word comparisons below.
    const std::string word = lowerCase(text);
    if (word == "nan" || word == "+nan" || word == "-nan") {
        // "-nan" yields a NaN with its sign bit set, a distinct bit pattern the gauge then
        // receives.
        value = word[0] == '-' ? -std::numeric_limits<double>::quiet_NaN()
                               : std::numeric_limits<double>::quiet_NaN();
        return true;
    }
    if (word == "inf" || word == "+inf" || word == "-inf") {
        value = word[0] == '-' ? -std::numeric_limits<double>::infinity()
                               : std::numeric_limits<double>::infinity();
        return true;
    }
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // strtod skips leading blanks and stops at trailing junk, so both are refused here: " 1" and
    // "1x" fail, "1e3" gives 1000.
    if (text.empty() || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0]))) {
        fault = "the value \"" + text + "\" is not a number (nan, inf and -inf are taken too)";
        return false;
    }
    // Too small a number fades to zero or a subnormal, which is fine; too large is refused.
    if (!std::isfinite(value) || (errno == ERANGE && std::fabs(value) > 1.0)) {
        fault = "the value " + text + " is beyond the range of a 64-bit float";
        return false;
    }
    return true;
}

// Keeps empty pieces: "1,2" gives two parts, "1," gives "1" and "", and "" gives one empty part.
// That is why the callers' part counts and number checks reject such input.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        // On the last piece at is npos, and substr clamps the oversized length to the rest of the
        // text.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

// The read-only open tells whether the file already exists. Append mode then tests writability
// without truncating an existing file, and a file the probe created is deleted, so a dry check
// leaves no empty file behind.
std::string unwritableReason(const std::string& path) {
    const std::wstring windows = wideOf(windowsPath(path));
    std::FILE* existing = _wfopen(windows.c_str(), L"rb");
    const bool existed = existing != nullptr;
    if (existing) std::fclose(existing);
    errno = 0;
    std::FILE* probe = _wfopen(windows.c_str(), L"ab");
    if (!probe) {
        const int cause = errno;
        // errno can be left at zero by a failed open; the generic text covers that case so the
        // reason is never empty.
        return cause != 0 ? std::strerror(cause) : "it cannot be opened for writing";
    }
    std::fclose(probe);
    if (!existed) _wremove(windows.c_str());
    return "";
}

// Sums every --cycles count across the whole run and divides by N. For example, --cycles 250
// --cycles 100 --png-every 50 gives 350 / 50 = 7 frames. The 64-bit sum keeps many large --cycles
// actions from wrapping.
uint32_t frameCount(const CommandLine& line) {
    if (line.pngEvery == 0) return 0;
    uint64_t cycles = 0;
    for (const Action& action : line.actions)
        if (action.kind == Action::Cycles) cycles += action.id;
    return static_cast<uint32_t>(cycles / line.pngEvery);
}

// Counts the decimal digits of the last frame number, with a floor of four: 7 frames gives 4
// digits and 12345 frames gives 5.
int frameDigits(uint32_t frames) {
    int digits = 1;
    for (uint32_t rest = frames; rest >= 10; rest /= 10) ++digits;
    return digits < 4 ? 4 : digits;
}

// Pads with leading zeros up to digits: prefix "f", number 7 and 4 digits give "f0007.png". A
// number already that long or longer is left as it is.
std::string frameFileName(const std::string& prefix, uint32_t number, int digits) {
    std::string text = std::to_string(number);
    if (static_cast<int>(text.size()) < digits)
        text.insert(0, static_cast<size_t>(digits) - text.size(), '0');
    return prefix + text + ".png";
}

std::string modulePathForWindows(const std::string& path) {
    // windowsPath does the conversion, and any forward slashes left over then become backslashes.
    std::string converted = windowsPath(path);
    for (char& c : converted)
        if (c == '/') c = '\\';
    return converted;
}

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
    // Starts from defaults, so nothing from an earlier parse survives in line.
    line = CommandLine{};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The word after the option; file names may not be empty, the parameter text may.
        auto operand = [&](std::string& out, bool mayBeEmpty = false) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            if (out.empty() && !mayBeEmpty) {
                error = arg + " needs a value, not an empty text";
                return false;
            }
            return true;
        };
        // Scratch holder for options whose value is parsed further before it is stored.
        std::string text;
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--verbose" || arg == "-v") {
            line.verbose = true;
        } else if (arg == "--no-surface") {
            line.surfaceEnabled = false;
        } else if (arg == "--parameter") {
            if (!operand(line.parameterText, true)) return false;
        } else if (arg == "--log") {
            if (!operand(line.logFile)) return false;
        } else if (arg == "--scenario") {
            if (!operand(line.scenarioFile)) return false;
        } else if (arg == "--gauge") {
            if (!operand(line.gauge)) return false;
        } else if (arg == "--size") {
            if (!operand(text)) return false;
            const std::vector<std::string> parts = split(text, ',');
            // Both numbers must parse and lie in 1..MaxDrawnSize, so "0,100", "140" and
            // "140,175,1" are all refused.
            if (parts.size() != 2 || !parseInt(parts[0], line.width) ||
                !parseInt(parts[1], line.height) || line.width < 1 || line.height < 1 ||
                line.width > MaxDrawnSize || line.height > MaxDrawnSize) {
                error = "--size " + text + ": expected W,H in whole pixels from 1 to " +
                        std::to_string(MaxDrawnSize) + ", for example --size 140,175";
                return false;
            }
        } else if (arg == "--png-every") {
            if (!operand(text)) return false;
            // --png-every consumes two operands: the count, checked here, then the prefix read by
            // the second operand call.
            if (!parseUnsigned(text, line.pngEvery) || line.pngEvery < 1 ||
                line.pngEvery > 100000) {
                error = "--png-every " + text + ": expected a count from 1 to 100000";
                return false;
            }
            if (!operand(line.pngFramePrefix)) return false;
        } else if (arg == "--fail") {
            if (!operand(text)) return false;
            FaultRequest fault;
            // The last colon splits the text, so a routine name containing a colon keeps it. For
            // example, "CreatePen:2+" gives routine CreatePen, nth 2, from then on.
            const size_t colon = text.rfind(':');
            std::string count = colon == std::string::npos ? "" : text.substr(colon + 1);
            // The trailing '+' is stripped before the number is parsed. A bare "CreatePen:+"
            // leaves an empty count and is refused below.
            fault.fromThenOn = !count.empty() && count.back() == '+';
            if (fault.fromThenOn) count.pop_back();
            // Refuses a missing colon, an empty routine (":3"), an empty count, and signed counts
            // that parseInt would otherwise accept.
            if (colon == std::string::npos || colon == 0 || count.empty() || count[0] == '+' ||
                count[0] == '-' || !parseInt(count, fault.nth) || fault.nth < 1) {
                error = "--fail " + text + ": expected ROUTINE:N or ROUTINE:N+ with N from 1, " +
                        "for example --fail CreatePen:1";
                return false;
            }
            fault.routine = text.substr(0, colon);
            line.faults.push_back(fault);
        } else if (arg == "--set") {
            if (!operand(text)) return false;
            // The first '=' splits the text, so in "354=1" the id is 354 and the value text is
            // "1". The value text may itself start with '-', as in "-inf".
            const size_t equals = text.find('=');
            Action action{Action::Set};
            std::string fault;
            if (equals == std::string::npos) {
                error = "--set " + text + ": expected ID=VALUE, for example --set 354=1";
                return false;
            }
            if (!parseUnsigned(text.substr(0, equals), action.id)) {
                error = "--set " + text + ": the variable id \"" + text.substr(0, equals) +
                        "\" is not a whole number from 0 to 0xFFFFFFFF";
                return false;
            }
            if (!parseValue(text.substr(equals + 1), action.value, fault)) {
                error = "--set " + text + ": " + fault;
                return false;
            }
            line.actions.push_back(action);
        } else if (arg == "--cycles") {
            if (!operand(text)) return false;
            // The count is kept in the id field; zero is accepted and simply draws nothing.
            Action action{Action::Cycles};
            if (!parseUnsigned(text, action.id)) {
                error = "--cycles " + text + ": expected a count from 0 to " +
                        std::to_string(MaxCyclesPerAction);
                return false;
            }
            if (action.id > MaxCyclesPerAction) {
                error = "--cycles " + text + ": at most " + std::to_string(MaxCyclesPerAction) +
                        " cycles in one action; give --cycles again for more";
                return false;
            }
            line.actions.push_back(action);
        } else if (arg == "--click") {
            if (!operand(text)) return false;
            Action action{Action::Click};
            // The left-click mask applies unless a third part overrides it.
            action.id = MouseLeftClick;
            const std::vector<std::string> parts = split(text, ',');
            const std::string prefix = "--click " + text + ": ";
            if (parts.size() != 2 && parts.size() != 3) {
                error = prefix + "expected X,Y or X,Y,FLAGS, for example --click 10,20";
                return false;
            }
            if (!parseInt(parts[0], action.x) || !parseInt(parts[1], action.y)) {
                error = prefix + "X and Y are whole gauge pixels, for example --click 10,20";
                return false;
            }
            // A zero mask is refused, so every click action carries at least one event flag.
            if (parts.size() == 3 && (!parseUnsigned(parts[2], action.id) || action.id == 0)) {
                error = prefix + "FLAGS \"" + parts[2] +
                        "\" is not a mouse event mask (a number other than 0, such as 0x20000000)";
                return false;
            }
            line.actions.push_back(action);
        } else if (arg == "--event") {
            if (!operand(text)) return false;
            Action action{Action::Event};
            // Any 32-bit code passes here; whether the gauge can take events is left to the
            // caller.
            if (!parseUnsigned(text, action.id)) {
                error = "--event " + text + ": the code is a whole number (5 set-up, 10 before a " +
                        "drawing, 13 release)";
                return false;
            }
            line.actions.push_back(action);
        } else if (arg == "--png") {
            Action action{Action::Png};
            if (!operand(action.file)) return false;
            line.actions.push_back(action);
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg + " (panelhost --help lists the options)";
            return false;
        } else if (line.module.empty()) {
            line.module = arg;
        } else {
            error = "unexpected argument " + arg + " (one module only)";
            return false;
        }
    }
    // --help alone is valid, so the usage can be printed without naming a module.
    if (line.module.empty() && !line.help) {
        error = "no module named";
        return false;
    }
    return true;
}

}  // namespace panelhost
