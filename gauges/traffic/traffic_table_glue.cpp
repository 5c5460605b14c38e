// The host's traffic records behind the traffic table: found at set-up by the fixed paths from
// the panel service table, read at every refresh. The host's words are trusted only as far as
// they must be: a null where a record should be gives "nothing there", never a read at a small
// address.
#include "traffic_table_glue.h"

#include "bounded_int.h"
#include "module_context.h"
#include "module_exports.h"
#include "traffic_dump_glue.h"

vistrak::TrafficTable trafficTable;

namespace {

using hostlayout::wordAt;

uint32_t addressOf(const void* pointer) {
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(pointer));
}

template <typename T>
T* pointerAt(uint32_t address) {
    return reinterpret_cast<T*>(static_cast<uintptr_t>(address));
}

constexpr uint32_t NoAddress = 0;

// The word at address + offset, or 0 when address is 0.
uint32_t wordIfAny(uint32_t address, int32_t offset) {
    return address == NoAddress ? 0 : wordAt(address, offset);
}

// What a successful binding found. Everything is zero while nothing is bound.
struct HostTrafficInterface {
    SimObject* user;
    ReadTextMethod readText;
    ReadNumberMethod readNumber;
    uint32_t flightPlanTableAt;  // address of the word T of the flight-plan table
    uint8_t* positionRecord;
    uint32_t frequencyHolder;  // W
    HostFunction getNextObject;
};

// The traffic table's view of the host through the bound interface.
class HostTrafficSource final : public vistrak::TrafficSource {
public:
    bool bound() const { return bound_; }
    const HostTrafficInterface& host() const { return host_; }

    void bind(const HostTrafficInterface& host) {
        host_ = host;
        bound_ = true;
    }
    void unbind() {
        host_ = HostTrafficInterface{};
        bound_ = false;
    }

    vistrak::HostObject userObject() override { return host_.user; }

    bool listsObjects() override { return host_.getNextObject != nullptr; }

    vistrak::HostObject nextObject(uint32_t objectId) override {
        return callHostFunction1(host_.getNextObject, objectId);
    }

    uint32_t objectIdOf(vistrak::HostObject object) override {
        return object != nullptr ? simObject(object)->objectId : 0;
    }

    void* stateBlockOf(vistrak::HostObject object) override {
        return object != nullptr ? simObject(object)->stateBlock : nullptr;
    }

    double readNumber(vistrak::HostObject object, uint32_t property, uint32_t unit) override {
        SimObject* target = object != nullptr ? simObject(object) : host_.user;
        if (target == nullptr || !userHasMethods() || host_.readNumber == nullptr) {
            return hostlayout::NoMethodTableResult;
        }
        double result = hostlayout::NumberReadPreset;
        host_.readNumber(target, property, unit, &result);
        return result;
    }

    void readText(vistrak::HostObject object, uint32_t property, char* buffer) override {
        buffer[0] = '\0';
        SimObject* target = object != nullptr ? simObject(object) : host_.user;
        if (target == nullptr || !userHasMethods() || host_.readText == nullptr) {
            return;
        }
        host_.readText(target, property, buffer, hostlayout::TextReadBufferSize);
        // The host's text need not end within the buffer.
        buffer[hostlayout::TextReadBufferSize - 1] = '\0';
    }

    vistrak::FlightPlan flightPlan(int32_t index) override {
        legArray_ = NoAddress;
        const uint32_t table = wordIfAny(host_.flightPlanTableAt, 0);
        if (table == NoAddress || index < 0) {
            return vistrak::FlightPlan{0, 0};
        }
        const uint32_t entry = table + hostlayout::PlanEntriesAt +
                               hostlayout::PlanEntrySize * static_cast<uint32_t>(index);
        const uint32_t plan = wordAt(entry, 0);
        const uint32_t legsRecord = wordIfAny(plan, hostlayout::PlanLegsRecordAt);
        if (legsRecord == NoAddress) {
            return vistrak::FlightPlan{0, 0};
        }
        const uint32_t legs = legsRecord + hostlayout::PlanLegsAt;
        legArray_ = wordAt(legs, hostlayout::LegArrayAt);
        if (legArray_ == NoAddress) {
            return vistrak::FlightPlan{0, 0};
        }
        return vistrak::FlightPlan{static_cast<int32_t>(wordAt(legs, hostlayout::CurrentLegAt)),
                                   static_cast<int32_t>(wordAt(legs, hostlayout::LegCountAt))};
    }

    // Asked right after flightPlan(index), for a leg within its count.
    const char* legCode(int32_t /*index*/, int32_t leg) override {
        if (legArray_ == NoAddress || leg < 0) {
            return nullptr;
        }
        return pointerAt<const char>(legArray_ + hostlayout::LegCodeAt +
                                     hostlayout::LegSize * static_cast<uint32_t>(leg));
    }

    int32_t frequencyPairCount() override {
        const uint32_t list = frequencyList();
        return static_cast<int32_t>(wordIfAny(list, hostlayout::FrequencyPairCountAt));
    }

    int32_t frequencyKey(int32_t pair) override {
        const uint32_t pairs = frequencyPairs();
        if (pairs == NoAddress) {
            return 0;
        }
        return static_cast<int32_t>(wordAt(pairs + 8 * static_cast<uint32_t>(pair), 0));
    }

    const char* frequencyRecordText(int32_t pair) override {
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
        const bool firstFree =
            first != NoAddress && wordAt(first, hostlayout::CandidateInUseAt) == 0;
        const uint32_t chosen = firstFree ? first : second;
        if (chosen == NoAddress) {
            return nullptr;
        }
        return pointerAt<const char>(chosen + hostlayout::CandidateTextAt);
    }

private:
    static SimObject* simObject(vistrak::HostObject object) {
        return static_cast<SimObject*>(const_cast<void*>(object));
    }

    // The two read methods were taken from the user object's table; an object whose table
    // word is 0 has none to call.
    bool userHasMethods() const { return host_.user != nullptr && host_.user->methods != nullptr; }

    uint32_t frequencyList() const {
        return wordIfAny(host_.frequencyHolder, hostlayout::FrequencyListAt);
    }

    uint32_t frequencyPairs() const {
        return wordIfAny(frequencyList(), hostlayout::FrequencyPairsAt);
    }

    HostTrafficInterface host_{};
    bool bound_ = false;
    uint32_t legArray_ = NoAddress;  // A0 of the plan last asked for
};

HostTrafficSource hostTraffic;

// Follows the paths from the service table S for the layout whose marker is 25.
HostTrafficInterface findHostRecords(uint32_t services) {
    HostTrafficInterface host{};
    const uint32_t panelRecord = wordAt(services, -hostlayout::PanelRecordBeforeTable);
    const HostFunction getUserObject =
        pointerAt<void>(wordIfAny(panelRecord, hostlayout::GetUserObjectAt));
    if (getUserObject != nullptr) {
        host.user = static_cast<SimObject*>(callHostFunction0(getUserObject));
    }
    if (host.user != nullptr && host.user->methods != nullptr) {
        host.readText = host.user->methods->readTextProperty;
        host.readNumber = host.user->methods->readNumberProperty;
    }
    const uint32_t recordY = wordAt(services, -hostlayout::RecordYBeforeTable);
    const uint32_t recordZ = wordIfAny(recordY, hostlayout::RecordZAt);
    const uint32_t planHolder = wordIfAny(recordZ, hostlayout::FlightPlanHolderAt);
    if (planHolder != NoAddress) {
        host.flightPlanTableAt = planHolder + hostlayout::FlightPlanTableAt;
    }
    host.positionRecord = pointerAt<uint8_t>(wordIfAny(panelRecord, hostlayout::PositionRecordAt));
    host.frequencyHolder = wordIfAny(recordZ, hostlayout::FrequencyHolderAt);
    host.getNextObject = pointerAt<void>(wordIfAny(panelRecord, hostlayout::GetNextObjectAt));
    return host;
}

void unbindHostTraffic() {
    hostTraffic.unbind();
    trafficTable.lastIndex = -1;
}

}  // namespace

bool bindHostTraffic() {
    const uint32_t services = addressOf(ImportTable.services);
    if (services == NoAddress ||
        wordAt(services, -hostlayout::LayoutMarkerBeforeTable) != hostlayout::TrafficLayoutMarker) {
        unbindHostTraffic();
        MessageBoxA(FindWindowA("FS98MAIN", nullptr), "Error 5020", "ERROR", MB_SYSTEMMODAL);
        return false;
    }
    hostTraffic.bind(findHostRecords(services));
    refreshTrafficTable(trafficTable, hostTraffic);
    writeTrafficDump(trafficTable);
    return true;
}

bool hostTrafficBound() { return hostTraffic.bound(); }

void takeUserFrequencyCode() {
    if (!hostTraffic.bound()) {
        return;
    }
    const double code =
        readNumberProperty(nullptr, vistrak::PropertyComFrequency, vistrak::UnitFrequencyCode);
    mapState.frequencyCode = vistrak::truncateToInt(code);
}

void refreshTraffic() {
    if (hostTraffic.bound()) {
        refreshTrafficTable(trafficTable, hostTraffic);
    }
}

int32_t matchRadioRecord() {
    if (!hostTraffic.bound()) {
        return vistrak::NoFrequencyPairs;
    }
    return radioMatch(trafficTable, hostTraffic, mapState.frequencyCode);
}

double readNumberProperty(const SimObject* object, uint32_t property, uint32_t unit) {
    if (!hostTraffic.bound()) {
        return hostlayout::NoMethodTableResult;
    }
    return hostTraffic.readNumber(object, property, unit);
}

uint8_t* userPositionWords() {
    uint8_t* record = hostTraffic.host().positionRecord;
    return record != nullptr ? record + hostlayout::PositionWordsAt : nullptr;
}

uint8_t* userStateBlock() {
    const SimObject* user = hostTraffic.host().user;
    return user != nullptr ? user->stateBlock : nullptr;
}
