/*
 * Defines the beacon-state record and lamp failure pair that both marker gauges share.
 */
#include "marker_gauge.h"

namespace markers {

HostVariable markerState = hostVariable(354);

const FailureEntry markerLampFailures[2] = {{2, 0}, {0, 0}};

void bindMarkerState() { panel().InitializeVariable(&markerState); }

}  // namespace markers
