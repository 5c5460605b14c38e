// Which marker lamp a marker-beacon state lights. Pure: no Windows types.
#pragma once

namespace markers {

// The lamp codes the host uses in the marker-beacon variable.
enum MarkerLampCode : int {
    OuterMarker = 1,   // blue lamp, ring or O
    MiddleMarker = 2,  // amber lamp, M
    InnerMarker = 3,   // white lamp, I
};

// Picture index of a lamp icon: 0 (its single picture, the lamp lit) when the beacon state is
// exactly the lamp's code, -1 (no picture, the unlit face shows) for any other value.
double lampPicture(double markerState, MarkerLampCode lamp);

}  // namespace markers
