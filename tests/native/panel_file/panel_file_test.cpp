// The panel file reader: every way panel builders write the file, the problems it reports with
// their lines, and its bounds.
#include "panel_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using panelfile::Diagnostic;
using panelfile::PanelFile;
using panelfile::readPanelFile;

namespace {

// An absent value prints as '-', so a gauge with no size reads '-x-' and a size without a height
// reads '720,-'.
std::string optionalText(const std::optional<int>& value) {
    return value ? std::to_string(*value) : "-";
}

// The whole reading in a few lines, so that each case states everything it expects:
//   window 0 @2 'title'@5 file='a.bmp'@3 file_1024=''@0 size=720,-@4 color=-@0
//   gauge00@6 #0 'vistrak'!'vis_trak' 0,0 280x350 param=''
std::string described(const PanelFile& panel) {
    // Each window gives one line of its fields, each followed by @ and the line it came from, then
    // one indented line per gauge in stored order. A key that never appeared shows @0. A key that
    // appeared but was refused keeps its line with an empty or '-' value, as the ZeroSize and
    // EmptyFileName rows show.
    std::ostringstream out;
    for (const auto& window : panel.windows) {
        out << "window " << window.number << " @" << window.line << " '" << window.title << "'@"
            << window.titleLine << " file='" << window.file << "'@" << window.fileLine
            << " file_1024='" << window.file1024 << "'@" << window.file1024Line << " size=";
        // sizeMm absent prints 'size=-'; present, it always has a width and may lack a height.
        if (window.sizeMm) {
            out << window.sizeMm->widthUnits << "," << optionalText(window.sizeMm->heightUnits);
        } else {
            out << "-";
        }
        out << "@" << window.sizeMmLine << " color=";
        if (window.backgroundColor) {
            char hex[16];
            // Six upper-case hex digits, red first: 255,128,0 prints FF8000 and 10,20,30 prints
            // 0A141E.
            std::snprintf(hex, sizeof hex, "%06X", *window.backgroundColor);
            out << hex;
        } else {
            out << "-";
        }
        out << "@" << window.backgroundColorLine << "\n";
        for (const auto& gauge : window.gauges) {
            out << "  " << gauge.key << "@" << gauge.line << " #" << gauge.number << " '"
                << gauge.module << "'!'" << gauge.gaugeName << "' " << gauge.xUnits << ","
                << gauge.yUnits << " " << optionalText(gauge.widthUnits) << "x"
                << optionalText(gauge.heightUnits) << " param='" << gauge.parameter << "'\n";
        }
    }
    return out.str();
}

// One 'line N: text' row per diagnostic in stored order; no diagnostics give the empty string that
// ReadsAsWritten requires.
std::string diagnosticsOf(const PanelFile& panel) {
    std::string out;
    for (const auto& diagnostic : panel.diagnostics) {
        out += "line " + std::to_string(diagnostic.line) + ": " + diagnostic.text + "\n";
    }
    return out;
}

struct ReadCase {
    const char* name;
    std::string text;
    // The whole described() text, window lines and gauge lines alike, so that a field read wrongly
    // or an extra gauge fails the case.
    std::string expected;  // described()
};

// gtest calls this to print a failing case by its name instead of its file text.
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

class WaysOfWriting : public testing::TestWithParam<ReadCase> {};

// Every row must read without a single diagnostic: these are all ways the file is written.
TEST_P(WaysOfWriting, ReadsAsWritten) {
    const ReadCase& c = GetParam();
    // The file name passed here plays no part in described() or diagnosticsOf().
    const PanelFile panel = readPanelFile(c.text, "panel.cfg");
    EXPECT_EQ(described(panel), c.expected);
    // Any diagnostic fails these rows, since each is a valid way of writing the file.
    EXPECT_EQ(diagnosticsOf(panel), "");
}

const std::string OneGauge = "  gauge00@3 #0 'm'!'g' 1,2 -x- param=''\n";

// NotesOnlyAfterABlank shows that '//' only starts a note after a blank, so 'pics//back.bmp' stays
// whole. In ParameterTextAfterEachForm, the first field after y that is not a number starts the
// parameter and keeps its commas ('mode=3, B'). An empty width field leaves no size and the '7'
// after it becomes the parameter. A trailing comma gives an empty parameter.
// WindowsInFileOrderTitlesLast keeps windows 2, 0, 1 in file order, with titles that come later
// still attached.
INSTANTIATE_TEST_SUITE_P(
    PanelFile, WaysOfWriting,
    testing::Values(
        ReadCase{"LineFeeds", "[Window00]\nsize_mm=720,470\ngauge00=m!g, 1, 2\n",
                 "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=720,470@2 color=-@0\n" + OneGauge},
        ReadCase{"CarriageReturnLineFeeds",
                 "[Window00]\r\nsize_mm=720,470\r\ngauge00=m!g, 1, 2\r\n",
                 "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=720,470@2 color=-@0\n" + OneGauge},
        ReadCase{"CarriageReturnsAlone", "[Window00]\rsize_mm=720,470\rgauge00=m!g, 1, 2",
                 "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=720,470@2 color=-@0\n" + OneGauge},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[Window00]\nsize_mm=720,470\ngauge00=m!g,1,2",
                 "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=720,470@2 color=-@0\n" + OneGauge},
        ReadCase{"KeysAndSectionsInAnyCase",
                 "[WINDOW TITLES]\nwINDOW00=Main\n[wInDoW00]\nFILE=a.bmp\nFile_1024=b.bmp\n"
                 "SIZE_MM=10\nBackground_Color=1,2,3\nGAUGE00=m!g,1,2\n",
                 "window 0 @3 'Main'@2 file='a.bmp'@4 file_1024='b.bmp'@5 size=10,-@6 "
                 "color=010203@7\n  GAUGE00@8 #0 'm'!'g' 1,2 -x- param=''\n"},
        ReadCase{"NotesAndBlankLines",
                 "// heading note\n; another\n\n[Window00] // the main window\n"
                 "  // indented note\n\t; tabbed note\n\nsize_mm=720 // only the width\n"
                 "gauge00=m!g, 1, 2 // the clock\n",
                 "window 0 @4 ''@0 file=''@0 file_1024=''@0 size=720,-@8 color=-@0\n"
                 "  gauge00@9 #0 'm'!'g' 1,2 -x- param=''\n"},
        ReadCase{"BlanksAndTabsAroundEverything",
                 "  [ Window00 ]  \n\tsize_mm\t=\t1036,  308 \n gauge00 = m ! g ,\t1036,  308 "
                 ",271 \t\n",
                 "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=1036,308@2 color=-@0\n"
                 "  gauge00@3 #0 'm'!'g' 1036,308 271x- param=''\n"},
        ReadCase{"FileNamesWithBlanks",
                 "[Window00]\nfile= My Panel Back.bmp  \t\nfile_1024=Big Back (1024).bmp \n",
                 "window 0 @1 ''@0 file='My Panel Back.bmp'@2 file_1024='Big Back (1024).bmp'@3 "
                 "size=-@0 color=-@0\n"},
        ReadCase{"NotesOnlyAfterABlank", "[Window00]\nfile=pics//back.bmp // the day picture\n",
                 "window 0 @1 ''@0 file='pics//back.bmp'@2 file_1024=''@0 size=-@0 color=-@0\n"},
        ReadCase{"BackgroundColourWithoutPicture",
                 "[Window00]\nsize_mm=100,50\nbackground_color= 255 , 128,0\n",
                 "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=100,50@2 color=FF8000@3\n"},
        ReadCase{"GaugeWithTwoThreeAndFourNumbers",
                 "[Window00]\ngauge00=a!one,1,2\ngauge01=b!two,3,4,50\ngauge02=c!three,5,6,70,80\n",
                 "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"
                 "  gauge00@2 #0 'a'!'one' 1,2 -x- param=''\n"
                 "  gauge01@3 #1 'b'!'two' 3,4 50x- param=''\n"
                 "  gauge02@4 #2 'c'!'three' 5,6 70x80 param=''\n"},
        ReadCase{"ParameterTextAfterEachForm",
                 "[Window00]\ngauge00=a!g,1,2, mode=3, B\ngauge01=a!g,1,2,50,Left side\n"
                 "gauge02=a!g,1,2,50,60, x,y ,z \ngauge03=a!g,1,2,,7\ngauge04=a!g,1,2,50,60,\n",
                 "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"
                 "  gauge00@2 #0 'a'!'g' 1,2 -x- param='mode=3, B'\n"
                 "  gauge01@3 #1 'a'!'g' 1,2 50x- param='Left side'\n"
                 "  gauge02@4 #2 'a'!'g' 1,2 50x60 param='x,y ,z'\n"
                 "  gauge03@5 #3 'a'!'g' 1,2 -x- param='7'\n"
                 "  gauge04@6 #4 'a'!'g' 1,2 50x60 param=''\n"},
        ReadCase{"GaugeNamesWithBlanksAndDots",
                 "[Window00]\ngauge00=Brisvane!SDK.Magnetos, 428,330\n"
                 "gauge01=my gauges!Clock Face 2, -10, -20\n",
                 "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"
                 "  gauge00@2 #0 'Brisvane'!'SDK.Magnetos' 428,330 -x- param=''\n"
                 "  gauge01@3 #1 'my gauges'!'Clock Face 2' -10,-20 -x- param=''\n"},
        // A module of one gauge is named without '!': its first gauge is drawn.
        ReadCase{"GaugeWithoutGaugeName", "[Window00]\ngauge00=oldclock, 1, 2\n",
                 "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"
                 "  gauge00@2 #0 'oldclock'!'' 1,2 -x- param=''\n"},
        ReadCase{"OtherSectionsAndKeysReadPast",
                 "[Window Titles]\nWindow00=Main\n[Vcockpit01]\nfile=vc.bmp\ngauge00=x!y,1,2\n"
                 "[Views]\nanything at all\n[Window00]\nposition=0\nvisible=1\nident=MAIN_PANEL\n"
                 "zorder=3\nwindow_size_ratio=1.0\ngauge00=m!g,1,2\n[Default View]\nX=0\n",
                 "window 0 @8 'Main'@2 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"
                 "  gauge00@14 #0 'm'!'g' 1,2 -x- param=''\n"},
        ReadCase{"WindowsInFileOrderTitlesLast",
                 "[Window02]\ngauge07=m!g,1,2\n[Window00]\n[Window01]\n[Window Titles]\n"
                 "Window00=Main panel\nWindow02= Radio stack \n",
                 "window 2 @1 'Radio stack'@7 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"
                 "  gauge07@2 #7 'm'!'g' 1,2 -x- param=''\n"
                 "window 0 @3 'Main panel'@6 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"
                 "window 1 @4 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"},
        ReadCase{"GaugesInFileOrderNotNumberOrder",
                 "[Window00]\ngauge10=m!a,1,2\ngauge2=m!b,1,2\ngauge05=m!c,1,2\n",
                 "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"
                 "  gauge10@2 #10 'm'!'a' 1,2 -x- param=''\n"
                 "  gauge2@3 #2 'm'!'b' 1,2 -x- param=''\n"
                 "  gauge05@4 #5 'm'!'c' 1,2 -x- param=''\n"},
        ReadCase{"NoFinalLineEnd", "[Window00]\ngauge00=m!g,1,2",
                 "window 0 @1 ''@0 file=''@0 "
                 "file_1024=''@0 size=-@0 "
                 "color=-@0\n  gauge00@2 #0 "
                 "'m'!'g' 1,2 -x- param=''\n"},
        ReadCase{"EmptyFile", "", ""}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

struct ProblemCase {
    const char* name;
    std::string text;
    // The line the single diagnostic must name; 0 marks a problem with the whole file, as in the
    // Utf16 row.
    int line;
    std::string phrase;    // the diagnostic on that line holds this text
    // Everything read despite the problem, so each row also shows what is dropped and what is
    // kept.
    std::string expected;  // described(): what is kept
};

void PrintTo(const ProblemCase& c, std::ostream* out) { *out << c.name; }

class Problems : public testing::TestWithParam<ProblemCase> {};

// Each row has exactly one problem; it is reported on its line and the rest of the file is kept.
TEST_P(Problems, ReportedOnTheirLineAndTheRestKept) {
    const ProblemCase& c = GetParam();
    const PanelFile panel = readPanelFile(c.text, "panel.cfg");
    // ASSERT first so that diagnostics[0] below exists. A wrong count prints every diagnostic.
    ASSERT_EQ(panel.diagnostics.size(), 1u) << diagnosticsOf(panel);
    EXPECT_EQ(panel.diagnostics[0].line, c.line);
    EXPECT_NE(panel.diagnostics[0].text.find(c.phrase), std::string::npos)
        << panel.diagnostics[0].text;
    EXPECT_EQ(described(panel), c.expected);
}

const std::string Window0 = "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@0\n";
const std::string Kept = "  gauge09@3 #9 'k'!'kept' 5,6 -x- param=''\n";
const std::string KeptOnLine2 = "  gauge09@2 #9 'k'!'kept' 5,6 -x- param=''\n";

INSTANTIATE_TEST_SUITE_P(
    PanelFile, Problems,
    testing::Values(
        ProblemCase{"GaugeWithoutCoordinates", "[Window00]\ngauge03=m!g\ngauge09=k!kept,5,6\n", 2,
                    "gauge03 needs x and y after the gauge name", Window0 + Kept},
        ProblemCase{"GaugeWithXOnly", "[Window00]\ngauge03=m!g, 10\ngauge09=k!kept,5,6\n", 2,
                    "gauge03 needs x and y after the gauge name", Window0 + Kept},
        ProblemCase{"GaugeWithEmptyY", "[Window00]\ngauge03=m!g, 10, ,4\ngauge09=k!kept,5,6\n", 2,
                    "gauge03 needs x and y after the gauge name", Window0 + Kept},
        ProblemCase{"GaugeXNotANumber", "[Window00]\ngauge03=m!g, left, 4\ngauge09=k!kept,5,6\n", 2,
                    "gauge03 x 'left' is not a number", Window0 + Kept},
        ProblemCase{"GaugeYBeyondRange",
                    "[Window00]\ngauge03=m!g, 1, 99999999999999999999\ngauge09=k!kept,5,6\n", 2,
                    "gauge03 y '99999999999999999999' is beyond +-1000000", Window0 + Kept},
        ProblemCase{"GaugeWithoutModule", "[Window00]\ngauge03= !g, 1, 2\ngauge09=k!kept,5,6\n", 2,
                    "gauge03 names no module", Window0 + Kept},
        ProblemCase{"GaugeNumberTooLarge", "[Window00]\ngauge10000=m!g,1,2\ngauge09=k!kept,5,6\n",
                    2, "gauge numbers go up to 9999", Window0 + Kept},
        // Numbers with text after them: the number is used, the text reported.
        ProblemCase{"XWithJunk", "[Window00]\ngauge09=k!kept, 5px, 6\n", 2,
                    "gauge09 x '5px': 'px' after the number is read past; 5 is used",
                    Window0 + KeptOnLine2},
        ProblemCase{"DecimalY", "[Window00]\ngauge09=k!kept, 5, 6.75\n", 2,
                    "gauge09 y '6.75': '.75' after the number is read past; 6 is used",
                    Window0 + KeptOnLine2},
        ProblemCase{"WidthWithJunk", "[Window00]\ngauge00=m!g,1,2,30mm,40\n", 2,
                    "gauge00 width '30mm': 'mm' after the number is read past; 30 is used",
                    Window0 + "  gauge00@2 #0 'm'!'g' 1,2 30x40 param=''\n"},
        // A width or height that is no size: the gauge keeps its own size or proportions.
        ProblemCase{"ZeroWidth", "[Window00]\ngauge00=m!g,1,2,0,40\n", 2,
                    "gauge00 width '0' is not a size from 1 to 1000000; the gauge's own size",
                    Window0 + "  gauge00@2 #0 'm'!'g' 1,2 -x- param=''\n"},
        ProblemCase{"NegativeHeight", "[Window00]\ngauge00=m!g,1,2,30,-4\n", 2,
                    "gauge00 height '-4' is not a size from 1 to 1000000; the gauge's proportions",
                    Window0 + "  gauge00@2 #0 'm'!'g' 1,2 30x- param=''\n"},
        ProblemCase{
            "DuplicatedGauge",
            "[Window00]\ngauge09=k!kept,5,6\nGauge9=m!other,1,2\n[Window01]\ngauge09=k!g,1,2"
            "\n",
            3, "Gauge9 appears again in this window (first at line 2)",
            Window0 + "  gauge09@2 #9 'k'!'kept' 5,6 -x- param=''\n" +
                "window 1 @4 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"
                "  gauge09@5 #9 'k'!'g' 1,2 -x- param=''\n"},
        ProblemCase{"LineWithoutEquals", "[Window00]\nvisible\ngauge09=k!kept,5,6\n", 2,
                    "'visible' is not a key=value line", Window0 + Kept},
        ProblemCase{"LineWithoutKey", "[Window00]\n=3\ngauge09=k!kept,5,6\n", 2,
                    "'=3' has no key before '='", Window0 + Kept},
        ProblemCase{"DuplicatedWindow",
                    "[Window00]\nsize_mm=10\n[Window00]\ngauge03=m!g,1,2\n[Window01]\n", 3,
                    "[Window00] appears again (first at line 1); this one is read past",
                    "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=10,-@2 color=-@0\n"
                    "window 1 @5 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"},
        ProblemCase{"DuplicatedSizeFirstWins", "[Window00]\nsize_mm=10,20\nsize_mm=30,40\n", 3,
                    "size_mm appears again in [Window00] (first at line 2)",
                    "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=10,20@2 color=-@0\n"},
        ProblemCase{"DuplicatedFile", "[Window00]\nfile=a.bmp\nFILE=b.bmp\n", 3,
                    "FILE appears again in [Window00] (first at line 2)",
                    "window 0 @1 ''@0 file='a.bmp'@2 file_1024=''@0 size=-@0 color=-@0\n"},
        ProblemCase{"EmptyFileName", "[Window00]\nfile= // none yet\n", 2, "file= names no file",
                    "window 0 @1 ''@0 file=''@2 file_1024=''@0 size=-@0 color=-@0\n"},
        ProblemCase{"ZeroSize", "[Window00]\nsize_mm=0,20\n", 2,
                    "size_mm width 0 is not a size; size_mm is read past",
                    "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=-@2 color=-@0\n"},
        ProblemCase{"NegativeSizeHeight", "[Window00]\nsize_mm=100,-20\n", 2,
                    "size_mm height '-20' is not a size from 1 to 1000000; the picture's",
                    "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=100,-@2 color=-@0\n"},
        ProblemCase{"SizeWithThreeNumbers", "[Window00]\nsize_mm=100,20,5\n", 2,
                    "size_mm takes a width and a height; '5' after them is read past",
                    "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=100,20@2 color=-@0\n"},
        ProblemCase{"SizeNotANumber", "[Window00]\nsize_mm=wide\n", 2,
                    "size_mm width 'wide' is not a number",
                    "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=-@2 color=-@0\n"},
        ProblemCase{"ColourBeyond255", "[Window00]\nbackground_color=0,256,0\n", 2,
                    "background_color needs red, green and blue from 0 to 255; green is '256'",
                    "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@2\n"},
        ProblemCase{"ColourWithoutBlue", "[Window00]\nbackground_color=10,20\n", 2,
                    "blue is missing",
                    "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@2\n"},
        ProblemCase{"ColourWithFourNumbers", "[Window00]\nbackground_color=10,20,30,40\n", 2,
                    "background_color takes three numbers; '40' after them is read past",
                    "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=-@0 color=0A141E@2\n"},
        ProblemCase{"SectionWithoutBracket",
                    "[Window00]\ngauge09=k!kept,5,6\n[Window01\ngauge00=m!g,1,2\n", 3,
                    "the section header '[Window01' has no ']'", Window0 + KeptOnLine2},
        ProblemCase{"TextAfterSectionHeader", "[Window00] extra\ngauge09=k!kept,5,6\n", 1,
                    "'extra' after the section header is read past",
                    "window 0 @1 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"
                    "  gauge09@2 #9 'k'!'kept' 5,6 -x- param=''\n"},
        ProblemCase{"WindowSectionWithoutNumber",
                    "[Window00]\ngauge09=k!kept,5,6\n[Window1a]\ngauge00=m!g,1,2\n", 3,
                    "[Window1a] is not a window section ([WindowNN])", Window0 + KeptOnLine2},
        ProblemCase{"WindowNumberTooLarge",
                    "[Window00]\ngauge09=k!kept,5,6\n[Window12345]\ngauge00=m!g,1,2\n", 3,
                    "[Window12345]: window numbers go up to 9999", Window0 + KeptOnLine2},
        ProblemCase{"TitleWithoutWindow",
                    "[Window Titles]\nWindow00=Main\nWindow05=Radios\n"
                    "[Window00]\n",
                    3, "Window05 has a title but no [Window05] section is read",
                    "window 0 @4 'Main'@2 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"},
        ProblemCase{"TitleKeyNotAWindow", "[Window Titles]\nMain=Main panel\n[Window00]\n", 2,
                    "'Main' in [Window Titles] is not a window key (WindowNN)",
                    "window 0 @3 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"},
        ProblemCase{"TitleTwice", "[Window Titles]\nWindow00=Main\nwindow0=Other\n[Window00]\n", 3,
                    "window0 has a title already (line 2)",
                    "window 0 @4 'Main'@2 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"},
        ProblemCase{"TitlesSectionTwice",
                    "[Window Titles]\nWindow00=Main\n[Window Titles]\nWindow00=Other\n[Window00]\n",
                    3, "[Window Titles] appears again",
                    "window 0 @5 'Main'@2 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"},
        ProblemCase{"TextBeforeFirstSection",
                    "stray words\nmore = stray\n[Window00]\ngauge09=k!kept,5,6\n", 1,
                    "'stray words' stands before the first section",
                    "window 0 @3 ''@0 file=''@0 file_1024=''@0 size=-@0 color=-@0\n"
                    "  gauge09@4 #9 'k'!'kept' 5,6 -x- param=''\n"},
        ProblemCase{
            "NulByte",
            "[Window00]\ngauge00=m!g,1,2" + std::string(1, '\0') + ",3\ngauge09=k!kept,5,6\n", 2,
            "the line holds a NUL byte", Window0 + Kept},
        ProblemCase{"Utf16", "\xFF\xFE[\0W\0", 0, "the file is written in UTF-16", ""}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return std::string(info.param.name); });

TEST(PanelFile, ReleaseSampleReadsWhole) {
    // SAMPLE_PANEL_FILE comes from the build. Reading it as binary hands its line ends and bytes
    // to the reader unchanged.
    std::ifstream file(SAMPLE_PANEL_FILE, std::ios::binary);
    ASSERT_TRUE(file) << SAMPLE_PANEL_FILE;
    // The istreambuf_iterator pair reads the stream to its end into one string.
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    const PanelFile panel = readPanelFile(bytes, "panel.cfg.sample");
    EXPECT_EQ(diagnosticsOf(panel), "");
    ASSERT_EQ(panel.windows.size(), 1u);
    const auto& window = panel.windows[0];
    EXPECT_EQ(window.title, "Traffic and engines");
    ASSERT_TRUE(window.sizeMm);
    EXPECT_EQ(window.sizeMm->widthUnits, 720);
    // heightUnits is an optional; EXPECT_EQ compares the value it holds with 470.
    EXPECT_EQ(window.sizeMm->heightUnits, 470);
    // Each gauge as 'module!gauge x,y widthxheight', in file order; every sample gauge gives both
    // a width and a height.
    const char* const expected[] = {
        "vistrak!vis_trak 0,0 280x350",    "varimon!VARIMON 290,0 326x321",
        "Torvane!Torvane 290,330 128x128", "Brisvane!SDK.Magnetos 428,330 128x55",
        "kelmora!kelmora 626,0 85x21",     "kelbrin!kelbrin 626,31 85x21",
        "kelvoss!kelvoss 626,62 85x21",    "kelsard!kelsard 626,93 51x21",
        "kelnith!kelnith 626,124 51x21",
    };
    ASSERT_EQ(window.gauges.size(), std::size(expected));
    for (size_t i = 0; i < window.gauges.size(); ++i) {
        const auto& gauge = window.gauges[i];
        EXPECT_EQ(gauge.module + "!" + gauge.gaugeName + " " + std::to_string(gauge.xUnits) + "," +
                      std::to_string(gauge.yUnits) + " " + optionalText(gauge.widthUnits) + "x" +
                      optionalText(gauge.heightUnits),
                  expected[i])
            << gauge.key;
        // No sample gauge has parameter text.
        EXPECT_EQ(gauge.parameter, "") << gauge.key;
    }
}

TEST(PanelFile, DiagnosticsNameFileAndLine) {
    // A diagnostic with a line names the file, then 'line N', then the text.
    EXPECT_EQ(panelfile::formatDiagnostic("panel.cfg", {12, "gauge03 needs x and y"}),
              "panel.cfg: line 12: gauge03 needs x and y");
    EXPECT_EQ(panelfile::formatDiagnostic("a b/panel.cfg", {0, "the file is too large"}),
              "a b/panel.cfg: the file is too large");
}

TEST(PanelFile, DiagnosticsComeInLineOrder) {
    // The title's problem is found only at the end of the file, yet listed by its line.
    const PanelFile panel = readPanelFile(
        "[Window Titles]\nWindow07=Lost\n[Window00]\nvisible\ngauge00=m!g\n", "panel.cfg");
    ASSERT_EQ(panel.diagnostics.size(), 3u) << diagnosticsOf(panel);
    EXPECT_EQ(panel.diagnostics[0].line, 2);
    EXPECT_EQ(panel.diagnostics[1].line, 4);
    EXPECT_EQ(panel.diagnostics[2].line, 5);
}

// ---- Bounds: each reported once, the part within them kept.

std::string repeated(const std::string& line, size_t times) {
    // Concatenates line times; zero times gives the empty string.
    std::string out;
    for (size_t i = 0; i < times; ++i) out += line;
    return out;
}

TEST(PanelFileBounds, OnlyTheFirstMebibytesAreRead) {
    std::string text = "[Window00]\ngauge00=m!g,1,2\n";
    // Each note is 1004 bytes: '// ', 1000 letters and a line end.
    const std::string note = "// " + std::string(1000, 'n') + "\n";
    while (text.size() + note.size() + 10 <= panelfile::MaxFileBytes) text += note;
    // The last note ends 5 bytes before the bound, so the next line is cut by it.
    text += "//" + std::string(panelfile::MaxFileBytes - text.size() - 8, 'n') + "\n";
    // The loop stops with between 10 and 1013 bytes left below the bound. The final note of (left
    // - 8) letters plus '//' and its line end brings the text to 5 bytes short of MaxFileBytes.
    ASSERT_EQ(text.size(), panelfile::MaxFileBytes - 5);
    // Only 'gauge' of this 18-byte line fits below the bound; the rest and gauge02 lie beyond it.
    text += "gauge01=m!cut,1,2\n";
    text += "gauge02=m!beyond,1,2\n";
    const PanelFile panel = readPanelFile(text, "big.cfg");
    ASSERT_EQ(panel.windows.size(), 1u);
    // Neither the cut gauge01 nor gauge02 is read, and the cut line makes no diagnostic of its
    // own.
    ASSERT_EQ(panel.windows[0].gauges.size(), 1u);
    EXPECT_EQ(panel.windows[0].gauges[0].key, "gauge00");
    ASSERT_EQ(panel.diagnostics.size(), 1u) << diagnosticsOf(panel);
    EXPECT_EQ(panel.diagnostics[0].line, 0);
    EXPECT_EQ(panel.diagnostics[0].text,
              "the file is larger than 4 MiB; only its first 4 MiB are read");
}

TEST(PanelFileBounds, LongLinesAreReadPast) {
    // A line of exactly MaxLineBytes bytes is still read: 15 bytes of gauge text padded with
    // blanks.
    const std::string padded = "gauge00=m!g,1,2" + std::string(panelfile::MaxLineBytes - 15, ' ');
    ASSERT_EQ(padded.size(), panelfile::MaxLineBytes);
    const PanelFile panel =
        readPanelFile("[Window00]\n" + padded + "\ngauge01=m!g,1,2" +
                          std::string(panelfile::MaxLineBytes, ' ') + "\r\ngauge02=m!g,1,2\n",
                      "panel.cfg");
    ASSERT_EQ(panel.windows.size(), 1u);
    ASSERT_EQ(panel.windows[0].gauges.size(), 2u);
    EXPECT_EQ(panel.windows[0].gauges[0].key, "gauge00");
    EXPECT_EQ(panel.windows[0].gauges[1].key, "gauge02");
    EXPECT_EQ(panel.windows[0].gauges[1].line, 4);
    ASSERT_EQ(panel.diagnostics.size(), 1u) << diagnosticsOf(panel);
    EXPECT_EQ(panel.diagnostics[0].line, 3);
    EXPECT_NE(panel.diagnostics[0].text.find("longer than 4096"), std::string::npos);
}

TEST(PanelFileBounds, WindowsBeyondTheLimitAreReportedOnce) {
    std::string text;
    for (size_t i = 0; i < panelfile::MaxWindows + 10; ++i) {
        text += "[Window" + std::to_string(i) + "]\ngauge00=m!g,1,2\n";
    }
    const PanelFile panel = readPanelFile(text, "panel.cfg");
    ASSERT_EQ(panel.windows.size(), panelfile::MaxWindows);
    // The first 64 windows, 0 to 63, are kept whole with their gauges.
    EXPECT_EQ(panel.windows.back().number, 63);
    EXPECT_EQ(panel.windows.back().gauges.size(), 1u);
    ASSERT_EQ(panel.diagnostics.size(), 1u) << diagnosticsOf(panel);
    EXPECT_EQ(panel.diagnostics[0].line, 129);
    EXPECT_EQ(panel.diagnostics[0].text,
              "more than 64 windows: [Window64] and the windows after it are read past");
}

TEST(PanelFileBounds, GaugesBeyondTheLimitAreReportedOncePerWindow) {
    std::string text;
    for (int window = 0; window < 2; ++window) {
        text += "[Window0" + std::to_string(window) + "]\n";
        for (size_t i = 0; i < panelfile::MaxGaugesPerWindow + 20; ++i) {
            // Gauges 0 to 275 per window: 276 gauge lines after each section line, so each
            // window's block is 277 lines.
            text += "gauge" + std::to_string(i) + "=m!g,1,2\n";
        }
    }
    const PanelFile panel = readPanelFile(text, "panel.cfg");
    ASSERT_EQ(panel.windows.size(), 2u);
    for (const auto& window : panel.windows) {
        EXPECT_EQ(window.gauges.size(), panelfile::MaxGaugesPerWindow) << window.number;
        // The first 256 gauges, gauge0 to gauge255, are kept in each window.
        EXPECT_EQ(window.gauges.back().key, "gauge255") << window.number;
    }
    ASSERT_EQ(panel.diagnostics.size(), 2u) << diagnosticsOf(panel);
    EXPECT_EQ(panel.diagnostics[0].line, 258);
    EXPECT_EQ(panel.diagnostics[0].text,
              "more than 256 gauges in this window: gauge256 and the gauge lines after it are "
              "read past");
    EXPECT_EQ(panel.diagnostics[1].line, 258 + 277);
}

TEST(PanelFileBounds, ProblemsBeyondTheLimitAreCounted) {
    const PanelFile panel =
        readPanelFile("[Window00]\n" + repeated("junk\n", 500) + "gauge00=m!g,1,2\n", "x.cfg");
    ASSERT_EQ(panel.diagnostics.size(), panelfile::MaxDiagnostics + 1);
    EXPECT_EQ(panel.diagnostics[panelfile::MaxDiagnostics - 1].line, 201);
    EXPECT_EQ(panel.diagnostics.back().line, 0);
    EXPECT_EQ(panel.diagnostics.back().text, "300 more problems are not listed");
    ASSERT_EQ(panel.windows.size(), 1u);
    // Problems beyond the limit still do not stop reading: the gauge after them is kept.
    EXPECT_EQ(panel.windows[0].gauges.size(), 1u);
}

}  // namespace
