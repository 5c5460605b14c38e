// What the release tests share: the source tree and the built modules as the tests find them,
// plain file helpers, and panelhost.exe run as a separate program the way a panel builder runs
// it.
#pragma once

#include <string>
#include <vector>

#include "panelhost_program.h"

namespace releasetest {

// The root of the source tree, as a Windows path.
std::string sourcePath(const std::string& relative);
// The folder of the built modules, as a Windows path.
std::string modulePath(const std::string& file);
std::vector<std::string> builtModules();  // "vistrak", "varimon", ...

std::string readText(const std::string& path);                // "" when the file cannot be read
std::vector<std::string> textLines(const std::string& path);  // without line ends
bool fileExists(const std::string& path);
long long fileSize(const std::string& path);  // -1 when missing
std::vector<std::string> filesIn(const std::string& folder, const std::string& pattern);

// A fresh, empty folder below the temporary folder.
std::string freshFolder(const std::string& name);

using panelhostprogram::ProgramRun;
// Runs panelhost.exe with the argument text (quoted as on a command line) in `folder`.
ProgramRun runPanelHost(const std::string& arguments, const std::string& folder);

}  // namespace releasetest
