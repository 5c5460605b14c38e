// Names of the rows of a test table, so that a failing row names itself in the test's name:
// rows that carry a `name`, and names made from a row's text.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace moduletest {

// A test name from any text: letters and digits kept, every run of other characters one "_"
// ("host/README.md" gives "host_README_md"); "Empty" for nothing left.
inline std::string testNameOf(const std::string& text) {
    std::string name;
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (name.empty() || name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name.empty() ? "Empty" : name;
}

// INSTANTIATE_TEST_SUITE_P(..., ::testing::Values(...), RowName()) for rows with a `name`.
struct RowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& info) const {
        return std::string(info.param.name);
    }
};

// For rows that are texts themselves (module names, lines, file names).
struct TextName {
    template <typename Text>
    std::string operator()(const ::testing::TestParamInfo<Text>& info) const {
        return testNameOf(std::string(info.param));
    }
};

}  // namespace moduletest
