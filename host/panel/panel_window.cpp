/*
 * Builds one window of a panel file for drawing, in a fixed order of calls. readPanelSource reads
 * the file and settles the panel, gauges and simulator folders. openWindow picks the window
 * section, decodes and scales its picture and sizes it. addGauges turns each gauge line into a
 * panel gauge or a placeholder. placeGauges gives each gauge and placeholder its rectangle, sizes
 * the window from them if openWindow could not and fills the background. composeWindow then paints
 * the result. PanelWindow carries the shared state: pointers into the PanelSource, which must
 * outlive it; panelIndex and placeholders, both keyed by gauge-line index; and the messages
 * gathered along the way.
 */
#include "panel_window.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "bmp_picture.h"
#include "host_paths.h"
#include "placeholder.h"
#include "scaling.h"
#include "wide_text.h"

namespace panelhost {

namespace {

// A BMP larger than the largest picture the decoder takes (and its headers) is not read at all.
constexpr size_t MaxPictureFileBytes =
    static_cast<size_t>(panelfile::MaxBmpSidePixels) * panelfile::MaxBmpSidePixels * 4 + 65536;

// Slashes become backslashes before GetFullPathNameW makes the path absolute. If the call fails,
// or the result does not fit the buffer, the converted relative path is returned unchanged.
std::string fullPath(const std::string& path) {
    std::string file = windowsPath(path);
    for (char& c : file)
        if (c == '/') c = '\\';
    wchar_t full[MAX_PATH * 4];
    const DWORD length = GetFullPathNameW(wideOf(file).c_str(), MAX_PATH * 4, full, nullptr);
    // GetFullPathNameW returns the buffer size it needs when the buffer is too small, so a length
    // below the buffer size proves the whole path was written.
    return length > 0 && length < MAX_PATH * 4 ? utf8Of(std::wstring(full, length)) : file;
}

// "C:\a\b\c" -> "C:\a\b"; a drive's root stays itself ("" when there is nothing above).
std::string parentFolder(const std::string& path) {
    std::string folder = path;
    while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
    const size_t slash = folder.find_last_of('\\');
    if (slash == std::string::npos) return "";
    if (slash == 2 && folder.size() > 3) return folder.substr(0, 3);  // "C:\"
    if (slash == 2) return "";
    return folder.substr(0, slash);
}

// An empty folder gives the name alone, and a folder ending in a backslash (a drive root such as
// "C:\") gets no second one.
std::string joinPath(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '\\' ? folder + name : folder + "\\" + name;
}

// A path that does not exist gives INVALID_FILE_ATTRIBUTES, so both isFolder and isFile are false
// for it.
bool isFolder(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wideOf(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool isFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(wideOf(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// At most `limit` bytes of a file, and whether it could be opened.
bool readFile(const std::string& path, size_t limit, std::string& bytes) {
    FILE* file = _wfopen(wideOf(path).c_str(), L"rb");
    if (!file) return false;
    bytes.clear();
    char chunk[65536];
    size_t got;
    // Reading stops once `limit` bytes are held. Callers pass one more than the largest size they
    // accept, so a result longer than that maximum shows the file was too big without reading all
    // of it.
    while (bytes.size() < limit && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, std::min(got, limit - bytes.size()));
    std::fclose(file);
    return true;
}

// Compares the last four characters with ASCII case folded, so "Fuel.GAU" counts and names shorter
// than four characters never do.
bool endsWithGau(const std::string& name) {
    if (name.size() < 4) return false;
    std::string end = name.substr(name.size() - 4);
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".gau";
}

std::string message(const PanelSource& source, int line, const std::string& text) {
    return panelfile::formatDiagnostic(source.panelPath, panelfile::Diagnostic{line, text});
}

// Cuts a size to MaxWindowPixels on a side; a message for the line when it had to.
void boundSize(PanelWindow& window, int line, const std::string& what, int& width, int& height) {
    // Sizes within the bound leave no message. The two sides are cut separately, so the aspect
    // ratio is not kept: 5000 x 300 becomes 4096 x 300.
    if (width <= MaxWindowPixels && height <= MaxWindowPixels) return;
    const int boundWidth = std::min(width, MaxWindowPixels);
    const int boundHeight = std::min(height, MaxWindowPixels);
    window.messages.push_back(
        message(*window.source, line,
                what + " of " + std::to_string(width) + " x " + std::to_string(height) +
                    " units is larger than the host draws (" + std::to_string(MaxWindowPixels) +
                    " a side); it is drawn at " + std::to_string(boundWidth) + " x " +
                    std::to_string(boundHeight)));
    width = boundWidth;
    height = boundHeight;
}

}  // namespace

bool readPanelSource(const std::string& panelPath, const std::string& gaugesFolder,
                     PanelSource& source, std::string& error) {
    // Clearing first means nothing from an earlier call survives a failure part-way through.
    source = PanelSource{};
    source.panelPath = fullPath(panelPath);
    std::string bytes;
    // isFile comes first so a folder of that name is reported as unreadable; the error names the
    // path as the caller gave it, not the full one.
    if (!isFile(source.panelPath) ||
        !readFile(source.panelPath, panelfile::MaxFileBytes + 1, bytes)) {
        error = panelPath + ": cannot be read (no such file)";
        return false;
    }
    source.panelFolder = parentFolder(source.panelPath);
    if (!gaugesFolder.empty()) {
        source.gaugesFolder = fullPath(gaugesFolder);
        if (!isFolder(source.gaugesFolder)) {
            error = "--gauges " + gaugesFolder + ": no such folder";
            return false;
        }
    } else {
        // Walks from the panel's folder upwards, testing "<folder>\Gauges" at each level; the
        // first match wins. The loop ends when parentFolder returns "" above a drive root.
        for (std::string folder = source.panelFolder; !folder.empty();
             folder = parentFolder(folder)) {
            if (isFolder(joinPath(folder, "Gauges"))) {
                source.gaugesFolder = joinPath(folder, "Gauges");
                break;
            }
            // Guards against a folder that is its own parent, which would otherwise loop forever.
            if (parentFolder(folder) == folder) break;
        }
        if (source.gaugesFolder.empty()) {
            error = panelPath +
                    ": no folder above it has a Gauges folder; name the modules' folder with "
                    "--gauges DIR";
            return false;
        }
    }
    source.simulatorFolder = parentFolder(source.gaugesFolder);
    // A gauges folder at a drive root has no parent, so the gauges folder itself serves as the
    // simulator folder.
    if (source.simulatorFolder.empty()) source.simulatorFolder = source.gaugesFolder;
    // The file is parsed only after both folders are known; the reader's diagnostics are copied
    // into messages against the full path.
    source.file = panelfile::readPanelFile(bytes, source.panelPath);
    for (const panelfile::Diagnostic& diagnostic : source.file.diagnostics)
        source.messages.push_back(panelfile::formatDiagnostic(source.panelPath, diagnostic));
    return true;
}

// "Fuel" gives GAUGES\Fuel.gau and "Fuel.GAU" is joined as written.
std::string moduleFile(const PanelSource& source, const panelfile::GaugeLine& line) {
    return joinPath(source.gaugesFolder,
                    endsWithGau(line.module) ? line.module : line.module + ".gau");
}

std::string gaugeLabel(const panelfile::GaugeLine& line) {
    return line.gaugeName.empty() ? line.module : line.module + "!" + line.gaugeName;
}

bool openWindow(const PanelSource& source, const std::string& numberOrTitle, bool largeScreen,
                PanelWindow& window, std::string& error) {
    // The window is reset and points at `source`, so `source` must stay alive and unmoved while
    // the window is used.
    window = PanelWindow{};
    window.source = &source;
    if (numberOrTitle.empty()) {
        if (source.file.windows.empty()) {
            error = source.panelPath + ": the file has no window section ([Window00])";
            return false;
        }
        window.window = &source.file.windows.front();
    } else {
        window.window = panelfile::findWindow(source.file, numberOrTitle);
        if (!window.window) {
            error = "--window " + numberOrTitle + ": " + source.panelPath +
                    " has no window of that number or title";
            return false;
        }
    }
    const panelfile::Window& section = *window.window;

    // The picture, when the window names one and it can be read.
    panelfile::BmpResult picture;
    bool havePicture = false;
    const std::string& pictureName = panelfile::pictureFile(section, largeScreen);
    if (!pictureName.empty()) {
        const int line =
            &pictureName == &section.file1024 ? section.file1024Line : section.fileLine;
        const std::string path = joinPath(source.panelFolder, pictureName);
        std::string bytes;
        if (!isFile(path) || !readFile(path, MaxPictureFileBytes + 1, bytes)) {
            window.messages.push_back(message(
                source, line, "the picture " + pictureName + " cannot be read (no such file)"));
        } else if (bytes.size() > MaxPictureFileBytes) {
            window.messages.push_back(
                message(source, line,
                        "the picture " + pictureName + " is too large to be a window's picture"));
        } else {
            picture = panelfile::decodeBmp(bytes);
            if (picture.ok())
                havePicture = true;
            else
                window.messages.push_back(
                    message(source, line,
                            "the picture " + pictureName + " is not used: " + picture.problem));
        }
    }

    // The picture's size goes to windowSize only when it decoded, so an unusable picture sizes the
    // window as if there were none.
    std::optional<panelfile::PictureSize> pictureSize;
    if (havePicture)
        pictureSize =
            panelfile::PictureSize{picture.picture.widthPixels, picture.picture.heightPixels};
    const panelfile::WindowSizeResult size = panelfile::windowSize(section, pictureSize);
    if (size.size) {
        window.width = size.size->widthUnits;
        window.height = size.size->heightUnits;
        // Messages about a cut size cite the size_mm line when there is one, else the section's
        // header line.
        boundSize(window, section.sizeMmLine > 0 ? section.sizeMmLine : section.line, "a window",
                  window.width, window.height);
    } else {
        // width and height stay 0 here; placeGauges later sizes the window from its gauges.
        window.messages.push_back(message(
            source, section.line, size.problem + "; the window takes the extent of its gauges"));
    }
    // The background is built only when a picture decoded and the size is known; otherwise it
    // stays empty for placeGauges to fill.
    if (havePicture && window.width > 0 && window.height > 0)
        window.background = scalePicture(picture.picture.pixels, picture.picture.widthPixels,
                                         picture.picture.heightPixels, window.width, window.height);
    // Picture and size problems do not fail the call; they are left in messages.
    return true;
}

void addGauges(PanelWindow& window, Panel& panel) {
    const PanelSource& source = *window.source;
    const std::vector<panelfile::GaugeLine>& lines = window.window->gauges;
    // One entry per gauge line, -1 until the line's gauge is added, so lines that become
    // placeholders keep -1 and placeGauges skips them.
    window.panelIndex.assign(lines.size(), -1);
    for (size_t i = 0; i < lines.size(); ++i) {
        const panelfile::GaugeLine& line = lines[i];
        const std::string file = moduleFile(source, line);
        std::string reason;
        // A missing module file is reported without asking the panel to load it.
        if (!isFile(file)) {
            reason = "no such module file " + file;
        } else if (panel.add(GaugeLine{file, line.gaugeName, line.xUnits, line.yUnits, 0, 0},
                             reason)) {
            // The gauge just added is taken to be the last one in the panel.
            window.panelIndex[i] = static_cast<int>(panel.size() - 1);
            panel.gauge(panel.size() - 1).setParameterText(line.parameter);
            continue;
        } else if (reason.find(": no gauge named ") != std::string::npos) {
            reason = "no gauge of that name: " + reason;
        } else if (reason.find("in the panel already") == std::string::npos &&
                   reason.find("is loaded for") == std::string::npos) {
            reason = "not a gauge module: " + reason;
        }
        Placeholder placeholder;
        // Only the line index and reason are set here; placeGauges fills in the position and size.
        placeholder.line = i;
        placeholder.reason = reason;
        window.placeholders.push_back(placeholder);
    }
}

void placeGauges(PanelWindow& window, Panel& panel) {
    const std::vector<panelfile::GaugeLine>& lines = window.window->gauges;
    int right = 0;
    int bottom = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        // panelIndex must already be sized by addGauges, since it is read for every gauge line.
        if (window.panelIndex[i] < 0) continue;
        const size_t index = static_cast<size_t>(window.panelIndex[i]);
        const PanelHost& host = panel.gauge(index);
        // The line's placement is combined with the size the gauge reports for itself.
        panelfile::GaugeRectangle rect =
            panelfile::gaugeRectangle(lines[i], panelfile::GaugeSize{host.width(), host.height()});
        boundSize(window, lines[i].line, "a gauge rectangle", rect.widthUnits, rect.heightUnits);
        // The panel gets at least 1 x 1, while right and bottom use the rectangle as cut, which
        // may be 0 wide.
        panel.place(index, rect.xUnits, rect.yUnits, std::max(rect.widthUnits, 1),
                    std::max(rect.heightUnits, 1));
        right = std::max(right, rect.xUnits + rect.widthUnits);
        bottom = std::max(bottom, rect.yUnits + rect.heightUnits);
    }
    // Placeholders are laid out as if their gauge were PlaceholderSizeUnits square, so a line that
    // gives no size gets a 100 x 100 box.
    for (Placeholder& placeholder : window.placeholders) {
        const panelfile::GaugeRectangle rect = panelfile::gaugeRectangle(
            lines[placeholder.line],
            panelfile::GaugeSize{PlaceholderSizeUnits, PlaceholderSizeUnits});
        placeholder.x = rect.xUnits;
        placeholder.y = rect.yUnits;
        placeholder.width = std::max(rect.widthUnits, 1);
        placeholder.height = std::max(rect.heightUnits, 1);
        boundSize(window, lines[placeholder.line].line, "a gauge rectangle", placeholder.width,
                  placeholder.height);
        right = std::max(right, placeholder.x + placeholder.width);
        bottom = std::max(bottom, placeholder.y + placeholder.height);
    }
    // Only a window left unsized by openWindow takes its size from the extent: a gauge at x 10
    // that is 200 wide makes it at least 210 wide. An empty window becomes 1 x 1.
    if (window.width <= 0 || window.height <= 0) {
        window.width = std::max(right, 1);
        window.height = std::max(bottom, 1);
        boundSize(window, window.window->line, "a window", window.width, window.height);
    }
    // The background is refilled whenever it does not match width * height, which covers no
    // picture, a failed scale and a size set here. The fill is background_color, or black when
    // there is none.
    if (window.background.size() != static_cast<size_t>(window.width) * window.height) {
        const uint32_t colour = window.window->backgroundColor.value_or(0u);
        window.background.assign(static_cast<size_t>(window.width) * window.height, colour);
    }
}

std::vector<uint32_t> composeWindow(const PanelWindow& window, const Panel& panel) {
    // Placeholders are laid over after the panel has composed its gauges, so a placeholder covers
    // any gauge that overlaps it; layOver cuts them at the window's edges.
    std::vector<uint32_t> picture = panel.compose(window.width, window.height, window.background);
    for (const Placeholder& placeholder : window.placeholders)
        layOver(picture, window.width, window.height,
                drawPlaceholder(placeholder.width, placeholder.height,
                                gaugeLabel(window.window->gauges[placeholder.line])),
                placeholder.width, placeholder.height, placeholder.x, placeholder.y);
    return picture;
}

}  // namespace panelhost
