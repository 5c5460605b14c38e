// Scaling a gauge's drawing to the size of its panel rectangle, as the simulator does.
// Input: a picture of 0x00RRGGBB pixels, its width and height in pixels, the wanted width and
// height in pixels. Output: the picture at that size. Each axis on its own: where it shrinks
// every output pixel is the area average of the source pixels it covers; where it grows, the
// bilinear blend of the two nearest source pixels; at the same size the pixels are copied.
#pragma once

#include <cstdint>
#include <vector>

namespace panelhost {

std::vector<uint32_t> scalePicture(const std::vector<uint32_t>& pixels, int width, int height,
                                   int newWidth, int newHeight);

}  // namespace panelhost
