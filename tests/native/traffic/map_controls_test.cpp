/*
 * Tests the handlers that change MapState on key presses and map clicks, and the text they
 * produce. Each lamp key flips only its own flag. The range keys step mapRange through fixed
 * values, and formatRangeText renders it. A map click is only stored, to be used at the next
 * drawing. captionFor and unselectedAircraftLine give the caption texts and values for the lamp
 * rows, the placement keys and the aircraft line.
 */
#include "map_controls.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "bounded_text.h"

namespace {

using vistrak::Caption;
using vistrak::CaptionKind;
using vistrak::LampKey;
using vistrak::MapState;

// The six lamp flags, in the order of the lamps on the face: left column top to bottom, then
// right column top to bottom.
std::array<uint32_t, 6> lampFlags(const MapState& s) {
    // Returned as an array so a whole set of flags can be compared with one EXPECT_EQ.
    return {s.showOnGround, s.showDisabled, s.showOnlyId, s.mapNorth, s.autoTune, s.acOnFrequency};
}

struct LampCase {
    LampKey key;
    size_t flagIndex;  // in lampFlags()
    const char* name;
};

// One case per lamp, so a key that also changed a neighbour's flag would show up in the full-array
// comparison.
const LampCase lampCases[] = {
    {vistrak::LampShowOnGround, 0, "showOnGround"},
    {vistrak::LampShowDisabled, 1, "showDisabled"},
    {vistrak::LampShowOnlyId, 2, "showOnlyId"},
    {vistrak::LampMapNorth, 3, "mapNorth"},
    {vistrak::LampAutoTune, 4, "autoTune"},
    {vistrak::LampAcOnFrequency, 5, "acOnFrequency"},
};

TEST(LampKeys, EachKeyTogglesItsOwnFlagAndLampOnly) {
    for (const LampCase& c : lampCases) {
        MapState s;
        const std::array<uint32_t, 6> before = lampFlags(s);
        // The default value decides what the first press should give, so the test holds whether a
        // lamp starts lit or dark.
        const uint32_t loaded = before[c.flagIndex];
        EXPECT_EQ(vistrak::lampPicture(s, c.key), loaded ? 1.0 : 0.0) << c.name;

        vistrak::toggleLamp(s, c.key);
        std::array<uint32_t, 6> expected = before;
        // Toggling writes exactly 0 or 1; the next test shows that any non-zero value counts as
        // lit.
        expected[c.flagIndex] = loaded ? 0 : 1;
        EXPECT_EQ(lampFlags(s), expected) << c.name;
        EXPECT_EQ(vistrak::lampPicture(s, c.key), loaded ? 0.0 : 1.0) << c.name;
        // A lamp press leaves the range and the selection alone.
        EXPECT_EQ(s.mapRange, vistrak::InitialMapRange) << c.name;
        EXPECT_EQ(s.selectedIndex, -1) << c.name;

        vistrak::toggleLamp(s, c.key);
        EXPECT_EQ(lampFlags(s), before) << c.name << " pressed twice";
    }
}

TEST(LampKeys, AnyNonZeroFlagIsLitAndTogglesToZero) {
    MapState s;
    s.mapNorth = 7;
    EXPECT_EQ(vistrak::lampPicture(s, vistrak::LampMapNorth), 1.0);
    vistrak::toggleLamp(s, vistrak::LampMapNorth);
    EXPECT_EQ(s.mapNorth, 0u);
}

// formatRangeText returns the length it wrote without the terminator; comparing it with strlen
// checks that return value on every call.
std::string rangeText(float range) {
    char text[40];
    const size_t length = vistrak::formatRangeText(range, text, sizeof text);
    EXPECT_EQ(length, std::strlen(text));
    return text;
}

TEST(RangeKeys, PressesStepTheRangeAndTheRangeTextFollows) {
    struct Press {
        vistrak::RangeKey key;
        const char* text;
    };
    const auto down = vistrak::RangeDownKey;
    const auto up = vistrak::RangeUpKey;
    // Going down from 60: tens to 20, then 10, 5 and 2, then steps of 0.2 to 0.4, then 0.1. A
    // press at 0.1 stays at 0.1.
    const Press presses[] = {
        {down, "MAP RANGE: 50.0 NM"},
        {down, "MAP RANGE: 40.0 NM"},
        {down, "MAP RANGE: 30.0 NM"},
        {down, "MAP RANGE: 20.0 NM"},
        {down, "MAP RANGE: 10.0 NM"},
        {down, "MAP RANGE: 5.0 NM"},
        {down, "MAP RANGE: 2.0 NM"},
        {down, "MAP RANGE: 1.8 NM"},
        {down, "MAP RANGE: 1.6 NM"},
        {down, "MAP RANGE: 1.4 NM"},
        {down, "MAP RANGE: 1.2 NM"},
        {down, "MAP RANGE: 1.0 NM"},
        {down, "MAP RANGE: 0.8 NM"},
        {down, "MAP RANGE: 0.6 NM"},
        {down, "MAP RANGE: 0.4 NM"},
        {down, "MAP RANGE: 0.1 NM"},
        {down, "MAP RANGE: 0.1 NM"},
        {up, "MAP RANGE: 0.2 NM"},
        // 0.4 reached going up lies just above 0.4, so going down from it gives 0.2.
        {up, "MAP RANGE: 0.4 NM"},
        {down, "MAP RANGE: 0.2 NM"},
        {down, "MAP RANGE: 0.1 NM"},
    };
    MapState s;
    EXPECT_EQ(rangeText(s.mapRange), "MAP RANGE: 60.0 NM");
    int number = 0;
    for (const Press& press : presses) {
        ++number;
        vistrak::pressRangeKey(s, press.key);
        EXPECT_EQ(rangeText(s.mapRange), press.text) << "press " << number;
    }
    // Keys change the range and nothing else.
    EXPECT_EQ(lampFlags(s), lampFlags(MapState{}));
    // A range press does not set a pending click.
    EXPECT_EQ(s.clickPending, 0u);
}

TEST(RangeKeys, PlusKeyStopsAtTheGreatestRange) {
    MapState s;
    // Thirty presses are more than there are steps, so the range must stop at 200 instead of going
    // past it.
    for (int press = 0; press < 30; ++press) vistrak::pressRangeKey(s, vistrak::RangeUpKey);
    EXPECT_EQ(s.mapRange, 200.0f);
    EXPECT_EQ(rangeText(s.mapRange), "MAP RANGE: 200.0 NM");
}

TEST(RangeKeys, RangeTextIsCutToItsBufferAndBoundedForAnyFloat) {
    char text[8];
    // The 'x' fill shows that the terminator was written by formatRangeText and not left over in
    // the buffer.
    std::memset(text, 'x', sizeof text);
    // A buffer of 8 takes 7 characters plus the terminator. A size of 1 gives an empty string, and
    // a null buffer with size 0 writes nothing and returns 0.
    EXPECT_EQ(vistrak::formatRangeText(60.0f, text, 8), 7u);
    EXPECT_STREQ(text, "MAP RAN");
    EXPECT_EQ(vistrak::formatRangeText(60.0f, text, 1), 0u);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(vistrak::formatRangeText(60.0f, nullptr, 0), 0u);

    const float odd[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                         std::numeric_limits<float>::infinity(),
                         std::numeric_limits<float>::quiet_NaN()};
    // For extreme values, only the fit within 80 bytes and the label prefix are checked; the
    // digits after the label are not.
    for (float range : odd) {
        char wide[80];
        const size_t length = vistrak::formatRangeText(range, wide, sizeof wide);
        EXPECT_LT(length, sizeof wide);
        EXPECT_EQ(std::strncmp(wide, "MAP RANGE: ", 11), 0) << wide;
    }
}

TEST(MapClick, TheLastClickBeforeADrawingIsKept) {
    MapState s;
    vistrak::recordMapClick(s, vistrak::MapPixel{40, 77});
    // The second click replaces the first point, and clickPending stays a flag of 1, not a count
    // of 2.
    vistrak::recordMapClick(s, vistrak::MapPixel{139, 120});
    EXPECT_EQ(s.clickPending, 1u);
    EXPECT_EQ(s.clickPoint.x, 139);
    EXPECT_EQ(s.clickPoint.y, 120);
    EXPECT_EQ(s.selectedIndex, -1) << "a click selects at the next drawing, not at once";
}

TEST(Captions, LampRowsAreFixedAndReturnTheSelectedIndex) {
    struct {
        CaptionKind kind;
        const char* text;
    } const rows[] = {
        {CaptionKind::LampRowUpper, "SHOW ON GROUND     MAP NORTH"},
        {CaptionKind::LampRowMiddle, "SHOW  DISABLED     AUTO TUNE"},
        {CaptionKind::LampRowLower, "SHOW  ONLY  ID     AC ON FRQ"},
    };
    // Lamp-row captions do not depend on jumpActive. Each carries selectedIndex as its value,
    // including -1 when nothing is selected, and each row is 28 characters.
    for (int32_t selected : {-1, 0, 17}) {
        MapState s;
        s.selectedIndex = selected;
        s.jumpActive = 1;
        for (const auto& row : rows) {
            const Caption caption = vistrak::captionFor(s, row.kind);
            EXPECT_STREQ(caption.text, row.text);
            EXPECT_EQ(std::strlen(caption.text), 28u);
            EXPECT_EQ(caption.value, selected);
        }
    }
}

TEST(Captions, KeyCaptionsFollowThePlacementModes) {
    struct {
        uint32_t jumpActive;
        uint32_t followActive;
        const char* jump;
        double jumpValue;
        const char* follow;
        double followValue;
        const char* ppos;
        double pposValue;
    } const cases[] = {
        {0, 0, "JUMP", 0, "FOLLOW", 0, "PPOS", 0},
        {1, 0, "BACK", 1, "FOLLOW", 0, "HERE", 1},
        {0, 1, "JUMP", 0, " BACK ", 1, "HERE", 1},
        {1, 1, "BACK", 1, " BACK ", 1, "HERE", 2},
    };
    // PPOS turns to HERE when either mode is on, and its value counts the active modes (0, 1 or
    // 2). The follow key's BACK is padded to six characters, the length of FOLLOW.
    for (const auto& c : cases) {
        MapState s;
        s.jumpActive = c.jumpActive;
        s.followActive = c.followActive;
        const Caption jump = vistrak::captionFor(s, CaptionKind::Jump);
        const Caption follow = vistrak::captionFor(s, CaptionKind::Follow);
        const Caption ppos = vistrak::captionFor(s, CaptionKind::Ppos);
        EXPECT_STREQ(jump.text, c.jump);
        EXPECT_EQ(jump.value, c.jumpValue);
        EXPECT_STREQ(follow.text, c.follow);
        EXPECT_EQ(follow.value, c.followValue);
        EXPECT_STREQ(ppos.text, c.ppos);
        EXPECT_EQ(ppos.value, c.pposValue);
    }
}

TEST(Captions, AnUnselectedLineIsBlankAndFillsItsElement) {
    MapState s;
    const Caption line = vistrak::unselectedAircraftLine(s);
    EXPECT_EQ(line.value, -1.0);
    ASSERT_EQ(std::strlen(line.text), 79u);
    EXPECT_EQ(std::string(line.text), std::string(79, ' '));
    // Cut to the 61 characters of a line element.
    char element[62];
    // The element holds 61 characters plus a terminator. cutText returns 61 and keeps only spaces
    // from the 79-space line.
    EXPECT_EQ(vistrak::cutText(element, 61, line.text), 61u);
    EXPECT_EQ(std::string(element), std::string(61, ' '));
}

}  // namespace
