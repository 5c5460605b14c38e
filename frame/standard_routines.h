// The seven standard gauge routines, written once for every module. They hold no logic of their
// own: each forwards to the host's element and mouse services in a fixed order, and checks
// nothing. A gauge instantiates them with its GaugeFrame; the steps a gauge adds around the
// standard install (the engine gauge's limits, the marker gauge's variable binding) are hooks of
// that frame, so no gauge copies a routine.
#pragma once

#include "module_exports.h"

using InstallStep = void (*)();

struct GaugeFrame {
    GaugeHeader* header;
    MouseArea* mouseList;       // handed to the host by version-610 gauges only
    InstallStep beforeInstall;  // the gauge's own steps ahead of the standard install, or null
    InstallStep afterInstall;   // the gauge's own steps after it, or null
};

inline ElementHeader* rootElement(const GaugeHeader* header) { return header->rootList[0]; }

template <const GaugeFrame& Frame>
struct CommonRoutines {
    static void PANEL_CALL onQuery() { panel().QueryElements(rootElement(Frame.header)); }
    static void PANEL_CALL onInitialize() { panel().InitializeElements(rootElement(Frame.header)); }
    static void PANEL_CALL onUpdate() { panel().UpdateElements(rootElement(Frame.header)); }
    static void PANEL_CALL onGenerate(uint32_t phase) {
        panel().GenerateElements(rootElement(Frame.header), phase);
    }
    static void PANEL_CALL onDraw() { panel().PlotElements(rootElement(Frame.header)); }
};

// Version 610: the gauge installs and registers its own mouse areas, with the whole-gauge extent
// taken from the root picture, which exists only once InstallElements has run.
template <const GaugeFrame& Frame>
struct StandardRoutines610 : CommonRoutines<Frame> {
    static void PANEL_CALL onInstall(HINSTANCE resource) {
        if (Frame.beforeInstall) Frame.beforeInstall();
        ElementHeader* root = rootElement(Frame.header);
        panel().InstallElements(root, resource);
        LoadedImage* rootPicture = reinterpret_cast<StaticImageElement*>(root)->picture;
        panel().InstallMouseAreas(Frame.mouseList, Frame.header, &rootPicture->pixelWidth);
        panel().RegisterMouseAreas(Frame.mouseList, Frame.header);
        if (Frame.afterInstall) Frame.afterInstall();
    }
    static void PANEL_CALL onKill() {
        ElementHeader* root = rootElement(Frame.header);
        panel().UnregisterMouseAreas(Frame.mouseList, Frame.header);
        panel().KillElements(root);
    }
};

// Version 800: the host installs, registers and unregisters the header's mouse list itself.
template <const GaugeFrame& Frame>
struct StandardRoutines800 : CommonRoutines<Frame> {
    static void PANEL_CALL onInstall(HINSTANCE resource) {
        if (Frame.beforeInstall) Frame.beforeInstall();
        panel().InstallElements(rootElement(Frame.header), resource);
        if (Frame.afterInstall) Frame.afterInstall();
    }
    static void PANEL_CALL onKill() { panel().KillElements(rootElement(Frame.header)); }
};

// The common 80 bytes of a gauge header, with the routines of one of the families above.
template <class Routines>
constexpr GaugeHeader standardGaugeHeader(uint32_t version, const char* name,
                                          ElementHeader** rootList, uint32_t nominalWidth) {
    return GaugeHeader{version,
                       name,
                       rootList,
                       &Routines::onQuery,
                       &Routines::onInstall,
                       &Routines::onInitialize,
                       &Routines::onUpdate,
                       &Routines::onGenerate,
                       &Routines::onDraw,
                       &Routines::onKill,
                       0,
                       nominalWidth,
                       {}};
}

// moduleStart and moduleStop: every gauge's work happens in the gauge routines.
void PANEL_CALL emptyModuleRoutine();

// The module descriptor of a module with one gauge.
constexpr LinkageRecord singleGaugeLinkage(GaugeHeader* gauge, uint32_t linkageVersion = 0) {
    return LinkageRecord{DescriptorTag,  &emptyModuleRoutine, &emptyModuleRoutine, 0, 0,
                         linkageVersion, {gauge, nullptr}};
}
