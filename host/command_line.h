// The command line of panelhost.exe: a module and a list of actions, all checked before the
// module is loaded so that a typo never leaves a half-driven gauge behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace panelhost {

struct Action {
    enum Kind { Set, Cycles, Click, Event, Png };
    explicit Action(Kind what) : kind(what) {}
    Kind kind;
    uint32_t id = 0;        // Set: variable id; Event: event code; Click: event flags; Cycles: count
    double value = 0.0;     // Set
    int x = 0, y = 0;       // Click
    std::string file;       // Png
};

// --fail ROUTINE:N (the Nth call fails) or ROUTINE:N+ (the Nth and every later call fail),
// counted from the module's load.
struct FaultRequest {
    std::string routine;
    int nth = 1;
    bool fromThenOn = false;
};

struct CommandLine {
    std::string module;
    std::vector<Action> actions;  // in the order given
    bool surfaceEnabled = true;   // --no-surface
    std::string parameterText;    // --parameter
    std::string logFile;          // --log
    std::vector<FaultRequest> faults;  // --fail, in the order given
    std::string scenarioFile;     // --scenario: the traffic world the gauge sees
    bool help = false;
};

// Parses argv[1..]; on failure returns false with a message naming the bad argument.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

extern const char* const Usage;

}  // namespace panelhost
