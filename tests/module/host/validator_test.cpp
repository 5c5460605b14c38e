// The gauge validator on its own test modules: a clean one reports nothing, and each module
// built with one deliberate fault is reported by the check that covers it, and by no other.
// Then the command form, which runs each module in a process of its own.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host_paths.h"
#include "panel_host.h"
#include "panelhost_program.h"
#include "table_rows.h"
#include "validator.h"

using namespace panelhost;
using moduletest::ProgramRun;
using moduletest::RowName;
using moduletest::runPanelHost;

namespace {

// Builds the path of a test module from the FIXTURE_DIR macro plus the ".gau" extension, so
// "validator_clean" becomes FIXTURE_DIR/validator_clean.gau; the summary lines checked below name
// the module by that file name with its extension.
std::string fixtureModule(const std::string& name) {
    return std::string(FIXTURE_DIR) + "/" + name + ".gau";
}

// Few cycles of few drawings: each fault shows on the first drawing it can.
ValidatorOptions shortOptions() {
    // Three cycles keep the fault tests quick, and the fault table's minimum counts are sized to
    // them: 3 cycles of at least 11 drawings give 33.
    ValidatorOptions options;
    options.cycles = 3;
    options.drawingsPerCycle = 10;
    options.churnDrawings = 0;
    return options;
}

// Returns the first check with that exact name, or null when the report has none; the pointer
// points into report.checks, so it is only valid while that report lives.
const CheckLine* findCheck(const ValidationReport& report, const std::string& name) {
    for (const CheckLine& check : report.checks)
        if (check.check == name) return &check;
    return nullptr;
}

// Every validation of a test leaves no module loaded, and no host error that no check explains.
class ValidatorTest : public ::testing::Test {
protected:
    // Keeps a copy of every report so TearDown can hold each one to the fixture's rules; the
    // result is returned by value, so a later push_back that reallocates reports_ does not affect
    // the caller.
    ValidationReport validate(const std::string& module,
                              const ValidatorOptions& options = shortOptions()) {
        reports_.push_back(validateModule(fixtureModule(module), options));
        return reports_.back();
    }

    // Runs after every test body of this fixture and its subclasses, so each validation also
    // proves that the module was unloaded and that no host error was left unexplained. A failed
    // ASSERT_NE leaves TearDown at once, skipping the reports after it.
    void TearDown() override {
        EXPECT_EQ(PanelHost::active(), nullptr) << "a host still has a module loaded";
        for (const ValidationReport& report : reports_) {
            EXPECT_EQ(report.otherHostErrors, 0) << report.module;
            const CheckLine* other = findCheck(report, "other host errors");
            ASSERT_NE(other, nullptr) << report.module;
            EXPECT_TRUE(other->passed) << report.module << ": " << other->detail;
        }
    }

private:
    // gtest builds a fresh fixture for each test, so this holds only the reports of the current
    // test.
    std::vector<ValidationReport> reports_;
};

// With the short options the clean module must pass every check, produce no findings and show its
// three cycles in the summary line.
TEST_F(ValidatorTest, CleanModuleReportsNothing) {
    const ValidationReport report = validate("validator_clean");
    EXPECT_TRUE(report.clean());
    EXPECT_EQ(report.cycles, 3);
    for (const CheckLine& check : report.checks) {
        EXPECT_TRUE(check.passed) << check.check << ": " << check.detail;
    }
    EXPECT_TRUE(report.findings.empty());
    EXPECT_EQ(
        report.summaryLine(),
        "validator_clean.gau: 3 cycles, 0 leaked GDI objects, 0 stack faults, 0 buffer overruns, "
        "0 hostile-value faults, 0 crashes");
    // A positive private-bytes figure shows the memory reading was actually taken.
    EXPECT_GT(report.privateBytesLast, 0);
    EXPECT_EQ(findCheck(report, "traffic churn")->detail, "not run: the module reads no traffic");
}

// One row per faulty module: count is a pointer to a member of ValidationReport, and the test
// reads it as report.*count and compares it with atLeast.
struct FaultCase {
    const char* module;
    const char* check;             // the one check that must fail
    const char* finding;           // a part of the first finding's line
    int ValidationReport::*count;  // the summary figure that counts it, or null
    int atLeast;
};

// Inherits ValidatorTest's TearDown, so every fault row is also checked for leftover modules and
// unexplained host errors; the name generator drops the first 10 characters, "validator_", giving
// names such as "leak_pen".
class ValidatorFaultTest : public ValidatorTest, public ::testing::WithParamInterface<FaultCase> {};

// The named check must fail and every other check must pass, so a fault that triggers two checks,
// or the wrong one, fails this test.
TEST_P(ValidatorFaultTest, ReportsTheFaultUnderItsOwnCheckOnly) {
    const FaultCase& row = GetParam();
    const ValidationReport report = validate(row.module);
    EXPECT_FALSE(report.clean());
    for (const CheckLine& check : report.checks) {
        const bool shouldPass = check.check != row.check;
        EXPECT_EQ(check.passed, shouldPass) << check.check << ": " << check.detail;
    }
    // The finding text is searched only in the first finding, so the fault must show up there
    // before anything else.
    ASSERT_FALSE(report.findings.empty());
    EXPECT_NE(report.findings.front().find(row.finding), std::string::npos)
        << report.findings.front();
    // A null count skips the figure test. The 33s come from 3 cycles times at least 11 drawings,
    // one fault each; the NaN row needs only one fault.
    if (row.count) {
        EXPECT_GE(report.*row.count, row.atLeast) << report.summaryLine();
    }
    // The faults are deliberate but mild: none of these modules may crash the host.
    EXPECT_EQ(report.crashes, 0);
}

// Three cycles of at least 11 drawings each (10, then one or more after the second install).
INSTANTIATE_TEST_SUITE_P(
    Faults, ValidatorFaultTest,
    ::testing::Values(FaultCase{"validator_leak_pen", "gdi", "from CreatePen",
                                &ValidationReport::leakedGdiObjects, 33},
                      FaultCase{"validator_short_pop", "stack", "icon onValue",
                                &ValidationReport::stackFaults, 33},
                      FaultCase{"validator_text_overrun", "buffers", "wrote past its buffer",
                                &ValidationReport::bufferOverruns, 33},
                      FaultCase{"validator_nan_icon", "hostile values", "= NaN: icon",
                                &ValidationReport::hostileValueFaults, 1},
                      FaultCase{"validator_thread", "threads", "CreateThread",
                                &ValidationReport::threadsStarted, 3},
                      FaultCase{"validator_delete_selected", "gdi", "while it is selected into dc",
                                &ValidationReport::gdiMisuses, 33},
                      FaultCase{"validator_delete_stock", "gdi", "deleted a stock object",
                                &ValidationReport::gdiMisuses, 33}),
    [](const auto& info) { return std::string(info.param.module).substr(10); });

// Checks the stack finding's wording: the module popped 0 of the 4 bytes the host pushed.
TEST_F(ValidatorTest, StackFaultSaysHowManyBytesWerePopped) {
    const ValidationReport report = validate("validator_short_pop");
    ASSERT_FALSE(report.findings.empty());
    EXPECT_NE(report.findings.front().find("popped 0 bytes, the host pushed 4"), std::string::npos)
        << report.findings.front();
}

// Unlike the fault table, this scans every finding, not only the first, since the NaN and
// subnormal cases produce separate lines.
TEST_F(ValidatorTest, NanIconIsCaughtOnlyForTheValuesThatMakeIt) {
    const ValidationReport report = validate("validator_nan_icon");
    // NaN, the infinities, 1e300 and 2^31 are no picture numbers of 3; -0.0, the subnormal and the
    // negative ones are allowed (negative, or 0 and 0.0000..).
    bool sawNan = false;
    bool sawSubnormal = false;
    for (const std::string& finding : report.findings) {
        sawNan = sawNan || finding.find("= NaN:") != std::string::npos;
        sawSubnormal = sawSubnormal || finding.find("subnormal") != std::string::npos;
    }
    EXPECT_TRUE(sawNan);
    EXPECT_TRUE(sawSubnormal) << "4.9e-324 is not a whole picture number";
    // Exactly five: any extra fault would mean an allowed value such as -0.0 or a negative was
    // rejected.
    EXPECT_EQ(report.hostileValueFaults, 5) << "NaN, +Inf, +1e300, +2^31 and the subnormal";
}

// Twelve cycles of two drawings reach past cycle ten, and with hostile values off the sweep's
// extra drawings do not add to the growth.
TEST_F(ValidatorTest, MemoryThatGrowsAfterCycleTenIsReported) {
    ValidatorOptions options = shortOptions();
    options.cycles = 12;
    options.drawingsPerCycle = 2;
    options.hostileValues = false;
    const ValidationReport report = validate("validator_leak_memory", options);
    // Cycles 11 and 12 draw at least three times each, a mebibyte a drawing.
    EXPECT_GE(report.privateBytesLast - report.privateBytesEarly, 6 << 20);
    EXPECT_TRUE(report.memoryGrew);
    for (const CheckLine& check : report.checks) {
        // Only the memory check may fail; growing memory must not show up as a GDI or buffer
        // fault.
        EXPECT_EQ(check.passed, check.check != "memory") << check.check << ": " << check.detail;
    }

    // Running the clean module with the same long options shows that the host itself grows by less
    // than 1 << 20, one MiB, so the memory check is not triggered by the host.
    const ValidationReport clean = validate("validator_clean", options);
    EXPECT_LT(clean.privateBytesLast - clean.privateBytesEarly, 1 << 20);
    EXPECT_TRUE(clean.clean());
}

// Runs the whole program with both module paths quoted; one leaky module is enough to make the
// exit status ValidationFindings rather than zero.
TEST(ValidateCommandTest, RunsEachModuleAndSummarisesEveryOne) {
    const ProgramRun run = runPanelHost("validate --cycles 2 --drawings 5 --churn 0 --seed 7 \"" +
                                        fixtureModule("validator_clean") + "\" \"" +
                                        fixtureModule("validator_leak_pen") + "\"");
    const std::string& output = run.output;
    const DWORD status = run.status;
    EXPECT_EQ(status, static_cast<DWORD>(ValidationFindings)) << output;
    // The seed is echoed in hex padded to eight digits, so 7 prints as 0x00000007.
    EXPECT_NE(output.find("seed 0x00000007"), std::string::npos) << output;
    EXPECT_NE(output.find("validator_clean.gau: 2 cycles, 0 leaked GDI objects, 0 stack faults, "
                          "0 buffer overruns, 0 hostile-value faults, 0 crashes"),
              std::string::npos)
        << output;
    // Two cycles of at least 6 drawings and the hostile sweep's drawings each leave a pen.
    const size_t leaky = output.find("validator_leak_pen.gau: 2 cycles, ");
    ASSERT_NE(leaky, std::string::npos) << output;
    // The leaky module's summary must exist but must not report zero leaked objects.
    EXPECT_EQ(output.find("validator_leak_pen.gau: 2 cycles, 0 leaked"), std::string::npos)
        << output;
    EXPECT_NE(output.find("[FAIL] gdi:"), std::string::npos) << output;
    // The tally counts modules, so the clean module still counts as clean next to the leaky one.
    EXPECT_NE(output.find("1 of 2 modules clean"), std::string::npos) << output;
}

// With no findings the exit status is 0 and no line is marked [FAIL].
TEST(ValidateCommandTest, CleanModuleExitsWithZero) {
    const ProgramRun run = runPanelHost("validate --cycles 1 --drawings 3 --churn 0 \"" +
                                        fixtureModule("validator_clean") + "\"");
    const std::string& output = run.output;
    const DWORD status = run.status;
    EXPECT_EQ(status, 0u) << output;
    EXPECT_EQ(output.find("[FAIL]"), std::string::npos) << output;
}

// The crashing module is listed first; the clean module after it must still report its cycle,
// which shows that the crash ended only that module's process.
TEST(ValidateCommandTest, CrashEndsOnlyThatModulesProcessAndCountsAsACrash) {
    const ProgramRun run = runPanelHost("validate --cycles 1 --drawings 10 --churn 0 \"" +
                                        fixtureModule("validator_crash") + "\" \"" +
                                        fixtureModule("validator_clean") + "\"");
    const std::string& output = run.output;
    const DWORD status = run.status;
    EXPECT_EQ(status, static_cast<DWORD>(ValidationFindings)) << output;
    // The exception in the system's words, then its code.
    const size_t crash = output.find("[FAIL] crash: ");
    ASSERT_NE(crash, std::string::npos) << output;
    // Cuts the crash line at its newline; if there is no newline, find returns npos, the length
    // becomes huge, and substr stops at the end of the output.
    const std::string crashLine = output.substr(crash, output.find('\n', crash) - crash);
    EXPECT_NE(crashLine.find(" (0xC0000005) at 0x"), std::string::npos) << crashLine;
    // "crash: (0x" would mean the code came straight after the label with no description of the
    // exception in front of it.
    EXPECT_EQ(crashLine.find("crash: (0x"), std::string::npos) << "no words: " << crashLine;
    EXPECT_NE(crashLine.find("access violation"), std::string::npos) << crashLine;
    // A crash before the first cycle completes shows as 0 cycles and 1 crashes.
    EXPECT_NE(output.find("validator_crash.gau: 0 cycles, 0 leaked GDI objects, 0 stack faults, "
                          "0 buffer overruns, 0 hostile-value faults, 1 crashes"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("validator_clean.gau: 1 cycles, 0 leaked"), std::string::npos) << output;
    EXPECT_NE(output.find("1 of 2 modules clean"), std::string::npos) << output;
}

// A module that never returns from a drawing is ended at the time limit and reported as hung;
// the next module still gets its turn.
TEST(ValidateCommandTest, AModuleThatHangsIsReportedAsHungAndTheRunGoesOn) {
    // A 4-second limit keeps the hang short; the message must repeat that same number.
    const ProgramRun run = runPanelHost(
        "validate --cycles 1 --drawings 10 --churn 0 --time-limit 4 \"" +
        fixtureModule("validator_hang") + "\" \"" + fixtureModule("validator_clean") + "\"");
    const std::string& output = run.output;
    EXPECT_EQ(run.status, static_cast<DWORD>(ValidationFindings)) << output;
    EXPECT_NE(output.find("[FAIL] hung: no result within the time limit of 4 seconds"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("validator_hang.gau: hung"), std::string::npos) << output;
    // Hanging is its own failure, not counted as a crash.
    EXPECT_EQ(output.find("[FAIL] crash"), std::string::npos) << output;
    EXPECT_NE(output.find("validator_clean.gau: 1 cycles, 0 leaked"), std::string::npos) << output;
    EXPECT_NE(output.find("1 of 2 modules clean"), std::string::npos) << output;
}

// A file that is no gauge module fails to load the first time; it is not tried a thousand times.
TEST_F(ValidatorTest, AFileThatIsNoGaugeModuleIsReportedOnceAndNotSoaked) {
    // Fifty cycles are asked for, yet the report must show 0 cycles and a single finding: the load
    // failure ends the run.
    ValidatorOptions options = shortOptions();
    options.cycles = 50;
    const ValidationReport report = validate("not_a_gauge", options);
    EXPECT_FALSE(report.clean());
    EXPECT_EQ(report.cycles, 0);
    ASSERT_EQ(report.findings.size(), 1u);
    EXPECT_NE(report.findings.front().find("does not export Linkage"), std::string::npos)
        << report.findings.front();
    for (const CheckLine& check : report.checks)
        EXPECT_EQ(check.passed, check.check != "library entry")
            << check.check << ": " << check.detail;
    // The library-entry detail gives a count, and one load attempt gives "1 found".
    EXPECT_NE(findCheck(report, "library entry")->detail.find("1 found"), std::string::npos)
        << findCheck(report, "library entry")->detail;

    // The command form, with the default drawings count, must also stop after the first failure.
    const ProgramRun run =
        runPanelHost("validate --cycles 50 --churn 0 \"" + fixtureModule("not_a_gauge") + "\"");
    EXPECT_EQ(run.status, static_cast<DWORD>(ValidationFindings)) << run.output;
    // Counts every occurrence, starting each search one past the last match so the same match is
    // never counted twice.
    size_t mentions = 0;
    for (size_t at = run.output.find("does not export"); at != std::string::npos;
         at = run.output.find("does not export", at + 1))
        ++mentions;
    // The check line quotes the first finding, and the findings list it: that one finding.
    EXPECT_LE(mentions, 2u) << run.output;
    // The summary still appears, with 0 cycles.
    EXPECT_NE(run.output.find("not_a_gauge.gau: 0 cycles"), std::string::npos) << run.output;
}

// Help is a successful exit, and every option must be named in its text.
TEST(ValidateCommandTest, HelpListsTheOptionsAndExitsWithZero) {
    const ProgramRun run = runPanelHost("validate --help");
    EXPECT_EQ(run.status, 0u) << run.output;
    for (const char* option : {"--cycles", "--drawings", "--churn", "--seed", "--scenario",
                               "--no-hostile", "--time-limit"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option << " in:\n" << run.output;
    // "--help" alone must not be taken as a call with no module.
    EXPECT_EQ(run.output.find("no module named"), std::string::npos) << run.output;
}

// One command line that must be refused, with a part of the message it must print.
struct BadValidateLine {
    const char* name;
    const char* arguments;
    const char* message;
};

class ValidateCommandLineTest : public ::testing::TestWithParam<BadValidateLine> {};

// Each refused line ends with status 1 and an explanation in the output.
TEST_P(ValidateCommandLineTest, RefusesWithStatusOneAndSaysWhy) {
    const ProgramRun run = runPanelHost(GetParam().arguments);
    EXPECT_EQ(run.status, 1u) << run.output;
    EXPECT_NE(run.output.find(GetParam().message), std::string::npos) << run.output;
}

// Zero cycles is refused with the same message as a non-number, and validate-one, which handles a
// single module, refuses two.
INSTANTIATE_TEST_SUITE_P(
    Lines, ValidateCommandLineTest,
    ::testing::Values(
        BadValidateLine{"NoModule", "validate", "no module named"},
        BadValidateLine{"ZeroCycles", "validate --cycles 0 m.gau", "--cycles needs a number"},
        BadValidateLine{"CyclesNotANumber", "validate --cycles x m.gau", "--cycles needs a number"},
        BadValidateLine{"SeedWithoutValue", "validate --seed", "--seed needs a number"},
        BadValidateLine{"UnknownOption", "validate --frobnicate m.gau",
                        "unknown option --frobnicate"},
        BadValidateLine{"OneProcessTwoModules", "validate-one a.gau b.gau", "exactly one module"}),
    RowName());

}  // namespace
