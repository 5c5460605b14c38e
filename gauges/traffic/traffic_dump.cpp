/*
 * Formats the three kinds of traffic dump lines. All of them go through one variadic helper that
 * passes its argument list to boundedPrintList. Each line is therefore cut to the caller's buffer.
 */
#include "traffic_dump.h"

#include <cstdarg>

#include "bounded_print.h"

namespace vistrak {

namespace {

// Formats into out, cut to outSize - 1 characters and terminated. The record's texts are
// terminated within their fields by every refresh.
size_t formatLine(char* out, size_t outSize, const char* format, ...) {
    // va_start and va_end bracket the one use of the list; the length returned is whatever
    // boundedPrintList reports.
    va_list arguments;
    va_start(arguments, format);
    const size_t length = boundedPrintList(out, outSize, format, arguments);
    va_end(arguments);
    return length;
}

}  // namespace

size_t formatDumpHeader(int32_t recordCount, char* out, size_t outSize) {
    // The count is cast to int so it matches %d in the variadic call.
    return formatLine(out, outSize, "TOTAL_AI_AIRCRAFT %d\n\n", static_cast<int>(recordCount));
}

size_t formatDumpIdentityLine(const TrafficRecord& record, char* out, size_t outSize) {
    // objectId goes through unsigned to match %x; each of the seven %s arguments must point at
    // terminated text.
    return formatLine(out, outSize, "** %x %s %s %s %s %s %s %s - AcDist. %.1f Nm\n",
                      static_cast<unsigned>(record.objectId), record.nameText, record.typeText,
                      record.identText, record.infoText1, record.infoText2, record.fromCode,
                      record.toCode, record.distance);
}

size_t formatDumpStateLine(const TrafficRecord& record, char* out, size_t outSize) {
    // The argument order must follow the format: latitude, longitude, their two texts, onGround as
    // an int, then the seven numbers.
    return formatLine(out, outSize, "   %f %f %s %s GR=%d %.2f %.2f %.2f %.2f %f %f %f\n\n",
                      record.latitude, record.longitude, record.latitudeText, record.longitudeText,
                      static_cast<int>(record.onGround), record.altitude, record.auxAltitude,
                      record.heading, record.speed, record.auxValue, record.verticalSpeed,
                      record.comFrequency);
}

}  // namespace vistrak
