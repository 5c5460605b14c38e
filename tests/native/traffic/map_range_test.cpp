#include "map_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

using vistrak::InitialMapRange;
using vistrak::rangeDown;
using vistrak::rangeUp;

// Presses a key until the range stops changing; returns every range seen after a press.
template <typename Key>
std::vector<float> pressUntilStill(float range, Key key) {
    std::vector<float> seen;
    for (int press = 0; press < 100; ++press) {
        const float next = key(range);
        seen.push_back(next);
        if (next == range) {
            break;
        }
        range = next;
    }
    return seen;
}

TEST(MapRange, DownFromLoadStepsThroughTheWholeSequenceToTheLeastRange) {
    // 0.39999986 is what 32-bit rounding makes of 0.6 - 0.2; it is not above 0.4, so the next
    // press goes to 0.1 and not to 0.2.
    const std::vector<float> expected{50,   40,   30,   20,   10,   5,           2,    1.8f, 1.6f,
                                      1.4f, 1.2f, 1.0f, 0.8f, 0.6f, 0.39999986f, 0.1f, 0.1f};
    const std::vector<float> seen = pressUntilStill(InitialMapRange, rangeDown);
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_FLOAT_EQ(seen[i], expected[i]) << "press " << i + 1;
    }
    EXPECT_EQ(seen[14], 0.39999986f);
    EXPECT_FALSE(static_cast<double>(seen[14]) > 0.4);
    EXPECT_EQ(seen[15], 0.1f);
}

TEST(MapRange, UpFromTheLeastRangeStepsThroughTheWholeSequenceToTheGreatest) {
    std::vector<float> expected{0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f, 1.4f, 1.6f, 1.8f, 2.0f, 5, 10};
    for (int tens = 2; tens <= 20; ++tens) {
        expected.push_back(static_cast<float>(tens * 10));
    }
    expected.push_back(200);
    const std::vector<float> seen = pressUntilStill(0.1f, rangeUp);
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_FLOAT_EQ(seen[i], expected[i]) << "press " << i + 1;
    }
    // Above 10 the steps are exact.
    for (size_t i = 11; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], expected[i]) << "press " << i + 1;
    }
}

struct RangeStep {
    const char* what;
    float before;
    float afterUp;
    float afterDown;
};

TEST(MapRange, SingleStepsAtTheRuleBoundaries) {
    const float quirkyFourTenths = 0.39999986f;
    const RangeStep steps[] = {
        {"greatest range", 200.0f, 200.0f, 190.0f},
        {"above the greatest range", 250.0f, 250.0f, 240.0f},
        {"least range", 0.1f, 0.2f, 0.1f},
        {"0.39999986 from the way down", quirkyFourTenths, 0.6f, 0.1f},
        {"exactly 10", 10.0f, 20.0f, 5.0f},
        {"exactly 5", 5.0f, 10.0f, 2.0f},
        {"exactly 2", 2.0f, 5.0f, 1.8f},
        {"top of the 2 window", 2.1f, 5.0f, 0.1f},
        {"just below the 2 window", 1.89f, 1.89f, 1.69f},
        {"below the top of the small steps", 1.84f, 2.04f, 1.64f},
        // Widened, 1.85f and 0.15f lie just above the constants 1.85 and 0.15.
        {"1.85f, above 1.85", 1.85f, 1.85f, 1.65f},
        {"0.15f, above 0.15", 0.15f, 0.15f, 0.15f},
        {"below 0.15", 0.14f, 0.2f, 0.14f},
        {"just above 10", 10.5f, 20.5f, 0.5f},
        {"at 0.2", 0.2f, 0.4f, 0.1f},
        {"between 0.15 and 0.2", 0.17f, 0.17f, 0.17f},
        {"outside every window", 7.0f, 7.0f, 0.1f},
    };
    for (const RangeStep& step : steps) {
        EXPECT_FLOAT_EQ(rangeUp(step.before), step.afterUp) << step.what;
        EXPECT_FLOAT_EQ(rangeDown(step.before), step.afterDown) << step.what;
    }
}

TEST(MapRange, FourTenthsReachedGoingUpIsAboveFourTenthsAndStepsDownToTwoTenths) {
    // Going up, 0.2 + 0.2 rounds to the float nearest 0.4, which lies just above 0.4; the
    // minus key then takes the small step and not the jump to 0.1.
    const float fromBelow = rangeUp(rangeUp(0.1f));
    ASSERT_EQ(fromBelow, 0.4f);
    EXPECT_EQ(rangeDown(fromBelow), 0.2f);
    EXPECT_EQ(rangeDown(rangeDown(fromBelow)), 0.1f);
}

TEST(MapRange, NanIsLeftAsItIs) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(rangeUp(nan)));
    EXPECT_TRUE(std::isnan(rangeDown(nan)));
}

}  // namespace
