// Writes small BMP files for the decoder's tests, laid out field by field as a paint program
// does: file header, info header (40 bytes or larger), the masks or the palette, an optional
// gap, then the rows padded to whole 4 bytes, bottom-up unless top-down is asked for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace testbmp {

struct BmpLayout {
    int width = 1;
    int height = 1;
    bool topDown = false;
    int bitsPerPixel = 24;  // 8, 24 or 32
    uint32_t headerBytes = 40;
    uint32_t compression = 0;            // 0, or 3 with masks (32 bits)
    std::array<uint32_t, 3> masks = {};  // red, green, blue
    uint32_t paletteEntries = 0;         // 8 bits: 0 writes all 256 entries
    size_t gapBytes = 0;                 // between the headers and the pixel data
};

inline void putU32(std::string& out, size_t at, uint32_t value) {
    for (int b = 0; b < 4; ++b) out[at + b] = static_cast<char>(value >> 8 * b);
}

inline void putU16(std::string& out, size_t at, uint16_t value) {
    out[at] = static_cast<char>(value);
    out[at + 1] = static_cast<char>(value >> 8);
}

// One 8-bit channel placed in a mask (cut to the mask's width when it is narrower).
inline uint32_t inMask(uint32_t channel, uint32_t mask) {
    if (mask == 0) return 0;
    int shift = 0, bits = 0;
    while (((mask >> shift) & 1) == 0) ++shift;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1)) ++bits;
    const uint32_t scaled = bits >= 8 ? channel << (bits - 8) : channel >> (8 - bits);
    return (scaled << shift) & mask;
}

// pixels: width * height words 0x00RRGGBB, the top row first.
inline std::string makeBmp(const BmpLayout& layout, const std::vector<uint32_t>& pixels) {
    if (pixels.size() != static_cast<size_t>(layout.width) * static_cast<size_t>(layout.height)) {
        throw std::invalid_argument("makeBmp: pixel count does not match the size");
    }
    std::vector<uint32_t> palette;
    std::map<uint32_t, uint8_t> index;
    if (layout.bitsPerPixel == 8) {
        for (uint32_t pixel : pixels) {
            if (index.count(pixel) == 0) {
                index[pixel] = static_cast<uint8_t>(palette.size());
                palette.push_back(pixel);
            }
        }
        const size_t entries = layout.paletteEntries == 0 ? 256 : layout.paletteEntries;
        if (palette.size() > entries) throw std::invalid_argument("makeBmp: too many colours");
        palette.resize(entries, 0);
    }
    const bool masksAfterHeader = layout.compression == 3 && layout.headerBytes == 40;
    const size_t dataOffset = 14 + layout.headerBytes + (masksAfterHeader ? 12 : 0) +
                              4 * palette.size() + layout.gapBytes;
    const size_t rowBytes = (static_cast<size_t>(layout.width) * layout.bitsPerPixel + 31) / 32 * 4;
    std::string out(dataOffset + rowBytes * layout.height, '\0');

    out[0] = 'B';
    out[1] = 'M';
    putU32(out, 2, static_cast<uint32_t>(out.size()));
    putU32(out, 10, static_cast<uint32_t>(dataOffset));
    putU32(out, 14, layout.headerBytes);
    putU32(out, 18, static_cast<uint32_t>(layout.width));
    putU32(out, 22, static_cast<uint32_t>(layout.topDown ? -layout.height : layout.height));
    putU16(out, 26, 1);
    putU16(out, 28, static_cast<uint16_t>(layout.bitsPerPixel));
    putU32(out, 30, layout.compression);
    putU32(out, 34, static_cast<uint32_t>(rowBytes * layout.height));
    putU32(out, 46, layout.paletteEntries);
    if (layout.compression == 3) {
        for (int i = 0; i < 3; ++i) putU32(out, 54 + 4 * i, layout.masks[i]);
    }
    const size_t paletteStart = 14 + layout.headerBytes + (masksAfterHeader ? 12 : 0);
    for (size_t i = 0; i < palette.size(); ++i) putU32(out, paletteStart + 4 * i, palette[i]);

    for (int row = 0; row < layout.height; ++row) {
        const int storedRow = layout.topDown ? row : layout.height - 1 - row;
        const size_t rowStart = dataOffset + rowBytes * storedRow;
        for (int x = 0; x < layout.width; ++x) {
            const uint32_t pixel = pixels[static_cast<size_t>(row) * layout.width + x];
            if (layout.bitsPerPixel == 8) {
                out[rowStart + x] = static_cast<char>(index[pixel]);
            } else if (layout.bitsPerPixel == 24) {
                out[rowStart + 3 * x] = static_cast<char>(pixel);
                out[rowStart + 3 * x + 1] = static_cast<char>(pixel >> 8);
                out[rowStart + 3 * x + 2] = static_cast<char>(pixel >> 16);
            } else {
                uint32_t word = pixel;
                if (layout.compression == 3) {
                    word = inMask(pixel >> 16 & 0xFF, layout.masks[0]) |
                           inMask(pixel >> 8 & 0xFF, layout.masks[1]) |
                           inMask(pixel & 0xFF, layout.masks[2]);
                }
                putU32(out, rowStart + 4 * x, word);
            }
        }
    }
    return out;
}

}  // namespace testbmp
