// The head-up readouts' digit rule, what each readout shows for its host value, and the choice of
// digit set.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "digit_rule.h"

using hud::AirspeedDisplay;
using hud::airspeedReading;
using hud::AltitudeDisplay;
using hud::altitudeReading;
using hud::DigitDisplay;
using hud::DigitSet;
using hud::displayDigit;
using hud::heightAboveGroundReading;
using hud::NoPicture;
using hud::ruleDigit;
using hud::setHidden;
using hud::signPicture;
using hud::TorqueDisplay;
using hud::torqueReading;
using hud::VerticalSpeedDisplay;
using hud::verticalSpeedReading;
using hud::withHiddenBit;

namespace {

const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double MaxDouble = std::numeric_limits<double>::max();
const double Tiniest = std::numeric_limits<double>::denorm_min();

const std::vector<uint32_t> FivePlaces = {10000, 1000, 100, 10, 1};
const std::vector<uint32_t> FourPlaces = {1000, 100, 10, 1};
const std::vector<uint32_t> ThreePlaces = {100, 10, 1};

// The digits a readout shows for a reading, most significant first, as one text ("-" for no
// picture), so that a failed case reads like the display.
std::string shown(const DigitDisplay& display, double reading,
                  const std::vector<uint32_t>& places) {
    std::string text;
    for (uint32_t place : places) {
        int digit = displayDigit(display, reading, place);
        text += digit == NoPicture ? '-' : static_cast<char>('0' + digit);
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// The rule itself

// Where the rule is defined it is floor(h / P) mod 10, computed here the long way round.
TEST(DigitRule, IsTheDecimalDigitOfTheTruncatedReading) {
    std::vector<double> readings;
    for (double whole = 0; whole < 200000; whole += 7) readings.push_back(whole);
    for (double whole : {99999.0, 100000.0, 123457.0, 999999.0, 1000000.0, 2147483647.0,
                         2147483648.0, 4000000000.0, 4294967294.0, 4294967295.0})
        readings.push_back(whole);
    const size_t wholeCount = readings.size();
    for (size_t i = 0; i < wholeCount; i += 3)
        for (double fraction : {0.25, 0.5, 0.990234375}) readings.push_back(readings[i] + fraction);

    for (double h : readings) {
        for (uint32_t place : FivePlaces) {
            const int expected = static_cast<int>(std::fmod(std::floor(h / place), 10.0));
            ASSERT_EQ(ruleDigit(h, place), expected) << "reading " << h << " place " << place;
        }
    }
}

struct RuleCase {
    double reading;
    uint32_t place;
    int ranges;
    int digit;
};

const RuleCase ruleCases[] = {
    // Between -1 and 0 every digit is 0.
    {-0.0, 1, 10, 0},
    {-0.5, 1, 10, 0},
    {-0.999999, 10000, 10, 0},
    {std::nextafter(-1.0, 0.0), 1, 10, 0},
    {-Tiniest, 1000, 10, 0},
    // From -1 down no range matches, whatever the place.
    {-1.0, 1, 10, NoPicture},
    {-1.0, 10000, 10, NoPicture},
    {-1.5, 10, 10, NoPicture},
    {-9.0, 1, 10, NoPicture},
    {-123456.0, 100, 10, NoPicture},
    {-21474836470.0, 1, 10, NoPicture},  // q is the lowest 32-bit integer
    {-21474836490.0, 1, 10, NoPicture},  // q would not fit
    {-1e300, 10000, 10, NoPicture},
    {-Inf, 1, 10, NoPicture},
    // Values the 32-bit steps cannot take give no digit either.
    {NaN, 1, 10, NoPicture},
    {Inf, 1, 10, NoPicture},
    {MaxDouble, 10000, 10, NoPicture},
    {4294967296.0, 1, 10, 6},          // q * D is 4294967290: it still fits
    {4294967300.0, 1, 10, NoPicture},  // q * D wraps to 4: r would need 33 bits
    {5e9, 10, 10, NoPicture},
    // Fewer ranges: the torque readout's hundreds digit knows 0 and 1 only.
    {99.99, 100, 2, 0},
    {100.0, 100, 2, 1},
    {199.99, 100, 2, 1},
    {200.0, 100, 2, NoPicture},
    {999.0, 100, 2, NoPicture},
    {1150.0, 100, 2, 1},  // the rule reads the remainder of the thousands
};

TEST(DigitRule, EdgeCases) {
    for (const auto& c : ruleCases) {
        EXPECT_EQ(ruleDigit(c.reading, c.place, c.ranges), c.digit)
            << "reading " << c.reading << " place " << c.place << " ranges " << c.ranges;
    }
}

// ---------------------------------------------------------------------------------------------
// What each readout shows for its host value

struct AltitudeCase {
    double altitudeMetres;
    double elevation256;  // kelmora only
    const char* heightShown;
    const char* altitudeShown;
};

const AltitudeCase altitudeCases[] = {
    // kelbrin: 3280.84 ft; 123458.0 ft wraps at 100000.
    {1000.0, 0.0, "03276", "03280"},
    {37630.0, 0.0, "23454", "23458"},
    // kelmora 500 m over ground at 300 m: 652.168 ft.
    {500.0, 76800.0, "00652", "01640"},
    // 1.2192 m (4 ft) above the ground: a reading of 0 within rounding.
    {301.2192, 76800.0, "00000", "00988"},
    // 1 m above the ground: -0.72 ft.
    {301.0, 76800.0, "00000", "00987"},
    // At or below -1 ft: the display rests at zero.
    {300.0, 76800.0, "00000", "00984"},
    {-1.0, 0.0, "00000", "00000"},
    {-500.0, 0.0, "00000", "00000"},
    {-1e300, 0.0, "00000", "00000"},
    {-Inf, 0.0, "00000", "00000"},
    // Up to 2^32 ft the display wraps; from there it holds at all nines.
    {1309105989.0, 0.0, "67288", "67292"},  // 4294967288.95 and 4294967292.95 ft
    {1309105991.0, 0.0, "67295", "99999"},  // 4294967295.51 and 4294967299.51 ft
    {1e12, 0.0, "99999", "99999"},
    {MaxDouble, 0.0, "99999", "99999"},
    {Inf, 0.0, "99999", "99999"},
    // No number, no digits.
    {NaN, 0.0, "-----", "-----"},
    {500.0, NaN, "-----", "01640"},
    {Inf, 256.0 * Inf, "-----", "99999"},  // infinity less infinity
};

TEST(AltitudeReadouts, HeightAboveGroundAndAltitude) {
    for (const auto& c : altitudeCases) {
        EXPECT_EQ(shown(AltitudeDisplay, heightAboveGroundReading(c.altitudeMetres, c.elevation256),
                        FivePlaces),
                  c.heightShown)
            << "kelmora at " << c.altitudeMetres << " m over " << c.elevation256;
        EXPECT_EQ(shown(AltitudeDisplay, altitudeReading(c.altitudeMetres), FivePlaces),
                  c.altitudeShown)
            << "kelbrin at " << c.altitudeMetres << " m";
    }
}

TEST(AltitudeReadouts, ReadingsAsTheyAre) {
    EXPECT_NEAR(heightAboveGroundReading(500.0, 76800.0), 652.168, 1e-9);
    EXPECT_NEAR(heightAboveGroundReading(301.2192, 76800.0), 0.0, 1e-6);
    EXPECT_NEAR(altitudeReading(1000.0), 3280.84, 1e-9);
    EXPECT_EQ(shown(AltitudeDisplay, 999.99, FivePlaces), "00999");
    EXPECT_EQ(shown(AltitudeDisplay, 4294967295.0, FivePlaces), "67295");
    EXPECT_EQ(shown(AltitudeDisplay, 4294967296.0, FivePlaces), "99999");
}

struct VerticalSpeedCase {
    double verticalSpeed;
    int sign;
    const char* shown;
};

const VerticalSpeedCase verticalSpeedCases[] = {
    {-1310.0, 1, "1007"},
    {-1.0, 1, "0000"},
    {1.29, 0, "0000"},
    {-0.0, 0, "0000"},
    {0.0, 0, "0000"},
    {-Tiniest, 1, "0000"},
    {1310.0, 0, "1007"},
    {12999.99, 0, "9999"},  // 9999.99 ft/min, truncated
    {-12999.99, 1, "9999"},
    // From 10000 ft/min the display holds at 9999 instead of wrapping to 0 5 0 7.
    {13659.1, 0, "9999"},  // 10507 ft/min
    {-13659.1, 1, "9999"},
    {13000.0, 0, "9999"},
    {2791728742.4, 0, "9999"},  // -2^31 ft/min and beyond the 32-bit range
    {-2791728742.4, 1, "9999"},
    {-2791728743.7, 1, "9999"},
    {1e300, 0, "9999"},
    {-1e300, 1, "9999"},
    {Inf, 0, "9999"},
    {-Inf, 1, "9999"},
    {NaN, 0, "----"},
};

TEST(VerticalSpeedReadout, SignAndDigits) {
    for (const auto& c : verticalSpeedCases) {
        EXPECT_EQ(signPicture(c.verticalSpeed), c.sign) << "vertical speed " << c.verticalSpeed;
        EXPECT_EQ(shown(VerticalSpeedDisplay, verticalSpeedReading(c.verticalSpeed), FourPlaces),
                  c.shown)
            << "vertical speed " << c.verticalSpeed;
    }
}

TEST(VerticalSpeedReadout, ReadingIsTheTruncatedMagnitude) {
    EXPECT_EQ(verticalSpeedReading(-1310.0), 1007.0);
    EXPECT_EQ(verticalSpeedReading(1310.0), 1007.0);
    EXPECT_EQ(verticalSpeedReading(-1.0), 0.0);
    EXPECT_EQ(verticalSpeedReading(-2791728742.4), 2147483648.0);  // -2^31 has a magnitude
    EXPECT_EQ(verticalSpeedReading(2791728743.0), Inf);
    EXPECT_TRUE(std::isnan(verticalSpeedReading(NaN)));
}

struct ThreeDigitCase {
    double source;
    const char* airspeedShown;
    const char* torqueShown;
};

const ThreeDigitCase threeDigitCases[] = {
    {85.7, "085", "000"},
    {250.0, "250", "001"},
    {13975.552, "999", "085"},  // 85.3 %
    {24576.0, "999", "150"},    // 150 %
    {32604.16, "999", "199"},   // 199 %
    {32767.0, "999", "199"},    // 199.99 %
    // From 200 % the hundreds digit has no picture in the rule: the display holds at 199.
    {32768.0, "999", "199"},
    {40960.0, "999", "199"},   // 250 %
    {180224.0, "999", "199"},  // 1100 %, which the rule would show as 100
    {999.99, "999", "006"},
    {1000.0, "999", "006"},
    {-0.5, "000", "000"},
    {-81.92, "000", "000"},   // -0.5 %
    {-163.84, "000", "000"},  // -1 %
    {-1.0, "000", "000"},
    {-1e300, "000", "000"},
    {-Inf, "000", "000"},
    {1e300, "999", "199"},
    {Inf, "999", "199"},
    {NaN, "---", "---"},
};

TEST(AirspeedAndTorqueReadouts, Digits) {
    for (const auto& c : threeDigitCases) {
        EXPECT_EQ(shown(AirspeedDisplay, airspeedReading(c.source), ThreePlaces), c.airspeedShown)
            << "airspeed " << c.source;
        EXPECT_EQ(shown(TorqueDisplay, torqueReading(c.source), ThreePlaces), c.torqueShown)
            << "torque " << c.source;
    }
}

// Every readout, every place, for values at every edge the conversions have: only 0 to 9, or no
// picture for NaN alone. The sanitizers stop the test at any conversion out of range.
TEST(Readouts, EveryValueGivesADigitOrNoPictureForNaN) {
    std::vector<double> values = {0.0,       -0.0,       NaN,     -NaN,     Inf, -Inf,
                                  MaxDouble, -MaxDouble, Tiniest, -Tiniest, 1.0, -1.0,
                                  1e300,     -1e300,     1e-300,  -1e-300};
    for (double edge : {1.0, 10.0, 200.0, 1000.0, 10000.0, 100000.0, 2147483648.0, 4294967296.0,
                        21474836480.0, 214748364800.0, 214748364800000.0, 9.2233720368547758e18}) {
        for (double sign : {1.0, -1.0}) {
            const double v = sign * edge;
            for (double near : {std::nextafter(v, -Inf), v, std::nextafter(v, Inf)}) {
                values.push_back(near);
                for (double scale : {1.3, 163.84, 3.28084, 1.0 / 3.28084, 256.0})
                    values.push_back(near * scale);
            }
        }
    }

    const DigitDisplay* displays[] = {&AltitudeDisplay, &VerticalSpeedDisplay, &AirspeedDisplay,
                                      &TorqueDisplay};
    for (double value : values) {
        const double readings[] = {heightAboveGroundReading(value, 0.0),
                                   heightAboveGroundReading(0.0, value),
                                   altitudeReading(value),
                                   verticalSpeedReading(value),
                                   airspeedReading(value),
                                   torqueReading(value),
                                   value};
        for (double reading : readings) {
            for (const DigitDisplay* display : displays) {
                for (uint32_t place : FivePlaces) {
                    const int digit = displayDigit(*display, reading, place);
                    if (std::isnan(reading)) {
                        ASSERT_EQ(digit, NoPicture) << "NaN at place " << place;
                    } else {
                        ASSERT_TRUE(digit >= 0 && digit <= 9)
                            << "reading " << reading << " place " << place << ": " << digit;
                    }
                    const int raw = ruleDigit(reading, place);
                    ASSERT_TRUE(raw >= NoPicture && raw <= 9) << reading;
                    if (reading <= -1.0) {
                        ASSERT_EQ(raw, NoPicture) << reading;
                    }
                }
            }
        }
        const int sign = signPicture(value);
        ASSERT_TRUE(sign == 0 || sign == 1) << value;
    }
}

// ---------------------------------------------------------------------------------------------
// Digit sets

struct SelectorCase {
    double selector;
    bool setOneHidden;
    bool setTwoHidden;
};

const SelectorCase selectorCases[] = {
    {1.0, true, false},
    {0.0, false, true},
    {-0.0, false, true},
    {0.5, false, false},
    {2.0, false, false},
    {-1.0, false, false},
    {std::nextafter(1.0, 0.0), false, false},
    {std::nextafter(1.0, 2.0), false, false},
    {Tiniest, false, false},
    {-Tiniest, false, false},
    {NaN, false, false},
    {Inf, false, false},
    {-Inf, false, false},
};

TEST(DigitSets, SelectorHidesOneSetOrNeither) {
    for (const auto& c : selectorCases) {
        EXPECT_EQ(setHidden(DigitSet::One, c.selector), c.setOneHidden) << c.selector;
        EXPECT_EQ(setHidden(DigitSet::Two, c.selector), c.setTwoHidden) << c.selector;
    }
}

TEST(DigitSets, HiddenBitLeavesTheOtherBits) {
    constexpr uint32_t hiddenBit = 0x40000000;
    struct FlagCase {
        uint32_t before;
        bool hidden;
        uint32_t after;
    };
    const FlagCase cases[] = {
        {0x00000007, true, 0x40000007},  {0x40000007, true, 0x40000007},
        {0x40000007, false, 0x00000007}, {0x00000007, false, 0x00000007},
        {0x80000027, true, 0xC0000027},  {0xFFFFFFFF, false, 0xBFFFFFFF},
        {0x00000000, true, 0x40000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withHiddenBit(c.before, hiddenBit, c.hidden), c.after) << std::hex << c.before;
}

}  // namespace
