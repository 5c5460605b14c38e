// Interception of the module's own imports, by rewriting its import address table: MessageBoxA
// and FindWindowA are answered by the host, every GDI32 routine is forwarded to the real one
// while the host counts the call and keeps a ledger of the objects created and deleted, and the
// file opens (MSVCRT fopen/_wfopen, KERNEL32 CreateFileA/W) are forwarded and recorded. Any of
// these can be made to fail on a chosen call (failCall), the way a full disk or exhausted GDI
// heap would, so that tests reach the module's error paths.
// Only the module's table is touched, so the host's own GDI work and files are never counted.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <set>

#include "host_state.h"
#include "private_fonts.h"
#include "wide_text.h"

namespace panelhost {
namespace {

using Impl = PanelHost::Impl;

// Bytes a stdcall routine pops, from its declaration: each argument takes whole 32-bit words.
template <typename Result, typename... Arguments>
constexpr uint16_t stdcallArgumentBytes(Result(WINAPI*)(Arguments...)) {
    return static_cast<uint16_t>((0u + ... + ((sizeof(Arguments) + 3u) & ~3u)));
}
static_assert(stdcallArgumentBytes(&::SelectObject) == 8, "two handles");
static_assert(stdcallArgumentBytes(&::GdiFlush) == 0, "no arguments");

// Failure answers of GDI routines whose failure is not 0.
constexpr uint32_t ColourFailure = CLR_INVALID;
constexpr uint32_t GdiErrorFailure = GDI_ERROR;

// --- USER32 --------------------------------------------------------------------------------

std::string textOrEmpty(const char* text) { return text ? text : ""; }

// A class name may be an atom (a number in the low word) instead of a text.
std::string classNameOf(const char* name) {
    if (!name) return "";
    if ((reinterpret_cast<uintptr_t>(name) >> 16) == 0)
        return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    return name;
}

int WINAPI hookMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    Impl* s = activeImpl();
    if (!s) return IDOK;
    s->messageBoxes.push_back(MessageBoxCall{owner, textOrEmpty(text), textOrEmpty(caption), type});
    return s->failsNow("MessageBoxA") ? 0 : IDOK;
}

HWND WINAPI hookFindWindowA(LPCSTR className, LPCSTR windowName) {
    Impl* s = activeImpl();
    if (!s) return reinterpret_cast<HWND>(FakeMainWindowHandle);
    const bool failed = s->failsNow("FindWindowA");
    s->findWindowCalls.push_back(
        FindWindowCall{classNameOf(className), textOrEmpty(windowName), failed});
    return failed ? nullptr : reinterpret_cast<HWND>(FakeMainWindowHandle);
}

// --- GDI32: routines that create or delete objects ----------------------------------------

// A hook that forwards to the host's own (unpatched) import of the routine and books the
// object it made; a call failed on purpose makes nothing and answers NULL.
#define GDI_CREATE(routine, type, result, params, args) \
    result WINAPI hook##routine params {                \
        Impl* s = activeImpl();                         \
        if (s) s->noteGdiCall(#routine);                \
        if (s && s->failsNow(#routine)) {               \
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);      \
            return nullptr;                             \
        }                                               \
        result made = ::routine args;                   \
        if (s) s->noteCreated(#routine, type, made);    \
        return made;                                    \
    }

GDI_CREATE(CreatePen, "pen", HPEN, (int style, int width, COLORREF colour), (style, width, colour))
GDI_CREATE(CreatePenIndirect, "pen", HPEN, (const LOGPEN* pen), (pen))
GDI_CREATE(ExtCreatePen, "pen", HPEN,
           (DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count, const DWORD* pattern),
           (style, width, brush, count, pattern))
GDI_CREATE(CreateCompatibleBitmap, "bitmap", HBITMAP, (HDC dc, int w, int h), (dc, w, h))
GDI_CREATE(CreateBitmap, "bitmap", HBITMAP,
           (int w, int h, UINT planes, UINT bits, const void* data), (w, h, planes, bits, data))
GDI_CREATE(CreateBitmapIndirect, "bitmap", HBITMAP, (const BITMAP* bitmap), (bitmap))
GDI_CREATE(CreateDIBitmap, "bitmap", HBITMAP,
           (HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
            const BITMAPINFO* info, UINT usage),
           (dc, header, init, bits, info, usage))
GDI_CREATE(CreateCompatibleDC, "dc", HDC, (HDC dc), (dc))
GDI_CREATE(CreateDCA, "dc", HDC, (LPCSTR driver, LPCSTR device, LPCSTR port, const DEVMODEA* mode),
           (driver, device, port, mode))
GDI_CREATE(CreateRectRgn, "region", HRGN, (int left, int top, int right, int bottom),
           (left, top, right, bottom))
GDI_CREATE(CreateRectRgnIndirect, "region", HRGN, (const RECT* rect), (rect))
GDI_CREATE(CreateEllipticRgn, "region", HRGN, (int left, int top, int right, int bottom),
           (left, top, right, bottom))
GDI_CREATE(CreateEllipticRgnIndirect, "region", HRGN, (const RECT* rect), (rect))
GDI_CREATE(CreateRoundRectRgn, "region", HRGN,
           (int left, int top, int right, int bottom, int w, int h),
           (left, top, right, bottom, w, h))
GDI_CREATE(CreatePolygonRgn, "region", HRGN, (const POINT* points, int count, int mode),
           (points, count, mode))
GDI_CREATE(CreateSolidBrush, "brush", HBRUSH, (COLORREF colour), (colour))
GDI_CREATE(CreateBrushIndirect, "brush", HBRUSH, (const LOGBRUSH* brush), (brush))
GDI_CREATE(CreateHatchBrush, "brush", HBRUSH, (int hatch, COLORREF colour), (hatch, colour))
GDI_CREATE(CreatePatternBrush, "brush", HBRUSH, (HBITMAP bitmap), (bitmap))
GDI_CREATE(CreatePalette, "palette", HPALETTE, (const LOGPALETTE* palette), (palette))
GDI_CREATE(CreateHalftonePalette, "palette", HPALETTE, (HDC dc), (dc))

#undef GDI_CREATE

// Fonts: a face the gauges name that is not installed is made with its shipped stand-in
// (private_fonts.h), as the host draws its own strings.
std::string faceOf(const char* face, size_t limit) {
    if (!face) return "";
    return faceToDraw(std::string(face, strnlen(face, limit)));
}

template <typename MakeFont>
HFONT madeFont(const char* routine, MakeFont make) {
    Impl* s = activeImpl();
    if (s) s->noteGdiCall(routine);
    if (s && s->failsNow(routine)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HFONT made = make();
    if (s) s->noteCreated(routine, "font", made);
    return made;
}

HFONT WINAPI hookCreateFontA(int h, int w, int esc, int orient, int weight, DWORD italic,
                             DWORD underline, DWORD strike, DWORD charset, DWORD outPrecision,
                             DWORD clipPrecision, DWORD quality, DWORD pitch, LPCSTR face) {
    return madeFont("CreateFontA", [&] {
        const std::string drawn = faceOf(face, LF_FACESIZE);
        return ::CreateFontA(h, w, esc, orient, weight, italic, underline, strike, charset,
                             outPrecision, clipPrecision, quality, pitch,
                             face ? drawn.c_str() : nullptr);
    });
}

HFONT WINAPI hookCreateFontIndirectA(const LOGFONTA* font) {
    return madeFont("CreateFontIndirectA", [&] {
        if (!font) return ::CreateFontIndirectA(font);
        LOGFONTA drawn = *font;
        const std::string face = faceOf(font->lfFaceName, LF_FACESIZE);
        if (face.size() < LF_FACESIZE) {
            std::memset(drawn.lfFaceName, 0, LF_FACESIZE);
            face.copy(drawn.lfFaceName, face.size());
        }
        return ::CreateFontIndirectA(&drawn);
    });
}

HFONT WINAPI hookCreateFontIndirectW(const LOGFONTW* font) {
    return madeFont("CreateFontIndirectW", [&] {
        if (!font) return ::CreateFontIndirectW(font);
        LOGFONTW drawn = *font;
        const std::wstring face = wideOf(faceToDraw(
            utf8Of(std::wstring(font->lfFaceName, wcsnlen(font->lfFaceName, LF_FACESIZE)))));
        if (face.size() < LF_FACESIZE) {
            std::wmemset(drawn.lfFaceName, 0, LF_FACESIZE);
            face.copy(drawn.lfFaceName, face.size());
        }
        return ::CreateFontIndirectW(&drawn);
    });
}

// Like the others, but a failed call also leaves no picture address behind, as GDI does.
HBITMAP WINAPI hookCreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits,
                                    HANDLE section, DWORD offset) {
    Impl* s = activeImpl();
    if (s) s->noteGdiCall("CreateDIBSection");
    if (s && s->failsNow("CreateDIBSection")) {
        if (bits) *bits = nullptr;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    HBITMAP made = ::CreateDIBSection(dc, info, usage, bits, section, offset);
    if (s) s->noteCreated("CreateDIBSection", "bitmap", made);
    return made;
}

// A delete failed on purpose leaves the object alive, and the ledger shows it so.
BOOL WINAPI hookDeleteObject(HGDIOBJ object) {
    Impl* s = activeImpl();
    if (s) {
        s->noteGdiCall("DeleteObject");
        if (s->failsNow("DeleteObject")) return FALSE;
        s->noteDeleting("DeleteObject", object);
    }
    return ::DeleteObject(object);
}

BOOL WINAPI hookDeleteDC(HDC dc) {
    Impl* s = activeImpl();
    if (s) {
        s->noteGdiCall("DeleteDC");
        if (s->failsNow("DeleteDC")) return FALSE;
        s->noteDeleting("DeleteDC", dc);
    }
    return ::DeleteDC(dc);
}

// Text the module draws itself is recorded with the colour it is drawn in, so that tests can
// read a map's labels and header line without reading glyphs from pixels.
BOOL WINAPI hookTextOutA(HDC dc, int x, int y, LPCSTR text, int length) {
    Impl* s = activeImpl();
    if (s) {
        s->noteGdiCall("TextOutA");
        if (s->failsNow("TextOutA")) return FALSE;
        if (s->textOuts.size() < MaxTextOutCalls) {
            const std::string drawn =
                text != nullptr && length > 0 ? std::string(text, length) : "";
            s->textOuts.push_back(TextOutCall{x, y, drawn, GetTextColor(dc)});
        }
    }
    return ::TextOutA(dc, x, y, text, length);
}

const std::map<std::string, void*>& gdiHooks() {
    static const std::map<std::string, void*> hooks = {
#define HOOK(routine) {#routine, reinterpret_cast<void*>(&hook##routine)}
        HOOK(CreatePen),
        HOOK(CreatePenIndirect),
        HOOK(ExtCreatePen),
        HOOK(CreateFontA),
        HOOK(CreateFontIndirectA),
        HOOK(CreateFontIndirectW),
        HOOK(CreateCompatibleBitmap),
        HOOK(CreateBitmap),
        HOOK(CreateBitmapIndirect),
        HOOK(CreateDIBSection),
        HOOK(CreateDIBitmap),
        HOOK(CreateCompatibleDC),
        HOOK(CreateDCA),
        HOOK(CreateRectRgn),
        HOOK(CreateRectRgnIndirect),
        HOOK(CreateEllipticRgn),
        HOOK(CreateEllipticRgnIndirect),
        HOOK(CreateRoundRectRgn),
        HOOK(CreatePolygonRgn),
        HOOK(CreateSolidBrush),
        HOOK(CreateBrushIndirect),
        HOOK(CreateHatchBrush),
        HOOK(CreatePatternBrush),
        HOOK(CreatePalette),
        HOOK(CreateHalftonePalette),
        HOOK(DeleteObject),
        HOOK(DeleteDC),
        HOOK(TextOutA),
#undef HOOK
    };
    return hooks;
}

// --- GDI32: every other routine, forwarded by a generated thunk ----------------------------
//
// The thunk for import i is
//     push i                  ; 68 imm32
//     call noteThunkCall      ; E8 rel32   (callee pops i; keeps ebx, esi, edi, ebp)
//     test eax, eax           ; 85 C0      (nonzero: this call fails on purpose)
//     jnz fail                ; 75 06
//     jmp [realRoutines + 4i] ; FF 25 imm32
// fail:
//     mov eax, failResult     ; B8 imm32
//     ret argumentBytes       ; C2 imm16
// so the routine runs with the module's own arguments and returns straight to the module,
// whatever its signature. Only routines whose argument bytes are known (forwardedRoutines)
// can take the failing branch: a wrong `ret` would wreck the module's stack.

constexpr size_t ThunkBytes = 32;

// A GDI32 routine without a typed hook that the host knows well enough to fail.
struct ForwardedRoutine {
    uint16_t argumentBytes;
    uint32_t failResult;
};

const std::map<std::string, ForwardedRoutine>& forwardedRoutines() {
#define ROUTINE(routine)                                  \
    {                                                     \
#routine, { stdcallArgumentBytes(&::routine), 0 } \
    }
#define ROUTINE_FAILING_WITH(routine, result)                  \
    {                                                          \
#routine, { stdcallArgumentBytes(&::routine), result } \
    }
    static const std::map<std::string, ForwardedRoutine> routines = {
        // Objects and device contexts.
        ROUTINE(SelectObject),
        ROUTINE(GetStockObject),
        ROUTINE(GetObjectA),
        ROUTINE(GetObjectType),
        ROUTINE(GetCurrentObject),
        ROUTINE(SaveDC),
        ROUTINE(RestoreDC),
        ROUTINE(GetDeviceCaps),
        ROUTINE(SelectPalette),
        ROUTINE_FAILING_WITH(RealizePalette, GdiErrorFailure),
        ROUTINE(GdiFlush),
        // Text.
        ROUTINE(GetTextExtentPoint32A),
        ROUTINE(GetTextExtentPointA),
        ROUTINE(GetTextExtentPoint32W),
        ROUTINE(GetTextMetricsA),
        ROUTINE(GetTextFaceA),
        ROUTINE(GetCharWidth32A),
        ROUTINE(TextOutA),
        ROUTINE(ExtTextOutA),
        ROUTINE_FAILING_WITH(SetTextColor, ColourFailure),
        ROUTINE_FAILING_WITH(GetTextColor, ColourFailure),
        ROUTINE_FAILING_WITH(SetBkColor, ColourFailure),
        ROUTINE_FAILING_WITH(GetBkColor, ColourFailure),
        ROUTINE(SetBkMode),
        ROUTINE(GetBkMode),
        ROUTINE_FAILING_WITH(SetTextAlign, GdiErrorFailure),
        ROUTINE_FAILING_WITH(GetTextAlign, GdiErrorFailure),
        // Drawing modes and coordinates.
        ROUTINE(SetROP2),
        ROUTINE(SetMapMode),
        ROUTINE(SetStretchBltMode),
        ROUTINE(SetPolyFillMode),
        ROUTINE(SetViewportOrgEx),
        ROUTINE(SetWindowOrgEx),
        ROUTINE(OffsetViewportOrgEx),
        ROUTINE(SetBrushOrgEx),
        ROUTINE_FAILING_WITH(SetDCPenColor, ColourFailure),
        ROUTINE_FAILING_WITH(SetDCBrushColor, ColourFailure),
        // Lines and shapes.
        ROUTINE(MoveToEx),
        ROUTINE(LineTo),
        ROUTINE(Polyline),
        ROUTINE(PolylineTo),
        ROUTINE(Polygon),
        ROUTINE(PolyPolygon),
        ROUTINE(PolyBezier),
        ROUTINE(Rectangle),
        ROUTINE(RoundRect),
        ROUTINE(Ellipse),
        ROUTINE(Arc),
        ROUTINE(AngleArc),
        ROUTINE(Pie),
        ROUTINE(Chord),
        ROUTINE(FloodFill),
        ROUTINE(ExtFloodFill),
        ROUTINE_FAILING_WITH(SetPixel, ColourFailure),
        ROUTINE(SetPixelV),
        ROUTINE_FAILING_WITH(GetPixel, ColourFailure),
        // Pictures.
        ROUTINE(BitBlt),
        ROUTINE(StretchBlt),
        ROUTINE(PatBlt),
        ROUTINE(MaskBlt),
        ROUTINE(GdiTransparentBlt),
        ROUTINE(StretchDIBits),
        ROUTINE(SetDIBitsToDevice),
        ROUTINE(GetDIBits),
        ROUTINE(SetDIBits),
        ROUTINE(GetBitmapBits),
        // Regions and clipping.
        ROUTINE(SelectClipRgn),
        ROUTINE(ExtSelectClipRgn),
        ROUTINE(IntersectClipRect),
        ROUTINE(ExcludeClipRect),
        ROUTINE(GetClipBox),
        ROUTINE(CombineRgn),
        ROUTINE(OffsetRgn),
        ROUTINE(SetRectRgn),
        ROUTINE(PtInRegion),
        ROUTINE(FillRgn),
        ROUTINE(FrameRgn),
        ROUTINE(PaintRgn),
        ROUTINE(InvertRgn),
    };
#undef ROUTINE_FAILING_WITH
#undef ROUTINE
    return routines;
}

uint32_t PANEL_CALL noteThunkCall(uint32_t index) {
    Impl* s = activeImpl();
    if (!s || index >= s->thunkRoutines.size()) return 0;
    const char* routine = s->thunkRoutines[index].c_str();
    s->noteGdiCall(routine);
    if (!forwardedRoutines().count(routine) || !s->failsNow(routine)) return 0;
    SetLastError(ERROR_INVALID_PARAMETER);
    return 1;
}

void writeThunk(uint8_t* code, uint32_t index, void** realSlot, const ForwardedRoutine& routine) {
    std::memset(code, 0xCC, ThunkBytes);
    code[0] = 0x68;
    std::memcpy(code + 1, &index, 4);
    code[5] = 0xE8;
    const int32_t relative =
        reinterpret_cast<int32_t>(&noteThunkCall) - reinterpret_cast<int32_t>(code + 10);
    std::memcpy(code + 6, &relative, 4);
    code[10] = 0x85;
    code[11] = 0xC0;
    code[12] = 0x75;
    code[13] = 0x06;
    code[14] = 0xFF;
    code[15] = 0x25;
    const uint32_t slot = reinterpret_cast<uint32_t>(realSlot);
    std::memcpy(code + 16, &slot, 4);
    code[20] = 0xB8;
    std::memcpy(code + 21, &routine.failResult, 4);
    code[25] = 0xC2;
    std::memcpy(code + 26, &routine.argumentBytes, 2);
}

// --- MSVCRT and KERNEL32: file opens --------------------------------------------------------

// The C runtime's errno as the module sees it: MSVCRT's, whatever runtime the host uses.
void setModuleErrno(int value) {
    using ErrnoRoutine = int*(__cdecl*)();
    static const auto routine = reinterpret_cast<ErrnoRoutine>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("msvcrt.dll"), "_errno")));
    if (routine) *routine() = value;
}

int moduleErrno() {
    using ErrnoRoutine = int*(__cdecl*)();
    static const auto routine = reinterpret_cast<ErrnoRoutine>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("msvcrt.dll"), "_errno")));
    return routine ? *routine() : 0;
}

// The module's own entry of a routine; looked up afresh only if patching never saw it.
void* realImport(Impl* s, const char* routine, const char* library) {
    if (s) {
        auto it = s->realImports.find(routine);
        if (it != s->realImports.end()) return it->second;
    }
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(library), routine));
}

// A narrow name as the module's code page reads it.
std::wstring wideOfAnsi(const char* text) {
    if (!text) return L"";
    const int count = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (count <= 1) return L"";
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], count);
    wide.resize(static_cast<size_t>(count) - 1);
    return wide;
}

std::string utf8OrEmpty(const wchar_t* text) { return text ? utf8Of(text) : ""; }

std::string fullPathOf(const wchar_t* path) {
    if (!path) return "";
    wchar_t full[MAX_PATH * 2];
    const DWORD length = GetFullPathNameW(path, MAX_PATH * 2, full, nullptr);
    return length > 0 && length < MAX_PATH * 2 ? utf8Of(std::wstring(full, length)) : utf8Of(path);
}

// An fopen mode that only reads fails as a missing file would; one that writes as a refused one.
bool readsOnly(const std::string& mode) {
    return !mode.empty() && mode[0] == 'r' && mode.find('+') == std::string::npos;
}

std::string accessAndDisposition(DWORD access, DWORD disposition) {
    std::string text;
    if (access & GENERIC_READ) text = "GENERIC_READ";
    if (access & GENERIC_WRITE) text += text.empty() ? "GENERIC_WRITE" : "|GENERIC_WRITE";
    const DWORD other = access & ~(GENERIC_READ | GENERIC_WRITE);
    if (other || text.empty()) text += (text.empty() ? "" : "|") + hex(other);
    static const char* const dispositions[] = {
        "?", "CREATE_NEW", "CREATE_ALWAYS", "OPEN_EXISTING", "OPEN_ALWAYS", "TRUNCATE_EXISTING"};
    text += ' ';
    text += disposition < sizeof dispositions / sizeof *dispositions ? dispositions[disposition]
                                                                     : hex(disposition).c_str();
    return text;
}

// Records an open once the real routine has answered, keeping the answer's errno and last
// error for the module.
void recordOpen(Impl* s, FileOpenRecord record, bool succeeded) {
    if (!s) return;
    const DWORD lastError = GetLastError();
    const int savedErrno = moduleErrno();
    record.succeeded = succeeded;
    record.callsBefore = s->calls.size();
    s->fileOpens.push_back(std::move(record));
    setModuleErrno(savedErrno);
    SetLastError(lastError);
}

using FopenRoutine = FILE*(__cdecl*)(const char*, const char*);
using WfopenRoutine = FILE*(__cdecl*)(const wchar_t*, const wchar_t*);
using CreateFileARoutine = HANDLE(WINAPI*)(LPCSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD,
                                           DWORD, HANDLE);
using CreateFileWRoutine = HANDLE(WINAPI*)(LPCWSTR, DWORD, DWORD, LPSECURITY_ATTRIBUTES, DWORD,
                                           DWORD, HANDLE);

FILE* __cdecl hookFopen(const char* path, const char* mode) {
    Impl* s = activeImpl();
    const std::string modeText = textOrEmpty(mode);
    const std::wstring wide = wideOfAnsi(path);
    FileOpenRecord record{"fopen", utf8Of(wide), path ? fullPathOf(wide.c_str()) : "", modeText,
                          false};
    if (s && s->failsNow("fopen")) {
        recordOpen(s, std::move(record), false);
        setModuleErrno(readsOnly(modeText) ? ENOENT : EACCES);
        return nullptr;
    }
    auto real = reinterpret_cast<FopenRoutine>(realImport(s, "fopen", "msvcrt.dll"));
    FILE* file = real(path, mode);
    recordOpen(s, std::move(record), file != nullptr);
    return file;
}

FILE* __cdecl hookWfopen(const wchar_t* path, const wchar_t* mode) {
    Impl* s = activeImpl();
    const std::string pathText = utf8OrEmpty(path);
    const std::string modeText = utf8OrEmpty(mode);
    FileOpenRecord record{"_wfopen", pathText, fullPathOf(path), modeText, false};
    if (s && s->failsNow("_wfopen")) {
        recordOpen(s, std::move(record), false);
        setModuleErrno(readsOnly(modeText) ? ENOENT : EACCES);
        return nullptr;
    }
    auto real = reinterpret_cast<WfopenRoutine>(realImport(s, "_wfopen", "msvcrt.dll"));
    FILE* file = real(path, mode);
    recordOpen(s, std::move(record), file != nullptr);
    return file;
}

// Opening what must exist fails as a missing file; creating or writing as a refused one.
DWORD createFileFailure(DWORD disposition) {
    return disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING ? ERROR_FILE_NOT_FOUND
                                                                            : ERROR_ACCESS_DENIED;
}

HANDLE WINAPI hookCreateFileA(LPCSTR path, DWORD access, DWORD share,
                              LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD attributes,
                              HANDLE templateFile) {
    Impl* s = activeImpl();
    const std::wstring wide = wideOfAnsi(path);
    FileOpenRecord record{"CreateFileA", utf8Of(wide), path ? fullPathOf(wide.c_str()) : "",
                          accessAndDisposition(access, disposition), false};
    if (s && s->failsNow("CreateFileA")) {
        recordOpen(s, std::move(record), false);
        SetLastError(createFileFailure(disposition));
        return INVALID_HANDLE_VALUE;
    }
    auto real = reinterpret_cast<CreateFileARoutine>(realImport(s, "CreateFileA", "kernel32.dll"));
    HANDLE file = real(path, access, share, security, disposition, attributes, templateFile);
    recordOpen(s, std::move(record), file != INVALID_HANDLE_VALUE);
    return file;
}

HANDLE WINAPI hookCreateFileW(LPCWSTR path, DWORD access, DWORD share,
                              LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD attributes,
                              HANDLE templateFile) {
    Impl* s = activeImpl();
    const std::string pathText = utf8OrEmpty(path);
    FileOpenRecord record{"CreateFileW", pathText, fullPathOf(path),
                          accessAndDisposition(access, disposition), false};
    if (s && s->failsNow("CreateFileW")) {
        recordOpen(s, std::move(record), false);
        SetLastError(createFileFailure(disposition));
        return INVALID_HANDLE_VALUE;
    }
    auto real = reinterpret_cast<CreateFileWRoutine>(realImport(s, "CreateFileW", "kernel32.dll"));
    HANDLE file = real(path, access, share, security, disposition, attributes, templateFile);
    recordOpen(s, std::move(record), file != INVALID_HANDLE_VALUE);
    return file;
}

// --- KERNEL32 and MSVCRT: thread starts ------------------------------------------------------
//
// A gauge runs on the panel thread only: a thread of its own would outlive the module's unload
// and run into freed code. Every start is refused, the way a starved process would refuse it,
// and recorded.

void refuseThread(const char* routine) {
    Impl* s = activeImpl();
    if (!s) return;
    s->threadStarts.push_back(routine);
    s->error(std::string("the module called ") + routine + " to start a thread (refused)",
             HostErrorKind::ThreadStart);
}

HANDLE WINAPI hookCreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE, LPVOID, DWORD,
                               LPDWORD threadId) {
    refuseThread("CreateThread");
    if (threadId) *threadId = 0;
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
}

uintptr_t __cdecl hookBeginThread(void(__cdecl*)(void*), unsigned, void*) {
    refuseThread("_beginthread");
    setModuleErrno(EAGAIN);
    return static_cast<uintptr_t>(-1);
}

uintptr_t __cdecl hookBeginThreadEx(void*, unsigned, unsigned(__stdcall*)(void*), void*, unsigned,
                                    unsigned* threadId) {
    refuseThread("_beginthreadex");
    if (threadId) *threadId = 0;
    setModuleErrno(EAGAIN);
    return 0;
}

// Hooks outside GDI32, by library.
struct NamedHook {
    const char* library;
    const char* routine;
    void* hook;
    bool forwards;  // the hook calls the module's own entry, which is kept in realImports
};

const std::vector<NamedHook>& otherHooks() {
    static const std::vector<NamedHook> hooks = {
        {"user32", "MessageBoxA", reinterpret_cast<void*>(&hookMessageBoxA), false},
        {"user32", "FindWindowA", reinterpret_cast<void*>(&hookFindWindowA), false},
        {"msvcrt", "fopen", reinterpret_cast<void*>(&hookFopen), true},
        {"msvcrt", "_wfopen", reinterpret_cast<void*>(&hookWfopen), true},
        {"kernel32", "CreateFileA", reinterpret_cast<void*>(&hookCreateFileA), true},
        {"kernel32", "CreateFileW", reinterpret_cast<void*>(&hookCreateFileW), true},
        {"kernel32", "CreateThread", reinterpret_cast<void*>(&hookCreateThread), false},
        {"msvcrt", "_beginthread", reinterpret_cast<void*>(&hookBeginThread), false},
        {"msvcrt", "_beginthreadex", reinterpret_cast<void*>(&hookBeginThreadEx), false},
    };
    return hooks;
}

bool sameLibrary(const char* name, const char* wanted) {
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == wanted || lower == std::string(wanted) + ".dll";
}

struct ImportSlot {
    std::string library;  // "gdi32", "user32", ...
    std::string routine;  // name, or "#ordinal"
    DWORD* address;       // the module's import address table entry
};

// Every import of the module, from its import descriptors.
std::vector<ImportSlot> moduleImports(HMODULE module, std::vector<std::string>& problems) {
    std::vector<ImportSlot> slots;
    auto* base = reinterpret_cast<uint8_t*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return slots;
    for (auto* descriptor =
             reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         descriptor->Name != 0; ++descriptor) {
        const char* library = reinterpret_cast<const char*>(base + descriptor->Name);
        if (descriptor->OriginalFirstThunk == 0) {
            problems.push_back(std::string("imports of ") + library +
                               " carry no names and are not intercepted");
            continue;
        }
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + descriptor->OriginalFirstThunk);
        auto* table = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + descriptor->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++table) {
            std::string routine;
            if (IMAGE_SNAP_BY_ORDINAL32(names->u1.Ordinal))
                routine = "#" + std::to_string(IMAGE_ORDINAL32(names->u1.Ordinal));
            else
                routine = reinterpret_cast<const char*>(
                    reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData)->Name);
            slots.push_back(
                ImportSlot{library, routine, reinterpret_cast<DWORD*>(&table->u1.Function)});
        }
    }
    return slots;
}

void writeSlot(DWORD* slot, const void* routine) {
    DWORD previous = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &previous);
    *slot = reinterpret_cast<DWORD>(routine);
    VirtualProtect(slot, sizeof *slot, previous, &previous);
}

}  // namespace

void PanelHost::Impl::patchImports() {
    std::vector<std::string> problems;
    std::vector<ImportSlot> slots = moduleImports(module, problems);
    for (const std::string& problem : problems) error(problem);

    stockObjects.clear();
    for (int i = 0; i <= DC_PEN; ++i)
        if (HGDIOBJ stock = GetStockObject(i))
            stockObjects.insert(reinterpret_cast<uint32_t>(stock));

    // First the named hooks; the remaining GDI32 imports get thunks.
    realImports.clear();
    std::vector<ImportSlot> forwarded;
    for (const ImportSlot& slot : slots) {
        for (const NamedHook& named : otherHooks()) {
            if (slot.routine != named.routine || !sameLibrary(slot.library.c_str(), named.library))
                continue;
            if (named.forwards) realImports[slot.routine] = reinterpret_cast<void*>(*slot.address);
            writeSlot(slot.address, named.hook);
        }
        if (sameLibrary(slot.library.c_str(), "gdi32")) {
            auto hook = gdiHooks().find(slot.routine);
            if (hook != gdiHooks().end())
                writeSlot(slot.address, hook->second);
            else
                forwarded.push_back(slot);
        }
    }
    if (forwarded.empty()) return;

    // Code first, then the table of real routines the code jumps through.
    const size_t codeBytes = ThunkBytes * forwarded.size();
    const size_t total = codeBytes + sizeof(void*) * forwarded.size();
    thunkMemory = VirtualAlloc(nullptr, total, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
    if (!thunkMemory) {
        error("no memory for GDI32 forwarding thunks: " + std::to_string(forwarded.size()) +
              " GDI32 routines are not counted");
        return;
    }
    auto* code = static_cast<uint8_t*>(thunkMemory);
    auto** realRoutines = reinterpret_cast<void**>(code + codeBytes);
    thunkRoutines.clear();
    for (uint32_t i = 0; i < forwarded.size(); ++i) {
        realRoutines[i] = reinterpret_cast<void*>(*forwarded[i].address);
        thunkRoutines.push_back(forwarded[i].routine);
        auto known = forwardedRoutines().find(forwarded[i].routine);
        const ForwardedRoutine routine =
            known != forwardedRoutines().end() ? known->second : ForwardedRoutine{0, 0};
        writeThunk(code + ThunkBytes * i, i, &realRoutines[i], routine);
    }
    FlushInstructionCache(GetCurrentProcess(), code, codeBytes);
    for (uint32_t i = 0; i < forwarded.size(); ++i)
        writeSlot(forwarded[i].address, code + ThunkBytes * i);
}

void PanelHost::Impl::releaseThunks() {
    if (thunkMemory) VirtualFree(thunkMemory, 0, MEM_RELEASE);
    thunkMemory = nullptr;
    thunkRoutines.clear();
}

void PanelHost::Impl::noteGdiCall(const char* routine) {
    ++gdiCalls;
    ++gdiCallsByRoutine[routine];
}

void PanelHost::Impl::noteCreated(const char* routine, const char* type, HGDIOBJ handle) {
    if (!handle) {
        note(std::string(routine) + " failed and made no object");
        return;
    }
    gdiObjects.push_back(
        GdiObjectRecord{reinterpret_cast<uint32_t>(handle), type, routine, 0, false});
}

void PanelHost::Impl::noteDeleting(const char* routine, HGDIOBJ handle) {
    const uint32_t value = reinterpret_cast<uint32_t>(handle);
    if (!handle) {
        note(std::string(routine) + " of a null handle");
        return;
    }
    if (stockObjects.count(value)) {
        note(std::string(routine) + " of stock object " + hex(value) + " (allowed; it stays)");
        gdiObjects.push_back(GdiObjectRecord{value, "stock", "", 1, true});
        return;
    }
    if (std::strcmp(routine, "DeleteObject") == 0) noteIfSelected(handle);
    // The latest object with this handle: handles are reused once an object is gone.
    for (auto it = gdiObjects.rbegin(); it != gdiObjects.rend(); ++it) {
        if (it->handle != value || it->stock) continue;
        if (it->deletes > 0 && !it->createdBy.empty())
            error(std::string(routine) + " of " + it->type + " " + hex(value) + " from " +
                      it->createdBy + ", which was already deleted",
                  HostErrorKind::GdiMisuse);
        const bool isDc = it->type == "dc";
        if (!it->createdBy.empty() && isDc != (std::strcmp(routine, "DeleteDC") == 0))
            error(std::string(routine) + " used on " + it->type + " " + hex(value) + " from " +
                      it->createdBy,
                  HostErrorKind::GdiMisuse);
        ++it->deletes;
        return;
    }
    // Not made by the module: the host's surface DC or an object of another owner.
    static const char* const types[] = {
        "?",      "pen",      "brush", "dc",     "metadc",    "palette",     "font",      "bitmap",
        "region", "metafile", "memdc", "extpen", "enhmetadc", "enhmetafile", "colorspace"};
    const DWORD type = GetObjectType(handle);
    const std::string typeName = type < sizeof types / sizeof *types ? types[type] : "?";
    error(std::string(routine) + " of " + typeName + " " + hex(value) +
              ", which the module did not create",
          HostErrorKind::GdiMisuse);
    gdiObjects.push_back(GdiObjectRecord{value, typeName, "", 1, false});
}

// Deleting a pen, brush, font, bitmap or palette that a device context still holds leaves the
// context with a dead object (GDI refuses, or worse, a reused handle is drawn with). The contexts
// looked at are the module's own and the drawing surfaces the host hands it.
void PanelHost::Impl::noteIfSelected(HGDIOBJ handle) {
    const DWORD type = GetObjectType(handle);
    if (type != OBJ_PEN && type != OBJ_BRUSH && type != OBJ_FONT && type != OBJ_BITMAP &&
        type != OBJ_PAL && type != OBJ_EXTPEN)
        return;
    const UINT currentType = type == OBJ_EXTPEN ? OBJ_PEN : type;
    std::vector<HDC> contexts;
    for (const GdiObjectRecord& object : gdiObjects)
        if (object.type == "dc" && !object.createdBy.empty() && object.deletes == 0)
            contexts.push_back(reinterpret_cast<HDC>(object.handle));
    for (const auto& element : elements)
        if (element.second.surfaceDc) contexts.push_back(element.second.surfaceDc);
    for (HDC dc : contexts) {
        if (GetCurrentObject(dc, currentType) != handle) continue;
        error("DeleteObject of " + hex(reinterpret_cast<uint32_t>(handle)) +
                  " while it is selected into dc " + hex(reinterpret_cast<uint32_t>(dc)),
              HostErrorKind::GdiMisuse);
        return;
    }
}

bool PanelHost::Impl::failsNow(const char* routine) {
    auto it = faults.find(routine);
    if (it == faults.end()) return false;
    Fault& fault = it->second;
    ++fault.calls;
    const bool fails =
        fault.mode == FailMode::Once ? fault.calls == fault.nth : fault.calls >= fault.nth;
    if (!fails) return false;
    injectedFailures.push_back(InjectedFailure{routine, fault.calls});
    note(std::string(routine) + " call " + std::to_string(fault.calls) + " failed on purpose");
    if (fault.mode == FailMode::Once) faults.erase(it);
    return true;
}

bool PanelHost::canFail(const std::string& routine) {
    if (gdiHooks().count(routine) || forwardedRoutines().count(routine)) return true;
    for (const NamedHook& named : otherHooks())
        if (routine == named.routine) return true;
    return false;
}

bool PanelHost::failCall(const std::string& routine, int nth, FailMode mode) {
    if (nth < 1 || !canFail(routine)) return false;
    impl_->faults[routine] = Impl::Fault{nth, mode, 0};
    return true;
}

void PanelHost::clearFaults() { impl_->faults.clear(); }

const std::vector<InjectedFailure>& PanelHost::injectedFailures() const {
    return impl_->injectedFailures;
}

const std::vector<FileOpenRecord>& PanelHost::fileOpens() const { return impl_->fileOpens; }

const std::vector<std::string>& PanelHost::threadStarts() const { return impl_->threadStarts; }

}  // namespace panelhost
