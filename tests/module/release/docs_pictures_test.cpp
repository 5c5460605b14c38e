// The pictures under docs/previews/ that the README shows: each must be what panelhost draws
// today from its line in gauges/*/previews.txt (the line the release's previews come from), pixel
// for pixel. docs/update-previews.sh copies fresh ones from dist/previews/ after ./build.sh.
#include <gtest/gtest.h>

#include <windows.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include "release_files.h"
#include "table_rows.h"

using namespace releasetest;

namespace {

// One usable line of a previews.txt: the first word is the module, the second is the picture name
// that a docs file is matched against, and everything after it is handed to panelhost as its
// actions.
struct Preview {
    std::string module, name, actions;
};

// Reads the four family files in a fixed order, so a name that appears twice resolves to the later
// line, because the lookup in the test keeps the last match. A file that cannot be read
// contributes no lines, since readText then returns "".
std::vector<Preview> previewLines() {
    std::vector<Preview> previews;
    for (const char* family : {"engine", "hud", "markers", "traffic"}) {
        for (const std::string& line :
             textLines(sourcePath(std::string("gauges/") + family + "/previews.txt"))) {
            std::istringstream words(line);
            Preview preview;
            // Lines with fewer than two words, blank ones included, are skipped, as are lines
            // whose first word starts with '#'. The short-circuit means module[0] is read only
            // after extraction succeeded, so it is never empty there.
            if (!(words >> preview.module >> preview.name) || preview.module[0] == '#') continue;
            // actions keeps the blank left after the name. This does no harm, because the text is
            // spliced into a command line that already has spaces around it.
            std::getline(words, preview.actions);
            previews.push_back(preview);
        }
    }
    return previews;
}

// A decoded image as packed 8-bit RGB, row after row. error is non-empty only when reading or
// decoding failed, and rgb is then left empty.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    std::string error;
};

Picture decodePng(const std::string& path) {
    Picture picture;
    const std::string bytes = readText(path);
    int channels = 0;
    // The final 3 makes stb_image convert any PNG (grey, alpha or palette) to three channels, so
    // two files compare equal whenever their RGB agree, however they are stored. channels receives
    // the stored count and is not used. The unique_ptr frees the buffer on both returns.
    std::unique_ptr<unsigned char, void (*)(void*)> pixels(
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &picture.width, &picture.height,
                              &channels, 3),
        stbi_image_free);
    if (!pixels) {
        // An empty read, which also covers a zero-length file, is reported as unreadable instead
        // of asking stb for a reason.
        picture.error = path + ": " + (bytes.empty() ? "cannot be read" : stbi_failure_reason());
        return picture;
    }
    // The buffer holds width*height*3 bytes. Widening to size_t before multiplying keeps a large
    // picture from overflowing int: 4000x3000 gives 36,000,000 bytes.
    picture.rgb.assign(pixels.get(),
                       pixels.get() + static_cast<size_t>(picture.width) * picture.height * 3);
    return picture;
}

std::vector<std::string> docsPictures() { return filesIn(sourcePath("docs/previews"), "*.png"); }

class DocsPictureTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DocsPictureTest, IsWhatTheBuildDrawsNow) {
    const std::string file = GetParam();
    // Drops the four characters of ".png", so "vistrak-night.png" is looked up as the preview
    // named "vistrak-night".
    const std::string name = file.substr(0, file.size() - 4);
    const std::vector<Preview> previews = previewLines();
    const Preview* preview = nullptr;
    for (const Preview& candidate : previews)
        if (candidate.name == name) preview = &candidate;
    ASSERT_NE(preview, nullptr) << "docs/previews/" << file
                                << " has no line in gauges/*/previews.txt";

    // A fresh folder keeps a picture left by an earlier run from being taken for today's drawing.
    const std::string folder = freshFolder("docs_pictures");
    const std::string drawn = folder + "\\" + file;
    // The preview lines name scenarios relative to the source tree, as the release step runs them.
    const ProgramRun run = runPanelHost(
        modulePath(preview->module + ".gau") + " " + preview->actions + " --png \"" + drawn + "\"",
        sourcePath(""));
    // Stops before decoding when the host fails, so the report shows the host's own output and not
    // a missing-file error.
    ASSERT_EQ(run.status, 0u) << run.output;

    const Picture expected = decodePng(sourcePath("docs/previews/" + file));
    const Picture actual = decodePng(drawn);
    // Both decodes are asserted before the sizes are compared, so a failed decode (width 0) is not
    // reported as a size mismatch.
    ASSERT_EQ(expected.error, "");
    ASSERT_EQ(actual.error, "");
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    // Counts every differing pixel but remembers only the first one, as a pixel index: i/3 turns
    // the byte offset into that index. The message then splits it into x = index mod width and y =
    // index div width, so index 1205 in a 400-wide picture is x 5, y 3.
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < expected.rgb.size(); i += 3)
        if (expected.rgb[i] != actual.rgb[i] || expected.rgb[i + 1] != actual.rgb[i + 1] ||
            expected.rgb[i + 2] != actual.rgb[i + 2])
            if (differing++ == 0) first = i / 3;
    EXPECT_EQ(differing, 0u) << "first at x " << first % expected.width << ", y "
                             << first / expected.width << ": docs/previews/" << file
                             << " is out of date; run ./build.sh, then docs/update-previews.sh";
    // Reached even when pixels differ, since EXPECT does not stop the test. An ASSERT failure
    // above skips this line and leaves the drawn file in place.
    DeleteFileA(drawn.c_str());
}

INSTANTIATE_TEST_SUITE_P(Docs, DocsPictureTest, ::testing::ValuesIn(docsPictures()),
                         [](const auto& info) {
                             return moduletest::testNameOf(
                                 info.param.substr(0, info.param.size() - 4));
                         });

// A built module counts as shown when some picture name starts with the module name and a hyphen.
// rfind at position 0 is used as a prefix check.
TEST(DocsPicturesTest, EveryGaugeHasAPictureInTheDocs) {
    const std::vector<std::string> pictures = docsPictures();
    for (const std::string& module : builtModules()) {
        bool found = false;
        for (const std::string& picture : pictures)
            found = found || picture.rfind(module + "-", 0) == 0;
        EXPECT_TRUE(found) << "no docs/previews/" << module << "-*.png";
    }
}

}  // namespace
