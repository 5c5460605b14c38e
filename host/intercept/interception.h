// Interception of one module's imports: MessageBoxA and FindWindowA answered here, every GDI32
// routine counted (and its objects booked in a ledger), file opens recorded, thread starts
// refused, and any of them failed on purpose on a chosen call.
//
// Input: a loaded module (attach), faults to inject (failCall). Output: the records below and
// the errors and notes handed to an InterceptionReport. Hooks are plain Windows routines with
// no context word: they reach the Interception of the module that runs now through current(),
// which the driver of the modules provides (setCurrentLookup).
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "call_log.h"
#include "host_error.h"
#include "import_patcher.h"
#include "intercept_records.h"
#include "thunks.h"

namespace panelhost {

// Where interception sends what it finds, and what it needs to know of the module's drawing.
class InterceptionReport {
public:
    virtual void interceptionError(const std::string& text, HostErrorKind kind) = 0;
    virtual void interceptionNote(const std::string& text) = 0;
    // Device contexts the host handed the module (besides the module's own), looked at when
    // the module deletes an object that may still be selected into one.
    virtual std::vector<HDC> handedContexts() const = 0;

protected:
    ~InterceptionReport() = default;
};

class Interception {
public:
    // Records go to `log` in order; errors and notes to `report`.
    Interception(InterceptionReport& report, CallLog& log) : report_(report), log_(log) {}
    Interception(const Interception&) = delete;
    Interception& operator=(const Interception&) = delete;

    // The interception of the module running now, or null.
    static Interception* current();
    static void setCurrentLookup(Interception* (*lookup)());

    // Patches the module's imports; detach() forgets them once the module is unloaded.
    void attach(HMODULE module);
    void detach();

    // Fault injection: see PanelHost::failCall.
    static bool canFail(const std::string& routine);
    bool failCall(const std::string& routine, int nth, FailMode mode);
    void clearFaults() { faults_.clear(); }
    // Counts a call of `routine` against its fault; true when this call is to fail.
    bool failsNow(const char* routine);

    // The GDI ledger.
    void noteGdiCall(const char* routine);
    void noteCreated(const char* routine, const char* type, HGDIOBJ handle);
    void noteDeleting(const char* routine, HGDIOBJ handle);

    // The module's own entry of an import (before patching); null when not imported.
    void* original(const char* library, const char* routine) const;
    // The routine behind forwarding thunk `index`, or null.
    const char* thunkRoutine(uint32_t index) const;

    void error(const std::string& text, HostErrorKind kind = HostErrorKind::Other) {
        report_.interceptionError(text, kind);
    }
    void note(const std::string& text) { report_.interceptionNote(text); }

    // The log the calls are recorded in.
    CallLog& log() { return log_; }

    // The GDI ledger: objects in order of creation, and the calls counted.
    std::vector<GdiObjectRecord> gdiObjects;
    int gdiCalls = 0;
    std::map<std::string, int> gdiCallsByRoutine;

private:
    struct Fault {
        int nth = 1;
        FailMode mode = FailMode::Once;
        int calls = 0;  // calls of the routine since the fault was set
    };

    void noteIfSelected(HGDIOBJ handle);  // an error when a DC still holds the object

    InterceptionReport& report_;
    CallLog& log_;
    std::set<uint32_t> stockObjects_;
    std::map<std::string, Fault> faults_;
    std::unique_ptr<ImportPatcher> imports_;
    std::unique_ptr<ThunkEmitter> thunks_;
    std::vector<std::string> thunkRoutines_;  // by thunk index
};

}  // namespace panelhost
