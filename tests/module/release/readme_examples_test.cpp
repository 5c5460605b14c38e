// Every panelhost example of the READMEs, run as written in a folder laid out like the unpacked
// release (Gauges\ with the modules and the limits file, scenarios\ with the sample scenarios).
// An example is a line that starts with "wine panelhost.exe "; the lines right below it, up to
// a blank line or the end of the block, are output it must print. It must end with status 0,
// write every picture and log it names, and hit a mouse area with every click.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "host_paths.h"
#include "release_files.h"
#include "table_rows.h"

using namespace releasetest;

namespace {

const char* const ExamplePrefix = "wine panelhost.exe ";

struct Example {
    std::string document;
    int lineNumber = 0;
    std::string arguments;
    std::vector<std::string> expectedOutput;
};

std::string withoutIndent(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos ? "" : line.substr(first);
}

std::vector<Example> examplesOf(const std::string& document) {
    std::vector<Example> examples;
    const std::vector<std::string> lines = textLines(sourcePath(document));
    Example* current = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string line = withoutIndent(lines[i]);
        if (line.rfind(ExamplePrefix, 0) == 0) {
            examples.push_back(
                Example{document, static_cast<int>(i + 1), line.substr(strlen(ExamplePrefix)), {}});
            current = &examples.back();
        } else if (line.empty() || line.rfind("```", 0) == 0) {
            current = nullptr;
        } else if (current) {
            current->expectedOutput.push_back(line);
        }
    }
    return examples;
}

std::vector<Example> allExamples() {
    std::vector<Example> all;
    for (const char* document : {"README.md", "host/README.md", "docs/release/README.txt"}) {
        const std::vector<Example> examples = examplesOf(document);
        all.insert(all.end(), examples.begin(), examples.end());
    }
    return all;
}

// The arguments split at blanks, double quotes grouping.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> all;
    std::string word;
    bool quoted = false, any = false;
    for (char c : text) {
        if (c == '"') {
            quoted = !quoted;
            any = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (any) all.push_back(word);
            word.clear();
            any = false;
        } else {
            word += c;
            any = true;
        }
    }
    if (any) all.push_back(word);
    return all;
}

// A folder laid out like the release: Gauges\, scenarios\ and the sample aircraft's
// SampleAircraft\Panel\ beside the host.
std::string releaseLikeFolder() {
    const std::string folder = freshFolder("panelhost_examples");
    const std::string gauges = folder + "\\Gauges", scenarios = folder + "\\scenarios";
    CreateDirectoryA(gauges.c_str(), nullptr);
    CreateDirectoryA(scenarios.c_str(), nullptr);
    for (const std::string& module : builtModules())
        CopyFileA(modulePath(module + ".gau").c_str(), (gauges + "\\" + module + ".gau").c_str(),
                  FALSE);
    CopyFileA(sourcePath("gauges/engine/drelvarimon.ini").c_str(),
              (gauges + "\\drelvarimon.ini").c_str(), FALSE);
    for (const std::string& scenario : filesIn(sourcePath("scenarios"), "*.json"))
        CopyFileA((sourcePath("scenarios") + "\\" + scenario).c_str(),
                  (scenarios + "\\" + scenario).c_str(), FALSE);
    const std::string aircraft = folder + "\\SampleAircraft";
    CreateDirectoryA(aircraft.c_str(), nullptr);
    CreateDirectoryA((aircraft + "\\Panel").c_str(), nullptr);
    CopyFileA(sourcePath("docs/release/SampleAircraft/panel.cfg").c_str(),
              (aircraft + "\\Panel\\panel.cfg").c_str(), FALSE);
    for (const char* picture : {"main_panel.bmp", "engine_panel.bmp"})
        CopyFileA(
            panelhost::windowsPath(std::string(PICTURE_DIR) + "/SampleAircraft/" + picture).c_str(),
            (aircraft + "\\Panel\\" + picture).c_str(), FALSE);
    return folder;
}

// Whether this panel host draws panel files; until it does, the examples of the panel command
// are skipped (and say so) rather than failed.
class ReadmeExampleTest : public ::testing::TestWithParam<Example> {
protected:
    static void SetUpTestSuite() { folder = new std::string(releaseLikeFolder()); }
    static void TearDownTestSuite() {
        delete folder;
        folder = nullptr;
    }
    static std::string* folder;
};
std::string* ReadmeExampleTest::folder = nullptr;

TEST_P(ReadmeExampleTest, RunsAsWritten) {
    const Example& example = GetParam();
    SCOPED_TRACE(example.document + ":" + std::to_string(example.lineNumber) + ": " +
                 example.arguments);
    const std::vector<std::string> arguments = words(example.arguments);
    std::vector<std::string> written;
    for (size_t i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i] == "--png" || arguments[i] == "--log")
            written.push_back(*folder + "\\" + arguments[i + 1]);
    for (const std::string& file : written) DeleteFileA(file.c_str());

    const ProgramRun run = runPanelHost(example.arguments, *folder);
    EXPECT_EQ(run.status, 0u) << run.output;
    for (const std::string& file : written) EXPECT_GT(fileSize(file), 0) << file << " not written";
    // A click that reaches no mouse routine is reported on a line of its own: "click X,Y: ...".
    EXPECT_NE(run.output.rfind("click ", 0), 0u) << run.output;
    EXPECT_EQ(run.output.find("\nclick "), std::string::npos) << run.output;
    for (const std::string& expected : example.expectedOutput)
        EXPECT_NE(run.output.find(expected), std::string::npos)
            << "expected \"" << expected << "\" in:\n"
            << run.output;
}

INSTANTIATE_TEST_SUITE_P(Readmes, ReadmeExampleTest, ::testing::ValuesIn(allExamples()),
                         [](const auto& info) {
                             return moduletest::testNameOf(info.param.document) + "_line" +
                                    std::to_string(info.param.lineNumber);
                         });

TEST(ReadmeExamplesTest, EachReadmeHasExamples) {
    for (const char* document : {"README.md", "host/README.md", "docs/release/README.txt"})
        EXPECT_FALSE(examplesOf(document).empty()) << document;
}

// A panelhost command line anywhere in the READMEs that is not in the runnable form would escape
// the test above.
TEST(ReadmeExamplesTest, EveryPanelhostCommandIsInTheRunnableForm) {
    for (const char* document : {"README.md", "host/README.md", "docs/release/README.txt"}) {
        const std::vector<std::string> lines = textLines(sourcePath(document));
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string line = withoutIndent(lines[i]);
            const bool startsLikeOne =
                line.rfind("panelhost ", 0) == 0 || line.rfind("panelhost.exe ", 0) == 0;
            const bool commandLike = startsLikeOne && (line.find(".gau") != std::string::npos ||
                                                       line.find(" --") != std::string::npos);
            const bool synopsis = line.find("MODULE") != std::string::npos ||
                                  line.find("PANEL.CFG") != std::string::npos;
            EXPECT_FALSE(commandLike && !synopsis)
                << document << ":" << i + 1 << ": write examples as \"" << ExamplePrefix
                << "...\": " << line;
        }
    }
}

}  // namespace
