// The sample limits file shipped beside the module: it must read, through the gauge's own
// reader, as exactly the built-in defaults, naming every key itself.
#include "instrument_limits.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

std::string sampleFile() {
    std::ifstream in(SAMPLE_LIMITS_FILE, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(SampleLimitsFile, SetsEveryKeyToItsDefault) {
    const std::string text = sampleFile();
    ASSERT_FALSE(text.empty()) << SAMPLE_LIMITS_FILE;

    // Start from a value no key has, so that every limit must come from the file itself.
    varimon::InstrumentLimits fromFile;
    for (double& limit : fromFile.value) limit = -12345;
    varimon::applyLimitsFileText(fromFile, text);

    varimon::InstrumentLimits defaults;
    varimon::setDefaultLimits(defaults);
    for (size_t i = 0; i < varimon::LimitKeyCount; ++i) {
        EXPECT_EQ(fromFile.value[i], defaults.value[i])
            << varimon::limitKeyName(static_cast<varimon::LimitKey>(i));
    }
}

TEST(SampleLimitsFile, KeepsEveryLineWithinOnePiece) {
    // A longer line would be read as two pieces, and a note's remainder could set a key.
    std::istringstream lines(sampleFile());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        EXPECT_LE(line.size(), varimon::LimitsPieceLength) << "line " << count + 1 << ": " << line;
        EXPECT_TRUE(line.empty() || line[0] == '*' || line.find('=') != std::string::npos)
            << "line " << count + 1 << " is neither a note nor a limit: " << line;
    }
    EXPECT_GT(count, 13);
}
