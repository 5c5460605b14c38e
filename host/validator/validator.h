// The gauge validator: soaks a module through many load-to-unload cycles, sends every variable
// it reads hostile values, runs the traffic map through a churning traffic world, and reports
// what a module did wrong: GDI objects leaked or misused, routines that leave the stack
// unbalanced, writes past host buffers, values the host cannot use, threads, mouse routines
// called after their areas were unregistered, memory growth and crashes.
//
// `panelhost validate MODULE.gau...` runs each module in a process of its own
// (`panelhost validate-one`), so that a crash ends only that module's soak; tests call
// validateModule in their own process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scenario.h"

namespace panelhost {

struct ValidatorOptions {
    int cycles = 1000;           // load-to-unload cycles of the soak
    int drawingsPerCycle = 100;  // drawings after the first install of a cycle
    int churnDrawings = 100000;  // traffic churn drawings, for a module that reads traffic
    uint32_t seed = 0x5EED2026;  // orders clicks and drawings, makes the churn
    std::string scenarioFile;    // traffic world of the soak; "" for a generated one
    bool hostileValues = true;   // the hostile-value sweep
};

// What one check found.
struct CheckLine {
    std::string check;  // "gdi", "memory", "stack", "buffers", "mouse", "threads", ...
    bool passed = true;
    std::string detail;  // figures when passed, the first findings when not
};

struct ValidationReport {
    std::string module;
    int cycles = 0;              // soak cycles completed
    int leakedGdiObjects = 0;    // objects alive after unload, summed over the cycles
    int gdiMisuses = 0;          // double deletes, stock deletes, deletes of selected objects
    int stackFaults = 0;         // calls that returned with the stack pointer moved
    int bufferOverruns = 0;      // text guards, traffic record guards
    int hostileValueFaults = 0;  // icon, slider or text results the host cannot use
    int crashes = 0;
    int threadsStarted = 0;         // thread starts refused, threads alive after unload
    int mouseAfterUnregister = 0;   // mouse routines reached with the areas unregistered
    int otherHostErrors = 0;        // any other error the host recorded
    int64_t privateBytesEarly = 0;  // after cycle 10 (or the last, if fewer)
    int64_t privateBytesLast = 0;
    bool memoryGrew = false;  // grew by more than MemoryGrowthLimitBytes
    int churnDrawings = 0;    // traffic churn drawings made (0: the module reads no traffic)
    std::vector<CheckLine> checks;
    std::vector<std::string> findings;  // the first findings, one line each

    bool clean() const;
    std::string summaryLine() const;  // "MODULE: N cycles, L leaked GDI objects, ..."
};

// Growth of private memory between cycle 10 and the last cycle that counts as a leak.
// The validator's traffic world: `count` aircraft generated from `seed` within 40 NM of a user
// on the ground at the lively airport, moving.
Scenario generatedScenario(uint32_t seed, int count);

// Committed private memory of this process, by a walk of its address space.
int64_t privateBytes();

constexpr int64_t MemoryGrowthLimitBytes = 4 * 1024 * 1024;

// Validates one module in this process. Progress lines go to `progress` when it is not null.
ValidationReport validateModule(const std::string& modulePath, const ValidatorOptions& options,
                                void (*progress)(const std::string& line) = nullptr);

// The sub-commands; `arguments` follow the sub-command's name. Both return the exit status:
// 0 when every module is clean, 1 on a bad command line, 6 when anything was found.
int runValidateCommand(const std::vector<std::string>& arguments);
int runValidateOneCommand(const std::vector<std::string>& arguments);

constexpr int ValidationFindings = 6;

}  // namespace panelhost
