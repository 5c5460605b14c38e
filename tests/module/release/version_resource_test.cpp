// Every module's Windows version resource, read back the way Explorer and installers read it:
// with GetFileVersionInfoA and VerQueryValueA. The numbers and texts follow the VERSION file.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "release_files.h"

using namespace releasetest;

namespace {

// The release number from the first line of VERSION. text is cleared whenever that line is not
// exactly three unsigned numbers separated by dots.
struct ReleaseVersion {
    unsigned major = 0, minor = 0, patch = 0;
    std::string text;
};

ReleaseVersion releaseVersion() {
    ReleaseVersion version;
    const std::vector<std::string> lines = textLines(sourcePath("VERSION"));
    if (lines.empty()) return version;
    version.text = lines[0];
    char rest = 0;
    // The trailing %c makes "1.2.3-rc" give 4 conversions and "1.2" give 2, so only a bare
    // MAJOR.MINOR.PATCH keeps text. The numbers may still have been partly written.
    if (std::sscanf(version.text.c_str(), "%u.%u.%u%c", &version.major, &version.minor,
                    &version.patch, &rest) != 3)
        version.text.clear();
    return version;
}

class ModuleVersion : public ::testing::TestWithParam<std::string> {
protected:
    // Reads the module's whole version block into data before each test. A size of 0 fails here
    // when the file has no resource or cannot be opened.
    void SetUp() override {
        const std::string path = modulePath(GetParam() + ".gau");
        DWORD ignored = 0;
        const DWORD size = GetFileVersionInfoSizeA(path.c_str(), &ignored);
        ASSERT_GT(size, 0u) << path << " has no version resource";
        data.resize(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, data.data()));
        version = releaseVersion();
        ASSERT_FALSE(version.text.empty()) << "VERSION must hold MAJOR.MINOR.PATCH";
    }
    std::string text(const char* key) {
        char* value = nullptr;
        UINT length = 0;
        // Looks a string up in the block for the language and code page that
        // CarriesTheReleaseNumbers expects in the Translation value.
        const std::string query = std::string("\\StringFileInfo\\040904B0\\") + key;
        if (!VerQueryValueA(data.data(), query.c_str(), reinterpret_cast<void**>(&value),
                            &length) ||
            !value)
            return "<missing>";
        return std::string(value);
    }
    std::vector<char> data;
    ReleaseVersion version;
};

TEST_P(ModuleVersion, CarriesTheReleaseNumbers) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    // MAJOR goes in the high 16 bits of the MS word and MINOR in the low 16 bits. PATCH goes in
    // the high 16 bits of the LS word, and the fourth part is 0. For 1.4.2 that gives 0x00010004
    // and 0x00020000.
    const DWORD high = (version.major << 16) | version.minor;
    const DWORD low = version.patch << 16;
    EXPECT_EQ(fixed->dwFileVersionMS, high);
    EXPECT_EQ(fixed->dwFileVersionLS, low);
    EXPECT_EQ(fixed->dwProductVersionMS, high);
    EXPECT_EQ(fixed->dwProductVersionLS, low);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DLL));
    // Only the flags the mask marks as valid are looked at, and none of them may be set.
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u)
        << "a release: no debug or pre-release flag";

    // One entry of the Translation value: a language word followed by a code-page word.
    struct Translation {
        WORD language, codePage;
    }* translation = nullptr;
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // At least one entry must be present, and only the first is checked.
    ASSERT_GE(length, sizeof(Translation));
    EXPECT_EQ(translation->language, 0x0409);
    EXPECT_EQ(translation->codePage, 1200);
}

TEST_P(ModuleVersion, NamesItsFileAndWhatItIs) {
    EXPECT_EQ(text("FileVersion"), version.text);
    EXPECT_EQ(text("ProductVersion"), version.text);
    EXPECT_EQ(text("OriginalFilename"), GetParam() + ".gau");
    EXPECT_EQ(text("InternalName"), GetParam());
    EXPECT_EQ(text("ProductName"), "Cockpit gauges for 2D panels");
    EXPECT_EQ(text("CompanyName"), "Cockpit gauges contributors");
    const std::string description = text("FileDescription");
    EXPECT_NE(description, "<missing>");
    // The description must be longer than ten characters as well as present.
    EXPECT_GT(description.size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(EveryModule, ModuleVersion, ::testing::ValuesIn(builtModules()),
                         [](const auto& info) { return info.param; });

// A set keeps one copy of each description, so its size equals the module count only when no two
// modules share one. The check after it fixes the number of modules at nine.
TEST(ModuleVersionTest, EachModuleDescribesItselfDifferently) {
    std::set<std::string> descriptions;
    for (const std::string& name : builtModules()) {
        const std::string path = modulePath(name + ".gau");
        DWORD ignored = 0;
        std::vector<char> data(GetFileVersionInfoSizeA(path.c_str(), &ignored));
        ASSERT_FALSE(data.empty()) << name;
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, data.size(), data.data()));
        char* value = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904B0\\FileDescription",
                                   reinterpret_cast<void**>(&value), &length));
        descriptions.insert(value);
    }
    EXPECT_EQ(descriptions.size(), builtModules().size());
    EXPECT_EQ(builtModules().size(), 9u);
}

}  // namespace
