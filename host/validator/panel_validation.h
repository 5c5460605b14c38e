// The gauges of one panel window validated together in one process, as the simulator runs
// them: rounds of load, install, drawings with clicks on every mouse area, kill and unload of
// the whole window; then the hostile values every gauge reads, sent to all at once; then a
// traffic world that churns under all of them. Each finding is charged to the gauge whose
// records show it.
//
// Input: the window (its gauge lines set up by panel_window.h) and the options. Output: per
// gauge, its leaked GDI objects, GDI misuse, buffer overruns, thread starts, host errors in the
// hostile-value phase and other host errors, with the first findings as lines; for the panel,
// its private memory early and late in the soak.
//
// Stack balance is checked per module by the module validation that comes first; here the
// routines of several modules interleave, which only their own records can tell apart.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panel_window.h"

namespace panelhost {

struct PanelValidationOptions {
    int rounds = 50;             // load-to-unload rounds of the whole window
    int drawingsPerRound = 100;  // drawing cycles per round, each with a click somewhere
    int churnDrawings = 2000;    // drawings while the traffic world changes
    uint32_t seed = 0x5EED2026;
    bool hostileValues = true;
};

struct GaugeFindings {
    std::string label;  // "module!gauge"
    int leakedGdiObjects = 0;
    int gdiMisuses = 0;
    int bufferOverruns = 0;
    int threadsStarted = 0;
    int hostileValueFaults = 0;  // host errors while the variables held hostile values
    int otherHostErrors = 0;
    std::vector<std::string> findings;  // the first ones

    bool clean() const;
};

struct PanelValidationReport {
    int rounds = 0;
    int drawings = 0;
    std::vector<GaugeFindings> gauges;  // in panel order, the lines that could be shown
    int64_t privateBytesEarly = 0;
    int64_t privateBytesLast = 0;
    bool memoryGrew = false;

    bool clean() const;
};

// Validates the window's gauges together in this process; the process's current folder should
// be the simulator's. Lines that cannot be shown are left out (the caller reports them).
PanelValidationReport validatePanelWindow(const PanelWindow& window,
                                          const PanelValidationOptions& options,
                                          void (*progress)(const std::string& line) = nullptr);

}  // namespace panelhost
