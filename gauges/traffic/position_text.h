// Degree-minute-second texts of a position, as shown for each traffic aircraft and written to
// the traffic dump: "N47 30.5" is 47 degrees 30 minutes 5 seconds north; the figure after the
// point is whole seconds, not a fraction of a minute. Longitudes have three degree digits:
// "W122 15.30".
//
// Pure code: no Windows header, no state. The text is formatted into the caller's buffer of
// the given size, cut to fit and always terminated. Every double gives a text: NaN reads as
// zero, and degrees too large for an int are held at the int's largest value, so the longest
// text is 17 characters and fits a traffic record's 20-byte field.
#pragma once

#include <cstddef>

namespace vistrak {

// Room a traffic record keeps for each position text, terminator included.
constexpr size_t PositionTextSize = 20;

// "N%02d %02d.%d" or "S..." for a latitude in radians. Writes at most outSize bytes including
// the terminator (nothing when outSize is 0) and returns the length of the text written.
size_t formatLatitude(double radians, char* out, size_t outSize);

// "E%03d %02d.%d" or "W..." for a longitude in radians; otherwise as formatLatitude.
size_t formatLongitude(double radians, char* out, size_t outSize);

}  // namespace vistrak
