/*
 * Builds Windows paths under the source tree and the folder of built modules through
 * panelhost::windowsPath, and gives small file helpers that report failure by value: unreadable
 * files read as "", missing ones have size -1, and a failed search gives no names.
 */
#include "release_files.h"

#include <windows.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "host_paths.h"

namespace releasetest {

std::string sourcePath(const std::string& relative) {
    std::string path = panelhost::windowsPath(std::string(SOURCE_DIR) + "/" + relative);
    // Every '/' in the result becomes '\', so callers may write relative parts like
    // "docs/previews/x.png".
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

std::string modulePath(const std::string& file) {
    return panelhost::windowsPath(std::string(MODULE_DIR) + "/" + file);
}

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Binary mode keeps "\r\n" as it is; textLines removes the '\r' itself.
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

std::vector<std::string> textLines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(readText(path));
    for (std::string line; std::getline(in, line);) {
        // A last line without a line end is still returned, but nothing is added after a final
        // newline.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

long long fileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    // Joins the two 32-bit halves into one 64-bit size.
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::vector<std::string> filesIn(const std::string& folder, const std::string& pattern) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        // Entries that are directories are left out, even when they match the pattern.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

}  // namespace releasetest
