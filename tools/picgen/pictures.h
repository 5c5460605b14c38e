// The pictures of every gauge module, drawn from code.
//
// One source file per gauge family draws its modules' pictures: markers.cpp (Torvane,
// Brisvane), hud.cpp (kelmora, kelbrin, kelvoss, kelsard, kelnith), engine.cpp (varimon) and
// traffic.cpp (vistrak). Each picture carries its resource id and the bit depth it is stored
// with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

namespace picgen {

struct Picture {
    std::uint32_t id = 0;
    int bitsPerPixel = 8;  // 8 (256-colour palette) or 24
    Canvas image;
};

struct ModulePictures {
    std::string module;  // the module's name, also the name of its picture folder
    std::vector<Picture> pictures;
};

std::vector<ModulePictures> markerPictures();
std::vector<ModulePictures> hudPictures();
std::vector<ModulePictures> enginePictures();
std::vector<ModulePictures> trafficPictures();

std::vector<ModulePictures> allPictures();

}  // namespace picgen

namespace picgen {

// Places fixed by the drawings that the tests check pictures against.
struct Rect {
    int x, y, w, h;
};

// The three lamp windows of the Brisvane strip, left to right (O, M, I).
std::vector<Rect> brisvaneWindows();

}  // namespace picgen
