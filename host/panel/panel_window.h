// One window of a panel builder's panel file, set up for the host: where its modules are, its
// size and background, and its gauge lines turned into a panel of gauges with placeholders for
// the lines that cannot be shown.
//
// Inputs: the panel file's path, a window (number or title), an optional gauges folder, the
// large-screen choice. Outputs: the window's size in panel pixels (one pixel per window unit),
// its background (the BMP scaled to that size, or background_color, or black), the module file
// of each gauge line, the reader's and the host's problems as "FILE: line N: ..." messages,
// and the window's picture: the gauges' drawings over the background, placeholders where a
// gauge could not be shown.
//
// Modules come from the gauges folder: the one named, or else the "Gauges" folder of the
// nearest folder, from the panel's own folder upwards, that has one. Its parent is the
// simulator's folder, where the host runs, as the simulator runs its gauges.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "panel.h"
#include "panel_file.h"

namespace panelhost {

// A placeholder's size in window units when neither the line nor the gauge gives one.
constexpr int PlaceholderSizeUnits = 100;
// The largest window picture, and the largest gauge rectangle, on a side (window units = pixels):
// a window or rectangle beyond it is cut to it, with a message, so that no file can make the host
// ask for more memory than a picture of that size takes.
constexpr int MaxWindowPixels = 4096;

struct PanelSource {
    std::string panelPath;        // the panel file, full Windows path
    std::string panelFolder;      // its folder: pictures are found there
    std::string gaugesFolder;     // where the modules are, full path
    std::string simulatorFolder;  // the gauges folder's parent: the host's current folder
    panelfile::PanelFile file;
    std::vector<std::string> messages;  // the reader's diagnostics, "FILE: line N: ..."
};

// Reads the panel file and finds its gauges folder (`gaugesFolder` when not empty). False, with
// the reason, when the file cannot be read or no gauges folder is found.
bool readPanelSource(const std::string& panelPath, const std::string& gaugesFolder,
                     PanelSource& source, std::string& error);

// The module file a gauge line names: GAUGES\module.gau (".gau" added unless written).
std::string moduleFile(const PanelSource& source, const panelfile::GaugeLine& line);
// "module!gauge" as the line writes it ("module" alone when it names no gauge).
std::string gaugeLabel(const panelfile::GaugeLine& line);

struct Placeholder {
    size_t line = 0;  // index into the window's gauge lines
    std::string reason;
    int x = 0, y = 0, width = 0, height = 0;  // window units
};

struct PanelWindow {
    const PanelSource* source = nullptr;
    const panelfile::Window* window = nullptr;
    int width = 0;  // window units = picture pixels; 0 until known
    int height = 0;
    std::vector<uint32_t> background;   // width * height once the size is known
    std::vector<std::string> messages;  // problems with the picture and the size
    std::vector<int> panelIndex;        // per gauge line: its gauge in the panel, or -1
    std::vector<Placeholder> placeholders;
};

// Finds the window (`numberOrTitle`, or the first when empty), loads its picture and sizes it.
// False, with the reason, when there is no such window.
bool openWindow(const PanelSource& source, const std::string& numberOrTitle, bool largeScreen,
                PanelWindow& window, std::string& error);

// Adds every gauge line to the panel, each with its parameter text; a line that cannot be shown
// becomes a placeholder with the reason: no such module file, not a gauge module (the loader's
// words), no gauge of that name (the names the module has), or shown already.
void addGauges(PanelWindow& window, Panel& panel);

// After panel.install(): puts each gauge in its rectangle (its own size known now) and each
// placeholder in its own; a window without size_mm or picture takes the extent of its gauges.
// Rectangles and windows beyond MaxWindowPixels are cut, with a message in `messages`.
void placeGauges(PanelWindow& window, Panel& panel);

// The window's picture: background, the gauges in panel order, then the placeholders.
std::vector<uint32_t> composeWindow(const PanelWindow& window, const Panel& panel);

}  // namespace panelhost
