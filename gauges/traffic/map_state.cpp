#include "map_state.h"

#include "bounded_text.h"

namespace vistrak {

const char MapTitle[TitleLength + 1] = "VISTRAK 2002";
const char MapCredit[CreditLength + 1] = "(c) vistrak crew";
const char RangeTextSample[] = "MAP RANGE: 100.0 NM  ";
static_assert(sizeof RangeTextSample == RangeTextSampleLength + 1);

namespace {

// Colours of the symbols (0x00BBGGRR): white and green for active aircraft, greyish mauve and
// a darker green for inactive ones.
constexpr SymbolColours StandardColours = {0x00FFFFFF, 0x0000CC00, 0x00B8A9B8, 0x0014B932};

}  // namespace

bool countSetupEvent(MapState& state) {
    if (state.setupCount == 0) {
        state.setupCount = 1;
        return false;
    }
    return true;
}

void prepareMapState(MapState& state) {
    cutText(state.title, TitleLength, MapTitle);
    cutText(state.credit, CreditLength, MapCredit);
    // A line of single pixels from the aircraft's position straight up (before turning).
    for (int k = 0; k < SymbolPointCount; ++k) {
        state.symbolPoints[k] = SymbolPoint{0, -k};
    }
    state.symbolLast = SymbolPointCount - 1;
    state.symbolColours = StandardColours;
    state.selectedIndex = -1;
}

void applyTextMetrics(MapState& state, const TextMetrics& metrics) {
    if (metrics.rangeMeasured) {
        state.rangeTextWidth = metrics.rangeWidth;
    }
    if (metrics.heightMeasured) {
        state.textHeight = metrics.height;
        state.clipTop = metrics.height + 1;
    }
}

uint32_t symbolColour(const SymbolColours& colours, bool active, bool selected) {
    if (active) {
        return selected ? colours.activeSelected : colours.active;
    }
    return selected ? colours.inactiveSelected : colours.inactive;
}

}  // namespace vistrak
