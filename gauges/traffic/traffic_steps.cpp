// The traffic, drawing, tuning and placement steps as they stand while the host's traffic
// records are not yet bound: nothing is read from or written to the host, the map keeps the
// surface the host gave it, and the placement keys change nothing.
#include "traffic_steps.h"

#include "control_routines.h"

// Binding the host's traffic records comes with the traffic table; until then nothing binds.
bool bindHostTraffic() { return false; }

// Reached only after a binding.
void takeUserFrequencyCode() {}

// Without a binding the table stays empty.
void refreshTraffic() {}

// Without a binding there is no frequency record to match: -1, as for an empty list.
int32_t radioMatch() { return -1; }

// The map drawing comes with the rendering; until then the surface is left as it is.
void drawMap(HDC /*dc*/, int /*width*/, int /*height*/) {}

// Without traffic there is no selected aircraft to tune to.
void trackComFrequency() {}

// No placement mode can start yet: the keys below leave both flags clear.
void jumpStep() {}
void followStep() {}

// No aircraft can be selected yet; should a selection exist, its lines stay blank.
double writeSelectedAircraftLine(StringElement800* element, int /*line*/) {
    writeElementText(element, vistrak::BlankLine);
    return mapState.selectedIndex;
}

// The placement keys come with the placement modes.
uint32_t PANEL_CALL jumpKey(MousePoint* /*point*/, uint32_t /*eventFlags*/) { return 1; }
uint32_t PANEL_CALL followKey(MousePoint* /*point*/, uint32_t /*eventFlags*/) { return 1; }
uint32_t PANEL_CALL pposKey(MousePoint* /*point*/, uint32_t /*eventFlags*/) { return 1; }
