// Carrying out the placements' write plans: the user's state and position as they were when
// JUMP or FOLLOW started from normal flight, and the copies a plan makes between the host's
// records, the saved copies and the plan's computed bytes.
//
// Module glue: writes host memory; what to write comes from placement.h.
#pragma once

#include <cstdint>

#include "placement.h"
#include "traffic_table_glue.h"

namespace vistrak::glue {

// The user's state and position words as a save plan took them. Zero at load: nothing saved.
struct SavedPlacement {
    uint8_t state[hostlayout::SavedStateBytes];  // state block bytes 32 to 4031
    uint8_t positionWords[hostlayout::PositionBytes];
    bool taken;
};

// What a plan can reach now.
PlacementAccess placementAccess(const HostTrafficSource& source, const SavedPlacement& saved);

// Makes the plan's copies in order. Plans come from the pure rules given placementAccess, so
// every area a plan names is there.
void carryOut(const PlacementPlan& plan, const HostTrafficSource& source, SavedPlacement& saved);

}  // namespace vistrak::glue
