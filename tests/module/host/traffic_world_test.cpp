// The host's traffic world: scenario files and their errors, the records laid out where the
// traffic map's binding looks (walked here with the frame's own offsets from the service block),
// the two plain list functions in both conventions through the stack-safe calls, properties,
// counters, the position words, guard bytes, motion, rebuilding and COM tuning by key event.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host_traffic.h"
#include "module_test.h"
#include "panel_host.h"
#include "scenario_world.h"

using namespace panelhost;
using namespace hostlayout;
using moduletest::contains;

namespace {

// Tests the host's scenario-driven traffic world: parsing scenario JSON into a Scenario, the
// frequency and position encodings, and the memory the world lays out behind the services block.
// The fixture loads the version-800 test module with a ScenarioWorld. It then follows pointers
// from the services table with the hostlayout offsets, as the traffic map's binding would, and
// calls the list functions it finds there through callHostFunction0 and callHostFunction1.
// Property reads go through the user object's method table. Tests edit world->scenario() and call
// rebuild, or run host.cycle to apply motion, position words and guard checks.
std::string fixturePath(const std::string& name) { return std::string(FIXTURE_DIR) + "/" + name; }
std::string scenarioPath(const std::string& name) { return std::string(SCENARIO_DIR) + "/" + name; }
// Turns a pointer into a 32-bit word; this cast compiles only where pointers are 32 bits wide,
// which the layout walked here assumes.
uint32_t word(const void* pointer) { return reinterpret_cast<uint32_t>(pointer); }

template <typename T>
T valueAt(uint32_t address, int32_t offset) {
    T value;
    std::memcpy(&value, reinterpret_cast<const void*>(address + static_cast<uint32_t>(offset)),
                sizeof value);
    return value;
}

// Builds an aircraft with fixed texts and flight values, which tests override where they check
// them; the name is the ident plus " name".
Aircraft aircraft(uint32_t id, const char* ident, double latitudeDeg, double longitudeDeg,
                  double altitudeFt) {
    Aircraft a;
    a.objectId = id;
    a.ident = ident;
    a.name = std::string(ident) + " name";
    a.type = "B738";
    a.info1 = "EGLL";
    a.info2 = "KJFK";
    a.latitudeDeg = latitudeDeg;
    a.longitudeDeg = longitudeDeg;
    a.altitudeFt = altitudeFt;
    a.headingDeg = 270.0;
    a.speedKt = 250.0;
    a.comMhz = 121.3;
    return a;
}

// A user near Heathrow and three AI aircraft with plans and frequency records.
Scenario smallScenario() {
    Scenario s;
    s.user = aircraft(1, "USER1", 51.47, -0.46, 1200.0);
    s.user.comMhz = 122.8;
    s.aircraft = {aircraft(101, "BAW123", 51.5, -0.4, 3000.0),
                  aircraft(102, "DLH456", 51.3, -0.1, 9000.0),
                  aircraft(103, "AFR789", 51.6, -0.7, 24000.0)};
    // A plan of three legs with current leg 1; KJFKX is one character too long and reads back cut
    // to KJFK.
    s.aircraft[0].flightPlan = {{"EGLL", "CPT", "KJFKX"}, 1};
    s.aircraft[1].flightPlan = {{"EDDF", "EGLL"}, 0};
    s.aircraft[2].flightPlan = {{}, 0};
    // Each record gives the frequency code, the text, whether a record exists and whether
    // candidate B holds the text. 121300 has a key but no record, and 119725 is read from
    // candidate B.
    s.frequencyRecords = {{122800, "BAW123 KLAX", true, false},
                          {121300, "", false, false},
                          {119725, "DLH456", true, true}};
    return s;
}

// Every test drives a host with a small version-800 test module loaded and a world set; the
// tear-down fails on any host error the test did not expect.
class TrafficWorldTest : public moduletest::ModuleTest {
protected:
    void start(const Scenario& scenario) {
        ASSERT_NO_FATAL_FAILURE(loadModule(fixturePath("host_fixture800.gau"),
                                           std::make_unique<ScenarioWorld>(scenario)));
        world = scenarioWorld();
        // Later pointer walks compare against this world, so the host must hand back the same one
        // it was given.
        ASSERT_EQ(host.trafficWorld(), world);
    }

    // Address of the table inside the services block; the records the map binds to sit at fixed
    // distances before it.
    uint32_t table() { return word(&host.servicesBlock()->table); }
    // The word stored before the table points to the record that holds the list function pointers
    // and the position record.
    uint32_t recordX() { return wordAt(table(), -PanelRecordBeforeTable); }
    // Takes two hops: a pointer stored before the table, then the word at RecordZAt in that
    // record, which leads to the plan and frequency holders.
    uint32_t recordZ() { return wordAt(wordAt(table(), -RecordYBeforeTable), RecordZAt); }
    // Calls the GetUserObject pointer taken from the record, with no argument, as the module
    // would.
    SimObject* userObject() {
        return static_cast<SimObject*>(
            callHostFunction0(reinterpret_cast<HostFunction>(wordAt(recordX(), GetUserObjectAt))));
    }
    // Calls GetNextObject with an objectId; it returns the next object, the end object with id 0
    // after the last aircraft, or null for an id the host does not know.
    SimObject* next(uint32_t objectId) {
        return static_cast<SimObject*>(callHostFunction1(
            reinterpret_cast<HostFunction>(wordAt(recordX(), GetNextObjectAt)), objectId));
    }
    // The objectIds of the host's list as the traffic map walks it, at most `limit` steps; -1
    // stands for a null object.
    std::vector<int64_t> walk(int limit = 10) {
        std::vector<int64_t> ids;
        SimObject* cursor = userObject();
        for (int i = 0; i < limit; ++i) {
            // Each step passes the id of the current object, so an object that repeats makes the
            // walk repeat too, as in the repeatObjectAt case.
            SimObject* following = next(cursor->objectId);
            ids.push_back(following ? static_cast<int64_t>(following->objectId) : -1);
            // Stops at null or at the end object, but still records its id; a plain walk over
            // three aircraft gives four entries ending in 0.
            if (!following || following->objectId == 0) break;
            cursor = following;
        }
        return ids;
    }
    double number(SimObject* object, uint32_t property, uint32_t unit) {
        // Starts from the preset, so a read the host does not serve leaves it in place; the cases
        // below expect 185.0 then.
        double result = NumberReadPreset;
        userObject()->methods->readNumberProperty(object, property, unit, &result);
        return result;
    }
    std::string text(SimObject* object, uint32_t property) {
        char buffer[TextReadBufferSize];
        std::memset(buffer, 0, sizeof buffer);
        // The buffer is zeroed first and the result is cut at the first zero or at the buffer's
        // size, so an unterminated text still yields at most TextReadBufferSize characters.
        userObject()->methods->readTextProperty(object, property, buffer, sizeof buffer);
        return std::string(buffer, strnlen(buffer, sizeof buffer));
    }
    // The 4-character code of leg k of traffic record i's plan.
    std::string legCode(uint32_t i, int32_t k) {
        // Plan table, reached from recordZ through the flight plan holder.
        const uint32_t t = wordAt(wordAt(recordZ(), FlightPlanHolderAt), FlightPlanTableAt);
        // Entry i of the table, PlanEntrySize bytes from the next, points to that aircraft's legs
        // record.
        const uint32_t e = wordAt(t, static_cast<int32_t>(PlanEntriesAt + PlanEntrySize * i));
        const uint32_t l = wordAt(e, PlanLegsRecordAt) + PlanLegsAt;
        const uint32_t a0 = wordAt(l, LegArrayAt);
        // Leg k's code is read as exactly LegCodeLength bytes, without looking for a terminator; k
        // may be -1, and missing legs read as question marks.
        return std::string(reinterpret_cast<const char*>(a0 + LegCodeAt + LegSize * k),
                           LegCodeLength);
    }

    // Set by start; stays null in tests that load the module without a world.
    ScenarioWorld* world = nullptr;
};

// --- Scenario files ------------------------------------------------------------------------

struct BadScenario {
    const char* name;
    const char* json;
    const char* inError;
};

TEST(ScenarioFileTest, BadFilesAreRefusedNamingFileAndFault) {
    const BadScenario cases[] = {
        {"not json", "{\"user\": {", "not valid JSON"},
        {"not an object", "[1, 2]", "must be an object"},
        {"no user", "{\"aircraft\": []}", "needs a \"user\""},
        {"typo at the top", "{\"user\": {}, \"motoin\": true}", "unknown key \"motoin\""},
        {"typo in an aircraft", "{\"user\": {}, \"aircraft\": [{}, {\"headng\": 3}]}",
         "aircraft[1] has an unknown key \"headng\""},
        {"latitude out of range", "{\"user\": {\"latitudeDeg\": 91}}",
         "user.latitudeDeg must lie from -90"},
        {"text where a number goes", "{\"user\": {\"altitudeFt\": \"high\"}}",
         "user.altitudeFt must be a number"},
        {"fractional state code", "{\"user\": {\"stateCode\": 1.5}}",
         "user.stateCode must be a whole number"},
        {"objectId 0", "{\"user\": {\"objectId\": 0}}", "user.objectId must lie from 1"},
        {"duplicate objectId", "{\"user\": {\"objectId\": 5}, \"aircraft\": [{\"objectId\": 5}]}",
         "aircraft[0].objectId 5 is used by another aircraft"},
        {"frequency off the band", "{\"user\": {\"comMhz\": 50}}",
         "user.comMhz must be 0 (no radio) or from 100"},
        {"record with both forms",
         "{\"user\": {}, \"frequencyRecords\": [{\"comMhz\": 122.8, \"code\": 122800, \"text\": "
         "\"A\"}]}",
         "frequencyRecords[0] needs exactly one of"},
        {"record without text", "{\"user\": {}, \"frequencyRecords\": [{\"code\": 122800}]}",
         "needs a \"text\""},
        {"candidate C",
         "{\"user\": {}, \"frequencyRecords\": [{\"code\": 1, \"text\": \"A\", \"candidate\": "
         "\"C\"}]}",
         "candidate must be \"A\" or \"B\""},
        {"unknown convention", "{\"user\": {}, \"hostile\": {\"listCalls\": \"fastcall\"}}",
         "hostile.listCalls must be"},
        {"unknown hostile switch", "{\"user\": {}, \"hostile\": {\"nullGetNext\": true}}",
         "unknown key \"nullGetNext\""},
        {"leg code not a text", "{\"user\": {\"flightPlan\": {\"legs\": [\"EGLL\", 4]}}}",
         "legs[1] must be"},
        {"negative generate count", "{\"user\": {}, \"generate\": {\"count\": -1}}",
         "generate.count must lie"},
    };
    // Each bad text must be refused, and the error must carry the file name given to parseScenario
    // and name the fault.
    for (const BadScenario& c : cases) {
        Scenario scenario;
        std::string error;
        EXPECT_FALSE(parseScenario(c.json, "sky.json", scenario, error)) << c.name;
        EXPECT_TRUE(contains(error, "sky.json: ")) << c.name << ": " << error;
        EXPECT_TRUE(contains(error, c.inError)) << c.name << ": " << error;
    }
    Scenario scenario;
    std::string error;
    // A file that does not exist fails in loadScenarioFile, and the message carries its name.
    EXPECT_FALSE(loadScenarioFile(scenarioPath("no-such-sky.json"), scenario, error));
    EXPECT_TRUE(contains(error, "no-such-sky.json: cannot be read")) << error;
}

TEST(ScenarioFileTest, AFullAircraftReadsIntoEveryField) {
    // One aircraft sets every field and the second is empty, to show the defaults; the hostile
    // block turns on every switch.
    const char* json = R"({
        "motion": true, "secondsPerDrawing": 2.5,
        "user": {"ident": "ME", "comMhz": 122.8},
        "aircraft": [{"objectId": 77, "name": "N", "type": "T", "ident": "I",
                      "info1": "A", "info2": "B", "latitudeDeg": 51.5, "longitudeDeg": -0.5,
                      "altitudeFt": 3500, "auxAltitude": 3400,
                      "headingDeg": -90, "speedKt": 210, "auxValue": 7, "labelSpeedKt": 200,
                      "verticalSpeedFpm": -700, "comMhz": 119.725, "onGround": true, "stateCode": 1,
                      "sizeClass": 31, "textsWithoutTerminator": true,
                      "flightPlan": {"legs": ["EGLL", "DVR"], "currentLeg": 5}},
                     {}],
        "frequencyRecords": [{"comMhz": 119.725, "text": "I", "candidate": "B"},
                             {"code": 0, "noRecord": true}],
        "hostile": {"layoutMarker": 26, "listCalls": "calleePops", "nullGetNextObject": true,
                    "nullAfterObjects": 3, "firstObjectIdZero": true, "repeatObjectAt": 2,
                    "userWithoutMethodTable": true, "tuningTakes": false}
    })";
    Scenario s;
    std::string error;
    ASSERT_TRUE(parseScenario(json, "full.json", s, error)) << error;
    EXPECT_TRUE(s.motion);
    EXPECT_EQ(s.secondsPerDrawing, 2.5);
    // The user was given no objectId, so it gets 1.
    EXPECT_EQ(s.user.objectId, 1u);
    ASSERT_EQ(s.aircraft.size(), 2u);
    const Aircraft& a = s.aircraft[0];
    EXPECT_EQ(a.objectId, 77u);
    EXPECT_EQ(a.name + a.type + a.ident + a.info1 + a.info2, "NTIAB");
    EXPECT_EQ(a.latitudeDeg, 51.5);
    EXPECT_EQ(a.longitudeDeg, -0.5);
    EXPECT_EQ(a.altitudeFt, 3500.0);
    EXPECT_EQ(a.auxAltitude, 3400.0);
    EXPECT_EQ(a.headingDeg, 270.0);  // brought into 0 to 360
    EXPECT_EQ(a.speedKt, 210.0);
    EXPECT_EQ(a.auxValue, 7.0);
    EXPECT_EQ(a.labelSpeedKt, 200.0);
    EXPECT_EQ(a.verticalSpeedFpm, -700.0);
    EXPECT_EQ(a.comMhz, 119.725);
    EXPECT_TRUE(a.onGround);
    EXPECT_EQ(a.stateCode, 1);
    EXPECT_EQ(a.sizeClass, 31);
    EXPECT_TRUE(a.textsWithoutTerminator);
    EXPECT_EQ(a.flightPlan.legCodes, (std::vector<std::string>{"EGLL", "DVR"}));
    EXPECT_EQ(a.flightPlan.currentLeg, 5);
    EXPECT_EQ(s.aircraft[1].objectId, 1000u);  // assigned
    ASSERT_EQ(s.frequencyRecords.size(), 2u);
    // A record given in MHz is stored as its code: 119.725 becomes 119725.
    EXPECT_EQ(s.frequencyRecords[0].code, 119725u);
    EXPECT_TRUE(s.frequencyRecords[0].useCandidateB);
    // A record with noRecord keeps its key but has no record behind it.
    EXPECT_FALSE(s.frequencyRecords[1].hasRecord);
    const HostileSwitches& h = s.hostile;
    EXPECT_EQ(h.layoutMarker, 26u);
    EXPECT_EQ(h.listCalls, ListCallConvention::CalleePops);
    EXPECT_TRUE(h.nullGetNextObject && h.firstObjectIdZero && h.userWithoutMethodTable);
    EXPECT_FALSE(h.tuningTakes);
    EXPECT_EQ(h.nullAfterObjects, 3);
    EXPECT_EQ(h.repeatObjectAt, 2);
}

TEST(ScenarioFileTest, SampleScenariosLoadWithWhatTheyPromise) {
    Scenario s;
    std::string error;
    ASSERT_TRUE(loadScenarioFile(scenarioPath("empty-sky.json"), s, error)) << error;
    EXPECT_TRUE(s.aircraft.empty());

    // The same Scenario is reused; each load must replace the earlier contents, or the counts
    // below would add up.
    ASSERT_TRUE(loadScenarioFile(scenarioPath("crowded-sky.json"), s, error)) << error;
    EXPECT_EQ(s.aircraft.size(), 700u);
    EXPECT_TRUE(s.motion);

    ASSERT_TRUE(loadScenarioFile(scenarioPath("lively-airport.json"), s, error)) << error;
    EXPECT_TRUE(s.motion);
    EXPECT_GE(s.aircraft.size(), 25u);
    // Counts the aircraft that match a predicate, so each check below asks only for a minimum of a
    // kind.
    auto count = [&](auto predicate) {
        return std::count_if(s.aircraft.begin(), s.aircraft.end(), predicate);
    };
    EXPECT_GE(count([](const Aircraft& a) { return a.onGround; }), 3);
    EXPECT_GE(count([](const Aircraft& a) { return a.stateCode == 1; }), 2);
    EXPECT_GE(count([](const Aircraft& a) { return a.altitudeFt > 10000.0; }), 3);
    EXPECT_GE(count([](const Aircraft& a) { return !a.onGround && a.altitudeFt < 10000.0; }), 1);
    EXPECT_GE(count([](const Aircraft& a) { return a.headingDeg >= 270.0; }), 1);
    EXPECT_GE(count([](const Aircraft& a) { return a.headingDeg < 90.0; }), 1);
    // One aircraft shares the user's frequency, and the record of that frequency names it.
    const uint32_t userCode = frequencyCode(s.user.comMhz);
    auto record = std::find_if(s.frequencyRecords.begin(), s.frequencyRecords.end(),
                               [&](const FrequencyRecord& r) { return r.code == userCode; });
    ASSERT_NE(record, s.frequencyRecords.end());
    EXPECT_EQ(count([&](const Aircraft& a) {
                  // The first six characters of the record's text must appear in the ident of
                  // exactly one aircraft on the user's frequency.
                  return frequencyCode(a.comMhz) == userCode &&
                         contains(a.ident, record->text.substr(0, 6));
              }),
              1);
}

struct FrequencyCase {
    const char* name;
    double comMhz;
    uint32_t code;
    uint32_t bcd;
    double tunedMhz;  // what the BCD form tunes back to
};

TEST(ScenarioFileTest, FrequencyEncodings) {
    // The code is the frequency in kHz. The BCD form keeps the four digits after the leading 1 and
    // drops the last one, so 122.825 gives 0x2282, which tunes back to the 25 kHz channel 122.825.
    // A BCD word of 0 tunes to 100.0 although the code is 0.
    const FrequencyCase cases[] = {
        {"122.8", 122.8, 122800, 0x2280, 122.8},
        {"118.0", 118.0, 118000, 0x1800, 118.0},
        {"25 kHz channel .825", 122.825, 122825, 0x2282, 122.825},
        {"25 kHz channel .975", 136.975, 136975, 0x3697, 136.975},
        {"no radio", 0.0, 0, 0, 100.0},
    };
    for (const FrequencyCase& c : cases) {
        EXPECT_EQ(frequencyCode(c.comMhz), c.code) << c.name;
        EXPECT_EQ(frequencyBcd(c.comMhz), c.bcd) << c.name;
        double tuned = -1.0;
        EXPECT_TRUE(frequencyFromBcd(c.bcd, tuned)) << c.name;
        EXPECT_EQ(tuned, c.tunedMhz) << c.name;
    }
    double tuned = -1.0;
    EXPECT_FALSE(frequencyFromBcd(0x22A0, tuned));   // a nibble that is no digit
    EXPECT_FALSE(frequencyFromBcd(0x12280, tuned));  // five digits
}

// --- The layout, walked as the traffic map walks it ----------------------------------------

TEST_F(TrafficWorldTest, BindingLeadsToTheRecords) {
    start(smallScenario());
    // Without hostile switches, the word before the table holds TrafficLayoutMarker.
    EXPECT_EQ(wordAt(table(), -LayoutMarkerBeforeTable), TrafficLayoutMarker);
    SimObject* user = userObject();
    ASSERT_EQ(user, world->userObject());
    EXPECT_EQ(user->objectId, 1u);
    EXPECT_EQ(user->stateBlock, world->userStateBlock());
    ASSERT_NE(user->methods, nullptr);
    // The position record's pointer plus PositionWordsAt must land on the world's own position
    // words, so what the module writes there reaches the world.
    EXPECT_EQ(wordAt(recordX(), PositionRecordAt) + PositionWordsAt, word(world->positionWords()));
    EXPECT_EQ(walk(), (std::vector<int64_t>{101, 102, 103, 0}));
    // After the last aircraft the list answers with the end object, whose id is 0.
    EXPECT_EQ(next(103), world->endObject());
    EXPECT_EQ(next(999), nullptr);  // an id the host does not know

    // Plans: from and to codes as the map takes them; a missing leg reads as '?'s.
    const struct {
        const char* name;
        uint32_t record;
        int32_t leg;
        const char* code;
    } legs[] = {{"first leg", 0, 0, "EGLL"},        {"short code", 0, 1, "CPT"},
                {"long code cut", 0, 2, "KJFK"},    {"other plan", 1, 1, "EGLL"},
                {"no legs: leg -1", 2, -1, "????"}, {"no legs: leg 0", 2, 0, "????"},
                {"past the last", 0, 3, "????"},    {"record without aircraft", 5, 0, "????"}};
    for (const auto& l : legs)
        EXPECT_EQ(legCode(l.record, l.leg), std::string(l.code, 4)) << l.name;
    const uint32_t t = wordAt(wordAt(recordZ(), FlightPlanHolderAt), FlightPlanTableAt);
    const uint32_t l0 = wordAt(wordAt(t, PlanEntriesAt), PlanLegsRecordAt) + PlanLegsAt;
    // Plan 0 was built with current leg 1 and three legs.
    EXPECT_EQ(wordAt(l0, CurrentLegAt), 1u);
    EXPECT_EQ(wordAt(l0, LegCountAt), 3u);
    // Entry 619 is already filled although there are only three aircraft, so the table has room
    // for 620 entries.
    EXPECT_NE(wordAt(t, PlanEntriesAt + PlanEntrySize * 619), 0u);  // room for a full table

    // Frequency records: key, record, chosen candidate's text.
    const uint32_t f = wordAt(wordAt(recordZ(), FrequencyHolderAt), FrequencyListAt);
    ASSERT_EQ(wordAt(f, FrequencyPairCountAt), 3u);
    const uint32_t pairs = wordAt(f, FrequencyPairsAt);
    auto chosenText = [&](int pair) -> std::string {
        // Pairs are 8 bytes apart: the code at +0 and a pointer at +4 to a holder whose record
        // pointer is zero when no record exists.
        const uint32_t q = wordAt(wordAt(pairs, 8 * pair + 4), FrequencyRecordAt);
        if (q == 0) return "(no record)";
        uint32_t candidate = wordAt(q, CandidateAAt);
        // Candidate A is read unless its in-use word is set, in which case B holds the text.
        if (wordAt(candidate, CandidateInUseAt) != 0) candidate = wordAt(q, CandidateBAt);
        return reinterpret_cast<const char*>(candidate + CandidateTextAt);
    };
    EXPECT_EQ(wordAt(pairs, 0), 122800u);
    EXPECT_EQ(chosenText(0), "BAW123 KLAX");
    EXPECT_EQ(wordAt(pairs, 8), 121300u);
    EXPECT_EQ(chosenText(1), "(no record)");
    EXPECT_EQ(wordAt(pairs, 16), 119725u);
    EXPECT_EQ(chosenText(2), "DLH456");
    EXPECT_EQ(wordAt(pairs, 24), 0u);  // a zero key after the last pair
}

struct ConventionCase {
    const char* name;
    ListCallConvention convention;
};

TEST_F(TrafficWorldTest, ListFunctionsOfBothConventionsKeepTheCallersStack) {
    start(smallScenario());
    const ConventionCase cases[] = {{"caller pops", ListCallConvention::CallerPops},
                                    {"callee pops", ListCallConvention::CalleePops}};
    for (const ConventionCase& c : cases) {
        // Both functions of the chosen convention are called directly before rebuild installs
        // them.
        void* getUser = ScenarioWorld::getUserObjectFunction(c.convention);
        void* getNext = ScenarioWorld::getNextObjectFunction(c.convention);
        // Many calls in a row: a stack that drifted by 4 bytes per call would not survive.
        for (int i = 0; i < 1000; ++i) {
            ASSERT_EQ(callHostFunction0(getUser), world->userObject()) << c.name;
            ASSERT_EQ(callHostFunction1(getNext, 101), world->aiObject(1)) << c.name;
        }
        // Installing the convention through rebuild must put that GetNextObject into the record
        // the map reads.
        world->scenario().hostile.listCalls = c.convention;
        std::string error;
        ASSERT_TRUE(world->rebuild(error)) << error;
        EXPECT_EQ(wordAt(recordX(), GetNextObjectAt), word(getNext)) << c.name;
        EXPECT_EQ(walk(), (std::vector<int64_t>{101, 102, 103, 0})) << c.name;
    }
    // The conventions must have distinct functions, or the loop above would test one function
    // twice.
    EXPECT_NE(ScenarioWorld::getNextObjectFunction(ListCallConvention::CallerPops),
              ScenarioWorld::getNextObjectFunction(ListCallConvention::CalleePops));
}

struct HostileListCase {
    const char* name;
    // Applied to freshly reset switches before each rebuild.
    void (*set)(HostileSwitches&);
    std::vector<int64_t> walk;  // -1: null
};

TEST_F(TrafficWorldTest, HostileSwitchesShapeTheList) {
    Scenario scenario = smallScenario();
    start(scenario);
    const HostileListCase cases[] = {
        {"plain", [](HostileSwitches&) {}, {101, 102, 103, 0}},
        {"null after 0", [](HostileSwitches& h) { h.nullAfterObjects = 0; }, {-1}},
        {"null after 2", [](HostileSwitches& h) { h.nullAfterObjects = 2; }, {101, 102, -1}},
        {"first id 0", [](HostileSwitches& h) { h.firstObjectIdZero = true; }, {0}},
        {"repeat AI 1", [](HostileSwitches& h) { h.repeatObjectAt = 1; }, {101, 102, 102, 102}},
    };
    for (const HostileListCase& c : cases) {
        // Reset before each case so that a switch from an earlier case does not carry over.
        world->scenario().hostile = HostileSwitches{};
        c.set(world->scenario().hostile);
        std::string error;
        ASSERT_TRUE(world->rebuild(error)) << error;
        // walk(4) stops after four entries, which keeps the endless list of the repeat case
        // finite.
        EXPECT_EQ(walk(4), c.walk) << c.name;
    }
    world->scenario().hostile = HostileSwitches{};
    world->scenario().hostile.nullGetNextObject = true;
    world->scenario().hostile.layoutMarker = 7;
    world->scenario().hostile.userWithoutMethodTable = true;
    std::string error;
    ASSERT_TRUE(world->rebuild(error)) << error;
    // nullGetNextObject leaves the function slot empty.
    EXPECT_EQ(wordAt(recordX(), GetNextObjectAt), 0u);
    EXPECT_EQ(wordAt(table(), -LayoutMarkerBeforeTable), 7u);
    // With userWithoutMethodTable the first word of the user object is zero.
    EXPECT_EQ(wordAt(word(userObject()), 0), 0u);
}

TEST_F(TrafficWorldTest, ManyObjectsAllReachable) {
    Scenario scenario = smallScenario();
    // 700 generated aircraft join the three given ones; the other values are the generator's
    // settings, which are not checked here.
    scenario.generate = {700, 3, 40.64, -73.78, 80.0};
    start(scenario);
    const std::vector<int64_t> ids = walk(1000);
    // 703 aircraft plus the end object's 0.
    ASSERT_EQ(ids.size(), 704u);
    EXPECT_EQ(ids.back(), 0);
    EXPECT_EQ(world->scenario().aircraft.size(), 703u);
}

// --- Properties ----------------------------------------------------------------------------

struct NumberCase {
    const char* name;
    uint32_t property;
    uint32_t unit;
    double value;
};

TEST_F(TrafficWorldTest, NumberPropertiesInTheirUnits) {
    Scenario scenario = smallScenario();
    // Only aircraft 1 gets these values; its latitude, longitude and altitude stay 51.3, -0.1 and
    // 9000 ft from smallScenario.
    Aircraft& a = scenario.aircraft[1];
    a.auxAltitude = 8800.0;
    a.headingDeg = 123.0;
    a.speedKt = 240.0;
    a.labelSpeedKt = 230.0;
    a.auxValue = 42.0;
    a.verticalSpeedFpm = -1500.0;
    a.comMhz = 122.825;
    a.onGround = true;
    a.stateCode = 1;
    a.sizeClass = 31;
    start(scenario);
    SimObject* object = world->aiObject(1);
    // The latitude and longitude rows expect radians, so their degrees are converted here.
    const double radiansPerDegree = std::acos(-1.0) / 180.0;
    const NumberCase cases[] = {
        {"latitude", 42, 40, 51.3 * radiansPerDegree},
        {"longitude", 43, 40, -0.1 * radiansPerDegree},
        {"on ground", 63, 30, 1.0},
        {"altitude ft", 44, 7, 9000.0},
        {"altitude m", 44, 30, 9000.0 * 0.3048},
        {"aux altitude", 62, 7, 8800.0},
        {"heading", 47, 42, 123.0},
        {"speed", 23, 59, 240.0},
        {"label speed", 20, 59, 230.0},
        {"aux value", 26, 63, 42.0},
        {"vertical speed", 36, 57, -1500.0},
        {"COM MHz", 777, 112, 122.825},
        {"COM code", 777, 113, 122825.0},
        {"COM BCD", 777, 114, 0x2282},
        {"state code", 882, 30, 1.0},
        {"size class", 873, 30, 31.0},
        {"unknown unit: preset stays", 44, 99, 185.0},
        {"unknown property: preset stays", 5, 30, 185.0},
    };
    world->resetCounters();
    for (const NumberCase& c : cases)
        EXPECT_DOUBLE_EQ(number(object, c.property, c.unit), c.value) << c.name;
    // The two unknown cases still count as reads: 18 in all, 2 of them unknown; property 777 was
    // read in three units.
    EXPECT_EQ(world->counters().unknownNumberReads, 2);
    EXPECT_EQ(world->counters().numberReads, 18);
    EXPECT_EQ(world->counters().numberReadsByProperty.at(777), 3);
    EXPECT_EQ(world->counters().numberReadsByPropertyAndUnit.at({44, 30}), 1);
    // The user object answers for the user.
    EXPECT_DOUBLE_EQ(number(world->userObject(), 777, 112), 122.8);
}

TEST_F(TrafficWorldTest, TextsLongAndUnterminated) {
    Scenario scenario = smallScenario();
    // A name of exactly 255 characters fits with its terminator; a type of 300 does not.
    scenario.aircraft[0].name = std::string(255, 'N');
    scenario.aircraft[0].type = std::string(300, 'T');
    scenario.aircraft[1].textsWithoutTerminator = true;
    start(scenario);
    EXPECT_EQ(text(world->aiObject(0), 880), std::string(255, 'N'));
    EXPECT_EQ(text(world->aiObject(0), 852), std::string(255, 'T'));  // cut with its terminator
    EXPECT_EQ(text(world->aiObject(0), 855), "BAW123");
    EXPECT_EQ(text(world->aiObject(0), 856), "EGLL");
    EXPECT_EQ(text(world->aiObject(0), 857), "KJFK");
    // 256 non-zero bytes and not one byte more.
    char buffer[TextReadBufferSize + 16];
    std::memset(buffer, 0, sizeof buffer);
    // The size passed is TextReadBufferSize while the buffer has 16 bytes more, so a write past
    // the stated size would show in those zeros.
    world->userObject()->methods->readTextProperty(world->aiObject(1), 855, buffer,
                                                   TextReadBufferSize);
    // With textsWithoutTerminator the whole stated size is filled with non-zero bytes after the
    // ident.
    EXPECT_EQ(std::count(buffer, buffer + TextReadBufferSize, '\0'), 0);
    EXPECT_EQ(std::string(buffer, 6), "DLH456");
    EXPECT_EQ(std::count(buffer + TextReadBufferSize, buffer + sizeof buffer, '\0'), 16);
    // An unknown text property leaves the buffer alone.
    std::memset(buffer, 'q', sizeof buffer);
    world->resetCounters();
    // Property 999 is unknown but still counts as a text read.
    world->userObject()->methods->readTextProperty(world->aiObject(0), 999, buffer,
                                                   TextReadBufferSize);
    EXPECT_EQ(buffer[0], 'q');
    EXPECT_EQ(world->counters().unknownTextReads, 1);
    EXPECT_EQ(world->counters().textReads, 1);
}

TEST_F(TrafficWorldTest, CountersCountAndReset) {
    start(smallScenario());
    world->resetCounters();
    walk();
    text(world->aiObject(0), 880);
    text(world->aiObject(0), 855);
    number(world->aiObject(0), 42, 40);
    const TrafficCounters& c = world->counters();
    EXPECT_EQ(c.getUserObjectCalls, 4);  // walk() and each read fetch the user object once
    EXPECT_EQ(c.getNextObjectCalls, 4);  // n + 1 for three aircraft
    EXPECT_EQ(c.textReads, 2);
    EXPECT_EQ(c.textReadsByProperty.at(855), 1);
    EXPECT_EQ(c.numberReads, 1);
    EXPECT_EQ(c.numberReadsByProperty.at(42), 1);
    // resetCounters must bring every counter checked here back to zero.
    world->resetCounters();
    EXPECT_EQ(world->counters().getNextObjectCalls + world->counters().textReads +
                  world->counters().numberReads,
              0);
}

// --- Position words, state blocks, guards --------------------------------------------------

struct PlaceCase {
    const char* name;
    GeoPosition place;
};

TEST(PositionWordsTest, RoundTripAndKnownWords) {
    const PlaceCase cases[] = {
        {"origin", {0.0, 0.0, 0.0}},
        {"Heathrow", {51.4706, -0.461941, 83.0}},
        {"Sydney at altitude", {-33.946, 151.177, 35000.0}},
        {"near the pole and the date line", {89.99, 179.999, 41000.0}},
        {"just east of 180 west", {-45.0, -179.999, 1500.5}},
        {"below sea level", {31.5, 35.4, -1300.0}},
    };
    for (const PlaceCase& c : cases) {
        // Encoding then decoding must come back within 1e-9 degrees and 1e-6 ft, near the pole,
        // across 180 degrees and below sea level.
        const std::array<uint32_t, 6> words = encodePositionWords(c.place);
        const GeoPosition back = decodePositionWords(words.data());
        EXPECT_NEAR(back.latitudeDeg, c.place.latitudeDeg, 1e-9) << c.name;
        EXPECT_NEAR(back.longitudeDeg, c.place.longitudeDeg, 1e-9) << c.name;
        EXPECT_NEAR(back.altitudeFt, c.place.altitudeFt, 1e-6) << c.name;
    }
    // One degree north is 111130.5556 m; 90 degrees east a quarter of 2^64; 1 m is 2^32.
    const std::array<uint32_t, 6> words = encodePositionWords({1.0, 90.0, 1.0 / 0.3048});
    // Words 0 and 1 are the low and high halves of a signed 64-bit latitude, in metres times 2^32.
    const int64_t latitude = static_cast<int64_t>(static_cast<uint64_t>(words[1]) << 32 | words[0]);
    EXPECT_NEAR(static_cast<double>(latitude) / 4294967296.0, 111130.5556, 1e-3);
    EXPECT_EQ(words[2], 0u);
    // 90 degrees east is a quarter of 2^64, so the high longitude word is 0x40000000 and the low
    // word is 0.
    EXPECT_EQ(words[3], 0x40000000u);
    EXPECT_EQ(words[4], 0u);
    // 1/0.3048 ft is 1 m, which is 2^32: low altitude word 0, high word 1.
    EXPECT_EQ(words[5], 1u);
    // West is negative, low word first.
    const std::array<uint32_t, 6> west = encodePositionWords({0.0, -90.0, 0.0});
    EXPECT_EQ(west[2], 0u);
    // -90 degrees is the two's complement of a quarter turn.
    EXPECT_EQ(west[3], 0xC0000000u);
    // Feet per minute over 0.768946875, cut toward zero.
    EXPECT_EQ(verticalSpeedWord(1000.0), 1300);
    EXPECT_EQ(verticalSpeedWord(-1000.0), -1300);
    EXPECT_EQ(verticalSpeedWord(0.768946875 * 2.5), 2);
    EXPECT_EQ(verticalSpeedWord(0.0), 0);
}

TEST_F(TrafficWorldTest, StateBlocksHoldPositionAndPattern) {
    start(smallScenario());
    // expectedStateBlock is given the aircraft's number counted from 1, which is i + 1.
    for (size_t i = 0; i < 3; ++i) {
        const Aircraft& a = world->scenario().aircraft[i];
        const uint8_t* block = world->aiStateBlock(i);
        EXPECT_EQ(world->aiObject(i)->stateBlock, block);
        const std::vector<uint8_t> expected = world->expectedStateBlock(a, i + 1);
        ASSERT_EQ(expected.size(), StateBlockSize);
        EXPECT_EQ(std::memcmp(block, expected.data(), StateBlockSize), 0) << "AI " << i;
        const std::array<uint32_t, 6> words =
            encodePositionWords({a.latitudeDeg, a.longitudeDeg, a.altitudeFt});
        // The six position words inside each block must equal a fresh encoding of the aircraft's
        // place.
        EXPECT_EQ(std::memcmp(block + ObjectPositionWordsAt, words.data(), sizeof words), 0)
            << "AI " << i;
        EXPECT_DOUBLE_EQ(valueAt<double>(word(block), LatitudeRadiansAt),
                         a.latitudeDeg * std::acos(-1.0) / 180.0);
        EXPECT_DOUBLE_EQ(valueAt<double>(word(block), LongitudeRadiansAt),
                         a.longitudeDeg * std::acos(-1.0) / 180.0);
        EXPECT_EQ(valueAt<int32_t>(word(block), VerticalSpeedAt),
                  verticalSpeedWord(a.verticalSpeedFpm));
    }
    // Blocks differ from one aircraft to the next outside their fields.
    EXPECT_NE(world->aiStateBlock(0)[2000], world->aiStateBlock(1)[2000]);
    EXPECT_NE(world->userStateBlock()[2000], world->aiStateBlock(0)[2000]);
}

TEST_F(TrafficWorldTest, UserPositionFollowsTheWordsTheModuleWrites) {
    start(smallScenario());
    host.installGauge();
    const GeoPosition target{48.3538, 11.7861, 5000.0};
    const std::array<uint32_t, 6> words = encodePositionWords(target);
    std::memcpy(world->positionWords(), words.data(), sizeof words);  // as the gauge's JUMP would
    // Word 6 gets a value beside the position; the rebuild below must leave it as it is.
    world->positionWords()[6] = 0x020F21E8;
    // The world reads the words back during the cycle and moves the user to the target.
    host.cycle();
    EXPECT_NEAR(world->userPosition().latitudeDeg, target.latitudeDeg, 1e-9);
    EXPECT_NEAR(world->userPosition().longitudeDeg, target.longitudeDeg, 1e-9);
    EXPECT_NEAR(world->userPosition().altitudeFt, target.altitudeFt, 1e-6);
    const double radiansPerDegree = std::acos(-1.0) / 180.0;
    EXPECT_NEAR(number(userObject(), 42, 40), target.latitudeDeg * radiansPerDegree, 1e-12);
    EXPECT_NEAR(number(userObject(), 43, 40), target.longitudeDeg * radiansPerDegree, 1e-12);
    EXPECT_NEAR(number(userObject(), 44, 7), target.altitudeFt, 1e-6);
    // A rebuild keeps the user's records in place, the new position and words 6 to 8.
    SimObject* userBefore = world->userObject();
    uint32_t* positionBefore = world->positionWords();
    std::string error;
    ASSERT_TRUE(world->rebuild(error)) << error;
    EXPECT_EQ(world->userObject(), userBefore);
    EXPECT_EQ(world->positionWords(), positionBefore);
    EXPECT_EQ(std::memcmp(world->positionWords(), words.data(), sizeof words), 0);
    EXPECT_EQ(world->positionWords()[6], 0x020F21E8u);
}

TEST_F(TrafficWorldTest, GuardBytesCatchWritesOutsideTheRecords) {
    start(smallScenario());
    host.installGauge();
    world->userStateBlock()[StateBlockSize + 3] = 1;  // past the user's block
    world->aiStateBlock(2)[-1] = 1;                   // before AI 2's block
    world->aiStateBlock(1)[500] ^= 0xFF;  // inside AI 1's block, which only the host writes
    world->positionRecord()[PositionWordsAt - 1] ^= 0xFF;  // beside the nine words
    world->positionRecord()[PositionRecordSize] = 1;       // past the position record
    world->userStateBlock()[VerticalSpeedAt] ^= 0xFF;  // the user's block is the module's to write
    world->positionWords()[8] ^= 1;                    // and so are the nine words
    // The guard check runs in the cycle. Writes to the module's own regions, the user's block and
    // the nine words, raise no error, so five errors are expected.
    host.cycle();
    const std::vector<std::string> expected = {
        "state block of the user: write past its end",
        "state block of AI 2: write before its start", "state block of AI 1: byte 500 changed",
        "position record: byte 1375 changed", "position record: write past its end"};
    for (const std::string& error : expected) expectHostError(error);
    EXPECT_EQ(host.errors().size(), expected.size());
    // Each is reported once: the guards are laid again.
    host.cycle();
    EXPECT_EQ(host.errors().size(), expected.size());
}

TEST_F(TrafficWorldTest, MotionMovesAircraftAndTheirStateBlocks) {
    Scenario scenario = smallScenario();
    scenario.motion = true;
    // One drawing covers 60 seconds, so 60 kt moves one nautical mile, 1/60 degree of longitude at
    // the equator, and 500 ft/min climbs 500 ft.
    scenario.secondsPerDrawing = 60.0;
    scenario.aircraft[0] = aircraft(101, "EAST", 0.0, 10.0, 10000.0);
    scenario.aircraft[0].headingDeg = 90.0;
    scenario.aircraft[0].speedKt = 60.0;  // one nautical mile a drawing
    scenario.aircraft[0].verticalSpeedFpm = 500.0;
    scenario.aircraft[1].stateCode = 1;    // inactive aircraft stay
    scenario.aircraft[2].onGround = true;  // taxiing: moves, keeps its altitude
    scenario.aircraft[2].speedKt = 15.0;
    scenario.aircraft[2].verticalSpeedFpm = 300.0;
    start(scenario);
    host.installGauge();
    const Aircraft before1 = world->scenario().aircraft[1];
    const Aircraft before2 = world->scenario().aircraft[2];
    // Two cycles: the east-bound aircraft gains 2/60 degree of longitude and 1000 ft, reaching
    // 11000 ft.
    host.cycle();
    host.cycle();
    const Aircraft& east = world->scenario().aircraft[0];
    EXPECT_NEAR(east.latitudeDeg, 0.0, 1e-9);
    EXPECT_NEAR(east.longitudeDeg, 10.0 + 2.0 / 60.0, 1e-4);
    EXPECT_NEAR(east.altitudeFt, 11000.0, 1e-9);
    EXPECT_EQ(world->scenario().aircraft[1].latitudeDeg, before1.latitudeDeg);
    EXPECT_NE(world->scenario().aircraft[2].latitudeDeg, before2.latitudeDeg);
    EXPECT_EQ(world->scenario().aircraft[2].altitudeFt, before2.altitudeFt);
    // The state block follows the moved aircraft, so it matches a block built fresh from its new
    // values.
    const std::vector<uint8_t> expected = world->expectedStateBlock(east, 1);
    EXPECT_EQ(std::memcmp(world->aiStateBlock(0), expected.data(), StateBlockSize), 0);
    EXPECT_NEAR(number(world->aiObject(0), 43, 40), (10.0 + 2.0 / 60.0) * std::acos(-1.0) / 180.0,
                1e-6);

    // With motion off, a further cycle leaves positions where they were.
    world->scenario().motion = false;
    host.cycle();
    EXPECT_NEAR(world->scenario().aircraft[0].longitudeDeg, 10.0 + 2.0 / 60.0, 1e-4);
}

TEST_F(TrafficWorldTest, RebuildFollowsAnEditedList) {
    start(smallScenario());
    Scenario& s = world->scenario();
    // Swapping the first and third, dropping the middle one and adding one with id 0 leaves 103,
    // 101 and a new aircraft that is given 1000.
    std::swap(s.aircraft[0], s.aircraft[2]);
    s.aircraft.erase(s.aircraft.begin() + 1);
    s.aircraft.push_back(aircraft(0, "NEW1", 51.0, 0.0, 5000.0));
    std::string error;
    ASSERT_TRUE(world->rebuild(error)) << error;
    EXPECT_EQ(walk(), (std::vector<int64_t>{103, 101, 1000, 0}));
    EXPECT_EQ(legCode(1, 0), "EGLL");     // the plan moved with its aircraft
    s.aircraft.push_back(s.aircraft[0]);  // a duplicate id is refused and nothing changes
    EXPECT_FALSE(world->rebuild(error));
    EXPECT_TRUE(contains(error, "aircraft[3].objectId 103 is used by another aircraft")) << error;
    EXPECT_EQ(walk(), (std::vector<int64_t>{103, 101, 1000, 0}));
}

// --- COM tuning and the host's floating point ------------------------------------------------

TEST_F(TrafficWorldTest, KeyEventTunesTheUsersRadio) {
    start(smallScenario());
    // 0x1972 is 119.72 in BCD and tunes to the 25 kHz channel 119.725.
    host.services()->SendKeyEvent(ComTuneKeyEvent, 0x1972);
    EXPECT_EQ(world->userComMhz(), 119.725);
    EXPECT_EQ(number(userObject(), 777, 113), 119725.0);
    host.services()->SendKeyEvent(ComTuneKeyEvent + 1, 0x2280);  // another key: the radio stays
    EXPECT_EQ(world->userComMhz(), 119.725);

    world->scenario().hostile.tuningTakes = false;
    host.services()->SendKeyEvent(ComTuneKeyEvent, 0x2280);
    EXPECT_EQ(world->userComMhz(), 119.725);
    // Only ComTuneKeyEvent events count, the refused one included; the host's own list keeps all
    // three key events.
    EXPECT_EQ(world->counters().comTuningEvents, 2);
    EXPECT_EQ(host.keyEvents().size(), 3u);

    world->scenario().hostile.tuningTakes = true;
    // 0x22F0 holds the nibble F, which is no decimal digit, so the radio stays.
    host.services()->SendKeyEvent(ComTuneKeyEvent, 0x22F0);
    EXPECT_EQ(world->userComMhz(), 119.725);
    host.installGauge();  // the event after the key event reports it
    expectHostError("key event 65707 with parameter 0x000022F0, which is no BCD frequency");
}

TEST_F(TrafficWorldTest, HostRunsModulesInDoublePrecision) {
    start(smallScenario());
    uint16_t controlWord = 0;
    __asm__ volatile("fnstcw %0" : "=m"(controlWord));
    // 0x027F is the x87 control word with every exception masked, rounding to nearest and 53-bit
    // precision; 0x037F differs only in selecting 64-bit precision.
    EXPECT_EQ(controlWord, 0x027F);
    host.installGauge();
    const uint16_t extended = 0x037F;
    // The test switches to extended precision between calls, and the host must set double
    // precision again before running the module.
    __asm__ volatile("fldcw %0" : : "m"(extended));
    host.cycle();
    __asm__ volatile("fnstcw %0" : "=m"(controlWord));
    EXPECT_EQ(controlWord, 0x027F);
}

TEST_F(TrafficWorldTest, WithoutAWorldTheWordsStayUnset) {
    EXPECT_EQ(host.trafficWorld(), nullptr);
    ASSERT_NO_FATAL_FAILURE(loadModule(fixturePath("host_fixture800.gau")));
    // Without a ScenarioWorld, the three words the world would fill keep their zero.
    EXPECT_EQ(host.servicesBlock()->wordMinus48, 0u);
    EXPECT_EQ(host.servicesBlock()->wordMinus44, 0u);
    EXPECT_EQ(host.servicesBlock()->wordMinus28, 0u);
}

}  // namespace
