// The traffic map's one way to tell the user of a failure: a system-modal message box captioned
// "ERROR" whose owner is the host's main window.
//
// Module glue: USER calls only.
#pragma once

#include <windows.h>

namespace vistrak::glue {

// The host's main window (window class "FS98MAIN"), or null when there is none.
HWND findMainWindow();

void showErrorBox(HWND owner, const char* text);

}  // namespace vistrak::glue
