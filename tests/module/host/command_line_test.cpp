// The command line of panelhost.exe: what it accepts and refuses, and whole runs of the program
// on the test modules.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "command_line.h"
#include "host_paths.h"

using namespace panelhost;

namespace {

struct Refused {
    std::vector<std::string> args;
    const char* inMessage;
};

class RefusedCommandLineTest : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedCommandLineTest, NamesTheBadArgument) {
    CommandLine line;
    std::string error;
    EXPECT_FALSE(parseCommandLine(GetParam().args, line, error));
    EXPECT_NE(error.find(GetParam().inMessage), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedCommandLineTest,
    ::testing::Values(Refused{{}, "no module"}, Refused{{"--cycles", "2"}, "no module"},
                      Refused{{"a.gau", "b.gau"}, "one module only"},
                      Refused{{"a.gau", "--set", "354"}, "--set 354"},
                      Refused{{"a.gau", "--set", "x=1"}, "--set x=1"},
                      Refused{{"a.gau", "--set", "354=one"}, "--set 354=one"},
                      Refused{{"a.gau", "--cycles", "-1"}, "--cycles -1"},
                      Refused{{"a.gau", "--cycles"}, "--cycles needs a value"},
                      Refused{{"a.gau", "--click", "10"}, "--click 10"},
                      Refused{{"a.gau", "--click", "10,2x"}, "--click 10,2x"},
                      Refused{{"a.gau", "--event", "ten"}, "--event ten"},
                      Refused{{"a.gau", "--png"}, "--png needs a value"},
                      Refused{{"a.gau", "--frobnicate"}, "unknown option --frobnicate"}));

TEST(CommandLineTest, KeepsActionsInOrderAndSettingsApart) {
    CommandLine line;
    std::string error;
    ASSERT_TRUE(parseCommandLine({"m.gau", "--set", "0x162=2.5", "--cycles", "3", "--no-surface", "--click",
                                  "10,-2,0x200000", "--event", "13", "--log", "calls.txt", "--png", "p.png",
                                  "--parameter", "x"},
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

// Runs panelhost.exe with the arguments and returns its exit status.
DWORD runPanelHost(const std::string& arguments) {
    const std::string program = windowsPath(PANELHOST_EXE);
    std::string commandLine = "\"" + program + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(program.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process))
        return 0xFFFFFFFF;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

std::string tempFile(const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

std::vector<std::string> lines(const std::string& file) {
    std::ifstream in(file);
    std::vector<std::string> all;
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

TEST(PanelHostProgramTest, DrivesAModuleAndWritesPictureAndLog) {
    const std::string png = tempFile("panelhost_program.png");
    const std::string log = tempFile("panelhost_program.txt");
    std::remove(png.c_str());
    std::remove(log.c_str());
    const std::string module = std::string(FIXTURE_DIR) + "/host_fixture610.gau";
    ASSERT_EQ(runPanelHost(module + " --set 100=1 --cycles 2 --click 3,4 --png \"" + png + "\" --log \"" + log + "\""),
              0u);
    std::ifstream picture(png, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(picture)), {});
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::string(bytes.data() + 1, 3), "PNG");

    const std::vector<std::string> calls = lines(log);
    std::vector<std::string> names;
    for (const std::string& call : calls) names.push_back(call.substr(0, call.find(' ')));
    const std::vector<std::string> expected = {
        "QueryElements", "InstallElements", "InstallMouseAreas", "RegisterMouseAreas", "InitializeVariable",
        "InitializeElements", "UpdateElements", "LookupVariable", "GenerateElements", "PlotElements",
        "UpdateElements", "LookupVariable", "GenerateElements", "PlotElements", "SendKeyEvent",
        "UnregisterMouseAreas", "KillElements"};
    EXPECT_EQ(names, expected);
    // Arguments follow the name as 32-bit words; the key event carries the click's point.
    EXPECT_EQ(calls[14], "SendKeyEvent 0x00007001 0x00030004");
    std::remove(png.c_str());
    std::remove(log.c_str());
}

struct ProgramFailure {
    std::string arguments;
    DWORD status;
};

class PanelHostProgramFailureTest : public ::testing::TestWithParam<ProgramFailure> {};

TEST_P(PanelHostProgramFailureTest, EndsWithItsStatus) {
    EXPECT_EQ(runPanelHost(GetParam().arguments), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, PanelHostProgramFailureTest,
    ::testing::Values(ProgramFailure{"", 1}, ProgramFailure{"--cycles x", 1},
                      ProgramFailure{std::string(FIXTURE_DIR) + "/not_a_gauge.gau --cycles 1", 2},
                      ProgramFailure{std::string(FIXTURE_DIR) + "/missing.gau", 2},
                      // A module whose text routine overruns its buffer: the host errors decide.
                      ProgramFailure{std::string(FIXTURE_DIR) + "/host_fixture610.gau --set 200=1 --cycles 1", 3}));

}  // namespace
