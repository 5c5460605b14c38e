// The element passes over a gauge's tree: install (pictures, text buffers, surfaces), update
// (sources, value and text routines), plot (the tree drawn into the canvas) and kill.
#include <algorithm>
#include <cstring>
#include <functional>

#include "host_state.h"
#include "private_fonts.h"

namespace panelhost {
namespace {

using Impl = PanelHost::Impl;

// Trees deeper than this, or child lists longer, are taken for damaged records.
constexpr int MaxTreeDepth = 64;
// Also bounds the scan for the null that ends a child list.
constexpr int MaxChildren = 4096;
// Icons are not expected to name more pictures than this.
constexpr uint32_t MaxIconPictures = 1024;
// String elements are not expected to hold more characters than this.
constexpr uint32_t MaxCharCount = 65536;

// Names an element by kind and address for messages; kind 2 at 0x00401000 gives "string at " and
// that address, and any kind above 4 is just "element".
std::string describe(const ElementHeader* element) {
    static const char* const kinds[] = {"static image", "kind 1", "string", "slider", "icon"};
    const char* kind = element->kind <= 4 ? kinds[element->kind] : "element";
    return std::string(kind) + " at " + hex(reinterpret_cast<uint32_t>(element));
}

// Visits the tree parent first, children in list order, guarding against loops and damage.
void walkTree(Impl& s, ElementHeader* root, const std::function<void(ElementHeader*)>& visit) {
    // Addresses already visited in this pass: a second visit is reported and not descended into,
    // which also ends any loop in the tree.
    std::set<const ElementHeader*> seen;
    std::function<void(ElementHeader*, int)> walk = [&](ElementHeader* element, int depth) {
        // The root is depth 0, so at most 65 levels are visited.
        if (depth > MaxTreeDepth) {
            s.error("element tree deeper than " + std::to_string(MaxTreeDepth) + " levels");
            return;
        }
        if (!seen.insert(element).second) {
            s.error(describe(element) + " appears twice in the tree");
            return;
        }
        visit(element);
        if (!element->children) return;
        // A child list ends at its first null entry; 4096 entries without one are all visited and
        // then reported.
        for (int i = 0; i < MaxChildren; ++i) {
            ElementHeader* child = element->children[i];
            if (!child) return;
            walk(child, depth + 1);
        }
        s.error(describe(element) + " has a child list without its end");
    };
    if (!root) {
        s.error("element pass over a null root");
        return;
    }
    walk(root, 0);
}

// Keeps the value from the last update before reading the host variable again, so a routine can
// compare the two.
void refresh(const Impl& s, HostVariable& source) {
    source.previousValue = source.value;
    source.value = s.variable(source.varId);
}

// Copies a picture into the canvas at (x, y), clipped; transparent pictures skip pure black.
void blit(Canvas& canvas, const uint32_t* pixels, int width, int height, int x, int y,
          bool transparent) {
    // Clips each pixel against the canvas, so pictures may lie partly or wholly outside it. The
    // top byte is masked off before the transparency test, so 0xFF000000 also counts as black and
    // is skipped.
    for (int row = 0; row < height; ++row) {
        const int cy = y + row;
        if (cy < 0 || cy >= canvas.height) continue;
        for (int column = 0; column < width; ++column) {
            const int cx = x + column;
            if (cx < 0 || cx >= canvas.width) continue;
            const uint32_t colour = pixels[static_cast<size_t>(row) * width + column] & 0x00FFFFFF;
            if (transparent && colour == 0) continue;
            canvas.bits[static_cast<size_t>(cy) * canvas.width + cx] = colour;
        }
    }
}

// A picture that failed to load draws nothing.
void blit(Canvas& canvas, const Picture& picture, int x, int y, bool transparent) {
    if (picture.present)
        blit(canvas, picture.pixels.data(), picture.width, picture.height, x, y, transparent);
}

// Text format bits the host leaves out: one that only measures (nothing would be drawn) and
// one that lets the drawing write into the module's text.
constexpr UINT IgnoredTextFormat = DT_CALCRECT | DT_MODIFYSTRING;

// The fixed-pitch face of the cells, or its shipped stand-in where it is not installed.
const std::string& cellFace() {
    // Resolved once, on the first string drawn, and kept for the rest of the process.
    static const std::string face = faceToDraw("Courier New");
    return face;
}

// Fills the box with the background colour, then draws the text over it with a font made for this
// call, which is deleted again before returning.
void drawString(Canvas& canvas, const StringElement& string, const ElementState& state) {
    const RECT box{string.header.x, string.header.y, string.header.x + string.width,
                   string.header.y + string.height};
    // The brush is deleted right after filling, since FillRect does not select it into the DC.
    HBRUSH back = CreateSolidBrush(string.backColor & 0x00FFFFFF);
    FillRect(canvas.dc, &box, back);
    DeleteObject(back);

    char face[LF_FACESIZE] = {};
    std::memcpy(face, string.fontName, std::min(sizeof face, sizeof string.fontName) - 1);
    // Panel text is laid out in cells: the box holds charCount characters, so each gets
    // width / charCount pixels, in a fixed-pitch face. The gauges size their boxes and pad their
    // texts with blanks for that (a lamp caption row puts its right label after five blanks),
    // which a proportional face with narrow blanks would run into the lamps.
    const int cellWidth =
        string.charCount > 0 ? string.width / static_cast<int>(string.charCount) : 0;
    (void)face;
    // cellWidth worked through: a box 60 pixels wide with charCount 10 gives 6 pixels per
    // character. With charCount 0 the width passed is 0, which lets GDI pick the width from the
    // height.
    HFONT font = CreateFontA(string.height, cellWidth, 0, 0, static_cast<int>(string.fontWeight),
                             FALSE, FALSE, FALSE, static_cast<DWORD>(string.fontCharset),
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
                             FIXED_PITCH | FF_MODERN, cellFace().c_str());
    // The previous font is selected back before the new one is deleted, so the DC never holds a
    // deleted font.
    HGDIOBJ previousFont = SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    SetTextColor(canvas.dc, string.foreColor & 0x00FFFFFF);
    const char* text = state.textBuffer.data();
    // strnlen stops at charCount, so a buffer without a terminator is not read into its guard
    // bytes.
    const int length = static_cast<int>(strnlen(text, state.charCount));
    RECT layout = box;
    DrawTextA(canvas.dc, text, length, &layout, string.textFormat & ~IgnoredTextFormat);
    SelectObject(canvas.dc, previousFont);
    DeleteObject(font);
}

}  // namespace

// Makes a 32-bit top-down DIB selected into a new memory DC; the bitmap it replaced is returned in
// `previous` for release. On any failure, whatever was made is freed and every output except
// `previous` is null.
bool createDibSurface(int width, int height, HDC& dc, HBITMAP& bitmap, HGDIOBJ& previous,
                      uint32_t*& bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bitmap = dc ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &memory, nullptr, 0) : nullptr;
    if (!dc || !bitmap || !memory) {
        if (bitmap) DeleteObject(bitmap);
        if (dc) DeleteDC(dc);
        dc = nullptr;
        bitmap = nullptr;
        bits = nullptr;
        return false;
    }
    previous = SelectObject(dc, bitmap);
    bits = static_cast<uint32_t*>(memory);
    // Starts the surface all black (zero), whatever the section held.
    std::fill(bits, bits + static_cast<size_t>(width) * height, 0u);
    return true;
}

// The old bitmap is put back into the DC before the DC is deleted, so the DIB is no longer
// selected when it is deleted. Outputs are nulled, so a second call does nothing.
void releaseDibSurface(HDC& dc, HBITMAP& bitmap, HGDIOBJ& previous, uint32_t*& bits) {
    if (dc) {
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    if (bitmap) DeleteObject(bitmap);
    dc = nullptr;
    bitmap = nullptr;
    previous = nullptr;
    bits = nullptr;
}

// The old surface is released first, so a failed create leaves the canvas empty with a 0 x 0 size.
bool Canvas::create(int w, int h) {
    release();
    if (w <= 0 || h <= 0) return false;
    if (!createDibSurface(w, h, dc, bitmap, previous, bits)) return false;
    width = w;
    height = h;
    return true;
}

void Canvas::release() {
    releaseDibSurface(dc, bitmap, previous, bits);
    width = 0;
    height = 0;
}

// Builds a host-side ElementState for every element in the tree, keyed by the element's address,
// and points the module's element fields at host memory. It then sizes the canvas from the root's
// picture.
void PanelHost::Impl::installElements(ElementHeader* rootElement, HINSTANCE resource) {
    // Installing the same root twice releases the first installation before the second, so no
    // surface or buffer is left behind.
    if (rootElement && elements.count(rootElement)) {
        note("InstallElements of a tree already installed: the earlier installation is released");
        killElements(rootElement);
    }
    const bool v800 = version() == HeaderVersion800;
    HMODULE pictures = reinterpret_cast<HMODULE>(resource);
    walkTree(*this, rootElement, [&](ElementHeader* element) {
        ElementState state;
        state.kind = element->kind;
        std::string why;
        // `why` is shared by every load in this element, so a message reports the latest failure.
        auto loadOne = [&](uint32_t id, Picture& picture) {
            return loadBitmapResource(pictures, id, picture, why);
        };
        switch (element->kind) {
            case KindStaticImage: {
                auto* image = reinterpret_cast<StaticImageElement*>(element);
                state.pictures.resize(1);
                // A failed load is reported but installation goes on, leaving an absent picture
                // that draws nothing.
                if (loadOne(element->imageId, state.pictures[0]) != ResourceResult::Loaded)
                    error(std::string(element == rootElement ? "root picture " : "picture ") +
                          hex(element->imageId) + " of " + describe(element) + ": " + why);
                const Picture& picture = state.pictures[0];
                // A LoadedImage even for a missing picture, so that a module reading the size
                // reads 0 x 0 rather than through a null pointer.
                state.loaded = std::make_unique<LoadedImage>(
                    LoadedImage{element->imageId, picture.width, picture.height});
                image->picture = state.loaded.get();
                // A drawing surface is made only for version 800 headers, with the surface flag
                // set on the image and surfaces enabled. It starts as a copy of the picture, and
                // the module draws into it through the DC it is given.
                if (v800 && (element->imageFlags & ImageSurface) && surfaceEnabled) {
                    if (!picture.present) {
                        error(describe(element) + " asks for a drawing surface but has no picture");
                    } else if (!createDibSurface(picture.width, picture.height, state.surfaceDc,
                                                 state.surfaceBitmap, state.surfacePrevious,
                                                 state.surfaceBits)) {
                        error("no drawing surface of " + std::to_string(picture.width) + " x " +
                              std::to_string(picture.height) + " for " + describe(element));
                    } else {
                        std::copy(picture.pixels.begin(), picture.pixels.end(), state.surfaceBits);
                        reinterpret_cast<StaticImageElement800*>(element)->surfaceDc =
                            state.surfaceDc;
                    }
                }
                break;
            }
            case KindIcon: {
                const uint32_t count = reinterpret_cast<IconElement*>(element)->pictureCount;
                if (count > MaxIconPictures) {
                    error(describe(element) + " names " + std::to_string(count) + " pictures");
                    break;
                }
                // Picture ids are spaced by one in version 800 and by three otherwise: imageId
                // 0x100 with three pictures gives 0x100, 0x101, 0x102 or 0x100, 0x103, 0x106.
                const uint32_t step = v800 ? 1 : 3;
                state.pictures.resize(count);
                for (uint32_t i = 0; i < count; ++i) {
                    const uint32_t id = element->imageId + step * i;
                    const ResourceResult result = loadOne(id, state.pictures[i]);
                    // A missing picture is only a note: its entry stays absent and that icon value
                    // draws nothing.
                    if (result == ResourceResult::Missing)
                        note(describe(element) + ": picture " + std::to_string(i) + " (" + hex(id) +
                             ") does not exist and is skipped");
                    else if (result == ResourceResult::Invalid)
                        error(describe(element) + ": picture " + std::to_string(i) + " (" +
                              hex(id) + "): " + why);
                }
                break;
            }
            case KindSlider: {
                state.pictures.resize(1);
                if (loadOne(element->imageId, state.pictures[0]) != ResourceResult::Loaded)
                    error("picture " + hex(element->imageId) + " of " + describe(element) + ": " +
                          why);
                break;
            }
            case KindString: {
                auto* string = reinterpret_cast<StringElement*>(element);
                // Too large a count leaves the text buffer empty, which makes the update and plot
                // passes skip this string.
                if (string->charCount > MaxCharCount) {
                    error(describe(element) + " asks for " + std::to_string(string->charCount) +
                          " characters");
                    break;
                }
                state.charCount = string->charCount;
                // Layout: charCount characters plus a terminator, all zero, then TextGuardBytes
                // guard bytes. With charCount 4, indices 0 to 4 are text and terminator and the
                // guard starts at 5. The buffer is not resized again, so the pointer handed to the
                // module stays valid.
                state.textBuffer.assign(state.charCount + 1, '\0');
                state.textBuffer.insert(state.textBuffer.end(), TextGuardBytes, TextGuardByte);
                string->text = state.textBuffer.data();
                break;
            }
            default:
                error(describe(element) + " is of unknown kind " + std::to_string(element->kind));
        }
        // Every visited element gets an entry, even one of unknown kind or with failed pictures,
        // so later passes find it installed.
        elements[element] = std::move(state);
    });

    // Without a loaded root picture no canvas is made, and plotElements reports that when it runs.
    auto rootState = elements.find(rootElement);
    if (rootState == elements.end() || rootState->second.pictures.empty() ||
        !rootState->second.pictures[0].present)
        return;
    const Picture& rootPicture = rootState->second.pictures[0];
    if (!canvas.create(rootPicture.width, rootPicture.height))
        error("no canvas of " + std::to_string(rootPicture.width) + " x " +
              std::to_string(rootPicture.height));
    drawingWidth = rootPicture.width;
    drawingHeight = rootPicture.height;
    // The last drawing starts all black at the root picture's size.
    lastDrawing.assign(static_cast<size_t>(drawingWidth) * drawingHeight, 0);
}

// Three checks after the module had a chance to write: the text pointer is still the host's
// buffer, the guard bytes are intact, and a terminator lies within charCount + 1 bytes.
void PanelHost::Impl::checkTextGuard(const ElementHeader* element, ElementState& state) {
    const auto* string = reinterpret_cast<const StringElement*>(element);
    if (string->text != state.textBuffer.data())
        error(describe(element) + ": its text pointer was changed by the module",
              HostErrorKind::TextOverrun);
    char* buffer = state.textBuffer.data();
    char* guard = buffer + state.charCount + 1;
    if (std::any_of(guard, guard + TextGuardBytes, [](char c) { return c != TextGuardByte; })) {
        error(describe(element) + ": text routine wrote past its buffer of " +
                  std::to_string(state.charCount) + " characters and terminator",
              HostErrorKind::TextOverrun);
        // Guards are restored after the report, so the next check only reports new overruns.
        std::fill(guard, guard + TextGuardBytes, TextGuardByte);
    }
    if (!std::memchr(buffer, 0, state.charCount + 1)) {
        error(describe(element) + ": text routine left no terminator within " +
                  std::to_string(state.charCount) + " characters",
              HostErrorKind::MissingTerminator);
        // A terminator is forced at index charCount so the text can be drawn.
        buffer[state.charCount] = '\0';
    }
}

// Runs the module's value and text routines and keeps their results in each element's state for
// the plot pass.
void PanelHost::Impl::updateElements(ElementHeader* rootElement) {
    const bool v800 = version() == HeaderVersion800;
    bool reportedMissing = false;
    walkTree(*this, rootElement, [&](ElementHeader* element) {
        auto found = elements.find(element);
        if (found == elements.end()) {
            // An uninstalled element is reported once per pass, however many there are.
            if (!reportedMissing)
                error("UpdateElements over " + describe(element) + ", which is not installed");
            reportedMissing = true;
            return;
        }
        ElementState& state = found->second;
        switch (element->kind) {
            case KindIcon:
                if (v800) {
                    auto* icon = reinterpret_cast<IconElement800*>(element);
                    // No source in version 800: the routine gets the words at offset 60.
                    auto* source =
                        reinterpret_cast<HostVariable*>(reinterpret_cast<char*>(element) + 60);
                    state.iconValue = icon->onValue ? icon->onValue(source) : 0.0;
                } else {
                    auto* icon = reinterpret_cast<IconElement*>(element);
                    // Sources are refreshed just before their routine runs, so the routine sees
                    // this cycle's value; a missing routine gives 0.
                    refresh(*this, icon->source);
                    state.iconValue = icon->onValue ? icon->onValue(&icon->source) : 0.0;
                }
                break;
            case KindSlider: {
                auto* slider = reinterpret_cast<SliderElement*>(element);
                refresh(*this, slider->sourceX);
                refresh(*this, slider->sourceY);
                state.sliderX = slider->onValueX ? slider->onValueX(&slider->sourceX) : 0.0;
                state.sliderY = slider->onValueY ? slider->onValueY(&slider->sourceY) : 0.0;
                break;
            }
            case KindString:
                // Strings that got no buffer at install are skipped.
                if (state.textBuffer.empty()) break;
                if (v800) {
                    auto* string = reinterpret_cast<StringElement800*>(element);
                    if (string->onText) state.textValue = string->onText(string);
                } else {
                    auto* string = reinterpret_cast<StringElement*>(element);
                    if (string->onText)
                        state.textValue = string->onText(reinterpret_cast<uint32_t>(element), 0);
                }
                // Checked after each text routine call, so an overrun is tied to the update that
                // made it.
                checkTextGuard(element, state);
                break;
            default:
                break;
        }
    });
}

// Redraws the whole tree into a black canvas, then copies the result into lastDrawing and counts
// the plot. An early return counts nothing.
void PanelHost::Impl::plotElements(ElementHeader* rootElement) {
    if (!canvas.bits) {
        error("PlotElements without a canvas: the root picture was not installed");
        return;
    }
    // GDI may batch drawing, so it is flushed before the canvas memory is written directly.
    GdiFlush();
    std::fill(canvas.bits, canvas.bits + static_cast<size_t>(canvas.width) * canvas.height, 0u);
    walkTree(*this, rootElement, [&](ElementHeader* element) {
        // Hidden or uninstalled elements are skipped without a report, unlike in the update pass.
        if (element->imageFlags & ImageHidden) return;
        auto found = elements.find(element);
        if (found == elements.end()) return;
        const ElementState& state = found->second;
        const bool transparent = (element->imageFlags & ImageTransparent) != 0;
        switch (element->kind) {
            case KindStaticImage:
                // A drawing surface, when there is one, is drawn instead of the picture.
                if (state.surfaceBits) {
                    GdiFlush();  // the module's GDI drawing into the surface must have landed
                    blit(canvas, state.surfaceBits, state.pictures[0].width,
                         state.pictures[0].height, element->x, element->y, transparent);
                } else if (!state.pictures.empty()) {
                    blit(canvas, state.pictures[0], element->x, element->y, transparent);
                }
                break;
            case KindIcon: {
                const double value = state.iconValue;
                // The icon value must be a whole number from 0 to the picture count minus one; NaN
                // fails the first test. With three pictures, 2.0 draws picture 2, while 2.5 or 3.0
                // draws nothing.
                if (!(value >= 0.0) || value != std::floor(value) || value >= state.pictures.size())
                    break;
                blit(canvas, state.pictures[static_cast<size_t>(value)], element->x, element->y,
                     transparent);
                break;
            }
            case KindSlider: {
                const auto* slider = reinterpret_cast<const SliderElement*>(element);
                // Offset is value times scale: sliderX 0.5 with scaleX 40 moves 20 pixels, and
                // -0.0675 times 40 (-2.7) moves -2. The 1e6 bound keeps the int conversion in
                // range.
                const double dx = state.sliderX * slider->scaleX;
                const double dy = state.sliderY * slider->scaleY;
                if (!std::isfinite(dx) || !std::isfinite(dy) || std::fabs(dx) > 1e6 ||
                    std::fabs(dy) > 1e6)
                    break;
                // Pixel positions truncate toward zero, like every conversion in the panel.
                blit(canvas, state.pictures[0], element->x + static_cast<int>(dx),
                     element->y + static_cast<int>(dy), transparent);
                break;
            }
            case KindString:
                if (!state.textBuffer.empty()) {
                    // Flushes on both sides so GDI text and the direct pixel writes around it land
                    // in order.
                    GdiFlush();
                    drawString(canvas, *reinterpret_cast<const StringElement*>(element), state);
                    GdiFlush();
                }
                break;
            default:
                break;
        }
    });
    GdiFlush();
    drawingWidth = canvas.width;
    drawingHeight = canvas.height;
    lastDrawing.assign(canvas.bits,
                       canvas.bits + static_cast<size_t>(canvas.width) * canvas.height);
    ++plotCount;
}

// Frees the surface, the LoadedImage, the text buffer and the pictures. Callers clear the module's
// pointers to them first where the elements are still walked.
void PanelHost::Impl::releaseElement(ElementState& state) {
    releaseDibSurface(state.surfaceDc, state.surfaceBitmap, state.surfacePrevious,
                      state.surfaceBits);
    state.loaded.reset();
    state.textBuffer.clear();
    state.pictures.clear();
}

void PanelHost::Impl::killElements(ElementHeader* rootElement) {
    const bool v800 = version() == HeaderVersion800;
    bool reportedMissing = false;
    walkTree(*this, rootElement, [&](ElementHeader* element) {
        auto found = elements.find(element);
        if (found == elements.end()) {
            if (!reportedMissing)
                note("KillElements over " + describe(element) + ", which is not installed");
            reportedMissing = true;
            return;
        }
        // The text is checked one last time, then the module's pointer is cleared before its
        // buffer is freed.
        if (element->kind == KindString && !found->second.textBuffer.empty()) {
            checkTextGuard(element, found->second);
            reinterpret_cast<StringElement*>(element)->text = nullptr;
        }
        if (element->kind == KindStaticImage) {
            reinterpret_cast<StaticImageElement*>(element)->picture = nullptr;
            if (v800 && found->second.surfaceDc)
                reinterpret_cast<StaticImageElement800*>(element)->surfaceDc = nullptr;
        }
        releaseElement(found->second);
        elements.erase(found);
    });
    // The canvas goes only when no installed element of any tree remains.
    if (elements.empty()) canvas.release();
}

// Frees every element's host state without walking any tree or writing into the module's element
// records.
void PanelHost::Impl::releaseAllElements() {
    for (auto& [element, state] : elements) releaseElement(state);
    elements.clear();
}

}  // namespace panelhost
