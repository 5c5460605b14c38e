// The digit rule of the head-up readouts, what each readout shows around it, and the choice of
// digit set. Pure: no Windows types, so it is tested natively.
//
// Every result is a picture index: 0 to 9 for a digit, or NoPicture (-1) for none. No routine
// here converts a double to an integer unless the value is known to fit.
#pragma once

#include <cstdint>

namespace hud {

constexpr int NoPicture = -1;

// The digit of place value `placeValue` (1, 10, 100, ...; at most 10^8) in `reading`, by the
// readouts' 32-bit rule with D = 10 * placeValue:
//   1. q = reading / D, truncated toward zero to a 32-bit integer;
//   2. r = reading - q * D, truncated toward zero, the product taken in 32 bits as unsigned;
//   3. the digit is the first n of 0 .. ranges-1 with n * placeValue <= r < (n + 1) * placeValue,
//      r compared as an unsigned 32-bit number.
// Returns NoPicture where no range matches: readings at or below -1, and any reading for which a
// step's value does not fit its 32 bits (NaN, infinities, readings from 2^32 up), where the rule
// has no defined result. From -1 (exclusive) to 2^32 it is floor(reading / placeValue) mod 10,
// with 0 for every digit of a reading between -1 and 0.
int ruleDigit(double reading, uint32_t placeValue, int ranges = 10);

// What one readout shows, given its reading.
struct DigitDisplay {
    double top;             // the first reading past the top of the display (at most 2^32)
    uint32_t limitedPlace;  // a place whose digit knows fewer than ten ranges, 0 for none
    int limitedRanges;      // how many ranges that place knows
};

// The altitude readouts wrap at 100000 ft, as the rule does, up to the rule's own limit of 2^32.
constexpr DigitDisplay AltitudeDisplay{4294967296.0, 0, 10};
// Vertical speed: four digits, up to 9999 ft/min.
constexpr DigitDisplay VerticalSpeedDisplay{10000.0, 0, 10};
// Airspeed: three digits, up to 999.
constexpr DigitDisplay AirspeedDisplay{1000.0, 0, 10};
// Torque: the hundreds digit is only ever 0 or 1, so the display ends at 199 %.
constexpr DigitDisplay TorqueDisplay{200.0, 100, 2};

// The picture of one digit of a readout:
//   - NaN: NoPicture (the reading is no number; the place stays empty);
//   - at or below -1 (-infinity included): 0, the display rests at zero;
//   - at or past the display's top (+infinity included): the place's highest digit, so the
//     display holds at 99999, 9999, 999 or 199;
//   - otherwise the digit rule.
int displayDigit(const DigitDisplay& display, double reading, uint32_t placeValue);

// Readings, each from the host variable its readout shows.
// Height above ground in feet, less 4 ft: altitude in metres, ground elevation in 1/256 metre.
double heightAboveGroundReading(double altitudeMetres, double elevation256);
// Altitude in feet from metres.
double altitudeReading(double altitudeMetres);
// Vertical speed in whole feet per minute, as a magnitude: the host value divided by 1.3,
// truncated toward zero, without its sign. NaN stays NaN; a quotient beyond the 32-bit range
// gives +infinity (past the top of every display).
double verticalSpeedReading(double verticalSpeed);
// Airspeed: the host value unscaled.
double airspeedReading(double airspeed);
// Torque in percent, from the host's scale where 16384 is 100 %.
double torqueReading(double torque);

// The minus sign of the vertical-speed readout, from the raw host value: 1 (minus) below 0.0,
// 0 (blank) otherwise, for -0.0 and NaN too.
int signPicture(double verticalSpeed);

// The two colour sets of every readout. Host variable 10 chooses the one drawn.
enum class DigitSet { One, Two };

// Whether the elements of `set` are hidden for a selector value: set one when the selector is
// exactly +1.0 (to the bit), set two when it compares equal to 0.0 (-0.0 included). Any other
// value hides neither.
bool setHidden(DigitSet set, double selector);

// `flags` with `hiddenBit` set or cleared; every other bit as it was.
uint32_t withHiddenBit(uint32_t flags, uint32_t hiddenBit, bool hidden);

}  // namespace hud
