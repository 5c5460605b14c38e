// The traffic map module's routines that its records point at: the event routine (5 set-up, 10
// before each drawing, 13 release) and the element and mouse routines of the lamps, captions,
// aircraft lines and keys. Each hands the module context to the step that acts; a mouse routine
// only changes the gauge-wide state or the saved placement, and the next drawing acts on it.
#pragma once

#include "gauge_records.h"
#include "map_controls.h"

namespace vistrak::glue {

uint32_t PANEL_CALL vistrakEvent(GaugeHeader* header, uint32_t eventCode, uint32_t extra);

// Lamp icons: 1.0 lit, 0.0 unlit.
template <LampKey Lamp>
double PANEL_CALL lampValue(HostVariable* unused);  // version-800 icons have no source

// Strings: the caption of a key or lamp row, and line 1, 2 or 3 about the selected aircraft.
template <CaptionKind Kind>
double PANEL_CALL captionText(StringElement800* element);
template <int Line>
double PANEL_CALL aircraftLineText(StringElement800* element);

// Keys.
template <LampKey Lamp>
uint32_t PANEL_CALL lampKey(MousePoint* point, uint32_t eventFlags);
template <RangeKey Key>
uint32_t PANEL_CALL rangeKey(MousePoint* point, uint32_t eventFlags);
// A click on the map: the point the host passes is kept for the next drawing.
uint32_t PANEL_CALL mapClick(MousePoint* point, uint32_t eventFlags);
uint32_t PANEL_CALL jumpKey(MousePoint* point, uint32_t eventFlags);
uint32_t PANEL_CALL followKey(MousePoint* point, uint32_t eventFlags);
uint32_t PANEL_CALL pposKey(MousePoint* point, uint32_t eventFlags);

}  // namespace vistrak::glue
