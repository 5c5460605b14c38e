// Which lamp each beacon state lights: exactly one lamp for an exact code, none otherwise.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "marker_lamps.h"

using markers::InnerMarker;
using markers::lampPicture;
using markers::MarkerLampCode;
using markers::MiddleMarker;
using markers::OuterMarker;

namespace {

// One row of the table: a beacon state and the lamp it should light. A litLamp of 0 means the row
// lights no lamp.
struct StateCase {
    double state;
    int litLamp;  // 0 for none
};

const double Inf = std::numeric_limits<double>::infinity();

const StateCase stateCases[] = {
    {0.0, 0},
    {-0.0, 0},
    {1.0, OuterMarker},
    {2.0, MiddleMarker},
    {3.0, InnerMarker},
    {1.5, 0},
    {4.0, 0},
    {-1.0, 0},
    {std::nextafter(1.0, 0.0), 0},
    {std::nextafter(1.0, 2.0), 0},
    {std::nextafter(2.0, 0.0), 0},
    {std::nextafter(2.0, 3.0), 0},
    {std::nextafter(3.0, 0.0), 0},
    {std::nextafter(3.0, 4.0), 0},
    {std::numeric_limits<double>::quiet_NaN(), 0},
    {Inf, 0},
    {-Inf, 0},
};

// For each state and each of the three lamps, lampPicture must give 0.0 for the row's lamp and
// -1.0 for every other lamp. A row lighting none therefore expects -1.0 three times. The nextafter
// neighbours, NaN, the infinities and -0.0 check that only the exact values 1.0, 2.0 and 3.0 light
// anything.
TEST(MarkerLamps, EachStateLightsExactlyItsLampOrNone) {
    for (const auto& c : stateCases) {
        for (MarkerLampCode lamp : {OuterMarker, MiddleMarker, InnerMarker}) {
            double expected = (c.litLamp == lamp) ? 0.0 : -1.0;
            EXPECT_EQ(lampPicture(c.state, lamp), expected)
                << "state " << c.state << " lamp " << lamp;
        }
    }
}

}  // namespace
