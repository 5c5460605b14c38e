// The traffic map's drawing under Wine, seen in the pixels the host captures and the calls it
// intercepts: field, frame, header strip, rings and the user's pixel; aircraft symbols, their
// colours, filters and labels; selection by clicks on the map; the three lines; COM auto-tune;
// the GDI objects of a drawing and "Error 1020".
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "table_rows.h"
#include "traffic_fixture.h"

namespace {

using namespace vistraktest;
using panelhost::Aircraft;
using panelhost::PanelHost;
using panelhost::Scenario;
using panelhost::ScenarioWorld;

// Colours as the host's pixels give them, 0x00RRGGBB.
constexpr uint32_t Black = 0x000000;
constexpr uint32_t White = 0xFFFFFF;
constexpr uint32_t DarkGrey = 0x404040;
constexpr uint32_t LightGrey = 0xC0C0C0;
constexpr uint32_t RingGreen = 0x008000;
constexpr uint32_t UserPixel = 0xD28C5C;  // RGB(210,140,92)
constexpr uint32_t ActiveColour = 0xFFFFFF;
constexpr uint32_t InactiveColour = 0xB8A9B8;    // RGB(184,169,184)
constexpr uint32_t ActiveSelected = 0x00CC00;    // RGB(0,204,0)
constexpr uint32_t InactiveSelected = 0x32B914;  // RGB(50,185,20)
constexpr uint32_t OnFrequency = 0xFF5FFF;       // RGB(255,95,255)

constexpr double UserLatitude = 50.0;
// Rows of aircraft straight north (or south) of the user at 31 and 16 nm with the range at 60:
// 72 and 37 pixels from the centre.
constexpr int North31 = MapCentreY - 72;
constexpr int North16 = MapCentreY - 37;
constexpr int South31 = MapCentreY + 72;
// Degrees of latitude for a distance in nautical miles (one minute of arc each).
constexpr double degreesNorth(double nm) { return nm / 60.0; }

// A field pixel away from the rings, the header and the frame.
constexpr int FieldX = 30;
constexpr int FieldY = 250;

// An aircraft straight north of the user at a distance, flying on a heading; its label is
// empty so that only its heading line has its colour (tests of labels give it an ident).
Aircraft northOfUser(double nm, double headingDeg = 0.0) {
    Aircraft a = aircraftAt("", UserLatitude + degreesNorth(nm), 0.0);
    a.headingDeg = headingDeg;
    return a;
}

class MapDrawingTest : public TrafficMapTest {
protected:
    // Map pixels of one colour, as (x, y) pairs.
    std::vector<GaugePoint> pixelsOf(uint32_t colour, int top = 13) const {
        std::vector<GaugePoint> found;
        for (int y = top; y < 279; ++y)
            for (int x = 1; x < 279; ++x)
                if (host.pixel(x, y) == colour) found.push_back({x, y});
        return found;
    }

    // The heading line of an aircraft drawn at `base` going straight up: 15 pixels.
    void expectLineUp(GaugePoint base, uint32_t colour) {
        for (int k = 0; k < 15; ++k)
            EXPECT_EQ(host.pixel(base.x, base.y - k), colour) << "line pixel " << k;
        EXPECT_NE(host.pixel(base.x, base.y - 15), colour) << "the line has 15 pixels";
        EXPECT_NE(host.pixel(base.x, base.y + 1), colour) << "the line starts at the aircraft";
    }

    // Clicks the map at a surface pixel: the point the gauge receives is relative to the map's
    // mouse area, which starts at row 11, and is compared with pixel rows less 13, so a click two
    // rows above an aircraft's pixel lies exactly on it.
    void clickOn(GaugePoint pixel) { clickMap(pixel.x, pixel.y - 2); }

    std::string line(int n) const { return text(PlaceLine1 + n - 1); }
};

// ---------------------------------------------------------------------------------------------
// Field, frame, header strip, rings and the user's pixel

TEST_F(MapDrawingTest, FieldFrameHeaderStripRingsAndUserPixel) {
    start(quietScenario());
    cycles(1);
    EXPECT_EQ(host.pixel(FieldX, FieldY), Black);
    for (GaugePoint frame :
         {GaugePoint{0, 150}, GaugePoint{279, 150}, GaugePoint{150, 0}, GaugePoint{150, 279}})
        EXPECT_EQ(host.pixel(frame.x, frame.y), White) << "frame at " << frame.x << "," << frame.y;
    EXPECT_EQ(host.pixel(275, 11), LightGrey) << "header strip";
    EXPECT_EQ(host.pixel(275, 13), Black) << "below the header strip";
    EXPECT_EQ(host.pixel(MapCentreX, MapCentreY), UserPixel);

    // Every ring pixel lies on the inner ring (radius 66) or on the outer one (133, drawn one
    // pixel inside), and both are drawn (dotted: about half their pixels). GDI's ellipses keep
    // within their box, so a pixel may lie up to two inside the radius.
    int inner = 0, outer = 0, elsewhere = 0;
    for (GaugePoint p : pixelsOf(RingGreen)) {
        const double r = std::hypot(p.x - MapCentreX, p.y - MapCentreY);
        if (r >= 63.5 && r <= 66.9)
            ++inner;
        else if (r >= 129.5 && r <= 132.9)
            ++outer;
        else {
            ++elsewhere;
            ADD_FAILURE() << "ring pixel at " << p.x << "," << p.y << " r " << r;
        }
    }
    EXPECT_GT(inner, 100);
    EXPECT_GT(outer, 200);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(MapDrawingTest, AnArmedPickTurnsTheFieldDarkGrey) {
    start(quietScenario());
    cycles(1);
    EXPECT_EQ(host.pixel(FieldX, FieldY), Black);
    press(PposKey);
    cycles(1);
    EXPECT_EQ(host.pixel(FieldX, FieldY), DarkGrey);
    EXPECT_EQ(host.pixel(0, 150), White) << "the frame stays white";
}

// ---------------------------------------------------------------------------------------------
// Aircraft symbols

TEST_F(MapDrawingTest, AnAircraftDueNorthAtHalfTheRangeFlyingNorthIsALineUpFrom140_76) {
    Scenario scenario = quietScenario();
    scenario.aircraft.push_back(northOfUser(30.0));
    start(scenario);
    cycles(1);
    expectLineUp({140, 76}, ActiveColour);
}

TEST_F(MapDrawingTest, HeadingUpTurnsTheMapByTheUsersHeadingAndNorthUpDoesNot) {
    Scenario scenario = quietScenario();
    // Due east at 30 nm along the parallel, flying east.
    Aircraft east =
        aircraftAt("", UserLatitude, 0.5 / std::cos(UserLatitude * 3.14159265358979 / 180.0));
    east.headingDeg = 90.0;
    scenario.aircraft.push_back(east);
    start(scenario);
    press(ShowOnlyIdLamp);       // no label: the heading line alone has the aircraft's colour
    host.setVariable(81, 90.0);  // the user heads east

    cycles(1);  // heading up: the aircraft ahead, above the centre, its line going up
    std::vector<GaugePoint> line = pixelsOf(ActiveColour);
    ASSERT_EQ(line.size(), 15u);
    for (GaugePoint p : line) {
        EXPECT_NEAR(p.x, 140, 1);
        EXPECT_NEAR(p.y, 77 - 7, 9);
    }

    press(MapNorthLamp);
    cycles(1);  // north up: to the right of the centre, its line going right
    line = pixelsOf(ActiveColour);
    ASSERT_EQ(line.size(), 15u);
    for (GaugePoint p : line) {
        EXPECT_NEAR(p.y, 146, 1);
        EXPECT_NEAR(p.x, 210 + 7, 9);
    }
}

TEST_F(MapDrawingTest, ColoursFollowActivitySelectionAndTheUsersFrequency) {
    Scenario scenario = quietScenario();
    Aircraft active = northOfUser(31.0);
    Aircraft inactive = northOfUser(16.0);
    inactive.stateCode = 1;
    inactive.comMhz = 119.0;
    Aircraft onFrequency = aircraftAt("", UserLatitude - degreesNorth(31.0), 0.0);
    onFrequency.comMhz = 122.8;  // the user's radio
    scenario.aircraft = {active, inactive, onFrequency};
    start(scenario);

    cycles(1);
    EXPECT_EQ(host.pixel(140, North31 - 5), ActiveColour);
    EXPECT_EQ(host.pixel(140, North16 - 5), InactiveColour);
    EXPECT_EQ(host.pixel(140, South31 - 5), ActiveColour) << "marked only with AC ON FRQ";

    press(AcOnFrequencyLamp);
    cycles(1);
    EXPECT_EQ(host.pixel(140, South31 - 5), OnFrequency);

    // A drawing selects after it has drawn the aircraft: the colour shows from the next one.
    clickOn({140, North31});
    cycles(2);
    EXPECT_EQ(host.pixel(140, North31 - 5), ActiveSelected);
    clickOn({140, North16});
    cycles(2);
    EXPECT_EQ(host.pixel(140, North16 - 5), InactiveSelected);
    EXPECT_EQ(host.pixel(140, North31 - 5), ActiveColour);
}

// The radio-match aircraft: named in the host's frequency record for the user's COM code.
Scenario radioMatchScenario() {
    Scenario scenario = quietScenario();
    Aircraft matched = aircraftAt("", UserLatitude + degreesNorth(31.0), 0.0);
    matched.ident = "RADIO1";
    matched.comMhz = 122.8;  // the user's frequency, so a selection does not retune
    scenario.aircraft.push_back(matched);
    panelhost::FrequencyRecord record;
    record.code = 122800;
    record.text = "RADIO1 TOWER";
    scenario.frequencyRecords.push_back(record);
    return scenario;
}

TEST_F(MapDrawingTest, TheRadioMatchAircraftPulsesFrom135ThenFrom255Down216AlsoWhenSelected) {
    start(radioMatchScenario());
    press(ShowOnlyIdLamp);
    std::vector<int> levels;
    for (int drawing = 0; drawing < 30; ++drawing) {
        if (drawing == 20) clickOn({140, North31});  // selected from the 21st drawing on
        cycles(1);
        const uint32_t colour = host.pixel(140, North31 - 5);
        ASSERT_EQ(colour & 0xFF, 0u) << "no blue, drawing " << drawing;
        ASSERT_EQ((colour >> 16) & 0xFF, (colour >> 8) & 0xFF) << "red equals green";
        levels.push_back(static_cast<int>(colour >> 16));
    }
    std::vector<int> expected = {135};
    while (expected.size() < levels.size())
        for (int level = 255; level >= 216 && expected.size() < levels.size(); level -= 3)
            expected.push_back(level);
    EXPECT_EQ(levels, expected);
    EXPECT_NE(line(1).find("RADIO1"), std::string::npos) << "it was selected";
}

// The host's frequency records are pairs of 8 bytes (key, record); the one for the user's code
// may stand anywhere among them. The aircraft it names pulses; a decoy named by another record
// does not.
struct FrequencyPairCase {
    const char* name;
    size_t matchingPair;  // which of four records holds the user's code
};

class FrequencyPairTest : public MapDrawingTest,
                          public ::testing::WithParamInterface<FrequencyPairCase> {};

TEST_P(FrequencyPairTest, TheRecordForTheUsersCodeNamesThePulsingAircraft) {
    Scenario scenario = quietScenario();
    Aircraft matched = aircraftAt("RADIO1", UserLatitude + degreesNorth(31.0), 0.0);
    matched.comMhz = 122.8;  // the user's frequency, so nothing retunes
    Aircraft decoy = aircraftAt("DECOY2", UserLatitude - degreesNorth(31.0), 0.0);
    decoy.comMhz = 122.8;
    scenario.aircraft = {matched, decoy};
    const uint32_t otherCodes[] = {118000, 119250, 121500};
    const char* otherTexts[] = {"DECOY2 GROUND", "NOBODY", "DECOY2 APPROACH"};
    for (size_t pair = 0, other = 0; pair < 4; ++pair) {
        panelhost::FrequencyRecord record;
        if (pair == GetParam().matchingPair) {
            record.code = 122800;
            record.text = "RADIO1 TOWER";
        } else {
            record.code = otherCodes[other];
            record.text = otherTexts[other++];
        }
        scenario.frequencyRecords.push_back(record);
    }
    start(scenario);
    press(ShowOnlyIdLamp);  // no labels: the heading lines alone carry the colours
    cycles(1);
    EXPECT_EQ(host.pixel(140, North31 - 5), 0x878700u) << "RADIO1 starts its pulse at 135";
    EXPECT_EQ(host.pixel(140, South31 - 5), ActiveColour) << "DECOY2 is not named";
    cycles(1);
    EXPECT_EQ(host.pixel(140, North31 - 5), 0xFFFF00u) << "then from 255 down";
}

INSTANTIATE_TEST_SUITE_P(Pairs, FrequencyPairTest,
                         ::testing::Values(FrequencyPairCase{"First", 0},
                                           FrequencyPairCase{"Second", 1},
                                           FrequencyPairCase{"Third", 2},
                                           FrequencyPairCase{"Last", 3}),
                         moduletest::RowName());

// A set-up that cannot bind (the host's layout is not the one the map knows) leaves no traffic:
// the aircraft of the set-up before are no longer drawn, only the user is.
TEST_F(MapDrawingTest, AFailedSetUpAfterAGoodOneStopsDrawingTheOldAircraft) {
    Scenario scenario = quietScenario();
    scenario.aircraft = {northOfUser(31.0), northOfUser(16.0)};
    start(scenario);
    cycles(1);
    ASSERT_EQ(host.pixel(140, North31 - 5), ActiveColour);
    ASSERT_EQ(host.pixel(140, North16 - 5), ActiveColour);

    editWorld([](Scenario& s) { s.hostile.layoutMarker = 7; });
    host.event(5);
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    EXPECT_EQ(host.messageBoxes()[0].text, "Error 5020");
    cycles(2);
    EXPECT_TRUE(pixelsOf(ActiveColour).empty()) << "an aircraft is still drawn";
    EXPECT_EQ(host.pixel(MapCentreX, MapCentreY), UserPixel);
    // Nor can one be selected where the old ones were.
    clickOn({140, North31});
    cycles(1);
    EXPECT_TRUE(pixelsOf(ActiveSelected).empty());
    EXPECT_EQ(line(1).find_first_not_of(' '), std::string::npos) << line(1);
}

TEST_F(MapDrawingTest, FiltersHideAircraftOnTheGroundAndInactiveOnes) {
    Scenario scenario = quietScenario();
    Aircraft grounded = northOfUser(31.0);
    grounded.onGround = true;
    Aircraft inactive = northOfUser(16.0);
    inactive.stateCode = 1;
    Aircraft groundedInactive = aircraftAt("", UserLatitude - degreesNorth(31.0), 0.0);
    groundedInactive.onGround = true;
    groundedInactive.stateCode = 1;
    scenario.aircraft = {grounded, inactive, groundedInactive};
    start(scenario);

    struct Case {
        const char* name;
        bool showOnGround, showDisabled;
        bool groundedShown, inactiveShown, groundedInactiveShown;
    };
    const Case cases[] = {
        {"both on", true, true, true, true, true},
        {"ground off", false, true, false, true, true},
        {"both off", false, false, false, false, false},
        {"disabled off", true, false, true, false, false},
    };
    bool onGround = true, disabled = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (onGround != c.showOnGround) press(ShowOnGroundLamp), onGround = c.showOnGround;
        if (disabled != c.showDisabled) press(ShowDisabledLamp), disabled = c.showDisabled;
        cycles(1);
        EXPECT_EQ(host.pixel(140, North31 - 5) == ActiveColour, c.groundedShown);
        EXPECT_EQ(host.pixel(140, North16 - 5) == InactiveColour, c.inactiveShown);
        EXPECT_EQ(host.pixel(140, South31 - 5) == InactiveColour, c.groundedInactiveShown);
    }
}

TEST_F(MapDrawingTest, TheLabelStandsOnTheSideAwayFromTheHeadingLine) {
    struct Case {
        const char* name;
        double distanceNorthNm;
        double heading;
        bool labelRight;
    };
    const Case cases[] = {{"flying north", 31.0, 0.0, true},
                          {"flying south", -31.0, 180.0, false},
                          {"flying west", 16.0, 270.0, true},
                          {"flying east", -16.0, 90.0, false}};
    Scenario scenario = quietScenario();
    for (const Case& c : cases) {
        Aircraft a = aircraftAt("WWWW", UserLatitude + degreesNorth(c.distanceNorthNm), 0.0);
        a.headingDeg = c.heading;
        scenario.aircraft.push_back(a);
    }
    start(scenario);
    press(ShowOnlyIdLamp);
    cycles(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int y = MapCentreY - static_cast<int>(MapScaleRadius * c.distanceNorthNm / 60.0);
        int right = 0, left = 0;
        // The label's rows above the aircraft's own row, where no heading line runs.
        for (int row = y - 9; row < y - 1; ++row) {
            for (int x = 140 + 4; x < 140 + 34; ++x) right += host.pixel(x, row) == ActiveColour;
            for (int x = 140 - 38; x < 140 - 8; ++x) left += host.pixel(x, row) == ActiveColour;
        }
        EXPECT_EQ(right > 0, c.labelRight) << right << " label pixels on the right";
        EXPECT_EQ(left > 0, !c.labelRight) << left << " label pixels on the left";
    }
}

// The texts a drawing wrote at a place, from the host's record of TextOutA calls.
std::vector<std::string> textsAt(const PanelHost& host, int x, int y) {
    std::vector<std::string> texts;
    for (const panelhost::TextOutCall& call : host.textOuts())
        if (call.x == x && call.y == y) texts.push_back(call.text);
    return texts;
}

TEST_F(MapDrawingTest, LabelsShowTheIdentThenAltitudeUpToTensOrFlightLevelAndSpeed) {
    struct Case {
        const char* ident;
        double distanceNorthNm;
        double altitudeFt;
        double labelSpeedKt;
        const char* detail;
    };
    const Case cases[] = {
        {"ALT9999", 31.0, 9999.0, 180.0, "10000 180"},
        {"FL100", 16.0, 10000.0, 250.0, "F100 250"},
        {"FL351", -16.0, 35050.0, 480.0, "F351 480"},
        {"LOW", -31.0, 1234.5, 99.9, "1240 99"},
    };
    Scenario scenario = quietScenario();
    for (const Case& c : cases) {
        Aircraft a = aircraftAt(c.ident, UserLatitude + degreesNorth(c.distanceNorthNm), 0.0);
        a.altitudeFt = c.altitudeFt;
        a.labelSpeedKt = c.labelSpeedKt;
        scenario.aircraft.push_back(a);
    }
    start(scenario);
    host.clearCalls();
    cycles(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ident);
        // Flying north: the label starts right of the aircraft, 9 rows up, two lines 9 apart.
        const int y = MapCentreY - static_cast<int>(MapScaleRadius * c.distanceNorthNm / 60.0);
        EXPECT_EQ(textsAt(host, 144, y - 9), std::vector<std::string>{c.ident});
        EXPECT_EQ(textsAt(host, 144, y), std::vector<std::string>{c.detail});
    }

    press(ShowOnlyIdLamp);
    host.clearCalls();
    cycles(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ident) + ", ident only");
        const int y = MapCentreY - static_cast<int>(MapScaleRadius * c.distanceNorthNm / 60.0);
        EXPECT_EQ(textsAt(host, 144, y - 9), std::vector<std::string>{c.ident});
        EXPECT_TRUE(textsAt(host, 144, y).empty());
    }
}

TEST_F(MapDrawingTest, TheHeaderLineRunsTitleThenScrollingCreditThenTheRange) {
    start(quietScenario());
    int lastCreditX = 0;
    int scrollDrawings = 0;
    for (int drawing = 1; drawing <= 130; ++drawing) {
        host.clearCalls();
        cycles(1);
        std::vector<panelhost::TextOutCall> header;
        for (const panelhost::TextOutCall& call : host.textOuts())
            if (call.y == 1) header.push_back(call);
        SCOPED_TRACE("drawing " + std::to_string(drawing));
        ASSERT_FALSE(header.empty());
        EXPECT_EQ(header[0].x, 1);
        if (drawing <= 100) {
            ASSERT_EQ(header.size(), 1u);
            EXPECT_EQ(header[0].text.substr(0, 15), "VISTRAK 2002 - ");
            EXPECT_EQ(header[0].text.size(), 12u + 3u + 16u);
            EXPECT_EQ(header[0].colour, 0x00C05600u);
        } else if (drawing <= 124) {
            ASSERT_EQ(header.size(), 2u);
            EXPECT_EQ(header[0].text, "VISTRAK 2002");
            EXPECT_EQ(header[1].text.size(), 16u);
            EXPECT_EQ(header[1].x, 60 + 10 * (drawing - 101));
            EXPECT_EQ(header[1].colour, 0x00C05600u);
            lastCreditX = header[1].x;
            ++scrollDrawings;
        } else {
            ASSERT_EQ(header.size(), 2u);
            EXPECT_EQ(header[0].text, "VISTRAK 2002");
            EXPECT_EQ(header[0].colour, 0x006C5C52u);
            EXPECT_EQ(header[1].text, "MAP RANGE: 60.0 NM");
            EXPECT_EQ(header[1].colour, 0x00103208u);
            EXPECT_GT(header[1].x, 140) << "right-aligned by the measured range text";
            EXPECT_LT(header[1].x, 280);
        }
    }
    EXPECT_EQ(scrollDrawings, 24);
    EXPECT_EQ(lastCreditX, 290);
}

// ---------------------------------------------------------------------------------------------
// Selection by clicks on the map, and the three lines

// Aircraft north of the user on the centre line, 37, 72 and 25 pixels up, and one hidden by a
// filter (on the ground, with SHOW ON GROUND off) right at the centre.
Scenario selectionScenario() {
    Scenario scenario = quietScenario();
    scenario.aircraft = {aircraftAt("NEAR01", UserLatitude + degreesNorth(16.0), 0.0),
                         aircraftAt("FAR002", UserLatitude + degreesNorth(31.0), 0.0),
                         aircraftAt("TIE003", UserLatitude + degreesNorth(11.0), 0.0),
                         aircraftAt("GRND04", UserLatitude, 0.0)};
    scenario.aircraft[3].onGround = true;
    return scenario;
}

TEST_F(MapDrawingTest, AClickSelectsTheNearestDrawnAircraftWithin55Pixels) {
    start(selectionScenario());
    press(ShowOnGroundLamp);  // GRND03 at the centre is not drawn
    cycles(1);
    struct Case {
        const char* name;
        GaugePoint pixel;      // where the click lands, in surface pixels of the aircraft's frame
        const char* selected;  // "" for none
    };
    const Case cases[] = {
        {"on NEAR01", {140, North16}, "NEAR01"},
        {"nearer FAR002", {140, North31 + 11}, "FAR002"},
        {"halfway between NEAR01 and TIE003: the lower index wins", {140, North16 + 6}, "NEAR01"},
        {"55 pixels right of NEAR01", {195, North16}, "NEAR01"},
        {"56 pixels right of NEAR01", {196, North16}, ""},
        {"on the hidden aircraft at the centre: TIE003 is 25 away", {140, 146}, "TIE003"},
        {"far below everything", {140, 270}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickOn(c.pixel);
        cycles(1);
        if (*c.selected == '\0') {
            EXPECT_EQ(line(1), std::string(61, ' '));
        } else {
            EXPECT_EQ(line(1).substr(0, 6), c.selected);
        }
    }
}

TEST_F(MapDrawingTest, TwoClicksBeforeADrawingTheLastCounts) {
    start(selectionScenario());
    cycles(1);
    clickOn({140, North16});
    clickOn({140, North31});
    cycles(1);
    EXPECT_EQ(line(1).substr(0, 6), "FAR002");
}

TEST_F(MapDrawingTest, TheSelectionFollowsItsAircraftThroughAReorderAndClearsWhenItLeaves) {
    start(selectionScenario());
    cycles(1);
    clickOn({140, North31});
    cycles(1);
    ASSERT_EQ(line(1).substr(0, 6), "FAR002");

    editWorld([](Scenario& s) { std::swap(s.aircraft[0], s.aircraft[1]); });
    cycles(1);
    EXPECT_EQ(line(1).substr(0, 6), "FAR002");
    EXPECT_EQ(host.pixel(140, North31 - 5), ActiveSelected);

    editWorld([](Scenario& s) { s.aircraft.erase(s.aircraft.begin()); });
    cycles(1);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(line(n), std::string(61, ' ')) << "line " << n;
}

TEST_F(MapDrawingTest, TheThreeLinesShowTheSelectedAircraft) {
    struct Case {
        const char* ident;
        double distanceNorthNm;
        double verticalSpeed;
        double altitude;
        bool onGround;
        const char* line2;
        const char* line3;
    };
    const Case cases[] = {
        {"LINE01", 31.0, 5.0, 1234.5, false, "Dist:31.0  COM:118.125  AC/Type:A320",
         "SPD:250 ALT:1240 HDG:0 VS:0"},
        {"LINE02", 16.0, 26.0, 1230.0, false, "Dist:16.0  COM:118.125  AC/Type:A320",
         "SPD:250 ALT:1230 HDG:0 VS:50"},
        {"LINE03", -16.0, -26.0, 1230.0, false, "Dist:16.0  COM:118.125  AC/Type:A320",
         "SPD:250 ALT:1230 HDG:0 VS:0"},
        {"LINE04", -31.0, 40.0, 0.0, true, "Dist:31.0  COM:118.125  AC/Type:A320",
         "SPD:250 ALT:0 HDG:0 VS:50"},
    };
    Scenario scenario = quietScenario();
    for (const Case& c : cases) {
        Aircraft a = aircraftAt(c.ident, UserLatitude + degreesNorth(c.distanceNorthNm), 0.0);
        a.verticalSpeedFpm = c.verticalSpeed;
        a.altitudeFt = c.altitude;
        a.onGround = c.onGround;
        a.comMhz = 118.125;
        a.type = "A320";
        scenario.aircraft.push_back(a);
    }
    start(scenario);
    cycles(1);
    auto padded = [](std::string t) { return t.append(t.size() < 60 ? 60 - t.size() : 0, ' '); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ident);
        const int y = MapCentreY - static_cast<int>(MapScaleRadius * c.distanceNorthNm / 60.0);
        clickOn({140, y});
        cycles(1);
        EXPECT_EQ(line(1), padded(std::string(c.ident) + " - info1 info2 EGLL EHAM" +
                                  (c.onGround ? " (G)" : "")));
        EXPECT_EQ(line(2), padded(c.line2));
        EXPECT_EQ(line(3), padded(c.line3));
    }
}

// What each text routine returns to the host: the selected index from the lines (the distance
// from lines 2 and 3 while one is selected) and from the lamp caption rows, the mode flags from
// the key captions.
TEST_F(MapDrawingTest, TheTextRoutinesReturnTheSelectionTheDistanceAndTheModes) {
    Scenario scenario = quietScenario();
    scenario.aircraft = {northOfUser(31.0), northOfUser(16.0)};
    start(scenario);
    cycles(1);
    struct Returned {
        size_t place;
        double unselected, selected, jumping;
    };
    const Returned returned[] = {
        {PlaceLine1, -1, 1, 1},           {PlaceLine2, -1, 16.0, 16.0},
        {PlaceLine3, -1, 16.0, 16.0},     {PlaceJumpCaption, 0, 0, 1},
        {PlaceFollowCaption, 0, 0, 0},    {PlacePposCaption, 0, 0, 1},
        {PlacePposCaption + 1, -1, 1, 1}, {PlacePposCaption + 2, -1, 1, 1},
        {PlacePposCaption + 3, -1, 1, 1},
    };
    auto expectReturned = [&](double Returned::*column, const char* when) {
        for (const Returned& r : returned)
            EXPECT_NEAR(host.textValue(chain.at(r.place)), r.*column, 0.05)
                << when << ": text at chain place " << r.place << " \"" << text(r.place) << "\"";
    };
    expectReturned(&Returned::unselected, "nothing selected");
    clickOn({140, North16});
    cycles(1);
    ASSERT_NE(line(1).find(" - "), std::string::npos) << "the aircraft 16 nm north is selected";
    expectReturned(&Returned::selected, "selected");
    press(JumpKey);
    cycles(1);
    expectReturned(&Returned::jumping, "jumping");
}

// ---------------------------------------------------------------------------------------------
// COM auto-tune

std::vector<panelhost::KeyEvent> comEvents(const PanelHost& host) {
    std::vector<panelhost::KeyEvent> events;
    for (const panelhost::KeyEvent& e : host.keyEvents())
        if (e.id == 65707) events.push_back(e);
    return events;
}

TEST_F(MapDrawingTest, AutoTuneSendsOneKeyEventAfterASelectionWhoseFrequencyDiffers) {
    Scenario scenario = selectionScenario();
    scenario.aircraft[0].comMhz = 119.25;  // NEAR01
    scenario.aircraft[1].comMhz = 122.8;   // FAR002: the user's radio already
    start(scenario);
    cycles(1);
    EXPECT_TRUE(comEvents(host).empty());

    clickOn({140, North16});
    cycles(1);
    std::vector<panelhost::KeyEvent> events = comEvents(host);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].parameter, 0x1925u) << "119.25 in the key event's form";
    cycles(3);
    EXPECT_EQ(comEvents(host).size(), 1u) << "the radio took it: nothing more";
    EXPECT_DOUBLE_EQ(world().userComMhz(), 119.25);

    clickOn({140, North31});
    cycles(3);
    EXPECT_EQ(comEvents(host).size(), 2u);
    EXPECT_EQ(comEvents(host)[1].parameter, 0x2280u);
}

TEST_F(MapDrawingTest, AutoTuneSendsAgainAfterADrawingThatFindsTheRadioElsewhere) {
    Scenario scenario = selectionScenario();
    scenario.aircraft[0].comMhz = 119.25;
    scenario.hostile.tuningTakes = false;
    start(scenario);
    cycles(1);
    clickOn({140, North16});
    cycles(1);
    ASSERT_EQ(comEvents(host).size(), 1u);
    cycles(1);  // reads the radio: still 122.8
    cycles(1);  // sends again
    EXPECT_EQ(comEvents(host).size(), 2u);
    cycles(2);
    EXPECT_EQ(comEvents(host).size(), 3u);
}

TEST_F(MapDrawingTest, WithoutAutoTuneNoKeyEventIsSent) {
    Scenario scenario = selectionScenario();
    scenario.aircraft[0].comMhz = 119.25;
    start(scenario);
    press(AutoTuneLamp);
    cycles(1);
    clickOn({140, North16});
    cycles(3);
    EXPECT_TRUE(comEvents(host).empty());
}

// ---------------------------------------------------------------------------------------------
// GDI objects and "Error 1020"

int liveOfType(const PanelHost& host, const std::string& type) {
    int live = 0;
    for (const panelhost::GdiObjectRecord& object : host.gdiObjects())
        if (object.type == type && !object.createdBy.empty() && object.deletes == 0) ++live;
    return live;
}

TEST_F(MapDrawingTest, TenThousandDrawingsKeepOnlyThePenAndTheOffscreenBitmap) {
    std::string error;
    auto lively =
        ScenarioWorld::fromFile(std::string(SCENARIO_DIR) + "/lively-airport.json", error);
    ASSERT_NE(lively, nullptr) << error;
    start(lively->scenario());
    cycles(1);
    clickOn({140, North16});
    for (int i = 0; i < 10000; ++i) host.event(10);
    EXPECT_EQ(liveOfType(host, "pen"), 1);
    EXPECT_EQ(liveOfType(host, "bitmap"), 1);
    EXPECT_EQ(host.liveGdiObjects(), 2);
    EXPECT_GE(host.gdiCallCount("CreateCompatibleDC"), 10000);
    EXPECT_EQ(host.gdiCallCount("CreateCompatibleDC"), host.gdiCallCount("DeleteDC"));
    EXPECT_GE(host.gdiCallCount("CreateFontIndirectA"), 10000);
    EXPECT_GE(host.gdiCallCount("CreateRectRgn"), 10000);
    host.killGauge();
    EXPECT_EQ(host.liveGdiObjects(), 0);
}

TEST_F(MapDrawingTest, Error1020IsShownOnceWhileTheBitmapCannotBeMadeAndTheMapReturnsAfter) {
    start(quietScenario());
    ASSERT_TRUE(host.failCall("CreateCompatibleBitmap", 1, panelhost::FailMode::FromThenOn));
    cycles(5);
    ASSERT_EQ(host.messageBoxes().size(), 1u) << "one box, not one per drawing";
    const panelhost::MessageBoxCall& box = host.messageBoxes()[0];
    EXPECT_EQ(box.text, "Error 1020");
    EXPECT_EQ(box.caption, "ERROR");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_SYSTEMMODAL));
    EXPECT_EQ(box.owner, host.fakeMainWindow());
    EXPECT_EQ(liveOfType(host, "dc"), 0) << "a skipped drawing makes nothing";

    host.clearFaults();
    cycles(1);
    EXPECT_EQ(host.pixel(MapCentreX, MapCentreY), UserPixel) << "drawn again";
    EXPECT_EQ(host.messageBoxes().size(), 1u);

    // A new failure, after event 13 released the bitmap, is reported anew.
    host.event(13);
    host.event(5);
    ASSERT_TRUE(host.failCall("CreateCompatibleBitmap", 1, panelhost::FailMode::Once));
    cycles(2);
    EXPECT_EQ(host.messageBoxes().size(), 2u);
    EXPECT_EQ(host.pixel(MapCentreX, MapCentreY), UserPixel) << "the next drawing tries again";
}

}  // namespace
