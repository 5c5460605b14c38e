// Reads back the .bmp bytes the picture generator writes, checking the file layout on the way,
// so that the tests look at pictures the way the resource compiler and the host will.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace picgen_test {

// When error is set, the fields read before the failing check stay filled and the rest keep their
// defaults, so callers look at error first.
struct DecodedBmp {
    std::string error;  // empty when the bytes are a well-formed uncompressed bitmap
    int width = 0, height = 0, bitsPerPixel = 0;
    std::uint32_t compression = 0, coloursUsed = 0, infoSize = 0;
    std::vector<picgen::Rgb> palette;   // 8-bit pictures only
    std::vector<std::uint8_t> indices;  // 8-bit pictures only, rows from the top
    std::vector<picgen::Rgb> pixels;    // rows from the top
    // Indexes row by row from the top with no bounds check, so x and y must lie inside the picture
    // and error must be empty.
    picgen::Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Little-endian; the top byte is widened to 32 bits before its shift, because shifting a promoted
// int by 24 could reach the sign bit.
inline std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}
inline std::uint32_t read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8);
}

inline DecodedBmp decodeBmp(const std::vector<std::uint8_t>& b) {
    DecodedBmp d;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return d.error = "no BM header", d;
    // The size field must equal the exact byte count, so trailing or missing bytes fail here.
    if (read32(b, 2) != b.size()) return d.error = "file size field wrong", d;
    const std::uint32_t offset = read32(b, 10);
    d.infoSize = read32(b, 14);
    d.width = static_cast<std::int32_t>(read32(b, 18));
    const auto h = static_cast<std::int32_t>(read32(b, 22));
    // A negative height would mean a top-down bitmap; only bottom-up rows are accepted.
    if (h <= 0) return d.error = "not a bottom-up bitmap", d;
    d.height = h;
    if (read16(b, 26) != 1) return d.error = "planes not 1", d;
    d.bitsPerPixel = static_cast<int>(read16(b, 28));
    d.compression = read32(b, 30);
    d.coloursUsed = read32(b, 46);
    // The fields at offsets 26 to 46 read above are only where they are in the 40-byte header.
    if (d.infoSize != 40) return d.error = "not a BITMAPINFOHEADER", d;
    if (d.bitsPerPixel != 8 && d.bitsPerPixel != 24) return d.error = "unexpected depth", d;
    const std::size_t paletteEntries =
        d.bitsPerPixel == 8 ? (d.coloursUsed ? d.coloursUsed : 256) : 0;
    if (offset != 54 + 4 * paletteEntries) return d.error = "pixel offset wrong", d;
    // Rows are padded to whole 4-byte groups: width 5 at 24 bits is 15 bytes and becomes 16, and
    // width 3 at 8 bits becomes 4.
    const std::size_t stride = (static_cast<std::size_t>(d.width) * d.bitsPerPixel / 8 + 3) & ~3u;
    if (offset + stride * d.height != b.size()) return d.error = "pixel data size wrong", d;
    // Each palette entry is stored as blue, green, red and a reserved byte, and is reordered into
    // Rgb.
    for (std::size_t i = 0; i < paletteEntries; ++i)
        d.palette.push_back({b[54 + 4 * i + 2], b[54 + 4 * i + 1], b[54 + 4 * i]});
    for (int y = 0; y < d.height; ++y) {
        // The first stored row is the bottom one, so y 0 reads the last stored row.
        const std::size_t row = offset + stride * static_cast<std::size_t>(d.height - 1 - y);
        for (int x = 0; x < d.width; ++x) {
            if (d.bitsPerPixel == 8) {
                const std::uint8_t i = b[row + x];
                if (i >= paletteEntries) return d.error = "index outside palette", d;
                d.indices.push_back(i);
                d.pixels.push_back(d.palette[i]);
            } else {
                const std::size_t p = row + 3 * static_cast<std::size_t>(x);
                d.pixels.push_back({b[p + 2], b[p + 1], b[p]});
            }
        }
        // The bytes between the row's pixel data and its stride must all be zero.
        for (std::size_t pad = row + static_cast<std::size_t>(d.width) * d.bitsPerPixel / 8;
             pad < row + stride; ++pad)
            if (b[pad] != 0) return d.error = "row padding not zero", d;
    }
    return d;
}

}  // namespace picgen_test
