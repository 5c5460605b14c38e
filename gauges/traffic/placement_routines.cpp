/*
 * Placement routines with empty bodies: none changes any state, and the three key routines return
 * 1, the value the event file's mouse routines use for a handled press.
 */
#include "placement_routines.h"

void jumpStep() {}
void followStep() {}
void moveToClickedPoint(const vistrak::MapView&, const vistrak::MapPixel&) {}
void chooseFollowDistance() {}
uint32_t PANEL_CALL jumpKey(MousePoint*, uint32_t) { return 1; }
uint32_t PANEL_CALL followKey(MousePoint*, uint32_t) { return 1; }
uint32_t PANEL_CALL pposKey(MousePoint*, uint32_t) { return 1; }
