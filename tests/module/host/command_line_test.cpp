// The command line of panelhost.exe: what it accepts and refuses, and whole runs of the program
// on the test modules.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "call_sequence.h"
#include "command_line.h"
#include "host_paths.h"
#include "panelhost_program.h"
#include "table_rows.h"
#include "temporary_folder.h"

using namespace panelhost;
using namespace moduletest;

namespace {

// One row of a refused command line: the arguments as the program would get them after its own
// name, and a piece of the error text that must appear, so a row need not spell out the whole
// message.
struct Refused {
    const char* name;
    std::vector<std::string> args;
    const char* inMessage;
};

class RefusedCommandLineTest : public ::testing::TestWithParam<Refused> {};

// The parse must fail and its error must contain the row's text. Only a substring is matched, so
// "is not a whole" passes whatever words follow it in the real message.
TEST_P(RefusedCommandLineTest, NamesTheBadArgument) {
    CommandLine line;
    std::string error;
    EXPECT_FALSE(parseCommandLine(GetParam().args, line, error));
    EXPECT_NE(error.find(GetParam().inMessage), std::string::npos) << error;
}

// Each message begins with the option and the text as given (for example "--set 354=1e999"), so
// the user sees which argument failed. The cycle rows sit just outside the accepted range: -1 is
// below 0 and 100001 is one above the cap of 100000. 1e999 is refused because it does not fit a
// double, while the same option with "inf" is accepted (see SetValueTest).
INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedCommandLineTest,
    ::testing::Values(
        Refused{"NoArguments", {}, "no module"},
        Refused{"NoModule", {"--cycles", "2"}, "no module"},
        Refused{"TwoModules", {"a.gau", "b.gau"}, "one module only"},
        Refused{"SetWithoutValue", {"a.gau", "--set", "354"}, "--set 354: expected ID=VALUE"},
        Refused{"SetIdNotANumber",
                {"a.gau", "--set", "x=1"},
                "--set x=1: the variable id \"x\" is not a whole"},
        Refused{"SetNegativeId", {"a.gau", "--set", "-3=1"}, "--set -3=1: the variable id \"-3\""},
        Refused{"SetValueNotANumber",
                {"a.gau", "--set", "354=one"},
                "--set 354=one: the value \"one\" is not a number"},
        Refused{"SetEmptyValue",
                {"a.gau", "--set", "354="},
                "--set 354=: the value \"\" is not a number"},
        Refused{"SetInfiniteSpelledOut",
                {"a.gau", "--set", "354=infinite"},
                "the value \"infinite\" is not a number"},
        Refused{"SetBeyondDouble",
                {"a.gau", "--set", "354=1e999"},
                "--set 354=1e999: the value 1e999 is beyond"},
        Refused{"CyclesNegative",
                {"a.gau", "--cycles", "-1"},
                "--cycles -1: expected a count from 0 to 100000"},
        Refused{"CyclesAboveTheCap",
                {"a.gau", "--cycles", "100001"},
                "--cycles 100001: at most 100000 cycles"},
        Refused{"CyclesWithoutValue", {"a.gau", "--cycles"}, "--cycles needs a value"},
        Refused{
            "ClickWithoutY", {"a.gau", "--click", "10"}, "--click 10: expected X,Y or X,Y,FLAGS"},
        Refused{"ClickYNotANumber",
                {"a.gau", "--click", "10,2x"},
                "--click 10,2x: X and Y are whole gauge pixels"},
        Refused{"ClickFlagsNotANumber",
                {"a.gau", "--click", "10,2,left"},
                "--click 10,2,left: FLAGS \"left\" is not"},
        Refused{"ClickFlagsZero", {"a.gau", "--click", "10,2,0"}, "--click 10,2,0: FLAGS \"0\""},
        Refused{"EventNotANumber",
                {"a.gau", "--event", "ten"},
                "--event ten: the code is a whole number"},
        Refused{"PngWithoutValue", {"a.gau", "--png"}, "--png needs a value"},
        Refused{"PngEmptyText", {"a.gau", "--png", ""}, "--png needs a value, not an empty text"},
        Refused{"LogEmptyText", {"a.gau", "--log", ""}, "--log needs a value, not an empty text"},
        Refused{"PngEveryZero", {"a.gau", "--png-every", "0", "f"}, "--png-every 0"},
        Refused{"PngEveryNotANumber", {"a.gau", "--png-every", "x", "f"}, "--png-every x"},
        Refused{
            "PngEveryWithoutPrefix", {"a.gau", "--png-every", "2"}, "--png-every needs a value"},
        Refused{"UnknownOption", {"a.gau", "--frobnicate"}, "unknown option --frobnicate"}),
    RowName());

// The value --set must yield for the text. Equality cannot check NaN, which never equals itself,
// nor the sign of zero, since -0 == 0. So expected NaN means any NaN, and negative is checked
// separately on the sign bit.
struct SetValue {
    const char* text;
    double expected;  // NaN: any NaN
    bool negative;
};

class SetValueTest : public ::testing::TestWithParam<SetValue> {};

// A single --set gives exactly one action, and its value is checked against the row.
TEST_P(SetValueTest, TakesNumbersAndTheWordsForTheValuesAGaugeMustSurvive) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(
        parseCommandLine({"m.gau", "--set", std::string("10=") + GetParam().text}, line, error))
        << error;
    ASSERT_EQ(line.actions.size(), 1u);
    const double value = line.actions[0].value;
    // NaN is compared with isnan, because EXPECT_EQ would fail even for two NaNs.
    if (std::isnan(GetParam().expected))
        EXPECT_TRUE(std::isnan(value)) << value;
    else
        EXPECT_EQ(value, GetParam().expected);
    // The sign bit tells "-0" from "0" and "-nan" from "nan", which the comparison above cannot.
    EXPECT_EQ(std::signbit(value), GetParam().negative);
}

// "1e-320" is below the smallest normal double. It must be kept as that small value, unlike 1e999,
// which is refused. "nan" and "NaN", "inf" and "INF" show that the words are read without regard
// to case.
INSTANTIATE_TEST_SUITE_P(
    Values, SetValueTest,
    ::testing::Values(SetValue{"nan", NAN, false}, SetValue{"NaN", NAN, false},
                      SetValue{"-nan", NAN, true}, SetValue{"inf", INFINITY, false},
                      SetValue{"+inf", INFINITY, false}, SetValue{"-inf", -INFINITY, true},
                      SetValue{"INF", INFINITY, false}, SetValue{"-0", 0.0, true},
                      SetValue{"2.5e3", 2500.0, false}, SetValue{"-1310", -1310.0, true},
                      SetValue{"1e-320", 1e-320, false}),
    [](const auto& info) {
        // Test names may hold only letters and digits. '-' becomes 'm' and any other sign becomes
        // 'p', so "-inf" gives "minf", "+inf" gives "pinf" and "2.5e3" gives "2p5e3". "nan" and
        // "NaN" stay distinct by their case.
        std::string name;
        for (const char* c = info.param.text; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : (*c == '-' ? 'm' : 'p');
        return name;
    });

// Only --set, --cycles, --click, --event and --png become actions, kept in command-line order.
// --no-surface, --log and --parameter only fill fields of the line, which is why five actions come
// from eight options. The id field carries the variable id (hex 0x162 accepted), the cycle count
// (3), the click flags (0x200000) and the event code (13), and a click's Y may be negative.
TEST(CommandLineTest, KeepsActionsInOrderAndSettingsApart) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(parseCommandLine({"m.gau", "--set", "0x162=2.5", "--cycles", "3", "--no-surface",
                                  "--click", "10,-2,0x200000", "--event", "13", "--log",
                                  "calls.txt", "--png", "p.png", "--parameter", "x"},
                                 line, error))
        << error;
    EXPECT_EQ(line.module, "m.gau");
    EXPECT_FALSE(line.surfaceEnabled);
    EXPECT_EQ(line.logFile, "calls.txt");
    EXPECT_EQ(line.parameterText, "x");
    ASSERT_EQ(line.actions.size(), 5u);
    EXPECT_EQ(line.actions[0].kind, Action::Set);
    EXPECT_EQ(line.actions[0].id, 0x162u);
    EXPECT_EQ(line.actions[0].value, 2.5);
    EXPECT_EQ(line.actions[1].kind, Action::Cycles);
    EXPECT_EQ(line.actions[1].id, 3u);
    EXPECT_EQ(line.actions[2].kind, Action::Click);
    EXPECT_EQ(line.actions[2].x, 10);
    EXPECT_EQ(line.actions[2].y, -2);
    EXPECT_EQ(line.actions[2].id, 0x200000u);
    EXPECT_EQ(line.actions[3].kind, Action::Event);
    EXPECT_EQ(line.actions[3].id, 13u);
    EXPECT_EQ(line.actions[4].kind, Action::Png);
    EXPECT_EQ(line.actions[4].file, "p.png");
}

// Reads the whole file as bytes. A file that cannot be opened gives an empty string.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Reads a text file line by line without line ends. A missing file gives no lines.
std::vector<std::string> lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

// A whole run of the program: one --set, two cycles, one click, a picture and a call log, checked
// afterwards on disk.
TEST(PanelHostProgramTest, DrivesAModuleAndWritesPictureAndLog) {
    const std::string png = tempFile("panelhost_program.png");
    const std::string log = tempFile("panelhost_program.txt");
    std::remove(png.c_str());
    std::remove(log.c_str());
    const std::string module = std::string(FIXTURE_DIR) + "/host_fixture610.gau";
    // Status 0 is the program's success. The other statuses appear in the failure rows below.
    ASSERT_EQ(runPanelHost(module + " --set 100=1 --cycles 2 --click 3,4 --png \"" + png +
                           "\" --log \"" + log + "\"")
                  .status,
              0u);
    std::ifstream picture(png, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(picture)), {});
    // A PNG file starts with one non-ASCII byte followed by "PNG". The size check keeps the read
    // of bytes 1 to 3 inside the file.
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.data() + 1, 3), "PNG");

    const std::vector<std::string> calls = lines(log);
    std::vector<std::string> names;
    // Each log line is a routine name followed by its arguments, so the name is the text up to the
    // first space. A line without a space is taken whole.
    for (const std::string& call : calls) names.push_back(call.substr(0, call.find(' ')));
    // Set-up from QueryElements to InitializeElements, then one Update, Lookup, Generate and Plot
    // round for each of the two cycles, the key event for the click, and the teardown.
    const std::vector<std::string> expected = {
        "QueryElements",      "InstallElements",    "InstallMouseAreas", "RegisterMouseAreas",
        "InitializeVariable", "InitializeElements", "UpdateElements",    "LookupVariable",
        "GenerateElements",   "PlotElements",       "UpdateElements",    "LookupVariable",
        "GenerateElements",   "PlotElements",       "SendKeyEvent",      "UnregisterMouseAreas",
        "KillElements"};
    EXPECT_TRUE(sameCalls(names, expected));
    // Arguments follow the name as 32-bit words; the key event carries the click's point.
    EXPECT_EQ(calls[14], "SendKeyEvent 0x00007001 0x00030004");
    std::remove(png.c_str());
    std::remove(log.c_str());
}

// The same signature check as above. It is false for a missing or short file.
bool isPng(const std::string& file) {
    std::ifstream picture(file, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(picture)), {});
    return bytes.size() > 8 && std::string(bytes.data() + 1, 3) == "PNG";
}

// Frames are counted over all --cycles actions of the run, whatever stands between them.
TEST(PanelHostProgramTest, WritesANumberedFrameAfterEveryNthCycle) {
    // Frames are the prefix followed by a four-digit number, counting from 0001.
    const std::string prefix = tempFile("panelhost_frame-");
    const std::string frame[] = {prefix + "0001.png", prefix + "0002.png", prefix + "0003.png"};
    for (const std::string& f : frame) std::remove(f.c_str());
    const std::string module = std::string(FIXTURE_DIR) + "/host_fixture610.gau";
    // One cycle, a click, then four more make five cycles in all. With a frame every second cycle,
    // frames come after cycles 2 and 4 only, and a third frame would need cycle 6.
    ASSERT_EQ(
        runPanelHost(module + " --png-every 2 \"" + prefix + "\" --cycles 1 --click 3,4 --cycles 4")
            .status,
        0u);
    EXPECT_TRUE(isPng(frame[0])) << "after cycle 2";
    EXPECT_TRUE(isPng(frame[1])) << "after cycle 4";
    EXPECT_FALSE(std::ifstream(frame[2]).good()) << "cycle 5 is no second multiple";
    for (const std::string& f : frame) std::remove(f.c_str());
}

// A whole command line and the exit status it must end with. The rows give 1 for a refused command
// line, 2 for a module that cannot be loaded and 3 for host errors. Status 4, for an output that
// cannot be written, is tested further down.
struct ProgramFailure {
    const char* name;
    std::string arguments;
    DWORD status;
};

class PanelHostProgramFailureTest : public ::testing::TestWithParam<ProgramFailure> {};

TEST_P(PanelHostProgramFailureTest, EndsWithItsStatus) {
    EXPECT_EQ(runPanelHost(GetParam().arguments).status, GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PanelHostProgramFailureTest,
    ::testing::Values(
        ProgramFailure{"NoArguments", "", 1}, ProgramFailure{"NoModule", "--cycles x", 1},
        ProgramFailure{"NotAGauge", std::string(FIXTURE_DIR) + "/not_a_gauge.gau --cycles 1", 2},
        ProgramFailure{"MissingModule", std::string(FIXTURE_DIR) + "/missing.gau", 2},
        // A module whose text routine overruns its buffer: the host errors decide.
        ProgramFailure{"HostErrors",
                       std::string(FIXTURE_DIR) + "/host_fixture610.gau --set 200=1 --cycles 1",
                       3}),
    RowName());

// Gauges of version 610 and version 800. Only the 800 one takes --event (see the tests below).
const std::string Fixture610 = std::string(FIXTURE_DIR) + "/host_fixture610.gau";
const std::string Fixture800 = std::string(FIXTURE_DIR) + "/host_fixture800.gau";

// A bad argument prints its own message and a pointer to --help. The full usage is recognised by
// --no-surface, which only the usage mentions, so it must be absent here and present under --help,
// which ends with status 0.
TEST(PanelHostProgramTest, ABadArgumentGetsItsOwnMessageAndNotTheWholeUsage) {
    const ProgramRun run = runPanelHost(Fixture610 + " --set 354=one");
    EXPECT_EQ(run.status, 1u);
    EXPECT_NE(run.output.find("panelhost: --set 354=one: the value \"one\" is not a number"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("panelhost --help"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("--no-surface"), std::string::npos) << "the usage is for --help:\n"
                                                                  << run.output;

    const ProgramRun help = runPanelHost("--help");
    EXPECT_EQ(help.status, 0u);
    EXPECT_NE(help.output.find("--no-surface"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("100000"), std::string::npos) << "the cycle cap is in the usage:\n"
                                                             << help.output;
}

// NaN and both infinities are set between cycles, and the run must still end with status 0.
TEST(PanelHostProgramTest, SetsNotANumberAndInfinities) {
    const ProgramRun run = runPanelHost(
        Fixture610 + " --set 100=nan --cycles 1 --set 100=-inf --cycles 1 --set 100=inf");
    EXPECT_EQ(run.status, 0u) << run.output;
}

// An output file that cannot be opened, and the C runtime's reason text for it. When
// folderOfThatName is set, a folder is created at that path first, so opening it as a file fails.
struct UnwritableOutput {
    const char* name;
    std::string option;  // "--png" or "--log"
    std::string file;
    const char* reason;  // the C runtime's text for it
    bool folderOfThatName = false;
};

class UnwritableOutputTest : public ::testing::TestWithParam<UnwritableOutput> {};

// The cycle and the marker picture come before the bad option on the command line. If the host
// drove the gauge as it read the actions, the marker would exist. Status 4 with no marker and no
// log shows that every output is checked before anything runs. When the bad file is the picture, a
// log to a good path is added, and it must not be created either.
TEST_P(UnwritableOutputTest, IsNamedWithItsReasonBeforeTheGaugeIsDriven) {
    const std::string log = tempFile("panelhost_unwritable_log.txt");
    const std::string marker = tempFile("panelhost_unwritable_marker.png");
    std::remove(log.c_str());
    std::remove(marker.c_str());
    // The result is not checked: a folder left from an earlier run serves just as well.
    if (GetParam().folderOfThatName) CreateDirectoryA(GetParam().file.c_str(), nullptr);
    // A picture written before the bad file would show that the cycles ran first.
    const std::string logOption = GetParam().option == "--log" ? "" : " --log \"" + log + "\"";
    const ProgramRun run =
        runPanelHost(Fixture610 + " --cycles 1 --png \"" + marker + "\" " + GetParam().option +
                     " \"" + GetParam().file + "\"" + logOption);
    EXPECT_EQ(run.status, 4u);
    EXPECT_NE(
        run.output.find("panelhost: cannot write " + GetParam().file + ": " + GetParam().reason),
        std::string::npos)
        << run.output;
    EXPECT_FALSE(fileExists(marker)) << "the gauge was driven before the check";
    EXPECT_FALSE(fileExists(log));
    std::remove(marker.c_str());
    std::remove(log.c_str());
}

// The missing folder gives the runtime's "No such file or directory". A folder opened as a file
// gives "Permission denied".
INSTANTIATE_TEST_SUITE_P(Files, UnwritableOutputTest,
                         ::testing::Values(UnwritableOutput{"PictureInAMissingFolder", "--png",
                                                            tempFile("no_such_folder\\gauge.png"),
                                                            "No such file or directory"},
                                           UnwritableOutput{"LogInAMissingFolder", "--log",
                                                            tempFile("no_such_folder\\calls.txt"),
                                                            "No such file or directory"},
                                           // A folder cannot be opened as a file.
                                           UnwritableOutput{"PictureNamedLikeAFolder", "--png",
                                                            tempFile("panelhost_folder.png"),
                                                            "Permission denied", true}),
                         RowName());

// Checking the outputs must neither truncate a file that exists nor leave behind a file it created
// to test the path. The third path fails, giving status 4.
TEST(PanelHostProgramTest, TheCheckKeepsAnExistingFileAndLeavesNoProbeBehind) {
    const std::string kept = tempFile("panelhost_kept.png");
    const std::string fresh = tempFile("panelhost_probed.png");
    const std::string missing = tempFile("no_such_folder\\x.png");
    {
        std::ofstream out(kept, std::ios::binary);
        out << "old";
    }
    std::remove(fresh.c_str());
    // The first two files can be written, the third cannot: nothing is drawn or written.
    EXPECT_EQ(runPanelHost(Fixture610 + " --png \"" + kept + "\" --png \"" + fresh + "\" --png \"" +
                           missing + "\"")
                  .status,
              4u);
    EXPECT_EQ(fileText(kept), "old");
    EXPECT_FALSE(fileExists(fresh));
    std::remove(kept.c_str());
}

// The version 610 gauge has no event routine. --event is refused with status 1, and the message
// names the gauge and its version, before the cycle ahead of it runs.
TEST(PanelHostProgramTest, AnEventForAVersion610GaugeIsRefusedBeforeItIsDriven) {
    const ProgramRun run = runPanelHost(Fixture610 + " --cycles 1 --event 10");
    EXPECT_EQ(run.status, 1u);
    EXPECT_NE(
        run.output.find(
            "panelhost: --event 10: gauge host_fixture610 (version 610) has no event routine"),
        std::string::npos)
        << run.output;
}

// The version 800 fixture's event routine returns the code it gets, so the log shows each code on
// both sides of the arrow. 77 is 0x4D, and the program reports the same result on its output.
TEST(PanelHostProgramTest, TheLogShowsEveryEventAndItsResultInItsPlace) {
    const std::string log = tempFile("panelhost_events.txt");
    std::remove(log.c_str());
    const ProgramRun run =
        runPanelHost(Fixture800 + " --cycles 1 --event 77 --log \"" + log + "\"");
    ASSERT_EQ(run.status, 0u) << run.output;
    EXPECT_NE(run.output.find("event 77: the gauge returned 77"), std::string::npos) << run.output;
    const std::vector<std::string> all = lines(log);
    std::vector<std::string> events;
    for (const std::string& line : all)
        if (line.rfind("host:Event ", 0) == 0) events.push_back(line);
    // Two set-ups at install, one before the drawing, the one asked for, the release at the end.
    const std::vector<std::string> expected = {
        "host:Event 0x00000005 -> 0x00000005", "host:Event 0x00000005 -> 0x00000005",
        "host:Event 0x0000000A -> 0x0000000A", "host:Event 0x0000004D -> 0x0000004D",
        "host:Event 0x0000000D -> 0x0000000D"};
    EXPECT_TRUE(sameCalls(events, expected));
    // Each in its place: the set-ups after the install, the event before a drawing ahead of its
    // update pass, the release before the kill.
    auto at = [&](const std::string& wanted) {
        // The index of the first line equal to the text, or all.size() when no line matches.
        return std::find(all.begin(), all.end(), wanted) - all.begin();
    };
    // Matches by prefix because routine lines carry their arguments after the name. The result is
    // all.size() when no line starts so.
    auto firstStarting = [&](const std::string& name) {
        return std::find_if(all.begin(), all.end(),
                            [&](const std::string& line) { return line.rfind(name, 0) == 0; }) -
               all.begin();
    };
    // The two set-up events follow the first InitializeElements.
    EXPECT_LT(firstStarting("InitializeElements"), at(expected[0]));
    // The event before the drawing (0xA) comes before the first update pass.
    EXPECT_LT(at(expected[2]), firstStarting("UpdateElements"));
    // The release event (0xD) comes before KillElements.
    EXPECT_LT(at(expected[4]), firstStarting("KillElements"));
    std::remove(log.c_str());
}

// Splits the fixture folder at its last backslash. The module is named as the folder's last name,
// a forward slash and the file name, and the parent folder is passed to runPanelHost as its second
// argument. For a folder C:\x\fixtures, that is "fixtures/host_fixture610.gau" with C:\x.
TEST(PanelHostProgramTest, TakesAModuleNamedWithForwardSlashesFromTheCurrentFolder) {
    const std::string modules = windowsPath(FIXTURE_DIR);
    const size_t cut = modules.find_last_of('\\');
    ASSERT_NE(cut, std::string::npos);
    const ProgramRun run = runPanelHost(modules.substr(cut + 1) + "/host_fixture610.gau --cycles 1",
                                        modules.substr(0, cut));
    EXPECT_EQ(run.status, 0u) << run.output;
}

}  // namespace
