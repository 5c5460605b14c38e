// The panel host's inner state, shared by its parts: the service routines, the element passes,
// the picture loader. Not part of the host's public interface.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hex_text.h"
#include "interception.h"
#include "panel_host.h"
#include "pictures.h"

namespace panelhost {

// What the host hangs on one installed element.
struct ElementState {
    uint32_t kind = 0;
    std::vector<Picture> pictures;        // static image and slider: one; icon: pictureCount
    std::unique_ptr<LoadedImage> loaded;  // the `picture` record of a static image
    std::vector<char> textBuffer;         // charCount + 1 bytes, then the guard bytes
    uint32_t charCount = 0;
    double iconValue = std::numeric_limits<double>::quiet_NaN();
    double textValue = std::numeric_limits<double>::quiet_NaN();  // what onText returned last
    double sliderX = 0.0;
    double sliderY = 0.0;
    // Version-800 surface: a memory DC holding a top-down 32-bit DIB section.
    HDC surfaceDc = nullptr;
    HBITMAP surfaceBitmap = nullptr;
    HGDIOBJ surfacePrevious = nullptr;
    uint32_t* surfaceBits = nullptr;
};

// The 32-bit picture the plot pass draws into: a DIB section selected into a memory DC so that
// strings can be drawn with GDI while pictures are copied by hand.
struct Canvas {
    int width = 0;
    int height = 0;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    uint32_t* bits = nullptr;

    bool create(int w, int h);
    void release();
};

// A top-down 32-bit DIB section in a new memory DC; false when GDI refuses.
bool createDibSurface(int width, int height, HDC& dc, HBITMAP& bitmap, HGDIOBJ& previous,
                      uint32_t*& bits);
void releaseDibSurface(HDC& dc, HBITMAP& bitmap, HGDIOBJ& previous, uint32_t*& bits);

// Bytes after every text buffer that a text routine must leave alone.
constexpr size_t TextGuardBytes = 16;
constexpr char TextGuardByte = static_cast<char>(0xFD);

struct HostCore::Impl : InterceptionReport {
    // The module.
    std::string path;
    HMODULE module = nullptr;
    LinkageRecord* linkage = nullptr;
    ImportTableRecord* importTable = nullptr;
    GaugeHeader* gauge = nullptr;
    bool started = false;
    bool installed = false;
    std::unique_ptr<PanelServicesBlock> block;
    std::shared_ptr<SimulatorState> sim;  // host variables and traffic, shared in a panel
    std::string label;                    // "module!gauge name"
    std::string parameterText;
    bool surfaceEnabled = true;

    // Records of what the module did.
    CallLog callLog;  // every call in order, each naming this gauge
    std::vector<std::string> errors;
    std::vector<HostError> typedErrors;  // the same, with their kinds
    std::vector<std::string> notes;

    // Host variables the gauge bound.
    std::set<uint32_t> boundVariables;

    // Mouse areas.
    MouseArea* mouseList = nullptr;
    bool mouseRegistered = false;
    int extentWidth = 0;
    int extentHeight = 0;

    // Elements and drawing.
    std::map<const ElementHeader*, ElementState> elements;
    Canvas canvas;
    std::vector<uint32_t> lastDrawing;  // 0x00RRGGBB, kept after the canvas is gone
    int drawingWidth = 0;
    int drawingHeight = 0;
    int plotCount = 0;

    // The module's imports: hooks, the GDI ledger, fault injection and their records.
    Interception intercepted{*this, callLog};
    void interceptionError(const std::string& text, HostErrorKind kind) override {
        error(text, kind);
    }
    void interceptionNote(const std::string& text) override { note(text); }
    std::vector<HDC> handedContexts() const override {
        std::vector<HDC> contexts;
        for (const auto& element : elements)
            if (element.second.surfaceDc) contexts.push_back(element.second.surfaceDc);
        return contexts;
    }

    // --- helpers used across the parts ---
    void error(const std::string& text, HostErrorKind kind = HostErrorKind::Other) {
        errors.push_back(text);
        typedErrors.push_back(HostError{kind, text});
    }
    void note(const std::string& text) { notes.push_back(text); }
    void log(const char* service, std::vector<uint32_t> args, bool byHost = false) {
        callLog.add(ServiceCall{service, std::move(args), byHost, label});
    }
    double variable(uint32_t id) const {
        auto it = sim->variables.find(id);
        return it == sim->variables.end() ? 0.0 : it->second;
    }
    TrafficWorld* world() const { return sim->world.get(); }
    uint32_t version() const { return gauge ? gauge->headerVersion : 0; }
    ElementHeader* root() const { return gauge && gauge->rootList ? gauge->rootList[0] : nullptr; }

    // Element passes (element_passes.cpp).
    void installElements(ElementHeader* root, HINSTANCE resource);
    void updateElements(ElementHeader* root);
    void plotElements(ElementHeader* root);
    void killElements(ElementHeader* root);
    void releaseElement(ElementState& state);
    void releaseAllElements();
    void checkTextGuard(const ElementHeader* element, ElementState& state);

    // Mouse areas (services.cpp).
    void installMouseAreas(MouseArea* list, GaugeHeader* header, int32_t* extent, bool byHost);
    void registerMouseAreas(MouseArea* list, GaugeHeader* header, bool byHost);
    void unregisterMouseAreas(MouseArea* list, GaugeHeader* header, bool byHost);
};

// The host whose gauge is running now: the one whose routine the host called, or else the
// host that loaded a module last (for a module routine a test calls by hand).
PanelHost::Impl* activeImpl();

// Fills a service table: the used slots with the host's routines, every other slot with a
// routine that records the unexpected call.
void fillServiceTable(PanelServices& table);

}  // namespace panelhost
