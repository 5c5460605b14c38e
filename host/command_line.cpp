/*
 * Turns panelhost's argument list into a CommandLine, checking every value before anything is
 * loaded. Settings (--no-surface, --parameter, --log, --scenario, --fail) are stored wherever they
 * stand. --set, --cycles, --click, --event and --png each become an Action, kept in the order
 * given. The first bad argument stops parsing, with a message in error. One bare argument names
 * the module, and a second one is refused.
 */
#include "command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace panelhost {

const char* const Usage =
    "usage: panelhost MODULE.gau [actions...]\n"
    "Loads a gauge module, installs its gauge, runs the actions left to right, then kills the\n"
    "gauge and unloads the module.\n"
    "  --set ID=VALUE     set host variable ID (decimal or 0x hex) to VALUE\n"
    "  --cycles N         run N drawing cycles (version 800: event 10, then update, generate, draw)\n"
    "  --click X,Y[,F]    mouse event at gauge pixel X,Y with event flags F (default 0x20000000)\n"
    "  --event CODE       call the version-800 event routine with CODE\n"
    "  --png FILE         write the last drawing as PNG (one cycle first if nothing is drawn yet)\n"
    "settings, wherever they stand:\n"
    "  --no-surface       leave surfaceDc 0 for version-800 surface pictures\n"
    "  --parameter TEXT   version-800 parameter text (default empty)\n"
    "  --log FILE         write the service-call log, one call per line\n"
    "  --scenario FILE    the traffic world (JSON scenario) the host lays out for the gauge\n"
    "  --fail ROUTINE:N   the module's Nth call of ROUTINE (GDI32, FindWindowA, fopen,\n"
    "                     CreateFileA ...) fails; ROUTINE:N+ fails it from then on\n";

namespace {

// Base 0 takes decimal, 0x hex or a leading-0 octal form, so "0x162" gives 354. Signs are refused
// up front because strtoull would turn "-1" into a huge value. Text such as "4294967296" fails the
// 32-bit bound.
bool parseUnsigned(const std::string& text, uint32_t& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
    if (errno != 0 || *end != '\0' || parsed > 0xFFFFFFFFull) return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

// The empty-text test is needed here: strtol on "" leaves end at the terminator and returns 0,
// which would otherwise pass. Values are limited to ±1000000.
bool parseInt(const std::string& text, int& value) {
    errno = 0;
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || *end != '\0' || parsed < -1000000 || parsed > 1000000) return false;
    value = static_cast<int>(parsed);
    return true;
}

// ERANGE rejects "1e400", and isfinite also rejects "inf" and "nan", which strtod accepts without
// error.
bool parseDouble(const std::string& text, double& value) {
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && errno == 0 && *end == '\0' && std::isfinite(value);
}

// Empty pieces are kept, so "10,,20" gives three parts and "10," gives "10" and "", which parseInt
// then refuses.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        // When no separator is left, at is npos, and substr clamps the length to take the rest of
        // the text.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

}  // namespace

bool parseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error) {
    // The result is reset so that no field from an earlier call survives into this parse.
    line = CommandLine{};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as this option's value and advances i past it, so a value
        // starting with '-' (--parameter -x) is not read as an option.
        auto operand = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--no-surface") {
            line.surfaceEnabled = false;
        } else if (arg == "--parameter") {
            if (!operand(line.parameterText)) return false;
        } else if (arg == "--log") {
            if (!operand(line.logFile)) return false;
        } else if (arg == "--scenario") {
            if (!operand(line.scenarioFile)) return false;
        } else if (arg == "--fail") {
            if (!operand(text)) return false;
            FaultRequest fault;
            // rfind splits at the last colon, so "CreatePen:3+" gives routine "CreatePen", nth 3
            // and fromThenOn true.
            const size_t colon = text.rfind(':');
            std::string count = colon == std::string::npos ? "" : text.substr(colon + 1);
            fault.fromThenOn = !count.empty() && count.back() == '+';
            if (fault.fromThenOn) count.pop_back();
            // strtol alone would accept "+2" or "-1", hence the explicit sign checks. "1++" loses
            // only one '+' and then fails parseInt. A colon at 0 means an empty routine name.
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
            // The split is at the first '=', so the id can never contain one; "354=1" gives id 354
            // and value 1.
            const size_t equals = text.find('=');
            Action action{Action::Set};
            if (equals == std::string::npos || !parseUnsigned(text.substr(0, equals), action.id) ||
                !parseDouble(text.substr(equals + 1), action.value)) {
                error = "--set " + text + ": expected ID=VALUE, for example --set 354=1";
                return false;
            }
            line.actions.push_back(action);
        } else if (arg == "--cycles") {
            if (!operand(text)) return false;
            Action action{Action::Cycles};
            // id carries the cycle count here, and 0 cycles is allowed.
            if (!parseUnsigned(text, action.id) || action.id > 100000) {
                error = "--cycles " + text + ": expected a count from 0 to 100000";
                return false;
            }
            line.actions.push_back(action);
        } else if (arg == "--click") {
            if (!operand(text)) return false;
            Action action{Action::Click};
            // The default flags are set before parsing, so the X,Y form keeps 0x20000000 and only
            // a third part replaces it.
            action.id = 0x20000000;
            const std::vector<std::string> parts = split(text, ',');
            if ((parts.size() != 2 && parts.size() != 3) || !parseInt(parts[0], action.x) ||
                !parseInt(parts[1], action.y) || (parts.size() == 3 && !parseUnsigned(parts[2], action.id))) {
                error = "--click " + text + ": expected X,Y or X,Y,FLAGS, for example --click 10,20";
                return false;
            }
            line.actions.push_back(action);
        } else if (arg == "--event") {
            if (!operand(text)) return false;
            Action action{Action::Event};
            if (!parseUnsigned(text, action.id)) {
                error = "--event " + text + ": expected an event code";
                return false;
            }
            line.actions.push_back(action);
        } else if (arg == "--png") {
            Action action{Action::Png};
            if (!operand(action.file)) return false;
            line.actions.push_back(action);
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (line.module.empty()) {
            line.module = arg;
        } else {
            error = "unexpected argument " + arg + " (one module only)";
            return false;
        }
    }
    // --help is accepted without a module; any other command line must name one.
    if (line.module.empty() && !line.help) {
        error = "no module named";
        return false;
    }
    return true;
}

}  // namespace panelhost
