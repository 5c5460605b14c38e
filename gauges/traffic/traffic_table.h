// The traffic table: the host's AI aircraft as the traffic map knows them, rebuilt in place
// before every drawing from the host's object list, and the radio match that finds the aircraft
// named in the host's record for the user's COM frequency.
//
// Inputs: the host's objects, their properties and flight plans and the frequency records,
// read through TrafficSource (the module binds it to the host's records, the tests to a fake).
// Outputs: up to 620 TrafficRecords (positions in radians, altitudes in feet, headings in
// degrees, vertical speeds in feet per minute, frequencies in MHz, distances in nautical miles
// from the user), the user's position, and the radio-match index.
//
// Pure code: no Windows header, nothing allocated; the table has fixed room.
#pragma once

#include <cstddef>
#include <cstdint>

#include "map_geometry.h"
#include "position_text.h"

namespace vistrak {

constexpr int32_t TrafficCapacity = 620;
// Room for a text property: at most 127 characters and the terminator.
constexpr size_t TrafficTextSize = 128;
// Room for a waypoint code: exactly 4 characters and the terminator.
constexpr size_t WaypointCodeSize = 5;
// The buffer a text property is read into.
constexpr size_t TextReadSize = 256;

// A host object as the table refers to it; only the source looks inside.
using HostObject = const void*;

// Property ids and unit ids of the host, as the gauge reads them.
enum TrafficProperty : uint32_t {
    PropertyName = 880,
    PropertyType = 852,
    PropertyIdent = 855,
    PropertyInfo1 = 856,
    PropertyInfo2 = 857,
    PropertyLatitude = 42,       // unit 40: radians
    PropertyLongitude = 43,      // unit 40: radians, east positive
    PropertyOnGround = 63,       // unit 30: zero or not
    PropertyAltitude = 44,       // unit 7: feet; unit 30: metres
    PropertyAuxAltitude = 62,    // unit 7
    PropertyHeading = 47,        // unit 42: degrees
    PropertySpeed = 23,          // unit 59
    PropertyAuxValue = 26,       // unit 63
    PropertyLabelSpeed = 20,     // unit 59
    PropertyVerticalSpeed = 36,  // unit 57: feet per minute
    PropertyComFrequency = 777,  // unit 112: MHz; 113: integer code; 114: key-event form
    PropertyStateCode = 882,     // unit 30: 1 marks an inactive aircraft
    PropertySizeClass = 873,     // unit 30
};

enum TrafficUnit : uint32_t {
    UnitAltitudeFeet = 7,
    UnitPlain = 30,
    UnitRadians = 40,
    UnitHeadingDegrees = 42,
    UnitVerticalSpeed = 57,
    UnitSpeed = 59,
    UnitAuxValue = 63,
    UnitFrequencyMhz = 112,
    UnitFrequencyCode = 113,
    UnitFrequencyKeyForm = 114,
};

struct TrafficRecord {
    uint32_t objectId;
    char nameText[TrafficTextSize];
    char typeText[TrafficTextSize];
    char identText[TrafficTextSize];  // map label, start of line 1, radio-match key
    char infoText1[TrafficTextSize];
    char infoText2[TrafficTextSize];
    double latitude;   // radians
    double longitude;  // radians
    char latitudeText[PositionTextSize];
    char longitudeText[PositionTextSize];
    uint32_t onGround;     // 1 when property 63 is not 0.0
    double altitude;       // feet
    double heading;        // degrees
    double auxAltitude;    // dump only
    double speed;          // line 3
    double auxValue;       // dump only
    double labelSpeed;     // map label
    double verticalSpeed;  // feet per minute
    double comFrequency;   // MHz
    char fromCode[WaypointCodeSize];
    char toCode[WaypointCodeSize];
    double distance;    // nautical miles from the user
    void* stateBlock;   // the object's state block, renewed at every refresh
    uint32_t active;    // 0 marks an inactive ("disabled") aircraft
    HostObject object;  // for later property reads
};

static_assert(sizeof(TrafficRecord::nameText) == 128 && sizeof(TrafficRecord::identText) == 128);
static_assert(sizeof(TrafficRecord::latitudeText) == 20 &&
              sizeof(TrafficRecord::longitudeText) == 20);
static_assert(sizeof(TrafficRecord::fromCode) == 5 && sizeof(TrafficRecord::toCode) == 5);
static_assert(sizeof(TrafficRecord::objectId) == 4 && sizeof(TrafficRecord::onGround) == 4 &&
              sizeof(TrafficRecord::active) == 4);

// The index of the last valid record, -1 when there is none, read and assigned as an int. It is
// held as the index plus one, so that an empty table is all zero bytes: the module's table then
// sits in zero-filled storage and starts empty with no code run at load (a module runs no
// initialisers).
class LastRecordIndex {
public:
    constexpr operator int32_t() const { return static_cast<int32_t>(indexPlusOne_ - 1u); }
    constexpr LastRecordIndex& operator=(int32_t index) {
        indexPlusOne_ = static_cast<uint32_t>(index) + 1u;
        return *this;
    }

private:
    uint32_t indexPlusOne_ = 0;
};

struct TrafficTable {
    TrafficRecord records[TrafficCapacity]{};
    LastRecordIndex lastIndex;   // last valid record, -1 when there is none
    GeoPosition user{0.0, 0.0};  // the user's position at the last refresh: the map's origin
};

// A flight plan as the source finds it: the current leg n and the number of legs b.
struct FlightPlan {
    int32_t currentLeg;
    int32_t legCount;
};

// The host as the traffic table reads it.
class TrafficSource {
public:
    virtual HostObject userObject() = 0;
    // Whether the host has a list to walk (GetNextObject is bound).
    virtual bool listsObjects() = 0;
    // The object after the one with this id in the host's list, or null.
    virtual HostObject nextObject(uint32_t objectId) = 0;
    virtual uint32_t objectIdOf(HostObject object) = 0;
    virtual void* stateBlockOf(HostObject object) = 0;
    // A number property in a unit; an object without a method table gives -65536.0.
    virtual double readNumber(HostObject object, uint32_t property, uint32_t unit) = 0;
    // A text property into buffer of TextReadSize bytes. The source terminates the buffer
    // within its size, whatever the host left in it.
    virtual void readText(HostObject object, uint32_t property, char* buffer) = 0;
    // The flight plan of traffic record i (the plans follow the host's list order).
    virtual FlightPlan flightPlan(int32_t index) = 0;
    // The 4 characters of leg `leg` of record i's plan; asked only for 0 <= leg < legCount.
    virtual const char* legCode(int32_t index, int32_t leg) = 0;
    // The frequency records: m, then each pair's key and the text its record names (null when
    // the pair has no record).
    virtual int32_t frequencyPairCount() = 0;
    virtual int32_t frequencyKey(int32_t pair) = 0;
    virtual const char* frequencyRecordText(int32_t pair) = 0;

protected:
    ~TrafficSource() = default;
};

// Rebuilds the table from the source: the user's position, then record after record in the
// host's order until an end condition (an id of 0, the same id twice in a row, 620 records, or
// a null from the list), then the flight-plan codes of every record. A null ends the list like
// an id of 0, so records 0 to lastIndex are always those of this refresh. A source that lists
// no objects leaves the records and lastIndex as they were. For n aircraft the source is asked
// n + 1 times for the next object, 5n times for a text and 12n + 2 times for a number. A plan
// whose current leg is not one of its legs (or that has none) gives empty codes.
void refreshTrafficTable(TrafficTable& table, TrafficSource& source);

// Results of the radio match besides a record index.
enum RadioMatchResult : int32_t {
    NoFrequencyPairs = -1,   // the list has no pairs
    ZeroFrequencyKey = -2,   // a zero key ended the pairs first
    NoFrequencyRecord = -3,  // the matching pair has no record
    NoIdentMatch = -4,       // no ident contains the record's key text
    NoFrequencyKey = -5,     // no pair has the user's frequency code
};

// The lowest record index whose ident contains the key text (the first 6 characters of the
// text of the frequency record for frequencyCode), or one of RadioMatchResult. At most
// frequencyPairCount pairs are walked; an empty key text matches record 0.
int32_t radioMatch(const TrafficTable& table, TrafficSource& source, int32_t frequencyCode);

// The number of valid records: lastIndex + 1.
inline int32_t recordCount(const TrafficTable& table) { return table.lastIndex + 1; }

}  // namespace vistrak
