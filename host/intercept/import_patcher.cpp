/*
 * Reads a 32-bit module's import descriptors once, at construction, into entries of library,
 * routine and slot, and then rewrites slots on request. patch() remembers a slot's contents only
 * the first time it touches that slot, so original() and restore() see the value from before any
 * patch, however often the slot is patched again. restore() writes those values back and forgets
 * them, so a later patch remembers afresh. sameLibrary() and writeRoutineSlot() are the shared
 * helpers for matching library names and for writing into module memory.
 */
#include "import_patcher.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace panelhost {

namespace {

std::string lowerCase(std::string text) {
    // Each byte goes through unsigned char so that bytes above 127 never reach tolower as negative
    // values.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool sameLibrary(const std::string& name, const char* wanted) {
    // Windows is blind to the case of library names, and a name may leave out ".dll".
    const std::string lower = lowerCase(name);
    const std::string lowerWanted = lowerCase(wanted);
    // Both sides are lower-cased, and ".dll" may be missing on either side. For example,
    // "GDI32.dll" matches "gdi32" by the second test, and "gdi32" matches "GDI32.dll" by the
    // third.
    return lower == lowerWanted || lower == lowerWanted + ".dll" || lower + ".dll" == lowerWanted;
}

void writeRoutineSlot(void** slot, const void* routine) {
    DWORD previous = 0;
    // The slot's page is made writable for one pointer-sized write, then given back its previous
    // protection.
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous);
    *slot = const_cast<void*>(routine);
    VirtualProtect(slot, sizeof *slot, previous, &previous);
}

ImportPatcher::ImportPatcher(HMODULE module) {
    auto* base = reinterpret_cast<uint8_t*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module without an import directory has no entries and no problems.
    if (directory.VirtualAddress == 0) return;
    for (auto* descriptor =
             reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        const char* library = reinterpret_cast<const char*>(base + descriptor->Name);
        // Once loaded, the address table holds addresses: only the name table still names.
        if (descriptor->OriginalFirstThunk == 0) {
            problems_.push_back(std::string("imports of ") + library +
                                " carry no names and are not intercepted");
            continue;
        }
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + descriptor->OriginalFirstThunk);
        auto* table = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + descriptor->FirstThunk);
        // The name list ends at a zero entry, and the address table is advanced in step with it.
        for (; names->u1.AddressOfData != 0; ++names, ++table) {
            std::string routine;
            if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal))
                routine = "#" + std::to_string(IMAGE_ORDINAL32(names->u1.Ordinal));
            else
                routine = reinterpret_cast<const char*>(
                    reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
            entries_.push_back(
                ImportEntry{library, routine, reinterpret_cast<void**>(&table->u1.Function)});
        }
    }
}

void* ImportPatcher::patch(const ImportEntry& entry, const void* replacement) {
    // Read before the write, so the answer is what the module called through until now.
    void* previous = *entry.slot;
    const bool seen = std::any_of(patched_.begin(), patched_.end(),
                                  [&](const Patched& p) { return p.slot == entry.slot; });
    // Only a slot's first patch is remembered. For example, patching with A and then B answers A
    // on the second call, while the remembered original stays the module's own entry.
    if (!seen) patched_.push_back(Patched{entry.slot, previous});
    writeRoutineSlot(entry.slot, replacement);
    return previous;
}

void* ImportPatcher::patch(const char* library, const char* routine, const void* replacement) {
    void* previous = nullptr;
    // Every matching entry is patched, not only the first. The answer is the previous value of the
    // last entry matched, or null when none match.
    for (const ImportEntry& entry : entries_)
        if (entry.routine == routine && sameLibrary(entry.library, library))
            previous = patch(entry, replacement);
    return previous;
}

void* ImportPatcher::original(const char* library, const char* routine) const {
    for (const ImportEntry& entry : entries_) {
        // The first matching entry decides. If that slot was patched, its remembered value is
        // answered; otherwise the slot's current contents are.
        if (entry.routine != routine || !sameLibrary(entry.library, library)) continue;
        for (const Patched& p : patched_)
            if (p.slot == entry.slot) return p.original;
        return *entry.slot;
    }
    return nullptr;
}

void ImportPatcher::restore() {
    // Each slot appears once in patched_, so each gets back exactly its value from before the
    // first patch.
    for (auto it = patched_.rbegin(); it != patched_.rend(); ++it)
        writeRoutineSlot(it->slot, it->original);
    patched_.clear();
}

}  // namespace panelhost
