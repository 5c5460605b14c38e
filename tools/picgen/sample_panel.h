// The release's sample aircraft: the layout of its two panel windows and their background
// pictures, a textured dark grey face with screws, a recess under every gauge and a label above
// it.
//
// Inputs: none (the layout is fixed here). Outputs: each window's picture file name, size in
// pixels (one window unit is one pixel: the panel file's size_mm matches the picture) and gauge
// rectangles, which the panel file of the sample aircraft repeats and the tests hold it to; and
// the pictures, written as 24-bit BMPs into OUTDIR/SampleAircraft/.
#pragma once

#include <string>
#include <vector>

#include "canvas.h"

namespace picgen {

struct PanelGauge {
    std::string module;       // the .gau file without its extension
    std::string gauge;        // the gauge's name in the module
    int x, y, width, height;  // window pixels, the gauge's natural size
    std::string label;        // engraved above (or left of, for the readouts) the recess
    bool round;               // a round recess (the round marker face)
};

struct PanelWindow {
    std::string title;
    std::string file;  // the background picture's file name
    int width, height;
    std::vector<PanelGauge> gauges;
    std::string heading;  // engraved over the column of readouts, when the window has them
    std::string plate;    // a raised name plate in the free lower right corner, when not empty
};

// Window00 (every gauge but the engine gauge) and Window01 (the engine gauge).
std::vector<PanelWindow> samplePanelWindows();

// How far a recess reaches beyond its gauge's rectangle on every side, pixels.
constexpr int RecessMargin = 4;

Canvas drawPanelWindow(const PanelWindow& window);

}  // namespace picgen
