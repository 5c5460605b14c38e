// The range keys of the traffic map: the steps of mapRange, the distance in nautical miles that
// the map's scale radius stands for.
//
// Pure code: no Windows header, no state. mapRange is a 32-bit float; each test widens it and
// compares it with a double constant, and each sum is taken in doubles and rounded back to
// 32 bits. That rounding is part of the behaviour: going down, 0.6 steps to 0.39999986, which is
// not above 0.4, so the next step goes to 0.1.
#pragma once

namespace vistrak {

// mapRange when the module is loaded.
constexpr float InitialMapRange = 60.0f;

// Plus key: 0.1, 0.2, 0.4 ... 1.8, 2.0, 5, 10, 20 ... 200; unchanged at 200 and above.
float rangeUp(float mapRange);

// Minus key: ... 20, 10, 5, 2, 1.8 ... 0.6, 0.39999986, 0.1; unchanged at 0.1.
float rangeDown(float mapRange);

}  // namespace vistrak
