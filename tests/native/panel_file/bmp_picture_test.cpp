// The BMP decoder: each kind it reads, built here pixel by pixel, and each file it refuses.
#include "bmp_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "bmp_maker.h"

using panelfile::decodeBmp;
using testbmp::BmpLayout;
using testbmp::makeBmp;

namespace {

// A picture where every pixel differs from its neighbours, so that a row or column read from the
// wrong place shows.
std::vector<uint32_t> pattern(int width, int height, int colours) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixels are numbered row by row from the top and wrap at the colour count. With 9
            // colours an 8-bit picture needs at most nine palette entries. With 1 << 24 the number
            // never wraps at these small sizes, so every pixel differs.
            const uint32_t i = static_cast<uint32_t>(y * width + x) % colours;
            // Colour k has red (53k+7) mod 256, green (101k+30) mod 256 and blue 255 - (29k mod
            // 256). So colour 0 is 0x071EFF and colour 1 is 0x3C83E2, and neighbouring pixels
            // never match.
            pixels.push_back((i * 53 + 7) % 256 << 16 | (i * 101 + 30) % 256 << 8 |
                             (255 - i * 29 % 256));
        }
    }
    return pixels;
}

// One kind of picture to decode; its name also names the generated test.
struct KindCase {
    const char* name;
    BmpLayout layout;
};

// gtest calls this to print a failing parameter by its name rather than as raw bytes.
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.name; }

class BmpKinds : public testing::TestWithParam<KindCase> {};

TEST_P(BmpKinds, DecodeToTheirPixels) {
    const KindCase& c = GetParam();
    const int width = c.layout.width, height = c.layout.height;
    // 8-bit kinds get nine colours so that their palette fits; the deeper kinds get one colour per
    // pixel.
    const std::vector<uint32_t> pixels =
        pattern(width, height, c.layout.bitsPerPixel == 8 ? 9 : 1 << 24);
    // The file is built from these same pixels, so a right decode returns them unchanged, top row
    // first, whichever row order the file stores.
    const panelfile::BmpResult result = decodeBmp(makeBmp(c.layout, pixels));
    ASSERT_TRUE(result.ok()) << result.problem;
    EXPECT_EQ(result.picture.widthPixels, width);
    EXPECT_EQ(result.picture.heightPixels, height);
    ASSERT_EQ(result.picture.pixels.size(), pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        // ASSERT stops at the first wrong pixel and reports its x,y taken from the flat index.
        ASSERT_EQ(result.picture.pixels[i], pixels[i]) << "pixel " << i % width << "," << i / width;
    }
}

// A layout with no compression, no gap and the palette left to makeBmp, which writes all 256
// entries for 8 bits. headerBytes 56, 108 and 124 give the larger info headers.
BmpLayout layout(int bits, int width, int height, bool topDown, uint32_t headerBytes = 40) {
    BmpLayout l;
    l.bitsPerPixel = bits;
    l.width = width;
    l.height = height;
    l.topDown = topDown;
    l.headerBytes = headerBytes;
    return l;
}

// Compression 3 reads 32-bit pixels through the three masks. With a 40-byte header makeBmp writes
// the masks in the 12 bytes after it; with a larger header they sit inside it from byte 54.
BmpLayout withMasks(BmpLayout l, std::array<uint32_t, 3> masks) {
    l.compression = 3;
    l.masks = masks;
    return l;
}

// Widths 1, 3 and 5 leave rows that need padding to whole 4 bytes for 8 and 24 bits.
INSTANTIATE_TEST_SUITE_P(
    BmpPicture, BmpKinds,
    testing::Values(
        KindCase{"Palette8BottomUp", layout(8, 5, 3, false)},
        KindCase{"Palette8TopDown", layout(8, 5, 3, true)},
        KindCase{"Palette8OneColumn", layout(8, 1, 4, false)},
        KindCase{"Rgb24BottomUp", layout(24, 3, 4, false)},
        KindCase{"Rgb24TopDown", layout(24, 3, 4, true)},
        KindCase{"Rgb24OnePixel", layout(24, 1, 1, false)},
        KindCase{"Rgb32BottomUp", layout(32, 4, 3, false)},
        KindCase{"Rgb32TopDown", layout(32, 4, 3, true)},
        KindCase{"Masks32AfterInfoHeader",
                 withMasks(layout(32, 3, 2, false), {0x00FF0000, 0x0000FF00, 0x000000FF})},
        KindCase{"Masks32OtherByteOrder",
                 withMasks(layout(32, 3, 2, true), {0xFF000000, 0x00FF0000, 0x0000FF00})},
        KindCase{"V4Header24", layout(24, 3, 2, false, 108)},
        KindCase{"V5Header8", layout(8, 3, 2, true, 124)},
        KindCase{"V5HeaderMasks32",
                 withMasks(layout(32, 2, 3, false, 124), {0x000000FF, 0x0000FF00, 0x00FF0000})},
        KindCase{"V3Header32", layout(32, 2, 2, false, 56)}),
    [](const testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

TEST(BmpPicture, NarrowMasksAreWidenedToEightBits) {
    // 10 bits of red, 10 of green, 10 of blue: full scale stays full, half stays half.
    BmpLayout l = withMasks(layout(32, 2, 1, true), {0x3FF00000, 0x000FFC00, 0x000003FF});
    // makeBmp writes zero pixels here; the words are written by hand below. Its inMask would widen
    // 0xFF only to 0x3FC in a 10-bit field, never to the full 0x3FF.
    std::string bytes = makeBmp(l, {0, 0});
    // The single top-down row of two 32-bit pixels needs no padding, so its 8 bytes are the last
    // of the file.
    const size_t data = bytes.size() - 8;
    // The first word fills all three 10-bit fields. The second has red 0x200, green 0 and blue
    // 0x3FF, which are expected back as 0x80, 0x00 and 0xFF.
    const uint32_t words[2] = {0x3FFFFFFF, 0x200 << 20 | 0x000 << 10 | 0x3FF};
    for (int i = 0; i < 2; ++i) {
        for (int b = 0; b < 4; ++b) bytes[data + 4 * i + b] = static_cast<char>(words[i] >> 8 * b);
    }
    const panelfile::BmpResult result = decodeBmp(bytes);
    ASSERT_TRUE(result.ok()) << result.problem;
    EXPECT_EQ(result.picture.pixels[0], 0xFFFFFFu);
    EXPECT_EQ(result.picture.pixels[1], 0x8000FFu);

    // 5-6-5 bit masks in 32-bit pixels.
    l = withMasks(layout(32, 1, 1, true), {0xF800, 0x07E0, 0x001F});
    bytes = makeBmp(l, {0});
    // The lowest byte of the only pixel word sets the five blue bits of mask 0x1F and nothing
    // else. A full five-bit field must read as 0xFF.
    bytes[bytes.size() - 4] = static_cast<char>(0x1F);  // blue full, green and red none
    const panelfile::BmpResult small = decodeBmp(bytes);
    ASSERT_TRUE(small.ok()) << small.problem;
    EXPECT_EQ(small.picture.pixels[0], 0x0000FFu);
}

TEST(BmpPicture, IndexPastAShortPaletteIsBlack) {
    BmpLayout l = layout(8, 4, 1, true);
    // Only two entries are written and declared at byte 46. The pixels 0x112233 and 0x445566 get
    // indexes 0 and 1.
    l.paletteEntries = 2;
    std::string bytes = makeBmp(l, {0x112233, 0x445566, 0x112233, 0x445566});
    // A row of four 8-bit pixels is exactly 4 bytes and ends the file, so this byte is the third
    // pixel's index.
    bytes[bytes.size() - 2] = 7;  // beyond the two entries
    const panelfile::BmpResult result = decodeBmp(bytes);
    ASSERT_TRUE(result.ok()) << result.problem;
    EXPECT_EQ(result.picture.pixels, (std::vector<uint32_t>{0x112233, 0x445566, 0, 0x445566}));
}

TEST(BmpPicture, PixelDataMayStandAfterAGap) {
    BmpLayout l = layout(24, 2, 2, false);
    // The gap moves the data offset stored at byte 10 from 54 to 64. The decoder has to start at
    // that offset rather than right after the headers.
    l.gapBytes = 10;
    const std::vector<uint32_t> pixels = {0x010203, 0x040506, 0x070809, 0x0A0B0C};
    const panelfile::BmpResult result = decodeBmp(makeBmp(l, pixels));
    ASSERT_TRUE(result.ok()) << result.problem;
    EXPECT_EQ(result.picture.pixels, pixels);
}

// A field of the headers to overwrite: its byte offset in the file, its size and its value.
struct Patch {
    size_t offset;
    // The field's size, 2 or 4 bytes; the value is written low byte first, as the file's own
    // fields are.
    int bytes;
    uint32_t value;
};

struct RefusalCase {
    const char* name;
    BmpLayout layout;
    std::vector<Patch> patches;
    // The file keeps its first 10 bytes, which is less than the 14-byte file header.
    long cutBytes;  // from the end of the file; -1: the file is only its first 10 bytes
    std::string phrase;
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class BmpRefusals : public testing::TestWithParam<RefusalCase> {};

TEST_P(BmpRefusals, NameTheirReason) {
    const RefusalCase& c = GetParam();
    // Four colours fit even the four-entry palette of shortPalette.
    std::string bytes = makeBmp(c.layout, pattern(c.layout.width, c.layout.height, 4));
    // Patches go in before the file is cut, so their offsets still fall inside it.
    for (const Patch& p : c.patches) {
        for (int b = 0; b < p.bytes; ++b) bytes[p.offset + b] = static_cast<char>(p.value >> 8 * b);
    }
    if (c.cutBytes < 0) {
        bytes.resize(10);
    } else {
        bytes.resize(bytes.size() - static_cast<size_t>(c.cutBytes));
    }
    const panelfile::BmpResult result = decodeBmp(bytes);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.problem.find(c.phrase), std::string::npos) << result.problem;
    // A refused file must carry no pixels at all, whatever was read before the refusal.
    EXPECT_TRUE(result.picture.pixels.empty());
}

// Offsets of the fields: 10 data offset, 14 header size, 18 width, 22 height, 26 planes,
// 28 bits per pixel, 30 compression, 46 palette entries, 54 the first mask.
const BmpLayout Rgb24 = layout(24, 4, 3, false);
const BmpLayout Palette8 = layout(8, 4, 3, false);
// With four entries only 16 palette bytes are written, so this 4 x 3 picture's pixels begin at
// byte 70.
BmpLayout shortPalette() {
    BmpLayout l = layout(8, 4, 3, false);
    l.paletteEntries = 4;
    return l;
}

// In PaletteBeyondFile the declared 256 entries need 1024 bytes, but the whole file is only 82
// bytes. In EndsInsideHeader a 1 x 1 24-bit file with a 124-byte header is 142 bytes; cutting 8
// leaves 134, short of the 138 header bytes. HugeSizeInSmallFile stays within the 8192 side limit,
// but its rows alone need 24576 bytes each. LowestHeight uses 0x80000000, whose negation does not
// fit in an int. TooHighTopDown shows that a negative (top-down) height is limited by its size.
INSTANTIATE_TEST_SUITE_P(
    BmpPicture, BmpRefusals,
    testing::Values(
        RefusalCase{"NotBm", Rgb24, {{0, 2, 'P' | 'K' << 8}}, 0, "not a BMP file"},
        RefusalCase{"TooShortForHeaders", Rgb24, {}, -1, "not a BMP file"},
        RefusalCase{"Os2CoreHeader", Rgb24, {{14, 4, 12}}, 0, "OS/2 BMP header (12 bytes)"},
        RefusalCase{"UnknownHeaderSize", Rgb24, {{14, 4, 44}}, 0, "header of 44 bytes is unknown"},
        RefusalCase{"EndsInsideHeader",
                    layout(24, 1, 1, false, 124),
                    {{10, 4, 14 + 124}},
                    8,
                    "ends inside the BMP header"},
        RefusalCase{"ZeroWidth", Rgb24, {{18, 4, 0}}, 0, "0 x 3 is not a picture"},
        RefusalCase{"NegativeWidth", Rgb24, {{18, 4, 0xFFFFFFFF}}, 0, "-1 x 3 is not a picture"},
        RefusalCase{"ZeroHeight", Rgb24, {{22, 4, 0}}, 0, "4 x 0 is not a picture"},
        RefusalCase{"LowestHeight", Rgb24, {{22, 4, 0x80000000}}, 0, "is not a picture"},
        RefusalCase{"TooWide", Rgb24, {{18, 4, 8193}}, 0, "8193 x 3 pixels; at most 8192"},
        RefusalCase{"TooHighTopDown",
                    Rgb24,
                    {{22, 4, static_cast<uint32_t>(-9000)}},
                    0,
                    "4 x 9000 pixels; at most 8192"},
        RefusalCase{"TwoPlanes", Rgb24, {{26, 2, 2}}, 0, "one plane, this one 2"},
        RefusalCase{"Rle8", Palette8, {{30, 4, 1}}, 0, "RLE-compressed pictures are not read"},
        RefusalCase{"Rle4", Palette8, {{30, 4, 2}}, 0, "RLE-compressed pictures are not read"},
        RefusalCase{"Png", Rgb24, {{30, 4, 5}}, 0, "JPEG or PNG"},
        RefusalCase{"UnknownCompression", Rgb24, {{30, 4, 11}}, 0, "compression 11 is unknown"},
        RefusalCase{"OneBit", Palette8, {{28, 2, 1}}, 0, "1-bit pictures are not read"},
        RefusalCase{"FourBit", Palette8, {{28, 2, 4}}, 0, "4-bit pictures are not read"},
        RefusalCase{"SixteenBit", Rgb24, {{28, 2, 16}}, 0, "16-bit pictures are not read"},
        RefusalCase{"OddBits", Rgb24, {{28, 2, 7}}, 0, "7 bits per pixel is not a BMP kind"},
        RefusalCase{"MasksWith24Bits", Rgb24, {{30, 4, 3}}, 0, "32 bits per pixel only"},
        RefusalCase{"EmptyMask",
                    withMasks(layout(32, 2, 2, false), {0xFF0000, 0, 0xFF}),
                    {},
                    0,
                    "colour masks are not runs of bits"},
        RefusalCase{"BrokenMask",
                    withMasks(layout(32, 2, 2, false), {0xFF0000, 0xF0F0, 0xFF}),
                    {},
                    0,
                    "colour masks are not runs of bits"},
        RefusalCase{"PaletteTooLarge", Palette8, {{46, 4, 257}}, 0, "up to 256 colours"},
        RefusalCase{"PaletteBeyondFile",
                    shortPalette(),
                    {{46, 4, 256}, {10, 4, 14 + 40 + 1024}},
                    0,
                    "ends inside its palette"},
        RefusalCase{"DataOneByteShort", Rgb24, {}, 1, "runs past the end of the file"},
        RefusalCase{"DataOffsetBeyondFile",
                    Rgb24,
                    {{10, 4, 0xFFFFFFF0}},
                    0,
                    "runs past the end of the file"},
        RefusalCase{"HugeSizeInSmallFile",
                    Rgb24,
                    {{18, 4, 8192}, {22, 4, 8192}},
                    0,
                    "runs past the end of the file"},
        RefusalCase{"DataInsideHeaders",
                    Rgb24,
                    {{10, 4, 20}},
                    0,
                    "pixel data would begin inside the headers (at byte 20)"}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

}  // namespace
