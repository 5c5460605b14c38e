// Interception of the module's own imports, by rewriting its import address table: MessageBoxA
// and FindWindowA are answered by the host, every GDI32 routine is forwarded to the real one
// while the host counts the call and keeps a ledger of the objects created and deleted, and the
// file opens (MSVCRT fopen/_wfopen, KERNEL32 CreateFileA/W) are forwarded and recorded. Any of
// these can be made to fail on a chosen call (failCall), the way a full disk or exhausted GDI
// heap would, so that tests reach the module's error paths.
// Only the module's table is touched, so the host's own GDI work and files are never counted.
#include "interception.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <map>
#include <set>

#include "hex_text.h"
#include "private_fonts.h"
#include "wide_text.h"

namespace panelhost {
namespace {

using Impl = Interception;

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
    Impl* s = Interception::current();
    if (!s) return IDOK;
    s->log().add(MessageBoxCall{owner, textOrEmpty(text), textOrEmpty(caption), type});
    return s->failsNow("MessageBoxA") ? 0 : IDOK;
}

HWND WINAPI hookFindWindowA(LPCSTR className, LPCSTR windowName) {
    Impl* s = Interception::current();
    if (!s) return reinterpret_cast<HWND>(FakeMainWindowHandle);
    const bool failed = s->failsNow("FindWindowA");
    s->log().add(FindWindowCall{classNameOf(className), textOrEmpty(windowName), failed});
    return failed ? nullptr : reinterpret_cast<HWND>(FakeMainWindowHandle);
}

// --- GDI32: routines that create or delete objects ----------------------------------------

// The hook of a routine that creates an object: it forwards to the host's own (unpatched)
// import of the routine and books the object made; a call failed on purpose makes nothing and
// answers NULL. Routine and type names are set when the hook table is built (createHook).
template <auto Routine>
struct CreateHook;

template <typename Result, typename... Arguments, Result(WINAPI* Routine)(Arguments...)>
struct CreateHook<Routine> {
    static inline const char* routine = "";
    static inline const char* type = "";

    static Result WINAPI hook(Arguments... arguments) {
        Impl* s = Interception::current();
        if (s) s->noteGdiCall(routine);
        if (s && s->failsNow(routine)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        Result made = Routine(arguments...);
        if (s) s->noteCreated(routine, type, made);
        return made;
    }
};

// One row of the hook table for a creating routine, of objects of `type`.
template <auto Routine>
std::pair<const std::string, void*> createHook(const char* routine, const char* type) {
    CreateHook<Routine>::routine = routine;
    CreateHook<Routine>::type = type;
    return {routine, reinterpret_cast<void*>(&CreateHook<Routine>::hook)};
}

// Fonts: a face the gauges name that is not installed is made with its shipped stand-in
// (private_fonts.h), as the host draws its own strings.
std::string faceOf(const char* face, size_t limit) {
    if (!face) return "";
    return faceToDraw(std::string(face, strnlen(face, limit)));
}

template <typename MakeFont>
HFONT madeFont(const char* routine, MakeFont make) {
    Impl* s = Interception::current();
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
    Impl* s = Interception::current();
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
    Impl* s = Interception::current();
    if (s) {
        s->noteGdiCall("DeleteObject");
        if (s->failsNow("DeleteObject")) return FALSE;
        s->noteDeleting("DeleteObject", object);
    }
    return ::DeleteObject(object);
}

BOOL WINAPI hookDeleteDC(HDC dc) {
    Impl* s = Interception::current();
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
    Impl* s = Interception::current();
    if (s) {
        s->noteGdiCall("TextOutA");
        if (s->failsNow("TextOutA")) return FALSE;
        if (s->log().all<TextOutCall>().size() < MaxTextOutCalls) {
            const std::string drawn =
                text != nullptr && length > 0 ? std::string(text, length) : "";
            s->log().add(TextOutCall{x, y, drawn, GetTextColor(dc)});
        }
    }
    return ::TextOutA(dc, x, y, text, length);
}

const std::map<std::string, void*>& gdiHooks() {
    static const std::map<std::string, void*> hooks = {
        createHook<&::CreatePen>("CreatePen", "pen"),
        createHook<&::CreatePenIndirect>("CreatePenIndirect", "pen"),
        createHook<&::ExtCreatePen>("ExtCreatePen", "pen"),
        // Fonts go through hooks of their own, which swap a missing face for its stand-in.
        {"CreateFontA", reinterpret_cast<void*>(&hookCreateFontA)},
        {"CreateFontIndirectA", reinterpret_cast<void*>(&hookCreateFontIndirectA)},
        {"CreateFontIndirectW", reinterpret_cast<void*>(&hookCreateFontIndirectW)},
        createHook<&::CreateCompatibleBitmap>("CreateCompatibleBitmap", "bitmap"),
        createHook<&::CreateBitmap>("CreateBitmap", "bitmap"),
        createHook<&::CreateBitmapIndirect>("CreateBitmapIndirect", "bitmap"),
        createHook<&::CreateDIBitmap>("CreateDIBitmap", "bitmap"),
        createHook<&::CreateCompatibleDC>("CreateCompatibleDC", "dc"),
        createHook<&::CreateDCA>("CreateDCA", "dc"),
        createHook<&::CreateRectRgn>("CreateRectRgn", "region"),
        createHook<&::CreateRectRgnIndirect>("CreateRectRgnIndirect", "region"),
        createHook<&::CreateEllipticRgn>("CreateEllipticRgn", "region"),
        createHook<&::CreateEllipticRgnIndirect>("CreateEllipticRgnIndirect", "region"),
        createHook<&::CreateRoundRectRgn>("CreateRoundRectRgn", "region"),
        createHook<&::CreatePolygonRgn>("CreatePolygonRgn", "region"),
        createHook<&::CreateSolidBrush>("CreateSolidBrush", "brush"),
        createHook<&::CreateBrushIndirect>("CreateBrushIndirect", "brush"),
        createHook<&::CreateHatchBrush>("CreateHatchBrush", "brush"),
        createHook<&::CreatePatternBrush>("CreatePatternBrush", "brush"),
        createHook<&::CreatePalette>("CreatePalette", "palette"),
        createHook<&::CreateHalftonePalette>("CreateHalftonePalette", "palette"),
        {"CreateDIBSection", reinterpret_cast<void*>(&hookCreateDIBSection)},
        {"DeleteObject", reinterpret_cast<void*>(&hookDeleteObject)},
        {"DeleteDC", reinterpret_cast<void*>(&hookDeleteDC)},
        {"TextOutA", reinterpret_cast<void*>(&hookTextOutA)},
    };
    return hooks;
}

// --- GDI32: every other routine, forwarded by a generated thunk ----------------------------
//
// Each gets a forwarding thunk (thunks.h) that asks noteThunkCall first and otherwise jumps to
// the real routine with the module's own arguments, whatever its signature. Only routines whose
// argument bytes are known (forwardedRoutines) can take the failing branch: a wrong `ret`
// would wreck the module's stack.

// A GDI32 routine without a typed hook that the host knows well enough to fail.
struct ForwardedRoutine {
    uint16_t argumentBytes;
    uint32_t failResult;
};

// A row of the table below: the routine's argument bytes from its declaration.
template <typename Routine>
constexpr ForwardedRoutine known(Routine routine, uint32_t failResult = 0) {
    return ForwardedRoutine{stdcallArgumentBytes(routine), failResult};
}

const std::map<std::string, ForwardedRoutine>& forwardedRoutines() {
    static const std::map<std::string, ForwardedRoutine> routines = {
        // Objects and device contexts.
        {"SelectObject", known(&::SelectObject)},
        {"GetStockObject", known(&::GetStockObject)},
        {"GetObjectA", known(&::GetObjectA)},
        {"GetObjectType", known(&::GetObjectType)},
        {"GetCurrentObject", known(&::GetCurrentObject)},
        {"SaveDC", known(&::SaveDC)},
        {"RestoreDC", known(&::RestoreDC)},
        {"GetDeviceCaps", known(&::GetDeviceCaps)},
        {"SelectPalette", known(&::SelectPalette)},
        {"RealizePalette", known(&::RealizePalette, GdiErrorFailure)},
        {"GdiFlush", known(&::GdiFlush)},
        // Text.
        {"GetTextExtentPoint32A", known(&::GetTextExtentPoint32A)},
        {"GetTextExtentPointA", known(&::GetTextExtentPointA)},
        {"GetTextExtentPoint32W", known(&::GetTextExtentPoint32W)},
        {"GetTextMetricsA", known(&::GetTextMetricsA)},
        {"GetTextFaceA", known(&::GetTextFaceA)},
        {"GetCharWidth32A", known(&::GetCharWidth32A)},
        {"TextOutA", known(&::TextOutA)},
        {"ExtTextOutA", known(&::ExtTextOutA)},
        {"SetTextColor", known(&::SetTextColor, ColourFailure)},
        {"GetTextColor", known(&::GetTextColor, ColourFailure)},
        {"SetBkColor", known(&::SetBkColor, ColourFailure)},
        {"GetBkColor", known(&::GetBkColor, ColourFailure)},
        {"SetBkMode", known(&::SetBkMode)},
        {"GetBkMode", known(&::GetBkMode)},
        {"SetTextAlign", known(&::SetTextAlign, GdiErrorFailure)},
        {"GetTextAlign", known(&::GetTextAlign, GdiErrorFailure)},
        // Drawing modes and coordinates.
        {"SetROP2", known(&::SetROP2)},
        {"SetMapMode", known(&::SetMapMode)},
        {"SetStretchBltMode", known(&::SetStretchBltMode)},
        {"SetPolyFillMode", known(&::SetPolyFillMode)},
        {"SetViewportOrgEx", known(&::SetViewportOrgEx)},
        {"SetWindowOrgEx", known(&::SetWindowOrgEx)},
        {"OffsetViewportOrgEx", known(&::OffsetViewportOrgEx)},
        {"SetBrushOrgEx", known(&::SetBrushOrgEx)},
        {"SetDCPenColor", known(&::SetDCPenColor, ColourFailure)},
        {"SetDCBrushColor", known(&::SetDCBrushColor, ColourFailure)},
        // Lines and shapes.
        {"MoveToEx", known(&::MoveToEx)},
        {"LineTo", known(&::LineTo)},
        {"Polyline", known(&::Polyline)},
        {"PolylineTo", known(&::PolylineTo)},
        {"Polygon", known(&::Polygon)},
        {"PolyPolygon", known(&::PolyPolygon)},
        {"PolyBezier", known(&::PolyBezier)},
        {"Rectangle", known(&::Rectangle)},
        {"RoundRect", known(&::RoundRect)},
        {"Ellipse", known(&::Ellipse)},
        {"Arc", known(&::Arc)},
        {"AngleArc", known(&::AngleArc)},
        {"Pie", known(&::Pie)},
        {"Chord", known(&::Chord)},
        {"FloodFill", known(&::FloodFill)},
        {"ExtFloodFill", known(&::ExtFloodFill)},
        {"SetPixel", known(&::SetPixel, ColourFailure)},
        {"SetPixelV", known(&::SetPixelV)},
        {"GetPixel", known(&::GetPixel, ColourFailure)},
        // Pictures.
        {"BitBlt", known(&::BitBlt)},
        {"StretchBlt", known(&::StretchBlt)},
        {"PatBlt", known(&::PatBlt)},
        {"MaskBlt", known(&::MaskBlt)},
        {"GdiTransparentBlt", known(&::GdiTransparentBlt)},
        {"StretchDIBits", known(&::StretchDIBits)},
        {"SetDIBitsToDevice", known(&::SetDIBitsToDevice)},
        {"GetDIBits", known(&::GetDIBits)},
        {"SetDIBits", known(&::SetDIBits)},
        {"GetBitmapBits", known(&::GetBitmapBits)},
        // Regions and clipping.
        {"SelectClipRgn", known(&::SelectClipRgn)},
        {"ExtSelectClipRgn", known(&::ExtSelectClipRgn)},
        {"IntersectClipRect", known(&::IntersectClipRect)},
        {"ExcludeClipRect", known(&::ExcludeClipRect)},
        {"GetClipBox", known(&::GetClipBox)},
        {"CombineRgn", known(&::CombineRgn)},
        {"OffsetRgn", known(&::OffsetRgn)},
        {"SetRectRgn", known(&::SetRectRgn)},
        {"PtInRegion", known(&::PtInRegion)},
        {"FillRgn", known(&::FillRgn)},
        {"FrameRgn", known(&::FrameRgn)},
        {"PaintRgn", known(&::PaintRgn)},
        {"InvertRgn", known(&::InvertRgn)},
    };
    return routines;
}

uint32_t __stdcall noteThunkCall(uint32_t index) {
    Impl* s = Interception::current();
    const char* routine = s ? s->thunkRoutine(index) : nullptr;
    if (!routine) return 0;
    s->noteGdiCall(routine);
    if (!forwardedRoutines().count(routine) || !s->failsNow(routine)) return 0;
    SetLastError(ERROR_INVALID_PARAMETER);
    return 1;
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
    if (s)
        if (void* original = s->original(library, routine)) return original;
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
    s->log().add(std::move(record));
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
    Impl* s = Interception::current();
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
    Impl* s = Interception::current();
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
    Impl* s = Interception::current();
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
    Impl* s = Interception::current();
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
    Impl* s = Interception::current();
    if (!s) return;
    s->log().add(ThreadStartCall{routine});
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
    bool forwards;  // the hook calls the module's own entry (ImportPatcher::original)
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

}  // namespace

void Interception::attach(HMODULE module) {
    imports_ = std::make_unique<ImportPatcher>(module);
    for (const std::string& problem : imports_->problems()) error(problem);

    stockObjects_.clear();
    for (int i = 0; i <= DC_PEN; ++i)
        if (HGDIOBJ stock = GetStockObject(i))
            stockObjects_.insert(reinterpret_cast<uint32_t>(stock));

    // First the named hooks; the remaining GDI32 imports get thunks.
    std::vector<const ImportEntry*> forwarded;
    for (const ImportEntry& entry : imports_->entries()) {
        for (const NamedHook& named : otherHooks())
            if (entry.routine == named.routine && sameLibrary(entry.library, named.library))
                imports_->patch(entry, named.hook);
        if (sameLibrary(entry.library, "gdi32")) {
            auto hook = gdiHooks().find(entry.routine);
            if (hook != gdiHooks().end())
                imports_->patch(entry, hook->second);
            else
                forwarded.push_back(&entry);
        }
    }
    if (forwarded.empty()) return;

    thunks_ = std::make_unique<ThunkEmitter>(forwarded.size());
    if (!thunks_->usable()) {
        error("no memory for GDI32 forwarding thunks: " + std::to_string(forwarded.size()) +
              " GDI32 routines are not counted");
        return;
    }
    thunkRoutines_.clear();
    for (uint32_t i = 0; i < forwarded.size(); ++i) {
        const ImportEntry& entry = *forwarded[i];
        auto known = forwardedRoutines().find(entry.routine);
        const ForwardedRoutine routine =
            known != forwardedRoutines().end() ? known->second : ForwardedRoutine{0, 0};
        thunkRoutines_.push_back(entry.routine);
        imports_->patch(entry, thunks_->forwarding(i, &noteThunkCall, *entry.slot,
                                                   routine.failResult, routine.argumentBytes));
    }
}

void Interception::detach() {
    thunks_.reset();
    thunkRoutines_.clear();
    imports_.reset();
}

void* Interception::original(const char* library, const char* routine) const {
    return imports_ ? imports_->original(library, routine) : nullptr;
}

const char* Interception::thunkRoutine(uint32_t index) const {
    return index < thunkRoutines_.size() ? thunkRoutines_[index].c_str() : nullptr;
}

void Interception::noteGdiCall(const char* routine) {
    ++gdiCalls;
    ++gdiCallsByRoutine[routine];
}

void Interception::noteCreated(const char* routine, const char* type, HGDIOBJ handle) {
    if (!handle) {
        note(std::string(routine) + " failed and made no object");
        return;
    }
    gdiObjects.push_back(
        GdiObjectRecord{reinterpret_cast<uint32_t>(handle), type, routine, 0, false});
}

void Interception::noteDeleting(const char* routine, HGDIOBJ handle) {
    const uint32_t value = reinterpret_cast<uint32_t>(handle);
    if (!handle) {
        note(std::string(routine) + " of a null handle");
        return;
    }
    if (stockObjects_.count(value)) {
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
void Interception::noteIfSelected(HGDIOBJ handle) {
    const DWORD type = GetObjectType(handle);
    if (type != OBJ_PEN && type != OBJ_BRUSH && type != OBJ_FONT && type != OBJ_BITMAP &&
        type != OBJ_PAL && type != OBJ_EXTPEN)
        return;
    const UINT currentType = type == OBJ_EXTPEN ? OBJ_PEN : type;
    std::vector<HDC> contexts;
    for (const GdiObjectRecord& object : gdiObjects)
        if (object.type == "dc" && !object.createdBy.empty() && object.deletes == 0)
            contexts.push_back(reinterpret_cast<HDC>(object.handle));
    for (HDC handed : report_.handedContexts()) contexts.push_back(handed);
    for (HDC dc : contexts) {
        if (GetCurrentObject(dc, currentType) != handle) continue;
        error("DeleteObject of " + hex(reinterpret_cast<uint32_t>(handle)) +
                  " while it is selected into dc " + hex(reinterpret_cast<uint32_t>(dc)),
              HostErrorKind::GdiMisuse);
        return;
    }
}

bool Interception::failsNow(const char* routine) {
    auto it = faults_.find(routine);
    if (it == faults_.end()) return false;
    Fault& fault = it->second;
    ++fault.calls;
    const bool fails =
        fault.mode == FailMode::Once ? fault.calls == fault.nth : fault.calls >= fault.nth;
    if (!fails) return false;
    log_.add(InjectedFailure{routine, fault.calls});
    note(std::string(routine) + " call " + std::to_string(fault.calls) + " failed on purpose");
    if (fault.mode == FailMode::Once) faults_.erase(it);
    return true;
}

bool Interception::canFail(const std::string& routine) {
    if (gdiHooks().count(routine) || forwardedRoutines().count(routine)) return true;
    for (const NamedHook& named : otherHooks())
        if (routine == named.routine) return true;
    return false;
}

bool Interception::failCall(const std::string& routine, int nth, FailMode mode) {
    if (nth < 1 || !canFail(routine)) return false;
    faults_[routine] = Fault{nth, mode, 0};
    return true;
}

namespace {
Interception* (*currentLookup)() = nullptr;
}

Interception* Interception::current() { return currentLookup ? currentLookup() : nullptr; }

void Interception::setCurrentLookup(Interception* (*lookup)()) { currentLookup = lookup; }

}  // namespace panelhost
