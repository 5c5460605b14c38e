// What the traffic map and the host's traffic records agree on besides the paths to them
// (host_traffic.h): the layout marker, the position record and the state blocks the gauge
// writes, the COM tuning key event, the value of a property read that could not be made, and
// the unit of the state block's vertical-speed word. The gauge writes and the panel
// host plays the host by these very definitions.
//
// Pure code: no Windows header (the gauge's pure parts and its native tests include it).
#pragma once

#include <cmath>
#include <cstdint>

#include "bounded_int.h"

namespace hostlayout {

// The word at S - 48 before the panel service table for the host layout the traffic map knows.
constexpr uint32_t TrafficLayoutMarker = 25;

// --- Position record: nine words that place the user's aircraft ----------------------------
constexpr uint32_t PositionWordsAt = 0x560;
constexpr int PositionWordCount = 9;
constexpr uint32_t PositionBytes = 4 * PositionWordCount;
constexpr uint32_t PositionRecordSize = PositionWordsAt + PositionBytes;  // 0x584

// --- State blocks (reached through an object's word 2) ---------------------------------------
constexpr uint32_t SavedStateAt = 32;  // bytes 32 to 4031 are saved and restored
constexpr uint32_t SavedStateBytes = 4000;
constexpr uint32_t CopiedStateBytes = 1609;     // bytes 32 to 1640 copied at each step
constexpr uint32_t VerticalSpeedAt = 40;        // s32, 1/256 metre per second
constexpr uint32_t ObjectPositionWordsAt = 83;  // the nine position words, 83 to 118
// f64 values of where the aircraft is and how it moves (radians, metres, metres per second).
constexpr uint32_t PitchAt = 981;
constexpr uint32_t BankAt = 989;
constexpr uint32_t HeadingRadiansAt = 997;
constexpr uint32_t SpeedAt = 1005;
constexpr uint32_t ClimbAt = 1013;
constexpr uint32_t LatitudeRadiansAt = 1045;
constexpr uint32_t LongitudeRadiansAt = 1053;  // right after the latitude
constexpr uint32_t AltitudeMetresAt = 1061;
constexpr uint32_t StateBlockSize = SavedStateAt + SavedStateBytes;  // 4032: last byte 4031

// Key event that tunes the user's COM radio; its parameter is the BCD form of property 777 in
// unit 114 (the four digits after the leading 1: 0x2280 is 122.80 MHz).
constexpr uint32_t ComTuneKeyEvent = 0x100AB;  // 65707

// The result of a number read on an object without a method table, or while nothing is bound:
// no host value, and never a frequency to tune to.
constexpr double FailedPropertyRead = -65536.0;

// One unit of the state block's vertical-speed word (1/256 metre per second) in feet per minute.
constexpr double FeetPerMinutePerVerticalSpeedUnit = 0.768946875;

// The vertical-speed word for feet per minute: whole units, truncated toward zero and held
// within the int range (NaN gives 0). Neither decimal constant is exact in binary, so a speed
// that is a whole number of units (-768.946875 ft/min is -1000) can come out a hair off it,
// and a 64-bit x87 quotient may differ from a 53-bit one there; a quotient within rounding
// error of a whole number is taken as that number, so every caller gets the same word.
inline int32_t verticalSpeedWord(double verticalSpeedFpm) {
    double units = verticalSpeedFpm / FeetPerMinutePerVerticalSpeedUnit;
    const double whole = std::nearbyint(units);
    if (std::fabs(units - whole) <= std::fabs(whole) * 1e-12) {
        units = whole;
    }
    return hostvalues::truncateToInt(units);
}

}  // namespace hostlayout
