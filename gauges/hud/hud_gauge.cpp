/*
 * Holds the digit-set selector and the show-or-hide step every head-up value routine takes first.
 */
#include "hud_gauge.h"

#include <cstddef>

namespace hud {

HostVariable hudSelector = hostVariable(SelectorVarId);

void showSelectedSet(HostVariable* source, DigitSet set) {
    panel().LookupVariable(&hudSelector);
    // Steps back from the embedded source field to its enclosing IconElement, which holds only
    // when source is an icon's own record.
    IconElement* icon = reinterpret_cast<IconElement*>(reinterpret_cast<char*>(source) -
                                                       offsetof(IconElement, source));
    icon->header.imageFlags =
        withHiddenBit(icon->header.imageFlags, ImageHidden, setHidden(set, hudSelector.value));
}

}  // namespace hud
