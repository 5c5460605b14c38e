#include "map_controls_glue.h"

#include "aircraft_lines.h"
#include "bounded_text.h"
#include "traffic_table_glue.h"

namespace {

// Writes a text into a string element's host buffer, cut to its charCount and terminated.
void writeElementText(StringElement800* element, const char* text) {
    if (element == nullptr || element->fields.text == nullptr) {
        return;  // no buffer from the host yet
    }
    vistrak::cutText(element->fields.text, element->fields.charCount, text);
}

}  // namespace

double showCaption(StringElement800* element, vistrak::CaptionKind kind) {
    const vistrak::Caption caption = vistrak::captionFor(mapState, kind);
    writeElementText(element, caption.text);
    return caption.value;
}

double showAircraftLine(StringElement800* element, int line) {
    const int32_t selected = mapState.selectedIndex;
    if (selected < 0 || selected > trafficTable.lastIndex) {
        const vistrak::Caption blank = vistrak::unselectedAircraftLine(mapState);
        writeElementText(element, blank.text);
        return blank.value;
    }
    const vistrak::TrafficRecord& record = trafficTable.records[selected];
    char text[vistrak::AircraftLineSize];
    vistrak::formatAircraftLine(record, line, text);
    writeElementText(element, text);
    return line == 1 ? static_cast<double>(selected) : record.distance;
}

uint32_t PANEL_CALL mapClick(MousePoint* point, uint32_t /*eventFlags*/) {
    if (point != nullptr) {
        vistrak::recordMapClick(mapState, vistrak::MapPixel{point->x, point->y});
    }
    return 1;
}
