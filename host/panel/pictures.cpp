/*
 * Turns packed DIB bytes into a Picture of 0x00RRGGBB pixels, top row first. loadBitmapResource
 * finds a module's BITMAP resource and passes its bytes and size to decodeDib. decodeDib checks
 * the header, size, bit depth, palette and row extent against the byte count before it writes any
 * pixel. Each failure returns with `why` set and the picture empty.
 */
#include "pictures.h"

#include <cstring>

namespace panelhost {
namespace {

// Little-endian, the byte order of every DIB field.
uint32_t readU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t readU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Packs a colour as 0x00RRGGBB.
uint32_t rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
}

// Pictures larger than this are taken for damaged headers rather than allocated.
constexpr int64_t MaxPicturePixels = 16 * 1024 * 1024;

}  // namespace

bool decodeDib(const uint8_t* data, size_t size, Picture& picture, std::string& why) {
    picture = Picture{};
    // 40 bytes is the BITMAPINFOHEADER. Longer headers are accepted and skipped, because the
    // palette is read from headerSize onwards.
    if (size < 40) {
        why = "shorter than a bitmap info header";
        return false;
    }
    const uint32_t headerSize = readU32(data);
    if (headerSize < 40 || headerSize > size) {
        why = "unsupported bitmap header of " + std::to_string(headerSize) + " bytes";
        return false;
    }
    const int32_t width = static_cast<int32_t>(readU32(data + 4));
    const int32_t signedHeight = static_cast<int32_t>(readU32(data + 8));
    const uint16_t bitCount = readU16(data + 14);
    const uint32_t compression = readU32(data + 16);
    uint32_t colorsUsed = readU32(data + 32);

    if (compression != BI_RGB) {
        why = "compressed bitmap (compression " + std::to_string(compression) + ")";
        return false;
    }
    // INT32_MIN is rejected because negating it for a top-down height would overflow.
    if (width <= 0 || signedHeight == 0 || signedHeight == INT32_MIN) {
        why = "bitmap of size " + std::to_string(width) + " x " + std::to_string(signedHeight);
        return false;
    }
    const bool topDown = signedHeight < 0;
    const int32_t height = topDown ? -signedHeight : signedHeight;
    // The product is taken in 64 bits; 4096 x 4096 is exactly the limit and still passes.
    if (static_cast<int64_t>(width) * height > MaxPicturePixels) {
        why = "bitmap too large";
        return false;
    }
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) {
        why = std::to_string(bitCount) + " bits per pixel";
        return false;
    }

    // The palette follows the header: colorsUsed entries, or all 2^bits when it is 0.
    std::vector<uint32_t> palette;
    size_t offset = headerSize;
    if (bitCount <= 8) {
        const uint32_t fullPalette = 1u << bitCount;
        // A count of 0, or one above the depth allows, means the full palette: an 8-bit header
        // claiming 300 colours reads 256.
        if (colorsUsed == 0 || colorsUsed > fullPalette) colorsUsed = fullPalette;
        // Computed in 64 bits, so a huge count cannot wrap past the size check.
        if (offset + 4ull * colorsUsed > size) {
            why = "palette runs past the end of the resource";
            return false;
        }
        for (uint32_t i = 0; i < colorsUsed; ++i) {
            const uint8_t* q = data + offset + 4 * i;
            // Palette entries are stored blue, green, red, then a reserved byte.
            palette.push_back(rgb(q[2], q[1], q[0]));
        }
        offset += 4ull * colorsUsed;
    }

    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, giving (72 + 31) /
    // 32 = 3 words, or 12 bytes.
    const size_t stride = ((static_cast<size_t>(width) * bitCount + 31) / 32) * 4;
    if (offset + stride * height > size) {
        why = "pixel rows run past the end of the resource";
        return false;
    }

    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* line = data + offset + stride * row;
        // In a bottom-up DIB the first stored row is the bottom one.
        const int32_t y = topDown ? row : height - 1 - row;
        uint32_t* out = &picture.pixels[static_cast<size_t>(y) * width];
        for (int32_t x = 0; x < width; ++x) {
            switch (bitCount) {
                case 24:
                    out[x] = rgb(line[3 * x + 2], line[3 * x + 1], line[3 * x]);
                    break;
                case 32:
                    // The fourth byte of a 32-bit pixel is dropped.
                    out[x] = rgb(line[4 * x + 2], line[4 * x + 1], line[4 * x]);
                    break;
                default: {
                    // Packed pixels fill each byte from its high bits down: at 4 bits, x = 3 is
                    // bit 12, so byte 1 with shift 8 - 4 - 4 = 0, its low nibble.
                    const size_t bit = static_cast<size_t>(x) * bitCount;
                    const unsigned shift = 8 - bitCount - (bit % 8);
                    const unsigned index = (line[bit / 8] >> shift) & ((1u << bitCount) - 1);
                    // A short palette can leave byte values with no entry, for example an 8-bit
                    // picture with 16 colours holding the value 200; the whole decode then fails.
                    if (index >= palette.size()) {
                        why = "palette index " + std::to_string(index) + " beyond the palette of " +
                              std::to_string(palette.size());
                        picture = Picture{};
                        return false;
                    }
                    out[x] = palette[index];
                }
            }
        }
    }
    picture.present = true;
    return true;
}

ResourceResult loadBitmapResource(HMODULE module, uint32_t id, Picture& picture, std::string& why) {
    picture = Picture{};
    // A resource id given as an integer must fit 16 bits, and 0 names nothing.
    if (id == 0 || id > 0xFFFF) {
        why = "bitmap id " + std::to_string(id) + " cannot name a resource";
        return ResourceResult::Missing;
    }
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    if (!found) {
        why = "no BITMAP resource";
        return ResourceResult::Missing;
    }
    // SizeofResource bounds every read decodeDib makes. BITMAP resources carry no file header, so
    // the data starts at the info header decodeDib expects.
    const DWORD size = SizeofResource(module, found);
    HGLOBAL handle = LoadResource(module, found);
    const void* data = handle ? LockResource(handle) : nullptr;
    if (!data) {
        why = "BITMAP resource cannot be loaded";
        return ResourceResult::Invalid;
    }
    // Missing means no such resource; Invalid means it exists but could not be loaded or decoded.
    return decodeDib(static_cast<const uint8_t*>(data), size, picture, why)
               ? ResourceResult::Loaded
               : ResourceResult::Invalid;
}

}  // namespace panelhost
