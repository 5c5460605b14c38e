// Folders and files of a module test below the temporary folder: a fresh folder that is removed
// with all it holds when the test is done, optionally the process's current folder for its life
// (the traffic map and the engine gauge read and write relative to it), and names of files
// directly in the temporary folder.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace moduletest {

// The temporary folder with a file name appended: "C:\...\Temp\name".
inline std::string tempFile(const std::string& name) {
    char folder[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

inline bool fileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Removes a folder and everything below it; a missing folder is no error. Names below it are
// read as wide text, so that files a test made with names in any script go too (a leftover
// would otherwise meet a later test whose process has the same number).
inline void removeFolderWide(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring full = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeFolderWide(full);
            else
                DeleteFileW(full.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

// The folder's path comes from the narrow Windows routines, so it is in the ANSI code page.
inline void removeFolder(const std::string& folder) {
    const int count = MultiByteToWideChar(CP_ACP, 0, folder.c_str(), -1, nullptr, 0);
    if (count <= 1) return;
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_ACP, 0, folder.c_str(), -1, &wide[0], count);
    wide.resize(static_cast<size_t>(count - 1));
    removeFolderWide(wide);
}

// A fresh, empty folder below the temporary folder, made anew when it is there already; it
// stays when the test is done (a test suite's shared folder).
inline std::string freshFolder(const std::string& name) {
    const std::string folder = tempFile(name);
    removeFolder(folder);
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// A fresh folder of its own for one test, "NAME-PROCESS-N" below the temporary folder, removed
// with all it holds at the end. Made the process's current folder for its life when asked; the
// previous one comes back.
class TemporaryFolder {
public:
    enum Use { Aside, AsCurrentFolder };

    explicit TemporaryFolder(Use use = Aside, const std::string& name = "module-test")
        : current_(use == AsCurrentFolder) {
        static int made = 0;
        path_ = tempFile(name + "-" + std::to_string(GetCurrentProcessId()) + "-" +
                         std::to_string(++made));
        removeFolder(path_);  // a leftover of an earlier run whose process had this number
        CreateDirectoryA(path_.c_str(), nullptr);
        if (current_) {
            char previous[MAX_PATH] = {};
            GetCurrentDirectoryA(sizeof previous, previous);
            previous_ = previous;
            SetCurrentDirectoryA(path_.c_str());
        }
    }
    ~TemporaryFolder() {
        if (current_) SetCurrentDirectoryA(previous_.c_str());
        removeFolder(path_);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string pathOf(const std::string& name) const { return path_ + "\\" + name; }
    bool makeFolder(const std::string& name) const {
        return CreateDirectoryA(pathOf(name).c_str(), nullptr) != FALSE;
    }
    bool exists(const std::string& name) const { return fileExists(pathOf(name)); }
    // The bytes of a file below the folder; false when it cannot be read.
    bool read(const std::string& name, std::string& bytes) const {
        FILE* file = std::fopen(pathOf(name).c_str(), "rb");
        if (file == nullptr) return false;
        bytes.clear();
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
        std::fclose(file);
        return true;
    }
    bool write(const std::string& name, const std::string& bytes) const {
        FILE* file = std::fopen(pathOf(name).c_str(), "wb");
        if (file == nullptr) return false;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        return std::fclose(file) == 0 && written;
    }

private:
    bool current_;
    std::string previous_;
    std::string path_;
};

}  // namespace moduletest
