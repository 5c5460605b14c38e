#include "bounded_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using vistrak::cutText;

constexpr char Guard = '\x5A';

struct CutCase {
    const char* text;
    size_t charCount;
    const char* expected;
};

TEST(BoundedText, CutsToTheCharacterCountAndTerminates) {
    const CutCase cases[] = {
        {"JUMP", 4, "JUMP"},
        {"FOLLOW", 4, "FOLL"},
        {"PPOS", 6, "PPOS"},
        {"", 5, ""},
        {"anything", 0, ""},
        {nullptr, 3, ""},
    };
    for (const CutCase& c : cases) {
        // The buffer holds charCount + 1 bytes; guard bytes follow to catch any overrun.
        std::vector<char> buffer(c.charCount + 1 + 8, Guard);
        const size_t length = cutText(buffer.data(), c.charCount, c.text);
        EXPECT_STREQ(buffer.data(), c.expected) << "count " << c.charCount;
        EXPECT_EQ(length, std::strlen(c.expected));
        for (size_t i = c.charCount + 1; i < buffer.size(); ++i) {
            EXPECT_EQ(buffer[i], Guard) << "byte " << i << " past the buffer was written";
        }
    }
}

TEST(BoundedText, ReadsNoFurtherThanTheCharacterCount) {
    // Six characters and no terminator: a reader that looked for the end would run past the
    // array, which the address sanitizer reports.
    const char unterminated[6] = {'F', 'O', 'L', 'L', 'O', 'W'};
    char out[7];
    EXPECT_EQ(cutText(out, 6, unterminated), 6u);
    EXPECT_STREQ(out, "FOLLOW");
    EXPECT_EQ(cutText(out, 2, unterminated), 2u);
    EXPECT_STREQ(out, "FO");
}

TEST(BoundedText, NullBufferWritesNothing) { EXPECT_EQ(cutText(nullptr, 10, "text"), 0u); }

}  // namespace
