#include "private_fonts.h"

#include <map>

#include "wide_text.h"

namespace panelhost {
namespace {

struct StandIn {
    const char* face;
    const char* standIn;
};

// Liberation's faces share the advance widths of the first two; the narrow face is the closest
// outline face to the small raster face the traffic map labels with.
constexpr StandIn StandIns[] = {
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Small Fonts", "Liberation Sans Narrow"},
};

int CALLBACK noteFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

bool installed(const std::string& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    const std::wstring name = wideOf(face);
    if (name.empty() || name.size() >= LF_FACESIZE) return false;
    name.copy(wanted.lfFaceName, name.size());
    HDC dc = CreateCompatibleDC(nullptr);
    bool found = false;
    EnumFontFamiliesExW(dc, &wanted, &noteFound, reinterpret_cast<LPARAM>(&found), 0);
    DeleteDC(dc);
    return found;
}

bool sameFace(const std::string& a, const char* b) {
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, a.c_str(), -1, b, -1) == CSTR_EQUAL;
}

}  // namespace

int loadPrivateFonts() {
    static bool done = false;
    if (done) return 0;
    done = true;
    wchar_t program[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH * 2);
    if (length == 0 || length >= MAX_PATH * 2) return 0;
    std::wstring folder(program, length);
    folder.erase(folder.find_last_of(L"\\/") + 1);
    folder += L"fonts\\";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"*.ttf").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int loaded = 0;
    do {
        if (AddFontResourceExW((folder + found.cFileName).c_str(), FR_PRIVATE, nullptr) > 0)
            ++loaded;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return loaded;
}

std::string faceToDraw(const std::string& face) {
    // Asked again at every drawing; the answer does not change within a run.
    static std::map<std::string, std::string> answers;
    auto known = answers.find(face);
    if (known != answers.end()) return known->second;
    std::string drawn = face;
    for (const StandIn& entry : StandIns)
        if (sameFace(face, entry.face) && !installed(face) && installed(entry.standIn))
            drawn = entry.standIn;
    answers[face] = drawn;
    return drawn;
}

}  // namespace panelhost
