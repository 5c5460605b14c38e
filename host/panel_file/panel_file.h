// The reader of a panel builder's panel file (panel.cfg) and the rules that place its windows
// and gauges.
//
// Inputs: the file's bytes as read from disk (8-bit text, LF, CR LF or CR line ends, an optional
// UTF-8 byte-order mark) and its name for messages; for the resolution helpers, the pixel size
// of a window's picture and a gauge's own size in pixels.
// Outputs: the [WindowNN] sections in file order, each with its title from [Window Titles], its
// picture file names, size_mm (window units), background colour (0x00RRGGBB) and gauge lines;
// a list of diagnostics {line, text} for whatever could not be used. Coordinates and sizes of a
// window are in its own units (size_mm), which the host maps to the screen.
//
// Notes are lines that begin with "//" or ";", and "//" after a blank at the end of any value
// (gauge lines too: "gauge00=clock!Clock, 10, 20 // the clock"); a "//" inside a word stays.
//
// Odd input, each reported: of a section or key written twice the first counts; a number with
// text after it ("12px", "6.5") counts as its whole number; a gauge width or height below 1
// leaves the gauge its own size or proportions; a size_mm width below 1 leaves the window the
// picture's size. A gauge line without '!' names a module whose first gauge is drawn (quietly).
//
// Pure code: no Windows header. No input stops the reader: what cannot be used is reported with
// its line and read past, and the rest is kept. Bounds keep every file cheap to read (file
// size, line length, windows, gauges per window, diagnostics); each is reported once when it is
// reached.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace panelfile {

// Only the first MaxFileBytes of a file are read (up to the last whole line).
constexpr size_t MaxFileBytes = 4 * 1024 * 1024;
// A longer line is reported and read past.
constexpr size_t MaxLineBytes = 4096;
// Window sections after the first MaxWindows are read past, as are gauge lines of a window after
// its first MaxGaugesPerWindow.
constexpr size_t MaxWindows = 64;
constexpr size_t MaxGaugesPerWindow = 256;
// Window and gauge numbers from 0 to this: [Window9999], gauge9999.
constexpr int MaxSectionNumber = 9999;
// Coordinates and sizes in a window: within +-MaxCoordinate units.
constexpr int MaxCoordinate = 1000000;
// Problems after the first MaxDiagnostics are counted in one last diagnostic.
constexpr size_t MaxDiagnostics = 200;

// One problem: the 1-based line it is on (0: the file as a whole) and what is wrong, in words.
struct Diagnostic {
    int line = 0;
    std::string text;
};

// size_mm=W or W,H: with only the width, the height follows the picture's proportions.
struct SizeMm {
    int widthUnits = 0;
    std::optional<int> heightUnits;
};

// gaugeNN=module!gauge name, x, y[, width[, height]][, parameter text]
struct GaugeLine {
    int line = 0;
    std::string key;  // as written, e.g. "gauge03"
    int number = 0;   // NN of the key
    std::string module;
    std::string gaugeName;  // empty when the line has no '!': the module's first gauge
    int xUnits = 0;
    int yUnits = 0;
    std::optional<int> widthUnits;
    std::optional<int> heightUnits;  // only with a width
    std::string parameter;           // as written, less the blanks around it and a note
};

struct Window {
    int number = 0;     // NN of [WindowNN]
    int line = 0;       // of the section header
    std::string title;  // from [Window Titles], empty when none
    int titleLine = 0;
    std::string file;  // file=: the picture (BMP), empty when none
    int fileLine = 0;
    std::string file1024;  // file_1024=: the picture for a large screen, empty when none
    int file1024Line = 0;
    std::optional<SizeMm> sizeMm;
    int sizeMmLine = 0;
    std::optional<uint32_t> backgroundColor;  // 0x00RRGGBB, for a window without a picture
    int backgroundColorLine = 0;
    std::vector<GaugeLine> gauges;  // in file order
};

struct PanelFile {
    std::string fileName;
    std::vector<Window> windows;          // in file order
    std::vector<Diagnostic> diagnostics;  // by line
};

// Reads a panel file. Never fails: an empty result with diagnostics at worst.
PanelFile readPanelFile(std::string_view bytes, std::string_view fileName);

// "panel.cfg: line 12: gauge03 needs x and y after the gauge name" (no line part for line 0).
std::string formatDiagnostic(std::string_view fileName, const Diagnostic& diagnostic);

// The window named by its number ("0", "00", "Window00") or else by its title (any case, blanks
// around it ignored); nullptr when none.
const Window* findWindow(const PanelFile& panel, std::string_view numberOrTitle);

// The picture to load: file_1024 on a large screen when the window has one, file otherwise;
// whichever the window has when it has only one. Empty when neither.
const std::string& pictureFile(const Window& window, bool largeScreen);

struct PictureSize {
    int widthPixels = 0;
    int heightPixels = 0;
};

struct WindowSize {
    int widthUnits = 0;
    int heightUnits = 0;
};

// The window's coordinate size, or why it has none.
struct WindowSizeResult {
    std::optional<WindowSize> size;
    std::string problem;
};

// size_mm=W,H as given; size_mm=W with the height in the picture's proportions (rounded); no
// size_mm: the picture's own pixel size. picture is the loaded picture's size, or none.
WindowSizeResult windowSize(const Window& window, std::optional<PictureSize> picture);

struct GaugeSize {
    int widthPixels = 0;
    int heightPixels = 0;
};

struct GaugeRectangle {
    int xUnits = 0;
    int yUnits = 0;
    int widthUnits = 0;
    int heightUnits = 0;
};

// Where a gauge goes in its window: with x and y only, at the gauge's own size; with a width,
// the height in the gauge's own proportions (rounded); with both, as given.
GaugeRectangle gaugeRectangle(const GaugeLine& gauge, GaugeSize ownSize);

}  // namespace panelfile
