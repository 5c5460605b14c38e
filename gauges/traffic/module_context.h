// What the parts of the traffic map module share: the gauge-wide state, the drawing resources
// the gauge keeps, the three module-level host variables, the map-area element and the
// routines the records point at.
#pragma once

#include "element_data.h"
#include "map_controls.h"
#include "map_state.h"
#include "module_exports.h"

// The gauge-wide state, one per loaded module.
extern vistrak::MapState mapState;

// GDI objects and windows the gauge keeps between events. The ring pen's presence marks that
// the set-up has made the drawing resources.
struct DrawingResources {
    HWND ownerWindow;            // the host's main window, owner of message boxes
    HPEN ringPen;                // made at every set-up, released at event 13
    HBITMAP offscreenBitmap;     // made by the first drawing, released at event 13
    bool bitmapFailureReported;  // "Error 1020" shown for the failure that still lasts
};
extern DrawingResources drawingResources;

// Description of the map's text font: a font is made from it for each use and deleted after.
extern const LOGFONTA mapFont;

// Module-level host variables, bound at every set-up and looked up by each drawing.
extern HostVariable userHeading;      // 81: degrees; turns the map when north-up is off
extern HostVariable directionOffset;  // 82: degrees; subtracted from every bearing
extern HostVariable variable72;       // 72: refreshed with the others, its value unused

// The map-area element: the root's first child, with the drawing surface the host provides.
StaticImageElement800* mapAreaElement();

// The gauge's event routine: 5 set-up, 10 before each drawing, 13 release.
uint32_t PANEL_CALL vistrakEvent(GaugeHeader* header, uint32_t eventCode, uint32_t extra);
