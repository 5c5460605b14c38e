// Moving the user's aircraft: the JUMP / BACK, FOLLOW / BACK and PPOS / HERE keys, the JUMP
// and FOLLOW steps after each drawing and the PPOS move of a map click while a pick is armed.
// They write the host's position record and the user's state block.
#pragma once

#include "gauge_records.h"
#include "map_geometry.h"

// After the drawing: one step of the running placement mode.
void jumpStep();
void followStep();

// Drawing: moves the user's aircraft to a clicked map point (the pick of PPOS).
void moveToClickedPoint(const vistrak::MapView& view, const vistrak::MapPixel& click);

// Drawing: after a click selected an aircraft while following, the follow distance anew.
void chooseFollowDistance();

// The JUMP / BACK, FOLLOW / BACK and PPOS / HERE keys.
uint32_t PANEL_CALL jumpKey(MousePoint* point, uint32_t eventFlags);
uint32_t PANEL_CALL followKey(MousePoint* point, uint32_t eventFlags);
uint32_t PANEL_CALL pposKey(MousePoint* point, uint32_t eventFlags);
