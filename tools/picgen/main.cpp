// picgen OUTDIR: writes OUTDIR/<module>/<decimal id>.bmp for every picture of every module, and
// the sample aircraft's panel backgrounds as OUTDIR/SampleAircraft/<file>.bmp (24 bits).
#include <cstdio>
#include <filesystem>
#include <string>

#include "bmp.h"
#include "pictures.h"
#include "sample_panel.h"

// Exits with 2 on wrong usage and 1 at the first folder or file that fails, so later pictures are
// then not written; `written` counts every picture whose write call reported success.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picgen OUTDIR\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path root = argv[1];
    int written = 0;
    for (const picgen::ModulePictures& module : picgen::allPictures()) {
        const fs::path folder = root / module.module;
        std::error_code ec;
        // The error_code overload reports failure through `ec` instead of throwing, which is why
        // `ec` is checked right after.
        fs::create_directories(folder, ec);
        if (ec) {
            std::fprintf(stderr, "picgen: cannot create %s: %s\n", folder.c_str(),
                         ec.message().c_str());
            return 1;
        }
        for (const picgen::Picture& p : module.pictures) {
            // File names use the id in decimal, so id 0x2003 becomes "8195.bmp".
            const fs::path file = folder / (std::to_string(p.id) + ".bmp");
            if (!picgen::writeFileIfChanged(file.string(),
                                            picgen::encodeBmp(p.image, p.bitsPerPixel))) {
                std::fprintf(stderr, "picgen: cannot write %s\n", file.c_str());
                return 1;
            }
            ++written;
        }
    }
    const fs::path panels = root / "SampleAircraft";
    std::error_code ec;
    // This `ec` is checked inside the loop, so a failure to create the folder is reported under
    // the name of the first window's file.
    fs::create_directories(panels, ec);
    for (const picgen::PanelWindow& window : picgen::samplePanelWindows()) {
        const fs::path file = panels / window.file;
        if (ec || !picgen::writeFileIfChanged(
                      file.string(), picgen::encodeBmp(picgen::drawPanelWindow(window), 24))) {
            std::fprintf(stderr, "picgen: cannot write %s\n", file.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("picgen: %d pictures in %s\n", written, root.c_str());
    return 0;
}
