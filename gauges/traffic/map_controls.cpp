#include "map_controls.h"

#include "bounded_print.h"
#include "bounded_text.h"

namespace vistrak {

namespace {

// In LampKey order.
uint32_t MapState::*const LampFlags[LampKeyCount] = {
    &MapState::showOnGround, &MapState::showDisabled, &MapState::showOnlyId,
    &MapState::mapNorth,     &MapState::autoTune,     &MapState::acOnFrequency,
};

// Each row labels the lamp at x 203 on the left and the lamp at x 264 on the right.
const char* const LampCaptionRows[3] = {
    "SHOW ON GROUND     MAP NORTH",
    "SHOW  DISABLED     AUTO TUNE",
    "SHOW  ONLY  ID     AC ON FRQ",
};

}  // namespace

const char BlankLine[BlankLineLength + 1] =
    "                                                                               ";
static_assert(sizeof BlankLine == BlankLineLength + 1);

uint32_t MapState::*lampFlag(LampKey lamp) { return LampFlags[lamp]; }

void toggleLamp(MapState& state, LampKey lamp) {
    uint32_t& flag = state.*lampFlag(lamp);
    flag = flag == 0 ? 1 : 0;
}

double lampPicture(const MapState& state, LampKey lamp) {
    return state.*lampFlag(lamp) != 0 ? 1.0 : 0.0;
}

void pressRangeKey(MapState& state, RangeKey key) {
    state.mapRange = key == RangeUpKey ? rangeUp(state.mapRange) : rangeDown(state.mapRange);
}

void recordMapClick(MapState& state, const MapPixel& point) {
    state.clickPoint = point;
    state.clickPending = 1;
}

size_t formatRangeText(float mapRange, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) {
        return 0;
    }
    // Ranges run from 0.1 to 200, but the text must stay bounded for any float: the buffer
    // holds the longest %.1f of a float, and the copy cuts and terminates by hand.
    char text[64];
    boundedPrint(text, sizeof text, "MAP RANGE: %.1f NM", static_cast<double>(mapRange));
    text[sizeof text - 1] = '\0';
    return cutText(out, outSize - 1, text);
}

Caption captionFor(const MapState& state, CaptionKind kind) {
    const double selected = state.selectedIndex;
    switch (kind) {
        case CaptionKind::LampRowUpper:
            return {LampCaptionRows[0], selected};
        case CaptionKind::LampRowMiddle:
            return {LampCaptionRows[1], selected};
        case CaptionKind::LampRowLower:
            return {LampCaptionRows[2], selected};
        case CaptionKind::Jump:
            return {state.jumpActive ? "BACK" : "JUMP", static_cast<double>(state.jumpActive)};
        case CaptionKind::Follow:
            return {state.followActive ? " BACK " : "FOLLOW",
                    static_cast<double>(state.followActive)};
        case CaptionKind::Ppos:
            return {
                state.followActive || state.jumpActive ? "HERE" : "PPOS",
                static_cast<double>(state.followActive) + static_cast<double>(state.jumpActive)};
    }
    return {"", selected};
}

Caption unselectedAircraftLine(const MapState& state) {
    return {BlankLine, static_cast<double>(state.selectedIndex)};
}

}  // namespace vistrak
