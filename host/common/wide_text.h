// Text at the edges of the host: inside, every name is UTF-8; Windows takes and gives file names
// and messages as UTF-16, so that a folder named in any script works whatever the code page.
#pragma once

#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

namespace panelhost {

inline std::wstring wideOf(const std::string& utf8) {
    if (utf8.empty()) return L"";
    const int count =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(count > 0 ? count : 0), L'\0');
    if (count > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0],
                            count);
    return wide;
}

inline std::string utf8Of(const std::wstring& wide) {
    if (wide.empty()) return "";
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                          nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &utf8[0], bytes,
                            nullptr, nullptr);
    return utf8;
}

}  // namespace panelhost
