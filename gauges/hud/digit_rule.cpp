#include "digit_rule.h"

#include <cmath>
#include <limits>

namespace hud {

namespace {

// Bounds of the values that truncate toward zero into 32 bits.
constexpr double BelowInt32 = -2147483649.0;  // trunc(x) >= INT32_MIN exactly when x > this
constexpr double AboveInt32 = 2147483648.0;   // trunc(x) <= INT32_MAX exactly when x < this
constexpr double AboveUint32 = 4294967296.0;  // trunc(x) <= UINT32_MAX exactly when x < this

bool fitsInt32(double x) { return x > BelowInt32 && x < AboveInt32; }

}  // namespace

int ruleDigit(double reading, uint32_t placeValue, int ranges) {
    const uint32_t span = 10u * placeValue;

    // Step 1. The comparison also turns NaN away.
    const double quotient = reading / static_cast<double>(span);
    if (!fitsInt32(quotient)) return NoPicture;
    const int32_t q = static_cast<int32_t>(quotient);

    // Step 2: the product wraps in 32 bits as unsigned arithmetic does.
    const uint32_t product = static_cast<uint32_t>(q) * span;
    const double rest = reading - static_cast<double>(product);

    // Step 3. A negative r, taken as unsigned, lies beyond every range, and so does one that
    // needs more than 32 bits; only r in [0, 2^32) can match, which is rest in (-1, 2^32).
    if (!(rest > -1.0 && rest < AboveUint32)) return NoPicture;
    const uint64_t r = static_cast<uint32_t>(rest);
    for (int n = 0; n < ranges; ++n) {
        const uint64_t low = static_cast<uint64_t>(n) * placeValue;
        if (low <= r && r < low + placeValue) return n;
    }
    return NoPicture;
}

int displayDigit(const DigitDisplay& display, double reading, uint32_t placeValue) {
    const int ranges = placeValue == display.limitedPlace ? display.limitedRanges : 10;
    if (std::isnan(reading)) return NoPicture;
    if (reading <= -1.0) return 0;
    if (reading >= display.top) return ranges - 1;
    return ruleDigit(reading, placeValue, ranges);
}

double heightAboveGroundReading(double altitudeMetres, double elevation256) {
    return (altitudeMetres - elevation256 / 256.0) * 3.28084 - 4.0;
}

double altitudeReading(double altitudeMetres) { return altitudeMetres * 3.28084; }

double verticalSpeedReading(double verticalSpeed) {
    const double feetPerMinute = verticalSpeed / 1.3;
    if (std::isnan(feetPerMinute)) return feetPerMinute;
    if (!fitsInt32(feetPerMinute)) return std::numeric_limits<double>::infinity();
    // 64 bits for the magnitude, so that -2^31 has one.
    const int64_t whole = static_cast<int32_t>(feetPerMinute);
    return static_cast<double>(whole < 0 ? -whole : whole);
}

double airspeedReading(double airspeed) { return airspeed; }

double torqueReading(double torque) { return torque / 163.84; }

int signPicture(double verticalSpeed) { return verticalSpeed < 0.0 ? 1 : 0; }

bool setHidden(DigitSet set, double selector) {
    // Only the one bit pattern of +1.0 compares equal to 1.0, while 0.0 and -0.0 both compare
    // equal to 0.0: the two sets differ exactly as the selector's two states ask.
    return set == DigitSet::One ? selector == 1.0 : selector == 0.0;
}

uint32_t withHiddenBit(uint32_t flags, uint32_t hiddenBit, bool hidden) {
    return hidden ? (flags | hiddenBit) : (flags & ~hiddenBit);
}

}  // namespace hud
