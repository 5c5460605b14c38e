// The difference of two directions or longitudes in degrees, as the tests compare them.
#pragma once

#include <cmath>

// a − b brought into (−180, 180]: two angles of the same meridian or direction differ by 0.
inline double angleDifference(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0) {
        d -= 360.0;
    }
    if (d <= -180.0) {
        d += 360.0;
    }
    return d;
}
