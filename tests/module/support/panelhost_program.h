// Running the panelhost program itself from a module test, the way a user runs it: a process of
// its own with the given argument text, its standard output and error kept together.
#pragma once

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

#include "host_paths.h"
#include "wide_text.h"

namespace moduletest {

struct ProgramRun {
    unsigned long status = 0xFFFFFFFF;  // exit status; 0xFFFFFFFF when it did not start
    std::string output;                 // standard output and error together
};

// Runs `program` (a Unix or Windows path) with the argument text, quoted as on a command line,
// in `folder` (this process's current folder when empty). Names and arguments are UTF-8 and
// reach the program as wide text, as they would from a Windows shell. What it prints goes through a
// file in the temporary folder, never into `folder`, which may be the source tree.
inline ProgramRun runProgram(const std::string& program, const std::string& arguments,
                             const std::string& folder = "") {
    ProgramRun run;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string outputFile =
        std::string(temp) + "panelhost-output-" + std::to_string(GetCurrentProcessId()) + ".txt";
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE output =
        CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (output == INVALID_HANDLE_VALUE) return run;
    const std::string executable = panelhost::windowsPath(program);
    std::wstring commandLine = panelhost::wideOf("\"" + executable + "\" " + arguments);
    const std::wstring wideFolder = panelhost::wideOf(folder);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(
        panelhost::wideOf(executable).c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
        folder.empty() ? nullptr : wideFolder.c_str(), &startup, &process);
    CloseHandle(output);
    if (started) {
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD status = 0xFFFFFFFF;
        GetExitCodeProcess(process.hProcess, &status);
        run.status = status;
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        std::ifstream in(outputFile, std::ios::binary);
        const std::string printed((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        // Lines end in a plain line feed, whichever way the program ended them.
        for (size_t i = 0; i < printed.size(); ++i)
            if (!(printed[i] == '\r' && i + 1 < printed.size() && printed[i + 1] == '\n'))
                run.output += printed[i];
    }
    DeleteFileA(outputFile.c_str());
    return run;
}

// The panelhost program of this build.
inline ProgramRun runPanelHost(const std::string& arguments, const std::string& folder = "") {
    return runProgram(PANELHOST_EXE, arguments, folder);
}

}  // namespace moduletest
