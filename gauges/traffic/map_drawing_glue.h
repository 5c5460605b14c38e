// The traffic map's drawing, once per event 10 with a device context: the field, header line,
// range rings, every aircraft that passes the filters with its heading line and label, the
// user's pixel, drawn off-screen and copied onto the map area's surface in one step. Also the
// drawing resources the set-up makes and event 13 releases, and the set-up's measurement of the
// map font.
//
// Module glue: GDI calls only; what to draw, the pending click and the pick come from the pure
// parts (map_drawing.h, placement.h).
#pragma once

#include "map_state.h"
#include "module_context.h"
#include "placement.h"

namespace vistrak::glue {

// Draws the map into dc, a surface of width x height pixels. Returns the plan of a pick the
// drawing took (empty when there was none), for the caller to carry out.
PlacementPlan drawMap(ModuleContext& context, HDC dc, int width, int height,
                      const PlacementAccess& access);

// The map font measured on the map surface; nothing measured without a surface or a font.
TextMetrics measureMapText(HDC dc);

// The dotted pen of the range rings, made anew at every set-up (the earlier one deleted).
void replaceRingPen(DrawingResources& drawing);

// Event 13: deletes the pen and the off-screen bitmap, each once however often it comes.
void releaseDrawingResources(DrawingResources& drawing);

}  // namespace vistrak::glue
