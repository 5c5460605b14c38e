/*
 * Makes one drawing's decisions in the order it needs them. takeMapView first stores the map turn
 * and bearing offset in MapState. markAircraft runs once per record against that view and one
 * ClickSearch. finishClick runs last.
 */
#include "map_drawing.h"

#include "aircraft_symbol.h"
#include "placement.h"

namespace vistrak {

MapView takeMapView(MapState& state, const TrafficTable& table, double userHeadingDeg,
                    double hostOffsetDirection, int width, int height) {
    state.mapRotation = mapRotationFor(state.mapNorth != 0, userHeadingDeg);
    state.bearingOffset = bearingOffsetFor(hostOffsetDirection);
    return MapView{table.user, state.mapRange, state.mapRotation, state.bearingOffset,
                   mapGeometryFor(width, height)};
}

AircraftMark markAircraft(MapState& state, ClickSearch& search, const MapView& view,
                          const TrafficTable& table, int32_t index) {
    AircraftMark mark{};
    const TrafficRecord& record = table.records[index];
    // Filtered-out records return before their colour is computed, so they do not step the
    // radio-match pulse.
    if (!passesFilters(state, record)) {
        return mark;
    }
    mark.drawn = true;
    mark.at = projectAircraft(view, {record.latitude, record.longitude}).pixel;
    mark.colour = aircraftColour(state, record, index);
    mark.direction = symbolDirection(record.heading, state.mapRotation);
    // Capped at SymbolPointCount - 1 because the drawing loop runs through lastPoint inclusive.
    mark.lastPoint = state.symbolLast < SymbolPointCount ? state.symbolLast : SymbolPointCount - 1;
    mark.click = state.clickPending != 0
                     ? considerClick(state, search, index, record.objectId, mark.at)
                     : ClickOutcome::NotChosen;
    return mark;
}

void finishClick(MapState& state, const TrafficTable& table, TrafficSource& source) {
    if (state.clickPending != 0 && state.followActive != 0) {
        chooseFollowDistance(state, table, source);
    }
    // Cleared even when nothing was chosen, so each click is handled by one drawing only.
    state.clickPending = 0;
}

}  // namespace vistrak
