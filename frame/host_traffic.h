// The host's internal traffic records as the traffic map reaches them from the panel service
// table: the simulated objects with their method tables, the host's plain list functions, the
// position record of the user's aircraft, the state blocks, the flight plans and the radio
// frequency records. The gauge reads and writes them; the panel host lays out its own traffic
// world by the very same declarations, so both sides agree on every offset.
//
// All addresses are 32-bit; an offset is in bytes from the word or record it names. Several
// fields lie at odd offsets inside host blocks, so they are read and written with memcpy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gauge_records.h"
#include "traffic_conventions.h"

#pragma pack(push, 4)

struct SimObject;

// The methods of a host object are virtual member functions of a 32-bit Windows C++ compiler:
// the object in ECX, the arguments on the stack, the callee pops them.
#define HOST_METHOD __thiscall

// Fills buffer (bufferSize bytes) with the object's text property, zero-terminated as a rule.
using ReadTextMethod = void(HOST_METHOD*)(SimObject* self, uint32_t propertyId, char* buffer,
                                          uint32_t bufferSize);
// Stores the object's number property, in the form the unit id chooses, at *result.
using ReadNumberMethod = void(HOST_METHOD*)(SimObject* self, uint32_t propertyId, uint32_t unitId,
                                            double* result);

// An object's table of methods: entries 4 and 5 are the two property reads.
struct SimObjectMethods {
    void* reserved0[4];
    ReadTextMethod readTextProperty;
    ReadNumberMethod readNumberProperty;
};
static_assert(offsetof(SimObjectMethods, readTextProperty) == 4 * 4);
static_assert(offsetof(SimObjectMethods, readNumberProperty) == 4 * 5);
static_assert(sizeof(SimObjectMethods) == 24);

// A simulated object as the gauge sees it: the host's object is larger; only these three words
// are read.
struct SimObject {
    const SimObjectMethods* methods;  // word 0; 0 for an object without a method table
    uint32_t objectId;                // word 1
    uint8_t* stateBlock;              // word 2
};
static_assert(offsetof(SimObject, methods) == 0);
static_assert(offsetof(SimObject, objectId) == 4);
static_assert(offsetof(SimObject, stateBlock) == 8);
static_assert(sizeof(SimObject) == 12);

// The host's plain internal functions: GetUserObject() and GetNextObject(objectId). Their
// convention is not documented, so they are only ever called through callHostFunction, which
// leaves the caller's stack right whether the callee pops its argument or not.
using HostFunction = void*;

extern "C" {
// Calls function() and returns what it leaves in EAX.
void* __cdecl callHostFunction0(HostFunction function);
// Calls function(argument) and returns what it leaves in EAX.
void* __cdecl callHostFunction1(HostFunction function, uint32_t argument);
}

namespace hostlayout {

// --- The binding, for the host layout whose marker is TrafficLayoutMarker (25) -------------

// Words before the panel service table S.
constexpr int32_t LayoutMarkerBeforeTable = 48;  // layout marker at S - 48
constexpr int32_t PanelRecordBeforeTable = 44;   // host panel record X at S - 44
constexpr int32_t RecordYBeforeTable = 28;       // host record Y at S - 28

// From the host panel record X.
constexpr int32_t GetUserObjectAt = 0x124;   // function pointer at X + 0x124
constexpr int32_t GetNextObjectAt = 0x12C;   // function pointer at X + 0x12C
constexpr int32_t PositionRecordAt = -0xA4;  // pointer to the position record at X - 0xA4

// From record Y and record Z.
constexpr int32_t RecordZAt = -12;             // Z = word at Y - 12
constexpr int32_t FlightPlanHolderAt = 0x168;  // word at Z + 0x168 ...
constexpr int32_t FlightPlanTableAt = 0x8C;    // ... + 0x8C is where the plan table word lies
constexpr int32_t FrequencyHolderAt = -0x4C;   // W = word at Z - 0x4C

// The position record and the state blocks: traffic_conventions.h.

// --- Flight plans ----------------------------------------------------------------------------
// T = word at the plan table's address; the entry of traffic record i is 8 bytes at
// T + 12 + 8 i, its first word pointing at the plan record E.
constexpr uint32_t PlanEntriesAt = 12;
constexpr uint32_t PlanEntrySize = 8;
// L = (word at E + 0x14) + 0x20; current leg n at L - 4, leg array A0 at L, leg count b at L + 8.
constexpr uint32_t PlanLegsRecordAt = 0x14;
constexpr uint32_t PlanLegsAt = 0x20;
constexpr int32_t CurrentLegAt = -4;
constexpr int32_t LegArrayAt = 0;
constexpr int32_t LegCountAt = 8;
// Leg k holds its 4-character code at A0 + 26 + 12 k.
constexpr uint32_t LegCodeAt = 26;
constexpr uint32_t LegSize = 12;
constexpr uint32_t LegCodeLength = 4;

// --- Radio frequency records -----------------------------------------------------------------
// F = word at W + 0x4648; pair count m at F + 0x74; the pairs (key, value R) at the word at
// F + 0x80. Q = word at R + 4 (0: no record); candidates A = word at Q + 4, B = word at Q + 8;
// A is taken when the word at A + 0x18 is 0, otherwise B; its text starts at byte 0x1C.
constexpr uint32_t FrequencyListAt = 0x4648;
constexpr uint32_t FrequencyPairCountAt = 0x74;
constexpr uint32_t FrequencyPairsAt = 0x80;
constexpr uint32_t FrequencyRecordAt = 4;
constexpr uint32_t CandidateAAt = 4;
constexpr uint32_t CandidateBAt = 8;
constexpr uint32_t CandidateInUseAt = 0x18;
constexpr uint32_t CandidateTextAt = 0x1C;

// Property reads: the result slot is preset to this before the host is asked.
constexpr double NumberReadPreset = 185.0;
// Room for a text property; the gauge keeps at most 127 characters of it.
constexpr uint32_t TextReadBufferSize = 256;

// The 32-bit word at address + offset.
inline uint32_t wordAt(uint32_t address, int32_t offset) {
    uint32_t value;
    std::memcpy(&value, reinterpret_cast<const void*>(address + static_cast<uint32_t>(offset)),
                sizeof value);
    return value;
}

}  // namespace hostlayout

#pragma pack(pop)
