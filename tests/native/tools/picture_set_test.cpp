// Every module's picture set: the complete id list with sizes and depths, the stored format,
// the resource scripts that compile them and the files the build wrote.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "picture_lookup.h"

using picgen_test::generated;
using picgen_test::stored;

namespace {

// One required picture: its id, width, height and bit depth. A depth of 8 also switches on the
// palette checks.
struct Expected {
    std::uint32_t id;
    int w, h, bits;
};

// count pictures from `first`, ids `step` apart, all of one size and depth.
std::vector<Expected> series(std::uint32_t first, int count, int step, int w, int h, int bits = 8) {
    std::vector<Expected> out;
    for (int i = 0; i < count; ++i)
        out.push_back({first + static_cast<std::uint32_t>(i * step), w, h, bits});
    return out;
}

// Appends the lists in the given order without removing duplicates; a repeated id is caught later
// by the size check in the id test.
std::vector<Expected> join(std::initializer_list<std::vector<Expected>> parts) {
    std::vector<Expected> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct ModuleCase {
    const char* module;
    std::vector<Expected> pictures;
};

std::vector<ModuleCase> moduleCases() {
    // digits is ten 17x21 pictures, 3 ids apart. altitude adds one 85x21 picture at 0x1000 to
    // digit sets at 0x2000 and 0x3000, 21 pictures in all; threeDigits is the same with a 51-wide
    // first picture.
    const auto digits = [](std::uint32_t first) { return series(first, 10, 3, 17, 21); };
    const auto altitude = join({series(0x1000, 1, 1, 85, 21), digits(0x2000), digits(0x3000)});
    const auto threeDigits = join({series(0x1000, 1, 1, 51, 21), digits(0x2000), digits(0x3000)});
    return {
        {"Torvane",
         {{0x1000, 128, 128, 8},
          {0x2000, 114, 90, 8},
          {0x2003, 92, 128, 8},
          {0x2006, 121, 122, 8}}},
        {"Brisvane", join({series(0x1000, 1, 1, 128, 55), series(0x2000, 3, 3, 128, 55)})},
        {"kelmora", altitude},
        {"kelbrin", altitude},
        {"kelvoss", join({series(0x1000, 1, 1, 85, 21), digits(0x2000), digits(0x4000),
                          series(0x3000, 2, 3, 17, 21), series(0x5000, 2, 3, 17, 21)})},
        {"kelsard", threeDigits},
        {"kelnith", threeDigits},
        {"varimon",
         join({series(100, 1, 1, 326, 321), series(105, 1, 1, 32, 4), series(110, 16, 3, 33, 75),
               series(280, 4, 3, 37, 18), series(290, 4, 3, 37, 18), series(300, 4, 3, 37, 18),
               series(310, 4, 3, 37, 18), series(320, 2, 3, 37, 18), series(330, 2, 3, 37, 18),
               series(340, 2, 3, 37, 18), series(350, 2, 3, 37, 18), series(410, 4, 3, 28, 4)})},
        {"vistrak",
         {{0x1000, 280, 350, 24}, {0x1200, 280, 280, 8}, {0x1400, 6, 6, 24}, {0x1401, 6, 6, 24}}},
    };
}

TEST(PictureSet, TheNineModulesAndNoOthers) {
    std::set<std::string> names;
    for (const auto& [name, pictures] : generated().byModule) names.insert(name);
    std::set<std::string> expected;
    for (const auto& c : moduleCases()) expected.insert(c.module);
    EXPECT_EQ(names, expected);
    // Pinning the table at nine stops the test from passing when a module is missing from both the
    // table and the generator.
    EXPECT_EQ(expected.size(), 9u);
}

TEST(PictureSet, EachModuleHasExactlyItsIdsWithTheirSizesAndDepths) {
    for (const auto& c : moduleCases()) {
        SCOPED_TRACE(c.module);
        std::set<std::uint32_t> ids, expectedIds;
        const auto found = generated().byModule.find(c.module);
        // If the module is missing, ids stays empty, so the set comparison fails instead of the
        // lookup crashing.
        if (found != generated().byModule.end())
            for (const auto& [id, d] : found->second) ids.insert(id);
        for (const Expected& e : c.pictures) {
            expectedIds.insert(e.id);
            SCOPED_TRACE(e.id);
            const auto& d = stored(c.module, e.id);
            // A missing picture comes back with an error text, and ASSERT_EQ then ends the whole
            // test at the first one.
            ASSERT_EQ(d.error, "");
            EXPECT_EQ(d.width, e.w);
            EXPECT_EQ(d.height, e.h);
            EXPECT_EQ(d.bitsPerPixel, e.bits);
            EXPECT_EQ(d.compression, 0u);
            // Only 8-bit pictures carry a palette: 256 entries, with entry 0 black.
            if (e.bits == 8) {
                EXPECT_EQ(d.palette.size(), 256u);
                EXPECT_EQ(d.palette[0], picgen::Black);
            }
        }
        EXPECT_EQ(ids, expectedIds);
        // If the table lists an id twice, the set is smaller than the list and this check fails.
        EXPECT_EQ(expectedIds.size(), c.pictures.size());
    }
}

// The palette holds every colour drawn: an 8-bit picture reads back exactly as it was drawn.
TEST(PictureSet, PalettePicturesKeepEveryDrawnColour) {
    // Comparing decoded pixels with the drawn image shows that no colour was lost when the palette
    // was built.
    for (const auto& m : picgen::allPictures())
        for (const auto& p : m.pictures)
            if (p.bitsPerPixel == 8)
                EXPECT_EQ(stored(m.module, p.id).pixels, p.image.pixels())
                    << m.module << " " << p.id;
}

// generated() stores pictures by id and silently keeps the last of any duplicates, so a duplicate
// id in the generator can only show up here.
TEST(PictureSet, GeneratorListsNoIdTwice) {
    for (const auto& m : picgen::allPictures()) {
        std::set<std::uint32_t> ids;
        for (const auto& p : m.pictures)
            EXPECT_TRUE(ids.insert(p.id).second) << m.module << " " << p.id;
    }
}

// A file that cannot be opened reads back as an empty string, so the comparisons that follow fail
// rather than throw.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ResourceScripts, EachScriptCompilesExactlyItsModulesPicturesAsUsEnglish) {
    // Matches lines like `8192 BITMAP "8192.bmp"`: the id in decimal, then the file stem, captured
    // separately.
    const std::regex bitmapLine(R"(^\s*(\d+)\s+BITMAP\s+"(\d+)\.bmp"\s*$)");
    // Primary language 9 with sublanguage 1 is the Windows code for US English.
    const std::regex languageLine(R"(^\s*LANGUAGE\s+9\s*,\s*1\s*$)");
    for (const auto& c : moduleCases()) {
        SCOPED_TRACE(c.module);
        const std::string path =
            std::string(PICGEN_SOURCE_ROOT) + "/resources/" + c.module + "/" + c.module + ".rc";
        std::istringstream script(readFile(path));
        std::set<std::uint32_t> ids;
        bool language = false, bitmapBeforeLanguage = false;
        for (std::string line; std::getline(script, line);) {
            // Strips a trailing CR so that scripts with CRLF endings still match the anchored
            // patterns.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            std::smatch m;
            if (std::regex_match(line, languageLine)) language = true;
            if (std::regex_match(line, m, bitmapLine)) {
                // The resource id and the file name must be the same number.
                EXPECT_EQ(m[1].str(), m[2].str());
                EXPECT_TRUE(ids.insert(static_cast<std::uint32_t>(std::stoul(m[1].str()))).second);
                // Remembers whether any bitmap appeared before the LANGUAGE line was seen.
                bitmapBeforeLanguage = bitmapBeforeLanguage || !language;
            }
        }
        EXPECT_TRUE(language);
        EXPECT_FALSE(bitmapBeforeLanguage);
        std::set<std::uint32_t> expected;
        for (const Expected& e : c.pictures) expected.insert(e.id);
        EXPECT_EQ(ids, expected);
    }
}

// Compares each file on disk with the bytes encodeBmp produces now; a missing file reads back
// empty and fails.
TEST(WrittenPictures, TheBuildsPictureFolderHoldsTheCurrentPictures) {
    for (const auto& [module, pictures] : generated().bytes)
        for (const auto& [id, bytes] : pictures) {
            const std::string path =
                std::string(PICGEN_PICTURES_DIR) + "/" + module + "/" + std::to_string(id) + ".bmp";
            const std::string onDisk = readFile(path);
            EXPECT_EQ(onDisk, std::string(bytes.begin(), bytes.end())) << path;
        }
}

}  // namespace
