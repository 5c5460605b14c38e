#include "aircraft_symbol.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "aircraft_lines.h"
#include "bounded_int.h"
#include "bounded_text.h"

namespace vistrak {

using hostvalues::truncateToInt;
using hostvalues::truncateWithin;

namespace {

// Pulse of the radio-match colour: it steps down by 3 a drawing and starts again at 255 when
// it falls below 215.
constexpr int32_t PulseStep = 3;
constexpr int32_t PulseFloor = 215;
constexpr int32_t PulseTop = 255;

constexpr uint32_t rgb(int32_t red, int32_t green, int32_t blue) {
    return (static_cast<uint32_t>(red) & 0xFF) | ((static_cast<uint32_t>(green) & 0xFF) << 8) |
           ((static_cast<uint32_t>(blue) & 0xFF) << 16);
}

// Whole degrees of an angle, held well inside the int range so that sums cannot overflow.
int32_t wholeDegrees(double degrees) {
    return truncateWithin(degrees, INT_MIN / 4, INT_MAX / 4, 0);
}

}  // namespace

bool passesFilters(const MapState& state, const TrafficRecord& record) {
    if (record.onGround != 0 && record.active != 0 && state.showOnGround == 0) {
        return false;
    }
    return !(record.active == 0 && state.showDisabled == 0);
}

uint32_t aircraftColour(MapState& state, const TrafficRecord& record, int32_t index) {
    if (index == state.radioMatchIndex) {
        const uint32_t colour = rgb(state.pulseRed, state.pulseGreen, 0);
        state.pulseRed -= PulseStep;
        state.pulseGreen -= PulseStep;
        if (state.pulseRed < PulseFloor) {
            state.pulseRed = PulseTop;
            state.pulseGreen = PulseTop;
        }
        return colour;
    }
    const bool selected = state.selectedIndex != -1 && index == state.selectedIndex;
    if (!selected && state.acOnFrequency != 0 && record.comFrequency == state.tunedFrequency) {
        return OnFrequencyColour;
    }
    return symbolColour(state.symbolColours, record.active != 0, selected);
}

int32_t symbolDirection(double headingDeg, double mapRotationDeg) {
    const int32_t q = wholeDegrees(mapRotationDeg);
    const int32_t hd = wholeDegrees(headingDeg) + 180;
    if (hd > q) {
        return hd - q;
    }
    if (hd < q) {
        return 360 - q + hd;
    }
    return 0;
}

SymbolTurn symbolTurn(int32_t direction) {
    const double a = direction * MapPi / 180.0;
    return SymbolTurn{std::cos(a), std::sin(a)};
}

MapPixel symbolPixel(const MapPixel& at, const SymbolTurn& turn, const SymbolPoint& point) {
    const double c = turn.cosine;
    const double s = turn.sine;
    // Symbol points are small, so every product lies well inside the int range.
    const int dx = static_cast<int>(c * point.x) + static_cast<int>(s * point.y);
    const int dy = static_cast<int>(s * point.x) - static_cast<int>(c * point.y);
    return MapPixel{at.x + dx, at.y + dy};
}

MapPixel labelOrigin(const MapPixel& at, int32_t direction) {
    int32_t g = direction - 180;
    if (g < 0) {
        g += 360;
    }
    const bool right = (g >= 181 && g <= 360) || g == 0;
    return MapPixel{right ? at.x + 4 : at.x - 38, at.y - LabelLineSpacing};
}

size_t formatLabelDetail(const TrafficRecord& record, char* out, size_t outSize) {
    if (out == nullptr || outSize == 0) {
        return 0;
    }
    const int32_t al = truncateToInt(record.altitude);
    const int32_t sp = truncateToInt(record.labelSpeed);
    // "%d %d" or "F%d %d", built by hand: every aircraft on the map has a label, and the C
    // runtime's formatted print costs several times more than the digits. The longest text,
    // "F-2147483648 -2147483648", has 24 characters.
    char text[32];
    size_t length = 0;
    if (al < 10000) {
        length += writeDecimal(text + length, altitudeInTens(al));
    } else {
        const int32_t level = truncateToInt(std::ceil(al / 100.0));
        text[length++] = 'F';
        length += writeDecimal(text + length, level);
    }
    text[length++] = ' ';
    length += writeDecimal(text + length, sp);
    // Cut to the caller's room, as a bounded print would.
    if (length > outSize - 1) {
        length = outSize - 1;
    }
    std::memcpy(out, text, length);
    out[length] = '\0';
    return length;
}

}  // namespace vistrak
