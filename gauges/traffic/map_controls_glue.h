// The traffic map's element and mouse routines: lamp values, caption and line texts, lamp,
// range and map keys. One routine per occasion, parameterised by lamp, key or text; each only
// reads or sets the gauge-wide state (the next drawing acts on what a key set).
#pragma once

#include "module_context.h"

// Shows a caption in its element and returns its routine value.
double showCaption(StringElement800* element, vistrak::CaptionKind kind);

// Shows line 1, 2 or 3 about the selected aircraft and returns its routine value.
double showAircraftLine(StringElement800* element, int line);

template <vistrak::LampKey Lamp>
double PANEL_CALL lampValue(HostVariable* /*unused: version-800 icons have no source*/) {
    return vistrak::lampPicture(mapState, Lamp);
}

template <vistrak::LampKey Lamp>
uint32_t PANEL_CALL lampKey(MousePoint* /*point*/, uint32_t /*eventFlags*/) {
    vistrak::toggleLamp(mapState, Lamp);
    return 1;
}

template <vistrak::RangeKey Key>
uint32_t PANEL_CALL rangeKey(MousePoint* /*point*/, uint32_t /*eventFlags*/) {
    vistrak::pressRangeKey(mapState, Key);
    return 1;
}

template <vistrak::CaptionKind Kind>
double PANEL_CALL captionText(StringElement800* element) {
    return showCaption(element, Kind);
}

template <int Line>
double PANEL_CALL aircraftLineText(StringElement800* element) {
    return showAircraftLine(element, Line);
}

// A click on the map: the point the host passes is kept for the next drawing.
uint32_t PANEL_CALL mapClick(MousePoint* point, uint32_t eventFlags);
