// The traffic map's event routine and its element and mouse routines, and the module context
// they all share: the one place that holds the module's state.
#include "traffic_events.h"

#include "com_tracking.h"
#include "error_box_glue.h"
#include "map_controls_glue.h"
#include "map_drawing_glue.h"
#include "module_context.h"
#include "module_exports.h"
#include "placement_glue.h"
#include "standard_routines.h"
#include "traffic_dump_glue.h"

namespace vistrak::glue {

namespace {

// Zeroed storage the context refers to (see module_context.h).
TrafficTable trafficTable;
SavedPlacement savedPlacement;

ModuleContext context = {{}, {}, {}, {}, trafficTable, savedPlacement};

enum GaugeEvent : uint32_t {
    EventSetup = 5,
    EventBeforeDrawing = 10,
    EventRelease = 13,
};

// The value returned to the host: 1 for the events the gauge handles, 0 for any other code.
constexpr uint32_t EventHandled = 1;
constexpr uint32_t EventIgnored = 0;
// The value a mouse routine returns.
constexpr uint32_t MouseHandled = 1;

// The map-area element: the root's first child, with the drawing surface the host provides.
StaticImageElement800* mapAreaOf(const GaugeHeader* header) {
    return reinterpret_cast<StaticImageElement800*>(rootElement(header)->children[0]);
}

PlacementAccess currentAccess() { return placementAccess(context.traffic, context.saved); }

uint32_t placementKey(PlacementKey key) {
    carryOut(pressPlacementKey(context.map, key, context.table, context.traffic, currentAccess()),
             context.traffic, context.saved);
    return MouseHandled;
}

void setUp(const GaugeHeader* header) {
    if (!countSetupEvent(context.map)) {
        return;
    }
    HDC dc = mapAreaOf(header)->surfaceDc;
    prepareMapState(context.map);
    context.drawing.ownerWindow = findMainWindow();
    replaceRingPen(context.drawing);
    applyTextMetrics(context.map, measureMapText(dc));
    panel().InitializeVariable(&context.variables.userHeading);
    panel().InitializeVariable(&context.variables.directionOffset);
    panel().InitializeVariable(&context.variables.variable72);
    // A host whose layout the gauge does not know: no traffic until a later set-up binds.
    if (!context.traffic.bind(ImportTable.services)) {
        emptyTrafficTable(context.table);
        showErrorBox(findMainWindow(), "Error 5020");
        return;
    }
    refreshTrafficTable(context.table, context.traffic);
    writeTrafficDump(context.table);
    context.map.frequencyCode = userFrequencyCode(context.traffic);
}

// COM tracking needs the host's radio: nothing while nothing is bound.
void tuneCom() {
    if (!context.traffic.bound()) {
        return;
    }
    const ComTuning tuning = trackCom(context.map, context.table, context.traffic);
    if (tuning.send) {
        panel().SendKeyEvent(hostlayout::ComTuneKeyEvent, tuning.parameter);
    }
}

void beforeDrawing(const GaugeHeader* header) {
    StaticImageElement800* map = mapAreaOf(header);
    HDC dc = map->surfaceDc;
    if (dc != nullptr) {
        const LoadedImage* picture = map->picture;
        const int width = picture != nullptr ? picture->pixelWidth : 0;
        const int height = picture != nullptr ? picture->pixelHeight : 0;
        if (context.traffic.bound()) {
            refreshTrafficTable(context.table, context.traffic);
        }
        context.map.radioMatchIndex =
            matchRadioRecord(context.traffic, context.table, context.map.frequencyCode);
        carryOut(drawMap(context, dc, width, height, currentAccess()), context.traffic,
                 context.saved);
        tuneCom();
        carryOut(placementStep(context.map, context.table, context.traffic, currentAccess()),
                 context.traffic, context.saved);
    }
    map->header.imageFlags &= ~ImageHostPainted;
}

}  // namespace

uint32_t PANEL_CALL vistrakEvent(GaugeHeader* header, uint32_t eventCode, uint32_t /*extra*/) {
    switch (eventCode) {
        case EventSetup:
            setUp(header);
            return EventHandled;
        case EventBeforeDrawing:
            beforeDrawing(header);
            return EventHandled;
        case EventRelease:
            releaseDrawingResources(context.drawing);
            return EventHandled;
        default:
            return EventIgnored;
    }
}

template <LampKey Lamp>
double PANEL_CALL lampValue(HostVariable* /*unused*/) {
    return lampPicture(context.map, Lamp);
}

template <CaptionKind Kind>
double PANEL_CALL captionText(StringElement800* element) {
    return showCaption(element, context.map, Kind);
}

template <int Line>
double PANEL_CALL aircraftLineText(StringElement800* element) {
    return showAircraftLine(element, context.map, context.table, Line);
}

template <LampKey Lamp>
uint32_t PANEL_CALL lampKey(MousePoint* /*point*/, uint32_t /*eventFlags*/) {
    toggleLamp(context.map, Lamp);
    return MouseHandled;
}

template <RangeKey Key>
uint32_t PANEL_CALL rangeKey(MousePoint* /*point*/, uint32_t /*eventFlags*/) {
    pressRangeKey(context.map, Key);
    return MouseHandled;
}

uint32_t PANEL_CALL mapClick(MousePoint* point, uint32_t /*eventFlags*/) {
    if (point != nullptr) {
        recordMapClick(context.map, MapPixel{point->x, point->y});
    }
    return MouseHandled;
}

uint32_t PANEL_CALL jumpKey(MousePoint* /*point*/, uint32_t /*eventFlags*/) {
    return placementKey(PlacementKey::Jump);
}

uint32_t PANEL_CALL followKey(MousePoint* /*point*/, uint32_t /*eventFlags*/) {
    return placementKey(PlacementKey::Follow);
}

uint32_t PANEL_CALL pposKey(MousePoint* /*point*/, uint32_t /*eventFlags*/) {
    return placementKey(PlacementKey::Ppos);
}

// The routines the records name, one per lamp, range key, caption and line.
#define LAMP_ROUTINES(Lamp)                                    \
    template double PANEL_CALL lampValue<Lamp>(HostVariable*); \
    template uint32_t PANEL_CALL lampKey<Lamp>(MousePoint*, uint32_t);
LAMP_ROUTINES(LampShowOnGround)
LAMP_ROUTINES(LampShowDisabled)
LAMP_ROUTINES(LampShowOnlyId)
LAMP_ROUTINES(LampMapNorth)
LAMP_ROUTINES(LampAutoTune)
LAMP_ROUTINES(LampAcOnFrequency)
#undef LAMP_ROUTINES
template uint32_t PANEL_CALL rangeKey<RangeDownKey>(MousePoint*, uint32_t);
template uint32_t PANEL_CALL rangeKey<RangeUpKey>(MousePoint*, uint32_t);
template double PANEL_CALL captionText<CaptionKind::LampRowUpper>(StringElement800*);
template double PANEL_CALL captionText<CaptionKind::LampRowMiddle>(StringElement800*);
template double PANEL_CALL captionText<CaptionKind::LampRowLower>(StringElement800*);
template double PANEL_CALL captionText<CaptionKind::Jump>(StringElement800*);
template double PANEL_CALL captionText<CaptionKind::Follow>(StringElement800*);
template double PANEL_CALL captionText<CaptionKind::Ppos>(StringElement800*);
template double PANEL_CALL aircraftLineText<1>(StringElement800*);
template double PANEL_CALL aircraftLineText<2>(StringElement800*);
template double PANEL_CALL aircraftLineText<3>(StringElement800*);

}  // namespace vistrak::glue
