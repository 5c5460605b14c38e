// The lines of the traffic dump: the header, the identity line and the state line of a record,
// their number formats, and the cut into a buffer too small for them.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <memory>
#include <string>

#include "fake_traffic_source.h"
#include "traffic_dump.h"
#include "traffic_table.h"

namespace {

using vistrak::DumpLineSize;
using vistrak::TrafficRecord;

// Each helper formats into a DumpLineSize buffer and checks that the returned length equals
// strlen, so the count excludes the terminator.
std::string header(int32_t count) {
    char line[DumpLineSize];
    const size_t length = vistrak::formatDumpHeader(count, line, sizeof line);
    EXPECT_EQ(length, std::strlen(line));
    return line;
}

std::string identityLine(const TrafficRecord& record) {
    char line[DumpLineSize];
    const size_t length = vistrak::formatDumpIdentityLine(record, line, sizeof line);
    EXPECT_EQ(length, std::strlen(line));
    return line;
}

std::string stateLine(const TrafficRecord& record) {
    char line[DumpLineSize];
    const size_t length = vistrak::formatDumpStateLine(record, line, sizeof line);
    EXPECT_EQ(length, std::strlen(line));
    return line;
}

// A record as a refresh leaves it, from a fake host.
struct RefreshedRecord {
    std::unique_ptr<vistrak::TrafficTable> table = std::make_unique<vistrak::TrafficTable>();
    FakeTrafficSource host;

    // The refresh must leave exactly one record. The reference returned stays valid only while
    // this RefreshedRecord lives.
    const TrafficRecord& refresh() {
        vistrak::refreshTrafficTable(*table, host);
        EXPECT_EQ(vistrak::lastIndex(*table), 0);
        return table->records[0];
    }
};

// The count is written in decimal, and the two newlines end the header with an empty line.
TEST(TrafficDump, HeaderCountsTheRecordsAndLeavesAnEmptyLine) {
    EXPECT_EQ(header(0), "TOTAL_AI_AIRCRAFT 0\n\n");
    EXPECT_EQ(header(1), "TOTAL_AI_AIRCRAFT 1\n\n");
    EXPECT_EQ(header(620), "TOTAL_AI_AIRCRAFT 620\n\n");
}

// The fields follow the hex id in the order the five texts were given, then the plan's two codes.
// Each field is preceded by one space, and the line ends with the distance to one decimal.
TEST(TrafficDump, IdentityLineHoldsTheHexIdTheTextsTheCodesAndTheDistance) {
    RefreshedRecord r;
    FakeAircraft& aircraft = r.host.add(0x00AB12CD);
    aircraft.text(880, "Boeing 737-800 Paint1").text(852, "B738").text(855, "KLM123");
    aircraft.text(856, "Info one").text(857, "Info two");
    r.host.plans[0] = FakePlan{1, 2, {"EHAM", "EGLL"}};
    // One degree of latitude north of the user: 60 nautical miles.
    aircraft.number(42, 40, vistrak::MapPi / 180.0);
    EXPECT_EQ(identityLine(r.refresh()),
              "** ab12cd Boeing 737-800 Paint1 B738 KLM123 Info one Info two EHAM EGLL"
              " - AcDist. 60.0 Nm\n");
}

struct IdRow {
    const char* name;
    uint32_t id;
    const char* hex;
};

// With every text and code empty, each of the seven fields still leaves its space. Together with
// the space before "-", that makes the eight spaces.
TEST(TrafficDump, TheIdIsLowercaseHexWithoutLeadingZerosOverAll32Bits) {
    const IdRow rows[] = {
        {"one", 1, "1"},
        {"ten", 10, "a"},
        {"mixed digits", 0x0F0A09, "f0a09"},
        {"high bit set", 0x80000000u, "80000000"},
        {"all bits", 0xFFFFFFFFu, "ffffffff"},
    };
    for (const IdRow& row : rows) {
        SCOPED_TRACE(row.name);
        RefreshedRecord r;
        r.host.add(row.id);
        EXPECT_EQ(identityLine(r.refresh()),
                  std::string("** ") + row.hex + std::string(8, ' ') + "- AcDist. 0.0 Nm\n");
    }
}

// The line starts with three spaces and the two raw radian values to six decimals, followed by the
// position texts and the GR field. Next come four values to two decimals, where 359.999 rounds to
// 360.00, and three to six decimals. It ends with an empty line.
TEST(TrafficDump, StateLineHoldsPositionsFlagsAndNumbersInTheirFormats) {
    RefreshedRecord r;
    FakeAircraft& aircraft = r.host.add(1);
    aircraft
        .number(42, 40, 0.8290556371266905)  // 47 30' 05" N
        .number(43, 40, -2.133810456412728)  // 122 15' 30" W
        .number(63, 30, 1.0)
        .number(44, 7, 1234.567)
        .number(62, 7, -12.344)
        .number(47, 42, 359.999)
        .number(23, 59, 140.0)
        .number(26, 63, 0.1234567)
        .number(36, 57, -700.0)
        .number(777, 112, 118.7);
    EXPECT_EQ(stateLine(r.refresh()),
              "   0.829056 -2.133810 N47 30.5 W122 15.30 GR=1 1234.57 -12.34 360.00 140.00"
              " 0.123457 -700.000000 118.700000\n\n");
}

// A fresh fake aircraft with no numbers set gives zeros everywhere, and GR=0.
TEST(TrafficDump, AnAircraftInTheAirHasGr0) {
    RefreshedRecord r;
    r.host.add(1);
    EXPECT_EQ(stateLine(r.refresh()),
              "   0.000000 0.000000 N00 00.0 E000 00.0 GR=0 0.00 0.00 0.00 0.00 0.000000"
              " 0.000000 0.000000\n\n");
}

// The largest record: the longest texts and the widest numbers a double prints.
TEST(TrafficDump, TheLargestRecordFitsTheLineSizeUncut) {
    RefreshedRecord r;
    FakeAircraft& aircraft = r.host.add(0xFFFFFFFFu);
    for (uint32_t property : {880u, 852u, 855u, 856u, 857u})
        aircraft.text(property, std::string(200, 'W'));
    const std::pair<uint32_t, uint32_t> numbers[] = {
        {42, 40}, {43, 40}, {44, 7}, {62, 7}, {47, 42}, {23, 59}, {26, 63}, {36, 57}, {777, 112}};
    // -DBL_MAX is the widest value a fixed-point print of a double gives: over three hundred
    // digits and a sign.
    for (const auto& [property, unit] : numbers) aircraft.number(property, unit, -DBL_MAX);
    aircraft.number(63, 30, 1.0);
    r.host.plans[0] = FakePlan{1, 2, {"ABCDEFGH", "IJKLMNOP"}};
    const TrafficRecord& record = r.refresh();

    const std::string identity = identityLine(record);
    const std::string state = stateLine(record);
    // A cut line would be exactly DumpLineSize - 1 long, so being shorter proves the line was
    // written whole.
    EXPECT_LT(identity.size(), DumpLineSize - 1);
    EXPECT_LT(state.size(), DumpLineSize - 1);
    EXPECT_EQ(identity.substr(identity.size() - 4), " Nm\n");
    EXPECT_EQ(state.substr(state.size() - 2), "\n\n");
    // Each plan code is cut to its first four characters in the identity line.
    EXPECT_NE(identity.find(" ABCD IJKL - AcDist. "), std::string::npos);
    // Even a record whose numbers were never computed by a refresh fits: the widest distance.
    TrafficRecord widest = record;
    widest.distance = -DBL_MAX;
    widest.onGround = 0xFFFFFFFFu;
    // Setting the copy's fields directly reaches widths that a refresh does not compute, and both
    // lines must still fit uncut.
    EXPECT_LT(identityLine(widest).size(), DumpLineSize - 1);
    EXPECT_LT(stateLine(widest).size(), DumpLineSize - 1);
}

struct CutRow {
    const char* name;
    size_t outSize;
    const char* expected;
};

// A buffer of n bytes holds n - 1 characters and the terminator, and the returned length is the
// cut length. The byte at the given size must keep its '#' fill. A zero size writes nothing and
// returns 0, whether the buffer is real or null.
TEST(TrafficDump, ALineThatDoesNotFitIsCutAndTerminated) {
    const CutRow rows[] = {
        {"one byte: the terminator only", 1, ""},
        {"ten bytes", 10, "TOTAL_AI_"},
        {"one short of the line", 21, "TOTAL_AI_AIRCRAFT 7\n"},
        {"exactly the line", 22, "TOTAL_AI_AIRCRAFT 7\n\n"},
    };
    for (const CutRow& row : rows) {
        SCOPED_TRACE(row.name);
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        const size_t length = vistrak::formatDumpHeader(7, buffer, row.outSize);
        EXPECT_STREQ(buffer, row.expected);
        EXPECT_EQ(length, std::strlen(row.expected));
        EXPECT_EQ(buffer[row.outSize], '#') << "nothing written past the buffer";
    }
    char untouched = '#';
    EXPECT_EQ(vistrak::formatDumpHeader(7, &untouched, 0), 0u);
    EXPECT_EQ(untouched, '#');
    EXPECT_EQ(vistrak::formatDumpHeader(7, nullptr, 0), 0u);
}

// The record lines use the same cut as the header: a 12-byte buffer gets 11 characters, and 11 is
// returned instead of the full line's length.
TEST(TrafficDump, ARecordLineIsCutLikeTheHeader) {
    RefreshedRecord r;
    r.host.add(0x1234).text(880, "NAME");
    const TrafficRecord& record = r.refresh();
    char buffer[12];
    EXPECT_EQ(vistrak::formatDumpIdentityLine(record, buffer, sizeof buffer), 11u);
    EXPECT_STREQ(buffer, "** 1234 NAM");
    EXPECT_EQ(vistrak::formatDumpStateLine(record, buffer, sizeof buffer), 11u);
    EXPECT_STREQ(buffer, "   0.000000");
}

}  // namespace
