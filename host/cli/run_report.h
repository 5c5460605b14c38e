// What panelhost.exe tells a panel builder about a run, beyond the drawing: the log file, the
// files the gauge opened, and why a click reached no mouse routine.
//   in:  the host after (or during) the run
//   out: text lines; the log file (UTF-8, one line per request or file open, in order)
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "command_line.h"
#include "panel_host.h"

namespace panelhost {

// "file: fopen "Gauges\drelvarimon.ini" rb, full path "C:\Sim\Gauges\drelvarimon.ini": opened"
std::string fileOpenLine(const FileOpenRecord& open);

// The requests in order, each event routine call before the requests it made
// ("host:Event CODE -> RESULT") and each file open in its place. False when it cannot be written.
bool writeLog(const PanelHost& host, const std::string& path);

// Whether every picture, the first frame (and so the frames' folder) and the log of a run can
// be written, before the gauge is driven: a bad name stops the run at once rather than after
// every drawing. Prints the reason and answers false when one cannot.
bool outputsWritable(const CommandLine& line);

// Writes `file` with `write` and names it on a line of its own ("wrote FILE"); when the write
// fails, prints why (the C runtime's words, or `otherwise`) followed by `tail`, and answers false.
bool writeAndSay(const std::string& file, const std::function<bool()>& write, const char* otherwise,
                 const char* tail = "");

// Sets the run's --fail requests on `host`; prints the first the host cannot fail and answers
// false.
bool setFaults(const CommandLine& line, PanelHost& host);

// Why a click at gauge pixel (x, y) with event `flags` reached no mouse routine, naming the area
// under the point: "click 3,4: the gauge-wide area (85 x 21, tooltip 1) takes no clicks".
std::string missedClickText(PanelHost& host, int x, int y, uint32_t flags);

}  // namespace panelhost
