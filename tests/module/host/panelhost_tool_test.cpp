// panelhost.exe as a panel builder meets it: file names in any script, one line per file written,
// outputs checked before the run, frame numbers that sort, the files a gauge opened, the system's
// words for a Windows error, and what a click that reaches no routine hit instead.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "command_line.h"
#include "host_paths.h"
#include "panelhost_program.h"
#include "system_message.h"
#include "table_rows.h"
#include "temporary_folder.h"
#include "wide_text.h"

using namespace panelhost;
using namespace moduletest;

namespace {

// Drives the panelhost program as a separate process through runPanelHost and judges it only by
// exit status, combined output and the files it leaves behind. It covers frame numbering, one
// "wrote" line per written file, output paths checked before any cycle runs, UTF-8 paths outside
// the code page, system error text, verbose file-open lines, missed clicks and the help text. Most
// runs use a fresh TemporaryFolder as working folder, so relative output names land there.
// Fixture610 is a prebuilt fixture module several runs load, and builtModule names modules from
// the build tree.
const std::string Fixture610 = std::string(FIXTURE_DIR) + "/host_fixture610.gau";

// Joins MODULE_DIR, the name and a .gau suffix, then converts the result to a Windows path,
// because it is spliced into a panelhost command line and passed to CopyFileW.
std::string builtModule(const std::string& name) {
    return windowsPath(std::string(MODULE_DIR) + "/" + name + ".gau");
}

// Counts every match, overlapping ones included, because the search restarts one character after
// each hit; for example "aa" is found twice in "aaa". Tests expect a count of 1 to catch a line
// printed twice as well as a line never printed.
size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Uses the wide API because the paths checked here hold characters the ANSI code page cannot
// carry.
bool existsWide(const std::string& utf8Path) {
    return GetFileAttributesW(wideOf(utf8Path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// --- Frame numbers ---------------------------------------------------------------------------

struct FrameCase {
    const char* name;
    // The arguments as separate strings, in the order the program receives them, without the
    // program name.
    std::vector<std::string> arguments;
    // Frames over the whole run: 7 cycles with a frame every 2 give frames at cycles 2, 4 and 6,
    // so 3.
    uint32_t frames;
    const char* firstFrame;
    const char* lastFrame;
};

class FrameNumberTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(FrameNumberTest, PadsToTheLastFrameSoThatNamesSortLikeNumbers) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(parseCommandLine(GetParam().arguments, line, error)) << error;
    const uint32_t frames = frameCount(line);
    EXPECT_EQ(frames, GetParam().frames);
    // Digits for the widest frame number, never fewer than four: 9999 needs four, 10000 five and
    // 1000000 seven, so that names such as f-0002 and f-0010 sort in frame order.
    const int digits = frameDigits(frames);
    EXPECT_EQ(frameFileName("f-", 1, digits), GetParam().firstFrame);
    EXPECT_EQ(frameFileName("f-", frames, digits), GetParam().lastFrame);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, FrameNumberTest,
    ::testing::Values(
        FrameCase{"FewFramesKeepFourDigits",
                  {"m.gau", "--png-every", "2", "f-", "--cycles", "7"},
                  3,
                  "f-0001.png",
                  "f-0003.png"},
        FrameCase{"ExactlyNineThousandNineHundredNinetyNine",
                  {"m.gau", "--png-every", "1", "f-", "--cycles", "9999"},
                  9999,
                  "f-0001.png",
                  "f-9999.png"},
        // Frames are counted over every --cycles action of the run.
        FrameCase{"TenThousandOverTwoActionsTakeFive",
                  {"m.gau", "--cycles", "5000", "--png-every", "1", "f-", "--cycles", "5000"},
                  10000,
                  "f-00001.png",
                  "f-10000.png"},
        FrameCase{"AMillionTakeSeven",
                  {"m.gau",    "--png-every", "1",        "f-",     "--cycles", "100000",
                   "--cycles", "100000",      "--cycles", "100000", "--cycles", "100000",
                   "--cycles", "100000",      "--cycles", "100000", "--cycles", "100000",
                   "--cycles", "100000",      "--cycles", "100000", "--cycles", "100000"},
                  1000000,
                  "f-0000001.png",
                  "f-1000000.png"}),
    RowName());

// --- Files written ---------------------------------------------------------------------------

TEST(PanelHostToolTest, NamesEveryFileItWroteOnALineOfItsOwn) {
    // Four cycles with a frame every second cycle give exactly two frames, so with the final
    // picture and the log the run writes four files.
    TemporaryFolder folder;
    const ProgramRun run = runPanelHost(Fixture610 +
                                            " --png-every 2 frame- --cycles 4 --png last.png "
                                            "--log calls.txt",
                                        folder.path());
    ASSERT_EQ(run.status, 0u) << run.output;
    for (const char* file : {"frame-0001.png", "frame-0002.png", "last.png", "calls.txt"}) {
        EXPECT_EQ(occurrences(run.output, std::string("wrote ") + file + "\n"), 1u)
            << file << " in:\n"
            << run.output;
        EXPECT_TRUE(folder.exists(file)) << file;
    }
    // No fifth "wrote" line may appear, for example for a file that was not actually written.
    EXPECT_EQ(occurrences(run.output, "wrote "), 4u) << run.output;
}

// Today's frames go into a folder that cannot be written: one message, before anything is drawn.
TEST(PanelHostToolTest, FramesIntoAMissingFolderStopTheRunBeforeTheGaugeIsDriven) {
    TemporaryFolder folder;
    const ProgramRun run = runPanelHost(
        Fixture610 + " --png-every 1 missing\\frame- --cycles 5 --png after.png", folder.path());
    // Status 4 sets an unwritable output apart from the status 2 that the load failures below
    // produce.
    EXPECT_EQ(run.status, 4u) << run.output;
    EXPECT_EQ(occurrences(run.output, "cannot write"), 1u) << run.output;
    // The message names the first frame, frame-0001, together with the C library's text for a
    // missing path, which shows the path was checked before any frame was due.
    EXPECT_NE(run.output.find("panelhost: cannot write missing\\frame-0001.png: No such file or "
                              "directory"),
              std::string::npos)
        << run.output;
    // after.png would be written only after the cycles, so its absence shows no cycle ran.
    EXPECT_FALSE(folder.exists("after.png")) << "the gauge was driven";
}

// --- Wide names ------------------------------------------------------------------------------

// A folder whose name is outside any single-byte code page: "パネル表示" (panel display).
const wchar_t* const JapaneseName = L"\u30D1\u30CD\u30EB\u8868\u793A";

TEST(PanelHostToolTest, TakesAModuleAScenarioAndAPictureInAFolderNamedInJapanese) {
    TemporaryFolder outer;
    // Paths are kept as UTF-8 strings and converted with wideOf at each Windows call.
    const std::string folder = outer.path() + "\\" + utf8Of(JapaneseName);
    ASSERT_TRUE(CreateDirectoryW(wideOf(folder).c_str(), nullptr));
    const std::string module = folder + "\\" + utf8Of(JapaneseName) + ".gau";
    const std::string scenario = folder + "\\" + utf8Of(L"\u7A7A") + ".json";  // "sky"
    ASSERT_TRUE(CopyFileW(wideOf(builtModule("vistrak")).c_str(), wideOf(module).c_str(), FALSE));
    ASSERT_TRUE(
        CopyFileW(wideOf(windowsPath(std::string(SCENARIO_DIR) + "/lively-airport.json")).c_str(),
                  wideOf(scenario).c_str(), FALSE));
    const std::string picture = folder + "\\" + utf8Of(L"\u5730\u56F3") + ".png";  // "map"
    const std::string log = folder + "\\" + utf8Of(L"\u8A18\u9332") + ".txt";      // "record"

    // Each path is quoted as one argument; the working folder is the outer folder, while every
    // file named sits in the Japanese-named folder.
    const ProgramRun run =
        runPanelHost("\"" + module + "\" --scenario \"" + scenario + "\" --cycles 2 --png \"" +
                         picture + "\" --log \"" + log + "\"",
                     outer.path());
    ASSERT_EQ(run.status, 0u) << run.output;
    // The "wrote" line must repeat the picture's full UTF-8 path unchanged, so the program's
    // output keeps characters outside the code page.
    EXPECT_NE(run.output.find("wrote " + picture + "\n"), std::string::npos) << run.output;
    EXPECT_TRUE(existsWide(picture));
    EXPECT_TRUE(existsWide(log));
    // The scenario was read: the map has its aircraft and asked for their names.
    std::FILE* in = _wfopen(wideOf(log).c_str(), L"rb");
    ASSERT_NE(in, nullptr);
    std::string calls;
    char chunk[4096];
    // Reads the whole log in chunks of 4096 bytes; _wfopen is needed because the name cannot pass
    // through the narrow fopen.
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) calls.append(chunk, got);
    std::fclose(in);
    EXPECT_NE(calls.find("PlotElements"), std::string::npos);
}

TEST(PanelHostToolTest, AMissingModuleInAJapaneseFolderIsNamedInFull) {
    TemporaryFolder outer;
    const std::string module = outer.path() + "\\" + utf8Of(JapaneseName) + "\\none.gau";
    // Runs without a working folder; the path is absolute, and neither the Japanese folder nor the
    // module exists.
    const ProgramRun run = runPanelHost("\"" + module + "\" --cycles 1");
    EXPECT_EQ(run.status, 2u);
    // The complaint must carry the full path, Japanese part included, exactly as given.
    EXPECT_NE(run.output.find(module + ": no such file"), std::string::npos) << run.output;
}

// --- The system's words ----------------------------------------------------------------------

TEST(PanelHostToolTest, AFileThatIsNoLibraryIsReportedInTheSystemsWordsWithTheCode) {
    TemporaryFolder folder;
    // A text file with the module suffix, so loading it as a library fails with Windows error 193,
    // the bad executable format.
    ASSERT_TRUE(folder.write("notes.gau", "not a library, just text\r\n"));
    const ProgramRun run = runPanelHost("notes.gau --cycles 1", folder.path());
    EXPECT_EQ(run.status, 2u);
    const std::string lead = "notes.gau: cannot be loaded as a Windows library: ";
    const size_t at = run.output.find(lead);
    ASSERT_NE(at, std::string::npos) << run.output;
    const std::string rest = run.output.substr(at + lead.size());
    const size_t code = rest.find(" (error 193)");
    ASSERT_NE(code, std::string::npos) << run.output;
    // More than three characters before " (error 193)" means some system text was printed, not
    // just the code.
    EXPECT_GT(code, 3u) << "the system's words come before the code: " << run.output;
}

struct SystemCode {
    const char* name;
    bool exception;  // an exception or process status rather than a last-error code
    uint32_t code;
    // The exact tail expected: "(error N)" in decimal for last-error codes, eight hex digits for
    // exception and process statuses.
    const char* ending;
};

class SystemMessageTest : public ::testing::TestWithParam<SystemCode> {};

TEST_P(SystemMessageTest, PutsTheSystemsWordsBeforeTheCode) {
    const SystemCode& row = GetParam();
    const std::string text = row.exception ? statusMessage(row.code) : systemMessage(row.code);
    const std::string ending = row.ending;
    // Requires more than three characters before the ending, so the text is more than the code
    // alone.
    ASSERT_GT(text.size(), ending.size() + 3) << text;
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending) << text;
    EXPECT_NE(text[0], '(') << text;
    // No fallback wording, no line break and no unfilled %1 insert, so the message fits inside one
    // line of the program's output.
    EXPECT_EQ(text.find("unknown"), std::string::npos) << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    EXPECT_EQ(text.find("%1"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SystemMessageTest,
    ::testing::Values(SystemCode{"FileNotFound", false, 2, " (error 2)"},
                      SystemCode{"BadExeFormat", false, 193, " (error 193)"},
                      SystemCode{"NoAccess", false, 998, " (error 998)"},
                      SystemCode{"AccessViolation", true, 0xC0000005, " (0xC0000005)"},
                      SystemCode{"Breakpoint", true, 0x80000003, " (0x80000003)"}),
    RowName());

TEST(SystemMessageTest, AnOrdinaryExitStatusIsItsNumber) {
    // A value that is no exception status is given as a plain number.
    EXPECT_EQ(statusMessage(6), "status 6");
}

// --- Files the gauge opened --------------------------------------------------------------------

struct LimitsFileCase {
    const char* name;
    // Whether the test writes Gauges\drelvarimon.ini before the run.
    bool present;
    // How the expected file line ends: "opened" when the file exists, "not opened" when it does
    // not.
    const char* outcome;
};

class LimitsFileOpenTest : public ::testing::TestWithParam<LimitsFileCase> {};

TEST_P(LimitsFileOpenTest, TheLogAndVerboseNameTheLimitsFileTheEngineGaugeOpened) {
    TemporaryFolder folder;
    // The Gauges folder exists in both cases, so only the file itself differs.
    ASSERT_TRUE(folder.makeFolder("Gauges"));
    if (GetParam().present) {
        ASSERT_TRUE(folder.write("Gauges\\drelvarimon.ini", "cht=450\r\n"));
    }
    const ProgramRun run = runPanelHost(
        builtModule("varimon") + " --cycles 1 --verbose --log calls.txt", folder.path());
    ASSERT_EQ(run.status, 0u) << run.output;
    // The expected line shows the path the gauge asked for and the full path it resolved to; here
    // both are the same absolute path.
    const std::string asked = folder.pathOf("Gauges\\drelvarimon.ini");
    const std::string line = "file: CreateFileA \"" + asked +
                             "\" GENERIC_READ OPEN_EXISTING, full path \"" + asked +
                             "\": " + GetParam().outcome + "\n";
    // With --verbose the line must appear exactly once on the output and once in the log.
    EXPECT_EQ(occurrences(run.output, line), 1u) << line << "in:\n" << run.output;
    std::string log;
    ASSERT_TRUE(folder.read("calls.txt", log));
    EXPECT_EQ(occurrences(log, line), 1u) << log;
    // In its place: read at install, before the first drawing.
    EXPECT_LT(log.find(line), log.find("PlotElements")) << log;

    // The same run without --verbose must print no file line at all.
    const ProgramRun quiet = runPanelHost(builtModule("varimon") + " --cycles 1", folder.path());
    EXPECT_EQ(quiet.output.find("file: "), std::string::npos) << quiet.output;
}

INSTANTIATE_TEST_SUITE_P(Files, LimitsFileOpenTest,
                         ::testing::Values(LimitsFileCase{"Present", true, "opened"},
                                           LimitsFileCase{"Missing", false, "not opened"}),
                         RowName());

// --- Clicks that reach no routine --------------------------------------------------------------

struct MissedClick {
    const char* name;
    // Full path of the module under test, either Fixture610 or a built module.
    std::string module;
    // The --click argument: x,y, and in one row a third part giving the events sent.
    const char* click;
    // A piece that must appear in the output; two rows split one message about the same click.
    const char* message;
};

class MissedClickTest : public ::testing::TestWithParam<MissedClick> {};

TEST_P(MissedClickTest, NamesWhatIsThereAndWhyItTookNoClick) {
    const ProgramRun run = runPanelHost(GetParam().module + " --click " + GetParam().click);
    // A click that reaches no routine is not a failure: the run still ends with status 0.
    EXPECT_EQ(run.status, 0u) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, MissedClickTest,
    ::testing::Values(
        // A readout has one gauge-wide area with its tooltip and no routine.
        MissedClick{"ReadoutArea", builtModule("kelsard"), "5,5",
                    "click 5,5: the gauge-wide area (51 x 21"},
        MissedClick{"ReadoutTakesNone", builtModule("kelsard"), "5,5", ") takes no clicks\n"},
        MissedClick{"ButtonForOtherEvents", Fixture610, "22,2,0x1",
                    "click 22,2: mouse area 2 (at 20,0, 10 x 10) takes the events 0x20200000, "
                    "not 0x00000001"},
        MissedClick{"OutsideTheGauge", Fixture610, "5000,2",
                    "click 5000,2: outside the gauge's mouse area"}),
    RowName());

// --- Help --------------------------------------------------------------------------------------

TEST(PanelHostToolTest, HelpSpeaksOfThePanelAndNamesTheValidator) {
    // --help alone loads no module and ends with status 0.
    const ProgramRun help = runPanelHost("--help");
    EXPECT_EQ(help.status, 0u);
    EXPECT_NE(help.output.find("panelhost validate"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("--verbose"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("panelhost-manual.md"), std::string::npos) << help.output;
    // Internal names and version numbers must not appear anywhere in the help text.
    for (const char* inner : {"surfaceDc", "version 800", "version-800", "610"})
        EXPECT_EQ(help.output.find(inner), std::string::npos) << inner << " in:\n" << help.output;
}

}  // namespace
