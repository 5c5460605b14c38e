// Fuzzes the panel file reader and the BMP decoder with the same bytes: neither may fail, and
// what they return must hold to their bounds. A panel file's windows and gauges stay within
// their limits and ranges, every diagnostic names a line of the file, each window is found
// again by its number, and its gauge rectangles and coordinate size stay in range. A picture is
// either refused with a reason or has exactly its pixels, each a 0x00RRGGBB word.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "bmp_picture.h"
#include "panel_file.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void checkPanelFile(std::string_view bytes) {
    const panelfile::PanelFile panel = panelfile::readPanelFile(bytes, "fuzz.cfg");
    check(panel.windows.size() <= panelfile::MaxWindows);
    check(panel.diagnostics.size() <= panelfile::MaxDiagnostics + 1);
    const long long lines = static_cast<long long>(bytes.size()) + 1;
    int previousLine = 0;
    for (size_t i = 0; i < panel.diagnostics.size(); ++i) {
        const panelfile::Diagnostic& d = panel.diagnostics[i];
        check(d.line >= 0 && d.line <= lines && !d.text.empty());
        // In line order, but for the count of unlisted problems at the very end.
        if (i + 1 < panel.diagnostics.size() || d.line != 0) check(d.line >= previousLine);
        previousLine = d.line;
        check(!panelfile::formatDiagnostic(panel.fileName, d).empty());
    }
    for (const panelfile::Window& window : panel.windows) {
        check(window.number >= 0 && window.number <= panelfile::MaxSectionNumber);
        check(window.line > 0 && window.line <= lines);
        check(panelfile::findWindow(panel, std::to_string(window.number)) == &window);
        if (!window.title.empty()) {
            check(panelfile::findWindow(panel, window.title) != nullptr);
        }
        check(window.gauges.size() <= panelfile::MaxGaugesPerWindow);
        if (window.sizeMm) {
            check(window.sizeMm->widthUnits >= 1 &&
                  window.sizeMm->widthUnits <= panelfile::MaxCoordinate);
            if (window.sizeMm->heightUnits) {
                check(*window.sizeMm->heightUnits >= 1 &&
                      *window.sizeMm->heightUnits <= panelfile::MaxCoordinate);
            }
        }
        if (window.backgroundColor) check(*window.backgroundColor <= 0xFFFFFF);
        for (const panelfile::PictureSize picture :
             {panelfile::PictureSize{1, panelfile::MaxBmpSidePixels},
              panelfile::PictureSize{panelfile::MaxBmpSidePixels, 1}}) {
            const panelfile::WindowSizeResult size = panelfile::windowSize(window, picture);
            check(size.size && size.size->widthUnits >= 1 && size.size->heightUnits >= 1);
        }
        for (const panelfile::GaugeLine& gauge : window.gauges) {
            check(!gauge.module.empty() && gauge.line > window.line && gauge.line <= lines);
            check(gauge.xUnits >= -panelfile::MaxCoordinate &&
                  gauge.xUnits <= panelfile::MaxCoordinate);
            check(gauge.yUnits >= -panelfile::MaxCoordinate &&
                  gauge.yUnits <= panelfile::MaxCoordinate);
            check(!gauge.heightUnits || gauge.widthUnits);
            for (const panelfile::GaugeSize own :
                 {panelfile::GaugeSize{85, 21}, panelfile::GaugeSize{1, 0x7FFFFFFF},
                  panelfile::GaugeSize{0, 0}}) {
                const panelfile::GaugeRectangle r = panelfile::gaugeRectangle(gauge, own);
                check(r.widthUnits >= 0 && r.heightUnits >= 0);
            }
        }
    }
}

void checkBmp(std::string_view bytes) {
    const panelfile::BmpResult result = panelfile::decodeBmp(bytes);
    if (!result.ok()) {
        check(result.picture.pixels.empty());
        return;
    }
    const panelfile::BmpPicture& picture = result.picture;
    check(picture.widthPixels >= 1 && picture.widthPixels <= panelfile::MaxBmpSidePixels);
    check(picture.heightPixels >= 1 && picture.heightPixels <= panelfile::MaxBmpSidePixels);
    check(picture.pixels.size() ==
          static_cast<size_t>(picture.widthPixels) * static_cast<size_t>(picture.heightPixels));
    // Every pixel came from the file: at least one byte of it per pixel (8 bits).
    check(picture.pixels.size() <= bytes.size());
    for (uint32_t pixel : picture.pixels) check(pixel <= 0xFFFFFF);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkPanelFile(bytes);
    checkBmp(bytes);
    return 0;
}
