// PNG pictures of the last drawing, written with stb_image_write.
#define STB_IMAGE_WRITE_IMPLEMENTATION
// File names are UTF-8 and opened as wide names: a folder named in any script works.
#define STBIW_WINDOWS_UTF8
#include <stb_image_write.h>

#include <vector>

#include "host_paths.h"
#include "host_state.h"
#include "panel.h"

namespace panelhost {

// Copies the drawing into a buffer through pixel(x, y), top row first; an empty drawing writes
// nothing and gives false.
bool HostDrawing::writePng(const std::string& path) const {
    const int w = width();
    const int h = height();
    if (w <= 0 || h <= 0) return false;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = pixel(x, y);
    return writePngPicture(path, pixels, w, h);
}

// False for an empty size or a buffer shorter than w * h.
bool writePngPicture(const std::string& path, const std::vector<uint32_t>& pixels, int w, int h) {
    if (w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * h) return false;
    // Each 0x00RRGGBB pixel becomes three bytes, red first, the layout stbi_write_png takes with 3
    // channels and a row stride of w * 3.
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint32_t colour = pixels[static_cast<size_t>(y) * w + x];
            unsigned char* out = &rgb[(static_cast<size_t>(y) * w + x) * 3];
            out[0] = static_cast<unsigned char>(colour >> 16);
            out[1] = static_cast<unsigned char>(colour >> 8);
            out[2] = static_cast<unsigned char>(colour);
        }
    }
    // The path goes through windowsPath first, and stbi_write_png returns 0 when it fails.
    return stbi_write_png(windowsPath(path).c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

}  // namespace panelhost
