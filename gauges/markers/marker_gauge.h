// What both marker-beacon gauges share: the beacon-state variable, the lamp value routine and
// the lamp icons' failure table.
#pragma once

#include "element_data.h"
#include "marker_lamps.h"
#include "module_exports.h"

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

constexpr ValueRoutine outerLampValue = &lampValue<OuterMarker>;
constexpr ValueRoutine middleLampValue = &lampValue<MiddleMarker>;
constexpr ValueRoutine innerLampValue = &lampValue<InnerMarker>;

constexpr uint32_t MarkerFaceId = 0x1000;
constexpr uint32_t OuterLampId = 0x2000;
constexpr uint32_t MiddleLampId = 0x2003;
constexpr uint32_t InnerLampId = 0x2006;
constexpr uint32_t MarkerFaceFlags = ImageTransparent | ImageDrawOption2;
constexpr uint32_t MarkerLampFlags = ImageTransparent | ImageDrawOption2 | ImageDrawOption4;
