// The traffic map's drawing, once per event 10 with a device context: the field, header line,
// range rings, every aircraft that passes the filters with its heading line and label, the
// user's pixel, drawn off-screen and copied onto the map area's surface in one step. The
// drawing also handles a pending map click: a PPOS move while a pick is armed, otherwise the
// selection of the nearest aircraft.
//
// Module glue: GDI calls only; what to draw comes from the pure parts.
#pragma once

#include "gauge_records.h"

// Draws the map into dc, a surface of width x height pixels.
void drawMap(HDC dc, int width, int height);
