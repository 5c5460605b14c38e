// The traffic map module's context: everything the module keeps between the host's calls, in one
// place, owned by the event routine's file and handed to the steps that need it.
//
// Inputs/outputs: the gauge-wide state (MapState), the traffic table, the binding to the host's
// traffic records, the GDI objects the gauge keeps, the three module-level host variables and
// the saved placement.
//
// Module glue.
#pragma once

#include "element_data.h"
#include "map_state.h"
#include "placement_glue.h"
#include "traffic_table.h"
#include "traffic_table_glue.h"

namespace vistrak::glue {

// GDI objects and windows the gauge keeps between events. The ring pen's presence marks that
// the set-up has made the drawing resources.
struct DrawingResources {
    HWND ownerWindow = nullptr;          // the host's main window, owner of message boxes
    HPEN ringPen = nullptr;              // made at every set-up, released at event 13
    HBITMAP offscreenBitmap = nullptr;   // made by the first drawing, released at event 13
    bool bitmapFailureReported = false;  // "Error 1020" shown for the failure that still lasts
};

// Module-level host variables, bound at every set-up and looked up by each drawing.
struct HostVariables {
    HostVariable userHeading = hostVariable(81);      // degrees; turns the map when north-up is off
    HostVariable directionOffset = hostVariable(82);  // degrees; subtracted from every bearing
    HostVariable variable72 = hostVariable(72);       // refreshed with the others, its value unused
};

// The traffic table and the saved placement are large and zero at load, so they are held by
// reference to zeroed storage: as members the whole context would become initialised data.
struct ModuleContext {
    MapState map;
    HostTrafficSource traffic;
    DrawingResources drawing;
    HostVariables variables;
    TrafficTable& table;
    SavedPlacement& saved;
};

}  // namespace vistrak::glue
