// The five head-up readouts as the host sees them: their records, the pictures they choose and
// draw for a host value, the digit set chosen by host variable 10, their mouse list, and the
// services they call.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "call_sequence.h"
#include "gauge_records.h"
#include "module_test.h"
#include "panel_host.h"
#include "table_rows.h"

namespace {

// Infinities and NaN serve as host values in the value cases, to show how each readout clamps or
// blanks them.
const double Inf = std::numeric_limits<double>::infinity();
const double NaN = std::numeric_limits<double>::quiet_NaN();

constexpr uint32_t SelectorId = 10;
// Second variable looked up only by kelmora, next to its source variable.
constexpr uint32_t ElevationId = 2;
// Place value that marks a slot as the sign icon rather than a digit; expectedPicture turns it
// into picture 1 for '-' and 0 otherwise.
constexpr int SignPlace = 0;
// Height in pixels of the backdrop, of every digit bitmap and of the gauge's mouse extent.
constexpr int DigitHeight = 21;
// Width of one digit bitmap; slot x offsets step by this amount, so five digits fill an 85-pixel
// backdrop and three fill 51.
constexpr int DigitWidth = 17;

// One element of a readout's chain below the backdrop, in chain order.
struct Slot {
    uint32_t imageId;
    int x;
    int place;  // 1, 10, ... or SignPlace
    int set;    // 1 or 2
};

// Expected layout of one readout module: the variable its icons show, its tooltip, its backdrop
// width and its icon chain.
struct Readout {
    const char* module;
    uint32_t sourceId;
    uint32_t tooltipId;
    int width;  // of the backdrop
    std::vector<Slot> chain;
};

// Set 1 is listed first, least significant place first, then set 2 in the same order; each place
// of a set sits at the same x as that place in the other set.
const std::vector<Slot> altitudeChain = {
    {0x2000, 68, 1, 1},    {0x2000, 51, 10, 1},   {0x2000, 34, 100, 1}, {0x2000, 17, 1000, 1},
    {0x2000, 0, 10000, 1}, {0x3000, 68, 1, 2},    {0x3000, 51, 10, 2},  {0x3000, 34, 100, 2},
    {0x3000, 17, 1000, 2}, {0x3000, 0, 10000, 2},
};

// Three places per set, at x 34, 17 and 0, to match the 51-pixel backdrop.
const std::vector<Slot> threeDigitChain = {
    {0x2000, 34, 1, 1}, {0x2000, 17, 10, 1}, {0x2000, 0, 100, 1},
    {0x3000, 34, 1, 2}, {0x3000, 17, 10, 2}, {0x3000, 0, 100, 2},
};

// Each row's chain size is the number of icons readoutChain must find: ten for the five-place
// readouts and for kelvoss (four digits plus a sign per set), six for the three-place ones.
const Readout readouts[] = {
    {"kelmora", 73, 0xAA14, 85, altitudeChain},
    {"kelbrin", 73, 0xA80C, 85, altitudeChain},
    {"kelvoss",
     65,
     0xA83E,
     85,
     {{0x2000, 68, 1, 1},
      {0x2000, 51, 10, 1},
      {0x2000, 34, 100, 1},
      {0x2000, 17, 1000, 1},
      {0x3000, 0, SignPlace, 1},
      {0x4000, 68, 1, 2},
      {0x4000, 51, 10, 2},
      {0x4000, 34, 100, 2},
      {0x4000, 17, 1000, 2},
      {0x5000, 0, SignPlace, 2}}},
    {"kelsard", 61, 0xA809, 51, threeDigitChain},
    {"kelnith", 156, 0xAB70, 51, threeDigitChain},
};

// Linear search by module name; an unknown name records a test failure but still returns the first
// row, so callers always get a valid reference.
const Readout& readout(const std::string& module) {
    for (const auto& r : readouts)
        if (module == r.module) return r;
    ADD_FAILURE() << "no readout " << module;
    return readouts[0];
}

// A readout with a sign slot takes a leading sign character in its display text, which
// expectedPicture strips before indexing digits.
bool hasSign(const Readout& readout) {
    for (const Slot& slot : readout.chain)
        if (slot.place == SignPlace) return true;
    return false;
}

// A readout loaded and its gauge installed, as the host does it.
class HudTest : public moduletest::ModuleTest {
protected:
    // The fatal-failure check stops the caller before moduleStart and installGauge run on a module
    // that failed to load.
    void loadReadout(const std::string& module) {
        ASSERT_NO_FATAL_FAILURE(loadModule(moduletest::modulePath(module)));
        host.moduleStart();
        host.installGauge();
    }

    // The chain below the backdrop, in order, each element the single child of the one before.
    std::vector<IconElement*> readoutChain() {
        // Only the backdrop is left out; its first child is the first icon.
        std::vector<IconElement*> icons;
        ElementHeader* element = host.gauge()->rootList[0];
        // The 64-element cap ends the walk if the children pointers ever form a loop.
        while (element->children && icons.size() < 64) {
            element = element->children[0];
            icons.push_back(reinterpret_cast<IconElement*>(element));
        }
        return icons;
    }
};

template <typename Row>
class HudTestOf : public HudTest, public ::testing::WithParamInterface<Row> {};

// ---------------------------------------------------------------------------------------------
// Records

using HudRecords = HudTestOf<const char*>;

// Checks the gauge records, every icon against its Slot, the mouse list handed to the host, and
// that no click is taken.
TEST_P(HudRecords, GaugeChainAndMouseListAreAsDeclared) {
    const Readout& expected = readout(GetParam());
    ASSERT_NO_FATAL_FAILURE(loadReadout(GetParam()));
    GaugeHeader* gauge = host.gauge();

    EXPECT_EQ(host.headerVersion(), 610u);
    EXPECT_STREQ(gauge->gaugeName, GetParam());
    EXPECT_EQ(gauge->nominalWidth, 100u);
    // The root list holds only the backdrop; the second entry must be the null terminator.
    EXPECT_EQ(gauge->rootList[1], nullptr);

    auto* backdrop = reinterpret_cast<StaticImageElement*>(gauge->rootList[0]);
    EXPECT_EQ(backdrop->header.kind, KindStaticImage);
    EXPECT_EQ(backdrop->header.imageId, 0x1000u);
    EXPECT_EQ(backdrop->header.x, 0);
    EXPECT_EQ(backdrop->header.y, 0);
    EXPECT_EQ(backdrop->header.imageFlags, ImageTransparent);
    EXPECT_EQ(backdrop->header.failures, nullptr);
    ASSERT_NE(backdrop->picture, nullptr);
    EXPECT_EQ(backdrop->picture->pixelWidth, expected.width);
    EXPECT_EQ(backdrop->picture->pixelHeight, DigitHeight);

    std::vector<IconElement*> chain = readoutChain();
    ASSERT_EQ(chain.size(), expected.chain.size());
    for (size_t i = 0; i < chain.size(); ++i) {
        const IconElement& icon = *chain[i];
        const Slot& slot = expected.chain[i];
        SCOPED_TRACE("chain place " + std::to_string(i + 1));
        EXPECT_EQ(icon.header.kind, KindIcon);
        EXPECT_EQ(icon.header.imageId, slot.imageId);
        EXPECT_EQ(icon.header.x, slot.x);
        EXPECT_EQ(icon.header.y, 0);
        EXPECT_EQ(icon.header.gauge, gauge);
        EXPECT_EQ(icon.header.failures, nullptr);
        EXPECT_EQ(icon.header.imageFlags, 7u);
        EXPECT_EQ(icon.source.varId, expected.sourceId);
        EXPECT_EQ(icon.pictureCount, 10u);
        EXPECT_NE(icon.onValue, nullptr);
        // Every icon but the last has exactly one child, so the chain found by following
        // children[0] is the whole tree.
        if (i + 1 < chain.size()) {
            EXPECT_EQ(icon.header.children[1], nullptr);
        }
    }
    // The last icon has no child list at all, which is what ends readoutChain's walk.
    EXPECT_EQ(chain.back()->header.children, nullptr);

    // The mouse list the install routine handed over: the whole gauge, with the readout's
    // tooltip and no button, sized from the backdrop.
    const auto& calls = host.calls();
    const panelhost::ServiceCall* install = nullptr;
    const panelhost::ServiceCall* registration = nullptr;
    // If a service were called more than once, the last call is the one checked.
    for (const auto& call : calls) {
        if (call.service == "InstallMouseAreas") install = &call;
        if (call.service == "RegisterMouseAreas") registration = &call;
    }
    ASSERT_NE(install, nullptr);
    ASSERT_NE(registration, nullptr);
    // Pointers are compared as the 32-bit argument words the host recorded.
    EXPECT_EQ(install->args[1], reinterpret_cast<uint32_t>(gauge));
    // The list registered must be the very list installed, not a copy.
    EXPECT_EQ(registration->args[0], install->args[0]);
    const MouseArea* areas = reinterpret_cast<const MouseArea*>(install->args[0]);
    EXPECT_EQ(areas[0].areaType, AreaGauge);
    EXPECT_EQ(areas[0].left, 0);
    EXPECT_EQ(areas[0].top, 0);
    // Zero width and height are expected here; the extent checked below still comes out as the
    // backdrop's width by the digit height.
    EXPECT_EQ(areas[0].width, 0);
    EXPECT_EQ(areas[0].height, 0);
    EXPECT_EQ(areas[0].cursor, -1);
    EXPECT_EQ(areas[0].tooltipId, expected.tooltipId);
    EXPECT_EQ(areas[0].eventMask, 0u);
    EXPECT_EQ(areas[0].onMouse, nullptr);
    EXPECT_EQ(areas[1].areaType, AreaEnd);
    EXPECT_EQ(areas[1].cursor, -1);
    EXPECT_EQ(host.gaugeAreaExtent(), std::make_pair(expected.width, DigitHeight));

    // One pass first, so the clicks land on a drawn gauge.
    host.cycle();
    // Probes an 8 by 5 pixel grid over the whole backdrop; a gauge area with no mouse routine must
    // turn every click away.
    for (int x = 0; x < expected.width; x += 8)
        for (int y = 0; y < DigitHeight; y += 5)
            EXPECT_FALSE(host.click(x, y))
                << "a click at " << x << "," << y << " reached the module";
}

// Through its whole life a readout binds nothing: every value routine looks the selector up
// (kelmora then its elevation) from module-level records.
TEST_P(HudRecords, LooksUpModuleRecordsAndBindsNothing) {
    // The two tests below run once per readout module.
    const Readout& expected = readout(GetParam());
    // Only kelmora reads a second variable, the elevation, on each icon's value pass.
    const bool withElevation = std::string(GetParam()) == "kelmora";
    ASSERT_NO_FATAL_FAILURE(loadReadout(GetParam()));
    std::vector<IconElement*> chain = readoutChain();

    // Calls made by load, moduleStart and installGauge, which must not include InitializeVariable.
    EXPECT_TRUE(moduletest::sameCalls(host.callNames(),
                                      {"QueryElements", "InstallElements", "InstallMouseAreas",
                                       "RegisterMouseAreas", "InitializeElements"}));

    // Clearing first leaves only the calls of the single pass that follows.
    host.clearCalls();
    host.cycle();
    std::vector<uint32_t> lookedUp;
    for (const auto& call : host.calls()) {
        if (call.service != "LookupVariable") continue;
        const auto* record = reinterpret_cast<const HostVariable*>(call.args[0]);
        lookedUp.push_back(record->varId);
        // The looked-up record must lie outside every icon element, so no icon's own variable slot
        // is used for the lookup.
        for (IconElement* icon : chain) {
            const char* begin = reinterpret_cast<const char*>(icon);
            const char* at = reinterpret_cast<const char*>(record);
            EXPECT_FALSE(at >= begin && at < begin + sizeof(IconElement))
                << "an element's own record";
        }
    }
    // Lookups repeat per icon in chain order: kelmora's ten icons give twenty lookups alternating
    // 10 and 2, and kelsard's six icons give six lookups of 10.
    std::vector<uint32_t> perIcon = withElevation ? std::vector<uint32_t>{SelectorId, ElevationId}
                                                  : std::vector<uint32_t>{SelectorId};
    std::vector<uint32_t> expectedLookups;
    for (size_t i = 0; i < expected.chain.size(); ++i)
        expectedLookups.insert(expectedLookups.end(), perIcon.begin(), perIcon.end());
    EXPECT_EQ(lookedUp, expectedLookups);

    // A second cycle, a kill and a reinstall show that no later step binds a variable either.
    host.cycle();
    host.killGauge();
    host.installGauge();
    host.cycle();
    host.killGauge();
    for (const auto& name : host.callNames()) EXPECT_NE(name, "InitializeVariable");
    EXPECT_TRUE(host.boundVariables().empty());
}

INSTANTIATE_TEST_SUITE_P(Readouts, HudRecords,
                         ::testing::Values("kelmora", "kelbrin", "kelvoss", "kelsard", "kelnith"));

// ---------------------------------------------------------------------------------------------
// Pictures chosen for a host value

// What a readout shows, most significant place first: a digit, '_' for no picture, and for
// the vertical speed a leading '-' or ' ' for the sign.
struct ValueCase {
    // Name of a module listed in readouts.
    const char* module;
    // Host variables set before each pass, as id and value pairs.
    std::vector<std::pair<uint32_t, double>> variables;
    // Written most significant place first, so its length is the readout's digit count, plus one
    // for a sign.
    const char* shown;
};

// Clamping and blanking cases: values below range show zeros, values above show nines, and NaN
// shows no picture in any digit while kelvoss still shows a blank sign.
const ValueCase valueCases[] = {
    {"kelbrin", {{73, 1000.0}}, "03280"},
    {"kelbrin", {{73, 37630.0}}, "23458"},
    {"kelbrin", {{73, -500.0}}, "00000"},
    {"kelbrin", {{73, Inf}}, "99999"},
    {"kelbrin", {{73, NaN}}, "_____"},
    {"kelmora", {{73, 500.0}, {ElevationId, 76800.0}}, "00652"},
    {"kelmora", {{73, 301.2192}, {ElevationId, 76800.0}}, "00000"},
    {"kelmora", {{73, 301.0}, {ElevationId, 76800.0}}, "00000"},
    {"kelmora", {{73, 300.0}, {ElevationId, 76800.0}}, "00000"},
    {"kelmora", {{73, 500.0}, {ElevationId, NaN}}, "_____"},
    {"kelvoss", {{65, -1310.0}}, "-1007"},
    {"kelvoss", {{65, -1.0}}, "-0000"},
    {"kelvoss", {{65, 1.29}}, " 0000"},
    {"kelvoss", {{65, -0.0}}, " 0000"},
    {"kelvoss", {{65, 13659.1}}, " 9999"},
    {"kelvoss", {{65, -Inf}}, "-9999"},
    {"kelvoss", {{65, NaN}}, " ____"},
    {"kelsard", {{61, 85.7}}, "085"},
    {"kelsard", {{61, 250.0}}, "250"},
    {"kelsard", {{61, 1200.0}}, "999"},
    {"kelsard", {{61, -5.0}}, "000"},
    {"kelnith", {{156, 13975.552}}, "085"},
    {"kelnith", {{156, 24576.0}}, "150"},
    {"kelnith", {{156, 40960.0}}, "199"},
    {"kelnith", {{156, NaN}}, "___"},
};

// The picture index a slot should show for a display text.
double expectedPicture(const Readout& readout, const Slot& slot, const std::string& shown) {
    // Returns 1 for a '-' in the sign position and 0 for anything else there, including ' '.
    if (slot.place == SignPlace) return shown[0] == '-' ? 1.0 : 0.0;
    // Strips the sign character so that the last character is always the ones place.
    const std::string digits = hasSign(readout) ? shown.substr(1) : shown;
    // Counts back one character per factor of ten: for kelvoss "-1007" and place 100, digits is
    // "1007", index goes 3 to 2 to 1, and '0' is returned.
    int index = static_cast<int>(digits.size()) - 1;
    for (int place = slot.place; place > 1; place /= 10) --index;
    const char c = digits.at(static_cast<size_t>(index));
    // -1 is the value of an icon showing no picture, which the drawing loop also skips.
    return c == '_' ? -1.0 : static_cast<double>(c - '0');
}

// A module's BITMAP resource as 0x00RRGGBB pixels, top row first, read with GDI.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// Returns a zero-sized Bitmap when loading or reading fails, which makes the size assertions of
// the caller fail.
Bitmap readBitmap(HMODULE module, uint32_t id) {
    Bitmap bitmap;
    HBITMAP handle = static_cast<HBITMAP>(
        LoadImageA(module, MAKEINTRESOURCEA(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (!handle) return bitmap;
    BITMAP info{};
    GetObjectA(handle, sizeof info, &info);
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    format.bmiHeader.biWidth = info.bmWidth;
    // A negative height asks GDI for top-down rows, matching the top row first order of the pixels
    // field.
    format.bmiHeader.biHeight = -info.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<uint32_t> pixels(static_cast<size_t>(info.bmWidth) * info.bmHeight);
    HDC dc = CreateCompatibleDC(nullptr);
    const int rows =
        GetDIBits(dc, handle, 0, info.bmHeight, pixels.data(), &format, DIB_RGB_COLORS);
    DeleteDC(dc);
    DeleteObject(handle);
    // Any partial read is treated like a failed load.
    if (rows != info.bmHeight) return bitmap;
    // Clears the top byte of each pixel so that it compares with the 0x00RRGGBB values from
    // host.pixel.
    for (uint32_t& p : pixels) p &= 0x00FFFFFF;
    bitmap.width = info.bmWidth;
    bitmap.height = info.bmHeight;
    bitmap.pixels = std::move(pixels);
    return bitmap;
}

using HudPictures = HudTestOf<ValueCase>;

// Each case with the selector at 0 (set 1 drawn), at 1 (set 2 drawn) and at 0.5 (both drawn).
// Every icon returns its picture whichever set is drawn, and the drawing is the backdrop with
// the visible set's digit bitmaps laid over it, black left out.
TEST_P(HudPictures, ChoosesAndDrawsThePicturesOfItsReading) {
    // Each ValueCase is run once per selector value, with the expected picture drawn again for
    // every pass.
    const ValueCase& c = GetParam();
    const Readout& expected = readout(c.module);
    ASSERT_NO_FATAL_FAILURE(loadReadout(c.module));
    std::vector<IconElement*> chain = readoutChain();
    ASSERT_EQ(chain.size(), expected.chain.size());

    for (double selector : {0.0, 1.0, 0.5}) {
        SCOPED_TRACE("selector " + std::to_string(selector));
        host.setVariable(SelectorId, selector);
        // The selector is set before the case's own variables and before the pass, so every icon
        // reads both in the same cycle.
        for (const auto& v : c.variables) host.setVariable(v.first, v.second);
        host.cycle();

        // The expected drawing begins black; the backdrop's own pixels are not painted into it.
        std::vector<uint32_t> canvas(static_cast<size_t>(expected.width) * DigitHeight, 0);
        for (size_t i = 0; i < chain.size(); ++i) {
            const Slot& slot = expected.chain[i];
            const double picture = expectedPicture(expected, slot, c.shown);
            // Every icon's value is checked, hidden or not; only drawing depends on the set.
            EXPECT_EQ(host.iconValue(&chain[i]->header), picture) << "chain place " << i + 1;
            // At selector 0 only set 1 is drawn, at 1 only set 2, and at 0.5 both sets are drawn
            // over the same places.
            const bool drawn = selector == 0.5 || (selector == 0.0) == (slot.set == 1);
            if (!drawn || picture < 0) continue;
            // Digit pictures for a set lie three ids apart from the set's base: digit 5 of set 1
            // is 0x2000 plus 15.
            const Bitmap bitmap =
                readBitmap(host.module(), slot.imageId + 3 * static_cast<uint32_t>(picture));
            ASSERT_EQ(bitmap.width, DigitWidth) << std::hex << slot.imageId;
            ASSERT_EQ(bitmap.height, DigitHeight);
            for (int y = 0; y < DigitHeight; ++y)
                for (int x = 0; x < DigitWidth; ++x) {
                    const uint32_t p = bitmap.pixels[static_cast<size_t>(y) * DigitWidth + x];
                    // Black pixels are keyed out, so an earlier digit's pixel survives under a
                    // later digit's black.
                    if (p != 0) canvas[static_cast<size_t>(y) * expected.width + slot.x + x] = p;
                }
        }
        // Every mismatching pixel is counted, but only the first five are reported.
        int mismatches = 0;
        for (int y = 0; y < DigitHeight; ++y)
            for (int x = 0; x < expected.width; ++x)
                if (host.pixel(x, y) != canvas[static_cast<size_t>(y) * expected.width + x] &&
                    mismatches++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << std::hex << ": drawn "
                                  << host.pixel(x, y) << ", expected "
                                  << canvas[static_cast<size_t>(y) * expected.width + x];
        EXPECT_EQ(mismatches, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Readouts, HudPictures, ::testing::ValuesIn(valueCases),
                         [](const ::testing::TestParamInfo<ValueCase>& info) {
                             // The module and its host values: "kelvoss_m1310".
                             std::string name = info.param.module;
                             // Each value is printed with %g, and '-' and '.' become 'm' and 'p',
                             // so 301.2192 adds "_301p219".
                             for (const auto& variable : info.param.variables) {
                                 char value[32];
                                 std::snprintf(value, sizeof value, "%g", variable.second);
                                 name += "_";
                                 for (const char* c = value; *c; ++c)
                                     name += *c == '-' ? 'm' : *c == '.' ? 'p' : *c;
                             }
                             return moduletest::testNameOf(name);
                         });

// The colours the two sets are drawn in, and the vertical speed's minus bar, as pixels.
TEST_F(HudTest, SetColoursAndMinusBar) {
    // Colours are given as 0x00RRGGBB pixels, the form host.pixel returns.
    constexpr uint32_t Orange = 0xFC7E00;
    constexpr uint32_t OrangeRed = 0xE04000;
    constexpr uint32_t Red = 0xFF0000;
    ASSERT_NO_FATAL_FAILURE(loadReadout("kelvoss"));
    host.setVariable(65, -1310.0);

    for (double selector : {0.0, 1.0}) {
        host.setVariable(SelectorId, selector);
        host.cycle();
        std::map<uint32_t, int> colours;
        for (int y = 0; y < DigitHeight; ++y)
            for (int x = DigitWidth; x < 85; ++x) ++colours[host.pixel(x, y)];
        const uint32_t shownColour = selector == 0.0 ? Orange : OrangeRed;
        const uint32_t otherColour = selector == 0.0 ? OrangeRed : Orange;
        EXPECT_GT(colours[shownColour], 0) << "selector " << selector;
        // Only the hidden set's colour is checked absent, so a colour shared by both sets would go
        // unnoticed.
        EXPECT_EQ(colours.count(otherColour), 0u) << "selector " << selector;
        for (int y = 0; y < DigitHeight; ++y)
            for (int x = 0; x < DigitWidth; ++x) {
                // The minus bar is the 11 by 3 pixel block at columns 3 to 13 and rows 9 to 11;
                // every other sign pixel must be black.
                const bool bar = x >= 3 && x <= 13 && y >= 9 && y <= 11;
                EXPECT_EQ(host.pixel(x, y), bar ? Red : 0u) << "sign pixel " << x << "," << y;
            }
    }

    // Negative zero takes the positive sign, so the whole sign column must be black.
    host.setVariable(65, -0.0);
    host.cycle();
    for (int y = 0; y < DigitHeight; ++y)
        for (int x = 0; x < DigitWidth; ++x) EXPECT_EQ(host.pixel(x, y), 0u) << x << "," << y;
}

// ---------------------------------------------------------------------------------------------
// Digit sets

struct SelectorCase {
    // Value written to variable 10 before the pass.
    double selector;
    bool setOneHidden;
    bool setTwoHidden;
};

// 1.0 is repeated after 2.0 to show that set 1 is hidden again once un-hidden, and the value one
// step above 1.0 shows that only exactly 1.0 hides set 1.
const SelectorCase selectorCases[] = {
    {1.0, true, false},
    {0.0, false, true},
    {-0.0, false, true},
    {0.5, false, false},
    {2.0, false, false},
    {1.0, true, false},
    {std::nextafter(1.0, 2.0), false, false},
};

using HudSets = HudTestOf<const char*>;

// Before the first update nothing is hidden; from then on every pass rewrites the hidden bit of
// every icon by its set, and leaves the icon's other bits as they were.
TEST_P(HudSets, SelectorHidesOneSetAndKeepsOtherBits) {
    const Readout& expected = readout(GetParam());
    ASSERT_NO_FATAL_FAILURE(loadReadout(GetParam()));
    std::vector<IconElement*> chain = readoutChain();
    ASSERT_EQ(chain.size(), expected.chain.size());
    // Setting the selector without a pass must leave every icon's flags at their installed value.
    host.setVariable(SelectorId, 1.0);
    for (IconElement* icon : chain) EXPECT_EQ(icon->header.imageFlags, 7u);

    // Bits the readout does not own, set on half the icons before the passes.
    constexpr uint32_t ForeignBits = 0x00000100 | 0x00010000;
    // Foreign bits go on the even chain places only, so a pass that touched them on some icons
    // would show as a mismatch.
    for (size_t i = 0; i < chain.size(); i += 2) chain[i]->header.imageFlags |= ForeignBits;

    for (const auto& c : selectorCases) {
        SCOPED_TRACE("selector " + std::to_string(c.selector));
        host.setVariable(SelectorId, c.selector);
        host.cycle();
        for (size_t i = 0; i < chain.size(); ++i) {
            const uint32_t flags = chain[i]->header.imageFlags;
            const bool hidden = expected.chain[i].set == 1 ? c.setOneHidden : c.setTwoHidden;
            EXPECT_EQ((flags & ImageHidden) != 0, hidden) << "chain place " << i + 1;
            // Apart from the hidden bit, each icon keeps its installed flags plus any foreign bits
            // it was given.
            EXPECT_EQ(flags & ~ImageHidden, 7u | (i % 2 == 0 ? ForeignBits : 0u))
                << "chain place " << i + 1;
        }
        // The pass must not touch the backdrop's flags.
        EXPECT_EQ(
            reinterpret_cast<StaticImageElement*>(host.gauge()->rootList[0])->header.imageFlags,
            ImageTransparent);
    }
}

INSTANTIATE_TEST_SUITE_P(Readouts, HudSets,
                         ::testing::Values("kelmora", "kelbrin", "kelvoss", "kelsard", "kelnith"));

}  // namespace
