/*
 * Exercises vistrak::trackCom and vistrak::userFrequencyCode. On each drawing, trackCom compares
 * the state's tuned frequency with the selected record's COM frequency and either returns a tuning
 * to send or reads the user's radio back. FakeComRadio answers frequency reads per object and unit
 * and logs each one. A key event it receives may retune the user's radio to the aircraft whose key
 * form matches the parameter. The fixture's trackCom runs the decision and then delivers any key
 * event, in the order the module uses, so each test can script the radio between drawings and
 * inspect the state, the reads and the sent events.
 */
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

using hostlayout::ComTuneKeyEvent;
using vistrak::ComTuning;
using vistrak::HostObject;
using vistrak::MapState;
using vistrak::TrafficTable;
using vistrak::UnitFrequencyCode;
using vistrak::UnitFrequencyKeyForm;
using vistrak::UnitFrequencyMhz;

struct KeyEvent {
    uint32_t id;
    uint32_t parameter;
};

// The user's COM radio and the aircraft's frequency properties, as the traffic source serves
// them (the user is the null object). A key event is recorded and, when the radio takes
// tunings, sets the user's radio to the aircraft frequency it was sent for (the fake knows
// each aircraft's key form).
class FakeComRadio final : public vistrak::TrafficSource {
public:
    // The user's radio starts on 121.5 MHz with code 4501, the values SetUp copies into the state.
    double userMhz = 121.5;
    double userCode = 4501.0;
    // When false, key events are still logged but leave the user's radio as it was, modelling a
    // tuning that did not take.
    bool takesTunings = true;
    std::map<std::pair<HostObject, uint32_t>, double> aircraft;  // (object, unit) -> value
    std::vector<KeyEvent> keyEvents;
    // Records every frequency-property read in call order as (object, unit), so tests can prove
    // which radio and which units a drawing read.
    std::vector<std::pair<HostObject, uint32_t>> reads;

    void setAircraft(HostObject object, double mhz, double code, double keyForm) {
        aircraft[{object, UnitFrequencyMhz}] = mhz;
        aircraft[{object, UnitFrequencyCode}] = code;
        aircraft[{object, UnitFrequencyKeyForm}] = keyForm;
    }

    // --- TrafficSource: only the user and property 777 are asked for ---------------------
    HostObject userObject() override { return nullptr; }
    bool listsObjects() override { return false; }
    HostObject nextObject(uint32_t) override { return nullptr; }
    uint32_t objectIdOf(HostObject) override { return 0; }
    void* stateBlockOf(HostObject) override { return nullptr; }
    void readText(HostObject, uint32_t, char* buffer) override { buffer[0] = '\0'; }
    vistrak::FlightPlan flightPlan(int32_t) override { return {0, 0}; }
    const char* legCode(int32_t, int32_t) override { return nullptr; }
    int32_t frequencyPairCount() override { return 0; }
    int32_t frequencyKey(int32_t) override { return 0; }
    const char* frequencyRecordText(int32_t) override { return nullptr; }

    // Any other property is logged in otherReads and gets -65536.0, the value the tests treat as a
    // failed read. Units and aircraft the fake holds no value for get the same.
    double readNumber(HostObject object, uint32_t property, uint32_t unit) override {
        if (property != vistrak::PropertyComFrequency) {
            otherReads.push_back(property);
            return -65536.0;
        }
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

    std::vector<uint32_t> otherReads;  // properties other than 777: none expected

    void sendKeyEvent(uint32_t keyEvent, uint32_t parameter) {
        keyEvents.push_back(KeyEvent{keyEvent, parameter});
        if (!takesTunings) {
            return;
        }
        // Scans the key-form entries, where the range check keeps the cast to uint32_t defined, so
        // a NaN or negative key form never matches. A match copies that aircraft's MHz and code,
        // which at() requires setAircraft to have stored.
        for (const auto& entry : aircraft) {
            const HostObject object = entry.first.first;
            // Only key forms a radio could be tuned to are compared.
            if (entry.first.second == UnitFrequencyKeyForm && entry.second >= 0.0 &&
                entry.second < 65536.0 && static_cast<uint32_t>(entry.second) == parameter) {
                userMhz = aircraft.at({object, UnitFrequencyMhz});
                userCode = aircraft.at({object, UnitFrequencyCode});
            }
        }
    }
};

// Two aircraft on their own frequencies; objects are the addresses of two tokens.
class ComTrackingTest : public ::testing::Test {
protected:
    // Their addresses are the host objects of records 0 and 1 and the keys of the fake's map.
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
        // The key forms truncate to 17008 and 18512, the parameters the tests expect. The codes
        // 4174 and 4661 become the state's frequencyCode after tuning.
        radio.setAircraft(&objectTokens[0], 118.7, 4174.0, 17008.9);
        radio.setAircraft(&objectTokens[1], 124.35, 4661.0, 18512.0);
        // The gauge has seen the user's radio once.
        state.tunedFrequency = radio.userMhz;
        state.frequencyCode = 4501;
    }

    HostObject object(int index) const { return &objectTokens[index]; }

    // One drawing's COM tracking as the module carries it out: the decision, then its key event.
    void trackCom() {
        // The state is updated inside trackCom before the key event goes out, so a tuning that
        // fails to take shows only at the next drawing's read-back.
        const ComTuning tuning = vistrak::trackCom(state, *table, radio);
        if (tuning.send) {
            radio.sendKeyEvent(ComTuneKeyEvent, tuning.parameter);
        }
        EXPECT_TRUE(radio.otherReads.empty()) << "only property 777 is read";
    }
};

TEST_F(ComTrackingTest, SelectingAnAircraftOnAnotherFrequencySendsExactlyOneKeyEvent) {
    state.selectedIndex = 0;
    trackCom();
    ASSERT_EQ(radio.keyEvents.size(), 1u);
    // Checks the constant's value as well as its name.
    EXPECT_EQ(radio.keyEvents[0].id, 65707u);
    EXPECT_EQ(radio.keyEvents[0].id, ComTuneKeyEvent);
    EXPECT_EQ(radio.keyEvents[0].parameter, 17008u) << "the unit-114 value, truncated";
    EXPECT_EQ(state.tunedFrequency, 118.7);
    EXPECT_EQ(state.frequencyCode, 4174);
    // The aircraft's own properties were read, not the user's.
    const std::vector<std::pair<HostObject, uint32_t>> expectedReads{
        {object(0), UnitFrequencyKeyForm}, {object(0), UnitFrequencyCode}};
    // A sending drawing reads the aircraft's key form, then its code, and reads nothing from the
    // user's radio.
    EXPECT_EQ(radio.reads, expectedReads);

    // The tuning took: later drawings send nothing more.
    for (int drawing = 2; drawing <= 5; ++drawing) {
        trackCom();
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
    trackCom();
    EXPECT_TRUE(radio.keyEvents.empty());
    // With the state already on the selected frequency, only the user's MHz is read. The code is
    // read only when that MHz differs from the state.
    const std::vector<std::pair<HostObject, uint32_t>> expectedReads{{nullptr, UnitFrequencyMhz}};
    EXPECT_EQ(radio.reads, expectedReads) << "the user's radio read, unchanged: no code read";
}

TEST_F(ComTrackingTest, ATuningThatDidNotTakeIsSentAgainAtTheDrawingAfterTheRadioIsReadBack) {
    radio.takesTunings = false;
    state.selectedIndex = 1;
    trackCom();  // sends, assumes it took
    EXPECT_EQ(radio.keyEvents.size(), 1u);
    EXPECT_EQ(state.tunedFrequency, 124.35);
    trackCom();  // reads the user's radio: still 121.5
    EXPECT_EQ(radio.keyEvents.size(), 1u);
    // The read-back replaces the assumed 124.35 with the radio's real 121.5 and 4501, so the next
    // drawing sees a difference again.
    EXPECT_EQ(state.tunedFrequency, 121.5);
    EXPECT_EQ(state.frequencyCode, 4501);
    trackCom();  // differs again: sent again
    ASSERT_EQ(radio.keyEvents.size(), 2u);
    EXPECT_EQ(radio.keyEvents[1].id, ComTuneKeyEvent);
    EXPECT_EQ(radio.keyEvents[1].parameter, 18512u);
    EXPECT_EQ(state.tunedFrequency, 124.35);
}

// The user's retune to 130.0 is first read back into the state. The following drawing then differs
// from record 0's 118.7 and sends a second tuning, which takes.
TEST_F(ComTrackingTest, TheUserTurningTheKnobAwayIsTunedBack) {
    state.selectedIndex = 0;
    trackCom();
    radio.userMhz = 130.0;
    radio.userCode = 5000.0;
    trackCom();
    EXPECT_EQ(state.tunedFrequency, 130.0);
    EXPECT_EQ(state.frequencyCode, 5000);
    trackCom();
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
    // Each case resets the state and the events, then moves the user's radio through 121.5, 121.5
    // and 128.25 with code MHz×100−7000 (121.5 gives 5150). The state is expected to copy it on
    // every drawing, with no key event sent.
    for (const FollowCase& c : cases) {
        state.autoTune = c.autoTune;
        state.selectedIndex = c.selectedIndex;
        state.tunedFrequency = 0.0;
        state.frequencyCode = 0;
        radio.keyEvents.clear();
        for (const double mhz : {121.5, 121.5, 128.25}) {
            radio.userMhz = mhz;
            radio.userCode = mhz * 100.0 - 7000.0;
            trackCom();
            EXPECT_EQ(state.tunedFrequency, mhz) << c.what;
            EXPECT_EQ(state.frequencyCode, static_cast<int32_t>(mhz * 100.0 - 7000.0)) << c.what;
        }
        EXPECT_TRUE(radio.keyEvents.empty()) << c.what;
    }
}

// With nothing selected, the -65536.0 from both reads lands in the state unchanged, the code as
// the int -65536.
TEST_F(ComTrackingTest, AFailedReadOfTheUsersRadioIsUsedUnchanged) {
    state.selectedIndex = -1;
    radio.userMhz = -65536.0;
    radio.userCode = -65536.0;
    trackCom();
    EXPECT_EQ(state.tunedFrequency, -65536.0);
    EXPECT_EQ(state.frequencyCode, -65536);
}

TEST_F(ComTrackingTest, AFailedReadOfTheAircraftsKeyFormSendsNothing) {
    // The key form reads as -65536.0, so the drawing sends no key event, yet the state still moves
    // to 119.25.
    radio.setAircraft(table->records[0].object, 119.25, 11925.0, -65536.0);
    state.selectedIndex = 0;
    state.selectedId = table->records[0].objectId;
    table->records[0].comFrequency = 119.25;
    trackCom();
    EXPECT_TRUE(radio.keyEvents.empty()) << "no key event for a failed read";
    EXPECT_EQ(state.tunedFrequency, 119.25) << "the rest of the step as usual";
}

// The cases pin the conversion: truncation toward zero, NaN to 0, and out-of-range values clamped
// to the int32_t limits. The key parameter is the same int reinterpreted as uint32_t.
TEST_F(ComTrackingTest, IntegerFormsOfAnyDoubleAreDefined) {
    struct IntegerCase {
        double value;
        int32_t expected;
    } const cases[] = {
        {17008.9, 17008},
        {-17008.9, -17008},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {1e300, 2147483647},
        {-std::numeric_limits<double>::infinity(), -2147483647 - 1},
    };
    state.selectedIndex = 0;
    for (const IntegerCase& c : cases) {
        radio.setAircraft(object(0), 118.7, c.value, c.value);
        radio.keyEvents.clear();
        state.tunedFrequency = 0.0;  // differs: the aircraft's frequency is sent
        trackCom();
        ASSERT_EQ(radio.keyEvents.size(), 1u) << c.value;
        EXPECT_EQ(radio.keyEvents[0].parameter, static_cast<uint32_t>(c.expected)) << c.value;
        EXPECT_EQ(state.frequencyCode, c.expected) << c.value;
    }
}

// userFrequencyCode reads the user's code unit once per call and truncates it, so 4501.9 becomes
// 4501.
TEST_F(ComTrackingTest, TheUsersFrequencyCodeAtSetUp) {
    radio.userCode = 4501.9;
    EXPECT_EQ(vistrak::userFrequencyCode(radio), 4501);
    radio.userCode = -65536.0;
    EXPECT_EQ(vistrak::userFrequencyCode(radio), -65536) << "a failed read is taken unchanged";
    const std::vector<std::pair<HostObject, uint32_t>> expectedReads{{nullptr, UnitFrequencyCode},
                                                                     {nullptr, UnitFrequencyCode}};
    EXPECT_EQ(radio.reads, expectedReads);
}

}  // namespace
