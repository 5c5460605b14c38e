// A host traffic world for the traffic table: a user aircraft, a list of objects that
// nextObject hands out one per call, flight plans by record index and frequency pairs. Every
// call is recorded; a request the table must never make (a leg outside its plan, a pair beyond
// the list) is noted as a violation.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "traffic_table.h"

struct FakeAircraft {
    uint32_t id = 0;
    std::map<uint32_t, std::string> texts;                    // by property
    std::map<std::pair<uint32_t, uint32_t>, double> numbers;  // by (property, unit)
    int stateBlock = 0;  // its address serves as the object's state block

    FakeAircraft& text(uint32_t property, std::string value) {
        texts[property] = std::move(value);
        return *this;
    }
    FakeAircraft& number(uint32_t property, uint32_t unit, double value) {
        numbers[{property, unit}] = value;
        return *this;
    }
};

struct FakePlan {
    int32_t currentLeg = 0;
    int32_t legCount = 0;
    std::vector<std::string> legs;  // codes by leg; a leg without one reads "????"
};

struct FakeFrequencyPair {
    int32_t key;
    bool hasRecord;
    std::string text;
};

class FakeTrafficSource final : public vistrak::TrafficSource {
public:
    FakeTrafficSource() { user.id = 0x5E5E; }

    // The object the host's list holds next: each call of nextObject takes the next entry.
    FakeAircraft& add(uint32_t id) {
        aircraft_.emplace_back();
        aircraft_.back().id = id;
        list_.push_back(&aircraft_.back());
        return aircraft_.back();
    }
    // The same object once more, as a host repeating itself would.
    void repeatLast() { list_.push_back(list_.back()); }
    // A null answer at this place of the list.
    void addNull() { list_.push_back(nullptr); }
    // Objects 1..count with distinct ids.
    void addMany(int count, uint32_t firstId = 1) {
        for (int i = 0; i < count; ++i) add(firstId + static_cast<uint32_t>(i));
    }
    // Forgets the list and starts answering from its beginning again (objects stay alive, as a
    // host's would between refreshes).
    void clearList() {
        list_.clear();
        nextCalls = 0;
    }

    // --- TrafficSource ---------------------------------------------------------------------
    vistrak::HostObject userObject() override { return &user; }
    bool listsObjects() override { return hasList; }

    vistrak::HostObject nextObject(uint32_t objectId) override {
        note("next " + std::to_string(objectId));
        askedIds.push_back(objectId);
        const size_t place = nextCalls++;
        // Past the listed objects the host answers with an object of id 0.
        return place < list_.size() ? list_[place] : &endOfList_;
    }

    uint32_t objectIdOf(vistrak::HostObject object) override { return aircraftOf(object)->id; }

    void* stateBlockOf(vistrak::HostObject object) override {
        return &const_cast<FakeAircraft*>(aircraftOf(object))->stateBlock;
    }

    double readNumber(vistrak::HostObject object, uint32_t property, uint32_t unit) override {
        const FakeAircraft* aircraft = aircraftOf(object);
        ++numberReads;
        if (logging)
            note("number " + std::to_string(aircraft->id) + " " + std::to_string(property) + "/" +
                 std::to_string(unit));
        const auto found = aircraft->numbers.find({property, unit});
        return found == aircraft->numbers.end() ? 0.0 : found->second;
    }

    void readText(vistrak::HostObject object, uint32_t property, char* buffer) override {
        const FakeAircraft* aircraft = aircraftOf(object);
        ++textReads;
        if (logging) note("text " + std::to_string(aircraft->id) + " " + std::to_string(property));
        const auto found = aircraft->texts.find(property);
        const std::string text = found == aircraft->texts.end() ? "" : found->second;
        // Fills the whole buffer as a host may, then terminates within it.
        std::memset(buffer, 'Z', vistrak::TextReadSize);
        const size_t length = std::min(text.size(), vistrak::TextReadSize - 1);
        std::memcpy(buffer, text.data(), length);
        buffer[length] = '\0';
    }

    vistrak::FlightPlan flightPlan(int32_t index) override {
        if (logging) note("plan " + std::to_string(index));
        const FakePlan* plan = planOf(index);
        if (plan == nullptr) return vistrak::FlightPlan{0, 0};
        return vistrak::FlightPlan{plan->currentLeg, plan->legCount};
    }

    const char* legCode(int32_t index, int32_t leg) override {
        if (logging) note("leg " + std::to_string(index) + " " + std::to_string(leg));
        const FakePlan* plan = planOf(index);
        if (plan == nullptr || leg < 0 || leg >= plan->legCount) {
            violations.push_back("leg " + std::to_string(leg) + " of record " +
                                 std::to_string(index));
            return "!!!!";
        }
        const size_t at = static_cast<size_t>(leg);
        return at < plan->legs.size() ? plan->legs[at].c_str() : "????";
    }

    int32_t frequencyPairCount() override {
        return pairCount ? *pairCount : static_cast<int32_t>(pairs.size());
    }

    int32_t frequencyKey(int32_t pair) override {
        if (!pairListed(pair)) return 0;
        return pairs[static_cast<size_t>(pair)].key;
    }

    const char* frequencyRecordText(int32_t pair) override {
        if (!pairListed(pair)) return nullptr;
        const FakeFrequencyPair& listed = pairs[static_cast<size_t>(pair)];
        return listed.hasRecord ? listed.text.c_str() : nullptr;
    }

    // --- The world and what was asked -------------------------------------------------------
    FakeAircraft user;
    bool hasList = true;
    std::map<int32_t, FakePlan> plans;  // by record index
    std::vector<FakeFrequencyPair> pairs;
    std::optional<int32_t> pairCount;  // m; none: the number of pairs listed

    bool logging = true;  // keep the call log (the counts are always kept)
    std::vector<std::string> log;
    std::vector<uint32_t> askedIds;
    std::vector<std::string> violations;
    size_t nextCalls = 0;
    int textReads = 0;
    int numberReads = 0;

    void clearRecords() {
        log.clear();
        askedIds.clear();
        nextCalls = 0;
        textReads = 0;
        numberReads = 0;
    }

private:
    void note(std::string entry) {
        if (logging) log.push_back(std::move(entry));
    }

    static const FakeAircraft* aircraftOf(vistrak::HostObject object) {
        return static_cast<const FakeAircraft*>(object);
    }

    const FakePlan* planOf(int32_t index) const {
        const auto found = plans.find(index);
        return found == plans.end() ? nullptr : &found->second;
    }

    bool pairListed(int32_t pair) {
        if (pair < 0 || static_cast<size_t>(pair) >= pairs.size()) {
            violations.push_back("pair " + std::to_string(pair) + " beyond the list");
            return false;
        }
        return true;
    }

    std::deque<FakeAircraft> aircraft_;
    std::vector<const FakeAircraft*> list_;
    FakeAircraft endOfList_;  // id 0
};
