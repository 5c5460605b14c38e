// The stand-in drawn where a panel window places a gauge that cannot be shown.
// Input: the rectangle's size in panel pixels and its label ("module!gauge").
// Output: a picture of that size (0x00RRGGBB, top row first): a dark box hatched in grey with a
// light frame and the label written in the middle, so that the builder sees where the gauge
// should be and which line it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace panelhost {

std::vector<uint32_t> drawPlaceholder(int widthPixels, int heightPixels, const std::string& label);

// Lays `part` (partWidth x partHeight) over `picture` (width x height) with its top left corner
// at (x, y); what falls outside the picture is cut off.
void layOver(std::vector<uint32_t>& picture, int width, int height,
             const std::vector<uint32_t>& part, int partWidth, int partHeight, int x, int y);

}  // namespace panelhost
