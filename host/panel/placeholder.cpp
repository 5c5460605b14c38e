/*
 * Draws a gauge placeholder with GDI into a 32-bit DIB section and copies its pixels out as
 * 0x00RRGGBB, top row first: a filled box, a diagonal hatch, a frame and a centred bold label.
 * layOver copies such a picture into a larger one at a given corner, dropping whatever falls
 * outside.
 */
#include "placeholder.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace panelhost {

namespace {

constexpr COLORREF BoxColour = RGB(0x30, 0x30, 0x30);
constexpr COLORREF HatchColour = RGB(0x70, 0x70, 0x70);
constexpr COLORREF FrameColour = RGB(0xE0, 0xE0, 0xE0);
constexpr COLORREF LabelColour = RGB(0xFF, 0xFF, 0xFF);

}  // namespace

std::vector<uint32_t> drawPlaceholder(int widthPixels, int heightPixels, const std::string& label) {
    // Negative sizes count as 0, and an empty size returns an empty picture without touching GDI.
    const int width = std::max(widthPixels, 0);
    const int height = std::max(heightPixels, 0);
    std::vector<uint32_t> picture(static_cast<size_t>(width) * height, 0u);
    if (width == 0 || height == 0) return picture;

    // Drawn with GDI into a top-down 32-bit section, then copied out.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so its memory order matches the host's
    // top-row-first pixels.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP section = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // If GDI cannot give a section, the picture is the plain box colour with no hatch or label.
    if (!dc || !section || !bits) {
        if (section) DeleteObject(section);
        if (dc) DeleteDC(dc);
        std::fill(picture.begin(), picture.end(), 0x00303030u);
        return picture;
    }
    // The section is selected into the DC so that all drawing lands in `bits`.
    HGDIOBJ oldBitmap = SelectObject(dc, section);
    RECT box{0, 0, width, height};
    HBRUSH fill = CreateSolidBrush(BoxColour);
    FillRect(dc, &box, fill);
    DeleteObject(fill);
    // The hatch brush's gaps take the background colour.
    SetBkColor(dc, BoxColour);
    SetBkMode(dc, OPAQUE);
    HBRUSH hatch = CreateHatchBrush(HS_BDIAGONAL, HatchColour);
    FillRect(dc, &box, hatch);
    DeleteObject(hatch);
    HBRUSH frame = CreateSolidBrush(FrameColour);
    // FrameRect draws a one-pixel border just inside the box.
    FrameRect(dc, &box, frame);
    DeleteObject(frame);

    // The label as large as fits on one line, up to 16 pixels high, and at least 8.
    const int fontHeight =
        std::clamp(std::min(height / 3, 2 * width / std::max<int>(label.size(), 1)), 8, 16);
    HFONT font = CreateFontA(-fontHeight, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                             DEFAULT_PITCH, "Arial");
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    // Transparent mode keeps the hatch visible between the letters.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, LabelColour);
    RECT textBox{2, 2, width - 2, height - 2};
    RECT measured = textBox;
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &measured,
              DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_CALCRECT);
    const int textHeight = measured.bottom - measured.top;
    textBox.top = std::max(2, (height - textHeight) / 2);
    DrawTextA(dc, label.c_str(), static_cast<int>(label.size()), &textBox,
              DT_CENTER | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
    if (oldFont) SelectObject(dc, oldFont);
    if (font) DeleteObject(font);
    // GdiFlush makes sure pending drawing has reached the section's memory before it is read.
    GdiFlush();

    const auto* pixels = static_cast<const uint32_t*>(bits);
    // A 32-bit DIB pixel is blue, green, red, unused in memory, which read as a little-endian word
    // is already 0x00RRGGBB once the top byte is masked off.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = pixels[i] & 0x00FFFFFFu;
    // The section is deselected before it is deleted.
    SelectObject(dc, oldBitmap);
    DeleteObject(section);
    DeleteDC(dc);
    return picture;
}

// `part` must hold partWidth * partHeight pixels; the rows and columns that fall outside the
// picture are skipped one by one.
void layOver(std::vector<uint32_t>& picture, int width, int height,
             const std::vector<uint32_t>& part, int partWidth, int partHeight, int x, int y) {
    for (int row = 0; row < partHeight; ++row) {
        const int pictureY = y + row;
        if (pictureY < 0 || pictureY >= height) continue;
        for (int column = 0; column < partWidth; ++column) {
            const int pictureX = x + column;
            if (pictureX < 0 || pictureX >= width) continue;
            picture[static_cast<size_t>(pictureY) * width + pictureX] =
                part[static_cast<size_t>(row) * partWidth + column];
        }
    }
}

}  // namespace panelhost
