// Instrument limits of the engine multi-gauge and the reader of its limits file.
//
// Every instrument is scaled against one limit. The thirteen limits start from built-in
// defaults at each install, may be overridden by "\Gauges\drelvarimon.ini" below the host's
// current directory, and are then converted once into the units the readings are computed in.
//
// Pure code: no Windows header, no heap. The module opens the file in binary mode and hands its
// bytes to LimitsTextReader, which applies the C runtime's text-mode rules itself (CR LF reads
// as LF, byte 0x1A ends the file) and cuts the text into the same 19-character pieces as a
// line read with a 20-byte buffer. So the module and the native tests parse identically.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace varimon {

// One limit per configuration key, in the order of the limit table.
enum class LimitKey : uint8_t {
    PropellerSpeed,               // "rpm_prop"
    ManifoldPressure,             // "mp"
    CylinderHeadTemperature,      // "cht"
    PropellerFuelFlow,            // "ff"
    OilTemperatureFahrenheit,     // "oiltemp_f"
    OilPressure,                  // "oilpress"
    PropellerExhaustTemperature,  // "egt_prop"
    JetSpeedN2,                   // "n2"
    JetSpeedN1,                   // "n1"
    HydraulicPressure,            // "hydlpress"
    JetFuelFlow,                  // "ffp"
    OilTemperatureCelsius,        // "oiltemp_c"
    JetExhaustTemperature,        // "egt_jet"
};
constexpr size_t LimitKeyCount = 13;

// The module-wide limit table: one double per key.
struct InstrumentLimits {
    double value[LimitKeyCount];

    double& operator[](LimitKey key) { return value[static_cast<size_t>(key)]; }
    double operator[](LimitKey key) const { return value[static_cast<size_t>(key)]; }
};

// The name of a key as written in the limits file.
const char* limitKeyName(LimitKey key);

// Stores the thirteen built-in defaults (before unit conversion).
void setDefaultLimits(InstrumentLimits& limits);

// Converts the three keys entered in handier units: rpm_prop x 0.1, egt_prop x 0.01, mp x 10.
// Applied exactly once per install, after the file, so defaults and file values scale alike.
void scaleLimits(InstrumentLimits& limits);

// Longest piece of the file parsed as one line, and the size of its key and value fields.
constexpr size_t LimitsPieceLength = 19;

// Parses one piece of the file ("key=value", a comment, or anything else) and assigns the value
// to every limit whose name the key begins with. The piece ends at its length, at a line feed
// or at a NUL character. Key and value fields keep at most LimitsPieceLength characters.
void applyLimitsPiece(InstrumentLimits& limits, std::string_view piece);

// Reads a value text as a decimal integer: leading tabs, vertical tabs, form feeds, carriage
// returns (and spaces, line feeds) skipped, an optional sign, then digits up to the first
// non-digit. No digits give 0. Values beyond the 32-bit range saturate at its ends.
int32_t parseLimitValue(std::string_view text);

// Feeds the raw bytes of a limits file, in chunks of any size, through the text-mode rules and
// the piece cutting, applying each piece to the limits as it completes.
class LimitsTextReader {
public:
    explicit LimitsTextReader(InstrumentLimits& limits) : limits_(limits) {}

    // Takes the next bytes of the file. Returns false once the end-of-file byte 0x1A has been
    // met: the rest of the file is then ignored and need not be fed.
    bool feed(const char* bytes, size_t count);

    // Ends the file: a pending carriage return is kept as a character and the last, unfinished
    // piece is parsed.
    void finish();

private:
    void putCharacter(char c);
    void endPiece();

    InstrumentLimits& limits_;
    char piece_[LimitsPieceLength] = {};
    size_t pieceLength_ = 0;
    bool pendingCarriageReturn_ = false;
    bool ended_ = false;
};

// Applies a whole file held in memory (feed and finish in one call).
void applyLimitsFileText(InstrumentLimits& limits, std::string_view fileBytes);

// The file's path: the current directory followed by "\Gauges\drelvarimon.ini".
//
// `directory` is the buffer that GetCurrentDirectoryA filled and `directoryResult` its result:
// 0 when the directory could not be obtained, the needed size when it did not fit
// (>= CurrentDirectoryCapacity), otherwise its length. In both failure cases the directory part
// is "X:\" (the text the buffer held before the call), so the path is "X:\\Gauges\...".
//
// The buffer holds a full Windows path (MAX_PATH, 259 characters and the terminator), so a
// host installed in a deep folder still finds its file; only a directory that no ANSI file
// routine could open a file below anyway falls back to "X:\".
constexpr size_t CurrentDirectoryCapacity = 260;
constexpr char CurrentDirectoryFallback[] = "X:\\";
constexpr char LimitsFileSuffix[] = "\\Gauges\\drelvarimon.ini";
constexpr size_t LimitsFilePathCapacity = CurrentDirectoryCapacity - 1 + sizeof(LimitsFileSuffix);

struct LimitsFilePath {
    char text[LimitsFilePathCapacity];
};
LimitsFilePath buildLimitsFilePath(const char* directory, uint32_t directoryResult);

}  // namespace varimon
