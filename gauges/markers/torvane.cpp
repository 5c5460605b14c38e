// Torvane: the marker lamps as three sectors of a round face around a central disc. The lamps
// hang in one chain, outer first.
#include "marker_gauge.h"
#include "standard_routines.h"

namespace {

extern const GaugeFrame torvaneFrame;
extern GaugeHeader610 torvaneGauge;
using Routines = StandardRoutines610<torvaneFrame>;
GaugeHeader* const gauge = &torvaneGauge.common;

// The icons' own source is variable 5, which the routines do not read.
constexpr uint32_t LampSourceId = 5;

IconElement innerLamp = icon(InnerLampId, 0, 0, gauge, nullptr, MarkerLampFlags, markerLampFailures,
                             LampSourceId, 1, innerLampValue);
ElementHeader* middleChildren[] = {&innerLamp.header, nullptr};
IconElement middleLamp = icon(MiddleLampId, 0, 0, gauge, middleChildren, MarkerLampFlags,
                              markerLampFailures, LampSourceId, 1, middleLampValue);
ElementHeader* outerChildren[] = {&middleLamp.header, nullptr};
IconElement outerLamp = icon(OuterLampId, 0, 0, gauge, outerChildren, MarkerLampFlags,
                             markerLampFailures, LampSourceId, 1, outerLampValue);
ElementHeader* faceChildren[] = {&outerLamp.header, nullptr};
StaticImageElement face = staticImage(MarkerFaceId, 0, 0, gauge, faceChildren, MarkerFaceFlags);
ElementHeader* rootList[] = {&face.header, nullptr};

MouseArea mouseList[] = {gaugeArea(), endArea()};

GaugeHeader610 torvaneGauge = {
    standardGaugeHeader<Routines>(HeaderVersion610, "Torvane", rootList, 25), {}};
const GaugeFrame torvaneFrame = {gauge, mouseList, nullptr, &bindMarkerState};

}  // namespace

LinkageRecord Linkage = singleGaugeLinkage(gauge);
