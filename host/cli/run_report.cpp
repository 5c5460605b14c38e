/*
 * Turns a host's run into text and files for the panel builder: file-open records become log
 * lines, the host's call log is written to a file, the planned picture, frame and log files are
 * checked before any drawing, the run's --fail requests are set on the host, and a click that
 * reached no routine is explained by walking the gauge's mouse-area list. writeAndSay wraps any
 * writer so that success prints a "wrote" line and failure prints the C runtime's reason or a
 * fallback.
 */
#include "run_report.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "hex_text.h"
#include "host_paths.h"
#include "wide_text.h"

namespace panelhost {
namespace {

// Caps the walk of a mouse list, so a list without an end marker is not read past 1024 entries.
constexpr int MaxMouseAreas = 1024;

std::string rectangleText(const MouseArea& area) {
    return "at " + std::to_string(area.left) + "," + std::to_string(area.top) + ", " +
           std::to_string(area.width) + " x " + std::to_string(area.height);
}

// Half-open on both axes: an area with left 10 and width 5 holds x from 10 to 14 but not 15.
bool holds(const MouseArea& area, int x, int y) {
    return x >= area.left && y >= area.top && x < area.left + area.width &&
           y < area.top + area.height;
}

}  // namespace

std::string fileOpenLine(const FileOpenRecord& open) {
    return "file: " + open.routine + " \"" + open.path + "\" " + open.mode + ", full path \"" +
           open.fullPath + "\": " + (open.succeeded ? "opened" : "not opened");
}

bool writeLog(const PanelHost& host, const std::string& path) {
    // Opened in binary mode, so the log text is written byte for byte with no newline translation.
    std::FILE* out = _wfopen(wideOf(windowsPath(path)).c_str(), L"wb");
    if (!out) return false;
    const std::string text = host.callLog().text();
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    // fclose runs even after a short write; only a full write followed by a successful close
    // counts as success.
    return std::fclose(out) == 0 && written;
}

bool writeAndSay(const std::string& file, const std::function<bool()>& write, const char* otherwise,
                 const char* tail) {
    // errno is cleared first so a stale value is not reported; a writer that fails without setting
    // it gets `otherwise` instead.
    errno = 0;
    if (write()) {
        std::printf("wrote %s\n", file.c_str());
        std::fflush(stdout);
        return true;
    }
    std::fprintf(stderr, "panelhost: cannot write %s: %s%s\n", file.c_str(),
                 errno != 0 ? std::strerror(errno) : otherwise, tail);
    return false;
}

bool setFaults(const CommandLine& line, PanelHost& host) {
    for (const FaultRequest& fault : line.faults) {
        if (!host.failCall(fault.routine, fault.nth,
                           fault.fromThenOn ? FailMode::FromThenOn : FailMode::Once)) {
            std::fprintf(stderr, "panelhost: --fail %s: the host cannot fail that routine\n",
                         fault.routine.c_str());
            return false;
        }
    }
    return true;
}

bool outputsWritable(const CommandLine& line) {
    std::vector<std::string> files;
    for (const Action& action : line.actions)
        if (action.kind == Action::Png) files.push_back(action.file);
    // Only the first frame is checked: frameDigits(frameCount) sets its width, and writing it
    // requires that the frames' folder can be written.
    if (frameCount(line) > 0)
        files.push_back(frameFileName(line.pngFramePrefix, 1, frameDigits(frameCount(line))));
    if (!line.logFile.empty()) files.push_back(line.logFile);
    for (const std::string& file : files) {
        const std::string reason = unwritableReason(file);
        if (!reason.empty()) {
            std::fprintf(stderr, "panelhost: cannot write %s: %s\n", file.c_str(), reason.c_str());
            return false;
        }
    }
    return true;
}

std::string missedClickText(PanelHost& host, int x, int y, uint32_t flags) {
    const std::string prefix = "click " + std::to_string(x) + "," + std::to_string(y) + ": ";
    MouseArea* list = host.mouseList();
    // Either no list or no areas registered means there is nothing under any point.
    if (!list || !host.mouseAreasRegistered()) return prefix + "the gauge has no mouse areas";
    const auto [width, height] = host.gaugeAreaExtent();
    if (x < 0 || y < 0 || x >= width || y >= height)
        return prefix + "outside the gauge's mouse area (" + std::to_string(width) + " x " +
               std::to_string(height) + ")";
    // Entry 0 is the gauge-wide area, handled after the loop. The first button area holding the
    // point decides the message, which assumes the click has already been found to reach no
    // routine.
    for (int i = 1; i < MaxMouseAreas && list[i].areaType != AreaEnd; ++i) {
        const MouseArea& area = list[i];
        if (area.areaType != AreaButton || !holds(area, x, y)) continue;
        const std::string name =
            "mouse area " + std::to_string(i) + " (" + rectangleText(area) + ")";
        if (!area.onMouse) return prefix + name + " has no mouse routine: it takes no clicks";
        return prefix + name + " takes the events " + hex(area.eventMask) + ", not " + hex(flags);
    }
    std::string name =
        "the gauge-wide area (" + std::to_string(width) + " x " + std::to_string(height);
    // Reached when no button area holds the point; the tooltip is named only when entry 0 is a
    // gauge area with a non-zero tooltip id.
    if (list[0].areaType == AreaGauge && list[0].tooltipId != 0)
        name += ", tooltip " + std::to_string(list[0].tooltipId);
    return prefix + name + ") takes no clicks";
}

}  // namespace panelhost
