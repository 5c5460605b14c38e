// The three lines about the selected aircraft below the map:
//   1: "<ident> - <info1> <info2> <from> <to>", with " (G)" on the ground;
//   2: "Dist:<nm, one decimal>  COM:<MHz, three decimals>  AC/Type:<type>";
//   3: "SPD:<speed> ALT:<feet, up to tens> HDG:<degrees> VS:<ft/min, up to 25s>",
// each filled with blanks to 60 characters (the element then cuts it to its 61).
//
// Pure code: no Windows header. Host values may be anything; a number that is not finite or
// beyond an int shows as the nearest int (NaN as 0).
#pragma once

#include <cstddef>
#include <cstdint>

#include "traffic_table.h"

namespace vistrak {

// Room for the longest line: three 127-character texts and their separators.
constexpr size_t AircraftLineSize = 512;
// Lines shorter than this are filled with blanks up to it.
constexpr size_t AircraftLineWidth = 60;

// Writes line 1, 2 or 3 about a record into out (AircraftLineSize bytes), filled to
// AircraftLineWidth, and returns its length. Any other line number writes the empty text.
size_t formatAircraftLine(const TrafficRecord& record, int line, char* out);

// The altitude as line 3 and the map label show it: feet rounded up to whole tens.
int32_t altitudeInTens(double altitudeFeet);

// The vertical speed as line 3 shows it: rounded up to whole 25s, 0 within +-30.
int32_t shownVerticalSpeed(double verticalSpeedFpm);

}  // namespace vistrak
