/*
 * Holds the thirteen limits' names and defaults and parses the limits file into them. Bytes pass
 * through LimitsTextReader::feed, which folds CR LF into LF and stops at 0x1A; putCharacter cuts
 * them into pieces at each line feed or after 19 characters, and applyLimitsPiece splits each
 * piece into key and value and assigns the parsed integer to every limit whose name the key begins
 * with. scaleLimits multiplies in place, so running it twice would scale twice.
 */
#include "instrument_limits.h"

#include <cstring>

namespace varimon {

namespace {

struct LimitKeyEntry {
    LimitKey key;
    const char* name;
    double defaultValue;
};

// In table order; the defaults are before unit conversion.
constexpr LimitKeyEntry LimitKeyTable[LimitKeyCount] = {
    {LimitKey::PropellerSpeed, "rpm_prop", 2800},
    {LimitKey::ManifoldPressure, "mp", 32},
    {LimitKey::CylinderHeadTemperature, "cht", 500},
    {LimitKey::PropellerFuelFlow, "ff", 18},
    {LimitKey::OilTemperatureFahrenheit, "oiltemp_f", 250},
    {LimitKey::OilPressure, "oilpress", 100},
    {LimitKey::PropellerExhaustTemperature, "egt_prop", 1600},
    {LimitKey::JetSpeedN2, "n2", 100},
    {LimitKey::JetSpeedN1, "n1", 100},
    {LimitKey::HydraulicPressure, "hydlpress", 3},
    {LimitKey::JetFuelFlow, "ffp", 630},
    {LimitKey::OilTemperatureCelsius, "oiltemp_c", 118},
    {LimitKey::JetExhaustTemperature, "egt_jet", 800},
};

// The order in which a key is compared with the names. A key selects every name it begins
// with, so the order does not change the result; it is kept for the record.
constexpr LimitKey MatchOrder[LimitKeyCount] = {
    LimitKey::JetFuelFlow,
    LimitKey::PropellerFuelFlow,
    LimitKey::CylinderHeadTemperature,
    LimitKey::JetExhaustTemperature,
    LimitKey::PropellerExhaustTemperature,
    LimitKey::PropellerSpeed,
    LimitKey::JetSpeedN1,
    LimitKey::JetSpeedN2,
    LimitKey::OilTemperatureFahrenheit,
    LimitKey::OilTemperatureCelsius,
    LimitKey::OilPressure,
    LimitKey::HydraulicPressure,
    LimitKey::ManifoldPressure,
};

// Lets limitKeyName and setDefaultLimits index the table directly by key value; a reordered row
// fails the build.
constexpr bool tableInKeyOrder() {
    for (size_t i = 0; i < LimitKeyCount; ++i) {
        if (static_cast<size_t>(LimitKeyTable[i].key) != i) return false;
    }
    return true;
}
static_assert(tableInKeyOrder(), "limit table rows follow LimitKey");

constexpr char EndOfFileByte = 0x1A;

// Characters that end a key or a value (the end of the piece ends both too).
bool endsField(char c) { return c == '*' || c == ' ' || c == '\n' || c == '\0'; }

// The six characters std::isspace accepts in the C locale, fixed here so the result does not
// depend on the locale.
bool isLeadingBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A bounded text field of the piece parser.
struct Field {
    char text[LimitsPieceLength];
    size_t length = 0;

    void append(char c) {
        // Characters past the 19th are dropped.
        if (length < LimitsPieceLength) text[length++] = c;
    }
    std::string_view view() const { return {text, length}; }
};

bool beginsWith(std::string_view text, const char* prefix) {
    const size_t prefixLength = std::strlen(prefix);
    return text.size() >= prefixLength && text.compare(0, prefixLength, prefix) == 0;
}

}  // namespace

const char* limitKeyName(LimitKey key) { return LimitKeyTable[static_cast<size_t>(key)].name; }

void setDefaultLimits(InstrumentLimits& limits) {
    for (const LimitKeyEntry& entry : LimitKeyTable) limits[entry.key] = entry.defaultValue;
}

void scaleLimits(InstrumentLimits& limits) {
    limits[LimitKey::PropellerSpeed] *= 0.1;
    limits[LimitKey::PropellerExhaustTemperature] *= 0.01;
    limits[LimitKey::ManifoldPressure] *= 10;
}

int32_t parseLimitValue(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && isLeadingBlank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Accumulate as a negative number so that the 32-bit minimum is reachable; saturate.
    constexpr int64_t Lowest = INT32_MIN;
    int64_t accumulated = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        // Clamping at each step keeps accumulated at or above INT32_MIN, so the next
        // multiplication by 10 cannot overflow int64. "-2147483649" clamps to INT32_MIN;
        // "2147483648" reaches INT32_MIN unsigned and so returns INT32_MAX.
        accumulated = accumulated * 10 - (text[at] - '0');
        if (accumulated < Lowest) accumulated = Lowest;
    }
    if (negative) return static_cast<int32_t>(accumulated);
    return accumulated < -static_cast<int64_t>(INT32_MAX) ? INT32_MAX
                                                          : static_cast<int32_t>(-accumulated);
}

void applyLimitsPiece(InstrumentLimits& limits, std::string_view piece) {
    Field key;
    Field value;
    bool inValue = false;
    for (char c : piece) {
        // A terminator ends the whole piece, not just the field: "mp = 30" stops at the first
        // space with an empty value, and like "mp" alone it parses as 0 and sets mp to 0.
        if (endsField(c)) break;
        if (c == '=') {
            inValue = true;  // ends the key; further equals signs in the value are skipped
            continue;
        }
        (inValue ? value : key).append(c);
    }
    // Blank lines and pieces beginning with '*', a space or '=' have no key and change nothing.
    if (key.length == 0) return;

    const double parsed = parseLimitValue(value.view());
    // Prefix matching: "ffp=700" sets both ff and ffp, since "ffp" begins with "ff"; "ff=20" sets
    // only ff.
    for (LimitKey candidate : MatchOrder) {
        if (beginsWith(key.view(), limitKeyName(candidate))) limits[candidate] = parsed;
    }
}

void LimitsTextReader::putCharacter(char c) {
    piece_[pieceLength_++] = c;
    // A line longer than 19 characters is cut here, and its remainder is parsed as a piece of its
    // own; the line feed ends up as the last character of its piece.
    if (c == '\n' || pieceLength_ == LimitsPieceLength) endPiece();
}

void LimitsTextReader::endPiece() {
    applyLimitsPiece(limits_, std::string_view(piece_, pieceLength_));
    pieceLength_ = 0;
}

bool LimitsTextReader::feed(const char* bytes, size_t count) {
    for (size_t i = 0; i < count && !ended_; ++i) {
        const char c = bytes[i];
        // A carriage return is held back, even across feed calls, so a CR LF split between chunks
        // still becomes one LF.
        if (pendingCarriageReturn_) {
            pendingCarriageReturn_ = false;
            if (c == '\n') {
                putCharacter('\n');
                continue;
            }
            // The current byte is then handled below as usual, so CR CR LF gives CR then LF.
            putCharacter('\r');  // a carriage return alone stays a character
        }
        if (c == EndOfFileByte) {
            ended_ = true;
        } else if (c == '\r') {
            pendingCarriageReturn_ = true;
        } else {
            putCharacter(c);
        }
    }
    return !ended_;
}

void LimitsTextReader::finish() {
    if (pendingCarriageReturn_) {
        pendingCarriageReturn_ = false;
        putCharacter('\r');
    }
    // A last line without a line feed is still applied.
    if (pieceLength_ > 0) endPiece();
    // Later feed calls are then ignored.
    ended_ = true;
}

void applyLimitsFileText(InstrumentLimits& limits, std::string_view fileBytes) {
    LimitsTextReader reader(limits);
    reader.feed(fileBytes.data(), fileBytes.size());
    reader.finish();
}

LimitsFilePath buildLimitsFilePath(const char* directory, uint32_t directoryResult) {
    LimitsFilePath path{};
    size_t length = 0;
    // A result of 0, or one at or above the capacity, means failure; copying also stops at a NUL
    // found before directoryResult characters.
    if (directory != nullptr && directoryResult > 0 && directoryResult < CurrentDirectoryCapacity) {
        while (length < directoryResult && directory[length] != '\0') {
            path.text[length] = directory[length];
            ++length;
        }
    }
    // Also taken when the directory is null or empty.
    if (length == 0) {
        length = sizeof(CurrentDirectoryFallback) - 1;
        std::memcpy(path.text, CurrentDirectoryFallback, length);
    }
    // sizeof includes the terminator, so the path ends in NUL; the longest directory, 259
    // characters, plus the suffix fills the capacity exactly.
    std::memcpy(path.text + length, LimitsFileSuffix, sizeof(LimitsFileSuffix));
    return path;
}

}  // namespace varimon
