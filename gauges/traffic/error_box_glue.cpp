/*
 * Finds the host's main window and shows system-modal message boxes captioned "ERROR".
 */
#include "error_box_glue.h"

namespace vistrak::glue {

HWND findMainWindow() { return FindWindowA("FS98MAIN", nullptr); }

void showErrorBox(HWND owner, const char* text) {
    MessageBoxA(owner, text, "ERROR", MB_SYSTEMMODAL);
}

}  // namespace vistrak::glue
