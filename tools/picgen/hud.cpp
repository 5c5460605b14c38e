// Head-up readouts: stroked digits 17 x 21 in two colour sets, the vertical-speed sign and the
// black backdrops. The digits are hand-set pixel glyphs with two-pixel strokes and no
// antialiasing: on a head-up display any blend towards the black (transparent) field would
// show as a dark fringe against the sky.
#include <string>

#include "pictures.h"

namespace picgen {

namespace {

constexpr int DigitWidth = 17, DigitHeight = 21;
constexpr int GlyphX = 3, GlyphY = 2;  // glyphs are 11 x 17, at columns 3..13, rows 2..18

constexpr Rgb Set1{252, 126, 0};  // orange
constexpr Rgb Set2{224, 64, 0};   // orange-red
constexpr Rgb Minus{255, 0, 0};

using GlyphRows = const char* [17];

// clang-format off
const GlyphRows Glyphs[9] = {
  {"..#######..", ".#########.", "###.....###", "##.......##", "##.......##", "##.......##",
   "##.......##", "##.......##", "##.......##", "##.......##", "##.......##", "##.......##",
   "##.......##", "##.......##", "###.....###", ".#########.", "..#######.."},   // 0
  {".....##....", "....###....", "...####....", "..##.##....", ".##..##....", ".....##....",
   ".....##....", ".....##....", ".....##....", ".....##....", ".....##....", ".....##....",
   ".....##....", ".....##....", ".....##....", "...######..", "...######.."},   // 1
  {"..#######..", ".#########.", "###.....###", "##.......##", ".........##", ".........##",
   "........###", ".......###.", "......###..", ".....###...", "....###....", "...###.....",
   "..###......", ".###.......", "###........", "###########", "###########"},   // 2
  {"..#######..", ".#########.", "###.....###", "##.......##", ".........##", ".........##",
   "........###", "...######..", "...######..", "........###", ".........##", ".........##",
   ".........##", "##.......##", "###.....###", ".#########.", "..#######.."},   // 3
  {".......##..", "......###..", ".....####..", "....##.##..", "...##..##..", "..##...##..",
   ".##....##..", "##.....##..", "##.....##..", "###########", "###########", ".......##..",
   ".......##..", ".......##..", ".......##..", ".......##..", ".......##.."},   // 4
  {"###########", "###########", "##.........", "##.........", "##.........", "##.........",
   "#########..", "##########.", "........###", ".........##", ".........##", ".........##",
   ".........##", "##.......##", "###.....###", ".#########.", "..#######.."},   // 5
  {"...######..", "..#######..", ".###.......", "###........", "##.........", "##.........",
   "##.######..", "##########.", "###.....###", "##.......##", "##.......##", "##.......##",
   "##.......##", "##.......##", "###.....###", ".#########.", "..#######.."},   // 6
  {"###########", "###########", ".........##", "........###", "........##.", ".......###.",
   ".......##..", "......###..", "......##...", ".....###...", ".....##....", "....###....",
   "....##.....", "....##.....", "....##.....", "....##.....", "....##....."},   // 7
  {"..#######..", ".#########.", "###.....###", "##.......##", "##.......##", "##.......##",
   "###.....###", ".#########.", ".#########.", "###.....###", "##.......##", "##.......##",
   "##.......##", "##.......##", "###.....###", ".#########.", "..#######.."},   // 8
};
// clang-format on

// Whether the glyph of digit d has ink at glyph column x, row y; 9 is 6 turned half round.
bool ink(int d, int x, int y) {
    if (d == 9) return ink(6, 10 - x, 16 - y);
    return Glyphs[d][y][x] == '#';
}

Canvas digit(int d, Rgb colour) {
    Canvas c(DigitWidth, DigitHeight);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 11; ++x)
            if (ink(d, x, y)) c.set(GlyphX + x, GlyphY + y, colour);
    return c;
}

void addDigits(ModulePictures& m, std::uint32_t first, Rgb colour) {
    for (int d = 0; d < 10; ++d)
        m.pictures.push_back({first + 3 * static_cast<std::uint32_t>(d), 8, digit(d, colour)});
}

// Sign pictures: 0 blank, 1 a minus bar in columns 3..13, rows 9..11.
void addSigns(ModulePictures& m, std::uint32_t first) {
    m.pictures.push_back({first, 8, Canvas(DigitWidth, DigitHeight)});
    Canvas minus(DigitWidth, DigitHeight);
    minus.fillRect(3, 9, 11, 3, Minus);
    m.pictures.push_back({first + 3, 8, minus});
}

ModulePictures readout(const std::string& name, int digits) {
    ModulePictures m{name, {}};
    m.pictures.push_back({0x1000, 8, Canvas(digits * DigitWidth, DigitHeight)});
    return m;
}

}  // namespace

std::vector<ModulePictures> hudPictures() {
    std::vector<ModulePictures> out;
    for (const char* name : {"kelmora", "kelbrin"}) {
        ModulePictures m = readout(name, 5);
        addDigits(m, 0x2000, Set1);
        addDigits(m, 0x3000, Set2);
        out.push_back(std::move(m));
    }
    // The vertical-speed readout puts its signs between the digit sets: set 1 digits 0x2000,
    // sign 0x3000; set 2 digits 0x4000, sign 0x5000.
    ModulePictures voss = readout("kelvoss", 5);
    addDigits(voss, 0x2000, Set1);
    addSigns(voss, 0x3000);
    addDigits(voss, 0x4000, Set2);
    addSigns(voss, 0x5000);
    out.push_back(std::move(voss));
    for (const char* name : {"kelsard", "kelnith"}) {
        ModulePictures m = readout(name, 3);
        addDigits(m, 0x2000, Set1);
        addDigits(m, 0x3000, Set2);
        out.push_back(std::move(m));
    }
    return out;
}

}  // namespace picgen
