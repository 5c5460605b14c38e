// Three-digit readouts under the engine columns: the selected page's reading of one engine as
// text for the host's string element.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine_readings.h"

namespace varimon {

constexpr size_t ReadoutCharacters = 3;
constexpr int32_t ReadoutHighest = 999;
// Negative readings (a very cold oil temperature, say) keep a minus sign within the three
// characters, so they stop at -99.
constexpr int32_t ReadoutLowest = -99;

// The reading shown for a truncated engine reading: clamped to -99 .. 999.
int32_t readoutValue(int32_t reading);

// Writes the value right-aligned in three characters with leading spaces ("  0", " 42",
// "999", "-42"), like "%3lu" for 0 to 999. Writes at most `capacity` bytes, always ending the
// text with a terminator when capacity is not 0; the value is clamped as in readoutValue.
void formatReadout(int32_t value, char* text, size_t capacity);

// Text routine of the readout of engine 1 to 4: formats the engine's reading on the selected
// page into `text` (the host's buffer of `capacity` bytes) and returns the value shown.
double readoutText(HostValues& host, const InstrumentLimits& limits, int engine, int currentPage,
                   char* text, size_t capacity);

}  // namespace varimon
