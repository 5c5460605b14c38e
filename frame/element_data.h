// Constant builders for the records a gauge declares as static data, so that a gauge's element
// tree and mouse list read as the tables they are. Every builder leaves the host-owned and
// reserved words zero.
#pragma once

#include "gauge_records.h"

constexpr ElementHeader elementHeader(uint32_t kind, uint32_t imageId, int32_t x, int32_t y,
                                      GaugeHeader* gauge, ElementHeader** children,
                                      const FailureEntry* failures, uint32_t imageFlags) {
    return ElementHeader{kind,    imageId, x, y, 0, 0, 0, 0, gauge, nullptr, children,
                         failures, imageFlags, 0, 0};
}

constexpr HostVariable hostVariable(uint32_t varId) { return HostVariable{varId, 0, 0, 0.0, 0.0}; }

constexpr StaticImageElement staticImage(uint32_t imageId, int32_t x, int32_t y, GaugeHeader* gauge,
                                         ElementHeader** children, uint32_t imageFlags,
                                         const FailureEntry* failures = nullptr) {
    return StaticImageElement{
        elementHeader(KindStaticImage, imageId, x, y, gauge, children, failures, imageFlags),
        nullptr,
        {}};
}

constexpr IconElement icon(uint32_t imageId, int32_t x, int32_t y, GaugeHeader* gauge,
                           ElementHeader** children, uint32_t imageFlags,
                           const FailureEntry* failures, uint32_t sourceVarId,
                           uint32_t pictureCount, ValueRoutine onValue) {
    return IconElement{
        elementHeader(KindIcon, imageId, x, y, gauge, children, failures, imageFlags),
        hostVariable(sourceVarId),
        onValue,
        {},
        pictureCount,
        {}};
}

constexpr SliderElement verticalSlider(uint32_t imageId, int32_t x, int32_t y, GaugeHeader* gauge,
                                       ElementHeader** children, uint32_t imageFlags,
                                       const FailureEntry* failures, uint32_t sourceVarIdY,
                                       ValueRoutine onValueY, double scaleY) {
    return SliderElement{
        elementHeader(KindSlider, imageId, x, y, gauge, children, failures, imageFlags),
        hostVariable(0),
        nullptr,
        0.0,
        0,
        hostVariable(sourceVarIdY),
        onValueY,
        scaleY,
        0,
        {}};
}

constexpr MouseArea gaugeArea(uint32_t tooltipId = 0) {
    return MouseArea{AreaGauge, 0, 0, 0, 0, CursorNone, tooltipId, 0, 0, nullptr, 0};
}

constexpr MouseArea buttonArea(int32_t left, int32_t top, int32_t width, int32_t height,
                               int32_t cursor, uint32_t eventMask, MouseRoutine onMouse) {
    return MouseArea{AreaButton, left, top, width, height, cursor, 0, eventMask, 0, onMouse, 0};
}

constexpr MouseArea endArea() { return MouseArea{AreaEnd, 0, 0, 0, 0, CursorNone, 0, 0, 0, nullptr, 0}; }
