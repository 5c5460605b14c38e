// What interception records of a module's calls to Windows: message boxes, window look-ups,
// text drawn, GDI objects made and deleted, file opens, calls failed on purpose.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace panelhost {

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

}  // namespace panelhost
