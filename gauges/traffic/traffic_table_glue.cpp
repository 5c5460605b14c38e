// The host's traffic records behind the traffic table: found at set-up by the fixed paths from
// the panel service table, read at every refresh. The host's words are trusted only as far as
// they must be: a null where a record should be gives "nothing there", never a read at a small
// address.
#include "traffic_table_glue.h"

namespace vistrak::glue {

namespace {

using hostlayout::wordAt;

// The host's addresses are handled as 32-bit words: the pointer is cut to its low 32 bits, and
// every path below does its arithmetic on such words.
uint32_t addressOf(const void* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

template <typename T>
T* pointerAt(uint32_t address) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(address));
}

// A zero word stands for "no record here"; wordIfAny reads through an address only when it differs
// from this, so a path with a zero link ends at 0 instead of reading near address 0.
constexpr uint32_t NoAddress = 0;

// The word at address + offset, or 0 when address is 0.
uint32_t wordIfAny(uint32_t address, int32_t offset) {
    return address == NoAddress ? 0 : wordAt(address, offset);
}

SimObject* simObject(HostObject object) {
    return static_cast<SimObject*>(const_cast<void*>(object));
}

// Follows the paths from the service table S for the layout whose marker is 25.
HostTrafficInterface findHostRecords(uint32_t services) {
    // The interface starts all zero, so any step of a path that finds a zero word leaves its
    // member null or 0, and the source calls built on that member then report nothing.
    HostTrafficInterface host{};
    // The panel record is found in the word a fixed distance before the service table; the
    // user-object getter, the position record and the list walker are all read from it.
    const uint32_t panelRecord = wordAt(services, -hostlayout::PanelRecordBeforeTable);
    const HostFunction getUserObject =
        pointerAt<void>(wordIfAny(panelRecord, hostlayout::GetUserObjectAt));
    if (getUserObject != nullptr) {
        host.user = static_cast<SimObject*>(callHostFunction0(getUserObject));
    }
    if (host.user != nullptr && host.user->methods != nullptr) {
        // Both read methods come from the user object's method table and are later called for
        // every traffic object as well, not only the user.
        host.readText = host.user->methods->readTextProperty;
        host.readNumber = host.user->methods->readNumberProperty;
    }
    // Flight plans and frequency records share the path Y then Z; a zero at either link leaves
    // both flightPlanTableAt and frequencyHolder at 0.
    const uint32_t recordY = wordAt(services, -hostlayout::RecordYBeforeTable);
    const uint32_t recordZ = wordIfAny(recordY, hostlayout::RecordZAt);
    const uint32_t planHolder = wordIfAny(recordZ, hostlayout::FlightPlanHolderAt);
    if (planHolder != NoAddress) {
        // The address of the table word is kept, not the word itself, so flightPlan reads the
        // table's current location at every refresh.
        host.flightPlanTableAt = planHolder + hostlayout::FlightPlanTableAt;
    }
    host.positionRecord = pointerAt<uint8_t>(wordIfAny(panelRecord, hostlayout::PositionRecordAt));
    host.frequencyHolder = wordIfAny(recordZ, hostlayout::FrequencyHolderAt);
    host.getNextObject = pointerAt<void>(wordIfAny(panelRecord, hostlayout::GetNextObjectAt));
    return host;
}

}  // namespace

bool HostTrafficSource::bind(const PanelServices* services) {
    const uint32_t table = addressOf(services);
    // A null table or a different marker unbinds: host_ is cleared so that no record found by an
    // earlier binding is read afterwards.
    if (table == NoAddress ||
        wordAt(table, -hostlayout::LayoutMarkerBeforeTable) != hostlayout::TrafficLayoutMarker) {
        host_ = HostTrafficInterface{};
        bound_ = false;
        return false;
    }
    host_ = findHostRecords(table);
    bound_ = true;
    return true;
}

uint8_t* HostTrafficSource::userPositionWords() const {
    return host_.positionRecord != nullptr ? host_.positionRecord + hostlayout::PositionWordsAt
                                           : nullptr;
}

uint8_t* HostTrafficSource::userStateBlock() const {
    return host_.user != nullptr ? host_.user->stateBlock : nullptr;
}

HostObject HostTrafficSource::userObject() { return host_.user; }

bool HostTrafficSource::listsObjects() { return host_.getNextObject != nullptr; }

HostObject HostTrafficSource::nextObject(uint32_t objectId) {
    // refreshTrafficTable calls this only after listsObjects has returned true, so getNextObject
    // is not null here.
    return callHostFunction1(host_.getNextObject, objectId);
}

uint32_t HostTrafficSource::objectIdOf(HostObject object) {
    // A null object gives id 0, which refreshTrafficTable takes as the end of the list.
    return object != nullptr ? simObject(object)->objectId : 0;
}

void* HostTrafficSource::stateBlockOf(HostObject object) {
    return object != nullptr ? simObject(object)->stateBlock : nullptr;
}

double HostTrafficSource::readNumber(HostObject object, uint32_t property, uint32_t unit) {
    // A null object means the user object. The check is on the user's method table because both
    // read methods were taken from it.
    SimObject* target = object != nullptr ? simObject(object) : host_.user;
    if (target == nullptr || !userHasMethods() || host_.readNumber == nullptr) {
        return hostlayout::FailedPropertyRead;
    }
    // Whatever the host leaves unwritten comes back as the preset value.
    double result = hostlayout::NumberReadPreset;
    host_.readNumber(target, property, unit, &result);
    return result;
}

void HostTrafficSource::readText(HostObject object, uint32_t property, char* buffer) {
    buffer[0] = '\0';
    SimObject* target = object != nullptr ? simObject(object) : host_.user;
    if (target == nullptr || !userHasMethods() || host_.readText == nullptr) {
        return;
    }
    host_.readText(target, property, buffer, hostlayout::TextReadBufferSize);
    // The host's text need not end within the buffer.
    buffer[hostlayout::TextReadBufferSize - 1] = '\0';
}

FlightPlan HostTrafficSource::flightPlan(int32_t index) {
    // Cleared first so that after a plan with no legs, legCode gives null rather than the legs of
    // the plan asked for before.
    legArray_ = NoAddress;
    const uint32_t table = wordIfAny(host_.flightPlanTableAt, 0);
    if (table == NoAddress || index < 0) {
        return FlightPlan{0, 0};
    }
    // Each record has its own entry; for index 2 the entry word is at table + PlanEntriesAt + 2 *
    // PlanEntrySize.
    const uint32_t entry = table + hostlayout::PlanEntriesAt +
                           hostlayout::PlanEntrySize * static_cast<uint32_t>(index);
    const uint32_t plan = wordAt(entry, 0);
    const uint32_t legsRecord = wordIfAny(plan, hostlayout::PlanLegsRecordAt);
    if (legsRecord == NoAddress) {
        return FlightPlan{0, 0};
    }
    const uint32_t legs = legsRecord + hostlayout::PlanLegsAt;
    legArray_ = wordAt(legs, hostlayout::LegArrayAt);
    if (legArray_ == NoAddress) {
        return FlightPlan{0, 0};
    }
    // Both values are taken as the host holds them; fillWaypointCodes asks for no leg code unless
    // 0 <= currentLeg < legCount.
    return FlightPlan{static_cast<int32_t>(wordAt(legs, hostlayout::CurrentLegAt)),
                      static_cast<int32_t>(wordAt(legs, hostlayout::LegCountAt))};
}

// Asked right after flightPlan(index), for a leg within its count.
const char* HostTrafficSource::legCode(int32_t /*index*/, int32_t leg) {
    // The leg array is the one the last flightPlan call stored, so the index argument is not
    // needed.
    if (legArray_ == NoAddress || leg < 0) {
        return nullptr;
    }
    return pointerAt<const char>(legArray_ + hostlayout::LegCodeAt +
                                 hostlayout::LegSize * static_cast<uint32_t>(leg));
}

int32_t HostTrafficSource::frequencyPairCount() {
    const uint32_t list = frequencyList();
    // Zero when there is no frequency list, which radioMatch reports as NoFrequencyPairs.
    return static_cast<int32_t>(wordIfAny(list, hostlayout::FrequencyPairCountAt));
}

int32_t HostTrafficSource::frequencyKey(int32_t pair) {
    const uint32_t pairs = frequencyPairs();
    if (pairs == NoAddress) {
        return 0;
    }
    // Each pair is 8 bytes, key word at 0 and value word at 4; pair 3's key is at pairs + 24. With
    // no pair array the key is 0, which radioMatch reports as ZeroFrequencyKey.
    return static_cast<int32_t>(wordAt(pairs + 8 * static_cast<uint32_t>(pair), 0));
}

const char* HostTrafficSource::frequencyRecordText(int32_t pair) {
    const uint32_t pairs = frequencyPairs();
    if (pairs == NoAddress) {
        return nullptr;
    }
    const uint32_t value = wordAt(pairs + 8 * static_cast<uint32_t>(pair), 4);
    const uint32_t record = wordIfAny(value, hostlayout::FrequencyRecordAt);
    if (record == NoAddress) {
        return nullptr;
    }
    const uint32_t first = wordAt(record, hostlayout::CandidateAAt);
    const uint32_t second = wordAt(record, hostlayout::CandidateBAt);
    const bool firstFree = first != NoAddress && wordAt(first, hostlayout::CandidateInUseAt) == 0;
    // The first candidate is taken when it exists and its in-use word is 0; otherwise the second
    // is taken, without checking its in-use word.
    const uint32_t chosen = firstFree ? first : second;
    if (chosen == NoAddress) {
        return nullptr;
    }
    return pointerAt<const char>(chosen + hostlayout::CandidateTextAt);
}

bool HostTrafficSource::userHasMethods() const {
    return host_.user != nullptr && host_.user->methods != nullptr;
}

uint32_t HostTrafficSource::frequencyList() const {
    return wordIfAny(host_.frequencyHolder, hostlayout::FrequencyListAt);
}

uint32_t HostTrafficSource::frequencyPairs() const {
    return wordIfAny(frequencyList(), hostlayout::FrequencyPairsAt);
}

int32_t matchRadioRecord(HostTrafficSource& source, const TrafficTable& table,
                         int32_t frequencyCode) {
    // While unbound, the result matches that of an empty frequency list.
    if (!source.bound()) {
        return NoFrequencyPairs;
    }
    return radioMatch(table, source, frequencyCode);
}

}  // namespace vistrak::glue
