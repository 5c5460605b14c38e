// What the release tests share: the source tree and the built modules as the tests find them,
// plain file helpers, and panelhost.exe run as a separate program the way a panel builder runs
// it.
#pragma once

#include <string>
#include <vector>

#include "module_test.h"
#include "panelhost_program.h"
#include "temporary_folder.h"

namespace releasetest {

using moduletest::builtModules;  // "vistrak", "varimon", ...
using moduletest::fileExists;
using moduletest::freshFolder;
using moduletest::ProgramRun;
using moduletest::runPanelHost;  // in a folder, as a panel builder runs it

// The root of the source tree, as a Windows path.
std::string sourcePath(const std::string& relative);
// A file in the folder of the built modules ("vistrak.gau"), as a Windows path.
std::string modulePath(const std::string& file);

std::string readText(const std::string& path);                // "" when the file cannot be read
std::vector<std::string> textLines(const std::string& path);  // without line ends
long long fileSize(const std::string& path);                  // -1 when missing
std::vector<std::string> filesIn(const std::string& folder, const std::string& pattern);

}  // namespace releasetest
