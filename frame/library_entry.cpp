// The library's entry point itself: the modules link none of the runtime's start-up code, so
// the loader calls this directly. The load and unload notifications only report success; all
// set-up waits for the host's calls, and the records it works on are constant data.
#include "gauge_records.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
