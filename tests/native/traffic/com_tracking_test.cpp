#include "com_tracking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "traffic_record_maker.h"

namespace {

using vistrak::ComTuneKeyEvent;
using vistrak::HostObject;
using vistrak::MapState;
using vistrak::trackCom;
using vistrak::TrafficTable;
using vistrak::UnitFrequencyCode;
using vistrak::UnitFrequencyKeyForm;
using vistrak::UnitFrequencyMhz;

struct KeyEvent {
    uint32_t id;
    uint32_t parameter;
};

// The user's COM radio and the aircraft's frequency properties. A key event is recorded and,
// when the radio takes tunings, sets the user's radio to the aircraft frequency it was sent
// for (the fake knows each aircraft's key form).
class FakeComRadio final : public vistrak::ComRadio {
public:
    double userMhz = 121.5;
    double userCode = 4501.0;
    bool takesTunings = true;
    std::map<std::pair<HostObject, uint32_t>, double> aircraft;  // (object, unit) -> value
    std::vector<KeyEvent> keyEvents;
    std::vector<std::pair<HostObject, uint32_t>> reads;

    void setAircraft(HostObject object, double mhz, double code, double keyForm) {
        aircraft[{object, UnitFrequencyMhz}] = mhz;
        aircraft[{object, UnitFrequencyCode}] = code;
        aircraft[{object, UnitFrequencyKeyForm}] = keyForm;
    }

    double readFrequency(HostObject object, uint32_t unit) override {
        reads.emplace_back(object, unit);
        if (object == nullptr) {
            if (unit == UnitFrequencyMhz) {
                return userMhz;
            }
            return unit == UnitFrequencyCode ? userCode : -65536.0;
        }
        const auto found = aircraft.find({object, unit});
        return found == aircraft.end() ? -65536.0 : found->second;
    }

    void sendKeyEvent(uint32_t keyEvent, uint32_t parameter) override {
        keyEvents.push_back(KeyEvent{keyEvent, parameter});
        if (!takesTunings) {
            return;
        }
        for (const auto& entry : aircraft) {
            const HostObject object = entry.first.first;
            if (entry.first.second == UnitFrequencyKeyForm &&
                static_cast<uint32_t>(entry.second) == parameter) {
                userMhz = aircraft.at({object, UnitFrequencyMhz});
                userCode = aircraft.at({object, UnitFrequencyCode});
            }
        }
    }
};

// Two aircraft on their own frequencies; objects are the addresses of two tokens.
class ComTrackingTest : public ::testing::Test {
protected:
    int objectTokens[2] = {};
    std::unique_ptr<TrafficTable> table = makeTable();
    FakeComRadio radio;
    MapState state;

    void SetUp() override {
        fillTable(*table, {0x71, 0x72});
        table->records[0].object = &objectTokens[0];
        table->records[0].comFrequency = 118.7;
        table->records[1].object = &objectTokens[1];
        table->records[1].comFrequency = 124.35;
        radio.setAircraft(&objectTokens[0], 118.7, 4174.0, 17008.9);
        radio.setAircraft(&objectTokens[1], 124.35, 4661.0, 18512.0);
        // The gauge has seen the user's radio once.
        state.tunedFrequency = radio.userMhz;
        state.frequencyCode = 4501;
    }

    HostObject object(int index) const { return &objectTokens[index]; }
};

TEST_F(ComTrackingTest, SelectingAnAircraftOnAnotherFrequencySendsExactlyOneKeyEvent) {
    state.selectedIndex = 0;
    trackCom(state, *table, radio);
    ASSERT_EQ(radio.keyEvents.size(), 1u);
    EXPECT_EQ(radio.keyEvents[0].id, 65707u);
    EXPECT_EQ(radio.keyEvents[0].id, ComTuneKeyEvent);
    EXPECT_EQ(radio.keyEvents[0].parameter, 17008u) << "the unit-114 value, truncated";
    EXPECT_EQ(state.tunedFrequency, 118.7);
    EXPECT_EQ(state.frequencyCode, 4174);
    // The aircraft's own properties were read, not the user's.
    const std::vector<std::pair<HostObject, uint32_t>> expectedReads{
        {object(0), UnitFrequencyKeyForm}, {object(0), UnitFrequencyCode}};
    EXPECT_EQ(radio.reads, expectedReads);

    // The tuning took: later drawings send nothing more.
    for (int drawing = 2; drawing <= 5; ++drawing) {
        trackCom(state, *table, radio);
    }
    EXPECT_EQ(radio.keyEvents.size(), 1u);
    EXPECT_EQ(state.tunedFrequency, 118.7);
    EXPECT_EQ(state.frequencyCode, 4174);
}

TEST_F(ComTrackingTest, NoKeyEventWhenTheUsersRadioIsAlreadyOnTheFrequency) {
    radio.userMhz = 124.35;
    radio.userCode = 4661.0;
    state.tunedFrequency = 124.35;
    state.frequencyCode = 4661;
    state.selectedIndex = 1;
    trackCom(state, *table, radio);
    EXPECT_TRUE(radio.keyEvents.empty());
    const std::vector<std::pair<HostObject, uint32_t>> expectedReads{{nullptr, UnitFrequencyMhz}};
    EXPECT_EQ(radio.reads, expectedReads) << "the user's radio read, unchanged: no code read";
}

TEST_F(ComTrackingTest, ATuningThatDidNotTakeIsSentAgainAtTheDrawingAfterTheRadioIsReadBack) {
    radio.takesTunings = false;
    state.selectedIndex = 1;
    trackCom(state, *table, radio);  // sends, assumes it took
    EXPECT_EQ(radio.keyEvents.size(), 1u);
    EXPECT_EQ(state.tunedFrequency, 124.35);
    trackCom(state, *table, radio);  // reads the user's radio: still 121.5
    EXPECT_EQ(radio.keyEvents.size(), 1u);
    EXPECT_EQ(state.tunedFrequency, 121.5);
    EXPECT_EQ(state.frequencyCode, 4501);
    trackCom(state, *table, radio);  // differs again: sent again
    ASSERT_EQ(radio.keyEvents.size(), 2u);
    EXPECT_EQ(radio.keyEvents[1].id, ComTuneKeyEvent);
    EXPECT_EQ(radio.keyEvents[1].parameter, 18512u);
    EXPECT_EQ(state.tunedFrequency, 124.35);
}

TEST_F(ComTrackingTest, TheUserTurningTheKnobAwayIsTunedBack) {
    state.selectedIndex = 0;
    trackCom(state, *table, radio);
    radio.userMhz = 130.0;
    radio.userCode = 5000.0;
    trackCom(state, *table, radio);
    EXPECT_EQ(state.tunedFrequency, 130.0);
    EXPECT_EQ(state.frequencyCode, 5000);
    trackCom(state, *table, radio);
    EXPECT_EQ(radio.keyEvents.size(), 2u);
    EXPECT_EQ(radio.userMhz, 118.7);
}

struct FollowCase {
    const char* what;
    uint32_t autoTune;
    int32_t selectedIndex;
};

TEST_F(ComTrackingTest, WithoutAutoTuneOrSelectionTheStateFollowsTheUsersRadio) {
    const FollowCase cases[] = {
        {"AUTO TUNE off, aircraft selected", 0, 0},
        {"AUTO TUNE on, nothing selected", 1, -1},
        {"AUTO TUNE on, selection past the table", 1, 5},
    };
    for (const FollowCase& c : cases) {
        state.autoTune = c.autoTune;
        state.selectedIndex = c.selectedIndex;
        state.tunedFrequency = 0.0;
        state.frequencyCode = 0;
        radio.keyEvents.clear();
        for (const double mhz : {121.5, 121.5, 128.25}) {
            radio.userMhz = mhz;
            radio.userCode = mhz * 100.0 - 7000.0;
            trackCom(state, *table, radio);
            EXPECT_EQ(state.tunedFrequency, mhz) << c.what;
            EXPECT_EQ(state.frequencyCode, static_cast<int32_t>(mhz * 100.0 - 7000.0)) << c.what;
        }
        EXPECT_TRUE(radio.keyEvents.empty()) << c.what;
    }
}

TEST_F(ComTrackingTest, AFailedReadOfTheUsersRadioIsUsedUnchanged) {
    state.selectedIndex = -1;
    radio.userMhz = -65536.0;
    radio.userCode = -65536.0;
    trackCom(state, *table, radio);
    EXPECT_EQ(state.tunedFrequency, -65536.0);
    EXPECT_EQ(state.frequencyCode, -65536);
}

TEST_F(ComTrackingTest, AFailedReadOfTheAircraftsKeyFormSendsNothing) {
    radio.setAircraft(table->records[0].object, 119.25, 11925.0, -65536.0);
    state.selectedIndex = 0;
    state.selectedId = table->records[0].objectId;
    table->records[0].comFrequency = 119.25;
    trackCom(state, *table, radio);
    EXPECT_TRUE(radio.keyEvents.empty()) << "no key event for a failed read";
    EXPECT_EQ(state.tunedFrequency, 119.25) << "the rest of the step as usual";
}

TEST(ComTracking, FrequencyIntegerOfAnyDoubleIsDefined) {
    struct IntegerCase {
        double value;
        int32_t expected;
    } const cases[] = {
        {17008.9, 17008},
        {-65536.0, -65536},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, 2147483647},
        {-std::numeric_limits<double>::infinity(), -2147483647 - 1},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(vistrak::frequencyInteger(c.value), c.expected) << c.value;
    }
}

}  // namespace
