// Faults the panel host injects into a module's own calls (GDI32, FindWindowA, MessageBoxA, file
// opens), the record of the files a module opens, the --fail option of panelhost.exe, and the
// fonts Wine draws the gauges' text with.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "command_line.h"
#include "files_probe.h"
#include "fixture_layout.h"
#include "host_paths.h"
#include "module_test.h"
#include "panel_host.h"
#include "panelhost_program.h"
#include "table_rows.h"
#include "temporary_folder.h"

using namespace panelhost;
using namespace moduletest;

namespace {

// Joins the build-time FIXTURE_DIR with a file name using a forward slash. The tests that start
// panelhost.exe convert the result with windowsPath before putting it on a command line.
std::string fixturePath(const std::string& name) { return std::string(FIXTURE_DIR) + "/" + name; }

// Keeps the call numbers of the host's injected-failure records for one routine, in the order they
// were recorded. Tests compare the result to whole vectors, so both order and duplicates matter. A
// routine that never failed gives an empty vector.
std::vector<int> failedCallNumbers(const PanelHost& host, const std::string& routine) {
    std::vector<int> numbers;
    for (const InjectedFailure& failure : host.injectedFailures())
        if (failure.routine == routine) numbers.push_back(failure.callNumber);
    return numbers;
}

// Counts the ledger entries created by one routine, including ones later deleted. A create that
// failed adds no entry, so this counts only the calls that worked.
int objectsMadeBy(const PanelHost& host, const std::string& routine) {
    int made = 0;
    for (const GdiObjectRecord& object : host.gdiObjects())
        if (object.createdBy == routine) ++made;
    return made;
}

// A host for a test module or the traffic map, with the shared tear-down.
class FaultTest : public ModuleTest {
protected:
    // The parameter text is set before loadModule so that it is already in place when the module
    // loads. The empty default clears whatever the previous load left.
    void load(const std::string& path, const std::string& parameterText = "") {
        host.setParameterText(parameterText);
        loadModule(path);
    }
    // Looks up the module's exported FilesProbe and views it as the fixture's record. The
    // reference points into the loaded module, so it is only good while a module that exports
    // FilesProbe stays loaded.
    fixture::FilesProbeRecord& filesProbe() {
        void* probe = reinterpret_cast<void*>(GetProcAddress(host.module(), "FilesProbe"));
        return *static_cast<fixture::FilesProbeRecord*>(probe);
    }
};

// --- Which routines can fail -------------------------------------------------------------------

struct Failable {
    // Exact routine name as the host's interception table would spell it.
    const char* routine;
    // Call number to fail; counting starts at 1.
    int nth;
    // Whether failCall is expected to accept this routine and number.
    bool accepted;
};

class FailCallTest : public FaultTest, public ::testing::WithParamInterface<Failable> {};

// The routine name and the call number are judged separately.
TEST_P(FailCallTest, AcceptsRoutinesItInterceptsAndCountsFromOne) {
    const Failable& row = GetParam();
    EXPECT_EQ(host.failCall(row.routine, row.nth), row.accepted);
    // canFail looks only at the routine, so a known routine with a count below 1 is refused by
    // failCall yet still reported as failable. For example, CreatePen with 0 gives false || true,
    // which is true; GetCharABCWidthsA with 1 gives false || false, which is false.
    EXPECT_EQ(PanelHost::canFail(row.routine), row.accepted || row.nth < 1);
}

INSTANTIATE_TEST_SUITE_P(
    Routines, FailCallTest,
    ::testing::Values(Failable{"CreatePen", 1, true}, Failable{"CreateFontIndirectA", 2, true},
                      Failable{"CreateCompatibleBitmap", 1, true},
                      Failable{"CreateRectRgn", 1, true}, Failable{"DeleteObject", 1, true},
                      Failable{"SelectObject", 1, true}, Failable{"GetTextExtentPoint32A", 1, true},
                      Failable{"FindWindowA", 1, true}, Failable{"MessageBoxA", 1, true},
                      Failable{"fopen", 1, true}, Failable{"_wfopen", 1, true},
                      Failable{"CreateFileA", 1, true}, Failable{"CreatePen", 0, false},
                      // Argument bytes unknown to the host: failing it would wreck the stack.
                      Failable{"GetCharABCWidthsA", 1, false}, Failable{"NoSuchRoutine", 1, false},
                      Failable{"", 1, false}),
    [](const ::testing::TestParamInfo<Failable>& info) {
        // Test names may hold only letters, digits and underscores. A leading underscore is
        // dropped ("_wfopen" becomes "wfopen_1"), and the empty routine becomes "Empty_1". The
        // empty() check comes first so that name[0] is never read on an empty string.
        const std::string name = info.param.routine;
        return (name.empty() ? std::string("Empty") : name.substr(name[0] == '_' ? 1 : 0)) + "_" +
               std::to_string(info.param.nth);
    });

// --- The Nth call, once or from then on --------------------------------------------------------

// The version-800 test module makes one brush per drawing to paint its surface, and deletes it.
struct BrushFault {
    const char* name;
    // These drawings make brushes that work; they show that the fault's count starts when failCall
    // is made, not when the module loads.
    int cyclesBefore;  // drawings before the fault is set
    // Counted from the moment the fault is set, starting at 1.
    int nth;
    // Once fails only call nth; FromThenOn fails nth and every call after it.
    FailMode mode;
    std::vector<int> failingCalls;  // counted from the fault, among the next four drawings
};

class BrushFaultTest : public FaultTest, public ::testing::WithParamInterface<BrushFault> {};

// Each drawing makes one brush, so drawing k after the fault is brush call k counted from the
// fault.
TEST_P(BrushFaultTest, FailsExactlyTheCallsCountedFromTheFault) {
    const BrushFault& row = GetParam();
    load(fixturePath("host_fixture800.gau"));
    // A blue surface lets a pixel read tell whether the brush existed and the surface was painted.
    host.setVariable(fixture::SurfaceColourVariable, RGB(0, 0, 255));
    host.installGauge();
    // Cycles before the fault still reach the host, which is why the totals below add
    // cyclesBefore.
    for (int i = 0; i < row.cyclesBefore; ++i) host.cycle();
    ASSERT_TRUE(host.failCall("CreateSolidBrush", row.nth, row.mode));

    std::vector<bool> painted;
    for (int i = 0; i < 4; ++i) {
        host.cycle();
        // Samples a pixel just inside the surface's right edge, one row below its top.
        const int x = fixture::SurfaceX + fixture::SurfaceSize - 1;
        painted.push_back(host.pixel(x, fixture::SurfaceY + 1) == fixture::Blue);
    }
    EXPECT_EQ(failedCallNumbers(host, "CreateSolidBrush"), row.failingCalls);
    // Every call reached the host; only the ones that worked made a brush, and each was deleted.
    EXPECT_EQ(host.gdiCallCount("CreateSolidBrush"), row.cyclesBefore + 4);
    const int failures = static_cast<int>(row.failingCalls.size());
    // For SecondFromThenOn, 0 + 4 - 3 = 1 brush made; for FirstFromThenOn, 1 + 4 - 4 = 1.
    EXPECT_EQ(objectsMadeBy(host, "CreateSolidBrush"), row.cyclesBefore + 4 - failures);
    // Brushes that were made were also deleted, so they add nothing to the live count.
    EXPECT_EQ(host.liveGdiObjects(), 1) << "only the set-up's pen is alive";
    // Drawing k is painted exactly when call k is not in failingCalls.
    for (int call = 1; call <= 4; ++call) {
        const std::vector<int>& failing = row.failingCalls;
        const bool failed = std::find(failing.begin(), failing.end(), call) != failing.end();
        EXPECT_EQ(painted[call - 1], !failed) << "drawing " << call << " after the fault";
    }
}

// For BeyondTheCallsMade, call 5 is never reached in four drawings, so nothing fails and every
// drawing paints.
INSTANTIATE_TEST_SUITE_P(
    Counts, BrushFaultTest,
    ::testing::Values(BrushFault{"FirstOnce", 0, 1, FailMode::Once, {1}},
                      BrushFault{"ThirdOnce", 0, 3, FailMode::Once, {3}},
                      BrushFault{"CountedFromTheFaultNotFromLoad", 3, 2, FailMode::Once, {2}},
                      BrushFault{"SecondFromThenOn", 0, 2, FailMode::FromThenOn, {2, 3, 4}},
                      BrushFault{"FirstFromThenOn", 1, 1, FailMode::FromThenOn, {1, 2, 3, 4}},
                      BrushFault{"BeyondTheCallsMade", 0, 5, FailMode::FromThenOn, {}}),
    RowName());

// With FromThenOn from call 1, the first two cycles fail. After clearFaults the third cycle makes
// its brush, giving one object. The failure records stay; only clearCalls empties them.
TEST_F(FaultTest, ClearingFaultsLetsTheNextCallsWork) {
    load(fixturePath("host_fixture800.gau"));
    host.installGauge();
    ASSERT_TRUE(host.failCall("CreateSolidBrush", 1, FailMode::FromThenOn));
    host.cycle();
    host.cycle();
    host.clearFaults();
    host.cycle();
    EXPECT_EQ(failedCallNumbers(host, "CreateSolidBrush"), (std::vector<int>{1, 2}));
    EXPECT_EQ(objectsMadeBy(host, "CreateSolidBrush"), 1);
}

// On its own, FromThenOn from call 1 would fail all three cycles. Because the second fault
// replaces it, only call 2 fails.
TEST_F(FaultTest, ALaterFaultOfTheSameRoutineReplacesTheEarlierOne) {
    load(fixturePath("host_fixture800.gau"));
    host.installGauge();
    ASSERT_TRUE(host.failCall("CreateSolidBrush", 1, FailMode::FromThenOn));
    ASSERT_TRUE(host.failCall("CreateSolidBrush", 2, FailMode::Once));
    for (int i = 0; i < 3; ++i) host.cycle();
    EXPECT_EQ(failedCallNumbers(host, "CreateSolidBrush"), (std::vector<int>{2}));
}

// --- The ledger and the module's error paths ----------------------------------------------------

TEST_F(FaultTest, AFailedCreateIsNoObjectInTheLedger) {
    // The pen is made during set-up, so its fault has to be set before installGauge.
    load(fixturePath("host_fixture800.gau"));
    ASSERT_TRUE(host.failCall("CreatePen", 1));
    host.installGauge();  // the second set-up event makes the pen
    EXPECT_EQ(host.gdiCallCount("CreatePen"), 1);
    EXPECT_EQ(objectsMadeBy(host, "CreatePen"), 0);
    // The failed pen left no entry, so nothing is alive.
    EXPECT_EQ(host.liveGdiObjects(), 0);
    EXPECT_EQ(failedCallNumbers(host, "CreatePen"), (std::vector<int>{1}));
    // A failed delete leaves its object alive, and the ledger says so.
    host.cycle();
    // Fails the DC delete in the next cycle, so the DC that cycle makes is never released.
    ASSERT_TRUE(host.failCall("DeleteDC", 1));
    host.cycle();
    EXPECT_EQ(host.liveGdiObjects(), 1);
    // The last ledger entry is that DC, with no delete counted against it.
    ASSERT_EQ(host.gdiObjects().back().type, "dc");
    EXPECT_EQ(host.gdiObjects().back().deletes, 0);
    // The ledger keeps it alive; the DC itself is released here, where the module could not.
    expectLiveGdiObjects(1);
    // The handle is released directly through GDI rather than through the host. The ledger still
    // counts it as alive, matching what expectLiveGdiObjects checked just above.
    DeleteDC(reinterpret_cast<HDC>(host.gdiObjects().back().handle));
}

TEST_F(FaultTest, AFailedWindowLookUpGivesTheMessageBoxNoOwnerOnce) {
    load(fixturePath("host_fixture800.gau"));
    host.installGauge();
    // Once by default: only the first message-box event loses its owner window.
    ASSERT_TRUE(host.failCall("FindWindowA", 1));
    host.event(fixture::EventMessageBox);
    host.event(fixture::EventMessageBox);
    ASSERT_EQ(host.findWindowCalls().size(), 2u);
    EXPECT_TRUE(host.findWindowCalls()[0].failed);
    EXPECT_FALSE(host.findWindowCalls()[1].failed);
    ASSERT_EQ(host.messageBoxes().size(), 2u);
    // A failed look-up leaves the box without an owner. The next look-up works and yields the
    // host's fake main window.
    EXPECT_EQ(host.messageBoxes()[0].owner, nullptr);
    EXPECT_EQ(host.messageBoxes()[1].owner, host.fakeMainWindow());
}

// The call log holds every record in the order the calls were made, each naming the gauge;
// the host's lists of one kind of record are views of it.
TEST_F(FaultTest, TheCallLogKeepsEveryRecordInOrderNamingTheGauge) {
    load(fixturePath("host_fixture800.gau"));
    host.installGauge();
    // Clears what set-up logged, so only the two events below are in the log.
    host.clearCalls();
    ASSERT_TRUE(host.failCall("FindWindowA", 1));
    host.event(fixture::EventMessageBox);
    host.event(fixture::EventMessageBox);

    const CallLog& log = host.callLog();
    std::vector<CallKind> kinds;
    for (const LoggedCall& entry : log.entries()) {
        EXPECT_EQ(entry.gauge, host.gaugeLabel());
        // Service entries are left out of the comparison; only the kinds listed below are checked
        // for order.
        if (entry.kind != CallKind::Service) kinds.push_back(entry.kind);
    }
    // The injected-failure record comes before the FindWindow record it concerns, and each event
    // comes before the calls it caused.
    const std::vector<CallKind> expected = {
        CallKind::Event, CallKind::InjectedFailure, CallKind::FindWindow, CallKind::MessageBox,
        CallKind::Event, CallKind::FindWindow,      CallKind::MessageBox};
    EXPECT_EQ(kinds, expected);
    // Comparing addresses shows each typed list is the log's own storage, not a separate copy.
    EXPECT_EQ(&log.all<MessageBoxCall>(), &host.messageBoxes());
    EXPECT_EQ(&log.all<FindWindowCall>(), &host.findWindowCalls());
    EXPECT_EQ(&log.all<EventCall>(), &host.eventCalls());

    // The log file's lines: the event with what it returned, before the calls it made.
    const std::string text = log.text();
    // Each find gives the first occurrence of its line. The event line is checked to come before
    // the failure line, and the failure line before the box line.
    const size_t event = text.find("host:Event 0x00000048 -> ");
    const size_t failure = text.find("failed on purpose: FindWindowA, call 1\n");
    const size_t box = text.find("message box \"");
    ASSERT_NE(event, std::string::npos) << text;
    ASSERT_NE(failure, std::string::npos) << text;
    ASSERT_NE(box, std::string::npos) << text;
    EXPECT_LT(event, failure);
    EXPECT_LT(failure, box);
    // clearCalls empties both the log and the views drawn from it.
    host.clearCalls();
    EXPECT_TRUE(host.callLog().entries().empty());
    EXPECT_TRUE(host.messageBoxes().empty());
}

TEST_F(FaultTest, AFailedMessageBoxAnswers0) {
    load(fixturePath("host_fixture800.gau"));
    host.installGauge();
    ASSERT_TRUE(host.failCall("MessageBoxA", 1));
    host.event(fixture::EventMessageBox);
    // The failed box is still recorded as a call.
    ASSERT_EQ(host.messageBoxes().size(), 1u);
    const auto* probe =
        reinterpret_cast<const fixture::Probe*>(GetProcAddress(host.module(), "FixtureProbe"));
    // The module stored the answer it got in its exported FixtureProbe record; a failed box
    // answers 0.
    EXPECT_EQ(probe->messageBoxResult, 0);
}

// A forwarded routine that fails answers the module without running, with the module's stack
// as it was: the module goes on measuring and reads what the real routine would have left.
TEST_F(FaultTest, AFailedMeasureAnswersFalseAndWritesNothing) {
    // The parameter text is what the module measures.
    load(fixturePath("host_fixture_files.gau"), "MAP RANGE");
    host.installGauge();
    ASSERT_TRUE(host.failCall("GetTextExtentPoint32A", 1));
    host.event(fixture::EventMeasureText);
    EXPECT_EQ(filesProbe().measured, 0);
    // -1 is the value the module's extent held before the call; it stays untouched because the
    // failed routine never ran.
    EXPECT_EQ(filesProbe().extent[0], -1);
    EXPECT_EQ(filesProbe().extent[1], -1);
    // The fault was Once, so the second measurement reaches the real routine and fills in the
    // extent.
    host.event(fixture::EventMeasureText);
    EXPECT_NE(filesProbe().measured, 0);
    EXPECT_GT(filesProbe().extent[0], 0);
    EXPECT_GT(filesProbe().extent[1], 0);
    // Both calls are counted, the failed one included.
    EXPECT_EQ(host.gdiCallCount("GetTextExtentPoint32A"), 2);
    EXPECT_EQ(host.liveGdiObjects(), 0);
}

// The traffic map's set-up finds the main window, makes its ring pen and measures with its map
// font. Whatever of that fails, it lives on: it draws, releases what it made and unloads cleanly.
struct SetupFault {
    const char* routine;
    int nth;
    FailMode mode;
    // Pens the set-up is expected to have made after the fault.
    int pensMade;
    // Fonts the set-up is expected to have made after the fault.
    int fontsMade;
};

class VistrakSetupFaultTest : public FaultTest, public ::testing::WithParamInterface<SetupFault> {};

TEST_P(VistrakSetupFaultTest, LeavesTheGaugeWorkingAndNothingBehind) {
    const SetupFault& row = GetParam();
    load(modulePath("vistrak"));
    // The routines listed run during set-up, so the fault has to be in place before installGauge.
    ASSERT_TRUE(host.failCall(row.routine, row.nth, row.mode));
    host.installGauge();
    // The host's notes are printed if no failure was recorded.
    EXPECT_EQ(failedCallNumbers(host, row.routine).empty(), false) << joined(host.notes());
    EXPECT_EQ(objectsMadeBy(host, "CreatePen"), row.pensMade);
    EXPECT_EQ(objectsMadeBy(host, "CreateFontIndirectA"), row.fontsMade);
    host.cycle();
    host.cycle();
    host.killGauge();
    // Whatever set-up managed to make has been released by the time the gauge is killed.
    EXPECT_EQ(host.liveGdiObjects(), 0);
}

// Measuring fails FromThenOn, so every measurement in set-up fails, not only the first. The other
// routines fail once.
INSTANTIATE_TEST_SUITE_P(
    Routines, VistrakSetupFaultTest,
    ::testing::Values(SetupFault{"CreatePen", 1, FailMode::Once, 0, 1},
                      SetupFault{"CreateFontIndirectA", 1, FailMode::Once, 1, 0},
                      SetupFault{"FindWindowA", 1, FailMode::Once, 1, 1},
                      SetupFault{"GetTextExtentPoint32A", 1, FailMode::FromThenOn, 1, 1},
                      SetupFault{"SelectObject", 1, FailMode::Once, 1, 1}),
    [](const ::testing::TestParamInfo<SetupFault>& info) {
        return std::string(info.param.routine);
    });

// --- Files ---------------------------------------------------------------------------------------

struct FileCase {
    const char* name;
    uint32_t event;
    bool fileThere;       // the file exists before the event
    // Named routine for the failure; null means the open runs for real.
    const char* fault;    // routine failed on its first call, or null
    const char* routine;  // what the record names
    // The mode as the record spells it: the CRT mode string, or the access and creation flags for
    // CreateFileA.
    const char* mode;
    bool opened;
    // errno for fopen and _wfopen, GetLastError for CreateFileA; 0 when the open worked.
    int errorNumber;  // errno or last error after a failure
};

class FileOpenTest : public FaultTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FileOpenTest, RecordsTheOpenAndFailsItOnDemand) {
    const FileCase& row = GetParam();
    // Each row gets its own file name, and any leftover file is removed so that fileThere alone
    // decides whether the file exists.
    const std::string path = tempFile(std::string("host_fault_") + row.name + ".txt");
    DeleteFileA(path.c_str());
    if (row.fileThere) std::ofstream(path) << "already here\n";
    // The module is given the file's path as its parameter text.
    load(fixturePath("host_fixture_files.gau"), path);
    host.installGauge();
    // The fault is set after set-up, so call 1 is the open made by this row's event.
    if (row.fault) {
        ASSERT_TRUE(host.failCall(row.fault, 1));
    }

    host.event(row.event);
    EXPECT_EQ(filesProbe().opened, row.opened ? 1u : 0u);
    EXPECT_EQ(filesProbe().errorNumber, row.errorNumber);
    // Exactly one open is expected to be recorded.
    ASSERT_EQ(host.fileOpens().size(), 1u);
    const FileOpenRecord& open = host.fileOpens()[0];
    EXPECT_EQ(open.routine, row.routine);
    EXPECT_EQ(open.path, path);
    EXPECT_EQ(open.fullPath, path);
    EXPECT_EQ(open.mode, row.mode);
    EXPECT_EQ(open.succeeded, row.opened);
    // A write that was refused leaves no file; one that worked wrote what the module wrote.
    if (row.event == fixture::EventWriteFile || row.event == fixture::EventOpenHandleToWrite) {
        EXPECT_EQ(fileExists(path), row.opened || row.fileThere);
    }
    DeleteFileA(path.c_str());
}

// ReadOfAMissingFileFailsForReal has no fault: the real open fails and is still recorded as not
// succeeded, with ENOENT.
INSTANTIATE_TEST_SUITE_P(
    Opens, FileOpenTest,
    ::testing::Values(
        FileCase{"WriteWorks", fixture::EventWriteFile, false, nullptr, "fopen", "w+", true, 0},
        FileCase{"WriteFailsRefused", fixture::EventWriteFile, false, "fopen", "fopen", "w+", false,
                 EACCES},
        FileCase{"ReadWorks", fixture::EventReadFile, true, nullptr, "fopen", "r", true, 0},
        FileCase{"ReadOfAMissingFileFailsForReal", fixture::EventReadFile, false, nullptr, "fopen",
                 "r", false, ENOENT},
        FileCase{"ReadFailsAsMissing", fixture::EventReadFile, true, "fopen", "fopen", "r", false,
                 ENOENT},
        FileCase{"WideReadWorks", fixture::EventReadFileWide, true, nullptr, "_wfopen", "r", true,
                 0},
        FileCase{"WideReadFailsAsMissing", fixture::EventReadFileWide, true, "_wfopen", "_wfopen",
                 "r", false, ENOENT},
        FileCase{"HandleReadWorks", fixture::EventOpenHandleToRead, true, nullptr, "CreateFileA",
                 "GENERIC_READ OPEN_EXISTING", true, 0},
        FileCase{"HandleReadFailsAsMissing", fixture::EventOpenHandleToRead, true, "CreateFileA",
                 "CreateFileA", "GENERIC_READ OPEN_EXISTING", false, ERROR_FILE_NOT_FOUND},
        FileCase{"HandleWriteFailsRefused", fixture::EventOpenHandleToWrite, false, "CreateFileA",
                 "CreateFileA", "GENERIC_WRITE CREATE_ALWAYS", false, ERROR_ACCESS_DENIED}),
    RowName());

TEST_F(FaultTest, AWrittenFileHoldsWhatTheModuleWroteThroughTheRecordedOpen) {
    const std::string path = tempFile("host_fault_lines.txt");
    DeleteFileA(path.c_str());
    load(fixturePath("host_fixture_files.gau"), path);
    host.installGauge();
    // The fault is Once, on the second fopen, so the first write works and the second is refused.
    ASSERT_TRUE(host.failCall("fopen", 2));
    host.event(fixture::EventWriteFile);
    host.event(fixture::EventWriteFile);  // refused: the first file stays as it was
    std::ifstream in(path);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // Only the first event's output appears; the refused open wrote nothing to the file.
    EXPECT_EQ(text, "first line\nsecond line 2\n");
    ASSERT_EQ(host.fileOpens().size(), 2u);
    EXPECT_TRUE(host.fileOpens()[0].succeeded);
    EXPECT_FALSE(host.fileOpens()[1].succeeded);
    // clearCalls also empties the file-open and injected-failure records.
    host.clearCalls();
    EXPECT_TRUE(host.fileOpens().empty());
    EXPECT_TRUE(host.injectedFailures().empty());
    // The stream is closed before the delete, so the delete is not blocked by a file that is still
    // open.
    in.close();
    DeleteFileA(path.c_str());
}

// --- panelhost.exe --fail ----------------------------------------------------------------------

struct FaultOption {
    const char* name;
    std::vector<std::string> args;
    // Text the error message must contain; null means the arguments are accepted.
    const char* inMessage;  // null: accepted
};

class FailOptionTest : public ::testing::TestWithParam<FaultOption> {};

TEST_P(FailOptionTest, ParsesRoutineCountAndMode) {
    CommandLine line;
    std::string error;
    const bool accepted = parseCommandLine(GetParam().args, line, error);
    EXPECT_EQ(accepted, GetParam().inMessage == nullptr) << error;
    if (GetParam().inMessage) {
        // Only a substring is checked, so the rest of the message can change freely.
        EXPECT_NE(error.find(GetParam().inMessage), std::string::npos) << error;
    }
}

// A value reads routine:count with at most one trailing plus for FromThenOn. The count must be a
// number of at least 1, and the routine must not be empty.
INSTANTIATE_TEST_SUITE_P(
    Arguments, FailOptionTest,
    ::testing::Values(
        FaultOption{"Once", {"m.gau", "--fail", "CreatePen:1"}, nullptr},
        FaultOption{"FromThenOn", {"m.gau", "--fail", "fopen:3+"}, nullptr},
        FaultOption{"NoCount", {"m.gau", "--fail", "CreatePen"}, "--fail CreatePen"},
        FaultOption{"CountZero", {"m.gau", "--fail", "CreatePen:0"}, "--fail CreatePen:0"},
        FaultOption{"NegativeCount", {"m.gau", "--fail", "CreatePen:-1"}, "--fail CreatePen:-1"},
        FaultOption{"PlusWithoutCount", {"m.gau", "--fail", "CreatePen:+"}, "--fail CreatePen:+"},
        FaultOption{"TwoPluses", {"m.gau", "--fail", "CreatePen:1++"}, "--fail CreatePen:1++"},
        FaultOption{"NoRoutine", {"m.gau", "--fail", ":1"}, "--fail :1"},
        FaultOption{"NoValue", {"m.gau", "--fail"}, "--fail needs a value"}),
    RowName());

// Repeated --fail options add up in the order given; they do not replace one another.
TEST(FailOptionTest, KeepsEveryFaultInOrder) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(
        parseCommandLine({"m.gau", "--fail", "CreatePen:2", "--fail", "fopen:1+"}, line, error));
    ASSERT_EQ(line.faults.size(), 2u);
    EXPECT_EQ(line.faults[0].routine, "CreatePen");
    EXPECT_EQ(line.faults[0].nth, 2);
    EXPECT_FALSE(line.faults[0].fromThenOn);
    EXPECT_EQ(line.faults[1].routine, "fopen");
    EXPECT_EQ(line.faults[1].nth, 1);
    EXPECT_TRUE(line.faults[1].fromThenOn);
}

struct FaultRun {
    const char* name;
    const char* arguments;
    // Expected exit code of panelhost.exe.
    DWORD status;
    // Text its output must contain; null means the output is not checked.
    const char* inOutput;
};

class FailOptionRunTest : public ::testing::TestWithParam<FaultRun> {};

TEST_P(FailOptionRunTest, FailsTheCallsNamedAndSaysSo) {
    // The path is quoted so that it stays one argument if it holds spaces.
    const std::string module = "\"" + windowsPath(fixturePath("host_fixture800.gau")) + "\" ";
    const ProgramRun run = runPanelHost(module + GetParam().arguments);
    EXPECT_EQ(run.status, GetParam().status) << run.output;
    if (GetParam().inOutput) {
        EXPECT_NE(run.output.find(GetParam().inOutput), std::string::npos) << run.output;
    }
}

// For BrushFromTheSecond, three cycles make brush calls 1 to 3, and from 2 on calls 2 and 3 fail,
// so call 3's line appears. NotReached exits 0 because one cycle never reaches call 5.
// UnknownRoutine exits 1.
INSTANTIATE_TEST_SUITE_P(
    Runs, FailOptionRunTest,
    ::testing::Values(FaultRun{"PenOnce", "--fail CreatePen:1 --cycles 1", 0,
                               "failed on purpose: CreatePen, call 1\n"},
                      FaultRun{"BrushFromTheSecond", "--fail CreateSolidBrush:2+ --cycles 3", 0,
                               "failed on purpose: CreateSolidBrush, call 3\n"},
                      FaultRun{"NotReached", "--fail CreateSolidBrush:5 --cycles 1", 0, nullptr},
                      FaultRun{"UnknownRoutine", "--fail NoSuchRoutine:1 --cycles 1", 1, nullptr}),
    RowName());

// --- Fonts ---------------------------------------------------------------------------------

// What Wine draws for a face asked for by name, the way the host draws a string element: the
// family named inside the font file it chose, and the width of a line of text in it.
struct DrawnFont {
    // Family named inside the font file that was chosen; empty if the outline metrics could not be
    // read.
    std::string family;
    int lineWidth = 0;
    int height = 0;
};

// Makes a font the way the host does for a string element, then reads back what was chosen.
// Everything it creates is released before it returns.
DrawnFont drawnFont(const char* face, int height) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font =
        CreateFontA(height, 0, 0, 0, 400, FALSE, FALSE, FALSE, 1, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
    HGDIOBJ previous = SelectObject(dc, font);
    DrawnFont drawn;
    // The first call, with no buffer, returns the size needed; the second fills it. A size of 0
    // (no outline metrics) leaves family empty.
    std::vector<char> metrics(GetOutlineTextMetricsA(dc, 0, nullptr));
    auto* outline = reinterpret_cast<OUTLINETEXTMETRICA*>(metrics.data());
    if (!metrics.empty() && GetOutlineTextMetricsA(dc, static_cast<UINT>(metrics.size()), outline))
        drawn.family = metrics.data() + reinterpret_cast<uintptr_t>(outline->otmpFamilyName);
    const char line[] = "SHOW ON GROUND  MAP RANGE: 100.0 NM  0123456789";
    SIZE extent{};
    // sizeof includes the terminating zero, so one is taken off the length.
    GetTextExtentPoint32A(dc, line, sizeof line - 1, &extent);
    drawn.lineWidth = extent.cx;
    drawn.height = extent.cy;
    // The old object is put back before the font is deleted, so the font is no longer selected
    // when it is deleted.
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
    return drawn;
}

struct FontCase {
    const char* asked;
    int height;
    const char* drawnWith;
};

class FontReplacementTest : public ::testing::TestWithParam<FontCase> {};

TEST_P(FontReplacementTest, TheGaugesFacesAreDrawnWithTheirReplacements) {
    const FontCase& row = GetParam();
    const DrawnFont asked = drawnFont(row.asked, row.height);
    const DrawnFont replacement = drawnFont(row.drawnWith, row.height);
    // The replacement's own name must come back, which shows it is installed.
    EXPECT_EQ(replacement.family, row.drawnWith) << "the replacement itself is installed";
    // Wine reports the name asked for, so the text itself tells which font drew it.
    EXPECT_EQ(asked.lineWidth, replacement.lineWidth);
    // The extent's height is compared with the height requested in CreateFontA.
    EXPECT_EQ(asked.height, row.height) << "the font is scaled to the height asked for";
}

INSTANTIATE_TEST_SUITE_P(Faces, FontReplacementTest,
                         ::testing::Values(FontCase{"Arial", 6, "Liberation Sans"},
                                           FontCase{"Courier New", 11, "Liberation Mono"},
                                           FontCase{"Small Fonts", 12, "Liberation Sans Narrow"}),
                         [](const ::testing::TestParamInfo<FontCase>& info) {
                             return testNameOf(info.param.asked);
                         });

// Uses the same face and height as the Arial row above, measured in a memory DC.
int captionWidth(const std::string& text) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFontA(6, 0, 0, 0, 400, FALSE, FALSE, FALSE, 1, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, "Arial");
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, previous);
    DeleteObject(font);
    DeleteDC(dc);
    return extent.cx;
}

// The lamp caption rows: 126 pixels from x 134, the left label before the lamp at x 203.
class LampCaptionTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LampCaptionTest, FitsItsBoxAndItsLeftLabelEndsBeforeTheLamp) {
    // The left label is the text before the first double space. "SHOW ON GROUND     MAP NORTH"
    // gives "SHOW ON GROUND", but "SHOW  DISABLED     AUTO TUNE" gives just "SHOW". A row with no
    // double space would be taken whole.
    const std::string row = GetParam();
    const std::string left = row.substr(0, row.find("  "));
    const int boxLeft = 134, boxWidth = 126, leftLamp = 203;
    EXPECT_LE(captionWidth(row), boxWidth) << row;
    // The left label starts at x 134, so it must measure under 69 pixels to end before the lamp at
    // 203.
    EXPECT_LT(boxLeft + captionWidth(left), leftLamp) << left;
}

INSTANTIATE_TEST_SUITE_P(Rows, LampCaptionTest,
                         ::testing::Values("SHOW ON GROUND     MAP NORTH",
                                           "SHOW  DISABLED     AUTO TUNE",
                                           "SHOW  ONLY  ID     AC ON FRQ"),
                         TextName());

}  // namespace
