// Constant builders for the records a gauge declares as static data, so that a gauge's element
// tree and mouse list read as the tables they are. Every builder leaves the host-owned and
// reserved words zero.
#pragma once

#include "gauge_records.h"

// Builds the 60-byte header that every element record begins with; kind and imageId choose the
// element type and its picture, with NoImage used for strings.
constexpr ElementHeader elementHeader(uint32_t kind, uint32_t imageId, int32_t x, int32_t y,
                                      GaugeHeader* gauge, ElementHeader** children,
                                      const FailureEntry* failures, uint32_t imageFlags) {
    // previousX, previousY, offsetX, offsetY, hostLink and both trailing reserved words start at
    // zero; only the caller's placement, links, failure table and flags are set.
    return ElementHeader{kind,  imageId, x,        y,        0,          0, 0, 0,
                         gauge, nullptr, children, failures, imageFlags, 0, 0};
}

// Only varId is chosen; varLink, varKind and both value slots start at zero.
constexpr HostVariable hostVariable(uint32_t varId) { return HostVariable{varId, 0, 0, 0.0, 0.0}; }

constexpr StaticImageElement staticImage(uint32_t imageId, int32_t x, int32_t y, GaugeHeader* gauge,
                                         ElementHeader** children, uint32_t imageFlags,
                                         const FailureEntry* failures = nullptr) {
    // picture stays null here; InstallElements sets it, and the version-610 install reads the
    // root's pixel size from it only after that call.
    return StaticImageElement{
        elementHeader(KindStaticImage, imageId, x, y, gauge, children, failures, imageFlags),
        nullptr,
        {}};
}

constexpr IconElement icon(uint32_t imageId, int32_t x, int32_t y, GaugeHeader* gauge,
                           ElementHeader** children, uint32_t imageFlags,
                           const FailureEntry* failures, uint32_t sourceVarId,
                           uint32_t pictureCount, ValueRoutine onValue) {
    // The host variable named by sourceVarId is the one passed to onValue; both reserved runs stay
    // zero.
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
    // Only the vertical axis is set: the horizontal fields are all zero, with source varId 0, no
    // routine and a scale of 0.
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
    // Covers the whole gauge: position and size are zero, the cursor is CursorNone and there is no
    // routine, only an optional tooltip.
    return MouseArea{AreaGauge, 0, 0, 0, 0, CursorNone, tooltipId, 0, 0, nullptr, 0};
}

constexpr MouseArea buttonArea(int32_t left, int32_t top, int32_t width, int32_t height,
                               int32_t cursor, uint32_t eventMask, MouseRoutine onMouse) {
    // The tooltip and the reserved word stay 0; eventMask picks the events, such as
    // MouseLeftClick, for which onMouse is named.
    return MouseArea{AreaButton, left, top, width, height, cursor, 0, eventMask, 0, onMouse, 0};
}

constexpr MouseArea endArea() {
    // The AreaEnd record that closes a mouse list, with every other word zero.
    return MouseArea{AreaEnd, 0, 0, 0, 0, CursorNone, 0, 0, 0, nullptr, 0};
}

// Version-800 records.

constexpr StaticImageElement800 staticImage800(uint32_t imageId, int32_t x, int32_t y,
                                               GaugeHeader* gauge, ElementHeader** children,
                                               uint32_t imageFlags) {
    // This builder takes no failure table, so failures is always null; picture and surfaceDc also
    // start null.
    return StaticImageElement800{
        elementHeader(KindStaticImage, imageId, x, y, gauge, children, nullptr, imageFlags),
        nullptr,
        {},
        nullptr,
        {}};
}

constexpr IconElement800 icon800(uint32_t imageId, int32_t x, int32_t y, GaugeHeader* gauge,
                                 ElementHeader** children, uint32_t imageFlags,
                                 uint32_t pictureCount, ValueRoutine onValue) {
    // The version-800 icon record holds no host variable; onValue sits at offset 132, after
    // pictureCount.
    return IconElement800{
        elementHeader(KindIcon, imageId, x, y, gauge, children, nullptr, imageFlags),
        {},
        pictureCount,
        {},
        onValue,
        {}};
}

// How a string element's text looks: its box, colours, font, layout and length.
struct StringStyle {
    int32_t width;
    int32_t height;
    // Copied to the element's charCount, for which the host provides a text buffer of at least
    // charCount + 1 bytes.
    uint32_t charCount;
    const char* fontName;  // at most 31 characters
    uint32_t foreColor;
    uint32_t backColor;
    uint32_t textFormat;
    uint32_t fontWeight;
    uint32_t fontCharset;
};

// A version-610 string element; its text routine sits at offset 180.
constexpr StringElement stringElement(int32_t x, int32_t y, GaugeHeader* gauge,
                                      ElementHeader** children, const FailureEntry* failures,
                                      uint32_t imageFlags, const StringStyle& style,
                                      TextRoutine610 onText) {
    // Value-initialised, so the reserved words, the text pointer and all 32 fontName bytes are
    // zero before any field is set.
    StringElement element{};
    element.header =
        elementHeader(KindString, NoImage, x, y, gauge, children, failures, imageFlags);
    element.onText = onText;
    element.width = style.width;
    element.height = style.height;
    element.foreColor = style.foreColor;
    element.backColor = style.backColor;
    // Zero-padded; the last byte always stays 0.
    for (size_t i = 0; i + 1 < sizeof element.fontName && style.fontName[i] != '\0'; ++i) {
        // For a 40-character name the loop stops at i = 31 and keeps 31 characters; for a
        // 5-character name it copies 5 and leaves bytes 5 to 31 zero.
        element.fontName[i] = style.fontName[i];
    }
    element.fontWeight = style.fontWeight;
    element.fontCharset = style.fontCharset;
    element.textFormat = style.textFormat;
    element.charCount = style.charCount;
    return element;
}

// A version-800 string element: the same fields, its text routine at offset 312 instead.
constexpr StringElement800 string800(int32_t x, int32_t y, GaugeHeader* gauge,
                                     ElementHeader** children, uint32_t imageFlags,
                                     const StringStyle& style, TextRoutine800 onText) {
    // The shared block is built with a null version-610 routine, since version 800 leaves that
    // slot empty, and with no failure table; the version-800 routine follows the 312-byte block.
    return StringElement800{
        stringElement(x, y, gauge, children, nullptr, imageFlags, style, nullptr), onText, {}};
}
