// Traffic map: the 280 x 350 face (map field, text panel, control strip), the map surface and
// the two lamp pictures.
//
// The face is laid out under the gauge's own elements: the three text lines, the key captions
// and the lamp captions are strings the host draws at fixed boxes, so the face shows each
// string's background colour under its box, a key cap under each key area and a socket
// around each lamp.
#include "font.h"
#include "pictures.h"

namespace picgen {

namespace {

constexpr int FaceWidth = 280, FaceHeight = 350;
constexpr int MapRows = 280;

constexpr Rgb TextPanel{92, 92, 92};        // background of the three text lines (0x5C5C5C)
constexpr Rgb CaptionPanel{192, 192, 192};  // background of the lamp captions (0xC0C0C0)
constexpr Rgb Strip{138, 138, 142};
constexpr Rgb Ink{24, 24, 24};
constexpr Rgb Socket{58, 58, 58};
constexpr Rgb LampRim{140, 140, 140};

// Lamp positions (top left of the 6 x 6 lamp pictures), two columns of three.
constexpr int LampX[2] = {203, 264};
constexpr int LampY[3] = {326, 334, 342};

void key(Canvas& c, int x, int y, int w, int h, Rgb cap) {
    c.fillRect(x, y, w, h, cap);
    c.bevel(x, y, w, h, mix(cap, Rgb{255, 255, 255}, 0.55), scaled(cap, 0.45));
}

Canvas lamp(Rgb dot) {
    Canvas c(6, 6, LampRim);
    const Rgb corner = mix(LampRim, Socket, 0.5);
    for (int x : {0, 5})
        for (int y : {0, 5}) c.set(x, y, corner);
    c.fillRect(1, 1, 4, 4, dot);
    const Rgb soft = mix(dot, LampRim, 0.5);
    for (int x : {1, 4})
        for (int y : {1, 4}) c.set(x, y, soft);
    return c;
}

Canvas face() {
    Canvas c(FaceWidth, FaceHeight);  // the map field, rows 0..279, stays black

    // Text panel behind the three lines about the selected aircraft.
    c.fillRect(0, MapRows, FaceWidth, 44, TextPanel);
    c.fillRect(0, MapRows, FaceWidth, 1, Rgb{150, 150, 150});
    c.fillRect(0, 323, FaceWidth, 1, Rgb{40, 40, 40});
    // Faint rules between the lines (the lines' boxes cover rows 282-292, 296-306, 311-321).
    c.fillRect(4, 294, FaceWidth - 8, 1, Rgb{80, 80, 80});
    c.fillRect(4, 309, FaceWidth - 8, 1, Rgb{80, 80, 80});

    // Control strip.
    c.fillRect(0, 324, FaceWidth, FaceHeight - 324, Strip);
    c.fillRect(0, 324, FaceWidth, 1, Rgb{176, 176, 180});

    // Map range: label over the minus and plus keys.
    drawTextCentred(c, tinyFont(), 22, 327, "MAP RANGE", Ink);
    key(c, 2, 336, 16, 12, Rgb{200, 200, 200});
    c.fillRect(7, 341, 6, 2, Ink);
    key(c, 26, 336, 16, 12, Rgb{200, 200, 200});
    c.fillRect(31, 341, 6, 2, Ink);
    c.fillRect(33, 339, 2, 6, Ink);

    // JUMP, FOLLOW and PPOS keys; their captions come from the gauge, on each key's colour.
    key(c, 52, 325, 38, 9, TextPanel);
    key(c, 52, 338, 38, 9, CaptionPanel);
    key(c, 96, 329, 36, 15, CaptionPanel);

    // Lamp captions and the two columns of lamp sockets.
    c.fillRect(133, 325, 145, 25, CaptionPanel);
    c.bevel(133, 325, 145, 25, Rgb{110, 110, 112}, Rgb{226, 226, 226});
    const Canvas off = lamp(Rgb{255, 255, 255});
    for (int lx : LampX)
        for (int ly : LampY) {
            c.frameRect(lx - 1, ly - 1, 8, 8, Socket);
            for (int y = 0; y < 6; ++y)
                for (int x = 0; x < 6; ++x) c.set(lx + x, ly + y, off.at(x, y));
        }
    return c;
}

}  // namespace

std::vector<ModulePictures> trafficPictures() {
    ModulePictures m{"vistrak", {}};
    m.pictures.push_back({0x1000, 24, face()});
    m.pictures.push_back({0x1200, 8, Canvas(MapRows, MapRows)});
    m.pictures.push_back({0x1400, 24, lamp(Rgb{255, 255, 255})});
    m.pictures.push_back({0x1401, 24, lamp(Rgb{0, 255, 0})});
    return {m};
}

}  // namespace picgen
