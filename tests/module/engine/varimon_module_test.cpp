// The engine multi-gauge module as the host sees it: its records, its install sequence, page
// and Reset buttons clicked at their rectangles, labels, lamps, columns, peak markers and
// readouts read back from the host (and from the drawn gauge), and the limits file read from
// the current directory.
#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "call_sequence.h"
#include "module_test.h"
#include "panel_host.h"
#include "temporary_folder.h"

namespace {

using moduletest::sameCalls;
using panelhost::PanelHost;

// Engine count variable, and the first variable the install binds. The lamp test shows that a
// count outside 1 to 4 turns every lamp red. An absent engine empties its column and reads "  0".
constexpr uint32_t EngineCountId = 267;
// Engine 1's scale value that makes the gauge show jet instruments; 65535.9 counts as well, 16384
// gives propeller ones. The scale of engines 2 to 4 never changes the kind.
constexpr uint32_t JetMark = 65535;

// Engine 1's variable ids; engine e adds 35 (e - 1).
constexpr uint32_t SpeedId = 135, ShownSpeedId = 136, PropFuelId = 137, JetFuelId = 138,
                   ExhaustId = 144, HeadTempId = 146, OilTempId = 147, OilPressId = 148,
                   HydraulicId = 150, ManifoldId = 152, ScaleId = 154;
// Example: id(ScaleId, 3) = 154 + 35 * 2 = 224, engine 3's scale.
uint32_t id(uint32_t engineOneId, int engine) { return engineOneId + 35 * (engine - 1); }

// A bitmap resource of the loaded module as 0x00RRGGBB rows, top-down.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    // Pixels are stored row by row from the top, so (x, y) sits at y * width + x.
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

// Finds the bitmap resource (type 2, RT_BITMAP) and expands its 8-bit palette indices into
// colours. The result is empty when the resource is absent or is not 8 bits per pixel. drawnAt
// reports such an empty picture as missing.
Picture readPicture(HMODULE module, uint32_t pictureId) {
    Picture picture;
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(pictureId), MAKEINTRESOURCEA(2));
    if (!found) return picture;
    auto* info = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, found)));
    if (info->biBitCount != 8) return picture;
    // A biClrUsed of 0 means a full palette of 256 entries. The pixel bits start right after the
    // palette, which follows the header at biSize bytes.
    const int colours = info->biClrUsed ? int(info->biClrUsed) : 256;
    auto* palette =
        reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const uint8_t*>(info) + info->biSize);
    const uint8_t* bits = reinterpret_cast<const uint8_t*>(palette + colours);
    picture.width = info->biWidth;
    picture.height = std::abs(info->biHeight);
    // Each row is padded to a multiple of 4 bytes. For example, a width of 37 gives a stride of
    // 40.
    const int stride = (picture.width + 3) / 4 * 4;
    for (int y = 0; y < picture.height; ++y) {
        // A positive biHeight stores rows bottom-up, so output row y reads stored row height - 1 -
        // y. A negative one is already top-down.
        const uint8_t* row =
            bits + size_t(info->biHeight > 0 ? picture.height - 1 - y : y) * stride;
        for (int x = 0; x < picture.width; ++x) {
            const RGBQUAD& q = palette[row[x]];
            // Packs the palette entry as 0x00RRGGBB, the form the host's pixel() is compared with.
            // Black (0) is what drawnAt treats as transparent.
            picture.pixels.push_back((uint32_t(q.rgbRed) << 16) | (q.rgbGreen << 8) | q.rgbBlue);
        }
    }
    return picture;
}

// The elements of the gauge, found by the nesting the host walks.
struct Tree {
    // The background, from rootList[0], has five children. The first is engine 4's marker and the
    // next four are the readouts of engines 1 to 4.
    StaticImageElement* background = nullptr;
    // Index 0 is unused. Each marker's first child is the marker of the engine below, so the
    // constructor walks 4 to 1. Engine 1's marker holds the icons instead.
    SliderElement* marker[5] = {};  // by engine, 1 to 4
    StringElement* readout[5] = {};
    // Read from engine 1's marker up to its null child: 8 labels, 7 lamps, then a lower and an
    // upper column half per engine, 23 in all.
    std::vector<IconElement*> icons;  // the children of the engine-1 marker

    explicit Tree(GaugeHeader* gauge) {
        background = reinterpret_cast<StaticImageElement*>(gauge->rootList[0]);
        ElementHeader** top = background->header.children;
        marker[4] = reinterpret_cast<SliderElement*>(top[0]);
        for (int e = 1; e <= 4; ++e) readout[e] = reinterpret_cast<StringElement*>(top[e]);
        for (int e = 4; e > 1; --e)
            marker[e - 1] = reinterpret_cast<SliderElement*>(marker[e]->header.children[0]);
        for (ElementHeader** child = marker[1]->header.children; *child; ++child)
            icons.push_back(reinterpret_cast<IconElement*>(*child));
    }
    // Label of page 1 to 7, or 8 for Reset; lamp of page 1 to 7; column halves of engine 1 to 4.
    IconElement* label(int page) const { return icons.at(page - 1); }
    // Lamps follow the eight labels, so page 1's lamp is icon 8 and page 7's is icon 14.
    IconElement* lamp(int page) const { return icons.at(8 + page - 1); }
    // Engine 1's halves are icons 15 and 16, and engine 4's are 21 and 22. The lower half has y
    // 147 and the upper y 72 in the icon table.
    IconElement* lower(int engine) const { return icons.at(15 + 2 * (engine - 1)); }
    IconElement* upper(int engine) const { return icons.at(16 + 2 * (engine - 1)); }
};

// Centre of the button of page 1 to 7, or 8 for Reset.
struct Point {
    int x, y;
};
// Buttons are 36 by 23 pixels, so the centre is left + 18, top + 11. Slots 1 to 4 stack at x 52
// and slots 5 to 8 at x 239. Example: slot 6 gives (239 + 18, 92 + 32 + 11) = (257, 135).
Point buttonCentre(int slot) {
    return {(slot <= 4 ? 52 : 239) + 18, 92 + 32 * ((slot - 1) % 4) + 11};
}

class Varimon : public moduletest::ModuleTest {
protected:
    // Each test starts with the module loaded and started but no gauge installed. The record tests
    // read host.gauge() without installing.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(loadModule(moduletest::modulePath("varimon")));
        host.moduleStart();
    }
    // Installs the gauge and runs one drawing cycle.
    Tree install() {
        // The drawing cycle makes the icon values and readouts current before the Tree is
        // returned.
        host.installGauge();
        host.cycle();
        return Tree(host.gauge());
    }
    void clickButton(int slot) {
        const Point p = buttonCentre(slot);
        ASSERT_TRUE(host.click(p.x, p.y)) << "no button at slot " << slot;
    }
    // The page whose label shows as selected (0 for none), after a cycle.
    int selectedPage(const Tree& tree) {
        // Cycles first, so the label values reflect clicks made since the last cycle.
        host.cycle();
        int selected = 0;
        for (int page = 1; page <= 7; ++page) {
            const double index = host.iconValue(&tree.label(page)->header);
            // A label's value is odd when selected. For pages 1 to 4, 0/1 are propeller
            // unselected/selected and 2/3 jet, so picture 280 + 3 * value runs 280, 283, 286, 289.
            // Value 3 also counts as selected.
            if (std::fmod(index, 2.0) == 1.0) {
                EXPECT_EQ(selected, 0) << "two labels selected";
                selected = page;
            }
        }
        return selected;
    }
    // Whether the drawing shows picture `pictureId` at (x, y): every non-black pixel of the
    // picture is drawn there (black is transparent).
    bool drawnAt(uint32_t pictureId, int x, int y) {
        const Picture picture = readPicture(host.module(), pictureId);
        if (picture.pixels.empty()) {
            ADD_FAILURE() << "picture " << pictureId << " missing";
            return false;
        }
        // Counts non-black pixels so that an all-black picture does not pass as drawn. The first
        // mismatching pixel returns false at once.
        int lit = 0;
        for (int py = 0; py < picture.height; ++py)
            for (int px = 0; px < picture.width; ++px) {
                const uint32_t colour = picture.at(px, py);
                if (colour == 0) continue;
                ++lit;
                if (host.pixel(x + px, y + py) != colour) return false;
            }
        return lit > 0;
    }
    // Four propeller engines with different readings on every page.
    void propellerFleet() {
        // Readings are chosen so that page 3's lamp is yellow, page 6's red and page 7's yellow.
        // Engine 3's oil pressure is the red one.
        host.setVariable(EngineCountId, 4);
        const double speed[4] = {10000, 9800, 10100, 9900};       // 250, 245, 252, 247 (x10 rpm)
        const double headTemp[4] = {480, 520, 470, 490};          // levels 25, 27, 24, 25
        // Oil pressure reads raw / 298, for example 17900 / 298 = 60.07, shown as 60.
        const double oilPress[4] = {17900, 17900, 32800, 17900};  // 60.1, 60.1, 110.1, 60.1
        const double exhaust[4] = {15000, 15500, 16500, 14500};   // 15, 15.5, 16.5, 14.5 (x100)
        for (int e = 1; e <= 4; ++e) {
            // 16384 on every engine's scale keeps all four on propeller instruments; only engine
            // 1's scale decides the kind.
            host.setVariable(id(ScaleId, e), 16384);
            host.setVariable(id(SpeedId, e), speed[e - 1]);
            host.setVariable(id(ManifoldId, e), 27551);  // 27.0 inHg: 270
            host.setVariable(id(HeadTempId, e), headTemp[e - 1]);
            host.setVariable(id(PropFuelId, e), 12);
            host.setVariable(id(OilTempId, e), 10920);  // 200 F
            host.setVariable(id(OilPressId, e), oilPress[e - 1]);
            host.setVariable(id(ExhaustId, e), exhaust[e - 1]);
        }
    }
};

// --- Records -----------------------------------------------------------------------------------

TEST_F(Varimon, HeaderNamesTheGauge) {
    GaugeHeader* gauge = host.gauge();
    // The checks cover the linkage's tag and version, a single shared routine for module start and
    // stop, and a gauge list that holds one gauge.
    EXPECT_EQ(host.linkage()->descriptorTag, 0x13u);
    EXPECT_EQ(host.linkage()->linkageVersion, 0u);
    EXPECT_EQ(host.linkage()->moduleStart, host.linkage()->moduleStop);
    EXPECT_EQ(host.linkage()->gaugeList[1], nullptr);
    EXPECT_EQ(gauge->headerVersion, 610u);
    EXPECT_STREQ(gauge->gaugeName, "VARIMON");
    EXPECT_EQ(gauge->nominalWidth, 110u);
    // The gauge has one root element, the background that Tree reads.
    EXPECT_EQ(gauge->rootList[1], nullptr);
}

// When an element carries failures, its list holds one entry with code 1 and response 2, ended by
// an entry with code 0.
void expectFailures(const ElementHeader& element, bool carriesThem) {
    if (!carriesThem) {
        EXPECT_EQ(element.failures, nullptr);
        return;
    }
    ASSERT_NE(element.failures, nullptr);
    EXPECT_EQ(element.failures[0].failureCode, 1u);
    EXPECT_EQ(element.failures[0].failureResponse, 2u);
    EXPECT_EQ(element.failures[1].failureCode, 0u);
}

TEST_F(Varimon, ElementTreeNestsAsDrawn) {
    // Built straight from host.gauge() without installing, so this checks the records as the
    // module holds them statically.
    const Tree tree(host.gauge());
    const ElementHeader& bg = tree.background->header;
    EXPECT_EQ(bg.kind, uint32_t(KindStaticImage));
    EXPECT_EQ(bg.imageId, 100u);
    EXPECT_EQ(bg.x, 0);
    EXPECT_EQ(bg.y, 0);
    EXPECT_EQ(bg.imageFlags, 1u);
    expectFailures(bg, false);
    EXPECT_EQ(bg.children[5], nullptr) << "five children of the background";

    for (int e = 1; e <= 4; ++e) {
        SCOPED_TRACE("engine " + std::to_string(e));
        const SliderElement& m = *tree.marker[e];
        EXPECT_EQ(m.header.kind, uint32_t(KindSlider));
        EXPECT_EQ(m.header.imageId, 105u);
        // Markers and readouts share columns 33 pixels apart: x = 99, 132, 165, 198.
        EXPECT_EQ(m.header.x, 99 + 33 * (e - 1));
        EXPECT_EQ(m.header.y, 218);
        EXPECT_EQ(m.header.imageFlags, 7u);
        expectFailures(m.header, false);
        EXPECT_EQ(m.sourceX.varId, 0u);
        EXPECT_EQ(m.sourceY.varId, 0u);
        EXPECT_EQ(m.onValueX, nullptr);
        // Only the vertical value has a routine. With scaleY -5 a level of 29 draws the marker at
        // 218 - 145 = 73, as the peak test expects.
        EXPECT_NE(m.onValueY, nullptr);
        EXPECT_EQ(m.scaleY, -5.0);
        EXPECT_EQ(m.header.gauge, host.gauge());
        if (e > 1) {
            // Above engine 1 the only child is the next lower marker, which is what Tree's
            // constructor relies on.
            EXPECT_EQ(m.header.children[1], nullptr) << "one child per marker above engine 1";
        }

        const StringElement& r = *tree.readout[e];
        EXPECT_EQ(r.header.kind, uint32_t(KindString));
        EXPECT_EQ(r.header.imageId, 0xFFFFFFFFu);
        EXPECT_EQ(r.header.x, 99 + 33 * (e - 1));
        EXPECT_EQ(r.header.y, 230);
        EXPECT_EQ(r.header.imageFlags, 7u);
        EXPECT_EQ(r.header.children, nullptr);
        expectFailures(r.header, true);
        EXPECT_NE(r.onText, nullptr);
        EXPECT_EQ(r.width, 32);
        EXPECT_EQ(r.height, 19);
        EXPECT_EQ(r.foreColor, 0x0000FF00u);
        EXPECT_EQ(r.backColor, 0x005C5C5Cu);
        EXPECT_STREQ(r.fontName, "Courier New");
        EXPECT_EQ(r.fontWeight, 400u);
        EXPECT_EQ(r.fontCharset, 1u);
        EXPECT_EQ(r.textFormat, 0x25u);
        // Three characters per readout, the width the readout test's texts fill.
        EXPECT_EQ(r.charCount, 3u);
    }

    // The 23 icons under the engine-1 marker, in drawing order.
    struct IconRow {
        uint32_t imageId;
        int x, y;
        uint32_t pictures;
        bool routine;
    };
    // Rows run 8 labels (four pictures for pages 1 to 4, two for pages 5 to 7 and Reset), then 7
    // lamps at 410 with four pictures, then 8 column halves at 110 with sixteen pictures each.
    const IconRow rows[] = {
        {280, 52, 98, 4, true},    {290, 52, 130, 4, true},   {300, 52, 162, 4, true},
        {310, 52, 194, 4, true},   {320, 239, 98, 2, true},   {330, 239, 130, 2, true},
        {340, 239, 162, 2, true},  {350, 239, 194, 2, false}, {410, 57, 94, 4, true},
        {410, 57, 126, 4, true},   {410, 57, 158, 4, true},   {410, 57, 190, 4, true},
        {410, 244, 94, 4, true},   {410, 244, 126, 4, true},  {410, 244, 158, 4, true},
        {110, 98, 147, 16, true},  {110, 98, 72, 16, true},   {110, 131, 147, 16, true},
        {110, 131, 72, 16, true},  {110, 164, 147, 16, true}, {110, 164, 72, 16, true},
        {110, 197, 147, 16, true}, {110, 197, 72, 16, true},
    };
    ASSERT_EQ(tree.icons.size(), std::size(rows));
    std::set<void*> routines;
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE("icon " + std::to_string(i));
        const IconElement& icon = *tree.icons[i];
        EXPECT_EQ(icon.header.kind, uint32_t(KindIcon));
        EXPECT_EQ(icon.header.imageId, rows[i].imageId);
        EXPECT_EQ(icon.header.x, rows[i].x);
        EXPECT_EQ(icon.header.y, rows[i].y);
        EXPECT_EQ(icon.pictureCount, rows[i].pictures);
        EXPECT_EQ(icon.header.imageFlags, 7u);
        EXPECT_EQ(icon.header.children, nullptr);
        EXPECT_EQ(icon.header.gauge, host.gauge());
        EXPECT_EQ(icon.source.varId, 0u);
        expectFailures(icon.header, true);
        EXPECT_EQ(icon.onValue != nullptr, rows[i].routine);
        if (icon.onValue) routines.insert(reinterpret_cast<void*>(icon.onValue));
    }
    // 23 icons minus Reset's label, which has no routine, gives 22 distinct routines.
    EXPECT_EQ(routines.size(), 22u) << "each icon with a routine has its own";
}

TEST_F(Varimon, MouseListHasEightButtonsAroundTheColumns) {
    host.installGauge();
    const MouseArea* list = nullptr;
    for (const auto& call : host.calls())
        if (call.service == "InstallMouseAreas")
            list = reinterpret_cast<const MouseArea*>(uintptr_t(call.args.at(0)));
    ASSERT_NE(list, nullptr);
    // Entry 0 spans the whole gauge with no size, cursor or routine of its own. Entries 1 to 8 are
    // the buttons in slot order and entry 9 ends the list.
    EXPECT_EQ(list[0].areaType, uint32_t(AreaGauge));
    EXPECT_EQ(list[0].width, 0);
    EXPECT_EQ(list[0].height, 0);
    EXPECT_EQ(list[0].cursor, -1);
    EXPECT_EQ(list[0].onMouse, nullptr);
    std::set<void*> routines;
    for (int slot = 1; slot <= 8; ++slot) {
        SCOPED_TRACE("button " + std::to_string(slot));
        const MouseArea& b = list[slot];
        EXPECT_EQ(b.areaType, uint32_t(AreaButton));
        EXPECT_EQ(b.left, slot <= 4 ? 52 : 239);
        EXPECT_EQ(b.top, 92 + 32 * ((slot - 1) % 4));
        EXPECT_EQ(b.width, 36);
        EXPECT_EQ(b.height, 23);
        EXPECT_EQ(b.cursor, 5);
        EXPECT_EQ(b.tooltipId, 0u);
        EXPECT_EQ(b.eventMask, 0x20000000u);
        routines.insert(reinterpret_cast<void*>(b.onMouse));
    }
    // Each button has its own routine, so a click is told apart by which routine runs, not by a
    // shared one.
    EXPECT_EQ(routines.size(), 8u);
    EXPECT_EQ(list[9].areaType, uint32_t(AreaEnd));
    EXPECT_EQ(host.gaugeAreaExtent(), std::make_pair(326, 321));
}

// --- Install
// --------------------------------------------------------------------------------------

TEST_F(Varimon, InstallBindsEveryEngineVariableBeforeTheStandardInstall) {
    // Engine count first, then for each engine the eleven variables in this base order: 1 + 4 * 11
    // = 45 binds.
    std::vector<uint32_t> bindOrder = {267};
    for (int e = 1; e <= 4; ++e)
        for (uint32_t base : {SpeedId, ShownSpeedId, PropFuelId, JetFuelId, ExhaustId, HeadTempId,
                              OilTempId, OilPressId, HydraulicId, ManifoldId, ScaleId})
            bindOrder.push_back(id(base, e));
    std::vector<std::string> expected = {"QueryElements"};
    expected.insert(expected.end(), bindOrder.size(), "InitializeVariable");
    for (const char* name :
         {"InstallElements", "InstallMouseAreas", "RegisterMouseAreas", "InitializeElements"})
        expected.push_back(name);

    // A second install after kill must repeat the same calls and binds.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("install " + std::to_string(round + 1));
        host.clearCalls();
        host.installGauge();
        EXPECT_TRUE(sameCalls(host.callNames(), expected));
        std::vector<uint32_t> bound;
        for (const auto& call : host.calls())
            if (call.service == "InitializeVariable")
                bound.push_back(
                    reinterpret_cast<const HostVariable*>(uintptr_t(call.args.at(0)))->varId);
        // Compares the full order, not just the count, of the variables bound.
        EXPECT_EQ(bound, bindOrder);
        EXPECT_TRUE(host.mouseAreasRegistered());
        host.clearCalls();
        host.killGauge();
        // Kill unregisters the mouse areas before killing the elements.
        EXPECT_TRUE(sameCalls(host.callNames(), {"UnregisterMouseAreas", "KillElements"}));
    }
}

// --- Pages and labels ---------------------------------------------------------------------------

TEST_F(Varimon, PageButtonsSelectDeselectAndSwitch) {
    const Tree tree = install();
    EXPECT_EQ(selectedPage(tree), 0) << "no page at load";
    struct Step {
        int slot;
        int selected;
    };
    // Clicking the selected page again deselects it, and another page switches. Reset (slot 8)
    // leaves the selection as it is, both with none selected and with page 6.
    const Step steps[] = {{3, 3}, {3, 0}, {3, 3}, {5, 5}, {7, 7},
                          {1, 1}, {1, 0}, {8, 0}, {6, 6}, {8, 6}};
    for (const Step& s : steps) {
        clickButton(s.slot);
        EXPECT_EQ(selectedPage(tree), s.selected) << "after button " << s.slot;
    }
}

TEST_F(Varimon, EveryPixelOfAButtonRectangleAndNoneBesideItClicks) {
    const Tree tree = install();
    for (int slot = 1; slot <= 7; ++slot) {
        SCOPED_TRACE("button " + std::to_string(slot));
        // Slot 8 is left out: Reset selects nothing, so the toggle pattern below would not show.
        const int left = slot <= 4 ? 52 : 239, top = 92 + 32 * ((slot - 1) % 4);
        // Corners select and deselect the page in turn.
        const Point corners[] = {
            {left, top}, {left + 35, top}, {left, top + 22}, {left + 35, top + 22}};
        for (size_t i = 0; i < std::size(corners); ++i) {
            ASSERT_TRUE(host.click(corners[i].x, corners[i].y));
            EXPECT_EQ(selectedPage(tree), i % 2 == 0 ? slot : 0);
        }
        // Just outside: nothing is called.
        const Point outside[] = {
            {left - 1, top + 5}, {left + 36, top + 5}, {left + 5, top - 1}, {left + 5, top + 23}};
        // One pixel outside on each side must reach no button, and host.click returns false.
        for (const Point& p : outside) EXPECT_FALSE(host.click(p.x, p.y)) << p.x << "," << p.y;
    }
}

TEST_F(Varimon, LabelsShowTheirPicturesForPropellerAndJet) {
    const Tree tree = install();
    struct Case {
        double engineOneScale;
        double engineTwoScale;
        bool selected;
        uint32_t pageOnePicture;
    };
    const Case cases[] = {
        {16384, 0, false, 280},  {16384, 0, true, 283},
        {65535, 0, false, 286},  {65535, 0, true, 289},
        {65535.9, 0, true, 289}, {16384, 65535, false, 280},  // only engine 1's scale marks a jet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("scale " + std::to_string(c.engineOneScale) +
                     (c.selected ? ", selected" : ""));
        host.setVariable(ScaleId, c.engineOneScale);
        host.setVariable(id(ScaleId, 2), c.engineTwoScale);
        // Toggles page 1 only when its selection differs from the case, since a click on a
        // selected page deselects it.
        if ((selectedPage(tree) == 1) != c.selected) clickButton(1);
        host.cycle();
        const double index = host.iconValue(&tree.label(1)->header);
        EXPECT_EQ(280 + 3 * index, c.pageOnePicture);
        EXPECT_TRUE(drawnAt(c.pageOnePicture, 52, 98));
        // Pages 2 to 4 switch their instrument with the aircraft kind, unselected here.
        const bool jet = c.pageOnePicture >= 286;
        for (int page = 2; page <= 4; ++page) {
            // Unselected pages 2 to 4 show 290, 300, 310 for propeller and 6 more for jet, for
            // example 296.
            const uint32_t picture = 280 + 10 * (page - 1) + (jet ? 6 : 0);
            EXPECT_TRUE(drawnAt(picture, 52, 98 + 32 * (page - 1))) << "label " << page;
        }
        // Labels 5 to 7 never change with the aircraft kind; Reset always shows 350.
        for (int page = 5; page <= 7; ++page)
            EXPECT_TRUE(drawnAt(320 + 10 * (page - 5), 239, 98 + 32 * (page - 5)))
                << "label " << page;
        EXPECT_TRUE(drawnAt(350, 239, 194));
    }
    // Labels 5 to 7 selected show their second picture.
    for (int page = 5; page <= 7; ++page) {
        clickButton(page);
        host.cycle();
        // Labels 5 to 7 have two pictures, so selected is value 1 and shows picture base + 3.
        // Clicking 6 and then 7 switches away from the previous page each time.
        EXPECT_EQ(host.iconValue(&tree.label(page)->header), 1.0);
        EXPECT_TRUE(drawnAt(323 + 10 * (page - 5), 239, 98 + 32 * (page - 5))) << "label " << page;
    }
    // Reset leaves page 7 selected; only its own label is checked here.
    clickButton(8);  // Reset is not a page: its label stays unselected
    host.cycle();
    EXPECT_TRUE(drawnAt(350, 239, 194));
}

// --- Lamps, columns and readouts ---------------------------------------------------------------

TEST_F(Varimon, LampsWatchEveryPageWhicheverIsShown) {
    propellerFleet();
    const Tree tree = install();
    // Page 3 yellow (a head at 27 segments), page 6 red (oil pressure at 28), page 7 yellow
    // (exhaust at 26), the rest green.
    const double expected[8] = {0, 1, 1, 2, 1, 1, 3, 2};
    // The same lamps are expected with no page, page 1 and page 6 shown, so each lamp watches its
    // page whatever is selected.
    for (int shown : {0, 1, 6}) {
        SCOPED_TRACE("page " + std::to_string(shown));
        if (shown) clickButton(shown);
        host.cycle();
        for (int page = 1; page <= 7; ++page) {
            EXPECT_EQ(host.iconValue(&tree.lamp(page)->header), expected[page]) << "lamp " << page;
            const uint32_t picture = 410 + 3 * uint32_t(expected[page]);
            EXPECT_TRUE(drawnAt(picture, page <= 4 ? 57 : 244, 94 + 32 * ((page - 1) % 4)))
                << "lamp " << page;
        }
    }
    // With two engines the hot third engine no longer counts.
    host.setVariable(EngineCountId, 2);
    host.cycle();
    // Only engine 3's oil pressure (110) made page 6 red, so with two engines the lamp turns
    // green.
    EXPECT_EQ(host.iconValue(&tree.lamp(6)->header), 1.0);
    // An engine count outside 1 to 4 turns every lamp red.
    host.setVariable(EngineCountId, 0);
    host.cycle();
    for (int page = 1; page <= 7; ++page) EXPECT_EQ(host.iconValue(&tree.lamp(page)->header), 3.0);
}

std::string readoutText(const Tree& tree, int engine) {
    const char* text = tree.readout[engine]->text;
    // A null text pointer gives a string no case expects, so a missing buffer fails visibly.
    return text ? std::string(text) : std::string("(no buffer)");
}

TEST_F(Varimon, ColumnsAndReadoutsFollowEachEngineOnTheSelectedPage) {
    propellerFleet();
    const Tree tree = install();
    struct Column {
        double lower, upper;
        const char* text;
    };
    struct PageCase {
        int page;
        Column engines[4];
    };
    // The column level is lower + upper, with the lower half full at 15. Head temperature 480
    // gives 15 + 10 = 25 and oil pressure 110 gives 15 + 13 = 28. With no page selected every
    // column is empty and reads "  0".
    const PageCase cases[] = {
        {0, {{0, 0, "  0"}, {0, 0, "  0"}, {0, 0, "  0"}, {0, 0, "  0"}}},
        {3, {{15, 10, "480"}, {15, 12, "520"}, {15, 9, "470"}, {15, 10, "490"}}},
        {1, {{15, 8, "250"}, {15, 7, "245"}, {15, 8, "252"}, {15, 8, "247"}}},
        {6, {{15, 0, " 60"}, {15, 0, " 60"}, {15, 13, "110"}, {15, 0, " 60"}}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        if (c.page) clickButton(c.page);
        host.cycle();
        for (int e = 1; e <= 4; ++e) {
            SCOPED_TRACE("engine " + std::to_string(e));
            EXPECT_EQ(host.iconValue(&tree.lower(e)->header), c.engines[e - 1].lower);
            EXPECT_EQ(host.iconValue(&tree.upper(e)->header), c.engines[e - 1].upper);
            EXPECT_EQ(readoutText(tree, e), c.engines[e - 1].text);
        }
    }
    // An absent engine empties its column and reads 0.
    host.setVariable(EngineCountId, 3);
    host.cycle();
    EXPECT_EQ(host.iconValue(&tree.lower(4)->header), 0.0);
    EXPECT_EQ(host.iconValue(&tree.upper(4)->header), 0.0);
    EXPECT_EQ(readoutText(tree, 4), "  0");
    // Engine 3 keeps its page 6 reading while engine 4 is cleared.
    EXPECT_EQ(readoutText(tree, 3), "110");
}

TEST_F(Varimon, ReadoutsTruncateCapAndKeepNegativesInThreeCharacters) {
    host.setVariable(EngineCountId, 2);
    host.setVariable(ScaleId, 16384);
    const Tree tree = install();
    struct Case {
        int page;
        uint32_t variable;
        double raw;
        const char* text;
    };
    // Readouts truncate toward zero, cap at 999 and floor at -99, right-aligned in three
    // characters. For example, oil pressure 42.9 * 298 / 298 shows " 42".
    const Case cases[] = {
        {6, OilPressId, 42.9 * 298, " 42"},  // 42.9 truncated, not rounded
        {3, HeadTempId, 1000, "999"},       {3, HeadTempId, 123456, "999"},
        {3, HeadTempId, 999, "999"},        {3, HeadTempId, 7.9, "  7"},
        {3, HeadTempId, -12.5, "-12"},      {3, HeadTempId, -4000, "-99"},
        {3, HeadTempId, 0, "  0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Clicks only when needed, since clicking the selected page would deselect it.
        if (selectedPage(tree) != c.page) clickButton(c.page);
        host.setVariable(c.variable, c.raw);
        host.cycle();
        EXPECT_EQ(readoutText(tree, 1), c.text);
    }
    // Page 3 is selected here, so this click deselects it and every readout, including absent
    // engines 3 and 4, shows "  0".
    clickButton(3);  // no page
    host.cycle();
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(readoutText(tree, e), "  0");
}

TEST_F(Varimon, JetColumnsUseTheJetInstruments) {
    // A single-engine jet at 100 % N1 sits at its limit: 26 segments, yellow lamp.
    host.setVariable(EngineCountId, 1);
    host.setVariable(ScaleId, JetMark);
    // 16384 reads 100 % N1 on the jet page: level 26 is 15 + 11 and the lamp is yellow. Label
    // picture 299 is page 2's jet selected picture (290 + 9).
    host.setVariable(SpeedId, 16384);
    const Tree tree = install();
    clickButton(2);
    host.cycle();
    EXPECT_EQ(host.iconValue(&tree.lower(1)->header), 15.0);
    EXPECT_EQ(host.iconValue(&tree.upper(1)->header), 11.0);
    EXPECT_EQ(host.iconValue(&tree.lamp(2)->header), 2.0);
    EXPECT_EQ(readoutText(tree, 1), "100");
    EXPECT_TRUE(drawnAt(299, 52, 130)) << "jet label of page 2, selected";
}

// --- Peak markers -------------------------------------------------------------------------------

// Jet exhaust host values for a level against the default limit of 800 (reading = value / 19).
constexpr double ExhaustForLevel29 = 890 * 19.0;
// 383 * 19 reads 383 against the limit of 800, level 12.
constexpr double ExhaustForLevel12 = 383 * 19.0;

TEST_F(Varimon, PeakMarkersHoldTheHighestExhaustLevelOnPageSeven) {
    host.setVariable(EngineCountId, 4);
    host.setVariable(ScaleId, JetMark);
    const Tree tree = install();
    const int markerX = 99;

    // Parked below the column at load: y = 218 + 5.
    EXPECT_EQ(host.sliderValues(&tree.marker[1]->header).second, -1.0);
    EXPECT_TRUE(drawnAt(105, markerX, 223));

    clickButton(7);
    host.setVariable(ExhaustId, ExhaustForLevel29);
    host.cycle();
    host.setVariable(ExhaustId, ExhaustForLevel12);
    host.cycle();
    // The marker keeps the higher of the two levels, 29, while the column falls to 12.
    EXPECT_EQ(host.sliderValues(&tree.marker[1]->header).second, 29.0);
    EXPECT_EQ(host.iconValue(&tree.lower(1)->header), 12.0) << "the column has fallen back";
    EXPECT_TRUE(drawnAt(105, markerX, 218 - 5 * 29));
    EXPECT_FALSE(drawnAt(105, markerX, 223));

    // Engines 2 to 4 read 0: their markers stand at level 0, y = 218.
    EXPECT_EQ(host.sliderValues(&tree.marker[2]->header).second, 0.0);
    // Engine 4's marker, three columns to the right, stands at y 218 for level 0.
    EXPECT_TRUE(drawnAt(105, markerX + 33 * 3, 218));

    // Reset away from page 7 changes nothing; leaving page 7 parks the marker, peak kept.
    clickButton(6);
    clickButton(8);
    host.cycle();
    // Leaving page 7 parks the marker, and the Reset on page 6 does not clear the peak. Back on
    // page 7 it shows again at 73, level 29.
    EXPECT_EQ(host.sliderValues(&tree.marker[1]->header).second, -1.0);
    EXPECT_TRUE(drawnAt(105, markerX, 223));
    clickButton(7);
    host.cycle();
    EXPECT_TRUE(drawnAt(105, markerX, 73));

    // Reset on page 7: the marker drops to the current level at the next update.
    clickButton(8);
    host.cycle();
    // Reset on page 7 brings the peak down to the current level 12, drawn at 218 - 60 = 158.
    EXPECT_EQ(host.sliderValues(&tree.marker[1]->header).second, 12.0);
    EXPECT_TRUE(drawnAt(105, markerX, 218 - 5 * 12));

    // A level past the full column draws the marker at the top, y = 68.
    host.setVariable(ExhaustId, 1100 * 19.0);
    host.cycle();
    // 1100 * 19 reads above the column's top. The marker value stops at 30, y 218 - 150 = 68.
    EXPECT_EQ(host.sliderValues(&tree.marker[1]->header).second, 30.0);
}

// --- Shared state -------------------------------------------------------------------------------

TEST_F(Varimon, PageAndPeaksOutliveKillAndInstall) {
    host.setVariable(EngineCountId, 1);
    host.setVariable(ScaleId, JetMark);
    host.setVariable(ExhaustId, ExhaustForLevel29);
    Tree tree = install();
    clickButton(7);
    host.cycle();
    host.setVariable(ExhaustId, ExhaustForLevel12);
    // The exhaust drops to level 12 before the kill, so the next install shows that the peak of 29
    // was kept rather than recomputed.
    host.killGauge();

    // A second instance of the gauge in the same module shows the same page and peak.
    tree = install();
    // Page and peak belong to the module, not the gauge instance, so a new install shows the same
    // page and peak. Page 3 chosen next is also kept.
    EXPECT_EQ(selectedPage(tree), 7);
    EXPECT_EQ(host.sliderValues(&tree.marker[1]->header).second, 29.0);
    clickButton(3);
    host.killGauge();
    tree = install();
    EXPECT_EQ(selectedPage(tree), 3);
}

// --- The limits file ----------------------------------------------------------------------------

// A fresh current folder with Gauges\drelvarimon.ini in it while it lives.
class LimitsFolder {
public:
    // The folder becomes the current directory while the object lives, with a Gauges subfolder for
    // the limits file. ok() reports whether that subfolder was made.
    explicit LimitsFolder(const std::string& name)
        : folder_(moduletest::TemporaryFolder::AsCurrentFolder, name) {
        ok_ = folder_.makeFolder("Gauges");
    }
    bool ok() const { return ok_; }
    const std::string& folder() const { return folder_.path(); }
    // Writes the whole file anew, so each case replaces the previous bytes.
    bool write(const std::string& bytes) const { return folder_.write(LimitsFile, bytes); }
    void remove() const { DeleteFileA(folder_.pathOf(LimitsFile).c_str()); }

private:
    static constexpr const char* LimitsFile = "Gauges\\drelvarimon.ini";
    moduletest::TemporaryFolder folder_;
    bool ok_ = false;
};

// Lower and upper half of engine 1's column on the page, after an install.
std::pair<double, double> columnAfterInstall(PanelHost& host, int page) {
    host.installGauge();
    const Tree tree(host.gauge());
    host.cycle();
    // The page survives kill and install, so a click would deselect an already selected page. The
    // click happens only when the label is not selected.
    const double current = std::fmod(host.iconValue(&tree.label(page)->header), 2.0);
    if (current != 1.0) {
        const Point p = buttonCentre(page);
        host.click(p.x, p.y);
        host.cycle();
    }
    std::pair<double, double> halves = {host.iconValue(&tree.lower(1)->header),
                                        host.iconValue(&tree.upper(1)->header)};
    // Each call ends with a kill so that the next call's install reads the limits file again.
    host.killGauge();
    return halves;
}

struct FileCase {
    const char* what;
    std::string bytes;
    double lower, upper;  // engine 1's column on page 3 with a head temperature of 250
};

TEST_F(Varimon, LimitsComeFromTheFileInTheCurrentDirectory) {
    host.setVariable(EngineCountId, 1);
    host.setVariable(ScaleId, 16384);
    // The default head temperature limit is 500. A reading of 250 gives level 13 (13, 0), and
    // against a limit of 250 it gives 26 (15, 11).
    host.setVariable(HeadTempId, 250);  // level 13 against 500, 26 against 250
    using namespace std::string_literals;
    const FileCase cases[] = {
        {"no file", "", 13, 0},
        {"empty file", "", 13, 0},
        {"plain line", "cht=250\n", 15, 11},
        {"a line of 5000 characters", std::string(5000, 'x') + "\ncht=250\n", 15, 11},
        {"comments, CR LF and a long line",
         "* engine limits\r\n*234567890123456789cht=250\r\nff=20\r\n", 15, 11},
        {"end-of-file byte", "mp=30\r\n\x1a\r\ncht=250\r\n", 13, 0},
        {"spaces around =", "cht = 250\n", 0, 0},  // stores 0: an empty column
        {"upper-case key", "CHT=250\n", 13, 0},
        {"binary garbage", "\xff\xfe\x00\x01\x80=\n\x7f\x1b[0m\x00\xff"s, 13, 0},
        {"sign and digits", "cht=+250abc\n", 15, 11},
        {"no digits", "cht=abc\n", 0, 0},
        {"huge number", "cht=99999999999999\n", 0, 0},  // saturated: reading far below 1 segment
    };
    // A current directory longer than 64 characters still finds its file.
    LimitsFolder folder("varimon-limits-" + std::string(60, 'x'));
    ASSERT_TRUE(folder.ok()) << folder.folder();
    ASSERT_GT(folder.folder().size(), 64u);
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the first case deletes the file. Every later case writes the file first, the "empty
        // file" case with no bytes.
        if (std::strcmp(c.what, "no file") == 0)
            folder.remove();
        else
            ASSERT_TRUE(folder.write(c.bytes));
        // Installs, reads engine 1's column on page 3 and kills, so each case gets a fresh read of
        // the file.
        const auto halves = columnAfterInstall(host, 3);
        EXPECT_EQ(halves.first, c.lower);
        EXPECT_EQ(halves.second, c.upper);
    }
}

TEST_F(Varimon, FileLimitsAreConvertedOncePerInstall) {
    // rpm_prop=2700 gives a limit of 270 (tens of rpm): 2500 rpm then shows 24 segments, not the
    // 23 of the default 280, at every install.
    host.setVariable(EngineCountId, 1);
    host.setVariable(ScaleId, 16384);
    host.setVariable(SpeedId, 10000);  // 250
    LimitsFolder folder("varimon-convert");
    ASSERT_TRUE(folder.ok());
    ASSERT_TRUE(folder.write("rpm_prop=2700\n"));
    // A limit of 270 read from 2700 makes 250 read 24 segments (15, 9). The same result at each of
    // three installs shows the conversion is not applied twice.
    for (int install = 0; install < 3; ++install)
        EXPECT_EQ(columnAfterInstall(host, 1), std::make_pair(15.0, 9.0))
            << "install " << install + 1;
    // The file's changes take effect at the next install.
    ASSERT_TRUE(folder.write("rpm_prop=2500\n"));
    // rpm_prop=2500 gives a limit of 250, so 250 reaches 26 segments (15, 11).
    EXPECT_EQ(columnAfterInstall(host, 1), std::make_pair(15.0, 11.0));
    folder.remove();
    // Without the file the default limit of 280 gives 23 segments (15, 8).
    EXPECT_EQ(columnAfterInstall(host, 1), std::make_pair(15.0, 8.0));
}

}  // namespace
