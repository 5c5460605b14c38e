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
    uint32_t id = 0;     // Set: variable id; Event: event code; Click: event flags; Cycles: count
    double value = 0.0;  // Set
    int x = 0, y = 0;    // Click
    std::string file;    // Png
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
    std::string gauge;                 // --gauge: which gauge of the module ("" the first)
    int width = 0;                     // --size: the size the gauge is drawn at, pixels;
    int height = 0;                    //   0 for its own size
    std::vector<Action> actions;       // in the order given
    bool surfaceEnabled = true;        // --no-surface
    std::string parameterText;         // --parameter
    std::string logFile;               // --log
    std::vector<FaultRequest> faults;  // --fail, in the order given
    std::string scenarioFile;          // --scenario: the traffic world the gauge sees
    uint32_t pngEvery = 0;       // --png-every N PREFIX: a numbered frame after every Nth cycle
    std::string pngFramePrefix;  //   frames are PREFIX0001.png, PREFIX0002.png, ...
    bool verbose = false;        // --verbose: print the files the gauge opened
    bool help = false;
};

// Parses argv[1..]; on failure returns false with a message naming the bad argument.
bool parseCommandLine(const std::vector<std::string>& args, CommandLine& line, std::string& error);

// The largest width or height --size draws a gauge at, pixels.
constexpr int MaxDrawnSize = 4096;

// The most cycles one --cycles action runs; more take several actions.
constexpr uint32_t MaxCyclesPerAction = 100000;

// The frames --png-every writes over the whole run, and the digits of their numbers: at least
// four, and as many as the last frame needs, so that the files sort by name.
uint32_t frameCount(const CommandLine& line);
int frameDigits(uint32_t frames);
std::string frameFileName(const std::string& prefix, uint32_t number, int digits);

// Why `path` cannot be written ("" when it can), found by opening it for appending and
// removing it again if it did not exist, so that a bad picture or log name stops the run
// before the gauge is driven rather than after.
std::string unwritableReason(const std::string& path);

// A module path as LoadLibrary takes it: Unix paths on drive Z:, relative ones with backslashes.
std::string modulePathForWindows(const std::string& path);

extern const char* const Usage;
extern const char* const UsageHint;  // one line pointing at --help, after a bad argument

}  // namespace panelhost
