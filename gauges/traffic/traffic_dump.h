// The lines of the traffic dump: a header line with the number of aircraft, then for each
// traffic record a line of its identity and a line of its state, each followed by an empty
// line. Lines end in "\n"; the file is written in text mode, where the C runtime stores CR LF.
//
//   TOTAL_AI_AIRCRAFT <count>
//   ** <objectId in hex> <name> <type> <ident> <info1> <info2> <from> <to> - AcDist. <nm> Nm
//      <lat> <lon> <lat text> <lon text> GR=<0|1> <alt> <aux alt> <hdg> <spd> <aux> <vs> <MHz>
//
// Pure code: no Windows header. Each line is formatted into the caller's buffer, cut when it
// does not fit and always terminated.
#pragma once

#include <cstddef>
#include <cstdint>

#include "traffic_table.h"

namespace vistrak {

// Room for any dump line of any record, terminator included: five 127-character texts, and
// numbers up to the largest doubles (317 characters each in %f). A line formatted into a
// buffer of this size is never cut.
constexpr size_t DumpLineSize = 3072;

// "TOTAL_AI_AIRCRAFT <recordCount>\n\n". Writes at most outSize bytes including the
// terminator (nothing when outSize is 0) and returns the length written.
size_t formatDumpHeader(int32_t recordCount, char* out, size_t outSize);

// "** %x %s %s %s %s %s %s %s - AcDist. %.1f Nm\n": objectId, the five texts, the two
// waypoint codes and the distance. Otherwise as formatDumpHeader.
size_t formatDumpIdentityLine(const TrafficRecord& record, char* out, size_t outSize);

// "   %f %f %s %s GR=%d %.2f %.2f %.2f %.2f %f %f %f\n\n": latitude and longitude (radians)
// and their texts, onGround, altitude, auxAltitude, heading, speed, auxValue, verticalSpeed
// and comFrequency. Otherwise as formatDumpHeader.
size_t formatDumpStateLine(const TrafficRecord& record, char* out, size_t outSize);

}  // namespace vistrak
