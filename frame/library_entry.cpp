// The library's load and unload notifications: all set-up waits for the host's calls, so the
// entry only reports success.
#include "gauge_records.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) { return TRUE; }
