// The BMP decoder: headers checked field by field against the file's size before any pixel is
// read. See bmp_picture.h for inputs and outputs.
#include "bmp_picture.h"

namespace panelfile {
namespace {

// The BMP file header is 14 bytes; the info header's own size field starts right after it, at byte
// 14.
constexpr size_t FileHeaderBytes = 14;
constexpr uint32_t CompressionNone = 0;
constexpr uint32_t CompressionBitFields = 3;

// Reads a little-endian 32-bit word from four bytes; the caller has already checked that all four
// lie inside the view.
uint32_t readU32(std::string_view bytes, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

uint16_t readU16(std::string_view bytes, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                 static_cast<uint8_t>(bytes[at + 1]) << 8);
}

// Converts without an out-of-range cast: 0xFFFFFFFF gives ~value = 0, so -0 - 1 = -1. 0x80000000
// gives ~value = 0x7FFFFFFF, so the result is INT32_MIN.
int32_t readI32(std::string_view bytes, size_t at) {
    const uint32_t value = readU32(bytes, at);
    return value <= INT32_MAX ? static_cast<int32_t>(value)
                              : -static_cast<int32_t>(~value) - 1;  // two's complement
}

// One colour channel of a 32-bit pixel: where its mask sits and how wide it is.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    // False for a mask that is empty or not one run of bits.
    bool set(uint32_t value) {
        mask = value;
        if (value == 0) return false;
        shift = 0;
        while ((value & 1) == 0) {
            value >>= 1;
            ++shift;
        }
        bits = 0;
        while (value & 1) {
            value >>= 1;
            ++bits;
        }
        return value == 0;
    }

    // Scales the channel to 0..255. Wider channels drop their low bits: with 10 bits the value is
    // shifted right by 2. Narrower ones are stretched: with 5 bits, 31 gives 31*255/31 = 255 and
    // 16 gives 131. A zero-bit channel never reaches here, because set() refuses an empty mask.
    uint32_t eightBits(uint32_t pixel) const {
        const uint32_t value = (pixel & mask) >> shift;
        if (bits >= 8) return value >> (bits - 8);
        return value * 255 / ((1u << bits) - 1);
    }
};

// Builds a result whose non-empty problem makes ok() false; its picture stays empty at 0 x 0.
BmpResult refused(std::string problem) {
    BmpResult result;
    result.problem = std::move(problem);
    return result;
}

}  // namespace

BmpResult decodeBmp(std::string_view bytes) {
    // Eighteen bytes are the least that hold the 'BM' mark, the data offset at 10 and the info
    // header's size at 14.
    if (bytes.size() < FileHeaderBytes + 4 || bytes[0] != 'B' || bytes[1] != 'M') {
        return refused("not a BMP file (it does not begin with 'BM' and its headers)");
    }
    const uint32_t dataOffset = readU32(bytes, 10);
    const uint32_t headerBytes = readU32(bytes, FileHeaderBytes);
    // These sizes are the OS/2 headers. They are refused apart from other unknown sizes so the
    // message can say what to do.
    if (headerBytes == 12 || headerBytes == 16 || headerBytes == 64) {
        return refused("an OS/2 BMP header (" + std::to_string(headerBytes) +
                       " bytes) is not read; save the picture as a Windows BMP");
    }
    if (headerBytes != 40 && headerBytes != 52 && headerBytes != 56 && headerBytes != 108 &&
        headerBytes != 124) {
        return refused("a BMP header of " + std::to_string(headerBytes) + " bytes is unknown");
    }
    // Every header size accepted so far is at least 40, so once this holds, the fields read below
    // (up to byte 50) lie within the file.
    if (bytes.size() < FileHeaderBytes + headerBytes) {
        return refused("the file ends inside the BMP header");
    }

    const int32_t width = readI32(bytes, 18);
    const int32_t storedHeight = readI32(bytes, 22);
    const uint16_t planes = readU16(bytes, 26);
    const uint16_t bitsPerPixel = readU16(bytes, 28);
    const uint32_t compression = readU32(bytes, 30);
    const uint32_t paletteEntries = readU32(bytes, 46);

    // INT32_MIN is refused because negating it for a top-down picture would overflow.
    if (width <= 0 || storedHeight == 0 || storedHeight == INT32_MIN) {
        return refused("the picture's size " + std::to_string(width) + " x " +
                       std::to_string(storedHeight) + " is not a picture");
    }
    const bool topDown = storedHeight < 0;
    const int32_t height = topDown ? -storedHeight : storedHeight;
    if (width > MaxBmpSidePixels || height > MaxBmpSidePixels) {
        return refused("the picture is " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels; at most " + std::to_string(MaxBmpSidePixels) +
                       " on a side are read");
    }
    if (planes != 1) {
        return refused("a BMP picture has one plane, this one " + std::to_string(planes));
    }
    if (compression == 1 || compression == 2) {
        return refused("RLE-compressed pictures are not read; save it uncompressed");
    }
    if (compression == 4 || compression == 5) {
        return refused("a BMP holding a JPEG or PNG picture is not read");
    }
    if (compression != CompressionNone && compression != CompressionBitFields) {
        return refused("BMP compression " + std::to_string(compression) + " is unknown");
    }
    if (bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 16) {
        return refused(std::to_string(bitsPerPixel) +
                       "-bit pictures are not read; save it with 8, 24 or 32 bits per pixel");
    }
    if (bitsPerPixel != 8 && bitsPerPixel != 24 && bitsPerPixel != 32) {
        return refused(std::to_string(bitsPerPixel) + " bits per pixel is not a BMP kind");
    }
    if (compression == CompressionBitFields && bitsPerPixel != 32) {
        return refused("bit-field masks are read with 32 bits per pixel only");
    }

    // After the header: the masks of a 40-byte header with bit fields, or the palette.
    size_t tableStart = FileHeaderBytes + headerBytes;
    Channel red, green, blue;
    // Without bit fields, a 32-bit pixel is stored as B, G, R and an unused byte, so the default
    // masks read it as 0x00RRGGBB.
    if (bitsPerPixel == 32) {
        uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
        if (compression == CompressionBitFields) {
            // The masks sit just after the first 40 bytes of the info header. With a 40-byte
            // header they follow it, so the palette/data start moves 12 bytes. With the larger
            // headers they are inside the header.
            const size_t maskStart = FileHeaderBytes + 40;
            if (headerBytes == 40) tableStart += 12;
            if (bytes.size() < maskStart + 12) return refused("the file ends inside its masks");
            for (int i = 0; i < 3; ++i) masks[i] = readU32(bytes, maskStart + 4 * i);
        }
        if (!red.set(masks[0]) || !green.set(masks[1]) || !blue.set(masks[2])) {
            return refused("the picture's colour masks are not runs of bits");
        }
    }
    uint32_t palette[256] = {};
    uint32_t paletteSize = 0;
    if (bitsPerPixel == 8) {
        // A palette count of 0 means the full 256 colours an 8-bit index can reach.
        paletteSize = paletteEntries == 0 ? 256 : paletteEntries;
        if (paletteSize > 256) {
            return refused("an 8-bit picture has up to 256 colours, this one says " +
                           std::to_string(paletteEntries));
        }
        // size_t arithmetic keeps 4 * paletteSize from wrapping before the comparison.
        if (bytes.size() < tableStart + 4 * size_t{paletteSize}) {
            return refused("the file ends inside its palette");
        }
        for (uint32_t i = 0; i < paletteSize; ++i) {
            palette[i] = readU32(bytes, tableStart + 4 * i) & 0x00FFFFFF;  // B, G, R, unused
        }
        tableStart += 4 * size_t{paletteSize};
    }

    // Each stored row is padded to a multiple of 4 bytes. For example, a width of 3 at 24 bits is
    // 72 bits, (72 + 31) / 32 * 4 = 12 bytes. With both sides at most MaxBmpSidePixels, dataBytes
    // cannot overflow size_t.
    const size_t rowBytes = (static_cast<size_t>(width) * bitsPerPixel + 31) / 32 * 4;
    const size_t dataBytes = rowBytes * static_cast<size_t>(height);
    if (dataOffset < tableStart) {
        return refused("the pixel data would begin inside the headers (at byte " +
                       std::to_string(dataOffset) + ")");
    }
    // The offset is checked first so that bytes.size() - dataOffset cannot wrap below zero.
    if (dataOffset > bytes.size() || bytes.size() - dataOffset < dataBytes) {
        return refused("the pixel data runs past the end of the file (" +
                       std::to_string(dataBytes) + " bytes from byte " +
                       std::to_string(dataOffset) + ", the file has " +
                       std::to_string(bytes.size()) + ")");
    }

    BmpResult result;
    BmpPicture& picture = result.picture;
    picture.widthPixels = width;
    picture.heightPixels = height;
    picture.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int32_t row = 0; row < height; ++row) {
        // Output row 0 is the top. In a bottom-up file that is the last stored row, so with height
        // 4, output row 0 reads stored row 3.
        const int32_t storedRow = topDown ? row : height - 1 - row;
        const size_t rowStart = dataOffset + rowBytes * static_cast<size_t>(storedRow);
        uint32_t* out = &picture.pixels[static_cast<size_t>(row) * static_cast<size_t>(width)];
        for (int32_t x = 0; x < width; ++x) {
            if (bitsPerPixel == 8) {
                // An index past the palette is drawn black, as the palette's unset entries.
                const uint8_t index = static_cast<uint8_t>(bytes[rowStart + x]);
                out[x] = index < paletteSize ? palette[index] : 0;
            } else if (bitsPerPixel == 24) {
                const size_t at = rowStart + 3 * static_cast<size_t>(x);
                // A 24-bit pixel is stored blue, green, red, which packed little-endian gives
                // 0x00RRGGBB.
                out[x] = static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
                         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
                         static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16;
            } else {
                const uint32_t pixel = readU32(bytes, rowStart + 4 * static_cast<size_t>(x));
                out[x] = red.eightBits(pixel) << 16 | green.eightBits(pixel) << 8 |
                         blue.eightBits(pixel);
            }
        }
    }
    return result;
}

}  // namespace panelfile
