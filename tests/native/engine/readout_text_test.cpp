/*
 * Checks the gauge readouts through a fake host: formatReadout, which writes an integer as
 * right-aligned three-character text within a given capacity, and readoutText, which reads the
 * value for an engine and page, writes its text and returns the truncated, clamped reading. Each
 * readout case starts from the scaled default limits.
 */
#include "readout_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "fake_host_values.h"

namespace {

// Gives the limits an install without a limits file leaves, so readoutText sees the same scaling
// as the gauge.
varimon::InstrumentLimits defaultLimits() {
    varimon::InstrumentLimits limits;
    varimon::setDefaultLimits(limits);
    varimon::scaleLimits(limits);
    return limits;
}

}  // namespace

// Values above 999 clamp to 999 and below -99 to -99, so the text always fits three characters
// plus its terminator; with capacity 4 the fifth byte must keep its '#' marker.
TEST(Readouts, ThreeCharactersRightAligned) {
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "  0"},    {7, "  7"},      {42, " 42"},        {250, "250"}, {999, "999"},
        {1000, "999"}, {123456, "999"}, {INT32_MAX, "999"}, {-5, " -5"},  {-42, "-42"},
        {-99, "-99"},  {-100, "-99"},   {INT32_MIN, "-99"},
    };
    for (const auto& c : cases) {
        char text[8];
        std::memset(text, '#', sizeof text);
        varimon::formatReadout(c.value, text, 4);
        EXPECT_STREQ(text, c.text) << c.value;
        EXPECT_EQ(text[4], '#') << "wrote past the text for " << c.value;
    }
}

// Smaller capacities cut the text to capacity minus one characters and still terminate it:
// capacity 3 keeps " 4" of " 42", capacity 1 only the terminator.
TEST(Readouts, NeverWritePastTheBuffer) {
    const struct {
        size_t capacity;
        const char* text;
    } cases[] = {{1, ""}, {2, " "}, {3, " 4"}, {4, " 42"}, {7, " 42"}};
    for (const auto& c : cases) {
        char text[8];
        std::memset(text, '#', sizeof text);
        varimon::formatReadout(42, text, c.capacity);
        EXPECT_STREQ(text, c.text) << "capacity " << c.capacity;
        // Every byte from the capacity onward must still hold the fill marker.
        for (size_t i = c.capacity; i < sizeof text; ++i) {
            EXPECT_EQ(text[i], '#') << "capacity " << c.capacity << " byte " << i;
        }
    }
    char untouched = '#';
    varimon::formatReadout(42, &untouched, 0);
    EXPECT_EQ(untouched, '#');
    varimon::formatReadout(42, nullptr, 4);  // no buffer: nothing to write
}

// The return value matches the text: 42.9 truncates to 42, 1000 clamps to 999, and an absent
// engine or page 0 reads 0.
TEST(Readouts, ShowTheSelectedPagesReadingTruncated) {
    const varimon::InstrumentLimits limits = defaultLimits();
    FakeHostValues host;
    // Two propeller engines; oil pressure 42.9 on engine 1, 1000 on engine 2.
    host.set(267, 2).set(154, 16384).set(148, 42.9 * 298).set(183, 1000 * 298.0);
    host.set(216, 300 * 298.0);  // engine 3 is absent

    const struct {
        int engine;
        int page;
        const char* text;
        double returned;
    } cases[] = {
        {1, 6, " 42", 42}, {2, 6, "999", 999}, {3, 6, "  0", 0}, {1, 0, "  0", 0},
        {2, 0, "  0", 0},  {4, 0, "  0", 0},   {1, 3, "  0", 0},  // cylinder head temperature reads
                                                                  // 0 on this aircraft
    };
    for (const auto& c : cases) {
        // The buffer starts unterminated, so the string check also proves readoutText wrote the
        // terminator.
        char text[4] = {'#', '#', '#', '#'};
        EXPECT_EQ(varimon::readoutText(host, limits, c.engine, c.page, text, sizeof text),
                  c.returned)
            << "engine " << c.engine << " page " << c.page;
        EXPECT_STREQ(text, c.text) << "engine " << c.engine << " page " << c.page;
    }
}

TEST(Readouts, NegativeReadingsStayWithinThreeCharacters) {
    FakeHostValues host;
    // Jet oil temperature far below freezing: about -33.5 degrees, then about -167.
    host.set(267, 1).set(154, 65535).set(147, -4000);
    char text[4];
    EXPECT_EQ(varimon::readoutText(host, defaultLimits(), 1, 5, text, sizeof text), -33);
    EXPECT_STREQ(text, "-33");
    // About -167 returns -99, the clamped value, not the raw reading.
    host.set(147, -20000);
    EXPECT_EQ(varimon::readoutText(host, defaultLimits(), 1, 5, text, sizeof text), -99);
    EXPECT_STREQ(text, "-99");
}
