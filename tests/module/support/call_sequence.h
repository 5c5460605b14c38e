// Comparing sequences of calls (service names, log lines, event codes ...) so that a failure
// names the first place where they part: its index and both calls, or the call that one side
// has and the other lacks.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace moduletest {

// EXPECT_TRUE(sameCalls(host.callNames(), {"QueryElements", ...}));
template <typename Call>
::testing::AssertionResult sameCalls(const std::vector<Call>& actual,
                                     const std::vector<Call>& expected) {
    const size_t common = std::min(actual.size(), expected.size());
    for (size_t i = 0; i < common; ++i) {
        if (actual[i] == expected[i]) continue;
        return ::testing::AssertionFailure()
               << "call " << i << " is " << ::testing::PrintToString(actual[i]) << ", expected "
               << ::testing::PrintToString(expected[i]) << " (" << actual.size() << " calls made, "
               << expected.size() << " expected)";
    }
    if (actual.size() > common)
        return ::testing::AssertionFailure()
               << "call " << common << " is " << ::testing::PrintToString(actual[common])
               << ", expected no more calls (" << actual.size() << " made, " << expected.size()
               << " expected)";
    if (expected.size() > common)
        return ::testing::AssertionFailure()
               << "call " << common << " is missing, expected "
               << ::testing::PrintToString(expected[common]) << " (" << actual.size()
               << " calls made, " << expected.size() << " expected)";
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult sameCalls(const std::vector<std::string>& actual,
                                            const std::vector<std::string>& expected) {
    return sameCalls<std::string>(actual, expected);
}

}  // namespace moduletest
