// Brisvane: the marker lamps as a strip of three triangular windows. Its gauge is known to the
// host as "SDK.Magnetos". The lamps hang in one chain, inner first; the routines rely on
// LookupVariable alone, so nothing is bound at install.
#include "marker_gauge.h"
#include "standard_routines.h"

namespace markers {
namespace {

extern const GaugeFrame brisvaneFrame;
extern GaugeHeader610 brisvaneGauge;
using Routines = StandardRoutines610<brisvaneFrame>;
GaugeHeader* const gauge = &brisvaneGauge.common;

constexpr uint32_t LampSourceId = 354;
constexpr uint32_t GaugeTooltip = 0xA206;

IconElement outerLamp = lampIcon<OuterMarker>(gauge, nullptr, LampSourceId);
ElementHeader* middleChildren[] = {&outerLamp.header, nullptr};
IconElement middleLamp = lampIcon<MiddleMarker>(gauge, middleChildren, LampSourceId);
ElementHeader* innerChildren[] = {&middleLamp.header, nullptr};
IconElement innerLamp = lampIcon<InnerMarker>(gauge, innerChildren, LampSourceId);
ElementHeader* faceChildren[] = {&innerLamp.header, nullptr};
StaticImageElement face = staticImage(MarkerFaceId, 0, 0, gauge, faceChildren, MarkerFaceFlags);
ElementHeader* rootList[] = {&face.header, nullptr};

MouseArea mouseList[] = {gaugeArea(GaugeTooltip), endArea()};

GaugeHeader610 brisvaneGauge = {
    standardGaugeHeader<Routines>(HeaderVersion610, "SDK.Magnetos", rootList, 57), {}};
const GaugeFrame brisvaneFrame = {gauge, mouseList, nullptr, nullptr};

}  // namespace
}  // namespace markers

LinkageRecord Linkage = singleGaugeLinkage(markers::gauge);
