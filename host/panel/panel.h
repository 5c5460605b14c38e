// A panel: gauges of any number of modules in one process, each in its own rectangle, as a
// window section of a panel configuration places them.
// Input: gauge lines (module file, gauge name, x, y, width, height in panel pixels), host
// variables, a traffic world, mouse events at panel pixels. Output: the panel's drawing
// (0x00RRGGBB per panel pixel) and every gauge's own records through its PanelHost.
//
// Each module is loaded once; each gauge goes through its own life, in panel order. Gauges are
// updated and drawn in panel order and composited in that order, each drawing scaled to its
// rectangle. A mouse event goes to the topmost gauge under the point, at that gauge's own
// pixels. All gauges read one simulator state. The modules keep one state per loaded module,
// so a gauge can be shown once per panel; a second line for it is refused with the reason.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "panel_host.h"

namespace panelhost {

struct GaugeLine {
    std::string module;  // the .gau file (Unix paths are taken from drive Z:)
    std::string gauge;   // the gauge's name in the module; "" for its first gauge
    int x = 0;           // top left corner, panel pixels
    int y = 0;
    int width = 0;  // the rectangle's size in panel pixels; 0 for the gauge's own size
    int height = 0;
};

// A line the panel does not show, and why.
struct RefusedLine {
    GaugeLine line;
    std::string reason;
};

// A panel's drawing kept between drawing cycles (Panel::compose).
struct PanelPicture {
    std::vector<uint32_t> pixels;   // 0x00RRGGBB, Panel::width() x height()
    std::vector<GaugeLine> layout;  // the rectangles it was composed with
};

class Panel {
public:
    Panel();
    ~Panel();  // kills and unloads whatever is still loaded
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    // Loads the line's module and finds its gauge. Returns false, with the reason (also kept
    // in refused()), when the line cannot be shown: the module does not load, the gauge is
    // not there, it is in the panel already, or its module is loaded for another gauge.
    bool add(const GaugeLine& line, std::string& reason);
    const std::vector<RefusedLine>& refused() const { return refused_; }
    size_t size() const { return gauges_.size(); }
    PanelHost& gauge(size_t index) { return *gauges_[index].host; }
    const PanelHost& gauge(size_t index) const { return *gauges_[index].host; }
    // The gauge's rectangle in panel pixels: its own size where the line gives none (known
    // once the gauge is installed).
    GaugeLine rectangle(size_t index) const;
    // Moves a gauge to another rectangle (panel pixels; 0 for the gauge's own width or height),
    // for rectangles that follow the gauge's own size, known once it is installed.
    void place(size_t index, int x, int y, int width, int height);

    // The simulator state every gauge reads. Set the world before add().
    void setVariable(uint32_t id, double value) { shared_->variables[id] = value; }
    double variable(uint32_t id) const;
    void setTrafficWorld(std::unique_ptr<TrafficWorld> world);
    TrafficWorld* trafficWorld() { return shared_->world.get(); }

    // The life of every gauge, in panel order.
    void install();                  // moduleStart where due, then installGauge
    void cycle(uint32_t phase = 0);  // the world moves once, then each gauge's drawing cycle
    void kill();                     // killGauge
    void unload();                   // every module unloaded, the last added first

    // A mouse event at panel pixel (x, y), handed to the topmost gauge whose rectangle holds
    // the point, at that gauge's pixel (scaled when it is shown at another size). Returns the
    // index of that gauge, or -1 when no gauge is there; `taken` tells whether a mouse routine
    // was called.
    int click(int x, int y, uint32_t flags, bool& taken);

    // The panel's drawing: every gauge's last drawing scaled to its rectangle, in panel order.
    int width() const;  // the right and bottom edges of the rightmost and lowest rectangles
    int height() const;
    std::vector<uint32_t> compose() const;
    // The drawing laid over `background` (width * height pixels, 0x00RRGGBB), the picture of a
    // window of that size; what lies outside it is cut off.
    std::vector<uint32_t> compose(int width, int height, std::vector<uint32_t> background) const;
    // The same, kept in `picture` from one drawing cycle to the next as a host keeps its panel
    // window: the gauges' rectangles are drawn again, and the rest is filled with black only
    // when the panel's rectangles differ from those `picture` was last composed with.
    void compose(PanelPicture& picture) const;
    bool writePng(const std::string& path) const;

    // Every call of every gauge, in order; each names the gauge that made it.
    const CallLog& callLog() const { return shared_->log; }
    // Every service call of every gauge, in order; each names the gauge that made it.
    const std::vector<ServiceCall>& calls() const { return shared_->log.all<ServiceCall>(); }
    // Whether the panel's log keeps every call of its gauges from now on: on by default.
    // Each gauge keeps its own log either way; a run that writes no panel log can spare the
    // panel-wide copy, which costs about as much again as the gauges' own logging.
    void setKeepCalls(bool keep);
    // Forgets the panel's log and each gauge's own (PanelHost::clearCalls), so that a long run
    // keeps only what came after.
    void clearCalls();

private:
    struct Entry {
        GaugeLine line;
        std::unique_ptr<PanelHost> host;
    };
    void drawGauges(const std::vector<GaugeLine>& layout, std::vector<uint32_t>& pixels,
                    int panelWidth, int panelHeight) const;
    std::shared_ptr<SimulatorState> shared_;
    std::vector<Entry> gauges_;
    std::vector<RefusedLine> refused_;
};

// The full path of a module file, in one spelling (Windows is blind to case), so that two
// lines naming one file in two ways are known to be one module.
std::string moduleIdentity(const std::string& path);

// Writes 0x00RRGGBB pixels as an RGB PNG; false when the file cannot be written.
bool writePngPicture(const std::string& path, const std::vector<uint32_t>& pixels, int width,
                     int height);

}  // namespace panelhost
