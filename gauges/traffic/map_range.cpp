/*
 * Maps one press of a range key to the next mapRange. The tests run in order, the first band that
 * holds the value decides, and a value outside every band is returned unchanged.
 */
#include "map_range.h"

namespace vistrak {

namespace {

// The sum of a widened range and a step, rounded back to the range's 32 bits.
float stepped(double range, double step) { return static_cast<float>(range + step); }

}  // namespace

float rangeUp(float mapRange) {
    const double r = mapRange;
    if (r >= 10.0 && r < 200.0) {
        return stepped(r, 10.0);
    }
    // A band rather than an exact test, so a value near 2 reached by rounded 0.2 steps still goes
    // to 5.
    if (r >= 1.9 && r <= 2.1) {
        return 5.0f;
    }
    if (mapRange == 5.0f) {
        return 10.0f;
    }
    if (r >= 0.2 && r <= 1.85) {
        return stepped(r, 0.2);
    }
    if (r <= 0.15) {
        return 0.2f;
    }
    return mapRange;
}

float rangeDown(float mapRange) {
    const double r = mapRange;
    if (r > 10.0) {
        return stepped(r, -10.0);
    }
    if (mapRange == 10.0f) {
        return 5.0f;
    }
    if (mapRange == 5.0f) {
        return 2.0f;
    }
    if (r > 0.4 && r <= 2.0) {
        return stepped(r, -0.2);
    }
    // Catches 0.39999986, reached from 0.6: any value from 0.2 up to 0.4 steps down to 0.1.
    if (r >= 0.2) {
        return 0.1f;
    }
    return mapRange;
}

}  // namespace vistrak
