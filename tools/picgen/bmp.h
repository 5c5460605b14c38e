// Windows bitmap files: BITMAPFILEHEADER, BITMAPINFOHEADER, uncompressed bottom-up rows
// padded to four bytes; 8 bits per pixel with a full 256-entry palette, or 24 bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace picgen {

struct IndexedPicture {
    std::vector<Rgb> palette;           // 256 entries; entry 0 is pure black
    std::vector<std::uint8_t> indices;  // one per pixel, rows from the top
};

// Palette of a picture: every colour it holds, black at index 0 and the rest by frequency.
// A picture of more than 256 colours keeps the 255 most frequent besides black and maps each
// other colour to the nearest kept one that is not black, so no drawn pixel turns
// transparent.
IndexedPicture toIndexed(const Canvas& canvas);

// The bytes of a .bmp file; bitsPerPixel is 8 or 24.
std::vector<std::uint8_t> encodeBmp(const Canvas& canvas, int bitsPerPixel);

// Writes a file unless it already holds exactly these bytes (so that unchanged pictures keep
// their time stamps and nothing that depends on them is rebuilt). Returns false on failure.
bool writeFileIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace picgen
