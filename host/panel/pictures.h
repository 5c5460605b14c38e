// Pictures as the host keeps them: 32-bit pixels 0x00RRGGBB, top row first, decoded from the
// module's BITMAP resources (packed DIBs: an info header, a palette for 1, 4 and 8 bits per
// pixel, and the rows).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace panelhost {

struct Picture {
    bool present = false;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // width * height, 0x00RRGGBB

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Decodes a packed DIB of 1, 4, 8 (palettised), 24 or 32 bits per pixel, uncompressed, rows
// bottom-up or top-down. Every read is checked against `size`. On failure returns false and
// says why.
bool decodeDib(const uint8_t* data, size_t size, Picture& picture, std::string& why);

enum class ResourceResult { Loaded, Missing, Invalid };

// Loads and decodes the BITMAP resource `id` of `module`.
ResourceResult loadBitmapResource(HMODULE module, uint32_t id, Picture& picture, std::string& why);

}  // namespace panelhost
