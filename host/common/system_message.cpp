#include "system_message.h"

#include "hex_text.h"
#include "wide_text.h"

namespace panelhost {
namespace {

// The message text from `source` (the system's table, or a library's), on one line, without
// the full stop and line break the tables end with; "" when there is none.
std::string formatted(DWORD code, HMODULE library) {
    const DWORD flags = FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS |
                        (library ? FORMAT_MESSAGE_FROM_HMODULE : FORMAT_MESSAGE_FROM_SYSTEM);
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(flags, library, code, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                       reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer ? std::wstring(buffer, length) : L"";
    if (buffer) LocalFree(buffer);
    for (wchar_t& c : text)
        if (c == L'\r' || c == L'\n' || c == L'\t') c = L' ';
    while (!text.empty() && (text.back() == L' ' || text.back() == L'.')) text.pop_back();
    // Inserts the caller cannot fill ("%1 is not a valid ...") name the file in question.
    for (size_t at; (at = text.find(L"%1")) != std::wstring::npos;)
        text.replace(at, 2, L"the file");
    return utf8Of(text);
}

// Exceptions a module can raise, in words. Windows' own table words them with inserts ("The
// instruction at %p referenced memory at %p ...") and Wine has none, so these come first.
struct ExceptionWords {
    uint32_t code;
    const char* words;
};

constexpr ExceptionWords KnownExceptions[] = {
    {0x80000002, "misaligned data"},
    {0x80000003, "a breakpoint"},
    {0x80000004, "a single step"},
    {0xC0000005, "an access violation (a read or write of memory not the module's)"},
    {0xC0000006, "a page of the module that could not be read in"},
    {0xC0000008, "an invalid handle"},
    {0xC000001D, "an illegal instruction"},
    {0xC000008C, "an array bound exceeded"},
    {0xC000008D, "a denormal floating-point operand"},
    {0xC000008E, "a floating-point division by zero"},
    {0xC000008F, "an inexact floating-point result"},
    {0xC0000090, "an invalid floating-point operation"},
    {0xC0000091, "a floating-point overflow"},
    {0xC0000092, "a floating-point stack check"},
    {0xC0000093, "a floating-point underflow"},
    {0xC0000094, "an integer division by zero"},
    {0xC0000095, "an integer overflow"},
    {0xC0000096, "a privileged instruction"},
    {0xC00000FD, "a stack overflow"},
    {0xC0000135, "a library that was not found"},
    {0xC0000142, "a library that failed to start"},
    {0xC000013A, "the program ended with Ctrl+C"},
    {0xC0000374, "a corrupted heap"},
    {0xC0000409, "a stack buffer overrun"},
};

}  // namespace

std::string systemMessage(uint32_t errorCode) {
    const std::string words = formatted(errorCode, nullptr);
    const std::string number = "error " + std::to_string(errorCode);
    return words.empty() ? "unknown error (" + number + ")" : words + " (" + number + ")";
}

std::string statusMessage(uint32_t status) {
    if (status < 0x10000) return "status " + std::to_string(status);
    std::string words;
    for (const ExceptionWords& known : KnownExceptions)
        if (known.code == status) words = known.words;
    // Other status codes are described in ntdll's message table, where there is one.
    if (words.empty()) words = formatted(status, GetModuleHandleW(L"ntdll.dll"));
    if (words.empty()) words = formatted(status, nullptr);
    if (words.empty()) words = "an unknown exception";
    return words + " (" + hex(status) + ")";
}

}  // namespace panelhost
