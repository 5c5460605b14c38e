#include "instrument_limits.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <string_view>

using namespace std::string_literals;
using varimon::applyLimitsFileText;
using varimon::InstrumentLimits;
using varimon::LimitKey;
using varimon::LimitKeyCount;

namespace {

// The limits an install leaves: defaults, then the file, then the unit conversions.
InstrumentLimits installWithFile(std::string_view fileBytes) {
    InstrumentLimits limits;
    varimon::setDefaultLimits(limits);
    applyLimitsFileText(limits, fileBytes);
    varimon::scaleLimits(limits);
    return limits;
}

// Limits after an install without a file, in key order.
const double ScaledDefaults[LimitKeyCount] = {280, 320, 500, 18,  250, 100, 16,
                                              100, 100, 3,   630, 118, 800};

void expectLimits(const InstrumentLimits& limits, const std::map<LimitKey, double>& changed,
                  const std::string& context) {
    for (size_t i = 0; i < LimitKeyCount; ++i) {
        const auto key = static_cast<LimitKey>(i);
        const auto found = changed.find(key);
        const double expected = found == changed.end() ? ScaledDefaults[i] : found->second;
        EXPECT_DOUBLE_EQ(limits[key], expected)
            << "key " << varimon::limitKeyName(key) << " after file |" << context << "|";
    }
}

}  // namespace

TEST(InstrumentLimits, DefaultsAfterInstallWithoutFile) {
    InstrumentLimits limits;
    varimon::setDefaultLimits(limits);
    varimon::scaleLimits(limits);
    expectLimits(limits, {}, "(no file)");
}

TEST(InstrumentLimits, KeyNamesFollowTheTable) {
    const char* const names[LimitKeyCount] = {"rpm_prop", "mp",        "cht",    "ff", "oiltemp_f",
                                              "oilpress", "egt_prop",  "n2",     "n1", "hydlpress",
                                              "ffp",      "oiltemp_c", "egt_jet"};
    for (size_t i = 0; i < LimitKeyCount; ++i) {
        EXPECT_STREQ(varimon::limitKeyName(static_cast<LimitKey>(i)), names[i]);
    }
}

struct FileCase {
    std::string file;
    std::map<LimitKey, double> changed;  // keys that differ from the scaled defaults
};

// Shows the file text with its control bytes escaped when a case fails.
void PrintTo(const FileCase& c, std::ostream* out) {
    *out << '|';
    for (char ch : c.file) {
        if (ch == '\n') {
            *out << "\\n";
        } else if (ch == '\r') {
            *out << "\\r";
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            *out << "\\x" << std::hex << static_cast<int>(ch) << std::dec;
        } else {
            *out << ch;
        }
    }
    *out << '|';
}

class LimitsFileCases : public testing::TestWithParam<FileCase> {};

TEST_P(LimitsFileCases, SetsTheNamedLimits) {
    const FileCase& c = GetParam();
    expectLimits(installWithFile(c.file), c.changed, c.file);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LimitsFileCases,
    testing::Values(
        // Converted keys.
        FileCase{"rpm_prop=2700\n", {{LimitKey::PropellerSpeed, 270}}},
        FileCase{"egt_prop=1450\n", {{LimitKey::PropellerExhaustTemperature, 14.5}}},
        FileCase{"mp=30\n", {{LimitKey::ManifoldPressure, 300}}},
        // Keys taken as they are.
        FileCase{"n2=95\nn1=97\nhydlpress=4\noiltemp_f=240\noilpress=90\negt_jet=850\n",
                 {{LimitKey::JetSpeedN2, 95},
                  {LimitKey::JetSpeedN1, 97},
                  {LimitKey::HydraulicPressure, 4},
                  {LimitKey::OilTemperatureFahrenheit, 240},
                  {LimitKey::OilPressure, 90},
                  {LimitKey::JetExhaustTemperature, 850}}},
        // Spaces around the equals sign, no value, no equals sign: the key gets 0.
        FileCase{"cht = 450\n", {{LimitKey::CylinderHeadTemperature, 0}}},
        FileCase{"cht\n", {{LimitKey::CylinderHeadTemperature, 0}}},
        FileCase{"cht=\n", {{LimitKey::CylinderHeadTemperature, 0}}},
        FileCase{"cht=abc\n", {{LimitKey::CylinderHeadTemperature, 0}}},
        // What follows the value is ignored; extra equals signs are skipped.
        FileCase{"cht=450 maximum\n", {{LimitKey::CylinderHeadTemperature, 450}}},
        FileCase{"cht=450*comment\n", {{LimitKey::CylinderHeadTemperature, 450}}},
        FileCase{"cht==450\n", {{LimitKey::CylinderHeadTemperature, 450}}},
        FileCase{"cht=4=50\n", {{LimitKey::CylinderHeadTemperature, 450}}},
        // Integer reading of the value.
        FileCase{"cht=2.5\n", {{LimitKey::CylinderHeadTemperature, 2}}},
        FileCase{"cht=-40\n", {{LimitKey::CylinderHeadTemperature, -40}}},
        FileCase{"cht=+40\n", {{LimitKey::CylinderHeadTemperature, 40}}},
        FileCase{"cht=\t\v\f450\n", {{LimitKey::CylinderHeadTemperature, 450}}},
        FileCase{"cht=45x0\n", {{LimitKey::CylinderHeadTemperature, 45}}},
        FileCase{"cht=45\r0\n", {{LimitKey::CylinderHeadTemperature, 45}}},
        FileCase{"cht=0\n", {{LimitKey::CylinderHeadTemperature, 0}}},
        // Lines that set nothing.
        FileCase{"* any comment\n", {}}, FileCase{" cht=450\n", {}}, FileCase{"=450\n", {}},
        FileCase{"CHT=450\n", {}}, FileCase{"c=450\noiltemp=90\nunknown=5\n", {}},
        FileCase{"\n\n\n", {}}, FileCase{"", {}},
        // A key selects every name it begins with.
        FileCase{"ffp=700\n", {{LimitKey::JetFuelFlow, 700}, {LimitKey::PropellerFuelFlow, 700}}},
        FileCase{"ffp=700\nff=18\n", {{LimitKey::JetFuelFlow, 700}}},
        FileCase{"chtmax=450\n", {{LimitKey::CylinderHeadTemperature, 450}}},
        FileCase{"oiltemp_celsius=120\n", {{LimitKey::OilTemperatureCelsius, 120}}},
        FileCase{"egt_jet_limit=900\n", {{LimitKey::JetExhaustTemperature, 900}}},
        FileCase{"oilpressure=80\n", {{LimitKey::OilPressure, 80}}},
        // The last line may lack its line feed; later lines win.
        FileCase{"cht=450\ncht=460", {{LimitKey::CylinderHeadTemperature, 460}}},
        // Long lines are cut into pieces of 19 characters, each parsed as a line.
        FileCase{"rpm_prop=2700      cht=450 xxx\n",
                 {{LimitKey::PropellerSpeed, 270}, {LimitKey::CylinderHeadTemperature, 450}}},
        FileCase{"*234567890123456789mp=30\n", {{LimitKey::ManifoldPressure, 300}}},
        FileCase{"* a long comment line that goes on\n", {}},
        FileCase{"oiltemp_celsius=120\nmp=30\n",
                 {{LimitKey::OilTemperatureCelsius, 120}, {LimitKey::ManifoldPressure, 300}}},
        // Values past the 32-bit range saturate (the text is 19 characters, one piece).
        FileCase{"ff=9999999999999999\n", {{LimitKey::PropellerFuelFlow, 2147483647.0}}},
        FileCase{"n1=-999999999999999\n", {{LimitKey::JetSpeedN1, -2147483648.0}}},
        // Text mode: CR LF reads as LF, a lone CR is a character, 0x1A ends the file.
        FileCase{"cht=450\r\nmp=30\r\n",
                 {{LimitKey::CylinderHeadTemperature, 450}, {LimitKey::ManifoldPressure, 300}}},
        FileCase{"cht=450\r\r\nmp=30\r",
                 {{LimitKey::CylinderHeadTemperature, 450}, {LimitKey::ManifoldPressure, 300}}},
        FileCase{"cht=450\n\x1amp=30\n", {{LimitKey::CylinderHeadTemperature, 450}}},
        FileCase{"cht=450\x1a\nmp=30\n", {{LimitKey::CylinderHeadTemperature, 450}}},
        FileCase{"\x1a"
                 "cht=450\n",
                 {}},
        // A NUL byte ends its piece, as it ends the text of a C string.
        FileCase{"cht=4\0"
                 "50\nmp=30\n"s,
                 {{LimitKey::CylinderHeadTemperature, 4}, {LimitKey::ManifoldPressure, 300}}},
        FileCase{"\0cht=450\n"s, {}}));

TEST(InstrumentLimits, ExactNineteenCharacterLineIsOnePieceAndItsLineFeedAnother) {
    // "oiltemp_celsius=120" is exactly 19 characters: the line feed after it forms a piece of
    // its own, which sets nothing, and the next line is read normally.
    ASSERT_EQ(std::strlen("oiltemp_celsius=120"), varimon::LimitsPieceLength);
    expectLimits(installWithFile("oiltemp_celsius=120\ncht=450\n"),
                 {{LimitKey::OilTemperatureCelsius, 120}, {LimitKey::CylinderHeadTemperature, 450}},
                 "19-character line");
}

TEST(InstrumentLimits, SecondInstallGivesTheSameLimits) {
    const std::string file = "rpm_prop=2700\negt_prop=1450\nmp=30\n";
    InstrumentLimits limits;
    for (int install = 0; install < 2; ++install) {
        varimon::setDefaultLimits(limits);
        applyLimitsFileText(limits, file);
        varimon::scaleLimits(limits);
        expectLimits(limits,
                     {{LimitKey::PropellerSpeed, 270},
                      {LimitKey::PropellerExhaustTemperature, 14.5},
                      {LimitKey::ManifoldPressure, 300}},
                     file);
    }
}

TEST(InstrumentLimits, ChunkBoundariesDoNotChangeTheResult) {
    // Every split of the file into two feeds, including a CR LF cut in half and a piece cut
    // at its 19th character, reads like the whole file in one feed.
    const std::string file =
        "cht=450\r\nrpm_prop=2700      mp=30\r\nffp=700\r\r\n* comment\nff=17\rx\r\n\x1a"
        "n1=5\n";
    const InstrumentLimits whole = installWithFile(file);
    expectLimits(whole,
                 {{LimitKey::CylinderHeadTemperature, 450},
                  {LimitKey::PropellerSpeed, 270},
                  {LimitKey::ManifoldPressure, 300},
                  {LimitKey::JetFuelFlow, 700},
                  {LimitKey::PropellerFuelFlow, 17}},
                 "whole file");
    for (size_t split = 0; split <= file.size(); ++split) {
        InstrumentLimits limits;
        varimon::setDefaultLimits(limits);
        varimon::LimitsTextReader reader(limits);
        reader.feed(file.data(), split);
        reader.feed(file.data() + split, file.size() - split);
        reader.finish();
        varimon::scaleLimits(limits);
        for (size_t i = 0; i < LimitKeyCount; ++i) {
            EXPECT_DOUBLE_EQ(limits.value[i], whole.value[i]) << "split at " << split;
        }
    }
}

TEST(InstrumentLimits, FeedReportsTheEndOfFileByte) {
    InstrumentLimits limits;
    varimon::setDefaultLimits(limits);
    varimon::LimitsTextReader reader(limits);
    EXPECT_TRUE(reader.feed("cht=450\n", 8));
    EXPECT_FALSE(
        reader.feed("\x1a"
                    "cht=1\n",
                    7));
    EXPECT_FALSE(reader.feed("cht=2\n", 6));
    reader.finish();
    EXPECT_DOUBLE_EQ(limits[LimitKey::CylinderHeadTemperature], 450);
}

TEST(InstrumentLimits, PieceParserBoundsItsFields) {
    // A piece handed in directly may be longer than the reader ever cuts; the key and value
    // keep their first 19 characters.
    InstrumentLimits limits;
    varimon::setDefaultLimits(limits);
    varimon::applyLimitsPiece(limits, "cht=" + std::string(40, '7'));
    EXPECT_DOUBLE_EQ(limits[LimitKey::CylinderHeadTemperature], 2147483647.0);
    varimon::applyLimitsPiece(limits, "mp" + std::string(40, 'x') + "=12");
    EXPECT_DOUBLE_EQ(limits[LimitKey::ManifoldPressure], 12);
}

struct ValueCase {
    const char* text;
    int32_t expected;
};

TEST(InstrumentLimits, ValueTextReadsAsDecimalInteger) {
    const ValueCase cases[] = {
        {"", 0},
        {"450", 450},
        {"-40", -40},
        {"+40", 40},
        {"2.5", 2},
        {"abc", 0},
        {"-", 0},
        {"+-4", 0},
        {"\r\t\v\f7", 7},
        {"007", 7},
        {"12a3", 12},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN},
        {"99999999999999999999", 2147483647},
    };
    for (const ValueCase& c : cases) {
        EXPECT_EQ(varimon::parseLimitValue(c.text), c.expected) << "value |" << c.text << "|";
    }
}

struct PathCase {
    const char* directory;
    uint32_t result;
    const char* expected;
};

TEST(InstrumentLimits, FilePathFollowsTheCurrentDirectory) {
    const PathCase cases[] = {
        {"C:\\Sim", 6, "C:\\Sim\\Gauges\\drelvarimon.ini"},
        {"C:\\", 3, "C:\\\\Gauges\\drelvarimon.ini"},
        // The directory could not be obtained, or did not fit: "X:\" stays.
        {"C:\\Sim", 0, "X:\\\\Gauges\\drelvarimon.ini"},
        {"X:\\", 261, "X:\\\\Gauges\\drelvarimon.ini"},
        {nullptr, 6, "X:\\\\Gauges\\drelvarimon.ini"},
        {"", 0, "X:\\\\Gauges\\drelvarimon.ini"},
        // A result longer than the text in the buffer copies only up to its terminator.
        {"C:\\Sim", 40, "C:\\Sim\\Gauges\\drelvarimon.ini"},
    };
    for (const PathCase& c : cases) {
        EXPECT_STREQ(varimon::buildLimitsFilePath(c.directory, c.result).text, c.expected)
            << (c.directory ? c.directory : "(null)") << " / " << c.result;
    }
}

TEST(InstrumentLimits, FilePathTakesDirectoriesUpToAFullWindowsPath) {
    // Hosts installed deep in the folder tree keep their file: every length up to 259
    // characters is used as it is. GetCurrentDirectoryA reports the size it needs (length + 1)
    // for a directory that does not fit the 260-character buffer, which falls back to "X:\".
    ASSERT_EQ(varimon::CurrentDirectoryCapacity, 260u);
    for (size_t length : {3u, 64u, 65u, 100u, 258u, 259u}) {
        const std::string directory = "C:\\" + std::string(length - 3, 'D');
        const auto path =
            varimon::buildLimitsFilePath(directory.c_str(), static_cast<uint32_t>(length));
        EXPECT_EQ(std::string(path.text), directory + "\\Gauges\\drelvarimon.ini")
            << "length " << length;
        EXPECT_LT(std::strlen(path.text), sizeof path.text);
    }
    for (size_t length : {260u, 261u, 1000u, 32767u}) {
        char filled[varimon::CurrentDirectoryCapacity] = "X:\\";
        EXPECT_STREQ(varimon::buildLimitsFilePath(filled, static_cast<uint32_t>(length + 1)).text,
                     "X:\\\\Gauges\\drelvarimon.ini")
            << "length " << length;
    }
}
