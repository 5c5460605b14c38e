#include "aircraft_lines.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "bounded_int.h"
#include "bounded_print.h"

namespace vistrak {

using hostvalues::truncateToInt;
using hostvalues::truncateWithin;

namespace {

// trunc(ceil(value / step)) * step, held within the int range.
int32_t roundedUpTo(double value, int32_t step) {
    // Example: 1234.5 ft with step 10 gives ceil(123.45) = 124, times 10 is 1240.
    return truncateWithin(std::ceil(value / step), INT_MIN / step, INT_MAX / step, 0) * step;
}

// A negative or oversized count is clamped, so the blanks and the terminator stay inside the
// buffer.
size_t padToWidth(char* out, int written) {
    size_t length = written < 0 ? 0 : static_cast<size_t>(written);
    if (length >= AircraftLineSize) {
        length = AircraftLineSize - 1;  // cut by snprintf
    }
    while (length < AircraftLineWidth) {
        out[length++] = ' ';
    }
    out[length] = '\0';
    return length;
}

}  // namespace

int32_t altitudeInTens(double altitudeFeet) { return roundedUpTo(altitudeFeet, 10); }

int32_t shownVerticalSpeed(double verticalSpeedFpm) {
    const int32_t v = roundedUpTo(verticalSpeedFpm, 25);
    // Example: -40 fpm rounds up to -25, which lies within +-30 and shows as 0; 40 rounds up to 50
    // and shows.
    return v > -30 && v < 30 ? 0 : v;
}

size_t formatAircraftLine(const TrafficRecord& r, int line, char* out) {
    int written = 0;
    switch (line) {
        case 1:
            written =
                boundedPrint(out, AircraftLineSize, "%s - %s %s %s %s%s", r.identText, r.infoText1,
                             r.infoText2, r.fromCode, r.toCode, r.onGround ? " (G)" : "");
            break;
        case 2:
            written = boundedPrint(out, AircraftLineSize, "Dist:%.1f  COM:%.3f  AC/Type:%s",
                                   r.distance, r.comFrequency, r.typeText);
            break;
        case 3:
            written = boundedPrint(out, AircraftLineSize, "SPD:%d ALT:%d HDG:%d VS:%d",
                                   truncateToInt(r.speed), altitudeInTens(r.altitude),
                                   truncateToInt(r.heading), shownVerticalSpeed(r.verticalSpeed));
            break;
        // Any other line number gives the empty text, with no padding.
        default:
            out[0] = '\0';
            return 0;
    }
    return padToWidth(out, written);
}

}  // namespace vistrak
