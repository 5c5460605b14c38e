// `panelhost panel PANEL.CFG ...`: draws a window of a panel builder's panel file with all its
// gauges on its background, with the actions of a single gauge, or lists the file's windows and
// gauge lines (--list). `panelhost validate --panel PANEL.CFG` validates a window's gauges.
#pragma once

#include <string>
#include <vector>

namespace panelhost {

// Exit status when some gauge lines were drawn as placeholders.
constexpr int SomePlaceholders = 7;

// `arguments` follow the word "panel". Returns the exit status.
int runPanelCommand(const std::vector<std::string>& arguments);

// Whether validate's arguments name a panel file (--panel).
bool validatesPanel(const std::vector<std::string>& arguments);
// `arguments` follow the word "validate". Returns the exit status.
int runPanelValidateCommand(const std::vector<std::string>& arguments);

}  // namespace panelhost
