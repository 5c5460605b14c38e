// The traffic map's controls as they act on the gauge-wide state: the six lamp keys and their
// lamps, the two range keys, the map click, and the texts of the key captions and lamp
// caption rows with the values their text routines return.
//
// Pure code: no Windows header. The mouse, value and text routines of the module are thin
// wrappers around these.
#pragma once

#include <cstddef>
#include <cstdint>

#include "map_state.h"

namespace vistrak {

// The six lamp keys. Each toggles one flag of MapState, and the lamp beside it shows it.
enum LampKey : int {
    LampShowOnGround,   // draw active aircraft on the ground
    LampShowDisabled,   // draw inactive aircraft
    LampShowOnlyId,     // labels show the ident only
    LampMapNorth,       // north up instead of heading up
    LampAutoTune,       // keep the user's COM on the selected aircraft
    LampAcOnFrequency,  // mark aircraft on the user's COM frequency
    LampKeyCount
};

// The flag a lamp key toggles.
uint32_t MapState::*lampFlag(LampKey lamp);

// A lamp key press: the flag becomes 1 if it was 0, else 0.
void toggleLamp(MapState& state, LampKey lamp);

// A lamp's picture: 1.0 (lit) when its flag is set, 0.0 (unlit) when it is clear.
double lampPicture(const MapState& state, LampKey lamp);

enum RangeKey : int {
    RangeDownKey,  // minus key
    RangeUpKey,    // plus key
};

// A range key press: mapRange takes its next step down or up.
void pressRangeKey(MapState& state, RangeKey key);

// A click on the map: its point is kept for the next drawing, which handles it. A later
// click before that drawing replaces the point.
void recordMapClick(MapState& state, const MapPixel& point);

// "MAP RANGE: %.1f NM" for a range, written into out of outSize bytes, cut to fit and always
// terminated. Returns the length written.
size_t formatRangeText(float mapRange, char* out, size_t outSize);

// The string elements whose text depends on the controls alone.
enum class CaptionKind {
    LampRowUpper,   // "SHOW ON GROUND     MAP NORTH"
    LampRowMiddle,  // "SHOW  DISABLED     AUTO TUNE"
    LampRowLower,   // "SHOW  ONLY  ID     AC ON FRQ"
    Jump,           // "JUMP", or "BACK" while jumping
    Follow,         // "FOLLOW", or " BACK " while following
    Ppos,           // "PPOS", or "HERE" while jumping or following
};

// A caption's text and the value its text routine returns.
struct Caption {
    const char* text;
    double value;
};

Caption captionFor(const MapState& state, CaptionKind kind);

// Characters of a line about the selected aircraft that is blank: more than a line holds, so
// the cut to the line element fills the element with blanks.
constexpr size_t BlankLineLength = 79;
extern const char BlankLine[BlankLineLength + 1];

// A line about the selected aircraft while none is selected: the blank line, and the selected
// index as the routine's value.
Caption unselectedAircraftLine(const MapState& state);

}  // namespace vistrak
