/*
 * Keeps one entry per shown gauge line, each with its own PanelHost, and every host shares a
 * single SimulatorState holding the variables, the traffic world and the panel-wide log. add()
 * refuses any line whose module resolves to a module already in the panel, so each module is
 * loaded once. install, cycle and kill go in panel order and unload goes in reverse. click() and
 * the compose overloads both work from the rectangles returned by rectangle(): click() maps a
 * panel point to the topmost gauge's own pixels, and compose() scales each gauge's last drawing
 * and copies it clipped into the panel picture.
 */
#include "panel.h"

#include <windows.h>

#include <algorithm>
#include <cctype>

#include "host_paths.h"
#include "scaling.h"

namespace panelhost {

// GetFullPathNameA returns 0 on failure and a length at or above the buffer size when the buffer
// is too small; either way the windowsPath spelling is kept as it is. Lowercasing then makes two
// spellings of one file compare equal.
std::string moduleIdentity(const std::string& path) {
    const std::string file = windowsPath(path);
    char full[MAX_PATH * 2];
    const DWORD length = GetFullPathNameA(file.c_str(), sizeof full, full, nullptr);
    std::string identity = length > 0 && length < sizeof full ? std::string(full, length) : file;
    for (char& c : identity) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return identity;
}

Panel::Panel() : shared_(std::make_shared<SimulatorState>()) {
    shared_->panelMovesWorld = true;
    shared_->keepCalls = true;
}

// Every gauge is killed before any module is unloaded.
Panel::~Panel() {
    kill();
    unload();
}

// A variable that was never set reads as 0.0.
double Panel::variable(uint32_t id) const {
    auto it = shared_->variables.find(id);
    return it == shared_->variables.end() ? 0.0 : it->second;
}

void Panel::setTrafficWorld(std::unique_ptr<TrafficWorld> world) {
    shared_->world = std::move(world);
}

// Zero width or height is allowed and means the gauge's own size; only negative sizes are refused.
// Every refusal is also kept in refused_.
bool Panel::add(const GaugeLine& line, std::string& reason) {
    auto refuse = [&](const std::string& why) {
        reason = why;
        refused_.push_back(RefusedLine{line, why});
        return false;
    };
    if (line.width < 0 || line.height < 0)
        return refuse(line.module + ": a rectangle of " + std::to_string(line.width) + " x " +
                      std::to_string(line.height) + " pixels");
    const std::string identity = moduleIdentity(line.module);
    // Any entry with the same module identity refuses the line. The two messages only tell whether
    // the same gauge was asked for again or a different gauge of that module.
    for (const Entry& entry : gauges_) {
        if (moduleIdentity(entry.line.module) != identity) continue;
        PanelHost& shown = *entry.host;
        const std::string shownName =
            shown.gauge() && shown.gauge()->gaugeName ? shown.gauge()->gaugeName : "";
        // An empty gauge name stands for the first gauge name in the loaded module's linkage.
        const std::string wanted = line.gauge.empty() && shown.linkage()
                                       ? PanelHost::gaugeNames(*shown.linkage()).front()
                                       : line.gauge;
        if (wanted == shownName)
            return refuse(shown.gaugeLabel() +
                          " is in the panel already; its module keeps one state, which a second "
                          "gauge would share, so the line is not shown");
        return refuse(line.module + " is loaded for " + shown.gaugeLabel() +
                      " already; its module keeps one state, which gauge \"" + wanted +
                      "\" would share, so the line is not shown");
    }
    // The host joins gauges_ only after load succeeds, so a failed line leaves no entry behind.
    auto host = std::make_unique<PanelHost>(shared_);
    std::string error;
    if (!host->load(line.module, error, line.gauge)) return refuse(error);
    gauges_.push_back(Entry{line, std::move(host)});
    return true;
}

GaugeLine Panel::rectangle(size_t index) const {
    // A zero size in the line takes the host's size; for example, width 0 with a 200-pixel gauge
    // gives 200.
    GaugeLine rect = gauges_[index].line;
    if (rect.width == 0) rect.width = gauges_[index].host->width();
    if (rect.height == 0) rect.height = gauges_[index].host->height();
    return rect;
}

void Panel::place(size_t index, int x, int y, int width, int height) {
    GaugeLine& line = gauges_[index].line;
    line.x = x;
    line.y = y;
    // A negative size becomes 0, which rectangle() then reads as the gauge's own size.
    line.width = std::max(width, 0);
    line.height = std::max(height, 0);
}

void Panel::install() {
    for (Entry& entry : gauges_) entry.host->installGauge();
}

void Panel::cycle(uint32_t phase) {
    // The world moves once per cycle, before any gauge updates or draws.
    if (shared_->world) shared_->world->beforeDrawing();
    for (Entry& entry : gauges_) entry.host->cycle(phase);
}

void Panel::setKeepCalls(bool keep) {
    shared_->keepCalls = keep;
    // Each host is told to follow the shared keepCalls flag after it changes.
    for (Entry& entry : gauges_) entry.host->followPanelLog();
}

void Panel::clearCalls() {
    shared_->log.clear();
    for (Entry& entry : gauges_) entry.host->clearCalls();
}

void Panel::kill() {
    for (Entry& entry : gauges_) entry.host->killGauge();
}

void Panel::unload() {
    // The world is attached to the first module's service block: that module goes last.
    for (auto it = gauges_.rbegin(); it != gauges_.rend(); ++it) it->host->unload();
}

int Panel::click(int x, int y, uint32_t flags, bool& taken) {
    taken = false;
    // The loop walks from the last entry down, so a later line lies on top. A rectangle of zero
    // width or height can never hold the point, which keeps the divisions below from dividing by
    // zero.
    for (size_t i = gauges_.size(); i-- > 0;) {
        const GaugeLine rect = rectangle(i);
        if (x < rect.x || y < rect.y || x >= rect.x + rect.width || y >= rect.y + rect.height)
            continue;
        PanelHost& host = *gauges_[i].host;
        // The gauge's own pixel under the point: its own size over the rectangle's.
        const int gaugeX =
            static_cast<int>(static_cast<int64_t>(x - rect.x) * host.width() / rect.width);
        const int gaugeY =
            static_cast<int>(static_cast<int64_t>(y - rect.y) * host.height() / rect.height);
        taken = host.click(gaugeX, gaugeY, flags);
        return static_cast<int>(i);
    }
    return -1;
}

int Panel::width() const {
    // Starts at 0, so an empty panel, or one lying entirely at negative coordinates, has width 0.
    int right = 0;
    for (size_t i = 0; i < gauges_.size(); ++i) {
        const GaugeLine rect = rectangle(i);
        right = std::max(right, rect.x + rect.width);
    }
    return right;
}

int Panel::height() const {
    int bottom = 0;
    for (size_t i = 0; i < gauges_.size(); ++i) {
        const GaugeLine rect = rectangle(i);
        bottom = std::max(bottom, rect.y + rect.height);
    }
    return bottom;
}

std::vector<uint32_t> Panel::compose() const {
    PanelPicture picture;
    compose(picture);
    return std::move(picture.pixels);
}

std::vector<uint32_t> Panel::compose(int panelWidth, int panelHeight,
                                     std::vector<uint32_t> picture) const {
    panelWidth = std::max(panelWidth, 0);
    panelHeight = std::max(panelHeight, 0);
    // resize pads the background with black, or cuts it, to exactly width*height pixels.
    picture.resize(static_cast<size_t>(panelWidth) * panelHeight, 0u);
    std::vector<GaugeLine> layout;
    for (size_t i = 0; i < gauges_.size(); ++i) layout.push_back(rectangle(i));
    drawGauges(layout, picture, panelWidth, panelHeight);
    return picture;
}

void Panel::compose(PanelPicture& picture) const {
    const int panelWidth = std::max(width(), 0);
    const int panelHeight = std::max(height(), 0);
    std::vector<GaugeLine> layout;
    for (size_t i = 0; i < gauges_.size(); ++i) layout.push_back(rectangle(i));
    const auto sameRectangle = [](const GaugeLine& a, const GaugeLine& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    };
    const size_t pixelCount = static_cast<size_t>(panelWidth) * panelHeight;
    // The layout size is compared first, so std::equal never reads past picture.layout. Only
    // geometry is compared: different gauges with the same rectangles keep the old background.
    if (picture.pixels.size() != pixelCount || picture.layout.size() != layout.size() ||
        !std::equal(layout.begin(), layout.end(), picture.layout.begin(), sameRectangle)) {
        // Where no gauge stands nothing changes between cycles: filled once per layout.
        picture.pixels.assign(pixelCount, 0u);
        picture.layout = layout;
    }
    drawGauges(layout, picture.pixels, panelWidth, panelHeight);
}

// Every gauge's last drawing, scaled to its rectangle, over `pixels` in panel order; what lies
// outside the picture is cut off.
void Panel::drawGauges(const std::vector<GaugeLine>& layout, std::vector<uint32_t>& pixels,
                       int panelWidth, int panelHeight) const {
    // One scaling buffer is reused across gauges; shown points into it only until the next gauge
    // is scaled.
    std::vector<uint32_t> scaled;
    for (size_t i = 0; i < gauges_.size() && i < layout.size(); ++i) {
        const PanelHost& host = *gauges_[i].host;
        const GaugeLine& rect = layout[i];
        if (host.width() <= 0 || host.height() <= 0 || rect.width <= 0 || rect.height <= 0)
            continue;
        const size_t ownSize = static_cast<size_t>(host.width()) * host.height();
        // Before its first drawing a gauge shows black.
        const std::vector<uint32_t> blank(host.drawing().size() < ownSize ? ownSize : 0, 0u);
        const std::vector<uint32_t>& own = blank.empty() ? host.drawing() : blank;
        const uint32_t* shown = own.data();
        if (rect.width != host.width() || rect.height != host.height()) {
            scaled = scalePicture(own, host.width(), host.height(), rect.width, rect.height);
            shown = scaled.data();
        }
        // Rows and columns of the rectangle inside the panel, copied row by row.
        const int x0 = std::max(0, -rect.x), x1 = std::min(rect.width, panelWidth - rect.x);
        const int y0 = std::max(0, -rect.y), y1 = std::min(rect.height, panelHeight - rect.y);
        if (x0 >= x1) continue;
        for (int y = y0; y < y1; ++y) {
            const uint32_t* from = shown + static_cast<size_t>(y) * rect.width;
            std::copy(from + x0, from + x1,
                      pixels.begin() + static_cast<size_t>(rect.y + y) * panelWidth + rect.x + x0);
        }
    }
}

bool Panel::writePng(const std::string& path) const {
    // Composes a fresh picture at the panel's current width and height for every write.
    return writePngPicture(path, compose(), width(), height());
}

}  // namespace panelhost
