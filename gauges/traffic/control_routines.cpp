/*
 * Host-facing routines for the traffic map's text elements and mouse: captions and aircraft lines
 * are worked out from the shared mapState and written into each element's host buffer, cut to its
 * charCount. Clicks are passed on to recordMapClick.
 */
#include "control_routines.h"

#include "bounded_text.h"
#include "traffic_steps.h"

void writeElementText(StringElement800* element, const char* text) {
    if (element == nullptr || element->fields.text == nullptr) {
        return;  // no buffer from the host yet
    }
    vistrak::cutText(element->fields.text, element->fields.charCount, text);
}

double showCaption(StringElement800* element, vistrak::CaptionKind kind) {
    const vistrak::Caption caption = vistrak::captionFor(mapState, kind);
    writeElementText(element, caption.text);
    return caption.value;
}

double showAircraftLine(StringElement800* element, int line) {
    if (mapState.selectedIndex >= 0) {
        return writeSelectedAircraftLine(element, line);
    }
    const vistrak::Caption blank = vistrak::unselectedAircraftLine(mapState);
    writeElementText(element, blank.text);
    return blank.value;
}

uint32_t PANEL_CALL mapClick(MousePoint* point, uint32_t /*eventFlags*/) {
    if (point != nullptr) {
        vistrak::recordMapClick(mapState, vistrak::MapPixel{point->x, point->y});
    }
    // Returns 1 for every click, including a null point.
    return 1;
}
