// The traffic map module as the panel host sees it: its records as the loaded module holds
// them, its event routine (set-up, the steps before each drawing, release) seen through the
// services and the intercepted GDI and window calls, its lamp and range keys, and the texts its
// string routines write.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "gauge_records.h"
#include "panel_host.h"
#include "traffic_fixture.h"

namespace {

using panelhost::PanelHost;

// The bit the host sets in the map area's image flags. Event 10 has to clear it, so that the flags
// read exactly MapAreaFlags again.
constexpr uint32_t SurfacePaintedBit = 0x80000000;
// The map area's flags with that bit clear. It matches the flags in elementRows for place 1.
constexpr uint32_t MapAreaFlags = 0x26;
// Passed as the click's event to test the second mouse event. The range keys' and the PPOS key's
// masks (0x20200000) contain this bit, and the lamp keys' masks (0x20000000) do not, so only the
// former answer it.
constexpr uint32_t SecondHostEvent = 0x00200000;

using vistraktest::textOf;

// Reads the host's gauge header in the version-800 layout. That layout wraps the common header and
// adds the mouse list, the event routine and the host-owned words.
GaugeHeader800* header800(PanelHost& host) {
    return reinterpret_cast<GaugeHeader800*>(host.gauge());
}

// True when every one of `bytes` bytes at `words` is zero. A zero length gives true, because
// std::all_of on an empty range is true.
bool allZero(const void* words, size_t bytes) {
    const auto* bytesOf = static_cast<const unsigned char*>(words);
    return std::all_of(bytesOf, bytesOf + bytes, [](unsigned char b) { return b == 0; });
}

// The shell needs no traffic: a world with the user's aircraft alone, so that the set-up binds.
class VistrakTest : public vistraktest::TrafficMapTest {
protected:
    // The base SetUp runs first so that the modules folder exists before the module loads. load
    // then records a failure unless the chain below the root has 17 elements.
    void SetUp() override {
        TrafficMapTest::SetUp();
        load(vistraktest::emptySkies());
    }
};

// ---------------------------------------------------------------------------------------------
// Records

TEST_F(VistrakTest, LinkageAndHeaderAreThoseOfAVersion800Gauge) {
    LinkageRecord* linkage = host.linkage();
    EXPECT_EQ(linkage->descriptorTag, 0x13u);
    EXPECT_EQ(linkage->linkageVersion, 0x800u);
    EXPECT_NE(linkage->moduleStart, nullptr);
    EXPECT_NE(linkage->moduleStop, nullptr);
    // A null second entry means the gauge list stops after its first gauge.
    EXPECT_EQ(linkage->gaugeList[1], nullptr);
    EXPECT_EQ(host.importTable()->importId, 0x0Fu);

    GaugeHeader800* header = header800(host);
    const GaugeHeader& common = header->common;
    EXPECT_EQ(common.headerVersion, 800u);
    EXPECT_STREQ(common.gaugeName, "vis_trak");
    EXPECT_EQ(common.nominalWidth, 100u);
    // Likewise, the gauge has a single root element.
    EXPECT_EQ(common.rootList[1], nullptr);
    // Each of the seven common routines must be present in the loaded header.
    for (const void* routine :
         {(const void*)common.onQuery, (const void*)common.onInstall,
          (const void*)common.onInitialize, (const void*)common.onUpdate,
          (const void*)common.onGenerate, (const void*)common.onDraw, (const void*)common.onKill})
        EXPECT_NE(routine, nullptr);
    EXPECT_NE(header->mouseList, nullptr);
    EXPECT_NE(header->eventRoutine, nullptr);
    // The reserved word, the parameter text, the host-owned words and the common reserved block
    // are all expected as zero before the host fills anything.
    EXPECT_EQ(header->reserved88, 0u);
    EXPECT_EQ(header->parameterText, nullptr);
    EXPECT_TRUE(allZero(header->hostOwned, sizeof header->hostOwned));
    EXPECT_TRUE(allZero(common.reserved48, sizeof common.reserved48));
}

// One expected row per chain place: element kind, image id, position in gauge pixels and image
// flags.
struct ElementRow {
    uint32_t kind;
    uint32_t imageId;
    int32_t x;
    int32_t y;
    uint32_t flags;
};

// Places 0 and 1 are the two static images, with 0x26 being the map's flags. Places 2-10 are the
// nine strings, which share one id and flags 7. Places 11-16 are the lamp icons, which share image
// 0x1400 and sit in two columns (x 203 and 264) on rows 326, 334 and 342.
const ElementRow elementRows[17] = {
    {KindStaticImage, 0x1000, 0, 0, 1},    {KindStaticImage, 0x1200, 0, 0, 0x26},
    {KindString, 0xFFFFFFFF, 1, 282, 7},   {KindString, 0xFFFFFFFF, 1, 296, 7},
    {KindString, 0xFFFFFFFF, 1, 311, 7},   {KindString, 0xFFFFFFFF, 58, 328, 7},
    {KindString, 0xFFFFFFFF, 52, 340, 7},  {KindString, 0xFFFFFFFF, 100, 333, 7},
    {KindString, 0xFFFFFFFF, 134, 326, 7}, {KindString, 0xFFFFFFFF, 134, 334, 7},
    {KindString, 0xFFFFFFFF, 134, 342, 7}, {KindIcon, 0x1400, 203, 326, 0},
    {KindIcon, 0x1400, 203, 334, 0},       {KindIcon, 0x1400, 203, 342, 0},
    {KindIcon, 0x1400, 264, 326, 0},       {KindIcon, 0x1400, 264, 334, 0},
    {KindIcon, 0x1400, 264, 342, 0},
};

// Walks the whole chain. Every element must point back to this gauge and carry no failures or host
// link.
TEST_F(VistrakTest, TheSeventeenElementsFormOneChainWithTheirKindsIdsPlacesAndFlags) {
    for (size_t place = 0; place < chain.size(); ++place) {
        const ElementHeader* e = chain[place];
        const ElementRow& row = elementRows[place];
        SCOPED_TRACE("place " + std::to_string(place));
        EXPECT_EQ(e->kind, row.kind);
        EXPECT_EQ(e->imageId, row.imageId);
        EXPECT_EQ(e->x, row.x);
        EXPECT_EQ(e->y, row.y);
        EXPECT_EQ(e->imageFlags, row.flags);
        EXPECT_EQ(e->gauge, host.gauge());
        EXPECT_EQ(e->failures, nullptr);
        EXPECT_EQ(e->hostLink, nullptr);
        // ORing the four words gives 0 only when each of them is 0.
        EXPECT_EQ(e->previousX | e->previousY | e->offsetX | e->offsetY, 0);
        // Each element but the last needs a children list whose second entry is null. chainOf
        // follows children[0], so this makes it see a single line of 17 elements, and the last
        // element has no list at all.
        if (place + 1 < chain.size()) {
            ASSERT_NE(e->children, nullptr);
            EXPECT_EQ(e->children[1], nullptr) << "exactly one child";
        } else {
            EXPECT_EQ(e->children, nullptr) << "the last element is a leaf";
        }
    }
    // Both static images are loaded with neither a picture nor a surface DC.
    for (size_t place : {0u, 1u}) {
        const auto* image = reinterpret_cast<const StaticImageElement800*>(chain[place]);
        EXPECT_EQ(image->picture, nullptr);
        EXPECT_EQ(image->surfaceDc, nullptr);
    }
}

// Expected string fields: box width and height, buffer character count, font face, foreground and
// background colours, and the text format word.
struct StringRow {
    int32_t width;
    int32_t height;
    uint32_t charCount;
    const char* font;
    uint32_t fore;
    uint32_t back;
    uint32_t format;
};

TEST_F(VistrakTest, TheNineStringsCarryTheirBoxesFontsColoursLayoutsAndLengths) {
    // The first two lines share this row. The third line differs from them only in its format
    // word.
    const StringRow line{382, 11, 61, "Courier New", 0x0060D205, 0x005C5C5C, 0x420};
    const StringRow lastLine{382, 11, 61, "Courier New", 0x0060D205, 0x005C5C5C, 0x10425};
    const StringRow row{126, 6, 28, "Arial", 0x00101010, 0x00C0C0C0, 0x420};
    // rows[i] describes chain place i+2. First come the three lines, then the JUMP, FOLLOW and
    // PPOS captions, whose counts 4, 6 and 4 are their texts' lengths. Last come the three lamp
    // caption rows of 28 characters each.
    const StringRow rows[9] = {
        line,
        line,
        lastLine,
        {24, 6, 4, "Arial", 0x00101010, 0x005C5C5C, 0x420},
        {36, 6, 6, "Arial", 0x00101010, 0x00C0C0C0, 0x420},
        {24, 6, 4, "Arial", 0x00101010, 0x00C0C0C0, 0x420},
        row,
        row,
        row,
    };
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE("place " + std::to_string(i + 2));
        const auto* s = reinterpret_cast<const StringElement800*>(chain[i + 2]);
        const StringRow& want = rows[i];
        EXPECT_EQ(s->fields.width, want.width);
        EXPECT_EQ(s->fields.height, want.height);
        EXPECT_EQ(s->fields.charCount, want.charCount);
        EXPECT_STREQ(s->fields.fontName, want.font);
        // The rest of the fixed fontName array after the face name must be zero. For "Arial" that
        // is sizeof fontName minus 5 bytes.
        EXPECT_TRUE(allZero(s->fields.fontName + std::strlen(want.font),
                            sizeof s->fields.fontName - std::strlen(want.font)))
            << "the face name is zero-padded";
        EXPECT_EQ(s->fields.foreColor, want.fore);
        EXPECT_EQ(s->fields.backColor, want.back);
        EXPECT_EQ(s->fields.textFormat, want.format);
        EXPECT_EQ(s->fields.fontWeight, 400u);
        EXPECT_EQ(s->fields.fontCharset, 1u);
        EXPECT_EQ(s->fields.onText, nullptr) << "the version-610 routine word stays empty";
        EXPECT_NE(s->onText, nullptr) << "the version-800 routine at offset 312";
        EXPECT_EQ(s->fields.text, nullptr) << "the host provides the buffer";
        EXPECT_TRUE(allZero(s->fields.reserved60, sizeof s->fields.reserved60));
    }
}

// Covers chain places 11-16, the lamps toggled by the six lamp keys.
TEST_F(VistrakTest, TheSixLampsAreTwoPictureIconsWithTheirRoutineAtOffset132) {
    for (size_t place = 11; place < 17; ++place) {
        SCOPED_TRACE("place " + std::to_string(place));
        const auto* icon = reinterpret_cast<const IconElement800*>(chain[place]);
        EXPECT_EQ(icon->pictureCount, 2u);
        EXPECT_NE(icon->onValue, nullptr);
        // The offset is measured from byte addresses. Any change in size to the fields before
        // onValue would move it away from 132.
        EXPECT_EQ(
            reinterpret_cast<const char*>(&icon->onValue) - reinterpret_cast<const char*>(icon),
            132);
        EXPECT_TRUE(allZero(icon->reserved60, sizeof icon->reserved60)) << "no source variable";
    }
}

// Expected mouse area: its type, its rectangle as left, top, width and height in gauge pixels, its
// cursor id and its event mask.
struct AreaRow {
    uint32_t type;
    int32_t left, top, width, height;
    int32_t cursor;
    uint32_t mask;
};

TEST_F(VistrakTest, TheMouseListHoldsFourteenAreasWithTheirRectanglesCursorsAndEvents) {
    // Area 0 is the gauge-wide entry and area 13 the end marker. Areas 1-12 are buttons: the minus
    // and plus range keys, the map (rows 11 to 279), JUMP, FOLLOW and PPOS, then the six 6 x 6
    // lamps at the icons' positions.
    const AreaRow rows[14] = {
        {AreaGauge, 0, 0, 0, 0, -1, 0},
        {AreaButton, 2, 336, 16, 12, 2, 0x20200000},
        {AreaButton, 26, 336, 16, 12, 1, 0x20200000},
        {AreaButton, 0, 11, 280, 269, 5, 0x20000000},
        {AreaButton, 52, 325, 38, 9, 5, 0x20000000},
        {AreaButton, 52, 338, 38, 9, 5, 0x20000000},
        {AreaButton, 96, 329, 36, 15, 5, 0x20200000},
        {AreaButton, 203, 326, 6, 6, 5, 0x20000000},
        {AreaButton, 203, 334, 6, 6, 5, 0x20000000},
        {AreaButton, 203, 342, 6, 6, 5, 0x20000000},
        {AreaButton, 264, 326, 6, 6, 5, 0x20000000},
        {AreaButton, 264, 334, 6, 6, 5, 0x20000000},
        {AreaButton, 264, 342, 6, 6, 5, 0x20000000},
        {AreaEnd, 0, 0, 0, 0, -1, 0},
    };
    const MouseArea* list = header800(host)->mouseList;
    for (size_t i = 0; i < 14; ++i) {
        SCOPED_TRACE("area " + std::to_string(i));
        const MouseArea& area = list[i];
        const AreaRow& row = rows[i];
        EXPECT_EQ(area.areaType, row.type);
        EXPECT_EQ(area.left, row.left);
        EXPECT_EQ(area.top, row.top);
        EXPECT_EQ(area.width, row.width);
        EXPECT_EQ(area.height, row.height);
        EXPECT_EQ(area.cursor, row.cursor);
        EXPECT_EQ(area.eventMask, row.mask);
        EXPECT_EQ(area.tooltipId, 0u);
        // Only button areas carry a mouse routine; the gauge entry and the end marker have none.
        EXPECT_EQ(area.onMouse != nullptr, row.type == AreaButton);
    }
}

// ---------------------------------------------------------------------------------------------
// Event 5: set-up

TEST_F(VistrakTest, FirstSetupAfterLoadOnlyCountsAndTheSecondPerformsTheSetup) {
    // Runs start, query, install and initialise but sends no event, so the two event 5 calls below
    // are the gauge's first.
    installWithoutEvents();
    // Empties the service log so that calls() below sees only what event 5 does.
    host.clearCalls();
    ASSERT_EQ(host.gdiCallCount(), 0) << "installing the elements is the host's work";

    // The first event 5 after load answers 1 yet touches no GDI object, window, variable or
    // service.
    EXPECT_EQ(host.event(5), 1u);
    EXPECT_EQ(host.gdiCallCount(), 0);
    EXPECT_TRUE(host.gdiObjects().empty());
    EXPECT_TRUE(host.findWindowCalls().empty());
    EXPECT_TRUE(host.boundVariables().empty());
    EXPECT_TRUE(host.calls().empty());

    // The second event 5 does the real set-up.
    EXPECT_EQ(host.event(5), 1u);
    // The host's main window, looked up by its class.
    ASSERT_EQ(host.findWindowCalls().size(), 1u);
    EXPECT_EQ(host.findWindowCalls()[0].className, "FS98MAIN");
    EXPECT_EQ(host.findWindowCalls()[0].windowName, "");
    // The ring pen is kept; the measuring font is made, selected, measured with twice,
    // selected out and deleted.
    EXPECT_EQ(host.gdiCallCount("CreatePen"), 1);
    // Of all the GDI objects made, only the pen stays live; the font is selected in, then out (the
    // two SelectObject calls), and deleted.
    EXPECT_EQ(liveObjectsOfType("pen"), 1);
    EXPECT_EQ(host.gdiCallCount("CreateFontIndirectA"), 1);
    EXPECT_EQ(host.gdiCallCount("GetTextExtentPoint32A"), 2);
    EXPECT_EQ(host.gdiCallCount("SelectObject"), 2);
    EXPECT_EQ(liveObjectsOfType("font"), 0);
    EXPECT_EQ(host.liveGdiObjects(), 1);
    // The three module-level variables, bound in their order.
    EXPECT_EQ(initializedVariableIds(), (std::vector<uint32_t>{81, 82, 72}));
    EXPECT_EQ(host.boundVariables(), (std::set<uint32_t>{72, 81, 82}));
    EXPECT_TRUE(host.messageBoxes().empty());
    EXPECT_TRUE(host.keyEvents().empty());
    // The streamed message is evaluated only when the expectation fails, so front() is read only
    // when the list is non-empty.
    EXPECT_TRUE(host.errors().empty()) << host.errors().front();
}

// Four event 5 calls, of which the first only counts. That leaves three set-ups: three pens, three
// window lookups and nine InitializeVariable calls (3 x 3).
TEST_F(VistrakTest, EveryLaterSetupRepeatsItAndReplacesTheRingPen) {
    installWithoutEvents();
    for (int i = 0; i < 4; ++i) host.event(5);
    EXPECT_EQ(host.gdiCallCount("CreatePen"), 3);
    EXPECT_EQ(host.findWindowCalls().size(), 3u);
    EXPECT_EQ(countCalls("InitializeVariable"), 9);
    EXPECT_EQ(liveObjectsOfType("pen"), 1) << "each set-up releases the pen of the one before";
    // Releasing the older pens must not delete any object twice.
    for (const panelhost::GdiObjectRecord& object : host.gdiObjects())
        EXPECT_LE(object.deletes, 1) << object.type << " deleted more than once";
    EXPECT_TRUE(host.errors().empty()) << host.errors().front();
}

// installGauge sends both set-up events. With the surface off, the map area gets no DC and the
// font steps are skipped, but the pen is still made and the three variables still bound.
TEST_F(VistrakTest, SetupWithoutASurfaceMakesThePenButMeasuresNothing) {
    host.setSurfaceEnabled(false);
    host.installGauge();
    EXPECT_EQ(mapArea()->surfaceDc, nullptr);
    EXPECT_EQ(host.gdiCallCount("CreatePen"), 1);
    EXPECT_EQ(host.gdiCallCount("CreateFontIndirectA"), 0);
    EXPECT_EQ(host.gdiCallCount("GetTextExtentPoint32A"), 0);
    EXPECT_EQ(host.gdiCallCount("SelectObject"), 0);
    EXPECT_EQ(host.boundVariables(), (std::set<uint32_t>{72, 81, 82}));
}

// ---------------------------------------------------------------------------------------------
// Event 10: before each drawing

TEST_F(VistrakTest, BeforeDrawingWithoutASurfaceDrawsNothingAndClearsTheSurfaceBit) {
    host.setSurfaceEnabled(false);
    host.installGauge();
    // Sets the bit by hand, since with no surface the host would not mark it.
    mapArea()->header.imageFlags |= SurfacePaintedBit;
    host.clearCalls();
    // Taking the GDI count before lets the comparison below show that event 10 made no GDI call.
    const int gdiBefore = host.gdiCallCount();

    EXPECT_EQ(host.event(10), 1u);
    // Equality with MapAreaFlags shows that only the high bit was cleared and no other flag
    // changed.
    EXPECT_EQ(mapArea()->header.imageFlags, MapAreaFlags);
    EXPECT_EQ(host.gdiCallCount(), gdiBefore);
    EXPECT_TRUE(host.calls().empty()) << "no variable looked up, no key sent";
    EXPECT_TRUE(host.messageBoxes().empty());
}

TEST_F(VistrakTest, EveryDrawingCycleClearsTheSurfaceBitTheHostSet) {
    host.installGauge();
    ASSERT_NE(mapArea()->surfaceDc, nullptr);
    // Three rounds. In each, event 10 must clear the bit set by hand, and after cycle(), which
    // runs event 10 itself, the flags must read clean again.
    for (int cycle = 0; cycle < 3; ++cycle) {
        mapArea()->header.imageFlags |= SurfacePaintedBit;
        EXPECT_EQ(host.event(10), 1u);
        EXPECT_EQ(mapArea()->header.imageFlags, MapAreaFlags) << "cycle " << cycle;
        host.cycle();  // the host marks the bit itself before its event 10
        EXPECT_EQ(mapArea()->header.imageFlags, MapAreaFlags) << "cycle " << cycle;
    }
    EXPECT_TRUE(host.errors().empty()) << host.errors().front();
}

// ---------------------------------------------------------------------------------------------
// Event 13: release, and the event routine's value

TEST_F(VistrakTest, ReleaseTwiceDeletesEachObjectOnce) {
    // installGauge makes the pen, and the cycles make the off-screen bitmap, so that the release
    // below has both to delete.
    host.installGauge();
    host.cycle();
    host.cycle();
    // A ledger without the pen and the off-screen bitmap would prove nothing about the balance.
    ASSERT_EQ(host.gdiCallCount("CreatePen"), 1);
    ASSERT_EQ(host.gdiCallCount("CreateCompatibleBitmap"), 1);
    ASSERT_EQ(host.liveGdiObjects(), 2);
    // Counting the deletes before the release isolates those done by event 13.
    const int deletesBefore = host.gdiCallCount("DeleteObject");

    EXPECT_EQ(host.event(13), 1u);
    EXPECT_EQ(host.gdiCallCount("DeleteObject"), deletesBefore + 2);
    EXPECT_EQ(host.liveGdiObjects(), 0);
    // A second release still answers 1 but must delete nothing further.
    EXPECT_EQ(host.event(13), 1u);
    EXPECT_EQ(host.gdiCallCount("DeleteObject"), deletesBefore + 2);

    EXPECT_EQ(host.liveGdiObjects(), 0);
    ASSERT_FALSE(host.gdiObjects().empty());
    // Every recorded object was made by the gauge and deleted exactly once.
    for (const panelhost::GdiObjectRecord& object : host.gdiObjects()) {
        EXPECT_FALSE(object.createdBy.empty())
            << "deleted an object it did not make: " << object.type;
        EXPECT_EQ(object.deletes, 1) << object.type << " from " << object.createdBy;
    }
    EXPECT_TRUE(host.errors().empty()) << host.errors().front();
}

// Two whole lives of install, cycle and kill. Once both are over, no object may remain live and
// none may have been deleted twice, even across the reinstall.
TEST_F(VistrakTest, AFullLifeTwiceOverLeavesNoObjectBehind) {
    host.installGauge();
    host.cycle();
    host.killGauge();
    host.installGauge();
    host.cycle();
    host.killGauge();
    // At least one pen per life shows that each install really made its objects.
    ASSERT_GE(host.gdiCallCount("CreatePen"), 2);
    EXPECT_EQ(host.liveGdiObjects(), 0);
    for (const panelhost::GdiObjectRecord& object : host.gdiObjects())
        EXPECT_EQ(object.deletes, 1) << object.type << " from " << object.createdBy;
    EXPECT_TRUE(host.errors().empty()) << host.errors().front();
}

TEST_F(VistrakTest, OtherEventCodesAreIgnoredAndAnswered0) {
    host.installGauge();
    host.cycle();
    host.clearCalls();
    const int gdiBefore = host.gdiCallCount();
    mapArea()->header.imageFlags |= SurfacePaintedBit;
    // Codes other than 5, 10 and 13 must answer 0 with no GDI, service or window call, and must
    // leave the bit set above in place.
    for (uint32_t code : {0u, 1u, 4u, 6u, 9u, 11u, 12u, 14u, 0xFFFFFFFFu}) {
        EXPECT_EQ(host.event(code), 0u) << "code " << code;
    }
    EXPECT_EQ(host.gdiCallCount(), gdiBefore);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_TRUE(host.findWindowCalls().empty());
    EXPECT_EQ(mapArea()->header.imageFlags, MapAreaFlags | SurfacePaintedBit)
        << "only event 10 clears it";
}

// ---------------------------------------------------------------------------------------------
// Texts

TEST_F(VistrakTest, CaptionsAndBlankLinesAreWrittenCutToTheirElements) {
    host.installGauge();
    host.cycle();
    const std::string blankLine(61, ' ');  // the 79-blank line, cut to 61 characters
    EXPECT_EQ(textOf(chain[2]), blankLine);
    EXPECT_EQ(textOf(chain[3]), blankLine);
    EXPECT_EQ(textOf(chain[4]), blankLine);
    EXPECT_EQ(textOf(chain[5]), "JUMP");
    EXPECT_EQ(textOf(chain[6]), "FOLLOW");
    EXPECT_EQ(textOf(chain[7]), "PPOS");
    // Each lamp caption row joins two labels with five blanks, 14 + 5 + 9 = 28 characters, which
    // fills the row's charCount.
    EXPECT_EQ(textOf(chain[8]), "SHOW ON GROUND     MAP NORTH");
    EXPECT_EQ(textOf(chain[9]), "SHOW  DISABLED     AUTO TUNE");
    EXPECT_EQ(textOf(chain[10]), "SHOW  ONLY  ID     AC ON FRQ");
    // The host checks every buffer's guard bytes and terminator after each text routine.
    EXPECT_TRUE(host.errors().empty()) << host.errors().front();
}

// ---------------------------------------------------------------------------------------------
// Keys

struct LampRow {
    // place is the lamp icon's chain place, x and y are the top-left of its 6 x 6 mouse area, and
    // atLoad is the icon value expected after install and the first cycle.
    size_t place;  // in the chain
    int x, y;
    double atLoad;
};

// The rows follow mouse areas 7-12 and chain places 11-16 in the same order.
const LampRow lampRows[] = {
    {11, 203, 326, 1.0},  // showOnGround
    {12, 203, 334, 1.0},  // showDisabled
    {13, 203, 342, 0.0},  // showOnlyId
    {14, 264, 326, 0.0},  // mapNorth
    {15, 264, 334, 1.0},  // autoTune
    {16, 264, 342, 0.0},  // acOnFrequency
};

constexpr uint32_t LitGreen = 0x0000FF00;  // 0x00RRGGBB of the lit lamp's dot

// Scans the lamp's 6 x 6 square from its top-left corner. The lamp counts as lit if any pixel
// there equals LitGreen, so an unlit lamp must have none.
bool drawnLit(const PanelHost& host, const LampRow& lamp) {
    for (int y = lamp.y; y < lamp.y + 6; ++y)
        for (int x = lamp.x; x < lamp.x + 6; ++x)
            if (host.pixel(x, y) == LitGreen) return true;
    return false;
}

TEST_F(VistrakTest, EachLampKeyTogglesItsOwnLampOnly) {
    host.installGauge();
    host.cycle();
    // values holds the state each lamp should have. It starts at the load values and flips for the
    // pressed lamp on each press.
    std::vector<double> values;
    for (const LampRow& lamp : lampRows) {
        values.push_back(lamp.atLoad);
        EXPECT_EQ(host.iconValue(chain[lamp.place]), lamp.atLoad) << "place " << lamp.place;
        EXPECT_EQ(drawnLit(host, lamp), lamp.atLoad == 1.0) << "place " << lamp.place;
    }
    for (size_t pressed = 0; pressed < std::size(lampRows); ++pressed) {
        const LampRow& key = lampRows[pressed];
        // Each key is pressed twice, so its lamp returns to its load value before the next key is
        // tried.
        for (int time = 0; time < 2; ++time) {
            // Clicks inside the 6 x 6 area, at 205, 329 for place 11.
            ASSERT_TRUE(host.click(key.x + 2, key.y + 3)) << "place " << key.place;
            // A cycle after each click lets the drawing show the new value. Every lamp is then
            // checked, both as an icon value and as drawn pixels.
            host.cycle();
            values[pressed] = 1.0 - values[pressed];
            for (size_t i = 0; i < std::size(lampRows); ++i) {
                SCOPED_TRACE("pressed place " + std::to_string(key.place) + ", lamp place " +
                             std::to_string(lampRows[i].place));
                EXPECT_EQ(host.iconValue(chain[lampRows[i].place]), values[i]);
                EXPECT_EQ(drawnLit(host, lampRows[i]), values[i] == 1.0);
            }
        }
    }
    EXPECT_TRUE(host.errors().empty()) << host.errors().front();
}

TEST_F(VistrakTest, RangeKeysAnswerBothOfTheirEventsAndChangeNoLampOrText) {
    host.installGauge();
    host.cycle();
    std::vector<std::string> texts;
    // Saves the texts of places 2-10 to compare with after the clicks.
    for (size_t place = 2; place <= 10; ++place) texts.push_back(textOf(chain[place]));
    host.clearCalls();
    const int gdiBefore = host.gdiCallCount();

    // Minus key at 2..17 x 336..347, plus key at 26..41.
    EXPECT_TRUE(host.click(2, 336));
    EXPECT_TRUE(host.click(17, 347, SecondHostEvent));
    EXPECT_TRUE(host.click(26, 336, SecondHostEvent));
    EXPECT_TRUE(host.click(41, 347));
    // x 18 lies just past the minus key (2 + 16) and before the plus key at 26, so no area
    // answers.
    EXPECT_FALSE(host.click(18, 340)) << "between the keys";
    // The lamp keys answer the click alone.
    EXPECT_FALSE(host.click(205, 328, SecondHostEvent));
    // The PPOS area's mask includes SecondHostEvent.
    EXPECT_TRUE(host.click(100, 335, SecondHostEvent)) << "the PPOS key answers both";
    EXPECT_EQ(host.gdiCallCount(), gdiBefore) << "mouse routines never draw";

    // After a drawing, the range keys must have changed no text or lamp value and sent no key
    // event.
    host.cycle();
    for (size_t place = 2; place <= 10; ++place)
        EXPECT_EQ(textOf(chain[place]), texts[place - 2]) << "place " << place;
    for (const LampRow& lamp : lampRows) EXPECT_EQ(host.iconValue(chain[lamp.place]), lamp.atLoad);
    EXPECT_TRUE(host.keyEvents().empty());
}

TEST_F(VistrakTest, EveryButtonRoutineIsReachedAndReturnsToTheHostCleanly) {
    host.installGauge();
    host.cycle();
    const MouseArea* list = header800(host)->mouseList;
    // Areas 1-12 are all buttons. Each is clicked at its centre, for instance the map at 0 + 280 /
    // 2 = 140 and 11 + 269 / 2 = 145.
    for (size_t i = 1; i <= 12; ++i) {
        const MouseArea& area = list[i];
        // Each routine pops exactly its two arguments; a wrong count would wreck the stack
        // of the host's click routine.
        EXPECT_TRUE(host.click(area.left + area.width / 2, area.top + area.height / 2))
            << "area " << i;
    }
    // A cycle after all the clicks lets any broken state show up in the errors the host records.
    host.cycle();
    EXPECT_TRUE(host.errors().empty()) << host.errors().front();
}

}  // namespace
