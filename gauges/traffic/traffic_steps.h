// The steps of the traffic map's events that reach the host's traffic records, draw the map,
// tune the radio or move the user's aircraft, and the routines of the placement keys. The
// event routine calls them in their order; each does nothing until its own part of the gauge
// is built, so the map stays empty and nothing of the host is read or written.
#pragma once

#include "vistrak_gauge.h"

// Set-up: binds the host's traffic records, builds the traffic table and writes the dump file.
// False when nothing is bound; the set-up then ends.
bool bindHostTraffic();

// Set-up, after a binding: frequencyCode from the user's COM radio.
void takeUserFrequencyCode();

// Before a drawing: rebuilds the traffic table from the host's object list.
void refreshTraffic();

// Before a drawing: the traffic index named in the host's record for the user's frequency, or
// a negative value when none is.
int32_t radioMatch();

// Draws the map into the surface dc of width x height, handling a pending map click.
void drawMap(HDC dc, int width, int height);

// After the drawing: keeps the user's COM radio on the selected aircraft's frequency.
void trackComFrequency();

// After the drawing: one step of the running placement mode.
void jumpStep();
void followStep();

// Writes line 1, 2 or 3 about the selected aircraft; returns the text routine's value.
double writeSelectedAircraftLine(StringElement800* element, int line);

// The JUMP / BACK, FOLLOW / BACK and PPOS / HERE keys.
uint32_t PANEL_CALL jumpKey(MousePoint* point, uint32_t eventFlags);
uint32_t PANEL_CALL followKey(MousePoint* point, uint32_t eventFlags);
uint32_t PANEL_CALL pposKey(MousePoint* point, uint32_t eventFlags);
