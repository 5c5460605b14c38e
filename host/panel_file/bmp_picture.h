// A decoder of the BMP pictures that panel windows name as their background.
//
// Input: the bytes of a .bmp file. Output: the picture's size in pixels and its pixels as
// 0x00RRGGBB words, row by row from the top, or the reason the file is refused.
//
// Read: 8-bit palettised, 24-bit and 32-bit (plain or with bit-field masks) pictures, stored
// bottom-up or top-down, with the 40-byte info header or the larger ones (52, 56, 108, 124
// bytes). Refused: compressed pictures (RLE, JPEG, PNG), 1, 4 and 16 bits per pixel, other
// headers, pictures over MaxBmpSidePixels on a side, and any data beyond the file's end.
//
// Pure code: no Windows header. The pixels are only allocated once the file is known to hold
// them all, so no file can make the decoder ask for more memory than its own size warrants.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace panelfile {

constexpr int MaxBmpSidePixels = 8192;

struct BmpPicture {
    int widthPixels = 0;
    int heightPixels = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, widthPixels * heightPixels, top row first
};

struct BmpResult {
    BmpPicture picture;
    std::string problem;  // empty when the picture was read

    bool ok() const { return problem.empty(); }
};

BmpResult decodeBmp(std::string_view bytes);

}  // namespace panelfile
