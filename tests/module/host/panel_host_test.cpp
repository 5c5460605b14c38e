// The panel host driving its own test modules: loading and refusing files, the order of service
// calls, pictures by the id rules, the element passes, mouse areas, variables, the version-800
// event routine and surface, the interception of the module's imports and the GDI ledger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "call_sequence.h"
#include "fixture_layout.h"
#include "host_paths.h"
#include "import_patcher.h"
#include "module_test.h"
#include "panel_host.h"
#include "table_rows.h"
#include "temporary_folder.h"

using namespace panelhost;
using namespace moduletest;
using Names = std::vector<std::string>;

namespace {

// Joins FIXTURE_DIR and the name with a slash and does nothing else, so an absolute name would be
// appended after the folder as well.
std::string fixturePath(const std::string& name) { return std::string(FIXTURE_DIR) + "/" + name; }

// The reinterpret_cast from a pointer to uint32_t only compiles where pointers are 32 bits wide.
// The service calls and the probe record their arguments as 32-bit words, so pointers are turned
// into the same form before they are compared.
uint32_t word(const void* pointer) { return reinterpret_cast<uint32_t>(pointer); }

// A host for the test modules; the tear-down fails on whatever the host recorded as wrong.
class HostTest : public ModuleTest {
protected:
    // Loads one of the test modules and finds its probe.
    void loadFixture(const char* name) {
        // The ASSERT inside loadModule only leaves that helper, so ASSERT_NO_FATAL_FAILURE is
        // needed to stop this helper as well when the load failed.
        ASSERT_NO_FATAL_FAILURE(loadModule(fixturePath(name)));
        // FixtureProbe is a block exported by each test module; the module's routines write what
        // they were handed into it, and the tests read it back through this pointer.
        probe = reinterpret_cast<fixture::Probe*>(GetProcAddress(host.module(), "FixtureProbe"));
        ASSERT_NE(probe, nullptr);
    }
    // The gauge's first root-list entry is the top of the element tree that every accessor below
    // walks from.
    ElementHeader* root() { return host.gauge()->rootList[0]; }
    // Indexes the children array without a bounds check, so each accessor relies on the fixture
    // module building its tree in exactly that shape.
    ElementHeader* child(ElementHeader* parent, int index) { return parent->children[index]; }

    // Stays null until loadFixture has found the export; tests that dereference it need a
    // fixture-loading SetUp.
    fixture::Probe* probe = nullptr;
};

// In the 610 module the icon, the slider and the text are the root's children 0, 1 and 2.
class Host610Test : public HostTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(loadFixture("host_fixture610.gau")); }
    ElementHeader* icon() { return child(root(), 0); }
    ElementHeader* slider() { return child(root(), 1); }
    StringElement* text() { return reinterpret_cast<StringElement*>(child(root(), 2)); }
};

class Host800Test : public HostTest {
protected:
    // The 800 module nests its elements: the root holds the surface, the surface holds the icon,
    // and the icon holds the text.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(loadFixture("host_fixture800.gau")); }
    GaugeHeader800* header() { return reinterpret_cast<GaugeHeader800*>(host.gauge()); }
    StaticImageElement800* surface() {
        return reinterpret_cast<StaticImageElement800*>(child(root(), 0));
    }
    ElementHeader* icon() { return child(&surface()->header, 0); }
    StringElement800* text() { return reinterpret_cast<StringElement800*>(child(icon(), 0)); }
    // Copies probe->events[0 .. eventCount), the codes the module's event routine received in
    // order, so a test can compare them with sameCalls.
    std::vector<uint32_t> events() const {
        return {probe->events, probe->events + probe->eventCount};
    }
};

// --- Loading -----------------------------------------------------------------------------------

struct BadModule {
    const char* file;  // under the fixture folder, or as given when absolute
    // Fragments that must all appear in the load error.
    std::vector<const char*> inMessage;
    // A fragment that must not appear, or null to skip that check.
    const char* notInMessage;
};

class RefusedModuleTest : public HostTest, public ::testing::WithParamInterface<BadModule> {};

TEST_P(RefusedModuleTest, IsRefusedWithAMessageNamingFileAndWhatIsMissing) {
    const BadModule& bad = GetParam();
    const std::string path = fixturePath(bad.file);
    // text.gau is written at test time into the fixture folder, so that loading a plain text file
    // can be tried; windowsPath converts the path for the stream.
    if (std::string(bad.file) == "text.gau") {
        std::ofstream(windowsPath(path)) << "this is a text file, not a library\n";
    }
    std::string error;
    EXPECT_FALSE(host.load(path, error));
    EXPECT_FALSE(host.loaded());
    // Every refusal must name the file it was given, besides the fragments of its row.
    EXPECT_TRUE(contains(error, path)) << error;
    for (const char* part : bad.inMessage) EXPECT_TRUE(contains(error, part)) << error;
    // Used by the linkage_only row: its message must name only ImportTable as missing, so the
    // joint wording "Linkage and ImportTable" must not show up.
    if (bad.notInMessage) {
        EXPECT_FALSE(contains(error, bad.notInMessage)) << error;
    }

    // Nothing of the failed load lingers: the same host loads a real module afterwards.
    ASSERT_TRUE(host.load(fixturePath("host_fixture610.gau"), error)) << error;
    EXPECT_EQ(host.headerVersion(), 610u);
}

// Test names come from the file names through testNameOf. The rows go from a missing file, to a
// file that is not a library at all, to a library lacking both exports, to one lacking only
// ImportTable.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedModuleTest,
    ::testing::Values(
        BadModule{"does_not_exist.gau", {"no such file"}, nullptr},
        BadModule{"text.gau", {"cannot be loaded", "not a gauge module"}, nullptr},
        BadModule{"not_a_gauge.gau", {"not a gauge module", "Linkage and ImportTable"}, nullptr},
        BadModule{"linkage_only.gau", {"not a gauge module", "ImportTable"}, "Linkage and"}),
    [](const ::testing::TestParamInfo<BadModule>& info) { return testNameOf(info.param.file); });

// Hosts of one process hold different modules side by side; one module file is loaded once.
TEST_F(HostTest, ModulesLiveSideBySideAndEachIsLoadedOnce) {
    // Local hosts beside the fixture's own host; second takes the 800 module and third tries the
    // file that host already holds.
    PanelHost second;
    PanelHost third;
    ASSERT_NO_FATAL_FAILURE(loadModule(fixturePath("host_fixture610.gau")));
    // active() follows the host that loaded most recently, and after an unload it falls back to
    // the host still loaded.
    EXPECT_EQ(PanelHost::active(), &host);
    std::string error;
    ASSERT_TRUE(second.load(fixturePath("host_fixture800.gau"), error)) << error;
    EXPECT_EQ(PanelHost::active(), &second) << "the host that loaded last";
    // The same module file may not be loaded twice in one process, and the refusal names the gauge
    // that holds it.
    EXPECT_FALSE(third.load(fixturePath("host_fixture610.gau"), error));
    EXPECT_TRUE(contains(error, "already loaded in this process, for host_fixture610!")) << error;
    // Each host's routines run with that host current, whichever loaded last.
    host.installGauge();
    second.installGauge();
    // host runs a cycle while second is the active one; the last recorded call must still carry
    // host's own gauge label.
    host.cycle();
    EXPECT_EQ(host.calls().back().gauge, host.gaugeLabel());
    EXPECT_EQ(host.calls().back().service, "PlotElements");
    EXPECT_NE(host.gaugeLabel(), second.gaugeLabel());
    second.killGauge();
    second.unload();
    EXPECT_EQ(PanelHost::active(), &host);
    host.killGauge();
    host.unload();
    EXPECT_EQ(PanelHost::active(), nullptr);
    // Only once host has unloaded the 610 file can third load that file.
    EXPECT_TRUE(third.load(fixturePath("host_fixture610.gau"), error)) << error;
    third.unload();
    // second is a local host, so its recorded errors are asserted here by hand.
    EXPECT_TRUE(second.errors().empty()) << joined(second.errors());
}

TEST_F(HostTest, AMissingRootPictureIsAnInstallErrorAndNothingCrashes) {
    // Declares the two errors this test provokes, so that the tear-down does not fail on them.
    expectHostError("root picture 0x00000999");
    expectHostError("PlotElements without a canvas");
    ASSERT_NO_FATAL_FAILURE(loadModule(fixturePath("host_fixture_no_root.gau")));
    host.installGauge();
    EXPECT_TRUE(anyContains(host.errors(), "root picture 0x00000999")) << joined(host.errors());
    // The module read a 0 x 0 size instead of a null picture.
    EXPECT_EQ(host.gaugeAreaExtent(), (std::pair<int, int>{0, 0}));
    host.cycle();
    EXPECT_TRUE(anyContains(host.errors(), "PlotElements without a canvas"))
        << joined(host.errors());
    EXPECT_EQ(host.width(), 0);
    host.killGauge();
}

// A traffic world that writes recognisable words before the table.
class MarkerWorld : public TrafficWorld {
public:
    // Holds a reference to the test's counter, which must outlive the host, since detach runs at
    // unload.
    explicit MarkerWorld(int& detached) : detached_(detached) {}
    void attach(PanelServicesBlock& block) override {
        // Marker values that cannot be confused with the zeros the block holds when no traffic
        // world is set.
        block.wordMinus48 = 25;
        block.wordMinus44 = 0x1234;
        block.wordMinus28 = 0x5678;
    }
    void detach(PanelServicesBlock&) override { ++detached_; }

private:
    int& detached_;
};

TEST_F(HostTest, ATrafficWorldWritesTheWordsBeforeTheTable) {
    int detached = 0;
    // Set before the load, because the words are expected to be in place as soon as loading
    // returns.
    host.setTrafficWorld(std::make_unique<MarkerWorld>(detached));
    ASSERT_NO_FATAL_FAILURE(loadModule(fixturePath("host_fixture800.gau")));
    // Read as 32-bit words, index -12 is 48 bytes before the table, -11 is 44 bytes before and -7
    // is 28 bytes before.
    const auto* words = reinterpret_cast<const uint32_t*>(host.services());
    EXPECT_EQ(words[-12], 25u);      // table - 48
    EXPECT_EQ(words[-11], 0x1234u);  // table - 44
    EXPECT_EQ(words[-7], 0x5678u);   // table - 28
    // Unloading must call detach exactly once.
    host.unload();
    EXPECT_EQ(detached, 1);
}

TEST_F(Host610Test, WritesItsServiceTableIntoTheImportTableBeforeAnyCall) {
    ASSERT_NE(host.services(), nullptr);
    // The import table is filled in during load, before the module gets any call; the empty call
    // list below confirms that loading made no service call.
    EXPECT_EQ(host.importTable()->importId, ImportPanelServices);
    EXPECT_EQ(host.importTable()->services, host.services());
    // The table sits 48 bytes into the services block, which is what makes room for the words at
    // minus 48, 44 and 28.
    EXPECT_EQ(
        reinterpret_cast<char*>(host.services()) - reinterpret_cast<char*>(host.servicesBlock()),
        48);
    // Without a traffic world the words before the table are 0.
    EXPECT_EQ(host.servicesBlock()->wordMinus48, 0u);
    EXPECT_EQ(host.servicesBlock()->wordMinus44, 0u);
    EXPECT_EQ(host.servicesBlock()->wordMinus28, 0u);
    EXPECT_TRUE(host.calls().empty());
    EXPECT_EQ(host.linkage()->descriptorTag, DescriptorTag);
    EXPECT_STREQ(host.gauge()->gaugeName, "host_fixture610");
}

// --- Order of calls ----------------------------------------------------------------------------

TEST_F(Host610Test, DrivesTheGaugeInTheHostsOrder) {
    // Install makes six calls in this fixed order.
    host.installGauge();
    EXPECT_TRUE(sameCalls(host.callNames(),
                          {"QueryElements", "InstallElements", "InstallMouseAreas",
                           "RegisterMouseAreas", "InitializeVariable", "InitializeElements"}));
    const std::vector<ServiceCall>& install = host.calls();
    // The second recorded call, InstallElements, was handed the root element and the module
    // handle.
    EXPECT_EQ(install[1].args, (std::vector<uint32_t>{word(root()), word(host.module())}));
    host.clearCalls();

    // cycle(7) hands 7 on to GenerateElements, the third call of the cycle.
    host.cycle(7);
    EXPECT_TRUE(sameCalls(host.callNames(), {"UpdateElements", "LookupVariable", "GenerateElements",
                                             "PlotElements"}));
    EXPECT_EQ(host.calls()[2].args, (std::vector<uint32_t>{word(root()), 7u}));
    host.clearCalls();

    host.killGauge();
    EXPECT_TRUE(sameCalls(host.callNames(), {"UnregisterMouseAreas", "KillElements"}));
}

// A second install, cycle and kill on the same loaded module must repeat the first life's calls
// one for one.
TEST_F(Host610Test, InstallsAgainAfterKillWithTheSameCalls) {
    host.installGauge();
    host.cycle();
    host.killGauge();
    const Names first = host.callNames();
    host.clearCalls();
    host.installGauge();
    host.cycle();
    host.killGauge();
    EXPECT_TRUE(sameCalls(host.callNames(), first));
}

// Kill must release the buffers and null the element's pointers, so that a later install does not
// find stale ones.
TEST_F(Host610Test, KillReleasesPicturesAndTextBuffers) {
    host.installGauge();
    auto* rootImage = reinterpret_cast<StaticImageElement*>(root());
    ASSERT_NE(rootImage->picture, nullptr);
    EXPECT_EQ(rootImage->picture->pixelWidth, fixture::RootWidth);
    EXPECT_EQ(rootImage->picture->pixelHeight, fixture::RootHeight);
    ASSERT_NE(text()->text, nullptr);
    host.killGauge();
    EXPECT_EQ(rootImage->picture, nullptr);
    EXPECT_EQ(text()->text, nullptr);
}

// --- Pictures and the plot pass ------------------------------------------------------------------

TEST_F(Host610Test, DrawsTheRootPictureRowsInPlace) {
    host.installGauge();
    host.cycle();
    // ASSERT stops here, because the pixel reads below would be out of range on a smaller drawing.
    ASSERT_EQ(host.width(), fixture::RootWidth);
    ASSERT_EQ(host.height(), fixture::RootHeight);
    EXPECT_EQ(host.plotCount(), 1);
    // Corners and a middle pixel: a bottom-up 24-bit picture lands upright.
    for (auto [x, y] : {std::pair{0, 0}, {47, 0}, {0, 25}, {47, 25}, {24, 12}})
        EXPECT_EQ(host.pixel(x, y), fixture::rootColour(x, y)) << x << "," << y;
}

struct IconCase {
    const char* name;
    double value;
    bool drawn;
    // Ignored in rows whose picture is not drawn.
    uint32_t ring;  // colour of the ring when drawn
};

class Icon610Test : public Host610Test, public ::testing::WithParamInterface<IconCase> {};

TEST_P(Icon610Test, ShowsThePictureOfItsValueByTheVersion610IdRule) {
    const IconCase& c = GetParam();
    // Set before install, so the first update already reads the value.
    host.setVariable(fixture::IconVariable, c.value);
    host.installGauge();
    host.cycle();
    const int x = fixture::IconX, y = fixture::IconY;
    // A value without a picture leaves the root's pixel at the icon's place.
    EXPECT_EQ(host.pixel(x, y), c.drawn ? c.ring : fixture::rootColour(x, y));
    // The black centre of a lamp is transparent: the root shows through.
    EXPECT_EQ(host.pixel(x + 1, y + 1), fixture::rootColour(x + 1, y + 1));
    // The routine was handed the embedded source, refreshed from the variable store.
    EXPECT_EQ(probe->iconArgument, word(reinterpret_cast<char*>(icon()) + 60));
    EXPECT_EQ(probe->iconSourceValue, c.value);
    const double kept = host.iconValue(icon());
    EXPECT_EQ(kept, c.value);
}

// In 610 the picture id is 0x200 plus three times the value: 0 gives 0x200, 1 gives 0x203 and 2
// gives 0x206, which the module lacks. The value 3 passes the picture count, and values that are
// negative or not whole select nothing.
INSTANTIATE_TEST_SUITE_P(
    Values, Icon610Test,
    ::testing::Values(IconCase{"Zero", 0.0, true, fixture::Red},           // id 0x200
                      IconCase{"One", 1.0, true, fixture::Green},          // id 0x203
                      IconCase{"TwoHasNoPicture", 2.0, false, 0},          // 0x206 is missing
                      IconCase{"ThreeBeyondPictureCount", 3.0, false, 0},  // beyond the count
                      IconCase{"MinusOne", -1.0, false, 0}, IconCase{"Half", 0.5, false, 0}),
    RowName());

TEST_F(Host610Test, SkipsMissingIconPicturesWithANote) {
    host.installGauge();
    // Install notes the missing 0x206 but not the existing 0x203.
    EXPECT_TRUE(anyContains(host.notes(), "0x00000206")) << joined(host.notes());
    EXPECT_FALSE(anyContains(host.notes(), "0x00000203")) << joined(host.notes());
}

TEST_F(Host610Test, MovesTheSliderAlongTheAxisWithARoutineOnly) {
    // The y position is SliderY plus the value times SliderScaleY, so 3.0 moves the marker down by
    // three times the scale.
    host.setVariable(fixture::SliderYVariable, 3.0);
    // The x value is set as well, to show it is ignored when there is no x routine; sliderValues
    // reports x as 0.0.
    host.setVariable(fixture::SliderXVariable, 5.0);  // no x routine: no x movement
    host.installGauge();
    host.cycle();
    const int y = fixture::SliderY + static_cast<int>(3.0 * fixture::SliderScaleY);
    for (int dx = 0; dx < fixture::MarkerWidth; ++dx)
        for (int dy = 0; dy < fixture::MarkerHeight; ++dy)
            EXPECT_EQ(host.pixel(fixture::SliderX + dx, y + dy), fixture::Yellow)
                << dx << "," << dy;
    // The marker's starting place must show the root again, so the marker was drawn only at its
    // moved position.
    EXPECT_EQ(host.pixel(fixture::SliderX, fixture::SliderY),
              fixture::rootColour(fixture::SliderX, fixture::SliderY));
    EXPECT_EQ(host.pixel(fixture::SliderX + 5, y), fixture::rootColour(fixture::SliderX + 5, y));
    EXPECT_EQ(host.sliderValues(slider()), (std::pair<double, double>{0.0, 3.0}));
}

TEST_F(Host610Test, LeavesHiddenElementsOutButDrawsTheirChildren) {
    host.installGauge();
    host.cycle();
    // The hidden element's own pixel shows the root, while its child is drawn in green.
    EXPECT_EQ(host.pixel(fixture::HiddenX, fixture::HiddenY),
              fixture::rootColour(fixture::HiddenX, fixture::HiddenY));
    EXPECT_EQ(host.pixel(fixture::HiddenChildX, fixture::HiddenChildY), fixture::Green);
    // The child is not transparent: its black centre is drawn.
    EXPECT_EQ(host.pixel(fixture::HiddenChildX + 1, fixture::HiddenChildY + 1), 0u);
}

// The text routine fills the buffer with HOST, and the box is drawn from the element's own
// colours.
TEST_F(Host610Test, DrawsTheTextInItsBoxWithItsColours) {
    host.installGauge();
    host.cycle();
    EXPECT_STREQ(text()->text, "HOST");
    // The box is filled with backColor (0x00BBGGRR blue) ...
    EXPECT_EQ(host.pixel(fixture::TextX, fixture::TextY), fixture::Blue);
    EXPECT_EQ(host.pixel(fixture::TextX + fixture::TextWidth - 1,
                         fixture::TextY + fixture::TextHeight - 1),
              fixture::Blue);
    // ... and the text is drawn in foreColor, although the format carries the measuring bit.
    int textPixels = 0, otherPixels = 0;
    // Counts over the whole box: more than ten white pixels proves the text was drawn, and no
    // third colour may appear.
    for (int y = fixture::TextY; y < fixture::TextY + fixture::TextHeight; ++y) {
        for (int x = fixture::TextX; x < fixture::TextX + fixture::TextWidth; ++x) {
            const uint32_t colour = host.pixel(x, y);
            if (colour == fixture::White)
                ++textPixels;
            else if (colour != fixture::Blue)
                ++otherPixels;
        }
    }
    EXPECT_GT(textPixels, 10);
    EXPECT_EQ(otherPixels, 0);
}

struct TextFault {
    double mode;
    const char* error;
    const char* alsoError;  // a second error the same fault makes, or null
};

class TextFaultTest : public Host610Test, public ::testing::WithParamInterface<TextFault> {};

TEST_P(TextFaultTest, IsReportedAsAHostError) {
    // Declares the fault's errors up front, so that the tear-down accepts them.
    expectHostError(GetParam().error);
    if (GetParam().alsoError) expectHostError(GetParam().alsoError);
    host.installGauge();
    host.cycle();
    // The first cycle runs in the clean mode, so any error found later comes from the mode switch
    // alone.
    ASSERT_TRUE(host.errors().empty()) << joined(host.errors());
    // The mode variable makes the module's text routine misbehave on the next update.
    host.setVariable(fixture::TextModeVariable, GetParam().mode);
    host.cycle();
    EXPECT_TRUE(anyContains(host.errors(), GetParam().error)) << joined(host.errors());
    // The drawing goes on with at most charCount characters.
    EXPECT_LE(std::strlen(text()->text), fixture::TextCharCount);
}

// Mode 1 overruns the buffer and so also loses the terminator, which gives two errors; mode 2 only
// leaves the terminator out.
INSTANTIATE_TEST_SUITE_P(Faults, TextFaultTest,
                         // Writing past the buffer overwrites the terminator's place too.
                         ::testing::Values(TextFault{1.0, "wrote past its buffer", "no terminator"},
                                           TextFault{2.0, "no terminator", nullptr}),
                         [](const ::testing::TestParamInfo<TextFault>& info) {
                             return testNameOf(info.param.error);
                         });

// What a text routine returns is kept for the element, as the icons' values are.
TEST_F(Host610Test, KeepsWhatTheTextRoutineReturned) {
    host.installGauge();
    // The returned value is NaN until an update has run the text routine, and it stays NaN for an
    // element that is not a text.
    EXPECT_TRUE(std::isnan(host.textValue(&text()->header))) << "nothing returned before update";
    host.cycle();
    EXPECT_EQ(host.textValue(&text()->header), fixture::TextRoutineResult610);
    EXPECT_TRUE(std::isnan(host.textValue(icon()))) << "an icon is no text";
}

// --- Import patching ---------------------------------------------------------------------------

// A patch in front of the host's own hook, as the benchmark's recorder puts one: it forwards to
// what the entry held before and counts.
HBRUSH(WINAPI* brushBeforePatch)(COLORREF) = nullptr;
// Counts how often the patch ran, so that the host's own ledger count can be compared with it.
int patchedBrushCalls = 0;
HBRUSH WINAPI countingSolidBrush(COLORREF colour) {
    ++patchedBrushCalls;
    // Forwards to whatever the slot held before, which keeps the host's hook in the chain.
    return brushBeforePatch(colour);
}

TEST_F(Host800Test, AnImportPatchForwardsToTheEntryItReplacedAndIsPutBack) {
    // Installed first, so that the slot already holds the host's hook when the patcher reads it.
    host.installGauge();
    ImportPatcher patcher(host.module());
    EXPECT_TRUE(patcher.problems().empty());
    auto entry =
        std::find_if(patcher.entries().begin(), patcher.entries().end(), [](const ImportEntry& e) {
            return e.routine == "CreateSolidBrush" && sameLibrary(e.library, "gdi32");
        });
    ASSERT_NE(entry, patcher.entries().end());
    // The value the slot holds before this test patches it, which both patch and restore must
    // agree with.
    void* const hostHook = *entry->slot;
    // Patching a routine the module does not import returns null and changes nothing.
    EXPECT_EQ(patcher.patch("gdi32", "NoSuchRoutine", nullptr), nullptr);

    patchedBrushCalls = 0;
    // The library is written GDI32.DLL here and gdi32 elsewhere; both spellings are expected to
    // reach the same entry.
    brushBeforePatch = reinterpret_cast<HBRUSH(WINAPI*)(COLORREF)>(patcher.patch(
        "GDI32.DLL", "CreateSolidBrush", reinterpret_cast<void*>(&countingSolidBrush)));
    EXPECT_EQ(reinterpret_cast<void*>(brushBeforePatch), hostHook);
    EXPECT_EQ(patcher.original("gdi32", "CreateSolidBrush"), hostHook);
    const int hostCountBefore = host.gdiCallCount("CreateSolidBrush");
    host.cycle();
    ASSERT_GT(patchedBrushCalls, 0);
    // The host's hook still saw every call, so its ledger stays whole.
    EXPECT_EQ(host.gdiCallCount("CreateSolidBrush") - hostCountBefore, patchedBrushCalls);

    // After restore the slot holds the host hook again, and a further cycle leaves the patch
    // counter unchanged.
    patcher.restore();
    EXPECT_EQ(*entry->slot, hostHook);
    const int afterRestore = patchedBrushCalls;
    host.cycle();
    EXPECT_EQ(patchedBrushCalls, afterRestore);
}

TEST_F(Host800Test, KeepsWhatTheTextRoutineReturned) {
    host.installGauge();
    host.cycle();
    // In the 800 layout the element header sits inside the fields member.
    EXPECT_EQ(host.textValue(&text()->fields.header), fixture::TextRoutineResult800);
}

TEST_F(Host610Test, WritesThePngOfTheLastDrawing) {
    host.installGauge();
    host.cycle();
    const TemporaryFolder folder;
    const std::string file = folder.pathOf("gauge.png");
    ASSERT_TRUE(host.writePng(file));
    std::ifstream in(file, std::ios::binary);
    // Reads the whole file into bytes through stream iterators.
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 24u);
    // The first eight bytes must be the PNG signature.
    EXPECT_EQ(std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    auto bigEndian = [&](size_t at) {
        return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 |
               uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
    };
    // The IHDR chunk's length and type take bytes 8 to 15, so the big-endian width is at 16 and
    // the height at 20.
    EXPECT_EQ(bigEndian(16), uint32_t(fixture::RootWidth));
    EXPECT_EQ(bigEndian(20), uint32_t(fixture::RootHeight));
}

// --- Mouse areas --------------------------------------------------------------------------------

struct ClickCase {
    const char* name;
    int x, y;
    uint32_t flags;
    // Also the value the probe must show, since a click that reaches no routine leaves it at 0.
    uint32_t button;  // 0: no routine is called
    // The expected point, relative to the button's area.
    int pointX, pointY;
};

class Click610Test : public Host610Test, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(Click610Test, CallsTheButtonUnderThePointWhoseMaskHasTheFlags) {
    const ClickCase& c = GetParam();
    host.installGauge();
    EXPECT_EQ(host.gaugeAreaExtent(),
              (std::pair<int, int>{fixture::RootWidth, fixture::RootHeight}));
    // click returns true only when a button routine was called.
    EXPECT_EQ(host.click(c.x, c.y, c.flags), c.button != 0);
    EXPECT_EQ(probe->mouseButton, c.button);
    if (c.button) {
        EXPECT_EQ(probe->mouseX, c.pointX);
        EXPECT_EQ(probe->mouseY, c.pointY);
        EXPECT_EQ(probe->mouseFlags, c.flags);
    }
}

// ButtonB turns the click at (25, 6) into (5, 6), so its area starts at x 20 and y 0. The flag
// 0x00200000 is in B's mask but not in A's, so at A's point it calls nothing.
INSTANTIATE_TEST_SUITE_P(
    Clicks, Click610Test,
    ::testing::Values(ClickCase{"ButtonA", 3, 4, MouseLeftClick, 1, 3, 4},
                      ClickCase{"ButtonBRelativePoint", 25, 6, MouseLeftClick, 2, 5, 6},
                      ClickCase{"SecondEventInButtonBsMask", 25, 6, 0x00200000, 2, 5, 6},
                      ClickCase{"EventNotInButtonAsMask", 3, 4, 0x00200000, 0, 0, 0},
                      ClickCase{"NoButtonThere", 15, 15, MouseLeftClick, 0, 0, 0},
                      ClickCase{"OutsideTheGauge", 60, 3, MouseLeftClick, 0, 0, 0}),
    RowName());

TEST_F(Host610Test, RecordsKeyEventsAndCallsNoButtonAfterUnregistering) {
    // Before install no area is registered, so a click reaches nothing.
    EXPECT_FALSE(host.click(3, 4));  // nothing registered before install
    host.installGauge();
    ASSERT_TRUE(host.click(3, 4));
    ASSERT_EQ(host.keyEvents().size(), 1u);
    EXPECT_EQ(host.keyEvents()[0].id, fixture::KeyButtonA);
    // The key event packs x into the high 16 bits and y into the low 16 bits: (3, 4) gives
    // 0x00030004.
    EXPECT_EQ(host.keyEvents()[0].parameter, (3u << 16) | 4u);
    host.killGauge();
    EXPECT_FALSE(host.mouseAreasRegistered());
    // Reset so that any call the next click makes would show up.
    probe->mouseButton = 0;
    EXPECT_FALSE(host.click(3, 4));
    EXPECT_EQ(probe->mouseButton, 0u);
}

// --- Host variables ----------------------------------------------------------------------------

TEST_F(Host610Test, BindsAndLooksUpVariablesFromTheStore) {
    host.setVariable(fixture::BoundVariable, 42.5);
    host.installGauge();
    // Only BoundVariable is bound at install, and the module read its value 42.5 during install.
    EXPECT_EQ(host.boundVariables(), (std::set<uint32_t>{fixture::BoundVariable}));
    EXPECT_EQ(probe->boundValueAtInstall, 42.5);
    // The text-mode record is looked up without ever being bound; an unknown id reads 0.
    host.setVariable(fixture::TextModeVariable, 0.0);
    host.cycle();
    EXPECT_STREQ(text()->text, "HOST");
    // An id the store never held reads 0.
    EXPECT_EQ(host.variable(12345), 0.0);
    EXPECT_EQ(host.variable(fixture::BoundVariable), 42.5);
}

// --- Version 800 --------------------------------------------------------------------------------

TEST_F(Host800Test, InstallsTheMouseListItselfAndSendsSetUpTwice) {
    // Set before install, since the module reads it when it is set up.
    host.setParameterText("PARAM");
    host.installGauge();
    // For 800 the host installs and registers the mouse list itself, after InitializeElements; the
    // host: prefix marks calls the host made itself.
    EXPECT_TRUE(
        sameCalls(host.callNames(), {"QueryElements", "InstallElements", "InitializeElements",
                                     "host:InstallMouseAreas", "host:RegisterMouseAreas"}));
    // The host's install call was handed the mouse list from the 800 header.
    EXPECT_EQ(host.calls()[3].args[0], word(header()->mouseList));
    EXPECT_EQ(host.gaugeAreaExtent(),
              (std::pair<int, int>{fixture::RootWidth, fixture::RootHeight}));
    // The set-up event 5 reaches the routine twice, while the parameter text is set only once.
    EXPECT_TRUE(sameCalls(events(), std::vector<uint32_t>{5, 5}));
    EXPECT_EQ(probe->parameterTextSet, 1u);
    EXPECT_STREQ(probe->parameterText, "PARAM");
}

TEST_F(Host800Test, SendsEvent10BeforeEachDrawingAnd13AtRelease) {
    host.installGauge();
    host.clearCalls();
    host.cycle();
    host.cycle();
    // Each of the two cycles adds one event 10.
    EXPECT_TRUE(sameCalls(events(), std::vector<uint32_t>{5, 5, 10, 10}));
    // Event 10 comes first: its look-up precedes the update pass.
    EXPECT_EQ(host.callNames()[0], "LookupVariable");
    EXPECT_EQ(host.callNames()[1], "UpdateElements");
    host.clearCalls();
    host.killGauge();
    // Kill adds event 13 and unregisters the mouse list through the host before KillElements.
    EXPECT_TRUE(sameCalls(events(), std::vector<uint32_t>{5, 5, 10, 10, 13}));
    EXPECT_TRUE(sameCalls(host.callNames(), {"host:UnregisterMouseAreas", "KillElements"}));
    EXPECT_EQ(host.event(99), 99u);  // the routine's result is handed back
}

TEST_F(Host800Test, GivesTheSurfaceElementADeviceContextAndDrawsWhatTheModulePainted) {
    // RGB packs red into the low byte, so the variable holds 0x00563412; pixel() reports 0x123456,
    // red first.
    host.setVariable(fixture::SurfaceColourVariable, static_cast<double>(RGB(0x12, 0x34, 0x56)));
    host.installGauge();
    ASSERT_NE(surface()->surfaceDc, nullptr);
    EXPECT_EQ(surface()->surfaceDc, host.surfaceDc(&surface()->header));
    host.cycle();
    // The device context and its size are already in place when event 10 arrives.
    EXPECT_EQ(probe->surfaceDcAtEvent10, word(surface()->surfaceDc));
    EXPECT_EQ(probe->surfaceSizeAtEvent10[0], fixture::SurfaceSize);
    EXPECT_EQ(probe->surfaceSizeAtEvent10[1], fixture::SurfaceSize);
    // The host marks the surface due before event 10; the module clears the mark.
    EXPECT_NE(probe->surfaceFlagsAtEvent10 & ImageHostPainted, 0u);
    EXPECT_EQ(surface()->header.imageFlags & ImageHostPainted, 0u);
    // The diagonal of the surface carries the module's colour, and the first pixel past its right
    // edge shows the root.
    for (int d = 0; d < fixture::SurfaceSize; ++d)
        EXPECT_EQ(host.pixel(fixture::SurfaceX + d, fixture::SurfaceY + d), 0x123456u) << d;
    EXPECT_EQ(host.pixel(fixture::SurfaceX + fixture::SurfaceSize, fixture::SurfaceY),
              fixture::rootColour(fixture::SurfaceX + fixture::SurfaceSize, fixture::SurfaceY));
    host.killGauge();
    // Kill takes the device context away from the element again.
    EXPECT_EQ(surface()->surfaceDc, nullptr);
}

TEST_F(Host800Test, RunsWithSurfaceDcLeftZero) {
    // With the surface disabled the element keeps a null device context, and its picture is drawn
    // in its place.
    host.setSurfaceEnabled(false);
    host.installGauge();
    EXPECT_EQ(surface()->surfaceDc, nullptr);
    ASSERT_NE(surface()->picture, nullptr);
    EXPECT_EQ(surface()->picture->pixelWidth, fixture::SurfaceSize);
    host.cycle();
    EXPECT_EQ(probe->surfaceDcAtEvent10, 0u);
    // The picture itself is drawn: a top-down 8-bit bitmap, white top row over grey.
    EXPECT_EQ(host.pixel(fixture::SurfaceX, fixture::SurfaceY), fixture::White);
    EXPECT_EQ(host.pixel(fixture::SurfaceX, fixture::SurfaceY + 1), fixture::Grey);
    // No PatBlt was recorded, so the module painted nothing without a device context.
    EXPECT_EQ(host.gdiCallCount("PatBlt"), 0);
}

TEST_F(Host800Test, UsesConsecutivePictureIdsAndHandsTheIconItsOffset60) {
    host.setVariable(fixture::IconVariable, 1.0);
    host.installGauge();
    host.cycle();
    // In 800 the ids run one apart, so the value 1 picks 0x201, while the missing 0x202 is noted.
    EXPECT_EQ(host.pixel(fixture::Icon800X, fixture::Icon800Y), fixture::Blue);  // id 0x201
    EXPECT_EQ(probe->iconArgument, word(reinterpret_cast<char*>(icon()) + 60));
    EXPECT_TRUE(anyContains(host.notes(), "0x00000202")) << joined(host.notes());
}

TEST_F(Host800Test, PassesTheStringElementToItsTextRoutine) {
    host.installGauge();
    host.cycle();
    // The 800 text routine gets the string element itself, not an offset into it.
    EXPECT_EQ(probe->textArguments[0], word(text()));
    EXPECT_STREQ(text()->fields.text, "V800");
    int textPixels = 0;
    for (int y = fixture::TextY; y < fixture::TextY + fixture::TextHeight; ++y)
        for (int x = fixture::TextX; x < fixture::TextX + fixture::TextWidth; ++x)
            textPixels += host.pixel(x, y) == fixture::White;
    EXPECT_GT(textPixels, 10);
}

TEST_F(Host800Test, ClicksReachTheMouseListTheHostRegistered) {
    host.installGauge();
    // The click falls at (1, 2) inside button 3's area, and the module receives that relative
    // point.
    EXPECT_TRUE(host.click(fixture::Button800X + 1, fixture::Button800Y + 2));
    EXPECT_EQ(probe->mouseButton, 3u);
    EXPECT_EQ(probe->mouseX, 1);
    EXPECT_EQ(probe->mouseY, 2);
    host.killGauge();
    // After kill the host has unregistered the list, so the same click reaches nothing.
    EXPECT_FALSE(host.click(fixture::Button800X + 1, fixture::Button800Y + 2));
}

// --- Interception and the GDI ledger
// ---------------------------------------------------------------

TEST_F(Host800Test, LedgerBalancesTheObjectsOfAWholeLife) {
    host.setVariable(fixture::SurfaceColourVariable, static_cast<double>(RGB(200, 0, 0)));
    host.installGauge();
    // Each cycle creates one brush and one DC, calls PatBlt once and calls SelectObject twice; the
    // pen is made once for the gauge's whole life.
    for (int i = 0; i < 3; ++i) host.cycle();
    host.killGauge();
    // The counts prove that the calls were seen at all: a ledger that saw nothing fails here.
    EXPECT_EQ(host.gdiCallCount("CreatePen"), 1);
    EXPECT_EQ(host.gdiCallCount("CreateSolidBrush"), 3);
    EXPECT_EQ(host.gdiCallCount("CreateCompatibleDC"), 3);
    EXPECT_EQ(host.gdiCallCount("DeleteObject"), 4);
    EXPECT_EQ(host.gdiCallCount("DeleteDC"), 3);
    // Routines without a hook of their own are counted by the forwarding thunks.
    EXPECT_EQ(host.gdiCallCount("PatBlt"), 3);
    EXPECT_EQ(host.gdiCallCount("SelectObject"), 6);
    // The counts add up to 23 calls, and the seven objects are one pen, three brushes and three
    // DCs, each deleted once.
    EXPECT_EQ(host.gdiCallCount(), 1 + 3 + 3 + 4 + 3 + 3 + 6);
    ASSERT_EQ(host.gdiObjects().size(), 7u);
    EXPECT_EQ(host.gdiObjects()[0].type, "pen");
    EXPECT_EQ(host.gdiObjects()[0].createdBy, "CreatePen");
    EXPECT_EQ(host.gdiObjects()[1].type, "brush");
    EXPECT_EQ(host.gdiObjects()[2].type, "dc");
    for (const GdiObjectRecord& object : host.gdiObjects())
        EXPECT_EQ(object.deletes, 1) << object.type;
    EXPECT_EQ(host.liveGdiObjects(), 0);
}

TEST_F(Host800Test, LedgerShowsALeakedObject) {
    // Tells the tear-down to expect exactly one live object at the end.
    expectLiveGdiObjects(1);
    host.installGauge();
    // This event has the module create a region and never delete it.
    host.event(fixture::EventLeakRegion);
    host.killGauge();
    EXPECT_EQ(host.gdiCallCount("CreateRectRgn"), 1);
    EXPECT_EQ(host.liveGdiObjects(), 1);
    // The region is the last object recorded, and it has no deletes.
    const GdiObjectRecord& region = host.gdiObjects().back();
    EXPECT_EQ(region.type, "region");
    EXPECT_EQ(region.createdBy, "CreateRectRgn");
    EXPECT_EQ(region.deletes, 0);
}

TEST_F(Host800Test, DeletingAStockObjectIsNotedNotCounted) {
    host.installGauge();
    // This event fetches a stock object and deletes it; the ledger marks it as stock and writes a
    // note rather than counting it as a live object.
    host.event(fixture::EventDeleteStock);
    EXPECT_EQ(host.gdiCallCount("GetStockObject"), 1);
    ASSERT_FALSE(host.gdiObjects().empty());
    EXPECT_TRUE(host.gdiObjects().back().stock);
    EXPECT_TRUE(anyContains(host.notes(), "stock object")) << joined(host.notes());
    host.killGauge();
    EXPECT_EQ(host.liveGdiObjects(), 0);
}

TEST_F(Host800Test, DeletingTwiceIsAHostError) {
    expectHostError("already deleted");
    host.installGauge();
    host.event(fixture::EventDeleteTwice);
    EXPECT_TRUE(anyContains(host.errors(), "already deleted")) << joined(host.errors());
    // The second delete is still recorded on the object, besides the error.
    EXPECT_EQ(host.gdiObjects().back().deletes, 2);
}

TEST_F(Host800Test, AnswersMessageBoxAndFindWindowWithoutShowingAnything) {
    host.installGauge();
    host.event(fixture::EventMessageBox);
    ASSERT_EQ(host.findWindowCalls().size(), 1u);
    EXPECT_EQ(host.findWindowCalls()[0].className, fixture::MainWindowClass);
    EXPECT_EQ(host.findWindowCalls()[0].windowName, "");
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    const MessageBoxCall& box = host.messageBoxes()[0];
    EXPECT_EQ(box.owner, host.fakeMainWindow());
    EXPECT_EQ(box.text, fixture::MessageText);
    EXPECT_EQ(box.caption, fixture::MessageCaption);
    EXPECT_EQ(box.type, fixture::MessageType);
    // The module received IDOK as the box's answer.
    EXPECT_EQ(probe->messageBoxResult, IDOK);
}

TEST_F(Host800Test, AnUnusedServiceSlotIsRecordedAsAnError) {
    host.installGauge();
    host.clearCalls();
    // Declared after the install, so that only the event's call is expected to make it.
    expectHostError("slot 30");
    host.event(fixture::EventCallUnusedSlot);
    // The unused slot shows up in the call list under its slot number.
    EXPECT_TRUE(sameCalls(host.callNames(), {"UnusedSlot30"}));
    EXPECT_TRUE(anyContains(host.errors(), "slot 30")) << joined(host.errors());
}

}  // namespace
