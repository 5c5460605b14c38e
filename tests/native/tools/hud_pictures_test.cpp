// Head-up readout pictures: black backdrops, the two digit sets with shared shapes, the
// vertical-speed sign.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "picture_lookup.h"

using picgen::Rgb;
using picgen_test::DecodedBmp;
using picgen_test::isBlack;
using picgen_test::stored;

namespace {

// The exact ink colours of digit set 1 and digit set 2; any other non-black pixel fails the shape
// checks.
const Rgb Set1{252, 126, 0};
const Rgb Set2{224, 64, 0};

// Digit k of a set has id first + 3k. The backdrop is picture 0x1000.
struct ReadoutCase {
    const char* module;
    int backdropWidth;
    std::uint32_t set1, set2;  // first ids of the digit sets
};

// Uses the module string as the test suffix; the five modules are distinct.
std::string name(const ::testing::TestParamInfo<ReadoutCase>& info) { return info.param.module; }

class Readout : public ::testing::TestWithParam<ReadoutCase> {};

// ASSERT stops at the first opaque pixel.
TEST_P(Readout, BackdropIsAllBlack) {
    const DecodedBmp& d = stored(GetParam().module, 0x1000);
    ASSERT_EQ(d.error, "");
    EXPECT_EQ(d.width, GetParam().backdropWidth);
    for (Rgb p : d.pixels) ASSERT_TRUE(isBlack(p));
}

// Where digit k of set 1 has ink, digit k of set 2 has ink, each in its own exact colour.
std::string mask(const DecodedBmp& d, Rgb colour) {
    // One character per pixel in storage order: '.' for black, '#' for the exact colour and '?'
    // for anything else. The width is not encoded.
    std::string m;
    for (Rgb p : d.pixels) m += isBlack(p) ? '.' : p == colour ? '#' : '?';
    return m;
}

TEST_P(Readout, BothSetsShareTheirShapesInTheirOwnColours) {
    const auto& c = GetParam();
    std::set<std::string> shapes;
    for (std::uint32_t k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        const DecodedBmp& one = stored(c.module, c.set1 + 3 * k);
        const DecodedBmp& two = stored(c.module, c.set2 + 3 * k);
        ASSERT_EQ(one.error, "");
        ASSERT_EQ(two.error, "");
        // Equal masks mean the same pixels are inked in both sets. Any stray colour shows up as
        // '?' and fails both the find and the equality.
        const std::string m1 = mask(one, Set1), m2 = mask(two, Set2);
        EXPECT_EQ(m1.find('?'), std::string::npos) << "set 1 has other colours";
        EXPECT_EQ(m2.find('?'), std::string::npos) << "set 2 has other colours";
        EXPECT_EQ(m1, m2);
        // More than 40 ink pixels rules out an empty or near-empty digit.
        EXPECT_GT(std::count(m1.begin(), m1.end(), '#'), 40);
        shapes.insert(m1);
    }
    // All ten set-1 masks must be different.
    EXPECT_EQ(shapes.size(), 10u) << "two digits look alike";
}

TEST_P(Readout, DigitsKeepAClearMarginSoNeighboursDoNotTouch) {
    const auto& c = GetParam();
    for (std::uint32_t id : {c.set1, c.set2})
        for (std::uint32_t k = 0; k < 10; ++k) {
            const DecodedBmp& d = stored(c.module, id + 3 * k);
            ASSERT_EQ(d.error, "");
            // Ink is allowed only in x 2 to 14 and y 1 to 19; the border columns and rows must be
            // black in every digit of both sets.
            for (int y = 0; y < d.height; ++y)
                for (int x = 0; x < d.width; ++x)
                    if (x < 2 || x > 14 || y < 1 || y > 19)
                        EXPECT_TRUE(isBlack(d.at(x, y))) << id + 3 * k << " at " << x << "," << y;
        }
}

// All five readouts show the very same digit shapes.
TEST_P(Readout, DigitsAreTheSameAsInTheAltitudeReadout) {
    // Each module's set 1 is compared with "kelmora" set 1 at 0x2000; for "kelmora" itself the
    // check holds trivially.
    const auto& c = GetParam();
    for (std::uint32_t k = 0; k < 10; ++k)
        EXPECT_EQ(mask(stored(c.module, c.set1 + 3 * k), Set1),
                  mask(stored("kelmora", 0x2000 + 3 * k), Set1))
            << k;
}

// Only "kelvoss" keeps digit set 2 at 0x4000.
INSTANTIATE_TEST_SUITE_P(Modules, Readout,
                         ::testing::Values(ReadoutCase{"kelmora", 85, 0x2000, 0x3000},
                                           ReadoutCase{"kelbrin", 85, 0x2000, 0x3000},
                                           ReadoutCase{"kelvoss", 85, 0x2000, 0x4000},
                                           ReadoutCase{"kelsard", 51, 0x2000, 0x3000},
                                           ReadoutCase{"kelnith", 51, 0x2000, 0x3000}),
                         name);

struct SignCase {
    std::uint32_t id;
    bool minus;
};

class VerticalSpeedSign : public ::testing::TestWithParam<SignCase> {};

// The picture is exactly 17 by 21. With minus set, the 11 by 3 block at x 3 to 13, y 9 to 11 must
// be pure red and every other pixel exactly picgen::Black. Without it, the whole picture is black.
TEST_P(VerticalSpeedSign, BlankOrARedBarInColumns3To13Rows9To11Only) {
    const DecodedBmp& d = stored("kelvoss", GetParam().id);
    ASSERT_EQ(d.error, "");
    ASSERT_EQ(d.width, 17);
    ASSERT_EQ(d.height, 21);
    for (int y = 0; y < 21; ++y)
        for (int x = 0; x < 17; ++x) {
            const bool bar = GetParam().minus && x >= 3 && x <= 13 && y >= 9 && y <= 11;
            EXPECT_EQ(d.at(x, y), (bar ? Rgb{255, 0, 0} : picgen::Black)) << x << "," << y;
        }
}

// In each pair the blank sign comes first and the minus sign is 3 ids later.
INSTANTIATE_TEST_SUITE_P(Signs, VerticalSpeedSign,
                         ::testing::Values(SignCase{0x3000, false}, SignCase{0x3003, true},
                                           SignCase{0x5000, false}, SignCase{0x5003, true}),
                         [](const auto& info) { return "id" + std::to_string(info.param.id); });

}  // namespace
