/*
 * Resizes a 0x00RRGGBB picture one axis at a time. axisTaps gives, for each output pixel on an
 * axis, the source pixels and weights it draws on: an area average when shrinking and bilinear
 * when enlarging. Rows are resampled first into a newWidth x height buffer of doubles per channel,
 * then columns, so rounding happens only once.
 */
#include "scaling.h"

#include <algorithm>
#include <cmath>

namespace panelhost {
namespace {

// The source pixels one output pixel of an axis takes, with their weights (summing to 1).
struct Tap {
    int source;
    double weight;
};

// Shrinking 3 to 2 (step 1.5): output 0 covers [0, 1.5), giving pixel 0 weight 2/3 and pixel 1
// weight 1/3, and output 1 mirrors it. Enlarging 2 to 4 (step 0.5): output 1 sits at 0.25, giving
// pixel 0 weight 0.75 and pixel 1 weight 0.25.
std::vector<std::vector<Tap>> axisTaps(int from, int to) {
    std::vector<std::vector<Tap>> taps(static_cast<size_t>(to));
    const double step = static_cast<double>(from) / to;  // source pixels per output pixel
    for (int o = 0; o < to; ++o) {
        std::vector<Tap>& out = taps[static_cast<size_t>(o)];
        if (from == to) {
            out.push_back({o, 1.0});
        } else if (from > to) {
            // Area average: the share of each source pixel in [o * step, (o + 1) * step).
            const double begin = o * step;
            const double end = begin + step;
            // The s < from bound keeps floating-point error at the last output pixel from reading
            // past the source.
            for (int s = static_cast<int>(std::floor(begin)); s < end && s < from; ++s) {
                const double covered = std::min<double>(s + 1, end) - std::max<double>(s, begin);
                if (covered > 0.0) out.push_back({s, covered / step});
            }
        } else {
            // Bilinear: the output pixel's centre placed in the source, between two centres.
            const double centre = std::clamp((o + 0.5) * step - 0.5, 0.0, from - 1.0);
            const int left = static_cast<int>(std::floor(centre));
            const double share = centre - left;
            out.push_back({left, 1.0 - share});
            if (share > 0.0) out.push_back({std::min(left + 1, from - 1), share});
        }
    }
    return taps;
}

}  // namespace

std::vector<uint32_t> scalePicture(const std::vector<uint32_t>& pixels, int width, int height,
                                   int newWidth, int newHeight) {
    // Any empty size, or a buffer shorter than width * height, gives an empty picture.
    if (width <= 0 || height <= 0 || newWidth <= 0 || newHeight <= 0 ||
        pixels.size() < static_cast<size_t>(width) * height)
        return {};
    if (width == newWidth && height == newHeight)
        return std::vector<uint32_t>(pixels.begin(), pixels.begin() + width * height);
    const auto across = axisTaps(width, newWidth);
    const auto down = axisTaps(height, newHeight);
    // Rows first, into three channels of doubles, then columns.
    std::vector<double> rows(static_cast<size_t>(newWidth) * height * 3, 0.0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < newWidth; ++x) {
            double* out = &rows[(static_cast<size_t>(y) * newWidth + x) * 3];
            for (const Tap& tap : across[static_cast<size_t>(x)]) {
                const uint32_t c = pixels[static_cast<size_t>(y) * width + tap.source];
                out[0] += tap.weight * ((c >> 16) & 0xFF);
                out[1] += tap.weight * ((c >> 8) & 0xFF);
                out[2] += tap.weight * (c & 0xFF);
            }
        }
    std::vector<uint32_t> scaled(static_cast<size_t>(newWidth) * newHeight);
    for (int y = 0; y < newHeight; ++y)
        for (int x = 0; x < newWidth; ++x) {
            double channel[3] = {0.0, 0.0, 0.0};
            for (const Tap& tap : down[static_cast<size_t>(y)]) {
                const double* in = &rows[(static_cast<size_t>(tap.source) * newWidth + x) * 3];
                for (int c = 0; c < 3; ++c) channel[c] += tap.weight * in[c];
            }
            uint32_t colour = 0;
            for (int c = 0; c < 3; ++c) {
                // Each channel is clamped to 0..255 and rounded, then shifted in as red, green,
                // blue.
                const long value = std::lround(std::clamp(channel[c], 0.0, 255.0));
                colour = (colour << 8) | static_cast<uint32_t>(value);
            }
            scaled[static_cast<size_t>(y) * newWidth + x] = colour;
        }
    return scaled;
}

}  // namespace panelhost
