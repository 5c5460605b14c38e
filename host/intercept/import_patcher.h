// Patching a loaded module's imports by library and routine name, keeping the originals.
//
// Input: a module loaded with LoadLibrary (its import descriptors and import address table).
// Output: the module's import entries (library, routine, table slot); patch() points an entry at
// a replacement and answers the module's own entry, which restore() puts back.
// Also writeRoutineSlot(), the one way any part of the host rewrites a routine pointer that
// lives in a module's (possibly write-protected) memory.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace panelhost {

// One entry of a module's import address table.
struct ImportEntry {
    std::string library;  // as the module names it: "GDI32.dll", "msvcrt.dll" ...
    std::string routine;  // the routine's name, or "#ordinal" for an import by number
    void** slot;          // the entry the module calls through
};

// Whether a library name is `wanted`, in any case, with or without ".dll" ("gdi32" and
// "GDI32.DLL" both match "GDI32.dll").
bool sameLibrary(const std::string& name, const char* wanted);

// Writes `routine` into a slot of a module's memory, whatever its page protection.
void writeRoutineSlot(void** slot, const void* routine);

class ImportPatcher {
public:
    // Reads the module's import entries. Libraries imported without a name table cannot be
    // matched by routine name; each is named in problems().
    explicit ImportPatcher(HMODULE module);
    ImportPatcher(const ImportPatcher&) = delete;
    ImportPatcher& operator=(const ImportPatcher&) = delete;

    const std::vector<ImportEntry>& entries() const { return entries_; }
    const std::vector<std::string>& problems() const { return problems_; }

    // Points one entry at `replacement` and answers what it held before (the original when
    // the entry was not patched yet).
    void* patch(const ImportEntry& entry, const void* replacement);
    // Points the module's import of `routine` from `library` at `replacement`; answers the
    // module's previous entry, or null when the module does not import the routine.
    void* patch(const char* library, const char* routine, const void* replacement);
    // The module's own entry of a routine as it was before any patch; null when not imported.
    void* original(const char* library, const char* routine) const;
    // Puts every patched entry back to its original.
    void restore();

private:
    struct Patched {
        void** slot;
        void* original;
    };
    std::vector<ImportEntry> entries_;
    std::vector<std::string> problems_;
    std::vector<Patched> patched_;
};

}  // namespace panelhost
