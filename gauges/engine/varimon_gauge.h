// The engine multi-gauge's module glue: its module-wide state, the binding of its host
// variables, the limits file and the update and mouse routines its records name.
//
// Every routine is one template parameterised by engine, page or column half; each forwards to
// the pure computations with the module's state and host variables.
#pragma once

#include "engine_readings.h"
#include "gauge_pages.h"
#include "instrument_limits.h"
#include "module_exports.h"
#include "readout_text.h"

namespace varimon {

// Module-wide state, one copy per loaded module, shared by every instance of the gauge and
// kept across kill and install: the selected page (0 for none), the exhaust-gas peak levels and
// the limits, which every install rebuilds.
extern int currentPage;
extern PeakLevels peakLevels;
extern InstrumentLimits instrumentLimits;

// The host's variables as the pure computations read them: each read looks the bound record up
// afresh with LookupVariable.
class BoundHostValues final : public HostValues {
public:
    double engineCount() override;
    double engineVariable(EngineVariable variable, int engine) override;
};

// Reads "\Gauges\drelvarimon.ini" below the current directory into the limits. Returns 1 when
// the file was opened (and read to its end or its end-of-file byte), 0 when it could not be
// opened; the limits it does not name are left as they are.
int readLimitsFile(InstrumentLimits& limits);

// The gauge's steps ahead of the standard install: defaults, variable binding, the limits file,
// then the unit conversions, so that every install starts from the same limits.
void installLimitsAndVariables();

// --- Update routines ---------------------------------------------------------------------------

template <int Engine, ColumnHalf Half>
double PANEL_CALL columnHalfValue(HostVariable* /*source*/) {
    BoundHostValues host;
    return columnHalfState(host, instrumentLimits, Engine, currentPage, Half);
}

template <int Page>
double PANEL_CALL pageLampValue(HostVariable* /*source*/) {
    BoundHostValues host;
    return static_cast<double>(pageLampState(host, instrumentLimits, Page));
}

template <int Page>
double PANEL_CALL pageLabelValue(HostVariable* /*source*/) {
    BoundHostValues host;
    return pageLabelState(host, Page, currentPage);
}

template <int Engine>
double PANEL_CALL peakMarkerValue(HostVariable* /*source*/) {
    BoundHostValues host;
    return peakMarkerState(host, instrumentLimits, Engine, currentPage, peakLevels);
}

// The readout of one engine into its string element's text buffer, which the host sizes to
// charCount + 1 bytes.
double showReadout(int engine, StringElement& readout);

// --- Mouse routines ----------------------------------------------------------------------------

template <int Page>
uint32_t PANEL_CALL onPageButton(MousePoint* /*point*/, uint32_t /*eventFlags*/) {
    currentPage = pageAfterButton(currentPage, Page);
    return 1;
}

uint32_t PANEL_CALL onResetButton(MousePoint* point, uint32_t eventFlags);

}  // namespace varimon
