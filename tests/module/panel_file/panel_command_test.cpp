// `panelhost panel` on panel files written the ways panel builders write them: a simulator
// folder with its Gauges folder and an aircraft's Panel folder, pictures of 24 and 8 bits,
// windows sized by size_mm or by their picture, gauges at their own size and scaled. Each
// window's picture is checked against the background where no gauge stands and against each
// gauge drawn alone by panelhost; lines that cannot be shown against their placeholders.
#include <gtest/gtest.h>
#include <windows.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gauge_records.h"
#include "module_test.h"
#include "panel.h"
#include "panel_window.h"
#include "panelhost_program.h"
#include "scaling.h"
#include "temporary_folder.h"

namespace {

using namespace moduletest;

// The traffic scenario given to panelhost with --scenario; of these tests only the one that draws
// the traffic map passes it.
const std::string Scenario = std::string(SCENARIO_DIR) + "/lively-airport.json";

// A decoded PNG held as packed 0x00RRGGBB values in row order; when reading or decoding fails,
// error holds the reason and pixels stay empty, so tests check error before sizes or pixels.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB
    std::string error;

    // Row-major lookup with no bounds check: callers must keep x below width and y below height,
    // and drawnAt relies on the window being large enough for the rectangle it compares.
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Reads the named file from the folder and decodes it with stb_image, asking for three channels so
// the result is RGB whatever the PNG stores, then packs each pixel into one 32-bit value.
Picture readPng(const TemporaryFolder& folder, const std::string& name) {
    Picture picture;
    std::string bytes;
    if (!folder.read(name, bytes)) {
        picture.error = name + " cannot be read";
        return picture;
    }
    int channels = 0;
    // The deleter frees the decoded buffer on every return path; the last argument 3 forces RGB
    // output, while channels receives the file's own count and is not used afterwards.
    std::unique_ptr<unsigned char, void (*)(void*)> rgb(
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                              static_cast<int>(bytes.size()), &picture.width, &picture.height,
                              &channels, 3),
        stbi_image_free);
    // stb_image returns null on a bad or truncated file, and stbi_failure_reason gives its text
    // for the message.
    if (!rgb) {
        picture.error = name + ": " + stbi_failure_reason();
        return picture;
    }
    // Width times height is worked out in size_t before being used to size the vector and bound
    // the loop.
    const size_t count = static_cast<size_t>(picture.width) * picture.height;
    picture.pixels.resize(count);
    // Byte 3i is red, 3i+1 green and 3i+2 blue; for example bytes 0x14, 0x28, 0x3C pack to
    // 0x14283C, the value the engine-window test expects for background_color 20,40,60.
    for (size_t i = 0; i < count; ++i)
        picture.pixels[i] = (uint32_t{rgb.get()[3 * i]} << 16) |
                            (uint32_t{rgb.get()[3 * i + 1]} << 8) | rgb.get()[3 * i + 2];
    return picture;
}

// A recognisable background: every pixel different from its neighbours.
uint32_t backgroundPixel(int x, int y) {
    // Red steps by 5 per column, green by 7 per row and blue by 3 along either, each modulo 256;
    // for example (1,2) gives 0x050E09, and x = 52 wraps red to 260 % 256 = 4.
    return (static_cast<uint32_t>(x * 5 % 256) << 16) | (static_cast<uint32_t>(y * 7 % 256) << 8) |
           static_cast<uint32_t>((x + y) * 3 % 256);
}

// Fills the pixels row by row, top row first, the same order Picture::at and scalePicture read
// them.
std::vector<uint32_t> backgroundPixels(int width, int height) {
    std::vector<uint32_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(backgroundPixel(x, y));
    return pixels;
}

// Writes the low byte first, size bytes in all; 40 with size 4 gives 28 00 00 00, and a pixel with
// size 3 gives blue, green, red, the order a 24-bit BMP stores.
void putWord(std::string& bytes, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}

// A bottom-up BMP of 24 bits per pixel, or of 8 with a palette of grey levels (the picture's
// red channel then picks the grey).
std::string bmpFile(const std::vector<uint32_t>& pixels, int width, int height, int bits) {
    // Each BMP row is padded up to a multiple of four bytes: width 30 at 24 bits is 90 bytes,
    // padded to 92; width 64 at 8 bits is already 64.
    const int rowBytes = ((width * bits / 8) + 3) / 4 * 4;
    // The grey palette has 256 entries of four bytes each.
    const uint32_t paletteBytes = bits == 8 ? 1024 : 0;
    // Pixel data begins after the 14-byte file header, the 40-byte info header and, for 8 bits,
    // the palette.
    const uint32_t offset = 14 + 40 + paletteBytes;
    std::string bytes = "BM";
    // File size field: the header and palette plus every padded row; then two reserved zero words
    // and the pixel data offset.
    putWord(bytes, offset + static_cast<uint32_t>(rowBytes * height), 4);
    putWord(bytes, 0, 4);
    putWord(bytes, offset, 4);
    // Info header size 40, then width and a positive height, which marks the rows as stored
    // bottom-up, then one plane and the bit count.
    putWord(bytes, 40, 4);
    putWord(bytes, static_cast<uint32_t>(width), 4);
    putWord(bytes, static_cast<uint32_t>(height), 4);
    putWord(bytes, 1, 2);
    putWord(bytes, static_cast<uint32_t>(bits), 2);
    // Six zero dwords fill the rest of the info header: no compression, image size, the two
    // resolutions, colours used and colours important; zero colours used leaves the full 256-entry
    // palette in force.
    for (int i = 0; i < 6; ++i) putWord(bytes, 0, 4);
    if (bits == 8)
        for (uint32_t grey = 0; grey < 256; ++grey) putWord(bytes, grey * 0x010101u, 4);
    // Bottom-up storage: the picture's last row is written first.
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const uint32_t pixel = pixels[static_cast<size_t>(y) * width + x];
            // At 8 bits only the red byte is kept and serves as the palette index, which the
            // paletted-picture test mirrors with (pixel >> 16) * 0x010101.
            if (bits == 8)
                row.push_back(static_cast<char>(pixel >> 16));
            else
                putWord(row, pixel, 3);
        }
        // Pads the row with zero bytes to rowBytes.
        row.resize(static_cast<size_t>(rowBytes), '\0');
        bytes += row;
    }
    return bytes;
}

// Sim\Gauges with the built modules, and Sim\Aircraft\Panel for the panel file.
class PanelCommandTest : public ::testing::Test {
protected:
    // Lays out a simulator folder: Gauges holding each built module copied as <name>.gau, and
    // Aircraft\Panel for the panel file; a failed ASSERT here stops the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(sim_.makeFolder("Gauges"));
        ASSERT_TRUE(sim_.makeFolder("Aircraft"));
        ASSERT_TRUE(sim_.makeFolder("Aircraft\\Panel"));
        for (const std::string& module : builtModules())
            ASSERT_TRUE(CopyFileA(panelhost::windowsPath(modulePath(module)).c_str(),
                                  sim_.pathOf("Gauges\\" + module + ".gau").c_str(), FALSE))
                << module;
    }

    // Writes the panel file at PanelFile, relative to the simulator folder.
    bool writePanel(const std::string& text) { return sim_.write(PanelFile, text); }

    // Runs panelhost panel on that file with the simulator folder as working folder, so a relative
    // --png name lands there and readPng(sim_, ...) finds it.
    ProgramRun panel(const std::string& arguments) {
        return runPanelHost("panel \"" + sim_.pathOf(PanelFile) + "\" " + arguments, sim_.path());
    }

    // The gauge drawn alone by panelhost after the same settings, in the simulator's folder.
    Picture alone(const std::string& module, const std::string& settings) {
        // Draws the module on its own from its copied .gau with the same settings, writing
        // alone.png in the simulator folder; each call overwrites that file, which readPng reads
        // at once.
        const ProgramRun run = runPanelHost("\"" + sim_.pathOf("Gauges\\" + module + ".gau") +
                                                "\" " + settings + " --png alone.png",
                                            sim_.path());
        // EXPECT rather than ASSERT because the function returns a value; on failure the picture
        // read is still returned, usually with its error set.
        EXPECT_EQ(run.status, 0u) << run.output;
        return readPng(sim_, "alone.png");
    }

    // Whether the window's picture holds `gauge` (scaled to width x height) at x, y.
    static ::testing::AssertionResult drawnAt(const Picture& window, const Picture& gauge, int x,
                                              int y, int width, int height) {
        // Scales the gauge to the rectangle with the same scalePicture used elsewhere in these
        // tests, then compares every pixel against the window at x, y, counting differences and
        // keeping the first.
        const std::vector<uint32_t> shown =
            panelhost::scalePicture(gauge.pixels, gauge.width, gauge.height, width, height);
        int differences = 0;
        std::string first;
        for (int row = 0; row < height; ++row)
            for (int column = 0; column < width; ++column) {
                const uint32_t expected = shown[static_cast<size_t>(row) * width + column];
                const uint32_t got = window.at(x + column, y + row);
                // The post-increment makes this true only on the first mismatch, so first records
                // the earliest one in row order.
                if (expected != got && differences++ == 0)
                    first = "first at " + std::to_string(column) + "," + std::to_string(row) +
                            ": " + std::to_string(got) + " instead of " + std::to_string(expected);
            }
        if (differences == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differences << " pixels differ, " << first;
    }

    // A Windows-style path relative to the simulator folder, used for writing the file and for
    // messages that name it.
    static constexpr const char* PanelFile = "Aircraft\\Panel\\panel.cfg";
    // Constructed before SetUp runs, giving each test its own simulator folder.
    TemporaryFolder sim_{TemporaryFolder::Aside, "panel-sim"};
};

// The main window as a builder writes it: a byte-order mark, CR LF, keys in any case, notes,
// blanks and tabs around values, a picture name with blanks, a Vcockpit section read past.
const char* const MainPanel =
    "\xEF\xBB\xBF// the test aircraft's panel\r\n"
    "[Window Titles]\r\n"
    "Window00=Main Panel\r\n"
    "WINDOW01 = Engine  \r\n"
    "\r\n"
    "[Window00]\r\n"
    "FILE = panel face.bmp   \r\n"
    "Size_MM= 400 ,\t300\r\n"
    "; gauges at their own size and scaled\r\n"
    "gauge00=Torvane!Torvane,  10 , 20\r\n"
    "Gauge01 = kelsard!kelsard,\t200, 40 , 120, 40   // scaled\r\n"
    "\r\n"
    "[Vcockpit01]\r\n"
    "gauge00=vistrak!vis_trak, 0,0\r\n"
    "\r\n"
    "[Window01]\r\n"
    "background_color=20, 40,60\r\n"
    "size_mm=300,200\r\n"
    "gauge00=Torvane!Torvane, 5, 6, 69\r\n";

// A 24-bit 200 x 150 picture on a window whose size_mm is 400 x 300, so the background is scaled
// up while one gauge stays at its own size and one is scaled.
TEST_F(PanelCommandTest, DrawsTheWindowOnItsPictureWithEachGaugeAsDrawnAlone) {
    ASSERT_TRUE(writePanel(MainPanel));
    ASSERT_TRUE(sim_.write("Aircraft\\Panel\\panel face.bmp",
                           bmpFile(backgroundPixels(200, 150), 200, 150, 24)));
    // The same settings go to the panel run and to each alone run, so every gauge should draw
    // identically in both.
    const std::string settings = "--set 354=2 --set 61=150 --cycles 1";
    const ProgramRun run = panel(settings + " --png window.png");
    ASSERT_EQ(run.status, 0u) << run.output;
    // Nothing but the file written: no message, no report of a gauge.
    EXPECT_EQ(run.output.rfind("wrote ", 0), 0u) << run.output;
    // With the prefix check above, a single newline means the whole output is the one line that
    // names the file written.
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    EXPECT_NE(run.output.find("window.png\n"), std::string::npos) << run.output;

    const Picture window = readPng(sim_, "window.png");
    ASSERT_EQ(window.error, "");
    EXPECT_EQ(window.width, 400);  // size_mm, not the picture's 200 x 150
    EXPECT_EQ(window.height, 300);

    // Torvane sits at 10,20 at its own size, and kelsard at 200,40 is scaled to 120 x 40 as its
    // line asks.
    const Picture lamps = alone("Torvane", settings);
    const Picture readout = alone("kelsard", settings);
    ASSERT_GT(lamps.width, 0);
    ASSERT_GT(readout.width, 0);
    EXPECT_TRUE(drawnAt(window, lamps, 10, 20, lamps.width, lamps.height)) << "own size";
    EXPECT_TRUE(drawnAt(window, readout, 200, 40, 120, 40)) << "scaled";

    // Where no gauge stands: the picture scaled to the window.
    const std::vector<uint32_t> background =
        panelhost::scalePicture(backgroundPixels(200, 150), 200, 150, 400, 300);
    // True inside either gauge rectangle; kelsard's covers 200..319 by 40..79, and those pixels
    // are left out of the background comparison.
    auto underGauge = [&](int x, int y) {
        return (x >= 10 && x < 10 + lamps.width && y >= 20 && y < 20 + lamps.height) ||
               (x >= 200 && x < 320 && y >= 40 && y < 80);
    };
    // Counts pixels outside both rectangles that differ from the 200 x 150 picture scaled to 400 x
    // 300.
    int differences = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
            if (!underGauge(x, y) &&
                window.at(x, y) != background[static_cast<size_t>(y) * 400 + x])
                ++differences;
    EXPECT_EQ(differences, 0);
}

// The title is given with surrounding blanks and in lower case, yet selects the window titled
// Engine; that window has no picture, only background_color.
TEST_F(PanelCommandTest, DrawsAWindowByTitleOnItsColourWithAGaugeByWidthAlone) {
    ASSERT_TRUE(writePanel(MainPanel));
    const ProgramRun run = panel("--window \" engine \" --set 354=1 --png engine.png");
    ASSERT_EQ(run.status, 0u) << run.output;
    const Picture window = readPng(sim_, "engine.png");
    ASSERT_EQ(window.error, "");
    EXPECT_EQ(window.width, 300);
    EXPECT_EQ(window.height, 200);
    const Picture lamps = alone("Torvane", "--set 354=1 --cycles 1");
    // A width alone: the height in the gauge's proportions.
    const int height = (69 * lamps.height + lamps.width / 2) / lamps.width;
    // The expected height is rounded to nearest: for a 100 x 80 gauge, (69 * 80 + 50) / 100 = 55.
    EXPECT_TRUE(drawnAt(window, lamps, 5, 6, 69, height));
    // 0x14283C is background_color 20,40,60; the corners and the pixel just right of the gauge's
    // top row must all show it.
    EXPECT_EQ(window.at(0, 0), 0x14283Cu);
    EXPECT_EQ(window.at(299, 199), 0x14283Cu);
    EXPECT_EQ(window.at(5 + 69, 6), 0x14283Cu);
}

// A 64 x 48 paletted picture with size_mm=240 should give a height of 240 * 48 / 64 = 180.
TEST_F(PanelCommandTest, WindowSizedByItsPalettedPictureAndOneSizeNumber) {
    // size_mm with the width only: the height follows the picture's proportions (4:3).
    ASSERT_TRUE(
        writePanel("[Window00]\nfile=grey.bmp\nsize_mm=240\n"
                   "gauge00=kelsard!kelsard,0,0\n"));
    ASSERT_TRUE(
        sim_.write("Aircraft\\Panel\\grey.bmp", bmpFile(backgroundPixels(64, 48), 64, 48, 8)));
    const ProgramRun run = panel("--png grey.png");
    ASSERT_EQ(run.status, 0u) << run.output;
    const Picture window = readPng(sim_, "grey.png");
    ASSERT_EQ(window.error, "");
    EXPECT_EQ(window.width, 240);
    EXPECT_EQ(window.height, 180);
    std::vector<uint32_t> greys;
    // The expected background is the grey each red byte indexes, scaled 64 x 48 to 240 x 180; only
    // the last pixel and the one at 100,150 are compared with it.
    for (uint32_t pixel : backgroundPixels(64, 48)) greys.push_back((pixel >> 16) * 0x010101u);
    const std::vector<uint32_t> background = panelhost::scalePicture(greys, 64, 48, 240, 180);
    EXPECT_EQ(window.at(239, 179), background.back());
    EXPECT_EQ(window.at(100, 150), background[150 * 240 + 100]);
}

// Lines that cannot be shown: each drawn as a placeholder and reported with its line and
// reason; the rest of the window drawn; the unusable line reported and read past.
TEST_F(PanelCommandTest, PlaceholdersWithTheirReasons) {
    // Puts a fixture under Gauges as library.gau, so gauge01 names a file that exists but is not a
    // gauge module.
    ASSERT_TRUE(
        CopyFileA(panelhost::windowsPath(std::string(FIXTURE_DIR) + "/not_a_gauge.gau").c_str(),
                  sim_.pathOf("Gauges\\library.gau").c_str(), FALSE));
    // Five lines: a missing module file, a module that is not a gauge, an unknown gauge name, one
    // good gauge, and a line with no position at all.
    ASSERT_TRUE(
        writePanel("[Window00]\n"
                   "size_mm=400,300\n"
                   "background_color=0,0,80\n"
                   "gauge00=missing!Dial, 0, 0, 100, 50\n"
                   "gauge01=library!Dial, 100, 0, 100, 50\n"
                   "gauge02=Torvane!NoSuchGauge, 200, 0\n"
                   "gauge03=kelsard!kelsard, 10, 200\n"
                   "gauge04=kelsard!kelsard\n"));
    const ProgramRun run = panel("--cycles 1 --png broken.png");
    // Status 7 when some lines are drawn as placeholders; the picture is still written.
    EXPECT_EQ(run.status, 7u) << run.output;
    const std::string file = sim_.pathOf(PanelFile);
    EXPECT_TRUE(contains(run.output, file + ": line 4: gauge00 missing!Dial is drawn as a "
                                            "placeholder: no such module file"))
        << run.output;
    EXPECT_TRUE(contains(run.output, file + ": line 5: gauge01 library!Dial is drawn as a "
                                            "placeholder: not a gauge module"))
        << run.output;
    EXPECT_TRUE(contains(run.output, "it does not export Linkage")) << run.output;
    EXPECT_TRUE(contains(run.output, file + ": line 6: gauge02 Torvane!NoSuchGauge is drawn as a "
                                            "placeholder: no gauge of that name"))
        << run.output;
    EXPECT_TRUE(contains(run.output, "the module has \"Torvane\"")) << run.output;
    // Only the prefix is checked for the line with no position, which is reported and read past.
    EXPECT_TRUE(contains(run.output, file + ": line 8: ")) << run.output;

    const Picture window = readPng(sim_, "broken.png");
    ASSERT_EQ(window.error, "");
    ASSERT_EQ(window.width, 400);
    // background_color 0,0,80 written as one hex value.
    const uint32_t background = 0x000050;
    const uint32_t frame = 0xE0E0E0;
    // A placeholder's expected rectangle in window units.
    struct Box {
        const char* name;
        int x, y, width, height;
    };
    // A line without a size and a gauge that cannot be asked its own: 100 x 100.
    for (const Box& box : {Box{"missing", 0, 0, 100, 50}, Box{"library", 100, 0, 100, 50},
                           Box{"no such gauge", 200, 0, 100, 100}}) {
        // The frame colour sits at the top-left and bottom-right corners; inside the border,
        // pixels that are neither 0x303030 nor the background count as light, and more than 20
        // must exist.
        EXPECT_EQ(window.at(box.x, box.y), frame) << box.name;
        EXPECT_EQ(window.at(box.x + box.width - 1, box.y + box.height - 1), frame) << box.name;
        int light = 0;
        for (int y = box.y + 1; y < box.y + box.height - 1; ++y)
            for (int x = box.x + 1; x < box.x + box.width - 1; ++x)
                light += window.at(x, y) != 0x303030u && window.at(x, y) != background;
        EXPECT_GT(light, 20) << box.name << ": hatching and label";
        // The row just below the box shows the background, so the placeholder ends exactly at its
        // height.
        EXPECT_EQ(window.at(box.x, box.y + box.height), background) << box.name;
    }
    // The good line still draws at its own size despite the failing lines before it.
    const Picture readout = alone("kelsard", "--cycles 1");
    EXPECT_TRUE(drawnAt(window, readout, 10, 200, readout.width, readout.height));
}

// Appends a gauge01 line to window 01 whose module is missing and which carries parameter text;
// its failure to load gives status 7 even for --list.
TEST_F(PanelCommandTest, ListsEveryWindowAndGaugeLine) {
    ASSERT_TRUE(
        writePanel(std::string(MainPanel) + "gauge01=missing!Dial, 1, 2, 30, 40, some text\r\n"));
    ASSERT_TRUE(sim_.write("Aircraft\\Panel\\panel face.bmp",
                           bmpFile(backgroundPixels(200, 150), 200, 150, 24)));
    const ProgramRun run = panel("--list");
    EXPECT_EQ(run.status, 7u) << run.output;
    const Picture lamps = alone("Torvane", "--cycles 1");
    for (const std::string& expected : {
             // A loading gauge without a size shows the size the gauge reports, a line whose
             // module does not load shows its width and height in words, and keys keep their case
             // as written, such as Gauge01.
             std::string("window 00 \"Main Panel\": 400 x 300, picture panel face.bmp\n"),
             "  gauge00 Torvane!Torvane at 10,20 " + std::to_string(lamps.width) + " x " +
                 std::to_string(lamps.height) + ", parameter \"\": loads\n",
             std::string("  Gauge01 kelsard!kelsard at 200,40 120 x 40, parameter \"\": loads\n"),
             std::string("window 01 \"Engine\": 300 x 200, picture none\n"),
             std::string("  gauge01 missing!Dial at 1,2 width 30 height 40, parameter \"some "
                         "text\": does not load: no such module file"),
         })
        EXPECT_TRUE(contains(run.output, expected)) << expected << "\nin\n" << run.output;
}

// A named --gauges folder is used as given; without it the Gauges folder is looked for above the
// panel file.
TEST_F(PanelCommandTest, FindsTheGaugesFolderNamedOrAboveThePanel) {
    ASSERT_TRUE(writePanel("[Window00]\nsize_mm=50,50\ngauge00=kelsard!kelsard,0,0\n"));
    // Named: a folder without the module gives a placeholder.
    ASSERT_TRUE(sim_.makeFolder("Empty"));
    // The Empty folder has no kelsard.gau, so the line becomes a placeholder and the message names
    // the full path looked for.
    ProgramRun run = panel("--gauges \"" + sim_.pathOf("Empty") + "\" --png named.png");
    EXPECT_EQ(run.status, 7u) << run.output;
    EXPECT_TRUE(contains(run.output, "no such module file " + sim_.pathOf("Empty\\kelsard.gau")))
        << run.output;
    // None above the panel: refused with the way out.
    TemporaryFolder lone(TemporaryFolder::Aside, "panel-lone");
    // This folder has only panel.cfg, with no Gauges folder beside or above it.
    ASSERT_TRUE(lone.write("panel.cfg", "[Window00]\nsize_mm=50,50\n"));
    run = runPanelHost("panel \"" + lone.pathOf("panel.cfg") + "\" --png x.png", lone.path());
    // Status 2 with a message naming the --gauges DIR option.
    EXPECT_EQ(run.status, 2u) << run.output;
    EXPECT_TRUE(contains(run.output, "--gauges DIR")) << run.output;
}

// No line can make the host draw a picture larger than 4096 a side.
TEST_F(PanelCommandTest, WindowsAndRectanglesBeyondTheLargestPictureAreBounded) {
    // A 5000-unit-wide window and two gauge rectangles of 900000 units on one side each.
    ASSERT_TRUE(
        writePanel("[Window00]\nsize_mm=5000,100\n"
                   "gauge00=kelsard!kelsard,0,0,900000,50\n"
                   "gauge01=missing!Dial,0,50,100,900000\n"));
    const ProgramRun run = panel("--png big.png");
    EXPECT_EQ(run.status, 7u) << run.output;
    const std::string file = sim_.pathOf(PanelFile);
    for (const std::string& expected :
         {file + ": line 2: a window of 5000 x 100 units is larger than the host draws (4096 a "
                 "side); it is drawn at 4096 x 100",
          file + ": line 3: a gauge rectangle of 900000 x 50 units",
          file + ": line 4: a gauge rectangle of 100 x 900000 units"})
        EXPECT_TRUE(contains(run.output, expected)) << expected << "\nin\n" << run.output;
    const Picture window = readPng(sim_, "big.png");
    ASSERT_EQ(window.error, "");
    // The width is clipped to 4096 while the height of 100 is kept.
    EXPECT_EQ(window.width, 4096);
    EXPECT_EQ(window.height, 100);
}

// The host runs in the simulator's folder (the traffic map writes its dump file to
// .\modules there), while the files of the command line are the caller's; --large takes the
// file_1024 picture.
TEST_F(PanelCommandTest, RunsInTheSimulatorsFolderWithTheCallersFiles) {
    // The simulator's modules folder receives the traffic map's dump; the caller also gets one, so
    // a dump written there would be seen.
    ASSERT_TRUE(sim_.makeFolder("modules"));
    // No size_mm, so the window takes its picture's size; --large chooses large.bmp at 300 x 400
    // over small.bmp at 30 x 40.
    ASSERT_TRUE(
        writePanel("[Window00]\nfile=small.bmp\nfile_1024=large.bmp\n"
                   "gauge00=vistrak!vis_trak,0,0\n"));
    ASSERT_TRUE(sim_.write("Aircraft\\Panel\\small.bmp",
                           bmpFile(std::vector<uint32_t>(30 * 40, 0x102030u), 30, 40, 24)));
    ASSERT_TRUE(sim_.write("Aircraft\\Panel\\large.bmp",
                           bmpFile(backgroundPixels(300, 400), 300, 400, 24)));
    TemporaryFolder caller(TemporaryFolder::Aside, "panel-caller");
    ASSERT_TRUE(caller.makeFolder("modules"));
    // The working folder is the caller's, so the relative --png and --log names resolve there
    // while the host runs in the simulator folder.
    const ProgramRun run =
        runPanelHost("panel \"" + sim_.pathOf(PanelFile) + "\" --large --scenario \"" + Scenario +
                         "\" --cycles 1 --png map.png --log calls.txt",
                     caller.path());
    ASSERT_EQ(run.status, 0u) << run.output;
    EXPECT_TRUE(caller.exists("map.png"));
    EXPECT_TRUE(caller.exists("calls.txt"));
    EXPECT_FALSE(sim_.exists("map.png"));
    // Where AI.ck0 appears shows which folder the module ran in.
    EXPECT_TRUE(sim_.exists("modules\\AI.ck0"));
    EXPECT_FALSE(caller.exists("modules\\AI.ck0"));
    std::string log;
    ASSERT_TRUE(caller.read("calls.txt", log));
    // Each logged call names the gauge as module!gauge followed by a blank.
    EXPECT_TRUE(contains(log, "vistrak!vis_trak ")) << log.substr(0, 200);
    const Picture window = readPng(caller, "map.png");
    ASSERT_EQ(window.error, "");
    EXPECT_EQ(window.width, 300);  // the large picture's size
    EXPECT_EQ(window.height, 400);
    // With the window at the picture's own size the bottom-right pixel equals the unscaled
    // background.
    EXPECT_EQ(window.at(299, 399), backgroundPixel(299, 399));
}

// A click at window units reaches the gauge under it at its own pixels.
TEST_F(PanelCommandTest, ClicksAtWindowUnitsReachTheGaugeThere) {
    // kelsard at 0,0 and varimon at 290,10 in a 700 x 400 window.
    ASSERT_TRUE(
        writePanel("[Window00]\nsize_mm=700,400\ngauge00=kelsard!kelsard,0,0\n"
                   "gauge01=varimon!VARIMON,290,10\n"));
    // The click at 360,145 in window units, less varimon's origin 290,10, is 70,135 in varimon's
    // own pixels, the same click given to the alone run below.
    const ProgramRun run = panel("--cycles 1 --click 360,145 --cycles 1 --png page.png");
    ASSERT_EQ(run.status, 0u) << run.output;
    const Picture window = readPng(sim_, "page.png");
    const Picture engine = alone("varimon", "--cycles 1 --click 70,135 --cycles 1");
    // Two cycles with no click; the window must not match it, showing the click reached varimon.
    const Picture firstPage = alone("varimon", "--cycles 2");
    EXPECT_TRUE(drawnAt(window, engine, 290, 10, engine.width, engine.height));
    EXPECT_FALSE(drawnAt(window, firstPage, 290, 10, engine.width, engine.height))
        << "the click changed nothing";
}

// validate --panel: the modules one by one, then the window's gauges together, each finding
// charged to the gauge that made it.
TEST_F(PanelCommandTest, ValidatesTheWindowsGaugesChargingEachFinding) {
    // The same shortened options are passed to both validate runs.
    const std::string quick = "--cycles 2 --drawings 4 --churn 20 --rounds 2";
    ASSERT_TRUE(
        writePanel("[Window00]\nsize_mm=400,300\n"
                   "gauge00=Torvane!Torvane,0,0\ngauge01=kelsard!kelsard,150,0\n"
                   "[Window01]\nsize_mm=400,300\n"
                   "gauge00=kelsard!kelsard,150,0\ngauge01=leakpen!validator_fixture,0,0\n"));
    // Before leakpen.gau is copied in, the run reports Torvane and kelsard as the two modules,
    // both clean, with status 0.
    ProgramRun run =
        runPanelHost("validate --panel \"" + sim_.pathOf(PanelFile) + "\" " + quick, sim_.path());
    EXPECT_EQ(run.status, 0u) << run.output;
    EXPECT_TRUE(contains(run.output, "2 of 2 modules clean")) << run.output;
    EXPECT_TRUE(contains(run.output, "[ok]   Torvane!Torvane: nothing found")) << run.output;
    EXPECT_TRUE(contains(run.output, "[ok]   kelsard!kelsard: nothing found")) << run.output;
    EXPECT_TRUE(contains(run.output, "panelhost validate --panel: clean")) << run.output;

    // Copying the leaking fixture in as leakpen.gau lets window 1 hold it beside kelsard; that run
    // gives status 6, with the leak charged to leakpen while kelsard stays ok.
    ASSERT_TRUE(CopyFileA(
        panelhost::windowsPath(std::string(FIXTURE_DIR) + "/validator_leak_pen.gau").c_str(),
        sim_.pathOf("Gauges\\leakpen.gau").c_str(), FALSE));
    run = runPanelHost("validate --panel \"" + sim_.pathOf(PanelFile) + "\" --window 1 " + quick,
                       sim_.path());
    EXPECT_EQ(run.status, 6u) << run.output;
    EXPECT_TRUE(contains(run.output, "[ok]   kelsard!kelsard: nothing found")) << run.output;
    EXPECT_TRUE(contains(run.output, "[FAIL] leakpen!validator_fixture: ")) << run.output;
    EXPECT_TRUE(contains(run.output, "leaked GDI objects")) << run.output;
}

// The parameter text of a gauge line reaches the version-800 gauge's header as written.
TEST(PanelWindowTest, ParameterTextReachesTheGauge) {
    // Drives the library calls directly, in order: read the panel source, open a window, add its
    // gauges, install, then place them.
    TemporaryFolder sim(TemporaryFolder::Aside, "panel-parameter");
    ASSERT_TRUE(sim.makeFolder("Gauges"));
    ASSERT_TRUE(CopyFileA(panelhost::windowsPath(modulePath("vistrak")).c_str(),
                          sim.pathOf("Gauges\\vistrak.gau").c_str(), FALSE));
    ASSERT_TRUE(sim.write("panel.cfg",
                          "[Window00]\nsize_mm=300,400\n"
                          "gauge00=vistrak!vis_trak, 0, 0, 140, 175,  range=10, labels on  \n"));
    panelhost::PanelSource source;
    std::string error;
    // The Gauges folder beside panel.cfg is found without being named.
    ASSERT_TRUE(panelhost::readPanelSource(sim.pathOf("panel.cfg"), "", source, error)) << error;
    EXPECT_EQ(source.gaugesFolder, sim.pathOf("Gauges"));
    panelhost::PanelWindow window;
    // Fills window from the source with an empty window selector.
    ASSERT_TRUE(panelhost::openWindow(source, "", false, window, error)) << error;
    panelhost::Panel panel;
    // Loadable lines become panel gauges; an empty placeholders list means every line loaded.
    panelhost::addGauges(window, panel);
    ASSERT_EQ(panel.size(), 1u);
    ASSERT_TRUE(window.placeholders.empty());
    panel.install();
    panelhost::placeGauges(window, panel);
    // The loaded gauge's header is read as a version-800 header to see the parameter text it
    // received.
    auto* header = reinterpret_cast<GaugeHeader800*>(panel.gauge(0).gauge());
    ASSERT_NE(header->parameterText, nullptr);
    EXPECT_STREQ(header->parameterText, "range=10, labels on");
    // The rectangle keeps the 140 x 175 written in the line.
    const panelhost::GaugeLine rect = panel.rectangle(0);
    EXPECT_EQ(rect.width, 140);
    EXPECT_EQ(rect.height, 175);
    panel.kill();
    panel.unload();
}

}  // namespace
