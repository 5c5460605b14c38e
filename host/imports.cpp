// Interception of the module's own imports, by rewriting its import address table: MessageBoxA
// and FindWindowA are answered by the host, and every GDI32 routine is forwarded to the real
// one while the host counts the call and keeps a ledger of the objects created and deleted.
// Only the module's table is touched, so the host's own GDI work is never counted.
#include <cctype>
#include <cstring>
#include <map>

#include "host_state.h"

namespace panelhost {
namespace {

using Impl = PanelHost::Impl;

// --- USER32 --------------------------------------------------------------------------------

std::string textOrEmpty(const char* text) { return text ? text : ""; }

// A class name may be an atom (a number in the low word) instead of a text.
std::string classNameOf(const char* name) {
    // A null class name gives an empty text rather than a crash on the read below.
    if (!name) return "";
    // A value whose high 16 bits are all zero is taken as an atom and shown as "#" and its decimal
    // value; for example 0xC018 becomes "#49176".
    if ((reinterpret_cast<uintptr_t>(name) >> 16) == 0)
        return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    return name;
}

// Records the box in the active host state and answers IDOK without showing anything, so no window
// ever appears and the module carries on as if the user had pressed OK.
int WINAPI hookMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    if (Impl* s = activeImpl())
        s->messageBoxes.push_back(MessageBoxCall{owner, textOrEmpty(text), textOrEmpty(caption), type});
    return IDOK;
}

HWND WINAPI hookFindWindowA(LPCSTR className, LPCSTR windowName) {
    // The call is booked only while a host is active, but the fake main window handle is answered
    // in every case, whatever class or window name was asked for.
    if (Impl* s = activeImpl()) s->findWindowCalls.push_back(FindWindowCall{classNameOf(className), textOrEmpty(windowName)});
    return reinterpret_cast<HWND>(FakeMainWindowHandle);
}

// --- GDI32: routines that create or delete objects ----------------------------------------

// A hook that forwards to the host's own (unpatched) import of the routine and books the
// object it made.
#define GDI_CREATE(routine, type, result, params, args)           \
    result WINAPI hook##routine params {                          \
        Impl* s = activeImpl();                                   \
        if (s) s->noteGdiCall(#routine);                          \
        result made = ::routine args;                             \
        if (s) s->noteCreated(#routine, type, made);              \
        return made;                                              \
    }

// Each expansion counts the call before the real routine runs and books the result after it.
// "::routine" reaches the host's own import, which patchImports never rewrites. A null result is
// only noted by noteCreated and never enters the object ledger.
GDI_CREATE(CreatePen, "pen", HPEN, (int style, int width, COLORREF colour), (style, width, colour))
GDI_CREATE(CreatePenIndirect, "pen", HPEN, (const LOGPEN* pen), (pen))
GDI_CREATE(ExtCreatePen, "pen", HPEN,
           (DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count, const DWORD* pattern),
           (style, width, brush, count, pattern))
GDI_CREATE(CreateFontA, "font", HFONT,
           (int h, int w, int esc, int orient, int weight, DWORD italic, DWORD underline, DWORD strike,
            DWORD charset, DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitch, LPCSTR face),
           (h, w, esc, orient, weight, italic, underline, strike, charset, outPrecision, clipPrecision, quality,
            pitch, face))
GDI_CREATE(CreateFontIndirectA, "font", HFONT, (const LOGFONTA* font), (font))
GDI_CREATE(CreateFontIndirectW, "font", HFONT, (const LOGFONTW* font), (font))
GDI_CREATE(CreateCompatibleBitmap, "bitmap", HBITMAP, (HDC dc, int w, int h), (dc, w, h))
GDI_CREATE(CreateBitmap, "bitmap", HBITMAP, (int w, int h, UINT planes, UINT bits, const void* data),
           (w, h, planes, bits, data))
GDI_CREATE(CreateBitmapIndirect, "bitmap", HBITMAP, (const BITMAP* bitmap), (bitmap))
GDI_CREATE(CreateDIBSection, "bitmap", HBITMAP,
           (HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD offset),
           (dc, info, usage, bits, section, offset))
GDI_CREATE(CreateDIBitmap, "bitmap", HBITMAP,
           (HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
            UINT usage),
           (dc, header, init, bits, info, usage))
GDI_CREATE(CreateCompatibleDC, "dc", HDC, (HDC dc), (dc))
GDI_CREATE(CreateDCA, "dc", HDC, (LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode),
           (driver, device, port, mode))
GDI_CREATE(CreateRectRgn, "region", HRGN, (int left, int top, int right, int bottom), (left, top, right, bottom))
GDI_CREATE(CreateRectRgnIndirect, "region", HRGN, (const RECT* rect), (rect))
GDI_CREATE(CreateEllipticRgn, "region", HRGN, (int left, int top, int right, int bottom),
           (left, top, right, bottom))
GDI_CREATE(CreateEllipticRgnIndirect, "region", HRGN, (const RECT* rect), (rect))
GDI_CREATE(CreateRoundRectRgn, "region", HRGN, (int left, int top, int right, int bottom, int w, int h),
           (left, top, right, bottom, w, h))
GDI_CREATE(CreatePolygonRgn, "region", HRGN, (const POINT* points, int count, int mode), (points, count, mode))
GDI_CREATE(CreateSolidBrush, "brush", HBRUSH, (COLORREF colour), (colour))
GDI_CREATE(CreateBrushIndirect, "brush", HBRUSH, (const LOGBRUSH* brush), (brush))
GDI_CREATE(CreateHatchBrush, "brush", HBRUSH, (int hatch, COLORREF colour), (hatch, colour))
GDI_CREATE(CreatePatternBrush, "brush", HBRUSH, (HBITMAP bitmap), (bitmap))
GDI_CREATE(CreatePalette, "palette", HPALETTE, (const LOGPALETTE* palette), (palette))
GDI_CREATE(CreateHalftonePalette, "palette", HPALETTE, (HDC dc), (dc))

#undef GDI_CREATE

BOOL WINAPI hookDeleteObject(HGDIOBJ object) {
    // The delete is booked before the real DeleteObject runs, because noteDeleting calls
    // GetObjectType on handles the module did not create, and that needs the object still alive.
    Impl* s = activeImpl();
    if (s) {
        s->noteGdiCall("DeleteObject");
        s->noteDeleting("DeleteObject", object);
    }
    return ::DeleteObject(object);
}

// Booked before the real DeleteDC for the same reason as DeleteObject. The DC-versus-object check
// in noteDeleting relies on the routine name passed here.
BOOL WINAPI hookDeleteDC(HDC dc) {
    Impl* s = activeImpl();
    if (s) {
        s->noteGdiCall("DeleteDC");
        s->noteDeleting("DeleteDC", dc);
    }
    return ::DeleteDC(dc);
}

// Built once, on first use. Keys must match the import name table exactly, case included. Any
// GDI32 import that is not a key here is given a counting thunk by patchImports instead.
const std::map<std::string, void*>& gdiHooks() {
    static const std::map<std::string, void*> hooks = {
#define HOOK(routine) {#routine, reinterpret_cast<void*>(&hook##routine)}
        HOOK(CreatePen),          HOOK(CreatePenIndirect),      HOOK(ExtCreatePen),
        HOOK(CreateFontA),        HOOK(CreateFontIndirectA),    HOOK(CreateFontIndirectW),
        HOOK(CreateCompatibleBitmap), HOOK(CreateBitmap),       HOOK(CreateBitmapIndirect),
        HOOK(CreateDIBSection),   HOOK(CreateDIBitmap),         HOOK(CreateCompatibleDC),
        HOOK(CreateDCA),          HOOK(CreateRectRgn),          HOOK(CreateRectRgnIndirect),
        HOOK(CreateEllipticRgn),  HOOK(CreateEllipticRgnIndirect), HOOK(CreateRoundRectRgn),
        HOOK(CreatePolygonRgn),   HOOK(CreateSolidBrush),       HOOK(CreateBrushIndirect),
        HOOK(CreateHatchBrush),   HOOK(CreatePatternBrush),     HOOK(CreatePalette),
        HOOK(CreateHalftonePalette), HOOK(DeleteObject),        HOOK(DeleteDC),
#undef HOOK
    };
    return hooks;
}

// --- GDI32: every other routine, forwarded by a generated thunk ----------------------------
//
// The thunk for import i is
//     push i                  ; 68 imm32
//     call noteThunkCall      ; E8 rel32   (callee pops i; keeps ebx, esi, edi, ebp)
//     jmp [realRoutines + 4i] ; FF 25 imm32
// so the routine runs with the module's own arguments and returns straight to the module,
// whatever its signature.

constexpr size_t ThunkBytes = 16;

// Runs inside the generated thunk with the index it pushed. With no active host, or an index past
// thunkRoutines (which releaseThunks empties), the call is simply not counted; the thunk still
// jumps on to the real routine.
void PANEL_CALL noteThunkCall(uint32_t index) {
    Impl* s = activeImpl();
    if (s && index < s->thunkRoutines.size()) s->noteGdiCall(s->thunkRoutines[index].c_str());
}

// Fills exactly ThunkBytes (16) bytes: opcode at 0, index at 1 to 4, call opcode at 5, rel32 at 6
// to 9, jump opcode at 10 and 11, and the absolute slot address at 12 to 15.
void writeThunk(uint8_t* code, uint32_t index, void** realSlot) {
    code[0] = 0x68;
    std::memcpy(code + 1, &index, 4);
    code[5] = 0xE8;
    // A call's rel32 counts from the end of the call instruction, that is code + 10. For example,
    // with the thunk at 0x00500000 and noteThunkCall at 0x00401000, the value is 0x00401000 -
    // 0x0050000A = -0xFF00A. The 32-bit casts work because pointers are four bytes in this 32-bit
    // host.
    const int32_t relative = reinterpret_cast<int32_t>(&noteThunkCall) - reinterpret_cast<int32_t>(code + 10);
    std::memcpy(code + 6, &relative, 4);
    code[10] = 0xFF;
    code[11] = 0x25;
    // The indirect jump takes an absolute address of the slot, not of the routine. The thunk
    // therefore jumps to whatever realRoutines[i] holds at call time.
    const uint32_t slot = reinterpret_cast<uint32_t>(realSlot);
    std::memcpy(code + 12, &slot, 4);
}

// Only `name` is lower-cased, so `wanted` must be given in lower case and without ".dll". For
// example, "GDI32.dll" matches "gdi32".
bool sameLibrary(const char* name, const char* wanted) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == wanted || lower == std::string(wanted) + ".dll";
}

// The address is a DWORD*, because every import slot of a 32-bit image is four bytes.
struct ImportSlot {
    std::string library;  // "gdi32", "user32", ...
    std::string routine;  // name, or "#ordinal"
    DWORD* address;       // the module's import address table entry
};

// Every import of the module, from its import descriptors.
std::vector<ImportSlot> moduleImports(HMODULE module, std::vector<std::string>& problems) {
    // Walks the import descriptors until one whose Name is 0. For each one, the name table and the
    // address table are read in step, so entry n of one describes entry n of the other.
    std::vector<ImportSlot> slots;
    auto* base = reinterpret_cast<uint8_t*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // A module with no import directory yields no slots and no problems.
    if (directory.VirtualAddress == 0) return slots;
    for (auto* descriptor = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        const char* library = reinterpret_cast<const char*>(base + descriptor->Name);
        // Once the module is loaded, its address table holds only addresses. Without a name table,
        // nothing tells which routine a slot belongs to.
        if (descriptor->OriginalFirstThunk == 0) {
            problems.push_back(std::string("imports of ") + library + " carry no names and are not intercepted");
            continue;
        }
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + descriptor->OriginalFirstThunk);
        auto* table = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++table) {
            std::string routine;
            // The high bit of a name-table entry marks an import by number. Such a routine is
            // named "#" and its ordinal, and it can never match a hook name.
            if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal))
                routine = "#" + std::to_string(IMAGE_ORDINAL32(names->u1.Ordinal));
            else
                routine = reinterpret_cast<const char*>(
                    reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
            slots.push_back(ImportSlot{library, routine, reinterpret_cast<DWORD*>(&table->u1.Function)});
        }
    }
    return slots;
}

// The import table may sit in read-only pages, so the slot is made writable for the single write
// and then given back the protection it had before.
void writeSlot(DWORD* slot, const void* routine) {
    DWORD previous = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous);
    *slot = reinterpret_cast<DWORD>(routine);
    VirtualProtect(slot, sizeof *slot, previous, &previous);
}

}  // namespace

// Steps in order: read the imports, report libraries without names, snapshot the stock objects,
// point hooked USER32 and GDI32 slots at their hooks, then give every other GDI32 import a thunk.
void PanelHost::Impl::patchImports() {
    std::vector<std::string> problems;
    std::vector<ImportSlot> slots = moduleImports(module, problems);
    for (const std::string& problem : problems) error(problem);

    stockObjects.clear();
    // Stock handles are fixed for the process. Recording indices 0 through DC_PEN lets
    // noteDeleting recognise a delete of a stock object by handle value; indices with no stock
    // object answer null and are skipped.
    for (int i = 0; i <= DC_PEN; ++i)
        if (HGDIOBJ stock = GetStockObject(i)) stockObjects.insert(reinterpret_cast<uint32_t>(stock));

    // First the named hooks; the remaining GDI32 imports get thunks.
    std::vector<ImportSlot> forwarded;
    for (const ImportSlot& slot : slots) {
        // Only MessageBoxA and FindWindowA are taken from USER32. Every other import of USER32,
        // and of any library besides USER32 and GDI32, keeps its real address.
        if (sameLibrary(slot.library.c_str(), "user32")) {
            if (slot.routine == "MessageBoxA") writeSlot(slot.address, reinterpret_cast<void*>(&hookMessageBoxA));
            if (slot.routine == "FindWindowA") writeSlot(slot.address, reinterpret_cast<void*>(&hookFindWindowA));
        } else if (sameLibrary(slot.library.c_str(), "gdi32")) {
            auto hook = gdiHooks().find(slot.routine);
            // A routine with a typed hook is patched at once; everything else from GDI32 is queued
            // for a thunk.
            if (hook != gdiHooks().end())
                writeSlot(slot.address, hook->second);
            else
                forwarded.push_back(slot);
        }
    }
    // With nothing queued, no thunk memory is allocated and thunkMemory is left as it was.
    if (forwarded.empty()) return;

    // Code first, then the table of real routines the code jumps through.
    const size_t codeBytes = ThunkBytes * forwarded.size();
    // The block holds the thunks, then one pointer per thunk. For example, 3 forwarded routines
    // take 48 code bytes, followed by 12 bytes of pointers starting at offset 48, for 60 bytes in
    // all.
    const size_t total = codeBytes + sizeof(void*) * forwarded.size();
    thunkMemory = VirtualAlloc(nullptr, total, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
    // On failure no queued slot has been touched yet, so those routines keep working directly and
    // only their counting is lost.
    if (!thunkMemory) {
        error("no memory for GDI32 forwarding thunks: " + std::to_string(forwarded.size()) +
              " GDI32 routines are not counted");
        return;
    }
    auto* code = static_cast<uint8_t*>(thunkMemory);
    auto** realRoutines = reinterpret_cast<void**>(code + codeBytes);
    thunkRoutines.clear();
    for (uint32_t i = 0; i < forwarded.size(); ++i) {
        // The module's current entry is saved before its slot is overwritten, so the thunk jumps
        // exactly where the module would have gone.
        realRoutines[i] = reinterpret_cast<void*>(*forwarded[i].address);
        thunkRoutines.push_back(forwarded[i].routine);
        writeThunk(code + ThunkBytes * i, i, &realRoutines[i]);
    }
    // Every thunk is written and flushed before any slot points at it, so the module can never
    // call into half-written code.
    FlushInstructionCache(GetCurrentProcess(), code, codeBytes);
    // Slot i is pointed at code + 16i, the thunk that pushes index i.
    for (uint32_t i = 0; i < forwarded.size(); ++i) writeSlot(forwarded[i].address, code + ThunkBytes * i);
}

// The module's forwarded slots point into this block, so it may only be freed once the module no
// longer calls through them. Emptying thunkRoutines makes noteThunkCall ignore every index.
void PanelHost::Impl::releaseThunks() {
    if (thunkMemory) VirtualFree(thunkMemory, 0, MEM_RELEASE);
    thunkMemory = nullptr;
    thunkRoutines.clear();
}

// Counts every intercepted GDI32 call, whether or not the call then succeeds, both in total and
// per routine name.
void PanelHost::Impl::noteGdiCall(const char* routine) {
    ++gdiCalls;
    ++gdiCallsByRoutine[routine];
}

void PanelHost::Impl::noteCreated(const char* routine, const char* type, HGDIOBJ handle) {
    // A failed creation is noted but never booked, so the ledger holds only real handles.
    if (!handle) {
        note(std::string(routine) + " failed and made no object");
        return;
    }
    // A new record starts with no deletes and not stock; noteDeleting raises its delete count
    // later.
    gdiObjects.push_back(GdiObjectRecord{reinterpret_cast<uint32_t>(handle), type, routine, 0, false});
}

void PanelHost::Impl::noteDeleting(const char* routine, HGDIOBJ handle) {
    const uint32_t value = reinterpret_cast<uint32_t>(handle);
    // A null handle is noted and goes no further, so it is never booked as a foreign object.
    if (!handle) {
        note(std::string(routine) + " of a null handle");
        return;
    }
    if (stockObjects.count(value)) {
        note(std::string(routine) + " of stock object " + hex(value) + " (allowed; it stays)");
        // Booked already deleted once and flagged stock, so the search below skips it, and a stock
        // object is never reported as deleted twice.
        gdiObjects.push_back(GdiObjectRecord{value, "stock", "", 1, true});
        return;
    }
    // The latest object with this handle: handles are reused once an object is gone.
    for (auto it = gdiObjects.rbegin(); it != gdiObjects.rend(); ++it) {
        if (it->handle != value || it->stock) continue;
        // Records without a creating routine are foreign ones booked below, which start with one
        // delete. A repeat delete of such a handle is just counted here and not reported again.
        if (it->deletes > 0 && !it->createdBy.empty())
            error(std::string(routine) + " of " + it->type + " " + hex(value) + " from " + it->createdBy +
                  ", which was already deleted");
        const bool isDc = it->type == "dc";
        // A DC must go through DeleteDC and any other object through DeleteObject. For example,
        // DeleteObject on a record of type "dc" is reported, yet still counted as a delete.
        if (!it->createdBy.empty() && isDc != (std::strcmp(routine, "DeleteDC") == 0))
            error(std::string(routine) + " used on " + it->type + " " + hex(value) + " from " + it->createdBy);
        ++it->deletes;
        return;
    }
    // Not made by the module: the host's surface DC or an object of another owner.
    static const char* const types[] = {"?", "pen", "brush", "dc", "metadc", "palette", "font",
                                        "bitmap", "region", "metafile", "memdc", "extpen", "enhmetadc",
                                        "enhmetafile", "colorspace"};
    // GetObjectType answers an OBJ_ value from 1 to 14, which indexes the names above; 0 (failure)
    // or anything beyond the table shows as "?".
    const DWORD type = GetObjectType(handle);
    const std::string typeName = type < sizeof types / sizeof *types ? types[type] : "?";
    error(std::string(routine) + " of " + typeName + " " + hex(value) + ", which the module did not create");
    // Booked with one delete, so that a second delete of the same handle finds this record rather
    // than being reported as foreign again.
    gdiObjects.push_back(GdiObjectRecord{value, typeName, "", 1, false});
}

}  // namespace panelhost
