// The typed records of what a module did: service calls, key events, event routine calls,
// and what interception sees of its calls to Windows (message boxes, window look-ups, text
// drawn, GDI objects made and deleted, file opens, calls failed on purpose, thread starts).
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace panelhost {

// One call of a panel service by the module (or by the host on its behalf), logged before
// the service acts. Pointers are given as their
// 32-bit values. Calls that the host makes itself (the version-800 mouse list) are marked.
struct ServiceCall {
    std::string service;         // "QueryElements", "InstallElements", ...
    std::vector<uint32_t> args;  // the arguments as pushed
    bool byHost = false;         // made by the host on the gauge's behalf, not by the module
    std::string gauge;           // the gauge whose routine was running: "module!gauge name"
};

// A key event the module sent through SendKeyEvent.
struct KeyEvent {
    uint32_t id;
    uint32_t parameter;
};

// A call of the version-800 event routine: its code, what the routine returned, and how many
// service calls had been recorded before it, so that a log can show it in its place.
struct EventCall {
    uint32_t code;
    uint32_t result;
    size_t callsBefore;
};

// A MessageBoxA call of the module; the box is never shown and the call returns IDOK.
struct MessageBoxCall {
    HWND owner;
    std::string text;
    std::string caption;
    UINT type;
};

// A FindWindowA call of the module; it is answered with fakeMainWindow().
struct FindWindowCall {
    std::string className;   // "" for a null argument
    std::string windowName;  // "" for a null argument
    bool failed = false;     // failed on purpose (failCall): answered NULL
};

// A TextOutA call of the module: where, what, and the device context's text colour then.
struct TextOutCall {
    int x;
    int y;
    std::string text;
    COLORREF colour;  // 0x00BBGGRR
};
// The host keeps at most this many TextOutA calls between two clearCalls().
constexpr size_t MaxTextOutCalls = 100000;

// One GDI object that the module created through its own imports, or deleted without having
// created it.
struct GdiObjectRecord {
    uint32_t handle;
    std::string type;       // "pen", "font", "bitmap", "dc", "region", "brush", "palette"
    std::string createdBy;  // the creating routine; "" for an object the module did not create
    int deletes = 0;        // DeleteObject / DeleteDC calls that named it while it was this object
    bool stock = false;     // a stock object (deleting one is allowed and noted)
};

// How long a fault set with failCall lasts.
enum class FailMode {
    Once,        // the Nth call fails, the calls after it work again
    FromThenOn,  // the Nth call and every later one fail
};

// One call of the module that the host failed on purpose.
struct InjectedFailure {
    std::string routine;
    int callNumber;  // counted from 1 since the fault was set
};

// A file the module opened, or tried to, through its own imports of MSVCRT fopen / _wfopen or
// KERNEL32 CreateFileA / CreateFileW.
struct FileOpenRecord {
    std::string routine;   // "fopen", "_wfopen", "CreateFileA", "CreateFileW"
    std::string path;      // as the module named it (wide names as UTF-8)
    std::string fullPath;  // resolved against the current folder
    std::string mode;      // fopen's mode; CreateFile: "GENERIC_READ OPEN_EXISTING" and the like
    bool succeeded = false;
};

// The window handle FindWindowA answers with; MessageBoxA owners are compared with it.
constexpr uint32_t FakeMainWindowHandle = 0x00A1B2C4;

// A thread start of the module, refused.
struct ThreadStartCall {
    std::string routine;  // "CreateThread", "_beginthread", "_beginthreadex"
};

}  // namespace panelhost
