// Constant builders for the version-800 element records (static image with a drawing surface,
// icon with its value routine at offset 132, string with its text routine at offset 312), in
// the manner of the frame's version-610 builders. Every builder leaves the host-owned and
// reserved words zero; the records are built at compile time.
#pragma once

#include "element_data.h"

constexpr StaticImageElement800 staticImage800(uint32_t imageId, int32_t x, int32_t y,
                                               GaugeHeader* gauge, ElementHeader** children,
                                               uint32_t imageFlags) {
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
    uint32_t charCount;
    const char* fontName;  // at most 31 characters
    uint32_t foreColor;
    uint32_t backColor;
    uint32_t textFormat;
    uint32_t fontWeight;
    uint32_t fontCharset;
};

constexpr StringElement800 string800(int32_t x, int32_t y, GaugeHeader* gauge,
                                     ElementHeader** children, uint32_t imageFlags,
                                     const StringStyle& style, TextRoutine800 onText) {
    StringElement800 element{};
    element.fields.header =
        elementHeader(KindString, NoImage, x, y, gauge, children, nullptr, imageFlags);
    element.fields.width = style.width;
    element.fields.height = style.height;
    element.fields.foreColor = style.foreColor;
    element.fields.backColor = style.backColor;
    // Zero-padded; the last byte always stays 0.
    for (size_t i = 0; i + 1 < sizeof element.fields.fontName && style.fontName[i] != '\0'; ++i) {
        element.fields.fontName[i] = style.fontName[i];
    }
    element.fields.fontWeight = style.fontWeight;
    element.fields.fontCharset = style.fontCharset;
    element.fields.textFormat = style.textFormat;
    element.fields.charCount = style.charCount;
    element.onText = onText;
    return element;
}
