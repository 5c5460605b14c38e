/*
 * Copies caption texts and selected-aircraft lines into the host's string buffers and returns each
 * string routine's value. The text and value come from the pure helpers; only the copy into the
 * element happens here.
 */
#include "map_controls_glue.h"

#include "aircraft_lines.h"
#include "bounded_text.h"

namespace vistrak::glue {

namespace {

// Writes a text into a string element's host buffer, cut to its charCount and terminated.
void writeElementText(StringElement800* element, const char* text) {
    if (element == nullptr || element->fields.text == nullptr) {
        return;  // no buffer from the host yet
    }
    // The element with no buffer is skipped, but the caller still returns its value.
    cutText(element->fields.text, element->fields.charCount, text);
}

}  // namespace

double showCaption(StringElement800* element, const MapState& state, CaptionKind kind) {
    const Caption caption = captionFor(state, kind);
    writeElementText(element, caption.text);
    return caption.value;
}

double showAircraftLine(StringElement800* element, const MapState& state, const TrafficTable& table,
                        int line) {
    const int32_t selected = state.selectedIndex;
    // Any index outside 0..lastIndex shows the blank line and still returns the index as the
    // value.
    if (selected < 0 || selected > lastIndex(table)) {
        const Caption blank = unselectedAircraftLine(state);
        writeElementText(element, blank.text);
        return blank.value;
    }
    const TrafficRecord& record = table.records[selected];
    char text[AircraftLineSize];
    formatAircraftLine(record, line, text);
    writeElementText(element, text);
    return line == 1 ? static_cast<double>(selected) : record.distance;
}

}  // namespace vistrak::glue
