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

}  // namespace

std::string systemMessage(uint32_t errorCode) {
    const std::string words = formatted(errorCode, nullptr);
    const std::string number = "error " + std::to_string(errorCode);
    return words.empty() ? "unknown error (" + number + ")" : words + " (" + number + ")";
}

std::string statusMessage(uint32_t status) {
    if (status < 0x10000) return "status " + std::to_string(status);
    // Exception and status codes are described in ntdll's message table.
    std::string words = formatted(status, GetModuleHandleW(L"ntdll.dll"));
    if (words.empty()) words = formatted(status, nullptr);
    if (words.empty()) words = "an unknown exception";
    return words + " (" + hex(status) + ")";
}

}  // namespace panelhost
