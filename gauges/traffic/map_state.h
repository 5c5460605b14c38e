// The traffic map's gauge-wide state: one instance per loaded module, shared by the event
// routine, the element routines and the mouse routines. The default member values are the
// values at load.
//
// Pure code: no Windows header. The Windows handles the gauge keeps (owner window, ring pen,
// off-screen bitmap) and the map font live with the module glue.
#pragma once

#include <cstddef>
#include <cstdint>

#include "map_geometry.h"
#include "map_range.h"

namespace vistrak {

// One point of the aircraft symbol, relative to the aircraft's pixel before turning.
struct SymbolPoint {
    int32_t x;
    int32_t y;
};

// Room for the symbol shape: the standard shape uses every point.
constexpr int SymbolPointCount = 15;

// Symbol colours by aircraft state, as COLORREF words 0x00BBGGRR.
struct SymbolColours {
    uint32_t active;
    uint32_t activeSelected;
    uint32_t inactive;
    uint32_t inactiveSelected;
};

// The header line's texts: the title and the credit that scrolls after it.
constexpr size_t TitleLength = 12;
constexpr size_t CreditLength = 16;

struct MapState {
    float mapRange = InitialMapRange;  // nautical miles the scale radius stands for
    int32_t selectedIndex = -1;        // traffic record shown in the three lines, -1 none
    uint32_t selectedId = 0;           // objectId of the selected aircraft
    int32_t radioMatchIndex = -1;      // traffic record named for the user's COM frequency
    int32_t pulseRed = 135;            // pulsing colour of the radio-match symbol
    int32_t pulseGreen = 135;
    int32_t titleCountdown = 100;  // header-line phase counter
    int32_t creditX = 60;          // x of the scrolling credit

    // The six lamps.
    uint32_t showOnGround = 1;
    uint32_t showDisabled = 1;
    uint32_t autoTune = 1;
    uint32_t showOnlyId = 0;
    uint32_t mapNorth = 0;
    uint32_t acOnFrequency = 0;

    // Placement modes and the map click.
    uint32_t jumpActive = 0;
    uint32_t followActive = 0;
    uint32_t pickArmed = 0;
    uint32_t clickPending = 0;
    MapPixel clickPoint{0, 0};

    double tunedFrequency = 0.0;  // MHz: the user's COM frequency as last seen or set
    int32_t frequencyCode = 0;    // the same frequency in the host's integer form
    double mapRotation = 0.0;     // degrees, per drawing
    double bearingOffset = 0.0;   // degrees, per drawing
    double followDistance = 0.0;  // nautical miles kept behind a followed aircraft

    int32_t setupCount = 0;  // event-5 calls seen; the first one after load only counts

    // Map text metrics from the set-up's measurement.
    int32_t textHeight = 0;
    int32_t clipTop = 10;
    int32_t rangeTextWidth = 0;

    // Set at every set-up.
    SymbolPoint symbolPoints[SymbolPointCount] = {};
    int32_t symbolLast = 0;
    SymbolColours symbolColours = {};
    char title[TitleLength + 1] = {};
    char credit[CreditLength + 1] = {};
};

// Counts one set-up event and tells whether it performs the set-up: the first one after load
// only counts, every later one does the work.
bool countSetupEvent(MapState& state);

// The set-up's changes that need no host: header texts, the aircraft symbol's shape, the
// symbol colour table, and no selection.
void prepareMapState(MapState& state);

// What the set-up's text measurement gave; a part that could not be measured is marked so.
struct TextMetrics {
    bool rangeMeasured;
    int32_t rangeWidth;  // width of the range-text sample
    bool heightMeasured;
    int32_t height;  // height of one letter
};

// Takes the measured metrics: the range-text width, the text height and the clip top below
// the header text. What was not measured keeps its value, and so does the clip top with it.
void applyTextMetrics(MapState& state, const TextMetrics& metrics);

// The colour of an aircraft's symbol by its state, from the state's colour table.
uint32_t symbolColour(const SymbolColours& colours, bool active, bool selected);

// The texts the header line and the set-up's measurement use.
extern const char MapTitle[TitleLength + 1];
extern const char MapCredit[CreditLength + 1];
// The widest range text, with room after it; its width places the range text.
extern const char RangeTextSample[];
constexpr int RangeTextSampleLength = 21;

}  // namespace vistrak
