/*
 * Carries out the write plans of the placement rules against host memory. placementAccess reports
 * which targets exist, so the pure rules only build plans that fit them. carryOut then makes the
 * plan's copies in order and records that a save has happened.
 */
#include "placement_glue.h"

#include <cstring>

namespace vistrak::glue {

// userTargets is true only when both the position words and the state block are reachable;
// stateSaved mirrors whether a save plan has run since load.
PlacementAccess placementAccess(const HostTrafficSource& source, const SavedPlacement& saved) {
    return PlacementAccess{
        source.userPositionWords() != nullptr && source.userStateBlock() != nullptr, saved.taken};
}

void carryOut(const PlacementPlan& plan, const HostTrafficSource& source, SavedPlacement& saved) {
    // In PlacementArea order. The aircraft's state block and the computed bytes are only read.
    uint8_t* const areas[] = {
        source.userPositionWords(),
        source.userStateBlock(),
        static_cast<uint8_t*>(const_cast<void*>(plan.aircraftState)),
        saved.state,
        saved.positionWords,
        const_cast<uint8_t*>(plan.computed),
    };
    // Each copy indexes areas by its PlacementArea value, so the array must keep the enum's order;
    // memmove is used because to and from may be the same block.
    for (int32_t k = 0; k < plan.copyCount; ++k) {
        const ByteCopy& copy = plan.copies[k];
        std::memmove(areas[static_cast<int>(copy.to)] + copy.toAt,
                     areas[static_cast<int>(copy.from)] + copy.fromAt, copy.length);
    }
    // taken is set only after every copy is made, so stateSaved never reports saved copies that
    // are still only partly written.
    if (plan.savesState) {
        saved.taken = true;
    }
}

}  // namespace vistrak::glue
