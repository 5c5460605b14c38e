// The traffic map bound to the host's traffic world: how often it walks the host's list and
// reads properties, where the list ends, the waypoint codes, the wrong host layout ("Error
// 5020"), both conventions of the host's list functions, hostile texts and method tables, and
// the dump file byte for byte.
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "traffic_fixture.h"

namespace {

using panelhost::Aircraft;
using panelhost::ListCallConvention;
using panelhost::Scenario;
using vistraktest::emptySkies;
using vistraktest::skiesWith;

class TrafficTableTest : public vistraktest::TrafficMapTest {
protected:
    // Returns the world's live counters by reference; each value counts calls since the last
    // resetCounters(), or since loading if none was made.
    const panelhost::TrafficCounters& counters() { return world().counters(); }

    // The dump's lines, each with its CR LF.
    std::vector<std::string> dumpLines() const {
        // Splits the dump at each CR LF and keeps the CR LF on every piece, so "A\r\n\r\n" gives
        // {"A\r\n", "\r\n"}; a tail without CR LF becomes the last piece, and an empty dump gives
        // no lines.
        std::vector<std::string> lines;
        const std::string text = dump();
        size_t start = 0;
        while (start < text.size()) {
            const size_t end = text.find("\r\n", start);
            if (end == std::string::npos) {
                lines.push_back(text.substr(start));
                break;
            }
            // end + 2 takes the two terminator characters into the line, which is why expected
            // lines below all end in "\r\n".
            lines.push_back(text.substr(start, end + 2 - start));
            start = end + 2;
        }
        return lines;
    }

    // The identity lines ("** ...") of the dump.
    std::vector<std::string> identityLines() const {
        std::vector<std::string> found;
        // rfind with position 0 can only match at the start, so this is a prefix test for "** ".
        for (const std::string& line : dumpLines())
            if (line.rfind("** ", 0) == 0) found.push_back(line);
        return found;
    }

    // An empty dump yields an empty string instead of indexing past the end, so a missing dump
    // fails the comparison with countLine rather than crashing.
    std::string dumpHeader() const {
        const std::vector<std::string> lines = dumpLines();
        return lines.empty() ? std::string() : lines[0];
    }
};

// countLine(3) gives "TOTAL_AI_AIRCRAFT 3\r\n", the first line of a dump holding three records.
std::string countLine(int count) { return "TOTAL_AI_AIRCRAFT " + std::to_string(count) + "\r\n"; }

// ---------------------------------------------------------------------------------------------
// Reads per refresh

struct CountRow {
    const char* name;
    // How many aircraft the scenario lists; this can exceed kept when the table fills.
    int listed;
    int kept;  // records the table keeps
};

class TrafficTableCountTest : public TrafficTableTest,
                              public ::testing::WithParamInterface<CountRow> {
protected:
    // find is used because the counter map is reached through a const reference; a property never
    // read counts as 0 instead of being inserted.
    int textReadsOf(uint32_t property) {
        const auto& reads = counters().textReadsByProperty;
        const auto found = reads.find(property);
        return found == reads.end() ? 0 : found->second;
    }
    int numberReadsOf(uint32_t property, uint32_t unit) {
        const auto& reads = counters().numberReadsByPropertyAndUnit;
        const auto found = reads.find({property, unit});
        return found == reads.end() ? 0 : found->second;
    }
};

// With n kept records the walk takes n + 1 list calls, the last one ending the list. Each record
// costs five text reads and twelve number reads (the ten pairs below plus 42/40 and 43/40). 42/40
// and 43/40 are each read once more, and 777/113 once, so three aircraft give 12 × 3 + 3 = 39
// number reads.
TEST_P(TrafficTableCountTest, NAircraftTakeNPlusOneListCallsAndEachPropertyOnce) {
    const CountRow& row = GetParam();
    load(skiesWith(row.listed));
    host.installGauge();
    const int n = row.kept;

    // A set-up: one refresh, then the user's frequency code (777 in unit 113).
    world().resetCounters();
    // Event 5 runs a set-up, which refreshes and also asks for the user object; a drawing alone
    // does neither of the latter, as checked after the reset below.
    host.event(5);
    EXPECT_EQ(counters().getUserObjectCalls, 1);
    EXPECT_EQ(counters().getNextObjectCalls, n + 1);
    EXPECT_EQ(counters().textReads, 5 * n);
    for (uint32_t property : {880u, 852u, 855u, 856u, 857u})
        EXPECT_EQ(textReadsOf(property), n) << "text " << property;
    EXPECT_EQ(counters().numberReads, 12 * n + 2 + 1);
    EXPECT_EQ(numberReadsOf(42, 40), n + 1);
    EXPECT_EQ(numberReadsOf(43, 40), n + 1);
    for (const auto& [property, unit] : std::vector<std::pair<uint32_t, uint32_t>>{{63, 30},
                                                                                   {44, 7},
                                                                                   {62, 7},
                                                                                   {47, 42},
                                                                                   {23, 59},
                                                                                   {26, 63},
                                                                                   {20, 59},
                                                                                   {36, 57},
                                                                                   {777, 112},
                                                                                   {882, 30}})
        EXPECT_EQ(numberReadsOf(property, unit), n) << "number " << property << "/" << unit;
    EXPECT_EQ(numberReadsOf(777, 113), 1);
    EXPECT_EQ(counters().unknownNumberReads, 0);
    EXPECT_EQ(dumpHeader(), countLine(n));

    // A drawing: one refresh.
    world().resetCounters();
    // A drawing repeats the list walk and text reads, but getUserObjectCalls stays 0, so the user
    // object is fetched only during set-ups.
    cycles();
    EXPECT_EQ(counters().getNextObjectCalls, n + 1);
    EXPECT_EQ(counters().textReads, 5 * n);
    EXPECT_EQ(counters().getUserObjectCalls, 0);
}

// The last row lists 700 aircraft, but the table keeps 620, and the walk still makes 621 calls.
const CountRow countRows[] = {
    {"NoAircraft", 0, 0},
    {"OneAircraft", 1, 1},
    {"ThreeAircraft", 3, 3},
    {"MoreThanTheTableHolds", 700, 620},
};
// Each row's name becomes the test's suffix, so a failure names the case, such as
// Rows/TrafficTableCountTest.NullFirst.
INSTANTIATE_TEST_SUITE_P(Rows, TrafficTableCountTest, ::testing::ValuesIn(countRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Set-ups ask for the user object and drawings do not: one call at install, none over three
// drawings, a second at the next event 5.
TEST_F(TrafficTableTest, TheUserObjectIsAskedForOncePerBinding) {
    load(skiesWith(2));
    host.installGauge();
    EXPECT_EQ(counters().getUserObjectCalls, 1) << "the first set-up only counts";
    cycles(3);
    EXPECT_EQ(counters().getUserObjectCalls, 1);
    host.event(5);
    EXPECT_EQ(counters().getUserObjectCalls, 2);
}

// ---------------------------------------------------------------------------------------------
// The ends of the host's list

struct EndRow {
    const char* name;
    int listed;
    // Edits the scenario before it is loaded to plant the hostile case; the last row passes a
    // no-op.
    void (*makeHostile)(Scenario&);
    int kept;
    // The getNextObject calls expected in one drawing.
    int listCalls;
};

class TrafficTableEndTest : public TrafficTableTest,
                            public ::testing::WithParamInterface<EndRow> {};

// Counters are reset after install so only the drawing's calls are counted; the dump checked is
// the one from install.
TEST_P(TrafficTableEndTest, TheListEndsAtAnId0ARepeatANullOrAFullTable) {
    const EndRow& row = GetParam();
    Scenario scenario = skiesWith(row.listed);
    row.makeHostile(scenario);
    load(scenario);
    host.installGauge();
    world().resetCounters();
    cycles();
    EXPECT_EQ(counters().getNextObjectCalls, row.listCalls);
    EXPECT_EQ(dumpHeader(), countLine(row.kept));
    EXPECT_EQ(identityLines().size(), static_cast<size_t>(row.kept));
}

// A repeat ends the walk before it is kept: with the second object sent again, calls one and two
// give objects, and call three repeats the second, so two are kept in three calls. A null after
// two objects costs the same three calls. An id of 0 or a null on the first call stops after one
// call with nothing kept.
const EndRow endRows[] = {
    {"FirstObjectHasId0", 3, [](Scenario& s) { s.hostile.firstObjectIdZero = true; }, 0, 1},
    {"SecondObjectComesTwice", 4, [](Scenario& s) { s.hostile.repeatObjectAt = 1; }, 2, 3},
    {"NullAfterTwoObjects", 4, [](Scenario& s) { s.hostile.nullAfterObjects = 2; }, 2, 3},
    {"NullFirst", 4, [](Scenario& s) { s.hostile.nullAfterObjects = 0; }, 0, 1},
    {"SevenHundredObjects", 700, [](Scenario&) {}, 620, 621},
};
INSTANTIATE_TEST_SUITE_P(Rows, TrafficTableEndTest, ::testing::ValuesIn(endRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A null in the middle of a list that was longer before: the records read before the null are
// the whole table; none of the earlier refresh (with its object and state block) stays behind.
TEST_F(TrafficTableTest, ANullInTheMiddleOfTheListLeavesOnlyTheRecordsReadBeforeIt) {
    // Five records are bound first, so a table that kept old entries would show more than two
    // identity lines after the shortened walk.
    load(skiesWith(5));
    host.installGauge();
    ASSERT_EQ(dumpHeader(), countLine(5));
    editWorld([](panelhost::Scenario& s) { s.hostile.nullAfterObjects = 2; });
    host.event(5);
    EXPECT_EQ(dumpHeader(), countLine(2));
    const std::vector<std::string> lines = identityLines();
    ASSERT_EQ(lines.size(), 2u);
    // Identity lines show the object id in hex: 3e8 is 1000 and 3e9 is 1001.
    EXPECT_EQ(lines[0].rfind("** 3e8 Aircraft AC0001 ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("** 3e9 Aircraft AC0002 ", 0), 0u) << lines[1];
}

// With no list function, no call or text read is made, yet the dump is still written with a count
// of 0.
TEST_F(TrafficTableTest, WithoutTheListFunctionNothingIsListed) {
    Scenario scenario = skiesWith(3);
    scenario.hostile.nullGetNextObject = true;
    load(scenario);
    host.installGauge();
    cycles(2);
    EXPECT_EQ(counters().getNextObjectCalls, 0);
    EXPECT_EQ(counters().textReads, 0);
    EXPECT_EQ(dump(), "TOTAL_AI_AIRCRAFT 0\r\n\r\n");
}

// ---------------------------------------------------------------------------------------------
// Waypoint codes

struct CodeRow {
    std::vector<std::string> legs;
    int32_t currentLeg;
    // The expected from and to codes joined by one space; " " means both are empty.
    const char* codes;  // from and to, as the dump shows them
};

// "From" is the leg before the current one, wrapping to the last leg when the current leg is 0,
// and "to" is the current leg. An empty plan or a current leg at or past the count gives two empty
// codes. Codes are cut to four characters: "ABCDEFG" shows as "ABCD".
TEST_F(TrafficTableTest, CodesNameTheLegsAroundTheCurrentOneAndNothingOutsideThePlan) {
    const std::vector<std::string> legs = {"EGLL", "EHAM", "LFPG"};
    const CodeRow rows[] = {
        {legs, 1, "EGLL EHAM"},
        {legs, 2, "EHAM LFPG"},
        {legs, 0, "LFPG EGLL"},  // current leg 0: from the last leg to leg 0
        {{}, 0, " "},            // no legs
        {legs, 3, " "},          // the current leg at the count
        {legs, 7, " "},          // past it
        {{"ABCDEFG", "HIJ"}, 1, "ABCD HIJ"},
    };
    Scenario scenario = emptySkies();
    for (const CodeRow& row : rows) {
        // Every text is one letter, so only the codes field differs between rows.
        Aircraft aircraft;
        aircraft.name = "N";
        aircraft.type = "T";
        aircraft.ident = "I";
        aircraft.info1 = "A";
        aircraft.info2 = "B";
        aircraft.flightPlan.legCodes = row.legs;
        aircraft.flightPlan.currentLeg = row.currentLeg;
        scenario.aircraft.push_back(aircraft);
    }
    load(scenario);
    host.installGauge();
    const std::vector<std::string> lines = identityLines();
    ASSERT_EQ(lines.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        char id[16];
        // Aircraft ids are 1000 + i, printed in lower-case hex as the dump does: row 0 is "3e8",
        // row 6 is "3ee".
        std::snprintf(id, sizeof id, "%x", static_cast<unsigned>(1000 + i));
        EXPECT_EQ(lines[i],
                  std::string("** ") + id + " N T I A B " + rows[i].codes + " - AcDist. 0.0 Nm\r\n")
            << "row " << i;
    }
}

// ---------------------------------------------------------------------------------------------
// The host layout

TEST_F(TrafficTableTest, AnUnknownHostLayoutReportsError5020AndBindsNothing) {
    Scenario scenario = skiesWith(3);
    // Any marker other than the one accepted further down is rejected here; the value 24 is used
    // only as an unknown layout.
    scenario.hostile.layoutMarker = 24;
    load(scenario);
    host.installGauge();

    ASSERT_EQ(host.messageBoxes().size(), 1u);
    const panelhost::MessageBoxCall& box = host.messageBoxes()[0];
    EXPECT_EQ(box.owner, host.fakeMainWindow());
    EXPECT_EQ(box.text, "Error 5020");
    EXPECT_EQ(box.caption, "ERROR");
    // MB_SYSTEMMODAL is 0x1000 in the Windows headers; the next line pins the raw value as well.
    EXPECT_EQ(box.type, static_cast<UINT>(MB_SYSTEMMODAL));
    EXPECT_EQ(box.type, 0x1000u);
    // The set-up's own look-up, then the one made for the box.
    ASSERT_EQ(host.findWindowCalls().size(), 2u);
    EXPECT_EQ(host.findWindowCalls()[1].className, "FS98MAIN");
    EXPECT_EQ(host.findWindowCalls()[1].windowName, "");

    // After the failed binding, neither drawings nor the set-up itself touch the world: no list
    // calls, reads, file open or dump file, and no further boxes.
    cycles(2);
    EXPECT_EQ(counters().getUserObjectCalls, 0);
    EXPECT_EQ(counters().getNextObjectCalls, 0);
    EXPECT_EQ(counters().textReads, 0);
    EXPECT_EQ(counters().numberReads, 0);
    EXPECT_TRUE(host.fileOpens().empty()) << "no dump";
    EXPECT_FALSE(folder.exists(vistraktest::DumpFile));
    EXPECT_EQ(host.messageBoxes().size(), 1u) << "drawings report nothing";

    // The next set-up tries again and binds.
    editWorld([](panelhost::Scenario& s) { s.hostile.layoutMarker = 25; });
    // Marker 25 is accepted, so this set-up binds, fetches the user object once, writes three
    // records, and a drawing then takes 3 + 1 = 4 list calls.
    host.event(5);
    EXPECT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(counters().getUserObjectCalls, 1);
    EXPECT_EQ(dumpHeader(), countLine(3));
    world().resetCounters();
    cycles();
    EXPECT_EQ(counters().getNextObjectCalls, 4);
}

// A good binding followed by a failed one must drop the old binding: later drawings read nothing
// and send no key events. clearCalls drops the first install's file open so that fileOpens is
// empty afterwards.
TEST_F(TrafficTableTest, AFailedBindingAfterAGoodOneLeavesNoTrafficAndWritesNoDump) {
    load(skiesWith(3));
    host.installGauge();
    ASSERT_EQ(dumpHeader(), countLine(3));
    editWorld([](panelhost::Scenario& s) { s.hostile.layoutMarker = 7; });
    host.clearCalls();
    host.event(5);
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Error 5020");
    EXPECT_TRUE(host.fileOpens().empty());
    world().resetCounters();
    cycles(2);
    EXPECT_EQ(counters().getNextObjectCalls, 0);
    EXPECT_EQ(counters().textReads, 0);
    EXPECT_EQ(counters().numberReads, 0);
    EXPECT_TRUE(host.keyEvents().empty());
}

// failCall with 2 fails only the second FindWindowA call, the one made for the box, so the box is
// shown with a null owner rather than skipped.
TEST_F(TrafficTableTest, TheErrorBoxIsOwnedByTheWindowFoundForIt) {
    Scenario scenario = emptySkies();
    scenario.hostile.layoutMarker = 0;
    load(scenario);
    // The set-up's own look-up works; the one made for the box finds no window.
    ASSERT_TRUE(host.failCall("FindWindowA", 2));
    host.installGauge();
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_TRUE(host.messageBoxes()[0].owner == nullptr);
    ASSERT_EQ(host.findWindowCalls().size(), 2u);
    EXPECT_TRUE(host.findWindowCalls()[1].failed);
}

// A host with no traffic world at all fails the same layout check and reports the same error, and
// no dump is written.
TEST_F(TrafficTableTest, WithoutATrafficWorldTheHostLayoutIsUnknown) {
    loadWithoutWorld();
    host.installGauge();
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Error 5020");
    cycles();
    EXPECT_FALSE(folder.exists(vistraktest::DumpFile));
}

// ---------------------------------------------------------------------------------------------
// The host's list functions pop their argument or leave it

class TrafficTableConventionTest : public TrafficTableTest,
                                   public ::testing::WithParamInterface<ListCallConvention> {};

// Three drawings and one set-up make four refreshes, each three records plus the ending call, so 4
// × 4 = 16 list calls under either convention. The one user-object call comes from the set-up,
// since counters were reset after install.
TEST_P(TrafficTableConventionTest, TheListFunctionsLeaveTheStackRight) {
    Scenario scenario = skiesWith(3);
    scenario.hostile.listCalls = GetParam();
    load(scenario);
    host.installGauge();
    world().resetCounters();
    cycles(3);
    host.event(5);
    EXPECT_EQ(counters().getNextObjectCalls, 4 * 4);
    EXPECT_EQ(counters().getUserObjectCalls, 1);
    EXPECT_EQ(dumpHeader(), countLine(3));
}

INSTANTIATE_TEST_SUITE_P(Conventions, TrafficTableConventionTest,
                         ::testing::Values(ListCallConvention::CallerPops,
                                           ListCallConvention::CalleePops),
                         [](const auto& info) {
                             // Gives each instance a readable suffix instead of a numeric index.
                             return std::string(info.param == ListCallConvention::CallerPops
                                                    ? "CallerPops"
                                                    : "CalleePops");
                         });

// ---------------------------------------------------------------------------------------------
// Hostile texts and method tables

TEST_F(TrafficTableTest, TextsWithoutATerminatorAreCutTo127Characters) {
    Scenario scenario = emptySkies();
    Aircraft aircraft;
    aircraft.name = "ABC";
    aircraft.textsWithoutTerminator = true;
    scenario.aircraft.push_back(aircraft);
    load(scenario);
    host.installGauge();
    cycles();
    const std::vector<std::string> lines = identityLines();
    ASSERT_EQ(lines.size(), 1u);
    std::string name;
    while (name.size() < 127) name += "ABC";
    name.resize(127);
    const std::string fill(127, 'Z');  // the host fills a text it has not with Z
    EXPECT_EQ(lines[0], "** 3e8 " + name + " " + fill + " " + fill + " " + fill + " " + fill + " " +
                            "  - AcDist. 0.0 Nm\r\n");
}

// No text or number read is made, yet the list is walked: install plus two drawings are three
// refreshes of 2 + 1 calls, 9 in all, since counters are not reset.
TEST_F(TrafficTableTest, AUserWithoutMethodTableReadsNothingAndEveryNumberIsMinus65536) {
    Scenario scenario = skiesWith(2);
    scenario.hostile.userWithoutMethodTable = true;
    load(scenario);
    host.installGauge();
    cycles(2);
    EXPECT_EQ(counters().textReads, 0);
    EXPECT_EQ(counters().numberReads, 0);
    EXPECT_EQ(counters().getNextObjectCalls, 3 * 3);
    const std::vector<std::string> lines = dumpLines();
    // The header and its blank line, then for each of the two aircraft an identity line, a numbers
    // line and a blank line: 2 + 3 × 2 = 8.
    ASSERT_EQ(lines.size(), 2u + 3 * 2u) << "the header, its empty line, three lines per aircraft";
    EXPECT_EQ(lines[0], countLine(2));
    // All five texts are empty, leaving five single spaces before the codes, which still appear.
    EXPECT_EQ(lines[2], "** 3e8      EGLL EHAM - AcDist. 0.0 Nm\r\n");
    EXPECT_EQ(lines[3].rfind("   -65536.000000 -65536.000000 ", 0), 0u) << lines[3];
    const std::string numbers =
        " GR=1 -65536.00 -65536.00 -65536.00 -65536.00 -65536.000000"
        " -65536.000000 -65536.000000\r\n";
    // The tail is compared from the end so the position fields between the two checked parts need
    // not be spelled out.
    EXPECT_EQ(lines[3].substr(lines[3].size() - numbers.size()), numbers);
}

// ---------------------------------------------------------------------------------------------
// The dump file

Scenario dumpScenario() {
    // One airborne aircraft with a flight plan and one ground vehicle without texts or plan, so
    // both dump layouts and both hemispheres are covered.
    Scenario scenario = emptySkies();
    Aircraft cessna;
    cessna.objectId = 0x1A2B;
    cessna.name = "Cessna Skyhawk";
    cessna.type = "C172";
    cessna.ident = "N123AB";
    cessna.info1 = "VFR";
    cessna.info2 = "Local";
    cessna.latitudeDeg = 1.0;
    cessna.altitudeFt = 4500.0;
    cessna.auxAltitude = 4400.0;
    cessna.headingDeg = 90.0;
    cessna.speedKt = 110.0;
    cessna.auxValue = 0.5;
    cessna.labelSpeedKt = 108.0;
    cessna.verticalSpeedFpm = 500.0;
    cessna.comMhz = 122.8;
    cessna.flightPlan.legCodes = {"KSEA", "KPAE", "KBFI"};
    cessna.flightPlan.currentLeg = 1;
    Aircraft truck;
    truck.objectId = 0xBEEF00;
    truck.name = "Ground Truck";
    truck.type = "TUG";
    truck.ident = "TUG1";
    truck.latitudeDeg = -0.5;
    truck.longitudeDeg = -1.0;
    truck.altitudeFt = 12.5;
    truck.auxAltitude = -3.0;
    truck.headingDeg = 270.0;
    truck.onGround = true;
    truck.stateCode = 1;
    scenario.aircraft = {cessna, truck};
    return scenario;
}

// A latitude of 1.0 degree shows as 0.017453 (1 × π / 180) and as N01 00.0 in degrees and minutes;
// the plan's current leg 1 gives codes KSEA KPAE; 1 degree north matches 60.0 Nm.
const std::string CessnaLines =
    "** 1a2b Cessna Skyhawk C172 N123AB VFR Local KSEA KPAE - AcDist. 60.0 Nm\r\n"
    "   0.017453 0.000000 N01 00.0 E000 00.0 GR=0 4500.00 4400.00 90.00 110.00 0.500000"
    " 500.000000 122.800000\r\n"
    "\r\n";
// -0.5 degrees shows as S00 30.0 and -1.0 as W001 00.0; sqrt(0.5² + 1.0²) × 60 ≈ 67.08 rounds to
// 67.1 Nm. The empty infos and plan leave five spaces before "-", and onGround gives GR=1.
const std::string TruckLines =
    "** beef00 Ground Truck TUG TUG1     - AcDist. 67.1 Nm\r\n"
    "   -0.008727 -0.017453 S00 30.0 W001 00.0 GR=1 12.50 -3.00 270.00 0.00 0.000000"
    " 0.000000 0.000000\r\n"
    "\r\n";
const std::string DumpOfTwo = "TOTAL_AI_AIRCRAFT 2\r\n\r\n" + CessnaLines + TruckLines;

// A longer file is written first; an exact match proves the "w+" open truncates instead of
// overwriting only the start.
TEST_F(TrafficTableTest, TheDumpHoldsTheHeaderAndTwoLinesPerAircraftWithCrLf) {
    load(dumpScenario());
    // Longer content from before must be gone.
    ASSERT_TRUE(folder.write(vistraktest::DumpFile, std::string(5000, 'x')));
    host.installGauge();
    EXPECT_EQ(dump(), DumpOfTwo);
    ASSERT_EQ(host.fileOpens().size(), 1u);
    EXPECT_EQ(host.fileOpens()[0].routine, "fopen");
    EXPECT_EQ(host.fileOpens()[0].path, ".\\modules\\AI.ck0");
    EXPECT_EQ(host.fileOpens()[0].mode, "w+");
    EXPECT_TRUE(host.fileOpens()[0].succeeded);
    cycles(3);
    // Drawings never reopen the file; only set-ups dump.
    EXPECT_EQ(host.fileOpens().size(), 1u) << "drawings write no dump";
}

// Each set-up rewrites from the start, so removing aircraft shrinks the file with no trailing
// leftovers.
TEST_F(TrafficTableTest, EverySetupRewritesTheDumpFromTheStart) {
    load(dumpScenario());
    host.installGauge();
    ASSERT_EQ(dump(), DumpOfTwo);
    editWorld([](panelhost::Scenario& s) { s.aircraft.pop_back(); });
    host.event(5);
    EXPECT_EQ(dump(), "TOTAL_AI_AIRCRAFT 1\r\n\r\n" + CessnaLines);
    editWorld([](panelhost::Scenario& s) { s.aircraft.clear(); });
    host.event(5);
    EXPECT_EQ(dump(), "TOTAL_AI_AIRCRAFT 0\r\n\r\n");
}

// Even with no aircraft the dump holds the count line and its blank line.
TEST_F(TrafficTableTest, AnEmptyTableDumpsTheCountLineAndAnEmptyLine) {
    load(emptySkies());
    host.installGauge();
    EXPECT_EQ(dump(), "TOTAL_AI_AIRCRAFT 0\r\n\r\n");
}

TEST_F(TrafficTableTest, WithoutTheModulesFolderTheSetupGoesOnWithoutADump) {
    // Removing the modules folder makes the open of the relative dump path fail.
    ASSERT_TRUE(RemoveDirectoryA((folder.path() + "\\" + vistraktest::DumpFolder).c_str()));
    load(skiesWith(2));
    host.installGauge();
    ASSERT_EQ(host.fileOpens().size(), 1u);
    EXPECT_EQ(host.fileOpens()[0].path, ".\\modules\\AI.ck0");
    EXPECT_FALSE(host.fileOpens()[0].succeeded);
    EXPECT_FALSE(folder.exists(vistraktest::DumpFolder));
    // The failed open shows no box and creates no folder, and the rest of the set-up still runs.
    EXPECT_TRUE(host.messageBoxes().empty());
    // The set-up's last step, the user's frequency code, still ran.
    EXPECT_EQ(counters().numberReadsByPropertyAndUnit.at({777, 113}), 1);
    world().resetCounters();
    cycles();
    // Binding survived the failed open: a drawing walks two records plus the ending call.
    EXPECT_EQ(counters().getNextObjectCalls, 3);
}

TEST_F(TrafficTableTest, AFailedOpenSkipsTheDumpAndTheNextSetupWritesIt) {
    load(dumpScenario());
    // Only the first fopen fails, so the install skips the dump and the next set-up's open
    // succeeds and writes the full dump.
    ASSERT_TRUE(host.failCall("fopen", 1));
    host.installGauge();
    EXPECT_FALSE(folder.exists(vistraktest::DumpFile));
    EXPECT_TRUE(host.messageBoxes().empty());
    EXPECT_EQ(counters().numberReadsByPropertyAndUnit.at({777, 113}), 1);
    host.event(5);
    EXPECT_EQ(dump(), DumpOfTwo);
}

}  // namespace
