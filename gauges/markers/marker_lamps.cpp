#include "marker_lamps.h"

namespace markers {

double lampPicture(double markerState, MarkerLampCode lamp) {
    // Exact comparison on purpose: 1.5 or a value one step off a code lights nothing, and NaN
    // compares unequal to every code.
    return markerState == static_cast<double>(lamp) ? 0.0 : -1.0;
}

}  // namespace markers
