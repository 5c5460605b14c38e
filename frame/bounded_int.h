// Truncation of a double to an int that is defined for every double. Converting a NaN or an
// out-of-range double to an integer is undefined in C++, and host values can be anything.
//
// Pure code: no Windows header; the modules' pure parts and the panel host use it alike.
#pragma once

#include <climits>
#include <cmath>

namespace hostvalues {

// trunc(value) held within [low, high]; NaN gives whenNaN. Requires low <= high. One copy
// serves every caller: inlined, its x87 compares and conversion would be repeated at each.
[[gnu::noinline]] inline int truncateWithin(double value, int low, int high, int whenNaN) {
    if (std::isnan(value)) {
        return whenNaN;
    }
    if (value <= static_cast<double>(low)) {
        return low;
    }
    if (value >= static_cast<double>(high)) {
        return high;
    }
    return static_cast<int>(value);
}

// trunc(value) as an int: NaN gives 0, values beyond the int range its nearest end.
inline int truncateToInt(double value) { return truncateWithin(value, INT_MIN, INT_MAX, 0); }

}  // namespace hostvalues
