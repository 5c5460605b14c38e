// What both marker-beacon gauges share: the beacon-state variable, the lamp value routine, the
// lamp icons with their failure table, and the face's and lamps' ids and flags.
#pragma once

#include "element_data.h"
#include "marker_lamps.h"
#include "module_exports.h"

namespace markers {

// Host variable 354, the marker-beacon state; a module-level record the routines look up.
extern HostVariable markerState;

// The failure pair every lamp icon carries.
extern const FailureEntry markerLampFailures[2];

// Binds the beacon-state record (Torvane does so after its standard install).
void bindMarkerState();

// One value routine for the three lamps, parameterised by the lamp code. The icon's own source
// is refreshed by the host but not read: every call looks the beacon state up afresh.
template <MarkerLampCode Lamp>
double PANEL_CALL lampValue(HostVariable* /*source*/) {
    panel().LookupVariable(&markerState);
    return lampPicture(markerState.value, Lamp);
}

constexpr uint32_t MarkerFaceId = 0x1000;
constexpr uint32_t MarkerFaceFlags = ImageTransparent | ImageDrawOption2;
constexpr uint32_t MarkerLampFlags = ImageTransparent | ImageDrawOption2 | ImageDrawOption4;

// The lamp's one picture: outer 0x2000, middle 0x2003, inner 0x2006.
constexpr uint32_t lampImageId(MarkerLampCode lamp) {
    return 0x2000 + 3 * (static_cast<uint32_t>(lamp) - 1);
}

// The icon of one lamp at the gauge's origin, `children` hanging below it: the lamp's picture and
// value routine, the lamp flags and failure pair, one picture, `sourceVarId` as its own source.
template <MarkerLampCode Lamp>
constexpr IconElement lampIcon(GaugeHeader* gauge, ElementHeader** children, uint32_t sourceVarId) {
    return icon(lampImageId(Lamp), 0, 0, gauge, children, MarkerLampFlags, markerLampFailures,
                sourceVarId, 1, &lampValue<Lamp>);
}

}  // namespace markers
