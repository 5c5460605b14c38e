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

// Removes a folder and everything below it; a missing folder is no error.
inline void removeFolder(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            const std::string full = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeFolder(full);
            else
                DeleteFileA(full.c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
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
