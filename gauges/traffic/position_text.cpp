#include "position_text.h"

#include <climits>
#include <cmath>

#include "bounded_int.h"
#include "bounded_text.h"
#include "map_geometry.h"

namespace vistrak {

using hostvalues::truncateWithin;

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

// The text "%c%0*d %02d.%d" of the parts, built by hand: the refresh writes two for every
// aircraft, and the C runtime's formatted print costs several times more than the digits.
// Formats into a buffer that holds the longest possible text, then copies what fits.
size_t formatPosition(char hemisphere, int degreeDigits, const DegreesMinutesSeconds& parts,
                      char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) {
        return 0;
    }
    char text[48];
    size_t length = 0;
    text[length++] = hemisphere;
    length += writeDecimal(text + length, parts.degrees, degreeDigits);
    text[length++] = ' ';
    length += writeDecimal(text + length, parts.minutes, 2);
    text[length++] = '.';
    length += writeDecimal(text + length, parts.seconds);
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
