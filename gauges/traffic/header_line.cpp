/*
 * Chooses each drawing's header texts from MapState and moves its phase on. A positive
 * titleCountdown counts drawings of the joined title and credit, zero scrolls the credit, and a
 * negative value keeps the dim title and range text for good.
 */
#include "header_line.h"

#include "bounded_print.h"
#include "bounded_text.h"
#include "map_controls.h"

namespace vistrak {

namespace {

constexpr int CreditStep = 10;

void setPart(HeaderText& part, const char* text, size_t length, int x, uint32_t colour) {
    part.length = static_cast<int>(cutText(part.text, length, text));
    part.x = x;
    part.colour = colour;
}

}  // namespace

HeaderLine nextHeaderLine(MapState& state, int surfaceWidth) {
    HeaderLine line{};
    if (state.titleCountdown > 0) {
        // Room for both texts, the three characters of " - " and the terminator.
        char both[TitleLength + CreditLength + 4];
        boundedPrint(both, sizeof both, "%s - %s", state.title, state.credit);
        setPart(line.parts[0], both, sizeof both - 1, 1, HeaderTitleColour);
        line.partCount = 1;
        --state.titleCountdown;
    } else if (state.titleCountdown == 0) {
        setPart(line.parts[0], state.title, TitleLength, 1, HeaderTitleColour);
        setPart(line.parts[1], state.credit, CreditLength, state.creditX, HeaderTitleColour);
        line.partCount = 2;
        // The test comes after the credit is drawn at creditX, so the last scrolled frame puts it
        // past the edge: starting at 60 on a 300-pixel surface, it is drawn at 60 through 310.
        if (state.creditX > surfaceWidth) {
            state.titleCountdown = -1;
        }
        state.creditX += CreditStep;
    } else {
        setPart(line.parts[0], state.title, TitleLength, 1, HeaderDimTitleColour);
        char range[sizeof line.parts[1].text];
        formatRangeText(state.mapRange, range, sizeof range);
        setPart(line.parts[1], range, sizeof range - 1, surfaceWidth - state.rangeTextWidth,
                HeaderRangeColour);
        line.partCount = 2;
    }
    return line;
}

}  // namespace vistrak
