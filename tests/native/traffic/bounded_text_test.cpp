/*
 * Checks the two bounded text writers. cutText copies at most a given number of characters into a
 * buffer one byte larger, always terminates it and returns the copied length. writeDecimal writes
 * a signed decimal zero-padded to a minimum digit count, returns its length and writes no
 * terminator. Buffers are prefilled with a guard byte, so any write past the allowed bytes shows
 * up as a changed byte.
 */
#include "bounded_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using vistrak::cutText;
using vistrak::writeDecimal;

constexpr char Guard = '\x5A';

struct CutCase {
    const char* text;
    size_t charCount;
    const char* expected;
};

TEST(BoundedText, CutsToTheCharacterCountAndTerminates) {
    // A null or empty text and a zero count all yield the empty string with length 0, while a
    // count shorter than the text cuts it, as FOLLOW at 4 becomes FOLL.
    const CutCase cases[] = {
        {"JUMP", 4, "JUMP"}, {"FOLLOW", 4, "FOLL"}, {"PPOS", 6, "PPOS"},
        {"", 5, ""},         {"anything", 0, ""},   {nullptr, 3, ""},
    };
    for (const CutCase& c : cases) {
        // The buffer holds charCount + 1 bytes; guard bytes follow to catch any overrun.
        std::vector<char> buffer(c.charCount + 1 + 8, Guard);
        const size_t length = cutText(buffer.data(), c.charCount, c.text);
        EXPECT_STREQ(buffer.data(), c.expected) << "count " << c.charCount;
        EXPECT_EQ(length, std::strlen(c.expected));
        // Index charCount holds the terminator, so checking starts one byte past it.
        for (size_t i = c.charCount + 1; i < buffer.size(); ++i) {
            EXPECT_EQ(buffer[i], Guard) << "byte " << i << " past the buffer was written";
        }
    }
}

TEST(BoundedText, ReadsNoFurtherThanTheCharacterCount) {
    // Six characters and no terminator: a reader that looked for the end would run past the
    // array, which the address sanitizer reports.
    const char unterminated[6] = {'F', 'O', 'L', 'L', 'O', 'W'};
    // Seven bytes hold six characters plus the terminator cutText writes.
    char out[7];
    EXPECT_EQ(cutText(out, 6, unterminated), 6u);
    EXPECT_STREQ(out, "FOLLOW");
    EXPECT_EQ(cutText(out, 2, unterminated), 2u);
    EXPECT_STREQ(out, "FO");
}

TEST(BoundedText, NullBufferWritesNothing) { EXPECT_EQ(cutText(nullptr, 10, "text"), 0u); }

struct DecimalCase {
    int32_t value;
    int minDigits;
    const char* expected;
};

TEST(BoundedText, WritesDecimalsAsAFormattedPrintWould) {
    const DecimalCase cases[] = {
        {0, 1, "0"},
        {7, 1, "7"},
        {-7, 1, "-7"},
        {10, 1, "10"},
        {5, 2, "05"},
        {5, 3, "005"},
        {123, 2, "123"},
        {0, 3, "000"},
        {-45, 1, "-45"},
        {INT_MAX, 1, "2147483647"},
        {INT_MIN, 1, "-2147483648"},
        {1, 10, "0000000001"},
        {1, 25, "0000000001"},  // padding holds at ten digits
    };
    for (const DecimalCase& c : cases) {
        char out[32];
        std::memset(out, Guard, sizeof out);
        const size_t length = writeDecimal(out, c.value, c.minDigits);
        EXPECT_EQ(std::string(out, length), c.expected) << c.value << " in " << c.minDigits;
        EXPECT_LE(length, vistrak::DecimalTextSize) << c.value;
        // The guard byte still at out[length] shows that writeDecimal stops at the last digit.
        EXPECT_EQ(out[length], Guard) << "no terminator, nothing past the text: " << c.value;
    }
    // Against the C runtime's print over a sweep of magnitudes and signs.
    for (int64_t magnitude = 1; magnitude <= INT_MAX; magnitude = magnitude * 3 + 1) {
        // Magnitudes run 1, 4, 13, 40 and so on up to INT_MAX, and int64_t keeps the last step
        // from overflowing. The minus-one value also reaches 0 at the first step.
        for (int64_t value : {magnitude, -magnitude, magnitude - 1}) {
            char expected[16];
            std::snprintf(expected, sizeof expected, "%d", static_cast<int>(value));
            char out[16];
            // Called without a minimum digit count, the output is expected to match plain %d.
            const size_t length = writeDecimal(out, static_cast<int32_t>(value));
            EXPECT_EQ(std::string(out, length), expected);
        }
    }
}

}  // namespace
