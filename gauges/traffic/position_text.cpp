#include "position_text.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "bounded_int.h"
#include "map_geometry.h"

namespace vistrak {

namespace {

struct DegreesMinutesSeconds {
    bool negative;  // southern or western
    int degrees;
    int minutes;
    int seconds;
};

// Splits an angle into whole degrees, minutes and seconds, each truncated. NaN takes the
// "no angle" branch and reads as zero.
DegreesMinutesSeconds split(double radians) {
    DegreesMinutesSeconds parts{};
    double g = radians * 180.0 / MapPi;
    if (g < 0.0) {
        g = std::fabs(g);
        parts.negative = true;
    }
    double d = 0.0;
    double m = 0.0;
    if (g > 0.0) {
        d = std::floor(g);
        m = std::fabs(std::floor((g - d) * 60.0));
    }
    const double s = std::fabs(((g - d) * 60.0 - m) * 60.0);
    parts.degrees = truncateWithin(d, 0, INT_MAX, 0);
    parts.minutes = truncateWithin(m, 0, INT_MAX, 0);
    parts.seconds = truncateWithin(s, 0, INT_MAX, 0);
    return parts;
}

// Formats into a buffer that holds the longest possible text, then copies what fits. The
// buffer is terminated by hand as well, so a C runtime whose bounded print leaves no terminator
// on overflow is still safe.
size_t formatPosition(char hemisphere, int degreeDigits, const DegreesMinutesSeconds& parts,
                      char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) {
        return 0;
    }
    char text[48];
    const int written = std::snprintf(text, sizeof text, "%c%0*d %02d.%d", hemisphere, degreeDigits,
                                      parts.degrees, parts.minutes, parts.seconds);
    text[sizeof text - 1] = '\0';
    size_t length = written > 0 ? static_cast<size_t>(written) : 0;
    if (length > sizeof text - 1) {
        length = sizeof text - 1;
    }
    if (length > outSize - 1) {
        length = outSize - 1;
    }
    for (size_t i = 0; i < length; ++i) {
        out[i] = text[i];
    }
    out[length] = '\0';
    return length;
}

}  // namespace

size_t formatLatitude(double radians, char* out, size_t outSize) {
    const DegreesMinutesSeconds parts = split(radians);
    return formatPosition(parts.negative ? 'S' : 'N', 2, parts, out, outSize);
}

size_t formatLongitude(double radians, char* out, size_t outSize) {
    const DegreesMinutesSeconds parts = split(radians);
    return formatPosition(parts.negative ? 'W' : 'E', 3, parts, out, outSize);
}

}  // namespace vistrak
