// The traffic table rebuilt from a fake host: reading order and counts, the ends of the host's
// list, the waypoint codes, the cut texts, and the radio match.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fake_traffic_source.h"
#include "map_geometry.h"
#include "position_text.h"
#include "traffic_table.h"

namespace {

using vistrak::TrafficRecord;
using vistrak::TrafficTable;

// The table is large (620 records); tests keep it on the heap.
std::unique_ptr<TrafficTable> emptyTable() { return std::make_unique<TrafficTable>(); }

// Builds the log entry the fake is expected to record for a number read; numberRead(7, 42, 40)
// gives "number 7 42/40".
std::string numberRead(uint32_t id, uint32_t property, uint32_t unit) {
    return "number " + std::to_string(id) + " " + std::to_string(property) + "/" +
           std::to_string(unit);
}

// Builds the log entry expected for a text read; textRead(7, 880) gives "text 7 880".
std::string textRead(uint32_t id, uint32_t property) {
    return "text " + std::to_string(id) + " " + std::to_string(property);
}

// ---------------------------------------------------------------------------------------------
// Reading order and counts

TEST(TrafficRefresh, ReadsTheUserThenEachObjectInItsOrderThenThePlans) {
    // The expected order is the user's two position numbers, one list step from the user, then for
    // each object its five texts, its twelve numbers and the list step that names it, and last one
    // plan read per record index.
    FakeTrafficSource host;
    host.add(7);
    host.add(9);
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);

    std::vector<std::string> expected = {numberRead(host.user.id, 42, 40),
                                         numberRead(host.user.id, 43, 40),
                                         "next " + std::to_string(host.user.id)};
    // After object 9 the fake's list has ended, so "next 9" is the last list step and no third
    // object is read.
    for (uint32_t id : {7u, 9u}) {
        for (uint32_t property : {880u, 852u, 855u, 856u, 857u})
            expected.push_back(textRead(id, property));
        // The twelve number reads, each a property and unit pair, in the order the refresh makes
        // them; 777/112 comes before 882/30.
        const std::pair<uint32_t, uint32_t> numbers[] = {{42, 40}, {43, 40}, {63, 30},   {44, 7},
                                                         {62, 7},  {47, 42}, {23, 59},   {26, 63},
                                                         {20, 59}, {36, 57}, {777, 112}, {882, 30}};
        for (const auto& [property, unit] : numbers)
            expected.push_back(numberRead(id, property, unit));
        expected.push_back("next " + std::to_string(id));
    }
    expected.push_back("plan 0");
    expected.push_back("plan 1");
    EXPECT_EQ(host.log, expected);
    // lastIndex is the record count less one: two records give 1, and an empty table gives -1.
    EXPECT_EQ(vistrak::lastIndex(*table), 1);
}

struct CountRow {
    const char* name;
    int listed;         // objects in the host's list before its end
    // Either listed, or, past 620, the last index the capacity allows.
    int32_t lastIndex;  // the table's last record afterwards
};

TEST(TrafficRefresh, NAircraftTakeNPlusOneListCallsFiveNTextsAndTwelveNPlusTwoNumbers) {
    // The last two rows bracket the capacity: 620 listed objects fill the table exactly, and 700
    // stop at the same last index 619.
    const CountRow rows[] = {
        {"no aircraft", 0, -1},
        {"one aircraft", 1, 0},
        {"three aircraft", 3, 2},
        {"a full table", 620, 619},
        {"more than a table holds", 700, 619},
    };
    for (const CountRow& row : rows) {
        SCOPED_TRACE(row.name);
        FakeTrafficSource host;
        host.addMany(row.listed);
        auto table = emptyTable();
        vistrak::refreshTrafficTable(*table, host);
        // n is taken from the expected last index, not from row.listed, so the 700 row counts the
        // 620 records read: 621 list calls, 3100 text reads and 7442 number reads.
        const int n = row.lastIndex + 1;
        EXPECT_EQ(vistrak::lastIndex(*table), row.lastIndex);
        // One list call from the user plus one from each record; the last call meets the end of
        // the list or an object the full table refuses.
        EXPECT_EQ(host.nextCalls, static_cast<size_t>(n + 1));
        EXPECT_EQ(host.textReads, 5 * n);
        // The two extra number reads are the user's latitude and longitude, read once per refresh.
        EXPECT_EQ(host.numberReads, 12 * n + 2);
    }
}

TEST(TrafficRefresh, EachListCallNamesTheObjectBeforeIt) {
    FakeTrafficSource host;
    host.add(0x11);
    host.add(0x22);
    host.add(0x33);
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);
    // Each list call passes the id of the object before it, starting with the user's id, so the
    // ids asked for trail the objects read by one.
    EXPECT_EQ(host.askedIds, (std::vector<uint32_t>{host.user.id, 0x11, 0x22, 0x33}));
}

// ---------------------------------------------------------------------------------------------
// The fields of a record

TEST(TrafficRefresh, FillsEveryFieldFromItsProperty) {
    FakeTrafficSource host;
    const double userLatitude = 0.82;
    const double userLongitude = -2.13;
    // The user's position is set so that the record's distance has a known second end.
    host.user.number(42, 40, userLatitude).number(43, 40, userLongitude);
    FakeAircraft& aircraft = host.add(0xBEEF);
    aircraft.text(880, "Name of it").text(852, "B738").text(855, "KLM123").text(856, "info one");
    aircraft.text(857, "info two");
    // A ground value of 0.0 must give onGround 0.
    aircraft.number(42, 40, 0.83).number(43, 40, -2.12).number(63, 30, 0.0).number(44, 7, 12000.5);
    aircraft.number(62, 7, 11000.25).number(47, 42, 271.5).number(23, 59, 250.0);
    aircraft.number(26, 63, 3.5).number(20, 59, 245.0).number(36, 57, -1500.0);
    aircraft.number(777, 112, 121.5).number(882, 30, 2.0);
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);

    ASSERT_EQ(vistrak::lastIndex(*table), 0);
    const TrafficRecord& r = table->records[0];
    EXPECT_EQ(r.objectId, 0xBEEFu);
    EXPECT_STREQ(r.nameText, "Name of it");
    EXPECT_STREQ(r.typeText, "B738");
    EXPECT_STREQ(r.identText, "KLM123");
    EXPECT_STREQ(r.infoText1, "info one");
    EXPECT_STREQ(r.infoText2, "info two");
    EXPECT_EQ(r.latitude, 0.83);
    EXPECT_EQ(r.longitude, -2.12);
    // The position texts are checked against the formatter itself, so this test follows its output
    // rather than fixing it.
    char text[vistrak::PositionTextSize];
    vistrak::formatLatitude(0.83, text, sizeof text);
    EXPECT_STREQ(r.latitudeText, text);
    vistrak::formatLongitude(-2.12, text, sizeof text);
    EXPECT_STREQ(r.longitudeText, text);
    EXPECT_EQ(r.onGround, 0u);
    EXPECT_EQ(r.altitude, 12000.5);
    EXPECT_EQ(r.auxAltitude, 11000.25);
    EXPECT_EQ(r.heading, 271.5);
    EXPECT_EQ(r.speed, 250.0);
    EXPECT_EQ(r.auxValue, 3.5);
    EXPECT_EQ(r.labelSpeed, 245.0);
    EXPECT_EQ(r.verticalSpeed, -1500.0);
    EXPECT_EQ(r.comFrequency, 121.5);
    // The distance is computed from the user's position and the aircraft's position as read in
    // this same refresh; the second check keeps it from being zero.
    EXPECT_EQ(r.distance, vistrak::distanceNm({userLatitude, userLongitude}, {0.83, -2.12}));
    EXPECT_GT(r.distance, 30.0);
    // The state block and the object are pointers into the fake's own aircraft, valid only while
    // that aircraft lives.
    EXPECT_EQ(r.stateBlock, &aircraft.stateBlock);
    EXPECT_EQ(r.active, 1u);
    EXPECT_EQ(r.object, &aircraft);
    // The table keeps the user's position as well as each record's.
    EXPECT_EQ(table->user.latitude, userLatitude);
    EXPECT_EQ(table->user.longitude, userLongitude);
}

struct FlagRow {
    const char* name;
    double onGroundValue;
    double stateCode;
    uint32_t onGround;
    uint32_t active;
};

TEST(TrafficRefresh, OnGroundIsAnyValueButZeroAndActiveIsAnyStateButOne) {
    const FlagRow rows[] = {
        {"airborne, active", 0.0, 0.0, 0, 1},
        {"on the ground, inactive", 1.0, 1.0, 1, 0},
        {"odd ground value, state 2", -0.5, 2.0, 1, 1},
        {"NaN everywhere", NAN, NAN, 1, 1},
        {"negative zero, state just above 1", -0.0, 1.0000001, 0, 1},
    };
    for (const FlagRow& row : rows) {
        SCOPED_TRACE(row.name);
        FakeTrafficSource host;
        // Property 63 in unit 30 is the ground value and 882 in unit 30 the state code, as the
        // field test above shows.
        host.add(1).number(63, 30, row.onGroundValue).number(882, 30, row.stateCode);
        auto table = emptyTable();
        vistrak::refreshTrafficTable(*table, host);
        ASSERT_EQ(vistrak::lastIndex(*table), 0);
        EXPECT_EQ(table->records[0].onGround, row.onGround);
        EXPECT_EQ(table->records[0].active, row.active);
    }
}

struct TextRow {
    const char* name;
    size_t length;
    size_t kept;
};

// Each text field keeps at most 127 characters plus its terminator; the rows at 126, 127 and 128
// bracket the cut, and the longer ones check that a host text past the field is cut the same way.
TEST(TrafficRefresh, TextsKeepAtMost127Characters) {
    const TextRow rows[] = {
        {"empty", 0, 0},
        {"short", 5, 5},
        {"126", 126, 126},
        {"127", 127, 127},
        {"128", 128, 127},
        {"255, the most a host fills", 255, 127},
        {"longer than the buffer", 400, 127},
    };
    for (const TextRow& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text;
        // The letters cycle a to z, so a cut one character early or late shows in the comparison.
        for (size_t i = 0; i < row.length; ++i) text += static_cast<char>('a' + i % 26);
        FakeTrafficSource host;
        FakeAircraft& aircraft = host.add(1);
        // All five text properties get the same text, so every field is checked against the same
        // cut.
        for (uint32_t property : {880u, 852u, 855u, 856u, 857u}) aircraft.text(property, text);
        auto table = emptyTable();
        vistrak::refreshTrafficTable(*table, host);
        ASSERT_EQ(vistrak::lastIndex(*table), 0);
        const TrafficRecord& r = table->records[0];
        const std::string kept = text.substr(0, row.kept);
        for (const char* field : {r.nameText, r.typeText, r.identText, r.infoText1, r.infoText2})
            EXPECT_EQ(std::string(field), kept);
    }
}

// ---------------------------------------------------------------------------------------------
// The ends of the list

TEST(TrafficRefresh, AFirstObjectWithId0LeavesTheTableEmpty) {
    // Three records are filled first so that the second refresh must visibly empty the table.
    FakeTrafficSource host;
    host.addMany(3);
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);
    ASSERT_EQ(vistrak::lastIndex(*table), 2);

    // Both the list and the fake's counters are reset, so the counts below cover only the second
    // refresh.
    host.clearList();
    host.clearRecords();
    host.add(0);
    host.add(5);
    vistrak::refreshTrafficTable(*table, host);
    EXPECT_EQ(vistrak::lastIndex(*table), -1);
    EXPECT_EQ(vistrak::recordCount(*table), 0);
    // An id of 0 from the first list call ends the list at once: one list call, no text reads, and
    // object 5 behind it is never reached.
    EXPECT_EQ(host.nextCalls, 1u);
    EXPECT_EQ(host.textReads, 0);
}

// The list 4, 8, 8, 12 gives records 4 and 8; the list calls are from the user, from 4 and from 8,
// which answers 8 again and ends it.
TEST(TrafficRefresh, TheSameObjectTwiceInARowEndsTheListAfterTheFirst) {
    FakeTrafficSource host;
    host.add(4);
    host.add(8);
    host.repeatLast();
    host.add(12);
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);
    EXPECT_EQ(vistrak::lastIndex(*table), 1);
    EXPECT_EQ(table->records[1].objectId, 8u);
    EXPECT_EQ(host.nextCalls, 3u);
}

// Only the id just before is compared, so 4, 8, 4 keeps all three records.
TEST(TrafficRefresh, AnIdSeenEarlierButNotJustBeforeDoesNotEndTheList) {
    FakeTrafficSource host;
    host.add(4);
    host.add(8);
    host.add(4);
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);
    EXPECT_EQ(vistrak::lastIndex(*table), 2);
    EXPECT_EQ(table->records[2].objectId, 4u);
}

TEST(TrafficRefresh, AListLongerThanTheTableFillsTheFirst620) {
    FakeTrafficSource host;
    // addMany with a first id gives ids 1000, 1001 and so on, so record 619 holds 1619.
    host.addMany(700, 1000);
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);
    EXPECT_EQ(vistrak::lastIndex(*table), 619);
    EXPECT_EQ(table->records[0].objectId, 1000u);
    EXPECT_EQ(table->records[619].objectId, 1619u);
    EXPECT_EQ(host.nextCalls, 621u) << "the 621st object is fetched, then refused";
}

// A host that answers null in the middle of its list: the records read before it are the whole
// table, so no record of an earlier refresh (with its stale object and state block) stays
// valid behind them, and their codes are those of this refresh.
TEST(TrafficRefresh, ANullInTheMiddleOfTheListEndsItThere) {
    FakeTrafficSource host;
    host.addMany(5);
    // Current leg 1 of 2 makes leg 0 the from code and leg 1 the to code.
    host.plans[0] = FakePlan{1, 2, {"OLD0", "OLD1"}};
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);
    ASSERT_EQ(vistrak::lastIndex(*table), 4);
    ASSERT_STREQ(table->records[0].toCode, "OLD1");

    host.clearList();
    host.clearRecords();
    host.add(21);
    host.add(22);
    // The null answers the list call made from object 22, so object 23 behind it is never read.
    host.addNull();
    host.add(23);
    host.plans[0] = FakePlan{1, 2, {"NEW0", "NEW1"}};
    vistrak::refreshTrafficTable(*table, host);
    EXPECT_EQ(vistrak::lastIndex(*table), 1);
    EXPECT_EQ(table->records[0].objectId, 21u);
    EXPECT_EQ(table->records[1].objectId, 22u);
    EXPECT_STREQ(table->records[0].fromCode, "NEW0");
    EXPECT_STREQ(table->records[0].toCode, "NEW1");
    // Three list calls (from the user, 21 and 22), 10 text reads (5 for each of two records) and
    // 26 number reads (12 each plus the user's 2).
    EXPECT_EQ(host.nextCalls, 3u);
    EXPECT_EQ(host.textReads, 10);
    EXPECT_EQ(host.numberReads, 26);
}

// A null from the very first list call leaves no records, even though two were filled before.
TEST(TrafficRefresh, ANullFirstLeavesTheTableEmpty) {
    FakeTrafficSource host;
    host.addMany(2);
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);
    ASSERT_EQ(vistrak::lastIndex(*table), 1);
    host.clearList();
    host.addNull();
    vistrak::refreshTrafficTable(*table, host);
    EXPECT_EQ(vistrak::lastIndex(*table), -1);
}

// Without its list the host gets no list calls; only the user's two position numbers are read, and
// the three earlier records stay as they were.
TEST(TrafficRefresh, AHostWithoutItsListKeepsTheTableButTakesTheUserPosition) {
    FakeTrafficSource host;
    host.addMany(3);
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);
    ASSERT_EQ(vistrak::lastIndex(*table), 2);

    host.hasList = false;
    host.clearRecords();
    host.user.number(42, 40, 0.5).number(43, 40, 0.25);
    vistrak::refreshTrafficTable(*table, host);
    EXPECT_EQ(vistrak::lastIndex(*table), 2);
    EXPECT_EQ(table->records[2].objectId, 3u);
    EXPECT_EQ(host.nextCalls, 0u);
    EXPECT_EQ(host.numberReads, 2);
    EXPECT_EQ(table->user.latitude, 0.5);
    EXPECT_EQ(table->user.longitude, 0.25);
}

// ---------------------------------------------------------------------------------------------
// Waypoint codes

struct CodeRow {
    const char* name;
    // The plan the fake gives for record 0.
    FakePlan plan;
    // False leaves record 0 without any plan.
    bool hasPlan;
    const char* fromCode;
    const char* toCode;
};

// The from code is the leg before the current one and the to code the current leg; for current leg
// 2 of 4 that is legs 1 and 2, KPDX and KSFO, and current leg 0 wraps to the last leg, KLAX.
TEST(TrafficRefresh, CodesNameTheLegsAroundTheCurrentOne) {
    const std::vector<std::string> legs = {"KSEA", "KPDX", "KSFO", "KLAX"};
    // A leg count of zero or less, or a current leg below 0 or at or past the count, gives two
    // empty codes; codes are cut to 4 characters.
    const CodeRow rows[] = {
        {"current leg 2 of 4", {2, 4, legs}, true, "KPDX", "KSFO"},
        {"current leg 1 of 4", {1, 4, legs}, true, "KSEA", "KPDX"},
        {"current leg 3, the last", {3, 4, legs}, true, "KSFO", "KLAX"},
        {"current leg 0: from the last leg to leg 0", {0, 4, legs}, true, "KLAX", "KSEA"},
        {"one leg, current 0", {0, 1, legs}, true, "KSEA", "KSEA"},
        {"no legs", {0, 0, legs}, true, "", ""},
        {"negative leg count", {0, -3, legs}, true, "", ""},
        {"current leg at the count", {4, 4, legs}, true, "", ""},
        {"current leg past the count", {9, 4, legs}, true, "", ""},
        {"negative current leg", {-1, 4, legs}, true, "", ""},
        {"no plan at all", {}, false, "", ""},
        {"codes longer than 4", {1, 2, {"ABCDEFG", "HIJKLMN"}}, true, "ABCD", "HIJK"},
        {"codes shorter than 4", {1, 2, {"AB", ""}}, true, "AB", ""},
    };
    for (const CodeRow& row : rows) {
        SCOPED_TRACE(row.name);
        FakeTrafficSource host;
        host.add(1);
        if (row.hasPlan) host.plans[0] = row.plan;
        auto table = emptyTable();
        // Stale codes from an earlier refresh must not survive a plan without legs.
        std::strcpy(table->records[0].fromCode, "XXXX");
        std::strcpy(table->records[0].toCode, "YYYY");
        vistrak::refreshTrafficTable(*table, host);
        ASSERT_EQ(vistrak::lastIndex(*table), 0);
        EXPECT_STREQ(table->records[0].fromCode, row.fromCode);
        EXPECT_STREQ(table->records[0].toCode, row.toCode);
        // No row, even one with a bad leg count or current leg, may ask the fake for a leg outside
        // its plan.
        EXPECT_TRUE(host.violations.empty()) << host.violations.front();
    }
}

// Plans are taken by record index, so record 1, with no plan, gets an empty to code between the
// other two.
TEST(TrafficRefresh, EachRecordTakesThePlanOfItsOwnIndex) {
    FakeTrafficSource host;
    host.addMany(3);
    host.plans[0] = FakePlan{1, 2, {"AAA0", "AAA1"}};
    host.plans[2] = FakePlan{1, 2, {"CCC0", "CCC1"}};
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);
    EXPECT_STREQ(table->records[0].toCode, "AAA1");
    EXPECT_STREQ(table->records[1].toCode, "");
    EXPECT_STREQ(table->records[2].toCode, "CCC1");
}

// ---------------------------------------------------------------------------------------------
// Radio match

struct RadioRow {
    const char* name;
    std::vector<FakeFrequencyPair> pairs;
    // Left empty, the fake reports as many pairs as the row lists.
    std::optional<int32_t> pairCount;  // none: as many as listed
    int32_t frequencyCode;
    int32_t expected;
};

// The pairs are searched up to the pair count; the first pair whose key equals the frequency code
// decides, unless a zero key is met before it; that pair's key text, cut to 6 characters, is then
// looked for within each record's ident from record 0 up, and the lowest record holding it wins.
TEST(RadioMatch, FindsTheLowestRecordWhoseIdentHoldsTheFrequencyRecordsKeyText) {
    // Record idents, in table order.
    const std::vector<std::string> idents = {"DLH400", "KLM123 heavy", "XKLM123", "BAW9"};
    // An empty optional, so the fake reports every pair listed.
    const std::optional<int32_t> allListed;  // m: as many pairs as listed
    const RadioRow rows[] = {
        {"no pairs", {{12150, true, "KLM123"}}, 0, 12150, vistrak::NoFrequencyPairs},
        {"a zero key first",
         {{0, true, "KLM123"}, {12150, true, "KLM123"}},
         allListed,
         12150,
         vistrak::ZeroFrequencyKey},
        {"a zero key before the match",
         {{11800, true, "x"}, {0, true, ""}, {12150, true, "KLM"}},
         allListed,
         12150,
         vistrak::ZeroFrequencyKey},
        {"no key equal",
         {{11800, true, "KLM123"}, {11900, true, "KLM123"}},
         allListed,
         12150,
         vistrak::NoFrequencyKey},
        {"the equal key beyond the pair count",
         {{11800, true, "x"}, {12150, true, "KLM123"}},
         1,
         12150,
         vistrak::NoFrequencyKey},
        {"a frequency code of 0 and no zero key",
         {{11800, true, "DLH400"}},
         allListed,
         0,
         vistrak::NoFrequencyKey},
        {"a negative pair count", {{12150, true, "KLM123"}}, -4, 12150, vistrak::NoFrequencyKey},
        {"the matching pair has no record",
         {{12150, false, ""}},
         allListed,
         12150,
         vistrak::NoFrequencyRecord},
        {"no ident holds the key text",
         {{12150, true, "SWR77"}},
         allListed,
         12150,
         vistrak::NoIdentMatch},
        {"one record holds it", {{12150, true, "BAW9"}}, allListed, 12150, 3},
        {"several hold it: the lowest wins", {{12150, true, "KLM123"}}, allListed, 12150, 1},
        {"only the first 6 characters count", {{12150, true, "DLH400XYZ"}}, allListed, 12150, 0},
        {"a shorter key text counts whole", {{12150, true, "LM1"}}, allListed, 12150, 1},
        {"an empty key text matches record 0", {{12150, true, ""}}, allListed, 12150, 0},
        {"the first equal key decides",
         {{12150, true, "BAW9"}, {12150, true, "DLH400"}},
         allListed,
         12150,
         3},
        {"a negative frequency code", {{-7, true, "DLH4"}}, allListed, -7, 0},
    };

    // The four records are built once and shared by every row; only the pairs and the pair count
    // change per row.
    FakeTrafficSource host;
    for (size_t i = 0; i < idents.size(); ++i)
        host.add(static_cast<uint32_t>(i + 1)).text(855, idents[i]);
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);
    ASSERT_EQ(vistrak::lastIndex(*table), 3);
    for (const RadioRow& row : rows) {
        SCOPED_TRACE(row.name);
        host.pairs = row.pairs;
        host.pairCount = row.pairCount;
        // The violations are cleared per row, so each row's check sees only its own call.
        host.violations.clear();
        EXPECT_EQ(vistrak::radioMatch(*table, host, row.frequencyCode), row.expected);
        EXPECT_TRUE(host.violations.empty()) << host.violations.front();
    }
}

// An object with id 0 first leaves the table empty, so even an empty key text, which would match
// record 0, finds no record.
TEST(RadioMatch, AnEmptyTableMatchesNothingEvenWithAnEmptyKeyText) {
    FakeTrafficSource host;
    host.add(0);
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);
    ASSERT_EQ(vistrak::lastIndex(*table), -1);
    host.pairs = {{12150, true, ""}};
    EXPECT_EQ(vistrak::radioMatch(*table, host, 12150), vistrak::NoIdentMatch);
}

// The second refresh leaves one record, so record 1, which still holds BBB from the first refresh,
// lies past the last index and is not searched.
TEST(RadioMatch, LooksOnlyAtTheRecordsOfTheLastRefresh) {
    FakeTrafficSource host;
    host.add(1).text(855, "AAA");
    host.add(2).text(855, "BBB");
    auto table = emptyTable();
    vistrak::refreshTrafficTable(*table, host);
    host.clearList();
    host.add(3).text(855, "CCC");
    vistrak::refreshTrafficTable(*table, host);
    ASSERT_EQ(vistrak::lastIndex(*table), 0);
    host.pairs = {{12150, true, "BBB"}};
    EXPECT_EQ(vistrak::radioMatch(*table, host, 12150), vistrak::NoIdentMatch)
        << "record 1 of the earlier refresh is no longer valid";
}

}  // namespace
