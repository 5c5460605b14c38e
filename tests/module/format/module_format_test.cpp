// What every built gauge module must be on disk for the host to load it: an i386 PE library for
// Windows 4.0 that exports exactly the two records ImportTable and Linkage and no routine, and
// imports from the Windows system libraries alone (a module that needs the compiler's runtime
// libraries beside it does not load in the host).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "module_test.h"

namespace {

struct PeFacts {
    WORD machine = 0;
    WORD characteristics = 0;
    WORD majorOs = 0, minorOs = 0, majorSubsystem = 0, minorSubsystem = 0;
    std::set<std::string> exports;
    std::set<std::string> importedLibraries;
    std::string error;
};

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// Reads the headers, export names and imported library names of a PE file, checking every
// offset against the file's size.
PeFacts readPe(const std::string& path) {
    PeFacts facts;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), {});
    auto fits = [&](size_t offset, size_t size) {
        return offset <= file.size() && size <= file.size() - offset;
    };
    if (!fits(0, sizeof(IMAGE_DOS_HEADER))) return facts.error = "cannot read " + path, facts;
    IMAGE_DOS_HEADER dos;
    std::memcpy(&dos, file.data(), sizeof dos);
    IMAGE_NT_HEADERS32 nt;
    if (dos.e_magic != IMAGE_DOS_SIGNATURE || !fits(dos.e_lfanew, sizeof nt))
        return facts.error = "no PE header", facts;
    std::memcpy(&nt, file.data() + dos.e_lfanew, sizeof nt);
    if (nt.Signature != IMAGE_NT_SIGNATURE ||
        nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        return facts.error = "not a PE32 image", facts;
    facts.machine = nt.FileHeader.Machine;
    facts.characteristics = nt.FileHeader.Characteristics;
    facts.majorOs = nt.OptionalHeader.MajorOperatingSystemVersion;
    facts.minorOs = nt.OptionalHeader.MinorOperatingSystemVersion;
    facts.majorSubsystem = nt.OptionalHeader.MajorSubsystemVersion;
    facts.minorSubsystem = nt.OptionalHeader.MinorSubsystemVersion;

    size_t sectionsAt = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                        nt.FileHeader.SizeOfOptionalHeader;
    std::vector<IMAGE_SECTION_HEADER> sections(nt.FileHeader.NumberOfSections);
    if (!fits(sectionsAt, sections.size() * sizeof(IMAGE_SECTION_HEADER)))
        return facts.error = "truncated section table", facts;
    std::memcpy(sections.data(), file.data() + sectionsAt,
                sections.size() * sizeof(IMAGE_SECTION_HEADER));
    auto fileOffset = [&](DWORD rva) -> size_t {
        for (const auto& s : sections)
            if (rva >= s.VirtualAddress &&
                rva < s.VirtualAddress + std::max(s.Misc.VirtualSize, s.SizeOfRawData))
                return rva - s.VirtualAddress + s.PointerToRawData;
        return SIZE_MAX;
    };
    auto stringAt = [&](DWORD rva) {
        size_t at = fileOffset(rva);
        std::string s;
        while (at < file.size() && file[at] != 0) s += static_cast<char>(file[at++]);
        return s;
    };
    auto dword = [&](size_t at) {
        DWORD v = 0;
        if (fits(at, 4)) std::memcpy(&v, file.data() + at, 4);
        return v;
    };

    const auto& exportDir = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    if (exportDir.VirtualAddress != 0) {
        IMAGE_EXPORT_DIRECTORY ed;
        size_t at = fileOffset(exportDir.VirtualAddress);
        if (!fits(at, sizeof ed)) return facts.error = "bad export directory", facts;
        std::memcpy(&ed, file.data() + at, sizeof ed);
        size_t names = fileOffset(ed.AddressOfNames);
        for (DWORD i = 0; i < ed.NumberOfNames; ++i)
            facts.exports.insert(stringAt(dword(names + 4 * i)));
        // Every exported address must be named: an ordinal-only export is a routine by the back
        // door.
        if (ed.NumberOfFunctions != ed.NumberOfNames) facts.exports.insert("<unnamed export>");
    }
    const auto& importDir = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (size_t at = fileOffset(importDir.VirtualAddress); importDir.VirtualAddress != 0;
         at += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        IMAGE_IMPORT_DESCRIPTOR d;
        if (!fits(at, sizeof d)) return facts.error = "bad import directory", facts;
        std::memcpy(&d, file.data() + at, sizeof d);
        if (d.Name == 0) break;
        facts.importedLibraries.insert(upper(stringAt(d.Name)));
    }
    if (nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DELAY_IMPORT].VirtualAddress != 0)
        facts.importedLibraries.insert("<delay-load imports>");
    return facts;
}

using moduletest::builtModules;

class ModuleFormat : public ::testing::TestWithParam<std::string> {};

TEST_P(ModuleFormat, IsAWindows4LibraryExportingOnlyTheTwoRecords) {
    const std::string path = std::string(MODULE_DIR) + "/" + GetParam() + ".gau";
    PeFacts pe = readPe(path);
    ASSERT_EQ(pe.error, "") << path;
    EXPECT_EQ(pe.machine, IMAGE_FILE_MACHINE_I386);
    EXPECT_TRUE(pe.characteristics & IMAGE_FILE_DLL);
    EXPECT_EQ(pe.majorOs, 4);
    EXPECT_EQ(pe.minorOs, 0);
    EXPECT_EQ(pe.majorSubsystem, 4);
    EXPECT_EQ(pe.minorSubsystem, 0);
    EXPECT_EQ(pe.exports, (std::set<std::string>{"ImportTable", "Linkage"}));
}

TEST_P(ModuleFormat, ImportsOnlyFromWindowsSystemLibraries) {
    PeFacts pe = readPe(std::string(MODULE_DIR) + "/" + GetParam() + ".gau");
    ASSERT_EQ(pe.error, "");
    ASSERT_FALSE(pe.importedLibraries.empty());
    const std::set<std::string> allowed = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "MSVCRT.DLL"};
    for (const auto& library : pe.importedLibraries)
        EXPECT_TRUE(allowed.count(library)) << GetParam() << " imports " << library;
}

INSTANTIATE_TEST_SUITE_P(EveryModule, ModuleFormat, ::testing::ValuesIn(builtModules()),
                         [](const auto& info) { return info.param; });

TEST(ModuleFormat, AllNineGaugesAreBuilt) {
    std::set<std::string> built;
    for (const auto& name : builtModules()) built.insert(name);
    for (const char* name : {"vistrak", "varimon", "kelmora", "kelbrin", "kelvoss", "kelsard",
                             "kelnith", "Torvane", "Brisvane"})
        EXPECT_TRUE(built.count(name)) << name << " is not among the built modules";
}

}  // namespace
