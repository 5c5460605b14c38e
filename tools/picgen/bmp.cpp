/*
 * Turns a canvas into the bytes of a bottom-up Windows bitmap, either 24-bit or 8-bit through a
 * palette built by toIndexed, and writes files only when their bytes change. toIndexed counts
 * colours, orders them by frequency behind a reserved black, and maps every pixel to an index.
 * encodeBmp then writes both headers, the palette when there is one, and padded rows from the
 * bottom row up.
 */
#include "bmp.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace picgen {

namespace {

// Packs a colour as 0xRRGGBB, so it can key a map and be unpacked again by shifting.
std::uint32_t key(Rgb c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

// Squared distance in RGB; comparing squares picks the same nearest colour without a square root.
int distance2(Rgb a, Rgb b) {
    const int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// Low byte first: 1078 (0x0436) is written as 0x36, 0x04.
void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

IndexedPicture toIndexed(const Canvas& canvas) {
    std::map<std::uint32_t, std::size_t> counts;
    // Black is left out of the count, since it always takes index 0.
    for (Rgb c : canvas.pixels())
        if (c != Black) ++counts[key(c)];

    std::vector<std::pair<std::size_t, std::uint32_t>> byFrequency;
    for (const auto& [k, n] : counts) byFrequency.emplace_back(n, k);
    // counts is ordered by key, and the stable sort keeps that order among equal counts, so ties
    // go to the smaller 0xRRGGBB value and the palette is the same on every run.
    std::stable_sort(byFrequency.begin(), byFrequency.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    IndexedPicture out;
    out.palette.assign(256, Black);
    std::map<std::uint32_t, std::uint8_t> slot;
    slot[key(Black)] = 0;
    std::size_t used = 1;
    for (const auto& [n, k] : byFrequency) {
        // Index 0 is black, so at most 255 other colours get a slot; the rest are left to the
        // nearest-colour search below.
        if (used == 256) break;
        out.palette[used] = {static_cast<std::uint8_t>(k >> 16), static_cast<std::uint8_t>(k >> 8),
                             static_cast<std::uint8_t>(k)};
        slot[k] = static_cast<std::uint8_t>(used++);
    }

    out.indices.reserve(canvas.pixels().size());
    for (Rgb c : canvas.pixels()) {
        auto it = slot.find(key(c));
        // A colour without a slot takes the nearest kept non-black entry, searched from index 1
        // with strict less-than, so ties keep the lower index. The answer is cached in slot, so
        // each such colour is searched once. With 300 non-black colours, the 45 least frequent go
        // this way.
        if (it == slot.end()) {
            std::size_t best = 1;
            for (std::size_t i = 2; i < used; ++i)
                if (distance2(out.palette[i], c) < distance2(out.palette[best], c)) best = i;
            it = slot.emplace(key(c), static_cast<std::uint8_t>(best)).first;
        }
        out.indices.push_back(it->second);
    }
    return out;
}

std::vector<std::uint8_t> encodeBmp(const Canvas& canvas, int bitsPerPixel) {
    const int w = canvas.width(), h = canvas.height();
    const std::uint32_t bytesPerPixel = bitsPerPixel == 8 ? 1 : 3;
    // Rows are padded to a multiple of four bytes: 10 pixels at 24 bits are 30 bytes, padded to
    // 32; at 8 bits, 10 bytes become 12.
    const std::uint32_t stride = (w * bytesPerPixel + 3) & ~3u;
    const std::uint32_t paletteBytes = bitsPerPixel == 8 ? 256 * 4 : 0;
    // Pixel data starts after the 14-byte file header, the 40-byte info header and the palette: at
    // 54 for 24 bits, at 1078 for 8 bits.
    const std::uint32_t offset = 14 + 40 + paletteBytes;
    const std::uint32_t imageBytes = stride * static_cast<std::uint32_t>(h);

    std::vector<std::uint8_t> out;
    out.reserve(offset + imageBytes);
    // BITMAPFILEHEADER
    out.push_back('B');
    out.push_back('M');
    put32(out, offset + imageBytes);
    // Reserved fields, zero.
    put32(out, 0);
    put32(out, offset);
    // BITMAPINFOHEADER
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(w));
    put32(out, static_cast<std::uint32_t>(h));  // positive: rows bottom-up
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    put32(out, 0);  // BI_RGB, uncompressed
    put32(out, imageBytes);
    // Pixels per metre, both horizontally and vertically.
    put32(out, 2835);  // 72 dots per inch
    put32(out, 2835);
    // Colours used: all 256 palette entries at 8 bits, while 0 leaves it to the bit depth; the
    // next field, 0, marks every colour as important.
    put32(out, bitsPerPixel == 8 ? 256 : 0);
    put32(out, 0);

    if (bitsPerPixel == 8) {
        const IndexedPicture indexed = toIndexed(canvas);
        // Palette entries are stored as blue, green, red, then a zero byte.
        for (Rgb c : indexed.palette) {
            out.push_back(c.b);
            out.push_back(c.g);
            out.push_back(c.r);
            out.push_back(0);
        }
        // The last canvas row is written first, since a positive height means bottom-up rows; the
        // same holds in the 24-bit branch.
        for (int y = h - 1; y >= 0; --y) {
            const auto row = indexed.indices.begin() + static_cast<std::ptrdiff_t>(y) * w;
            out.insert(out.end(), row, row + w);
            // Pad bytes are zero; here each pixel takes one byte, in the other branch three.
            out.resize(out.size() + (stride - static_cast<std::uint32_t>(w)), 0);
        }
    } else {
        for (int y = h - 1; y >= 0; --y) {
            for (int x = 0; x < w; ++x) {
                const Rgb c = canvas.at(x, y);
                out.push_back(c.b);
                out.push_back(c.g);
                out.push_back(c.r);
            }
            out.resize(out.size() + (stride - static_cast<std::uint32_t>(w) * 3), 0);
        }
    }
    return out;
}

bool writeFileIfChanged(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            const std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)),
                                                std::istreambuf_iterator<char>());
            // Equal bytes count as success, and the file is not touched.
            if (old == bytes) return true;
        }
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace picgen
