#include "traffic_table.h"

#include <cstring>

#include "bounded_text.h"

namespace vistrak {

namespace {

// Most characters a text property keeps; the rest of the host's text is dropped.
constexpr size_t KeptTextLength = TrafficTextSize - 1;
// Characters of a waypoint code.
constexpr size_t WaypointCodeLength = WaypointCodeSize - 1;
// Characters of a frequency record's text that the radio match looks for.
constexpr size_t RadioKeyLength = 6;

// The host's value of a flag property: any value but exactly 0.0 (NaN included) is set.
uint32_t flagOf(double value) { return value != 0.0 ? 1u : 0u; }

void readTextInto(TrafficSource& source, HostObject object, uint32_t property, char* field) {
    char buffer[TextReadSize];
    buffer[0] = '\0';
    source.readText(object, property, buffer);
    // The source terminates the buffer; the cut reads no further than the kept length anyway.
    cutText(field, KeptTextLength, buffer);
}

void fillRecord(TrafficRecord& record, TrafficSource& source, HostObject object,
                const GeoPosition& user) {
    readTextInto(source, object, PropertyName, record.nameText);
    readTextInto(source, object, PropertyType, record.typeText);
    readTextInto(source, object, PropertyIdent, record.identText);
    readTextInto(source, object, PropertyInfo1, record.infoText1);
    readTextInto(source, object, PropertyInfo2, record.infoText2);
    record.objectId = source.objectIdOf(object);
    record.latitude = source.readNumber(object, PropertyLatitude, UnitRadians);
    formatLatitude(record.latitude, record.latitudeText, sizeof record.latitudeText);
    record.longitude = source.readNumber(object, PropertyLongitude, UnitRadians);
    formatLongitude(record.longitude, record.longitudeText, sizeof record.longitudeText);
    record.onGround = flagOf(source.readNumber(object, PropertyOnGround, UnitPlain));
    record.altitude = source.readNumber(object, PropertyAltitude, UnitAltitudeFeet);
    record.auxAltitude = source.readNumber(object, PropertyAuxAltitude, UnitAltitudeFeet);
    record.heading = source.readNumber(object, PropertyHeading, UnitHeadingDegrees);
    record.speed = source.readNumber(object, PropertySpeed, UnitSpeed);
    record.auxValue = source.readNumber(object, PropertyAuxValue, UnitAuxValue);
    record.labelSpeed = source.readNumber(object, PropertyLabelSpeed, UnitSpeed);
    record.verticalSpeed = source.readNumber(object, PropertyVerticalSpeed, UnitVerticalSpeed);
    record.comFrequency = source.readNumber(object, PropertyComFrequency, UnitFrequencyMhz);
    record.distance = distanceNm(user, GeoPosition{record.latitude, record.longitude});
    record.stateBlock = source.stateBlockOf(object);
    record.active = source.readNumber(object, PropertyStateCode, UnitPlain) != 1.0 ? 1u : 0u;
    record.object = object;
}

void copyLegCode(char* code, TrafficSource& source, int32_t index, int32_t leg) {
    cutText(code, WaypointCodeLength, source.legCode(index, leg));
}

// The codes of the leg the aircraft comes from and the one it goes to. A current leg of 0
// means the plan has wrapped round: from the last leg to leg 0. A plan whose current leg does
// not name one of its legs gives no codes.
void fillWaypointCodes(TrafficRecord& record, TrafficSource& source, int32_t index) {
    record.fromCode[0] = '\0';
    record.toCode[0] = '\0';
    const FlightPlan plan = source.flightPlan(index);
    if (plan.legCount <= 0 || plan.currentLeg < 0 || plan.currentLeg >= plan.legCount) {
        return;
    }
    const int32_t fromLeg = plan.currentLeg != 0 ? plan.currentLeg - 1 : plan.legCount - 1;
    copyLegCode(record.fromCode, source, index, fromLeg);
    copyLegCode(record.toCode, source, index, plan.currentLeg);
}

// Whether the text in field (terminated, or cut at the field's end) contains key.
bool containsText(const char* field, size_t fieldSize, const char* key) {
    const size_t keyLength = std::strlen(key);
    size_t fieldLength = 0;
    while (fieldLength < fieldSize && field[fieldLength] != '\0') {
        ++fieldLength;
    }
    for (size_t start = 0; start + keyLength <= fieldLength; ++start) {
        if (std::memcmp(field + start, key, keyLength) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

void refreshTrafficTable(TrafficTable& table, TrafficSource& source) {
    HostObject user = source.userObject();
    table.user.latitude = source.readNumber(user, PropertyLatitude, UnitRadians);
    table.user.longitude = source.readNumber(user, PropertyLongitude, UnitRadians);
    if (!source.listsObjects()) {
        return;
    }
    HostObject cursor = user;
    int32_t filled = 0;
    for (;;) {
        HostObject next = source.nextObject(source.objectIdOf(cursor));
        // A null ends the list like an id of 0 does: the records read so far are the table, so
        // nothing of an earlier refresh stays valid behind them.
        if (next == nullptr) {
            break;
        }
        cursor = next;
        const uint32_t id = source.objectIdOf(next);
        if (id == 0) {
            break;
        }
        if (filled >= 1 && table.records[filled - 1].objectId == id) {
            break;
        }
        if (filled == TrafficCapacity) {
            break;
        }
        fillRecord(table.records[filled], source, next, table.user);
        ++filled;
    }
    table.count = filled;
    for (int32_t i = 0; i < table.count; ++i) {
        fillWaypointCodes(table.records[i], source, i);
    }
}

int32_t radioMatch(const TrafficTable& table, TrafficSource& source, int32_t frequencyCode) {
    const int32_t pairCount = source.frequencyPairCount();
    if (pairCount == 0) {
        return NoFrequencyPairs;
    }
    int32_t matching = -1;
    for (int32_t pair = 0; pair < pairCount; ++pair) {
        const int32_t key = source.frequencyKey(pair);
        if (key == 0) {
            return ZeroFrequencyKey;
        }
        if (key == frequencyCode) {
            matching = pair;
            break;
        }
    }
    if (matching < 0) {
        return NoFrequencyKey;
    }
    const char* recordText = source.frequencyRecordText(matching);
    if (recordText == nullptr) {
        return NoFrequencyRecord;
    }
    char keyText[RadioKeyLength + 1];
    cutText(keyText, RadioKeyLength, recordText);
    const int32_t last =
        lastIndex(table) < TrafficCapacity ? lastIndex(table) : TrafficCapacity - 1;
    for (int32_t i = 0; i <= last; ++i) {
        const TrafficRecord& record = table.records[i];
        if (containsText(record.identText, sizeof record.identText, keyText)) {
            return i;
        }
    }
    return NoIdentMatch;
}

}  // namespace vistrak
