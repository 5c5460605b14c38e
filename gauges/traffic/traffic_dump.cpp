#include "traffic_dump.h"

#include <cstdarg>
#include <cstdio>

namespace vistrak {

namespace {

// Formats into out, cut to outSize - 1 characters. The terminator is set by hand: a C runtime
// whose bounded print leaves none when the text does not fit (and reports -1) is safe as well.
// The record's texts are terminated within their fields by every refresh.
size_t formatLine(char* out, size_t outSize, const char* format, ...) {
    if (out == nullptr || outSize == 0) {
        return 0;
    }
    va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(out, outSize, format, arguments);
    va_end(arguments);
    out[outSize - 1] = '\0';
    if (written < 0 || static_cast<size_t>(written) >= outSize) {
        size_t length = 0;
        while (out[length] != '\0') {
            ++length;
        }
        return length;
    }
    return static_cast<size_t>(written);
}

}  // namespace

size_t formatDumpHeader(int32_t recordCount, char* out, size_t outSize) {
    return formatLine(out, outSize, "TOTAL_AI_AIRCRAFT %d\n\n", static_cast<int>(recordCount));
}

size_t formatDumpIdentityLine(const TrafficRecord& record, char* out, size_t outSize) {
    return formatLine(out, outSize, "** %x %s %s %s %s %s %s %s - AcDist. %.1f Nm\n",
                      static_cast<unsigned>(record.objectId), record.nameText, record.typeText,
                      record.identText, record.infoText1, record.infoText2, record.fromCode,
                      record.toCode, record.distance);
}

size_t formatDumpStateLine(const TrafficRecord& record, char* out, size_t outSize) {
    return formatLine(out, outSize, "   %f %f %s %s GR=%d %.2f %.2f %.2f %.2f %f %f %f\n\n",
                      record.latitude, record.longitude, record.latitudeText, record.longitudeText,
                      static_cast<int>(record.onGround), record.altitude, record.auxAltitude,
                      record.heading, record.speed, record.auxValue, record.verticalSpeed,
                      record.comFrequency);
}

}  // namespace vistrak
