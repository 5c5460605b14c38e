// Torvane: the marker lamps as three sectors of a round face around a central disc. The lamps
// hang in one chain, outer first.
#include "marker_gauge.h"
#include "standard_routines.h"

namespace markers {
namespace {

extern const GaugeFrame torvaneFrame;
extern GaugeHeader610 torvaneGauge;
using Routines = StandardRoutines610<torvaneFrame>;
GaugeHeader* const gauge = &torvaneGauge.common;

// The icons' own source is variable 5, which the routines do not read.
constexpr uint32_t LampSourceId = 5;

IconElement innerLamp = lampIcon<InnerMarker>(gauge, nullptr, LampSourceId);
ElementHeader* middleChildren[] = {&innerLamp.header, nullptr};
IconElement middleLamp = lampIcon<MiddleMarker>(gauge, middleChildren, LampSourceId);
ElementHeader* outerChildren[] = {&middleLamp.header, nullptr};
IconElement outerLamp = lampIcon<OuterMarker>(gauge, outerChildren, LampSourceId);
ElementHeader* faceChildren[] = {&outerLamp.header, nullptr};
StaticImageElement face = staticImage(MarkerFaceId, 0, 0, gauge, faceChildren, MarkerFaceFlags);
ElementHeader* rootList[] = {&face.header, nullptr};

MouseArea mouseList[] = {gaugeArea(), endArea()};

GaugeHeader610 torvaneGauge = {
    standardGaugeHeader<Routines>(HeaderVersion610, "Torvane", rootList, 25), {}};
const GaugeFrame torvaneFrame = {gauge, mouseList, nullptr, &bindMarkerState};

}  // namespace
}  // namespace markers

LinkageRecord Linkage = singleGaugeLinkage(markers::gauge);
