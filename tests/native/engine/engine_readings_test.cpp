/*
 * Checks the engine readings against a fake host that serves values by variable id and records
 * each id it refreshes. The tests therefore pin both the results and exactly which host variables
 * are read, in what order. They build up from variable ids, saturating truncation and the jet test
 * on engine 1's scale. From there they cover page limit keys, per-page readings, column levels,
 * the split into two 15-segment halves, status lamp colours and the held exhaust peaks of page 7.
 * Every level expectation assumes the limits from defaultLimits, and unset fake values read 0.
 */
#include "engine_readings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "fake_host_values.h"

using varimon::ColumnHalf;
using varimon::EngineVariable;
using varimon::InstrumentLimits;
using varimon::LampState;
using varimon::LimitKey;
using varimon::ValueMode;

namespace {

// Must equal the id the fake host records for engineCount, since the refresh lists below expect
// 267 wherever the count is read.
constexpr uint32_t EngineCountId = 267;
// Engine 1's scale value that marks a jet aircraft, as the jet test below shows.
constexpr uint32_t JetMark = 65535;

// Applies the defaults and then scales them, the same order the benchmark uses; every level and
// lamp expectation in this file is computed against this scaled set.
InstrumentLimits defaultLimits() {
    InstrumentLimits limits;
    varimon::setDefaultLimits(limits);
    varimon::scaleLimits(limits);
    return limits;
}

// The id of a variable of engine e, given engine 1's id.
uint32_t variableId(uint32_t engineOneId, int engine) { return engineOneId + 35 * (engine - 1); }

}  // namespace

// Each row lists engines 1 to 4, and neighbouring entries differ by 35, as Speed's 135, 170, 205,
// 240 shows.
TEST(EngineVariables, IdsStepByThirtyFivePerEngine) {
    struct Row {
        EngineVariable variable;
        uint32_t ids[4];
    };
    const Row rows[] = {
        {EngineVariable::Speed, {135, 170, 205, 240}},
        {EngineVariable::ShownSpeed, {136, 171, 206, 241}},
        {EngineVariable::PropellerFuelFlow, {137, 172, 207, 242}},
        {EngineVariable::JetFuelFlow, {138, 173, 208, 243}},
        {EngineVariable::ExhaustTemperature, {144, 179, 214, 249}},
        {EngineVariable::CylinderHeadTemperature, {146, 181, 216, 251}},
        {EngineVariable::OilTemperature, {147, 182, 217, 252}},
        {EngineVariable::OilPressure, {148, 183, 218, 253}},
        {EngineVariable::HydraulicPressure, {150, 185, 220, 255}},
        {EngineVariable::ManifoldPressure, {152, 187, 222, 257}},
        {EngineVariable::SpeedScale, {154, 189, 224, 259}},
    };
    // Stops the build if a variable is added to the enum without a row here, so every member's ids
    // stay covered.
    static_assert(sizeof(rows) / sizeof(rows[0]) == varimon::EngineVariableCount);
    for (const Row& row : rows) {
        for (int engine = 1; engine <= 4; ++engine) {
            EXPECT_EQ(varimon::engineVariableId(row.variable, engine), row.ids[engine - 1])
                << "variable " << static_cast<int>(row.variable) << " engine " << engine;
        }
    }
}

// Values beyond the int32 range saturate to INT32_MIN or INT32_MAX and NaN gives 0, so no double
// reaches an out-of-range conversion.
TEST(EngineReadings, TruncationIsTowardZeroAndDefinedForEveryDouble) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        int32_t expected;
    } cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {0.0, 0},
        {-0.0, 0},
        {65535.99, 65535},
        {2147483647.9, INT32_MAX},
        {2147483648.0, INT32_MAX},
        {-2147483648.9, INT32_MIN},
        {1e300, INT32_MAX},
        {-1e300, INT32_MIN},
        {inf, INT32_MAX},
        {-inf, INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(varimon::truncateToInt32(c.value), c.expected) << c.value;
    }
}

// Only engine 1's scale at id 154 counts: 65535.7 truncates to 65535 and marks a jet, while
// 65534.9, 65536 and -65535 do not. Engine 2's 65535 changes nothing, and only id 154 is
// refreshed.
TEST(EngineReadings, JetAircraftOnlyWhenEngineOneScaleTruncatesTo65535) {
    const struct {
        double engineOneScale;
        double engineTwoScale;
        bool jet;
    } cases[] = {
        {65535, 0, true},  {65535.7, 0, true}, {65534.9, 0, false}, {65536, 0, false},
        {16384, 0, false}, {0, 65535, false},  {-65535, 0, false},  {16384, 65535, false},
    };
    for (const auto& c : cases) {
        FakeHostValues host;
        host.set(154, c.engineOneScale).set(189, c.engineTwoScale);
        EXPECT_EQ(varimon::isJetAircraft(host), c.jet)
            << c.engineOneScale << " / " << c.engineTwoScale;
        EXPECT_EQ(host.refreshed(), std::vector<uint32_t>{154});
    }
}

// Page p maps to the p-th key of the propeller or the jet list; page 6 is OilPressure for both
// kinds.
TEST(EngineReadings, PageLimitKeys) {
    const LimitKey propeller[7] = {LimitKey::PropellerSpeed,
                                   LimitKey::ManifoldPressure,
                                   LimitKey::CylinderHeadTemperature,
                                   LimitKey::PropellerFuelFlow,
                                   LimitKey::OilTemperatureFahrenheit,
                                   LimitKey::OilPressure,
                                   LimitKey::PropellerExhaustTemperature};
    const LimitKey jet[7] = {LimitKey::JetSpeedN2,
                             LimitKey::JetSpeedN1,
                             LimitKey::HydraulicPressure,
                             LimitKey::JetFuelFlow,
                             LimitKey::OilTemperatureCelsius,
                             LimitKey::OilPressure,
                             LimitKey::JetExhaustTemperature};
    for (int page = 1; page <= 7; ++page) {
        EXPECT_EQ(varimon::pageLimitKey(page, false), propeller[page - 1]) << "page " << page;
        EXPECT_EQ(varimon::pageLimitKey(page, true), jet[page - 1]) << "page " << page;
    }
}

// One page's reading: the engine-1 id of its variable, the raw host value, the reading.
struct ReadingCase {
    bool jet;
    int page;
    // Engine 1's id; the test steps it by 35 per engine through variableId.
    uint32_t variable;
    double raw;
    int32_t reading;
};

class PageReadings : public testing::TestWithParam<ReadingCase> {};

TEST_P(PageReadings, ReadEachEnginesOwnVariable) {
    const ReadingCase& c = GetParam();
    const InstrumentLimits limits = defaultLimits();
    for (int engine = 1; engine <= 4; ++engine) {
        FakeHostValues host;
        host.set(EngineCountId, 4);
        // Engine 1's scale decides the aircraft kind; a propeller engine's own scale of 16384
        // makes page 1 read the raw speed in units of 40 revolutions.
        host.set(154, c.jet ? JetMark : 16384);
        // A propeller reading divides by the engine's own scale, so each engine gets 16384 here;
        // for engine 1 this repeats id 154.
        if (!c.jet) host.set(variableId(154, engine), 16384);
        // Decoys: every variable of every engine reads something large, except the one used.
        for (int other = 1; other <= 4; ++other) {
            // The ten non-scale variables; the scale ids are left out so the scales set above
            // survive.
            for (uint32_t base : {135u, 136u, 137u, 138u, 144u, 146u, 147u, 148u, 150u, 152u}) {
                host.set(variableId(base, other), 999999);
            }
        }
        // Set after the decoys, so only the variable under test loses its 999999 and a read of any
        // wrong variable shows up as a large value.
        host.set(variableId(c.variable, engine), c.raw);
        EXPECT_EQ(varimon::engineValue(host, limits, engine, c.page, ValueMode::Reading), c.reading)
            << (c.jet ? "jet" : "propeller") << " page " << c.page << " engine " << engine;
    }
}

// Readings truncate toward zero, so a fractional value such as 29.4 shows as 29, and a negative
// one such as -16.7 shows as -16.
INSTANTIATE_TEST_SUITE_P(
    BothKinds, PageReadings,
    testing::Values(
        // Propeller: 10000 at scale 16384 is 2500 rpm, shown in tens.
        ReadingCase{false, 1, 135, 10000, 250}, ReadingCase{false, 2, 152, 3000, 29},  // 29.4
        ReadingCase{false, 3, 146, 412.7, 412}, ReadingCase{false, 4, 137, 17.9, 17},
        ReadingCase{false, 5, 147, 6000, 124},    // 124.3 degrees F
        ReadingCase{false, 6, 148, 12784.2, 42},  // 42.9
        ReadingCase{false, 7, 144, 15500, 15},    // 15.5 hundreds
        // Jet.
        ReadingCase{true, 1, 136, 8192, 50}, ReadingCase{true, 2, 135, 16384, 100},
        ReadingCase{true, 3, 150, 14000, 2},    // 2.8
        ReadingCase{true, 4, 138, 6305, 630},   // 630.5
        ReadingCase{true, 5, 147, 11700, 97},   // 97.8 degrees C
        ReadingCase{true, 6, 148, 15000, 50},   // 50.3
        ReadingCase{true, 7, 144, 15230, 801},  // 801.6
        // Negative host values give negative readings.
        ReadingCase{false, 3, 146, -12.5, -12}, ReadingCase{true, 5, 147, -2000, -16}));  // -16.7

TEST(EngineReadings, PropellerSpeedUsesTheEnginesOwnScale) {
    const InstrumentLimits limits = defaultLimits();
    FakeHostValues host;
    host.set(EngineCountId, 2).set(154, 16384).set(170, 10000).set(189, 8192);
    // 10000 / (16384 / 8192) * 0.025
    EXPECT_EQ(varimon::engineValue(host, limits, 2, 1, ValueMode::Reading), 125);
    // The count is read first, then engine 1's scale for the aircraft kind, then the speed, and
    // only then engine 2's own scale.
    EXPECT_EQ(host.refreshed(), (std::vector<uint32_t>{267, 154, 170, 189}));

    host.set(189, 0);  // a scale of 0 reads 0 rather than dividing by it
    EXPECT_EQ(varimon::engineValue(host, limits, 2, 1, ValueMode::Reading), 0);
    // A zero reading gives level -1, as in the column level steps below.
    EXPECT_EQ(varimon::engineValue(host, limits, 2, 1, ValueMode::Level), -1);
}

TEST(EngineReadings, AbsentEngineBadPageAndBadEngineReadZero) {
    const InstrumentLimits limits = defaultLimits();
    FakeHostValues host;
    // A count of 2.9 truncates to 2, so engine 3 is absent even though its speed is set.
    host.set(EngineCountId, 2.9).set(154, JetMark).set(205, 16384).set(170, 16384);

    // Engine 3 is beyond the (truncated) count: only the count is refreshed.
    EXPECT_EQ(varimon::engineValue(host, limits, 3, 2, ValueMode::Reading), 0);
    EXPECT_EQ(varimon::engineValue(host, limits, 3, 2, ValueMode::Level), 0);
    // Each of the two calls refreshes only the count, once.
    EXPECT_EQ(host.refreshed(), (std::vector<uint32_t>{267, 267}));

    // No page, or a page beyond 7: the count and the aircraft kind are refreshed, nothing else.
    for (int page : {0, 8, -1}) {
        host.clearRefreshed();
        EXPECT_EQ(varimon::engineValue(host, limits, 2, page, ValueMode::Level), 0);
        EXPECT_EQ(host.refreshed(), (std::vector<uint32_t>{267, 154})) << "page " << page;
    }

    // Engine indices outside 1 to 4 never reach a variable.
    for (int engine : {0, 5, -1}) {
        host.clearRefreshed();
        // With a large count set, the empty refresh list shows the engine range is checked before
        // even the count is read.
        host.set(EngineCountId, 100);
        EXPECT_EQ(varimon::engineValue(host, limits, engine, 2, ValueMode::Reading), 0);
        EXPECT_TRUE(host.refreshed().empty()) << "engine " << engine;
    }
}

TEST(EngineReadings, LevelUsesThePagesLimitForTheAircraftKind) {
    InstrumentLimits limits = defaultLimits();
    FakeHostValues host;
    // Page 2 of a jet reads Speed, and 16384 reads 100; page 4 reads JetFuelFlow, and 6300 reads
    // 630.
    host.set(EngineCountId, 1).set(154, JetMark).set(135, 16384).set(138, 6300);

    // A single-engine jet at 100 % N1 sits exactly at the limit: 26 segments.
    EXPECT_EQ(varimon::engineValue(host, limits, 1, 2, ValueMode::Level), 26);
    // Fuel flow 630 against the ffp limit of 630.
    EXPECT_EQ(varimon::engineValue(host, limits, 1, 4, ValueMode::Level), 26);
    // The propeller limits of the same pages play no part.
    limits[LimitKey::ManifoldPressure] = 1;
    limits[LimitKey::PropellerFuelFlow] = 1;
    // The propeller keys for pages 2 and 4 are set to 1, yet the jet level stays 26.
    EXPECT_EQ(varimon::engineValue(host, limits, 1, 4, ValueMode::Level), 26);
    // A limit of 0 empties the page.
    limits[LimitKey::JetFuelFlow] = 0;
    EXPECT_EQ(varimon::engineValue(host, limits, 1, 4, ValueMode::Level), 0);

    // Propeller: 2500 rpm against 2800 gives 23 segments.
    FakeHostValues propeller;
    propeller.set(EngineCountId, 1).set(154, 16384).set(135, 10000);
    // The default limits are built afresh here, since the jet fuel flow limit above was changed to
    // 0.
    EXPECT_EQ(varimon::engineValue(propeller, defaultLimits(), 1, 1, ValueMode::Level), 23);
}

// Apart from the special cases, the level grows about 26.11 per multiple of the limit and is
// truncated toward zero. The 1e300 case shows the factor: 250 against 280 gives 23.3, which
// truncates to 23, and -50 against 100 gives -13.05, which truncates to -13.
TEST(EngineReadings, ColumnLevelSteps) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double reading;
        double limit;
        double level;
    } cases[] = {
        {100, 100, 26},  // at the limit
        {115, 100, 30},  // full at 115 %
        {200, 100, 52},  // past full: the halves cap it
        {250, 280, 23},
        {0.5, 100, 1},  // (0, 1] shows one segment
        {1, 100, 1},
        {1.5, 100, 0},  // below one segment
        {0, 100, -1},   // exactly 0: no segment at all
        {-0.5, 100, 0},
        {-50, 100, -13},
        {500, 0, 0},  // a limit of 0 empties the page
        {0, 0, 0},
        {0.5, -100, 1},
        {50, -100, -13},  // a negative limit gives 0 or below
        {1e300, 1, 2.6113e301},
        {nan, 100, nan},
    };
    // A huge expected level is compared by ratio, since its exact double is not written out. NaN
    // is checked with isnan, because NaN never equals itself.
    for (const auto& c : cases) {
        const double level = varimon::columnLevel(c.reading, c.limit);
        if (std::isnan(c.level)) {
            EXPECT_TRUE(std::isnan(level));
        } else if (std::fabs(c.level) > 1e6) {
            EXPECT_NEAR(level / c.level, 1.0, 1e-4);
        } else {
            EXPECT_EQ(level, c.level) << c.reading << " against " << c.limit;
        }
    }
}

TEST(EngineReadings, SegmentThresholdsAroundTheLimit) {
    // 26 segments are reached at the limit itself, 28 (red) just above 107.2 % of it.
    const double limit = 500;
    EXPECT_EQ(varimon::columnLevel(497, limit), 25);
    EXPECT_EQ(varimon::columnLevel(498, limit), 26);
    // 536 is 107.2 % of the limit and stays at 27; 537 reaches 28, the level at which the lamps
    // turn red.
    EXPECT_EQ(varimon::columnLevel(536, limit), 27);
    EXPECT_EQ(varimon::columnLevel(537, limit), 28);
    EXPECT_EQ(varimon::columnLevel(574, limit), 29);
    EXPECT_EQ(varimon::columnLevel(575, limit), 30);
}

TEST(EngineReadings, NonFiniteHostValuesStayDefined) {
    const InstrumentLimits limits = defaultLimits();
    FakeHostValues host;
    // A NaN count truncates to 0, so engine 1 counts as absent and the level is 0.
    host.set(EngineCountId, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(varimon::engineValue(host, limits, 1, 3, ValueMode::Level), 0);  // count 0

    host.set(EngineCountId, 1).set(154, 16384).set(146, std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(varimon::engineValue(host, limits, 1, 3, ValueMode::Reading), 0);
    EXPECT_EQ(varimon::engineValue(host, limits, 1, 3, ValueMode::Level), 0);
    host.set(146, 1e300);
    // A reading of 1e300 saturates to INT32_MAX, and its level saturates as well.
    EXPECT_EQ(varimon::engineValue(host, limits, 1, 3, ValueMode::Reading), INT32_MAX);
    EXPECT_EQ(varimon::engineValue(host, limits, 1, 3, ValueMode::Level), INT32_MAX);
}

// The lower half holds levels up to 15 and the upper half shows what lies above, capped at 15.
// Level 23 gives 15 and 8, while negative levels stay in the lower half and leave the upper at 0.
TEST(ColumnHalves, SplitOneThirtySegmentBar) {
    const struct {
        int32_t level;
        int32_t lower;
        int32_t upper;
    } cases[] = {
        {-13, -13, 0}, {-1, -1, 0},  {0, 0, 0},    {1, 1, 0},    {15, 15, 0},         {16, 15, 1},
        {23, 15, 8},   {26, 15, 11}, {30, 15, 15}, {31, 15, 15}, {INT32_MAX, 15, 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(varimon::columnHalfPicture(c.level, ColumnHalf::Lower), c.lower) << c.level;
        EXPECT_EQ(varimon::columnHalfPicture(c.level, ColumnHalf::Upper), c.upper) << c.level;
    }
}

TEST(ColumnHalves, FollowTheSelectedPage) {
    const InstrumentLimits limits = defaultLimits();
    FakeHostValues host;
    host.set(EngineCountId, 1).set(154, JetMark).set(135, 16384).set(136, 0);

    // Page 2 of this jet reads 100 on Speed, which is level 26: a full lower half of 15 and 11 in
    // the upper half.
    EXPECT_EQ(varimon::columnHalfState(host, limits, 1, 2, ColumnHalf::Lower), 15);
    EXPECT_EQ(varimon::columnHalfState(host, limits, 1, 2, ColumnHalf::Upper), 11);
    // Page 1 reads 0 on this engine: level -1, no lower picture.
    EXPECT_EQ(varimon::columnHalfState(host, limits, 1, 1, ColumnHalf::Lower), -1);
    EXPECT_EQ(varimon::columnHalfState(host, limits, 1, 1, ColumnHalf::Upper), 0);
    // No page: empty column.
    EXPECT_EQ(varimon::columnHalfState(host, limits, 1, 0, ColumnHalf::Lower), 0);
    EXPECT_EQ(varimon::columnHalfState(host, limits, 1, 0, ColumnHalf::Upper), 0);
}

TEST(ColumnHalves, AbsentEngineShowsNothingAndReadsOnlyTheCount) {
    const InstrumentLimits limits = defaultLimits();
    FakeHostValues host;
    host.set(EngineCountId, 2).set(154, JetMark).set(205, 16384);
    for (ColumnHalf half : {ColumnHalf::Lower, ColumnHalf::Upper}) {
        host.clearRefreshed();
        EXPECT_EQ(varimon::columnHalfState(host, limits, 3, 2, half), 0);
        // An absent engine gives 0 for either half after one count refresh, with no kind or
        // variable read.
        EXPECT_EQ(host.refreshed(), std::vector<uint32_t>{267});
    }
    // A present engine refreshes the count again inside the reading.
    host.clearRefreshed();
    varimon::columnHalfState(host, limits, 2, 2, ColumnHalf::Lower);
    EXPECT_EQ(host.refreshed(), (std::vector<uint32_t>{267, 267, 154, 170}));
}

// As the cases bound it, the lamp is red when the highest level is 28 or more or the lowest is 2
// or less, and yellow when the highest is 26 or more or the lowest is 5 or less. Any other case is
// green.
TEST(StatusLamps, ColourFromHighestAndLowestLevel) {
    const struct {
        int32_t highest;
        int32_t lowest;
        LampState lamp;
    } cases[] = {
        {28, 10, LampState::Red},   {40, 10, LampState::Red},   {20, 2, LampState::Red},
        {20, -1, LampState::Red},   {0, 0, LampState::Red},     {27, 10, LampState::Yellow},
        {26, 6, LampState::Yellow}, {20, 5, LampState::Yellow}, {20, 3, LampState::Yellow},
        {25, 6, LampState::Green},  {6, 6, LampState::Green},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(varimon::lampForLevels(c.highest, c.lowest), c.lamp)
            << c.highest << " / " << c.lowest;
    }
}

TEST(StatusLamps, SingleEngineJetAtTheLimitIsYellow) {
    FakeHostValues host;
    host.set(EngineCountId, 1).set(154, JetMark).set(135, 16384);
    // One engine at level 26 is both the highest and the lowest; 26 is yellow, and 26 is far above
    // the red and yellow floors.
    EXPECT_EQ(varimon::pageLampState(host, defaultLimits(), 2), LampState::Yellow);
}

TEST(StatusLamps, CountOnlyTheEnginesPresent) {
    // Cylinder head temperatures against the default limit of 500 (level 14 at 287).
    const InstrumentLimits limits = defaultLimits();
    FakeHostValues host;
    host.set(EngineCountId, 2).set(154, 16384);
    host.set(146, 287).set(181, 300).set(216, 9999).set(251, 0);
    // Engines 3 and 4 lie beyond the count of 2, so their 9999 and 0 are ignored, and levels 14
    // and 15 give green.
    EXPECT_EQ(varimon::pageLampState(host, limits, 3), LampState::Green);

    // Every engine's reading is taken, present or not, then the count once more.
    host.clearRefreshed();
    varimon::pageLampState(host, limits, 3);
    EXPECT_EQ(host.refreshed(),
              (std::vector<uint32_t>{267, 154, 146, 267, 154, 181, 267, 267, 267}));

    // With four engines the hot and the cold engines count: red.
    host.set(EngineCountId, 4);
    EXPECT_EQ(varimon::pageLampState(host, limits, 3), LampState::Red);
    host.set(216, 300).set(251, 120);  // level 6: still green, just
    EXPECT_EQ(varimon::pageLampState(host, limits, 3), LampState::Green);
    host.set(251, 100);  // level 5: yellow at the cold end
    EXPECT_EQ(varimon::pageLampState(host, limits, 3), LampState::Yellow);
}

TEST(StatusLamps, AnyEngineCountOutsideOneToFourIsRed) {
    const InstrumentLimits limits = defaultLimits();
    // 0.9 truncates to 0, so it is treated like a count of 0.
    for (double count : {0.0, 5.0, -1.0, 0.9}) {
        FakeHostValues host;
        host.set(EngineCountId, count).set(154, 16384);
        for (uint32_t id : {146u, 181u, 216u, 251u}) host.set(id, 300);
        EXPECT_EQ(varimon::pageLampState(host, limits, 3), LampState::Red) << count;
    }
}

TEST(StatusLamps, RedAboveAbout107PercentOfTheLimitOnAnyCountedEngine) {
    const InstrumentLimits limits = defaultLimits();
    FakeHostValues host;
    // Engine 1 stays at level 15, so only engine 2's level decides the colour.
    host.set(EngineCountId, 2).set(154, 16384).set(146, 300);
    const struct {
        double engineTwo;
        LampState lamp;
    } cases[] = {
        {497, LampState::Green},   // 99.4 %
        {498, LampState::Yellow},  // 99.6 %
        {536, LampState::Yellow},  // 107.2 %, not yet 28 segments
        {537, LampState::Red},
    };
    for (const auto& c : cases) {
        host.set(181, c.engineTwo);
        EXPECT_EQ(varimon::pageLampState(host, limits, 3), c.lamp) << c.engineTwo;
    }
}

namespace {

// Jet exhaust readings (host value / 19) for given levels against the default limit of 800.
constexpr double ExhaustForLevel12 = 383 * 19.0;
constexpr double ExhaustForLevel29 = 890 * 19.0;
constexpr double ExhaustForLevel35 = 1100 * 19.0;

}  // namespace

TEST(PeakMarkers, HoldTheHighestExhaustLevelWhilePageSevenIsShown) {
    const InstrumentLimits limits = defaultLimits();
    varimon::PeakLevels peaks{};
    FakeHostValues host;
    host.set(EngineCountId, 2).set(154, JetMark);

    host.set(144, ExhaustForLevel29);
    // peaks.level is indexed by engine minus 1; engine 1 first holds 29 and then keeps it when its
    // level falls to 12.
    EXPECT_EQ(varimon::peakMarkerState(host, limits, 1, 7, peaks), 29);
    host.set(144, ExhaustForLevel12);
    EXPECT_EQ(varimon::peakMarkerState(host, limits, 1, 7, peaks), 29);
    EXPECT_EQ(peaks.level[0], 29);
    EXPECT_EQ(peaks.level[1], 0);  // engine 2 has not been updated

    // Leaving page 7 parks the marker and keeps the peak; coming back shows it again.
    EXPECT_EQ(varimon::peakMarkerState(host, limits, 1, 3, peaks), -1);
    EXPECT_EQ(varimon::peakMarkerState(host, limits, 1, 0, peaks), -1);
    EXPECT_EQ(peaks.level[0], 29);
    EXPECT_EQ(varimon::peakMarkerState(host, limits, 1, 7, peaks), 29);

    // Reset on page 7 clears every peak; the next update shows the current level.
    peaks.level[1] = 20;
    // Reset only acts on page 7, returns true there and zeroes all four peaks, including engine
    // 2's 20.
    EXPECT_TRUE(varimon::resetPeakLevels(peaks, 7));
    for (int32_t level : peaks.level) EXPECT_EQ(level, 0);
    // After the reset the marker starts again from the current level of 12.
    EXPECT_EQ(varimon::peakMarkerState(host, limits, 1, 7, peaks), 12);
}

TEST(PeakMarkers, ResetOnAnyOtherPageChangesNothing) {
    for (int page : {0, 1, 3, 6, 8}) {
        varimon::PeakLevels peaks{{29, 12, 0, 31}};
        // Off page 7, reset returns false and keeps the peaks 29, 12 and 31 as they were.
        EXPECT_FALSE(varimon::resetPeakLevels(peaks, page));
        EXPECT_EQ(peaks.level[0], 29);
        EXPECT_EQ(peaks.level[1], 12);
        EXPECT_EQ(peaks.level[3], 31);
    }
}

TEST(PeakMarkers, CappedAtTheFullColumnButThePeakIsKept) {
    const InstrumentLimits limits = defaultLimits();
    varimon::PeakLevels peaks{};
    FakeHostValues host;
    host.set(EngineCountId, 4).set(154, JetMark).set(variableId(144, 4), ExhaustForLevel35);
    // The marker caps at 30, the full column, while the stored peak keeps the true level of 35.
    EXPECT_EQ(varimon::peakMarkerState(host, limits, 4, 7, peaks), 30);
    EXPECT_EQ(peaks.level[3], 35);
}

TEST(PeakMarkers, AbsentEnginesAndColdEnginesDoNotRise) {
    const InstrumentLimits limits = defaultLimits();
    varimon::PeakLevels peaks{};
    FakeHostValues host;
    host.set(EngineCountId, 2).set(154, JetMark).set(variableId(144, 3), ExhaustForLevel29);
    EXPECT_EQ(varimon::peakMarkerState(host, limits, 3, 7, peaks), 0);  // absent: level 0
    // Level -1 from a zero reading does not lower the stored peak of 0.
    EXPECT_EQ(varimon::peakMarkerState(host, limits, 2, 7, peaks), 0);  // reads 0: level -1
    EXPECT_EQ(peaks.level[1], 0);
    EXPECT_EQ(peaks.level[2], 0);
    // An engine index outside 1 to 4 is parked and touches no peak.
    for (int engine : {0, 5}) {
        // Engines outside 1 to 4 are parked at -1 and their peaks are never indexed.
        EXPECT_EQ(varimon::peakMarkerState(host, limits, engine, 7, peaks), -1);
    }
    for (int32_t level : peaks.level) EXPECT_EQ(level, 0);
}

TEST(PeakMarkers, OffPageReadsNoVariable) {
    varimon::PeakLevels peaks{};
    FakeHostValues host;
    // Page 6 is not the peak page, so no variable is read at all, not even the count or the
    // aircraft kind.
    varimon::peakMarkerState(host, defaultLimits(), 1, 6, peaks);
    EXPECT_TRUE(host.refreshed().empty());
}
