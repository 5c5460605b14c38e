// What every built gauge module must be on disk for the host to load it: an i386 PE library for
// Windows 4.0 that exports exactly the two records ImportTable and Linkage and no routine, and
// imports from the Windows system libraries alone (a module that needs the compiler's runtime
// libraries beside it does not load in the host).
// What the simulator's generation of Windows needs as well: the entry point is the module's own
// DllMain, which only reports success; no TLS directory (LoadLibrary refuses a library with
// static TLS on Windows 95), no start-up tables, no initialiser to run and no destructor to
// register, and only the routines the module's own code calls. Code and initialised data stay
// within 64 KiB. The release copy of each module is the same image without symbols and
// debugging sections. (The instructions themselves are checked by pentium_instructions.sh.)
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "module_test.h"

namespace {

struct Section {
    std::string name;
    DWORD virtualAddress = 0;
    DWORD virtualSize = 0;
    DWORD rawAt = 0;
    DWORD rawSize = 0;
    DWORD characteristics = 0;
};

using Imports = std::map<std::string, std::set<std::string>>;  // library: routine names

struct PeFacts {
    WORD machine = 0;
    WORD characteristics = 0;
    WORD majorOs = 0, minorOs = 0, majorSubsystem = 0, minorSubsystem = 0;
    DWORD entryPoint = 0;
    IMAGE_DATA_DIRECTORY directories[IMAGE_NUMBEROF_DIRECTORY_ENTRIES] = {};
    DWORD symbolTableAt = 0, symbolCount = 0;
    std::set<std::string> exports;
    std::set<std::string> importedLibraries;
    Imports imports;                       // ordinal imports as "#N"
    std::vector<Section> sections;         // long names resolved through the string table
    std::map<std::string, DWORD> symbols;  // COFF symbols of a section: name to RVA
    std::vector<unsigned char> file;
    std::string error;

    const Section* section(DWORD rva) const {
        for (const auto& s : sections)
            if (rva >= s.virtualAddress && rva < s.virtualAddress + s.virtualSize) return &s;
        return nullptr;
    }
    // The bytes of the image at rva as the loader maps them (zero beyond the raw data).
    std::vector<unsigned char> bytesAt(DWORD rva, size_t count) const {
        std::vector<unsigned char> bytes(count, 0);
        const Section* s = section(rva);
        for (size_t i = 0; s != nullptr && i < count; ++i) {
            const size_t inSection = rva - s->virtualAddress + i;
            if (inSection < s->rawSize && s->rawAt + inSection < file.size())
                bytes[i] = file[s->rawAt + inSection];
        }
        return bytes;
    }
    // The bytes the loader maps for a section: its raw data, cut or zero-padded to its size.
    std::vector<unsigned char> contents(const Section& s) const {
        return bytesAt(s.virtualAddress, s.virtualSize);
    }
};

bool isDebugging(const Section& s) { return s.name.rfind(".debug", 0) == 0; }
bool isZeroFilled(const Section& s) {
    return (s.characteristics & IMAGE_SCN_CNT_UNINITIALIZED_DATA) != 0;
}

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// Reads the headers, export names and imported library names of a PE file, checking every
// offset against the file's size.
PeFacts readPe(const std::string& path) {
    PeFacts facts;
    std::ifstream in(path, std::ios::binary);
    facts.file.assign(std::istreambuf_iterator<char>(in), {});
    const std::vector<unsigned char>& file = facts.file;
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
    facts.entryPoint = nt.OptionalHeader.AddressOfEntryPoint;
    std::copy(std::begin(nt.OptionalHeader.DataDirectory),
              std::end(nt.OptionalHeader.DataDirectory), facts.directories);
    facts.symbolTableAt = nt.FileHeader.PointerToSymbolTable;
    facts.symbolCount = nt.FileHeader.NumberOfSymbols;

    size_t sectionsAt = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) +
                        nt.FileHeader.SizeOfOptionalHeader;
    std::vector<IMAGE_SECTION_HEADER> sections(nt.FileHeader.NumberOfSections);
    if (!fits(sectionsAt, sections.size() * sizeof(IMAGE_SECTION_HEADER)))
        return facts.error = "truncated section table", facts;
    std::memcpy(sections.data(), file.data() + sectionsAt,
                sections.size() * sizeof(IMAGE_SECTION_HEADER));
    // COFF symbols (18 bytes each) and the string table after them, when the file keeps them.
    const size_t symbolsAt = facts.symbolTableAt;
    const size_t stringsAt = symbolsAt + 18 * size_t{facts.symbolCount};
    if (symbolsAt != 0 && !fits(symbolsAt, stringsAt - symbolsAt + 4))
        return facts.error = "truncated symbol table", facts;
    auto longName = [&](size_t offset) {
        std::string name;
        for (size_t at = stringsAt + offset; symbolsAt != 0 && at < file.size() && file[at] != 0;)
            name += static_cast<char>(file[at++]);
        return name;
    };
    for (const auto& h : sections) {
        Section s;
        s.name.assign(reinterpret_cast<const char*>(h.Name),
                      strnlen(reinterpret_cast<const char*>(h.Name), IMAGE_SIZEOF_SHORT_NAME));
        if (s.name.size() > 1 && s.name[0] == '/' && symbolsAt != 0)
            s.name = longName(std::strtoul(s.name.c_str() + 1, nullptr, 10));
        s.virtualAddress = h.VirtualAddress;
        s.virtualSize = h.Misc.VirtualSize;
        s.rawAt = h.PointerToRawData;
        s.rawSize = h.SizeOfRawData;
        s.characteristics = h.Characteristics;
        facts.sections.push_back(s);
    }
    for (DWORD i = 0; symbolsAt != 0 && i < facts.symbolCount; ++i) {
        const unsigned char* record = file.data() + symbolsAt + 18 * size_t{i};
        DWORD zero, offset, value;
        SHORT sectionNumber;
        std::memcpy(&zero, record, 4);
        std::memcpy(&offset, record + 4, 4);
        std::memcpy(&value, record + 8, 4);
        std::memcpy(&sectionNumber, record + 12, 2);
        const std::string name =
            zero == 0 ? longName(offset)
                      : std::string(reinterpret_cast<const char*>(record),
                                    strnlen(reinterpret_cast<const char*>(record), 8));
        if (sectionNumber >= 1 && static_cast<size_t>(sectionNumber) <= sections.size())
            facts.symbols[name] = sections[sectionNumber - 1].VirtualAddress + value;
        i += record[17];  // auxiliary records
    }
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
        const std::string library = upper(stringAt(d.Name));
        facts.importedLibraries.insert(library);
        std::set<std::string>& routines = facts.imports[library];
        const DWORD lookup = d.OriginalFirstThunk != 0 ? d.OriginalFirstThunk : d.FirstThunk;
        for (size_t entry = fileOffset(lookup);; entry += 4) {
            if (!fits(entry, 4)) return facts.error = "bad import lookup table", facts;
            const DWORD word = dword(entry);
            if (word == 0) break;
            routines.insert(word & IMAGE_ORDINAL_FLAG32 ? "#" + std::to_string(word & 0xFFFF)
                                                        : stringAt(word + 2));
        }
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

// The lamp gauges and the readouts import nothing at all: the host draws their pictures.
TEST_P(ModuleFormat, ImportsOnlyFromWindowsSystemLibraries) {
    PeFacts pe = readPe(std::string(MODULE_DIR) + "/" + GetParam() + ".gau");
    ASSERT_EQ(pe.error, "");
    const std::set<std::string> allowed = {"KERNEL32.DLL", "USER32.DLL", "GDI32.DLL", "MSVCRT.DLL"};
    for (const auto& library : pe.importedLibraries)
        EXPECT_TRUE(allowed.count(library)) << GetParam() << " imports " << library;
}

// What each module's own code calls, and nothing else: no heap, thread, TLS, memory-protection,
// library-loading or synchronisation routine of the runtime's start-up. `__setusermatherr`
// comes with the compiler's sine, cosine and arc tangent (their maths-error hook), which the
// traffic map uses; it is never called.
const std::map<std::string, Imports>& allowedImports() {
    static const std::map<std::string, Imports> allowed = {
        {"vistrak",
         {{"MSVCRT.DLL",
           {"__setusermatherr", "_errno", "_vsnprintf", "asin", "fclose", "fopen", "fputs",
            "memchr", "memcmp", "memcpy", "memmove", "strlen"}},
          {"USER32.DLL", {"FindWindowA", "MessageBoxA"}},
          {"GDI32.DLL",
           {"Arc", "BitBlt", "CreateCompatibleBitmap", "CreateCompatibleDC", "CreateFontIndirectA",
            "CreatePen", "CreateRectRgn", "DeleteDC", "DeleteObject", "GetStockObject",
            "GetTextExtentPoint32A", "Rectangle", "SelectObject", "SetBkMode", "SetPixel",
            "SetTextColor", "TextOutA"}}}},
        // The limits file is read with the system's own file routines.
        {"varimon",
         {{"KERNEL32.DLL", {"CloseHandle", "CreateFileA", "GetCurrentDirectoryA", "ReadFile"}}}},
        {"kelmora", {}},
        {"kelbrin", {}},
        {"kelvoss", {}},
        {"kelsard", {}},
        {"kelnith", {}},
        {"Torvane", {}},
        {"Brisvane", {}},
    };
    return allowed;
}

TEST_P(ModuleFormat, ImportsOnlyTheRoutinesItsOwnCodeCalls) {
    PeFacts pe = readPe(std::string(MODULE_DIR) + "/" + GetParam() + ".gau");
    ASSERT_EQ(pe.error, "");
    const auto listed = allowedImports().find(GetParam());
    ASSERT_NE(listed, allowedImports().end()) << GetParam() << " has no list of allowed imports";
    for (const auto& [library, routines] : pe.imports) {
        const auto allowed = listed->second.find(library);
        for (const auto& routine : routines)
            EXPECT_TRUE(allowed != listed->second.end() && allowed->second.count(routine))
                << GetParam() << " imports " << library << "!" << routine;
    }
}

// The entry's code is DllMain's: `mov eax, 1` (TRUE) and `ret 12` (stdcall, three arguments).
TEST_P(ModuleFormat, EntryIsItsOwnDllMainThatOnlyReportsSuccess) {
    PeFacts pe = readPe(std::string(MODULE_DIR) + "/" + GetParam() + ".gau");
    ASSERT_EQ(pe.error, "");
    ASSERT_TRUE(pe.symbols.count("_DllMain@12")) << "the build's module keeps its symbols";
    EXPECT_EQ(pe.entryPoint, pe.symbols["_DllMain@12"]);
    const std::vector<unsigned char> returnTrue = {0xB8, 0x01, 0x00, 0x00, 0x00, 0xC2, 0x0C, 0x00};
    EXPECT_EQ(pe.bytesAt(pe.entryPoint, returnTrue.size()), returnTrue);
}

TEST_P(ModuleFormat, HasNoTlsDirectoryAndNoStartUpTables) {
    PeFacts pe = readPe(std::string(MODULE_DIR) + "/" + GetParam() + ".gau");
    ASSERT_EQ(pe.error, "");
    EXPECT_EQ(pe.directories[IMAGE_DIRECTORY_ENTRY_TLS].VirtualAddress, 0u);
    EXPECT_EQ(pe.directories[IMAGE_DIRECTORY_ENTRY_TLS].Size, 0u);
    for (const auto& section : pe.sections) {
        EXPECT_NE(section.name, ".tls");
        // Initialiser and TLS callback lists of the runtime: at most their empty end markers.
        if (section.name == ".CRT") {
            const std::vector<unsigned char> words = pe.contents(section);
            EXPECT_TRUE(
                std::all_of(words.begin(), words.end(), [](unsigned char b) { return b == 0; }))
                << GetParam() << " has entries in .CRT";
        }
    }
}

// The linker gathers every constructor to run at load (dynamic initialisers, and with them the
// registration of destructors) between the -1 and 0 words at __CTOR_LIST__, and destructors
// likewise at __DTOR_LIST__. Nothing runs them here, so both lists must be empty.
TEST_P(ModuleFormat, HasNoInitialiserToRunNorDestructorToRegister) {
    PeFacts pe = readPe(std::string(MODULE_DIR) + "/" + GetParam() + ".gau");
    ASSERT_EQ(pe.error, "");
    const std::vector<unsigned char> emptyList = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0};
    for (const char* list : {"__CTOR_LIST__", "__DTOR_LIST__"}) {
        ASSERT_TRUE(pe.symbols.count(list)) << GetParam() << " has no symbol " << list;
        EXPECT_EQ(pe.bytesAt(pe.symbols[list], emptyList.size()), emptyList)
            << GetParam() << ": " << list << " is not empty";
    }
}

// Every section the loader maps, other than the pictures (.rsrc) and zero-filled storage (.bss):
// code, initialised data, import, export and relocation tables. Debugging sections are left out
// here; the release copy has none (below).
TEST_P(ModuleFormat, CodeAndInitialisedDataFitIn64KiB) {
    PeFacts pe = readPe(std::string(MODULE_DIR) + "/" + GetParam() + ".gau");
    ASSERT_EQ(pe.error, "");
    size_t bytes = 0;
    std::string counted;
    for (const auto& section : pe.sections) {
        if (section.name == ".rsrc" || isZeroFilled(section) || isDebugging(section)) continue;
        bytes += section.virtualSize;
        counted += " " + section.name + " " + std::to_string(section.virtualSize);
    }
    EXPECT_GT(bytes, 0u);
    EXPECT_LE(bytes, 65536u) << GetParam() << ":" << counted;
}

// The release ships RELEASE_MODULE_DIR's copy: no symbols, no debugging sections, and every
// mapped section and header field the loader reads the same as in the tested module.
TEST_P(ModuleFormat, ReleaseCopyIsTheSameImageWithoutDebuggingInformation) {
    PeFacts built = readPe(std::string(MODULE_DIR) + "/" + GetParam() + ".gau");
    PeFacts release = readPe(std::string(RELEASE_MODULE_DIR) + "/" + GetParam() + ".gau");
    ASSERT_EQ(built.error, "");
    ASSERT_EQ(release.error, "");
    // A string table may stay: it holds section names longer than 8 characters (.eh_frame).
    EXPECT_EQ(release.symbolCount, 0u);
    EXPECT_TRUE(release.symbols.empty());
    std::vector<const Section*> mapped;
    for (const auto& section : built.sections)
        if (!isDebugging(section)) mapped.push_back(&section);
    ASSERT_EQ(release.sections.size(), mapped.size()) << "sections other than debugging ones";
    for (size_t i = 0; i < mapped.size(); ++i) {
        const Section& want = *mapped[i];
        const Section& got = release.sections[i];
        EXPECT_FALSE(isDebugging(got)) << got.name;
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.virtualAddress, want.virtualAddress) << want.name;
        EXPECT_EQ(got.virtualSize, want.virtualSize) << want.name;
        EXPECT_EQ(got.characteristics, want.characteristics) << want.name;
        EXPECT_TRUE(release.contents(got) == built.contents(want)) << want.name << " differs";
    }
    EXPECT_EQ(release.entryPoint, built.entryPoint);
    for (int d = 0; d < IMAGE_NUMBEROF_DIRECTORY_ENTRIES; ++d) {
        if (d == IMAGE_DIRECTORY_ENTRY_DEBUG) continue;
        EXPECT_EQ(release.directories[d].VirtualAddress, built.directories[d].VirtualAddress) << d;
        EXPECT_EQ(release.directories[d].Size, built.directories[d].Size) << d;
    }
    EXPECT_EQ(release.exports, built.exports);
    EXPECT_EQ(release.imports, built.imports);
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
