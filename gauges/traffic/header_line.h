// The map's header line in its three phases: for 100 drawings the title and credit together,
// then the credit scrolling right from x 60 in steps of 10 until it has passed the right edge,
// then for the rest of the gauge's life the dimmed title and the map range at the right.
//
// Inputs: the gauge-wide state (phase counter, credit x, range, range-text width) and the
// surface width in pixels. Output: up to two texts with their x (row 1) and colours 0x00BBGGRR.
//
// Pure code: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>

#include "map_state.h"

namespace vistrak {

constexpr uint32_t HeaderTitleColour = 0x00C05600;
constexpr uint32_t HeaderDimTitleColour = 0x006C5C52;
constexpr uint32_t HeaderRangeColour = 0x00103208;
constexpr int HeaderTextY = 1;

struct HeaderText {
    char text[40];
    int length;
    int x;
    uint32_t colour;
};

struct HeaderLine {
    HeaderText parts[2];
    int partCount;
};

// What this drawing's header line shows; advances the phase counter and the credit's x.
HeaderLine nextHeaderLine(MapState& state, int surfaceWidth);

}  // namespace vistrak
