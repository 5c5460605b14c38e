// The panel file reader: lines, sections and keys of a panel file, then the window and gauge
// rules. See panel_file.h for inputs and outputs.
#include "panel_file.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>

namespace panelfile {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Strips only spaces and tabs. Line ends are removed earlier by the line splitter.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// ASCII-only case folding; bytes outside A-Z, including UTF-8 sequences, must match exactly.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowered(a[i]) != lowered(b[i])) return false;
    }
    return true;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A trailing note: "//" at the start of the value or after a blank. A "//" inside a word (a
// path, an address in a parameter) stays.
std::string_view withoutNote(std::string_view value) {
    // Example: "panel.bmp // day" gives "panel.bmp", but "a//b" is kept whole because its "//"
    // follows a letter.
    for (size_t i = 0; i + 1 < value.size(); ++i) {
        if (value[i] == '/' && value[i + 1] == '/' && (i == 0 || isBlank(value[i - 1]))) {
            return trimmed(value.substr(0, i));
        }
    }
    return trimmed(value);
}

// Quoted text for a message, cut short so that no message grows with the line.
std::string quoted(std::string_view text) {
    // At most 40 characters of the text are shown, followed by "..." when cut, so each message has
    // a bounded size.
    constexpr size_t Longest = 40;
    std::string out = "'";
    if (text.size() > Longest) {
        out.append(text.substr(0, Longest));
        out += "...";
    } else {
        out.append(text);
    }
    out += "'";
    return out;
}

// "Name" + decimal digits only, the number within MaxSectionNumber; -1 otherwise, -2 when the
// digits are there but the number is too large.
int numberAfterPrefix(std::string_view text, std::string_view prefix) {
    // A bare prefix with no digits, such as "Window", gives -1, as does any non-digit after it,
    // such as "Window7a". "WINDOW07" gives 7.
    if (!startsWithNoCase(text, prefix) || text.size() == prefix.size()) return -1;
    int number = 0;
    bool tooLarge = false;
    for (char c : text.substr(prefix.size())) {
        if (!isDigit(c)) return -1;
        number = number * 10 + (c - '0');
        // The number is pinned just above the limit so later digits can never overflow int,
        // however many there are.
        if (number > MaxSectionNumber) {
            tooLarge = true;
            number = MaxSectionNumber + 1;
        }
    }
    return tooLarge ? -2 : number;
}

// "Window07": as window sections and titles are written.
std::string windowName(int number) {
    // Two-digit form for numbers below 10, so 7 reads as "Window07" and 12 as "Window12".
    return std::string(number < 10 ? "Window0" : "Window") + std::to_string(number);
}

// One comma-separated field read as a whole number: an optional sign, digits, and possibly
// text after them (junk, reported by the caller).
struct NumberField {
    enum Kind { Missing, NotNumber, Number } kind = Missing;
    long long value = 0;  // held within +-(MaxCoordinate + 1), enough to tell "out of range"
    std::string_view junk;
};

// Used to tell where the numbers of a gauge line stop and its parameter text begins: " -5" counts
// as a number, "-x" and "" do not.
bool startsAsNumber(std::string_view field) {
    field = trimmed(field);
    if (!field.empty() && (field[0] == '+' || field[0] == '-')) field.remove_prefix(1);
    return !field.empty() && isDigit(field[0]);
}

// Example: " -12abc " gives Number, -12, with junk "abc". An empty field gives Missing, and "abc"
// gives NotNumber.
NumberField readNumber(std::string_view field) {
    NumberField result;
    field = trimmed(field);
    if (field.empty()) return result;
    if (!startsAsNumber(field)) {
        result.kind = NumberField::NotNumber;
        return result;
    }
    bool negative = false;
    size_t i = 0;
    if (field[0] == '+' || field[0] == '-') {
        negative = field[0] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < field.size() && isDigit(field[i]); ++i) {
        // The magnitude is capped at MaxCoordinate + 1, so a long digit run cannot overflow and
        // still reads as out of range. The sign is applied afterwards.
        value = std::min<long long>(value * 10 + (field[i] - '0'), MaxCoordinate + 1LL);
    }
    result.kind = NumberField::Number;
    result.value = negative ? -value : value;
    result.junk = trimmed(field.substr(i));
    return result;
}

// The text up to the next comma (or the end) and what follows that comma.
struct Split {
    std::string_view field;
    std::string_view rest;
    bool hadComma = false;
};

// Only the first comma splits. Example: "1,2,3" gives the field "1" and the rest "2,3". Text with
// no comma comes back whole, with hadComma false and an empty rest.
Split splitAtComma(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {text, {}, false};
    return {text.substr(0, comma), text.substr(comma + 1), true};
}

// Reads a panel file one line at a time and keeps per-section state. Keys are routed by section_.
// window_ points at the window whose section is open. Titles are held apart in titles_ and only
// joined to windows in finish(), since a title may come before its window's section.
class Reader {
public:
    explicit Reader(std::string_view fileName) { panel_.fileName = std::string(fileName); }

    PanelFile read(std::string_view bytes);

private:
    enum class Section { None, Titles, Window, Ignored };

    struct Title {
        std::string text;
        int line = 0;
    };

    void report(int line, std::string text);
    void readLine(int line, std::string_view text);
    void readSectionHeader(int line, std::string_view text);
    void readTitle(int line, std::string_view key, std::string_view value);
    void readWindowKey(int line, std::string_view key, std::string_view value);
    void readGauge(int line, int number, std::string_view key, std::string_view value);
    void readSizeMm(int line, std::string_view value);
    void readBackgroundColor(int line, std::string_view value);
    bool readCoordinate(int line, std::string_view what, std::string_view field, int& out);
    std::optional<int> readSize(int line, std::string_view what, std::string_view field,
                                std::string_view fallback);
    bool firstOfKey(int line, std::string_view key, int& keyLine);
    void finish();

    // Collects the windows and diagnostics; read() moves it out, so a Reader is used once.
    PanelFile panel_;
    // Counts problems dropped once MaxDiagnostics were listed; finish() adds one summary line for
    // them.
    size_t unlisted_ = 0;
    Section section_ = Section::None;
    // Always points at the last element of panel_.windows. It is reset at every section header
    // before the next window is added, so it never points at an element that a later emplace_back
    // has moved.
    Window* window_ = nullptr;
    std::map<int, int> windowLines_;  // window number -> line of its section
    bool titlesSeen_ = false;
    std::map<int, Title> titles_;
    std::map<int, int> gaugeLines_;  // of the current window: gauge number -> line
    bool gaugeLimitReported_ = false;
    bool windowLimitReported_ = false;
    bool strayReported_ = false;
};

// Past the cap, problems are only counted, so a file full of bad lines cannot grow the list
// without bound.
void Reader::report(int line, std::string text) {
    if (panel_.diagnostics.size() >= MaxDiagnostics) {
        ++unlisted_;
        return;
    }
    panel_.diagnostics.push_back({line, std::move(text)});
}

PanelFile Reader::read(std::string_view bytes) {
    // A UTF-16 byte-order mark in either byte order stops the read at once: the text would not
    // split into lines of 8-bit characters.
    if (bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') ||
                              (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
        report(0, "the file is written in UTF-16; save it as 8-bit text (ANSI or UTF-8)");
        return std::move(panel_);
    }
    if (bytes.size() > MaxFileBytes) {
        report(0, "the file is larger than " + std::to_string(MaxFileBytes / (1024 * 1024)) +
                      " MiB; only its first " + std::to_string(MaxFileBytes / (1024 * 1024)) +
                      " MiB are read");
        // After the cut the file ends at its last line end, and the line end itself is dropped.
        // With no line end at all in the kept part, nothing is read.
        bytes = bytes.substr(0, MaxFileBytes);
        // The cut line is not whole: it ends at the last line end kept.
        const size_t lastEnd = bytes.find_last_of("\r\n");
        bytes = lastEnd == std::string_view::npos ? std::string_view() : bytes.substr(0, lastEnd);
    }
    // The UTF-8 byte-order mark is dropped so it is not read as the start of the first line.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);

    int line = 1;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        readLine(line, bytes.substr(start, end - start));
        // CR LF counts as one line end. A lone CR or LF each ends a line, so line numbers match
        // what an editor shows.
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() &&
            bytes[end + 1] == '\n') {
            ++end;
        }
        start = end + 1;
        ++line;
    }
    finish();
    return std::move(panel_);
}

void Reader::readLine(int line, std::string_view raw) {
    if (raw.size() > MaxLineBytes) {
        report(line, "the line is longer than " + std::to_string(MaxLineBytes) +
                         " characters; it is read past");
        return;
    }
    if (raw.find('\0') != std::string_view::npos) {
        report(line, "the line holds a NUL byte; it is read past");
        return;
    }
    // Lines that are blank or start with ';' or '//' after trimming are skipped without a report.
    const std::string_view text = trimmed(raw);
    if (text.empty() || text[0] == ';' || text.substr(0, 2) == "//") return;
    if (text[0] == '[') {
        readSectionHeader(line, text);
        return;
    }
    if (section_ == Section::Ignored) return;
    if (section_ == Section::None) {
        // Only the first line before any section is reported, so a file with a long preamble gives
        // one message.
        if (!strayReported_) {
            report(line, quoted(text) + " stands before the first section; it is read past");
            strayReported_ = true;
        }
        return;
    }
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        report(line, quoted(text) + " is not a key=value line; it is read past");
        return;
    }
    const std::string_view key = trimmed(text.substr(0, equals));
    const std::string_view value = trimmed(text.substr(equals + 1));
    if (key.empty()) {
        report(line, quoted(text) + " has no key before '='; it is read past");
        return;
    }
    // readWindowKey is reached only with section_ == Window, which readSectionHeader sets together
    // with a non-null window_.
    if (section_ == Section::Titles) {
        readTitle(line, key, value);
    } else {
        readWindowKey(line, key, value);
    }
}

void Reader::readSectionHeader(int line, std::string_view text) {
    // The section is marked ignored before anything is checked, so every early return below leaves
    // the lines up to the next header unread.
    section_ = Section::Ignored;
    window_ = nullptr;
    const size_t close = text.find(']');
    if (close == std::string_view::npos) {
        report(line, "the section header " + quoted(text) +
                         " has no ']'; the lines up to the next section are read past");
        return;
    }
    // The name is the text between '[' and the first ']', trimmed. Example: "[ Window03 ] // left"
    // gives the name "Window03", and its note is dropped without a report.
    const std::string_view name = trimmed(text.substr(1, close - 1));
    const std::string_view after = withoutNote(text.substr(close + 1));
    if (!after.empty()) {
        report(line, quoted(after) + " after the section header is read past");
    }

    if (equalsNoCase(name, "window titles")) {
        if (titlesSeen_) {
            report(line, "[Window Titles] appears again; this one is read past");
            return;
        }
        titlesSeen_ = true;
        section_ = Section::Titles;
        return;
    }
    // Other sections are skipped silently. "window titles" was matched just above, so only names
    // starting with "window" go on.
    if (!startsWithNoCase(name, "window")) return;  // [VcockpitNN] and the like: not drawn

    const int number = numberAfterPrefix(name, "window");
    if (number == -1) {
        report(line, "[" + std::string(name) +
                         "] is not a window section ([WindowNN]); its lines are read past");
        return;
    }
    if (number == -2) {
        report(line, "[" + std::string(name) + "]: window numbers go up to " +
                         std::to_string(MaxSectionNumber) + "; its lines are read past");
        return;
    }
    const auto seen = windowLines_.find(number);
    if (seen != windowLines_.end()) {
        report(line, "[" + std::string(name) + "] appears again (first at line " +
                         std::to_string(seen->second) + "); this one is read past");
        return;
    }
    // The limit is reported once; later windows are still skipped, but without further messages.
    if (panel_.windows.size() >= MaxWindows) {
        if (!windowLimitReported_) {
            report(line, "more than " + std::to_string(MaxWindows) + " windows: [" +
                             std::string(name) + "] and the windows after it are read past");
            windowLimitReported_ = true;
        }
        return;
    }
    // The window number and line are recorded only for an accepted section, so a later duplicate
    // can name the line of the first.
    windowLines_[number] = line;
    panel_.windows.emplace_back();
    window_ = &panel_.windows.back();
    window_->number = number;
    window_->line = line;
    section_ = Section::Window;
    gaugeLines_.clear();
    gaugeLimitReported_ = false;
}

void Reader::readTitle(int line, std::string_view key, std::string_view value) {
    // Both -1 and -2 are refused here with one message, covering a key that is not WindowNN and a
    // number over the limit.
    const int number = numberAfterPrefix(key, "window");
    if (number < 0) {
        report(line, quoted(key) + " in [Window Titles] is not a window key (WindowNN)");
        return;
    }
    const auto seen = titles_.find(number);
    if (seen != titles_.end()) {
        report(line, std::string(key) + " has a title already (line " +
                         std::to_string(seen->second.line) + "); this one is read past");
        return;
    }
    // The title is stored by number and joined to its window in finish(), since [WindowNN] may
    // come later in the file.
    titles_[number] = {std::string(withoutNote(value)), line};
}

// A keyLine of 0 means the key has not been seen yet; line numbers start at 1, so 0 never stands
// for a real line. The line is taken before the value is checked, so a bad first value still makes
// later copies duplicates.
bool Reader::firstOfKey(int line, std::string_view key, int& keyLine) {
    if (keyLine != 0) {
        report(line, std::string(key) + " appears again in [" + windowName(window_->number) +
                         "] (first at line " + std::to_string(keyLine) +
                         "); this one is read past");
        return false;
    }
    keyLine = line;
    return true;
}

void Reader::readWindowKey(int line, std::string_view key, std::string_view value) {
    // The key length tells the two apart: "file_1024" is longer than 4, "file" is not. An empty
    // name is reported but still stored, so its line counts as the key's first.
    if (equalsNoCase(key, "file") || equalsNoCase(key, "file_1024")) {
        const bool large = key.size() > 4;
        if (!firstOfKey(line, key, large ? window_->file1024Line : window_->fileLine)) return;
        const std::string_view name = withoutNote(value);
        if (name.empty()) report(line, std::string(key) + "= names no file");
        (large ? window_->file1024 : window_->file) = std::string(name);
        return;
    }
    if (equalsNoCase(key, "size_mm")) {
        readSizeMm(line, value);
        return;
    }
    if (equalsNoCase(key, "background_color")) {
        readBackgroundColor(line, value);
        return;
    }
    // A key that is not GaugeNN returns -1 and falls through unread, like the other keys the
    // simulator uses.
    const int gauge = numberAfterPrefix(key, "gauge");
    if (gauge == -2) {
        report(line, std::string(key) + ": gauge numbers go up to " +
                         std::to_string(MaxSectionNumber) + "; the line is read past");
        return;
    }
    if (gauge >= 0) readGauge(line, gauge, key, value);
    // Every other key (position, visible, ident, zorder...) is the simulator's, not drawn.
}

void Reader::readSizeMm(int line, std::string_view value) {
    if (!firstOfKey(line, "size_mm", window_->sizeMmLine)) return;
    // Example: "300,200" gives width 300 and height 200, while "300" alone leaves the height unset
    // and windowSize derives it from the picture. A refused width discards the whole key, but a
    // bad height only drops the height.
    const Split first = splitAtComma(withoutNote(value));
    const Split second = splitAtComma(first.rest);
    int width = 0;
    if (!readCoordinate(line, "size_mm width", first.field, width)) return;
    if (width <= 0) {
        report(line,
               "size_mm width " + std::to_string(width) + " is not a size; size_mm is read past");
        return;
    }
    SizeMm size;
    size.widthUnits = width;
    if (first.hadComma) {
        size.heightUnits =
            readSize(line, "size_mm height", second.field, "the picture's proportions are used");
    }
    // A third field is reported, but the width and height read so far are still kept.
    if (second.hadComma) {
        report(line, "size_mm takes a width and a height; " + quoted(trimmed(second.rest)) +
                         " after them is read past");
    }
    window_->sizeMm = size;
}

void Reader::readBackgroundColor(int line, std::string_view value) {
    if (!firstOfKey(line, "background_color", window_->backgroundColorLine)) return;
    std::string_view rest = withoutNote(value);
    static const char* const Names[3] = {"red", "green", "blue"};
    // Each channel is shifted in after the previous one, so "255,128,0" packs to 0xFF8000. On any
    // refused channel nothing is stored and the window keeps its earlier value.
    uint32_t color = 0;
    for (int i = 0; i < 3; ++i) {
        const Split part = splitAtComma(rest);
        const NumberField number = readNumber(part.field);
        if (number.kind != NumberField::Number || number.value < 0 || number.value > 255) {
            report(line, std::string("background_color needs red, green and blue from 0 to 255; ") +
                             Names[i] + " is " +
                             (number.kind == NumberField::Missing ? std::string("missing")
                                                                  : quoted(trimmed(part.field))) +
                             "; it is read past");
            return;
        }
        if (!number.junk.empty()) {
            report(line, std::string("background_color ") + Names[i] + " " +
                             quoted(trimmed(part.field)) + ": " + quoted(number.junk) +
                             " after the number is read past");
        }
        color = color << 8 | static_cast<uint32_t>(number.value);
        rest = part.rest;
        // Text after the blue value is reported but does not undo the colour.
        if (i == 2 && part.hadComma) {
            report(line, "background_color takes three numbers; " + quoted(trimmed(rest)) +
                             " after them is read past");
        }
    }
    window_->backgroundColor = color;
}

// A coordinate (x, y, or a width checked further by the caller): false when unusable, reported.
bool Reader::readCoordinate(int line, std::string_view what, std::string_view field, int& out) {
    const NumberField number = readNumber(field);
    if (number.kind == NumberField::Missing) {
        report(line, std::string(what) + " is missing; the line is read past");
        return false;
    }
    if (number.kind == NumberField::NotNumber) {
        report(line, std::string(what) + " " + quoted(trimmed(field)) +
                         " is not a number; the line is read past");
        return false;
    }
    // The range test also catches the capped values from readNumber, which hold MaxCoordinate + 1
    // or its negative for any longer digit run.
    if (number.value < -MaxCoordinate || number.value > MaxCoordinate) {
        report(line, std::string(what) + " " + quoted(trimmed(field)) + " is beyond +-" +
                         std::to_string(MaxCoordinate) + "; the line is read past");
        return false;
    }
    out = static_cast<int>(number.value);
    if (!number.junk.empty()) {
        report(line, std::string(what) + " " + quoted(trimmed(field)) + ": " + quoted(number.junk) +
                         " after the number is read past; " + std::to_string(out) + " is used");
    }
    return true;
}

// A width or height: none when missing or unusable (reported, the fallback named).
std::optional<int> Reader::readSize(int line, std::string_view what, std::string_view field,
                                    std::string_view fallback) {
    const NumberField number = readNumber(field);
    // A missing size is not reported, because the width and height of a gauge or size_mm are
    // optional.
    if (number.kind == NumberField::Missing) return std::nullopt;
    if (number.kind == NumberField::NotNumber) {
        report(line, std::string(what) + " " + quoted(trimmed(field)) + " is not a number; " +
                         std::string(fallback));
        return std::nullopt;
    }
    if (number.value <= 0 || number.value > MaxCoordinate) {
        report(line, std::string(what) + " " + quoted(trimmed(field)) +
                         " is not a size from 1 to " + std::to_string(MaxCoordinate) + "; " +
                         std::string(fallback));
        return std::nullopt;
    }
    if (!number.junk.empty()) {
        report(line, std::string(what) + " " + quoted(trimmed(field)) + ": " + quoted(number.junk) +
                         " after the number is read past; " + std::to_string(number.value) +
                         " is used");
    }
    return static_cast<int>(number.value);
}

void Reader::readGauge(int line, int number, std::string_view key, std::string_view value) {
    // Only gauges that were added count toward the limit, and the limit is reported once per
    // window; gaugeLimitReported_ is reset at each window header.
    if (window_->gauges.size() >= MaxGaugesPerWindow) {
        if (!gaugeLimitReported_) {
            report(line, "more than " + std::to_string(MaxGaugesPerWindow) +
                             " gauges in this window: " + std::string(key) +
                             " and the gauge lines after it are read past");
            gaugeLimitReported_ = true;
        }
        return;
    }
    // gaugeLines_ is cleared at each window header, so the same gauge number may appear again in
    // another window.
    const auto seen = gaugeLines_.find(number);
    if (seen != gaugeLines_.end()) {
        report(line, std::string(key) + " appears again in this window (first at line " +
                         std::to_string(seen->second) + "); this one is read past");
        return;
    }
    const std::string k(key);

    // Example: "mod!needle, 10, 20, 100, 50, text" gives module "mod", gauge "needle", x 10, y 20,
    // width 100, height 50 and parameter "text". With no '!', the whole first field is the module
    // and the gauge name stays empty.
    const Split name = splitAtComma(withoutNote(value));
    const std::string_view moduleAndGauge = trimmed(name.field);
    const size_t bang = moduleAndGauge.find('!');
    GaugeLine gauge;
    gauge.module = std::string(trimmed(moduleAndGauge.substr(0, bang)));
    if (bang != std::string_view::npos) {
        gauge.gaugeName = std::string(trimmed(moduleAndGauge.substr(bang + 1)));
    }
    if (gauge.module.empty()) {
        report(line, k + " names no module (module!gauge name); the line is read past");
        return;
    }
    const Split x = splitAtComma(name.rest);
    const Split y = splitAtComma(x.rest);
    if (!name.hadComma || !x.hadComma || trimmed(x.field).empty() || trimmed(y.field).empty()) {
        report(line, k + " needs x and y after the gauge name; the line is read past");
        return;
    }
    if (!readCoordinate(line, k + " x", x.field, gauge.xUnits) ||
        !readCoordinate(line, k + " y", y.field, gauge.yUnits)) {
        return;
    }

    // Up to two more numbers: width and height. The first field that does not begin as a number
    // (or an empty field) begins the parameter text, which runs to the end of the line.
    std::string_view rest = y.rest;
    bool more = y.hadComma;
    // A field counts as a size only if it starts as a number. In "m!g,10,20,,text" the empty
    // fourth field stops the loop at once and leaves width and height unset.
    for (int i = 0; i < 2 && more && startsAsNumber(splitAtComma(rest).field); ++i) {
        const Split field = splitAtComma(rest);
        if (i == 0) {
            gauge.widthUnits =
                readSize(line, k + " width", field.field, "the gauge's own size is used");
        } else if (gauge.widthUnits) {
            gauge.heightUnits =
                readSize(line, k + " height", field.field, "the gauge's proportions are used");
        }  // A height without a usable width goes with it: the gauge keeps its own size.
        rest = field.rest;
        more = field.hadComma;
    }
    // Continuing that example, the rest ",text" starts with an empty field, which is skipped, so
    // the parameter is "text". Commas inside the parameter are kept.
    if (more) {
        const Split empty = splitAtComma(rest);
        // An empty field after the numbers only marks where the parameter text begins.
        if (trimmed(empty.field).empty() && empty.hadComma) rest = empty.rest;
        gauge.parameter = std::string(trimmed(rest));
    }

    gauge.line = line;
    gauge.key = k;
    gauge.number = number;
    // The gauge number is recorded only when the line is accepted, so a refused line does not make
    // a later line with the same number a duplicate.
    gaugeLines_[number] = line;
    window_->gauges.push_back(std::move(gauge));
}

void Reader::finish() {
    // Titles whose windows were skipped or never present are reported at the title's own line.
    for (const auto& entry : titles_) {
        const int number = entry.first;
        const Title& title = entry.second;
        const auto window = std::find_if(panel_.windows.begin(), panel_.windows.end(),
                                         [&](const Window& w) { return w.number == number; });
        if (window == panel_.windows.end()) {
            report(title.line, windowName(number) + " has a title but no [" + windowName(number) +
                                   "] section is read");
            continue;
        }
        window->title = title.text;
        window->titleLine = title.line;
    }
    std::stable_sort(panel_.diagnostics.begin(), panel_.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) { return a.line < b.line; });
    if (unlisted_ > 0) {
        panel_.diagnostics.push_back(
            {0, std::to_string(unlisted_) + " more problems are not listed"});
    }
}

// Rounds a * b / c half away from zero, for a, b >= 0 and c > 0, held within the int range.
int proportional(long long a, long long b, long long c) {
    // Adding c before dividing by 2c rounds halves up. Example: 5 * 3 / 2 = 7.5 gives (30 + 2) / 4
    // = 8. Callers pass values bounded by MaxCoordinate and the picture sides.
    const long long result = (2 * a * b + c) / (2 * c);
    return static_cast<int>(std::min<long long>(result, INT_MAX));
}

}  // namespace

PanelFile readPanelFile(std::string_view bytes, std::string_view fileName) {
    return Reader(fileName).read(bytes);
}

std::string formatDiagnostic(std::string_view fileName, const Diagnostic& diagnostic) {
    std::string out(fileName);
    out += ": ";
    if (diagnostic.line > 0) out += "line " + std::to_string(diagnostic.line) + ": ";
    return out + diagnostic.text;
}

const Window* findWindow(const PanelFile& panel, std::string_view numberOrTitle) {
    const std::string_view wanted = trimmed(numberOrTitle);
    // "Window07", "WINDOW7" and "7" all give 7. With the empty prefix, only an all-digit text
    // gives a number.
    int number = numberAfterPrefix(wanted, "window");
    if (number == -1) number = numberAfterPrefix(wanted, "");
    for (const Window& window : panel.windows) {
        if (number >= 0 && window.number == number) return &window;
    }
    // Not a window's number: a title, which may itself read as a number.
    for (const Window& window : panel.windows) {
        // Titles are compared case-insensitively after the numbers, so a title such as "12" is
        // found only when no window has the number 12.
        if (!window.title.empty() && equalsNoCase(window.title, wanted)) return &window;
    }
    return nullptr;
}

const std::string& pictureFile(const Window& window, bool largeScreen) {
    // When only one of the two files is named, it is used whatever the screen. When both are
    // empty, the empty file1024 is returned.
    if (window.file.empty()) return window.file1024;
    if (window.file1024.empty()) return window.file;
    return largeScreen ? window.file1024 : window.file;
}

WindowSizeResult windowSize(const Window& window, std::optional<PictureSize> picture) {
    const bool pictureUsable = picture && picture->widthPixels > 0 && picture->heightPixels > 0;
    if (window.sizeMm) {
        const SizeMm& size = *window.sizeMm;
        if (size.heightUnits) return {WindowSize{size.widthUnits, *size.heightUnits}, {}};
        if (!pictureUsable) {
            return {std::nullopt,
                    "size_mm gives only the width and there is no picture to take the height's "
                    "proportion from"};
        }
        // The height keeps the picture's proportions. Example: width 300 with a 600 x 400 picture
        // gives 300 * 400 / 600 = 200. It is at least 1, so a thin picture cannot give a zero
        // height.
        return {WindowSize{size.widthUnits,
                           std::max(1, proportional(size.widthUnits, picture->heightPixels,
                                                    picture->widthPixels))},
                {}};
    }
    if (!pictureUsable) return {std::nullopt, "the window has neither size_mm nor a picture"};
    return {WindowSize{picture->widthPixels, picture->heightPixels}, {}};
}

GaugeRectangle gaugeRectangle(const GaugeLine& gauge, GaugeSize ownSize) {
    // Negative own sizes are clamped to 0, so the rectangle's width and height are never negative.
    const int ownWidth = std::max(0, ownSize.widthPixels);
    const int ownHeight = std::max(0, ownSize.heightPixels);
    GaugeRectangle rectangle{gauge.xUnits, gauge.yUnits, ownWidth, ownHeight};
    if (!gauge.widthUnits) return rectangle;
    rectangle.widthUnits = *gauge.widthUnits;
    if (gauge.heightUnits) {
        rectangle.heightUnits = *gauge.heightUnits;
    } else if (ownWidth > 0) {
        // Example: a gauge given width 200 whose own size is 100 x 50 gets height 200 * 50 / 100 =
        // 100.
        rectangle.heightUnits = proportional(*gauge.widthUnits, ownHeight, ownWidth);
    } else {
        // A gauge of no width has no proportions: it keeps its own height.
        rectangle.heightUnits = ownHeight;
    }
    return rectangle;
}

}  // namespace panelfile
