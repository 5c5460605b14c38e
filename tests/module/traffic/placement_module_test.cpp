// Moving the user's aircraft with the traffic map's JUMP / BACK, FOLLOW / BACK and PPOS / HERE
// keys, under Wine. The keys and the map are clicked through the host's mouse areas; what the
// gauge wrote is read back from the traffic world: the nine words of the position record (and
// the position the world decodes from them) and the user's state block. The places the user
// should have reached are worked out here on their own, from the click or from the followed
// aircraft, with the great-circle formulas written afresh.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "host_traffic.h"
#include "traffic_fixture.h"

namespace {

using namespace vistraktest;
using panelhost::Aircraft;
using panelhost::Scenario;
namespace layout = hostlayout;

constexpr double Pi = 3.14159265358979323846;
constexpr double DegToRad = Pi / 180.0;
constexpr double MetresPerFoot = 0.3048;

constexpr uint32_t FollowWord6 = 34546152;  // 0x020F21E8
constexpr double FollowHeightMetres = 5.0;

// Host variables: the user's heading turns the map; the direction offset is subtracted from
// bearings, its value less 360 (so 360 means no offset).
constexpr uint32_t UserHeadingVariable = 81;
constexpr uint32_t DirectionOffsetVariable = 82;
constexpr double NoDirectionOffset = 360.0;

// Colours as the host's pixels give them, 0x00RRGGBB.
constexpr uint32_t Black = 0x000000;
constexpr uint32_t DarkGrey = 0x404040;

// A field pixel away from the rings, the header, the frame and every aircraft of these tests.
constexpr GaugePoint FieldPixel{30, 250};

// The user of quietScenario().
constexpr double UserLatitudeDeg = 50.0;
constexpr double UserLongitudeDeg = 0.0;
constexpr float StartRangeNm = 60.0f;

// The click point the gauge takes for the map centre: the map's mouse area starts at gauge
// row 11 and click rows are compared with surface rows less 13, so the centre pixel (140, 146)
// is reached by a click at gauge row 144.
constexpr GaugePoint ClickedCentre{MapCentreX, MapCentreY - 2};

// --- Geometry written for the tests --------------------------------------------------------

struct Place {
    double latitudeDeg;
    double longitudeDeg;
};

// Great-circle destination on a sphere on which a nautical mile is one minute of arc.
Place destination(const Place& from, double courseDeg, double distanceNm) {
    const double phi1 = from.latitudeDeg * DegToRad;
    const double course = courseDeg * DegToRad;
    const double delta = distanceNm / 60.0 * DegToRad;
    const double phi2 = std::asin(std::sin(phi1) * std::cos(delta) +
                                  std::cos(phi1) * std::sin(delta) * std::cos(course));
    const double deltaLambda = std::atan2(std::sin(course) * std::sin(delta) * std::cos(phi1),
                                          std::cos(delta) - std::sin(phi1) * std::sin(phi2));
    return {phi2 / DegToRad, from.longitudeDeg + deltaLambda / DegToRad};
}

// Great-circle distance in nautical miles (haversine); meridians a turn apart are the same.
double separationNm(const Place& a, const Place& b) {
    const double dPhi = (b.latitudeDeg - a.latitudeDeg) * DegToRad;
    const double dLambda = (b.longitudeDeg - a.longitudeDeg) * DegToRad;
    const double h = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
                     std::cos(a.latitudeDeg * DegToRad) * std::cos(b.latitudeDeg * DegToRad) *
                         std::sin(dLambda / 2) * std::sin(dLambda / 2);
    return 2.0 * std::asin(std::sqrt(h)) / DegToRad * 60.0;
}

// Initial great-circle bearing, degrees clockwise from north in [0, 360).
double bearingDeg(const Place& from, const Place& to) {
    const double phi1 = from.latitudeDeg * DegToRad;
    const double phi2 = to.latitudeDeg * DegToRad;
    const double dLambda = (to.longitudeDeg - from.longitudeDeg) * DegToRad;
    const double theta = std::atan2(
        std::sin(dLambda) * std::cos(phi2),
        std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dLambda));
    const double degrees = theta / DegToRad;
    return degrees < 0.0 ? degrees + 360.0 : degrees;
}

// The map pixel of a point at a distance and bearing from the user, on a north-up map with no
// bearing offset: the pixel radius is truncated, then each offset from the centre.
GaugePoint mapPixelAt(double distanceNm, double bearingDeg, float rangeNm) {
    const int radius = static_cast<int>(MapScaleRadius * distanceNm / rangeNm);
    const double a = (bearingDeg - 90.0) * DegToRad;
    return {MapCentreX + static_cast<int>(std::cos(a) * radius),
            MapCentreY + static_cast<int>(radius * std::sin(a))};
}

Place placeOf(const Aircraft& a) { return {a.latitudeDeg, a.longitudeDeg}; }
Place placeOf(const panelhost::GeoPosition& p) { return {p.latitudeDeg, p.longitudeDeg}; }

std::ostream& operator<<(std::ostream& out, const Place& p) {
    return out << "(" << p.latitudeDeg << ", " << p.longitudeDeg << ")";
}

// --- State block bytes ---------------------------------------------------------------------

// Inclusive byte range of a state block.
struct ByteRange {
    size_t first;
    size_t last;
};

constexpr ByteRange SavedBytes{layout::SavedStateAt,
                               layout::SavedStateAt + layout::SavedStateBytes - 1};  // 32..4031
constexpr ByteRange CopiedBytes{layout::SavedStateAt,
                                layout::SavedStateAt + layout::CopiedStateBytes - 1};  // 32..1640
constexpr ByteRange BytesPastTheCopy{CopiedBytes.last + 1, SavedBytes.last};           // 1641..4031
constexpr ByteRange VerticalSpeedBytes{layout::VerticalSpeedAt, layout::VerticalSpeedAt + 3};
constexpr ByteRange ObjectWordsBytes{layout::ObjectPositionWordsAt,
                                     layout::ObjectPositionWordsAt + 9 * 4 - 1};  // 83..118
constexpr ByteRange FollowObjectWordsBytes{layout::ObjectPositionWordsAt,
                                           layout::ObjectPositionWordsAt + 7 * 4 - 1};  // 83..110
constexpr ByteRange PposObjectWordsBytes{layout::ObjectPositionWordsAt,
                                         layout::ObjectPositionWordsAt + 4 * 4 - 1};  // 83..98
constexpr ByteRange LatitudeLongitudeBytes{layout::LatitudeRadiansAt,
                                           layout::LongitudeRadiansAt + 7};  // 1045..1060
static_assert(CopiedBytes.last == 1640 && SavedBytes.last == 4031);
static_assert(LatitudeLongitudeBytes.last == 1060);

// The eight floats that HERE keeps with the position words.
constexpr uint32_t HereFloatsAt[8] = {1045, 1053, 1061, 981, 989, 997, 1005, 1013};
constexpr uint32_t PitchAt = 981;  // radians
constexpr uint32_t BankAt = 989;

// "" when `actual` and `expected` agree on every byte of `range` outside `leftOut`; otherwise
// the first byte that differs.
std::string firstDifference(const uint8_t* actual, const uint8_t* expected, ByteRange range,
                            std::initializer_list<ByteRange> leftOut = {}) {
    for (size_t i = range.first; i <= range.last; ++i) {
        bool skipped = false;
        for (const ByteRange& r : leftOut) skipped = skipped || (i >= r.first && i <= r.last);
        if (!skipped && actual[i] != expected[i])
            return "byte " + std::to_string(i) + " is " + std::to_string(actual[i]) + ", not " +
                   std::to_string(expected[i]);
    }
    return "";
}

template <typename T>
T valueAt(const uint8_t* block, size_t offset) {
    T value;
    std::memcpy(&value, block + offset, sizeof value);
    return value;
}

// What the gauge may change of the user's aircraft: its state block and the nine words.
struct UserRecords {
    std::vector<uint8_t> state;
    std::array<uint32_t, layout::PositionWordCount> words;
};

enum class Mode { Jump, Follow };

const char* nameOf(Mode mode) { return mode == Mode::Jump ? "JUMP" : "FOLLOW"; }

struct Captions {
    std::string jump;
    std::string follow;
    std::string ppos;
    bool operator==(const Captions& o) const {
        return jump == o.jump && follow == o.follow && ppos == o.ppos;
    }
};

std::ostream& operator<<(std::ostream& out, const Captions& c) {
    return out << "\"" << c.jump << "\" / \"" << c.follow << "\" / \"" << c.ppos << "\"";
}

const Captions NormalCaptions{"JUMP", "FOLLOW", "PPOS"};
const Captions JumpingCaptions{"BACK", "FOLLOW", "HERE"};
const Captions FollowingCaptions{"JUMP", " BACK ", "HERE"};

// An airborne aircraft at a distance due north (negative: south) of the user of
// quietScenario(), flying north-east and climbing.
Aircraft aircraftNorth(const std::string& ident, double distanceNm) {
    Aircraft a = aircraftAt(ident, UserLatitudeDeg + distanceNm / 60.0, UserLongitudeDeg);
    a.headingDeg = 45.0;
    a.speedKt = 300.0;
    a.verticalSpeedFpm = 1200.0;
    a.altitudeFt = 6500.0;
    a.sizeClass = 10;
    return a;
}

// A key routine's writes are checked by the event after it; the last one of a test by the
// fixture's tear-down.
class PlacementTest : public TrafficMapTest {
protected:
    // Starts the gauge with no direction offset and draws once.
    void startWith(const Scenario& scenario) {
        host.setVariable(DirectionOffsetVariable, NoDirectionOffset);
        start(scenario);
        cycles(1);
    }

    // The map pixel of an AI aircraft seen from where the user is now (north up, range 60).
    GaugePoint pixelOf(size_t index) {
        const Place user = placeOf(world().userPosition());
        const Place aircraft = placeOf(world().scenario().aircraft.at(index));
        return mapPixelAt(separationNm(user, aircraft), bearingDeg(user, aircraft), StartRangeNm);
    }

    // Clicks an AI aircraft on the map (a click two rows above a pixel lies exactly on it) and
    // draws, which selects it.
    void select(size_t index) {
        const GaugePoint pixel = pixelOf(index);
        clickMap(pixel.x, pixel.y - 2);
        cycles(1);
        const std::string ident = world().scenario().aircraft.at(index).ident;
        ASSERT_EQ(text(PlaceLine1).rfind(ident + " - ", 0), 0u)
            << "line 1 names the selected aircraft: \"" << text(PlaceLine1) << "\"";
    }

    void pressModeKey(Mode mode) { press(mode == Mode::Jump ? JumpKey : FollowKey); }

    UserRecords userRecords() {
        UserRecords records;
        const uint8_t* state = world().userStateBlock();
        records.state.assign(state, state + layout::StateBlockSize);
        std::memcpy(records.words.data(), world().positionWords(), sizeof records.words);
        return records;
    }

    Captions captions() const {
        return {text(PlaceJumpCaption), text(PlaceFollowCaption), text(PlacePposCaption)};
    }

    bool lineOneBlank() const {
        const std::string line = text(PlaceLine1);
        return !line.empty() && line.find_first_not_of(' ') == std::string::npos;
    }

    // The user's state block and nine words are those of `expected`, byte for byte.
    void expectUserRecords(const UserRecords& expected) {
        const UserRecords now = userRecords();
        EXPECT_EQ(firstDifference(now.state.data(), expected.state.data(),
                                  {0, layout::StateBlockSize - 1}),
                  "");
        for (int w = 0; w < layout::PositionWordCount; ++w)
            EXPECT_EQ(now.words[w], expected.words[w]) << "position word " << w;
    }

    // JUMP: the nine words are the aircraft's own copy, bytes 32 to 1640 its state but for the
    // vertical speed word (converted from its feet per minute), the rest the user's.
    void expectJumpedOnto(size_t index, const UserRecords& before) {
        const Aircraft& a = world().scenario().aircraft.at(index);
        const uint8_t* aircraftState = world().aiStateBlock(index);
        const UserRecords now = userRecords();
        for (int w = 0; w < layout::PositionWordCount; ++w)
            EXPECT_EQ(now.words[w],
                      valueAt<uint32_t>(aircraftState, layout::ObjectPositionWordsAt + 4 * w))
                << "position word " << w;
        EXPECT_EQ(
            firstDifference(now.state.data(), aircraftState, CopiedBytes, {VerticalSpeedBytes}),
            "");
        EXPECT_EQ(valueAt<int32_t>(now.state.data(), layout::VerticalSpeedAt),
                  layout::verticalSpeedWord(a.verticalSpeedFpm));
        EXPECT_EQ(firstDifference(now.state.data(), before.state.data(), BytesPastTheCopy), "");
        EXPECT_LT(separationNm(placeOf(world().userPosition()), placeOf(a)), 1e-6);
        EXPECT_NEAR(world().userPosition().altitudeFt, a.altitudeFt, 1e-6);
    }

    // FOLLOW: the user `distanceNm` behind the aircraft on course heading - 175, 5 m above it
    // when airborne; bytes 32 to 1640 of its state but for the placed words and floats.
    void expectFollowing(size_t index, double distanceNm, const UserRecords& before) {
        const Aircraft& a = world().scenario().aircraft.at(index);
        const uint8_t* aircraftState = world().aiStateBlock(index);
        const UserRecords now = userRecords();
        const Place expected = destination(placeOf(a), a.headingDeg - 175.0, distanceNm);
        const Place user = placeOf(world().userPosition());
        // Position words hold the place to 2^-32 m; the formulas agree to far below a metre.
        EXPECT_LT(separationNm(user, expected), 1e-5)
            << "user at " << user << ", expected " << expected << "; "
            << separationNm(user, placeOf(a)) << " nm from the aircraft on bearing "
            << bearingDeg(placeOf(a), user);
        const double heightFt = a.onGround ? 0.0 : FollowHeightMetres / MetresPerFoot;
        EXPECT_NEAR(world().userPosition().altitudeFt, a.altitudeFt + heightFt, 1e-6);
        EXPECT_EQ(now.words[6], FollowWord6);
        EXPECT_EQ(now.words[7], valueAt<uint32_t>(aircraftState, 111));
        EXPECT_EQ(now.words[8], valueAt<uint32_t>(aircraftState, 115));

        EXPECT_EQ(
            firstDifference(now.state.data(), aircraftState, CopiedBytes,
                            {VerticalSpeedBytes, FollowObjectWordsBytes, LatitudeLongitudeBytes}),
            "");
        EXPECT_EQ(valueAt<int32_t>(now.state.data(), layout::VerticalSpeedAt),
                  layout::verticalSpeedWord(a.verticalSpeedFpm));
        for (int w = 0; w < 7; ++w)
            EXPECT_EQ(valueAt<uint32_t>(now.state.data(), layout::ObjectPositionWordsAt + 4 * w),
                      now.words[w])
                << "the state block's copy of position word " << w;
        const Place written{
            valueAt<double>(now.state.data(), layout::LatitudeRadiansAt) / DegToRad,
            valueAt<double>(now.state.data(), layout::LongitudeRadiansAt) / DegToRad};
        EXPECT_LT(separationNm(written, expected), 1e-5) << "floats at 1045 and 1053";
        EXPECT_EQ(firstDifference(now.state.data(), before.state.data(), BytesPastTheCopy), "");
    }
};

// ---------------------------------------------------------------------------------------------
// Nothing selected

TEST_F(PlacementTest, JumpAndFollowWithNothingSelectedDoNothingAndPposThenArmsAPick) {
    Scenario scenario = quietScenario();
    scenario.aircraft.push_back(aircraftNorth("AAL1", 2.0));
    startWith(scenario);
    const UserRecords before = userRecords();

    press(JumpKey);
    press(FollowKey);
    cycles(2);
    EXPECT_EQ(captions(), NormalCaptions);
    expectUserRecords(before);
    EXPECT_EQ(host.pixel(FieldPixel.x, FieldPixel.y), Black);

    press(PposKey);
    cycles(1);
    EXPECT_EQ(host.pixel(FieldPixel.x, FieldPixel.y), DarkGrey) << "a pick is armed";
    EXPECT_EQ(captions(), NormalCaptions);
    expectUserRecords(before);

    // With nothing selected JUMP and FOLLOW still start nothing, so they leave the pick armed.
    press(JumpKey);
    press(FollowKey);
    cycles(1);
    EXPECT_EQ(host.pixel(FieldPixel.x, FieldPixel.y), DarkGrey);
    EXPECT_EQ(captions(), NormalCaptions);
    expectUserRecords(before);
}

// ---------------------------------------------------------------------------------------------
// PPOS: the next map click moves the user to the clicked point

struct PposCase {
    const char* name;
    GaugePoint click;  // gauge pixel clicked
    Place user;
    double userHeadingDeg;  // host variable 81: turns the map while MAP NORTH is off
    bool mapNorth;
    double directionOffset;  // host variable 82
    int rangeDownPresses;
    float rangeNm;      // the range those presses leave
    double bearingDeg;  // of the click from the user, worked out by hand
    double pixels;      // of the click from the centre as the gauge measures it
};

void PrintTo(const PposCase& c, std::ostream* out) { *out << c.name; }

const Place UserPlace{UserLatitudeDeg, UserLongitudeDeg};

// Rows: the clicked point, relative to ClickedCentre (140, 144), is (dx, dy); its bearing on a
// north-up map is atan2(dx, -dy) and the map turn is added back, the offset not.
const PposCase PposCases[] = {
    {"East", {190, 144}, UserPlace, 0, false, 360, 0, 60.0f, 90.0, 50.0},
    {"North", {140, 44}, UserPlace, 0, false, 360, 0, 60.0f, 0.0, 100.0},
    {"SouthWest", {80, 204}, UserPlace, 0, false, 360, 0, 60.0f, 225.0, 60.0 * std::sqrt(2.0)},
    {"NorthWestAtRange10",
     {100, 104},
     UserPlace,
     0,
     false,
     360,
     5,
     10.0f,
     315.0,
     40.0 * std::sqrt(2.0)},
    {"HeadingUp90TurnsEastToSouth", {190, 144}, UserPlace, 90, false, 360, 0, 60.0f, 180.0, 50.0},
    {"HeadingUp300TurnsNorthTo300", {140, 44}, UserPlace, 300, false, 360, 0, 60.0f, 300.0, 100.0},
    {"MapNorthLeavesTheHeadingOut", {190, 144}, UserPlace, 90, true, 360, 0, 60.0f, 90.0, 50.0},
    {"DirectionOffsetIsNotAddedBack", {190, 144}, UserPlace, 0, false, 370, 0, 60.0f, 90.0, 50.0},
    {"CentrePixelRowLiesTwoRowsSouth", {140, 146}, UserPlace, 0, false, 360, 0, 60.0f, 180.0, 2.0},
    {"ClickedCentreStaysPut", ClickedCentre, UserPlace, 0, false, 360, 0, 60.0f, 0.0, 0.0},
    {"TopRowOfTheMapArea", {140, 11}, UserPlace, 0, false, 360, 0, 60.0f, 0.0, 133.0},
    {"RightEdgeBeyondTheOuterRing", {279, 144}, UserPlace, 0, false, 360, 0, 60.0f, 90.0, 139.0},
    {"EastAcrossTheDateLine", {190, 144}, {0.0, 179.9}, 0, false, 360, 0, 60.0f, 90.0, 50.0},
    {"WestAcrossTheDateLine", {90, 144}, {0.0, -179.9}, 0, false, 360, 0, 60.0f, 270.0, 50.0},
    {"NorthOverThePole", {140, 44}, {89.9, 10.0}, 0, false, 360, 0, 60.0f, 0.0, 100.0},
};

class PposTest : public PlacementTest, public ::testing::WithParamInterface<PposCase> {};

TEST_P(PposTest, TheNextMapClickMovesTheUserToTheClickedPoint) {
    const PposCase& row = GetParam();
    Scenario scenario = quietScenario();
    scenario.user.latitudeDeg = row.user.latitudeDeg;
    scenario.user.longitudeDeg = row.user.longitudeDeg;
    host.setVariable(UserHeadingVariable, row.userHeadingDeg);
    startWith(scenario);
    host.setVariable(DirectionOffsetVariable, row.directionOffset);
    if (row.mapNorth) press(MapNorthLamp);
    for (int i = 0; i < row.rangeDownPresses; ++i) press(RangeDownKey);
    cycles(1);
    const UserRecords before = userRecords();

    press(PposKey);
    cycles(1);
    ASSERT_EQ(host.pixel(FieldPixel.x, FieldPixel.y), DarkGrey) << "armed";
    expectUserRecords(before);

    clickMap(row.click.x, row.click.y);
    cycles(1);
    // The drawing lays the field before it handles the click, so only the next one is black.
    EXPECT_EQ(host.pixel(FieldPixel.x, FieldPixel.y), DarkGrey) << "the drawing of the move";
    cycles(1);
    EXPECT_EQ(host.pixel(FieldPixel.x, FieldPixel.y), Black) << "the pick is spent";
    EXPECT_EQ(captions(), NormalCaptions);

    // Click points are whole pixels and the gauge works from them unchanged, so its place
    // differs from this one by rounding only; a tenth of a pixel's ground distance tells it
    // from a place one pixel off.
    const double distanceNm = row.pixels * row.rangeNm / MapScaleRadius;
    const double toleranceNm = 0.1 * row.rangeNm / MapScaleRadius;
    const Place expected = destination(row.user, row.bearingDeg, distanceNm);
    const Place user = placeOf(world().userPosition());
    EXPECT_LT(separationNm(user, expected), toleranceNm)
        << "user at " << user << ", expected " << expected << "; moved "
        << separationNm(row.user, user) << " nm on bearing " << bearingDeg(row.user, user)
        << " instead of " << distanceNm << " nm on " << row.bearingDeg;

    // Words 4 to 8 stay; the state block gets the place as floats and as words 0 to 3.
    const UserRecords now = userRecords();
    for (int w = 4; w < layout::PositionWordCount; ++w)
        EXPECT_EQ(now.words[w], before.words[w]) << "position word " << w;
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(valueAt<uint32_t>(now.state.data(), layout::ObjectPositionWordsAt + 4 * w),
                  now.words[w])
            << "the state block's copy of position word " << w;
    const Place written{valueAt<double>(now.state.data(), layout::LatitudeRadiansAt) / DegToRad,
                        valueAt<double>(now.state.data(), layout::LongitudeRadiansAt) / DegToRad};
    EXPECT_LT(separationNm(written, expected), toleranceNm) << "floats at 1045 and 1053";
    EXPECT_EQ(
        firstDifference(now.state.data(), before.state.data(), {0, layout::StateBlockSize - 1},
                        {PposObjectWordsBytes, LatitudeLongitudeBytes}),
        "");

    // The pick is spent: a further click moves nothing.
    clickMap(row.click.x, row.click.y);
    cycles(1);
    expectUserRecords(now);
}

INSTANTIATE_TEST_SUITE_P(Clicks, PposTest, ::testing::ValuesIn(PposCases),
                         [](const ::testing::TestParamInfo<PposCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PlacementTest, APickClickOnAnAircraftMovesTheUserThereAndSelectsNothing) {
    Scenario scenario = quietScenario();
    // About 15.1 nm east: 35 pixels right of the centre at range 60.
    scenario.aircraft.push_back(
        aircraftAt("EAST1", UserLatitudeDeg, 15.1 / (60.0 * std::cos(UserLatitudeDeg * DegToRad))));
    startWith(scenario);
    const GaugePoint pixel = pixelOf(0);
    ASSERT_EQ(pixel.y, MapCentreY) << "straight right of the centre";

    press(PposKey);
    cycles(1);
    clickMap(pixel.x, pixel.y - 2);
    cycles(1);
    EXPECT_TRUE(lineOneBlank()) << "\"" << text(PlaceLine1) << "\"";
    const double pixels = pixel.x - MapCentreX;
    const Place expected = destination(UserPlace, 90.0, pixels * StartRangeNm / MapScaleRadius);
    EXPECT_LT(separationNm(placeOf(world().userPosition()), expected),
              0.1 * StartRangeNm / MapScaleRadius);

    // Still nothing selected: JUMP starts nothing.
    const UserRecords moved = userRecords();
    press(JumpKey);
    cycles(1);
    EXPECT_EQ(captions(), NormalCaptions);
    expectUserRecords(moved);
}

// ---------------------------------------------------------------------------------------------
// JUMP and FOLLOW steps

TEST_F(PlacementTest, JumpPutsTheUserOnTheMovingAircraftAtEveryDrawing) {
    Scenario scenario = quietScenario();
    scenario.motion = true;
    scenario.aircraft.push_back(aircraftNorth("AAL1", 2.0));
    startWith(scenario);
    ASSERT_NO_FATAL_FAILURE(select(0));
    const UserRecords before = userRecords();

    press(JumpKey);
    Place previous = placeOf(world().scenario().aircraft[0]);
    for (int drawing = 1; drawing <= 4; ++drawing) {
        SCOPED_TRACE("drawing " + std::to_string(drawing));
        cycles(1);
        const Place now = placeOf(world().scenario().aircraft[0]);
        ASSERT_GT(separationNm(previous, now), 0.05) << "the aircraft moves between drawings";
        previous = now;
        expectJumpedOnto(0, before);
        EXPECT_EQ(captions(), JumpingCaptions);
    }
}

TEST_F(PlacementTest, FollowKeepsBehindTheMovingAircraftAtEveryDrawing) {
    Scenario scenario = quietScenario();
    scenario.motion = true;
    scenario.aircraft.push_back(aircraftNorth("AAL1", 2.0));
    startWith(scenario);
    ASSERT_NO_FATAL_FAILURE(select(0));
    const UserRecords before = userRecords();

    press(FollowKey);
    for (int drawing = 1; drawing <= 4; ++drawing) {
        SCOPED_TRACE("drawing " + std::to_string(drawing));
        cycles(1);
        expectFollowing(0, 0.04, before);
        EXPECT_EQ(captions(), FollowingCaptions);
    }
}

struct FollowCase {
    const char* name;
    int32_t sizeClass;
    bool onGround;
    double headingDeg;
    double altitudeFt;
    double followDistanceNm;
};

void PrintTo(const FollowCase& c, std::ostream* out) { *out << c.name; }

const FollowCase FollowCases[] = {
    {"Size0Airborne", 0, false, 45.0, 6500.0, 0.04},
    {"Size15Airborne", 15, false, 0.0, 6500.0, 0.04},
    {"Size16Airborne", 16, false, 90.0, 3200.0, 0.06},
    {"Size20Airborne", 20, false, 200.0, 11000.0, 0.06},
    {"Size21Airborne", 21, false, 175.0, 9000.0, 0.0735},
    {"Size30OnTheGroundCourseBelowZero", 30, true, 10.0, 312.0, 0.0735},
    {"Size31OnTheGround", 31, true, 270.0, 0.0, 0.11985},
    {"Size80Airborne", 80, false, 359.0, 35000.0, 0.11985},
};

class FollowDistanceTest : public PlacementTest,
                           public ::testing::WithParamInterface<FollowCase> {};

TEST_P(FollowDistanceTest, FollowKeepsTheDistanceOfTheSizeClassBehindTheAircraft) {
    const FollowCase& row = GetParam();
    Scenario scenario = quietScenario();
    Aircraft a = aircraftNorth("AAL1", 2.0);
    a.sizeClass = row.sizeClass;
    a.onGround = row.onGround;
    a.headingDeg = row.headingDeg;
    a.altitudeFt = row.altitudeFt;
    if (row.onGround) a.verticalSpeedFpm = 0.0;
    scenario.aircraft.push_back(a);
    startWith(scenario);
    ASSERT_NO_FATAL_FAILURE(select(0));
    const UserRecords before = userRecords();

    press(FollowKey);
    cycles(1);
    expectFollowing(0, row.followDistanceNm, before);
    cycles(1);
    expectFollowing(0, row.followDistanceNm, before);
}

INSTANTIATE_TEST_SUITE_P(SizeClasses, FollowDistanceTest, ::testing::ValuesIn(FollowCases),
                         [](const ::testing::TestParamInfo<FollowCase>& info) {
                             return std::string(info.param.name);
                         });

// The vertical speed word comes from the aircraft's feet per minute, not from its state block:
// the block keeps the word of the speed it was laid out with while the property changes.
TEST_F(PlacementTest, TheVerticalSpeedWordIsTheAircraftsFeetPerMinuteConverted) {
    Scenario scenario = quietScenario();
    Aircraft a = aircraftNorth("AAL1", 2.0);
    a.verticalSpeedFpm = 0.0;
    scenario.aircraft.push_back(a);
    startWith(scenario);
    ASSERT_NO_FATAL_FAILURE(select(0));
    ASSERT_EQ(valueAt<int32_t>(world().aiStateBlock(0), layout::VerticalSpeedAt), 0);

    struct Row {
        const char* name;
        double verticalSpeedFpm;
        int32_t word;
    };
    const Row rows[] = {
        {"one unit down", -0.768946875, -1},
        {"a thousand units down", -768.946875, -1000},
        {"a thousand units up", 768.946875, 1000},
        {"two thousand units up", 1537.89375, 2000},
        {"1000 ft/min", 1000.0, 1300},
        {"just under one unit, truncated to 0", 0.7, 0},
        {"just over one unit down, truncated to -1", -1.5, -1},
        {"-2500 ft/min", -2500.0, -3251},
    };
    for (Mode mode : {Mode::Follow, Mode::Jump}) {
        pressModeKey(mode);  // FOLLOW from normal flight, then JUMP from following
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(nameOf(mode)) + ", " + row.name);
            world().scenario().aircraft[0].verticalSpeedFpm = row.verticalSpeedFpm;
            cycles(1);
            EXPECT_EQ(valueAt<int32_t>(world().userStateBlock(), layout::VerticalSpeedAt),
                      row.word);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// BACK and HERE

enum class Key { Jump, Follow, Ppos };

struct KeyCase {
    const char* name;
    std::vector<Key> keys;  // pressed in turn after the aircraft has been selected
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

std::string keyCaseName(const ::testing::TestParamInfo<KeyCase>& info) { return info.param.name; }

const GaugePoint& keyPoint(Key key) {
    return key == Key::Jump ? JumpKey : key == Key::Follow ? FollowKey : PposKey;
}

class BackTest : public PlacementTest, public ::testing::WithParamInterface<KeyCase> {};

// Motion is on, so each step writes something new; BACK brings back what the user had before
// the first key, byte for byte.
TEST_P(BackTest, BackRestoresTheStateSavedWhenTheFirstModeStarted) {
    const std::vector<Key>& keys = GetParam().keys;
    Scenario scenario = quietScenario();
    scenario.motion = true;
    scenario.aircraft.push_back(aircraftNorth("AAL1", 2.0));
    startWith(scenario);
    ASSERT_NO_FATAL_FAILURE(select(0));
    const UserRecords before = userRecords();

    for (size_t k = 0; k + 1 < keys.size(); ++k) {
        press(keyPoint(keys[k]));
        cycles(2);
    }
    ASSERT_NE(userRecords().words, before.words) << "a mode has moved the user";
    press(keyPoint(keys.back()));
    {
        SCOPED_TRACE("right after BACK");
        expectUserRecords(before);
    }
    cycles(2);
    {
        SCOPED_TRACE("two drawings later");
        expectUserRecords(before);
        EXPECT_EQ(captions(), NormalCaptions);
        EXPECT_LT(separationNm(placeOf(world().userPosition()), UserPlace), 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, BackTest,
    ::testing::Values(KeyCase{"JumpBack", {Key::Jump, Key::Jump}},
                      KeyCase{"FollowBack", {Key::Follow, Key::Follow}},
                      KeyCase{"JumpFollowBack", {Key::Jump, Key::Follow, Key::Follow}},
                      KeyCase{"FollowJumpBack", {Key::Follow, Key::Jump, Key::Jump}},
                      KeyCase{"JumpFollowJumpBack",
                              {Key::Jump, Key::Follow, Key::Jump, Key::Jump}}),
    keyCaseName);

class HereTest : public PlacementTest, public ::testing::WithParamInterface<KeyCase> {};

// HERE: the saved state comes back but for the nine words and eight floats of where the user
// is now; the position record is left alone.
TEST_P(HereTest, HereKeepsTheLastPlaceWithTheRestOfTheSavedState) {
    const std::vector<Key>& keys = GetParam().keys;
    Scenario scenario = quietScenario();
    scenario.motion = true;
    scenario.aircraft.push_back(aircraftNorth("AAL1", 2.0));
    startWith(scenario);
    ASSERT_NO_FATAL_FAILURE(select(0));
    // The user flies with a pitch and bank of its own, unlike the aircraft's, so that the floats
    // kept across HERE differ from the ones the saved state would bring back.
    const double userPitch = -0.05, userBank = 0.3;
    std::memcpy(world().userStateBlock() + PitchAt, &userPitch, sizeof userPitch);
    std::memcpy(world().userStateBlock() + BankAt, &userBank, sizeof userBank);
    ASSERT_NE(valueAt<double>(world().aiStateBlock(0), PitchAt), userPitch);
    ASSERT_NE(valueAt<double>(world().aiStateBlock(0), BankAt), userBank);
    const UserRecords saved = userRecords();
    for (Key key : keys) {
        press(keyPoint(key));
        cycles(3);
    }
    const UserRecords last = userRecords();
    const panelhost::GeoPosition lastPosition = world().userPosition();

    press(PposKey);
    UserRecords expected = saved;
    expected.words = last.words;
    std::memcpy(&expected.state[ObjectWordsBytes.first], &last.state[ObjectWordsBytes.first],
                4 * layout::PositionWordCount);
    for (uint32_t at : HereFloatsAt)
        std::memcpy(&expected.state[at], &last.state[at], sizeof(double));
    {
        SCOPED_TRACE("right after HERE");
        expectUserRecords(expected);
    }
    cycles(2);  // the aircraft flies on; the user stays
    {
        SCOPED_TRACE("two drawings later");
        expectUserRecords(expected);
        EXPECT_EQ(captions(), NormalCaptions);
        EXPECT_EQ(host.pixel(FieldPixel.x, FieldPixel.y), Black) << "HERE arms no pick";
        EXPECT_LT(separationNm(placeOf(world().userPosition()), placeOf(lastPosition)), 1e-9);
        EXPECT_NEAR(world().userPosition().altitudeFt, lastPosition.altitudeFt, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HereTest,
    ::testing::Values(KeyCase{"AfterFollow", {Key::Follow}}, KeyCase{"AfterJump", {Key::Jump}},
                      KeyCase{"AfterJumpThenFollow", {Key::Jump, Key::Follow}}),
    keyCaseName);

// ---------------------------------------------------------------------------------------------
// Losing the selection, and choosing another aircraft

enum class Loss { AircraftLeaves, NewSetUp };

struct LossCase {
    const char* name;
    Mode mode;
    Loss loss;
};

void PrintTo(const LossCase& c, std::ostream* out) { *out << c.name; }

class LostSelectionTest : public PlacementTest, public ::testing::WithParamInterface<LossCase> {};

// The selected aircraft leaves the host's list (the one behind it takes its index) or the gauge
// is set up anew: the next drawing ends the mode with BACK.
TEST_P(LostSelectionTest, LosingTheSelectionEndsTheModeWithBack) {
    const LossCase& row = GetParam();
    Scenario scenario = quietScenario();
    scenario.aircraft.push_back(aircraftNorth("AAL1", 2.0));
    scenario.aircraft.push_back(aircraftNorth("BAW2", -3.0));
    startWith(scenario);
    ASSERT_NO_FATAL_FAILURE(select(0));
    const UserRecords before = userRecords();
    pressModeKey(row.mode);
    cycles(2);
    ASSERT_NE(userRecords().words, before.words);

    if (row.loss == Loss::AircraftLeaves) {
        editWorld([](Scenario& s) { s.aircraft.erase(s.aircraft.begin()); });
    } else {
        host.event(5);
    }
    cycles(1);
    expectUserRecords(before);
    EXPECT_EQ(captions(), NormalCaptions);
    EXPECT_TRUE(lineOneBlank()) << "\"" << text(PlaceLine1) << "\"";
    EXPECT_LT(separationNm(placeOf(world().userPosition()), UserPlace), 1e-9);
    cycles(1);
    expectUserRecords(before);
}

INSTANTIATE_TEST_SUITE_P(
    Losses, LostSelectionTest,
    ::testing::Values(LossCase{"JumpAircraftLeaves", Mode::Jump, Loss::AircraftLeaves},
                      LossCase{"FollowAircraftLeaves", Mode::Follow, Loss::AircraftLeaves},
                      LossCase{"JumpNewSetUp", Mode::Jump, Loss::NewSetUp},
                      LossCase{"FollowNewSetUp", Mode::Follow, Loss::NewSetUp}),
    [](const ::testing::TestParamInfo<LossCase>& info) { return std::string(info.param.name); });

class NewSelectionTest : public PlacementTest, public ::testing::WithParamInterface<Mode> {};

// A click on another aircraft while a mode runs: FOLLOW chooses the distance for it afresh,
// JUMP goes on with it; BACK still brings back the state saved at the start.
TEST_P(NewSelectionTest, ClickingAnotherAircraftMovesTheModeOntoIt) {
    const Mode mode = GetParam();
    Scenario scenario = quietScenario();
    Aircraft small = aircraftNorth("SML1", 2.0);
    small.sizeClass = 12;
    Aircraft heavy = aircraftNorth("HVY2", -6.0);
    heavy.sizeClass = 40;
    heavy.headingDeg = 300.0;
    heavy.verticalSpeedFpm = -1500.0;
    scenario.aircraft = {small, heavy};
    startWith(scenario);
    ASSERT_NO_FATAL_FAILURE(select(0));
    const UserRecords before = userRecords();

    pressModeKey(mode);
    cycles(1);
    if (mode == Mode::Follow) {
        expectFollowing(0, 0.04, before);
    } else {
        expectJumpedOnto(0, before);
    }

    ASSERT_NO_FATAL_FAILURE(select(1));
    EXPECT_EQ(captions(), mode == Mode::Follow ? FollowingCaptions : JumpingCaptions);
    if (mode == Mode::Follow) {
        expectFollowing(1, 0.11985, before);
    } else {
        expectJumpedOnto(1, before);
    }
    EXPECT_EQ(valueAt<int32_t>(world().userStateBlock(), layout::VerticalSpeedAt), -1950);
    cycles(1);
    if (mode == Mode::Follow) {
        expectFollowing(1, 0.11985, before);
    } else {
        expectJumpedOnto(1, before);
    }

    pressModeKey(mode);
    expectUserRecords(before);
    cycles(1);
    expectUserRecords(before);
    EXPECT_EQ(captions(), NormalCaptions);
}

INSTANTIATE_TEST_SUITE_P(Modes, NewSelectionTest, ::testing::Values(Mode::Follow, Mode::Jump),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return std::string(info.param == Mode::Jump ? "Jump" : "Follow");
                         });

// ---------------------------------------------------------------------------------------------
// Captions

struct CaptionCase {
    const char* name;
    std::vector<Key> keys;  // pressed in turn after the aircraft has been selected
    Captions captions;
    bool pickArmed;
};

void PrintTo(const CaptionCase& c, std::ostream* out) { *out << c.name; }

const CaptionCase CaptionCases[] = {
    {"Normal", {}, NormalCaptions, false},
    {"PickArmed", {Key::Ppos}, NormalCaptions, true},
    {"PposTwiceStaysArmed", {Key::Ppos, Key::Ppos}, NormalCaptions, true},
    {"Jumping", {Key::Jump}, JumpingCaptions, false},
    {"Following", {Key::Follow}, FollowingCaptions, false},
    {"JumpDisarmsThePick", {Key::Ppos, Key::Jump}, JumpingCaptions, false},
    {"FollowDisarmsThePick", {Key::Ppos, Key::Follow}, FollowingCaptions, false},
    {"JumpingAfterFollowing", {Key::Follow, Key::Jump}, JumpingCaptions, false},
    {"FollowingAfterJumping", {Key::Jump, Key::Follow}, FollowingCaptions, false},
    {"BackFromJumping", {Key::Jump, Key::Jump}, NormalCaptions, false},
    {"BackFromFollowing", {Key::Follow, Key::Follow}, NormalCaptions, false},
    {"HereFromJumping", {Key::Jump, Key::Ppos}, NormalCaptions, false},
    {"HereFromFollowing", {Key::Follow, Key::Ppos}, NormalCaptions, false},
    {"ArmedAfterHere", {Key::Follow, Key::Ppos, Key::Ppos}, NormalCaptions, true},
};

class CaptionTest : public PlacementTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(CaptionTest, CaptionsShowTheState) {
    const CaptionCase& row = GetParam();
    Scenario scenario = quietScenario();
    scenario.aircraft.push_back(aircraftNorth("AAL1", 2.0));
    startWith(scenario);
    ASSERT_NO_FATAL_FAILURE(select(0));
    for (Key key : row.keys) {
        press(keyPoint(key));
        cycles(1);
    }
    EXPECT_EQ(captions(), row.captions);
    EXPECT_EQ(host.pixel(FieldPixel.x, FieldPixel.y), row.pickArmed ? DarkGrey : Black);
}

INSTANTIATE_TEST_SUITE_P(States, CaptionTest, ::testing::ValuesIn(CaptionCases),
                         [](const ::testing::TestParamInfo<CaptionCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
