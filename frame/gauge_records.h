// The records through which the host and a gauge module talk: the module descriptor, the
// import table, the gauge headers of versions 610 and 800, the element kinds, host variables,
// failure tables, mouse areas and the host's loaded-picture record.
//
// The host reads and writes these records in place, so every layout is fixed to the byte and
// pinned by a static_assert beside its record. All words are 32 bits; 64-bit floats sit on
// 4-byte boundaries, hence the packing of 4. The module tests and the panel host use these very
// declarations, so a change here is seen on both sides of the panel boundary.
#pragma once

#include <cstddef>
#include <cstdint>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

static_assert(sizeof(void*) == 4, "gauge records are 32-bit Windows records");

// Every routine that crosses the panel boundary uses the callee-pops convention.
#define PANEL_CALL __stdcall

#pragma pack(push, 4)

struct GaugeHeader;
struct ElementHeader;
struct HostVariable;
struct StringElement800;
struct PanelServices;

// Routine shapes the host calls in a module.
using ModuleRoutine = void(PANEL_CALL*)();
using InstallRoutine = void(PANEL_CALL*)(HINSTANCE resource);
using GenerateRoutine = void(PANEL_CALL*)(uint32_t phase);
using ValueRoutine = double(PANEL_CALL*)(HostVariable* source);
// Version-610 text routine: the host pushes 8 bytes that no module reads.
using TextRoutine610 = double(PANEL_CALL*)(uint32_t hostArg0, uint32_t hostArg1);
using TextRoutine800 = double(PANEL_CALL*)(StringElement800* element);
struct MousePoint {
    int32_t x;
    int32_t y;
};
using MouseRoutine = uint32_t(PANEL_CALL*)(MousePoint* point, uint32_t eventFlags);
using EventRoutine = uint32_t(PANEL_CALL*)(GaugeHeader* header, uint32_t eventCode, uint32_t extra);

// ---------------------------------------------------------------------------------------------
// Module descriptor and import table

constexpr uint32_t DescriptorTag = 0x13;
constexpr uint32_t ImportPanelServices = 0x0F;
constexpr uint32_t LinkageVersion800 = 0x800;

struct LinkageRecord {
    uint32_t descriptorTag;
    ModuleRoutine moduleStart;
    ModuleRoutine moduleStop;
    uint32_t reserved12;
    uint32_t reserved16;
    uint32_t linkageVersion;
    GaugeHeader* gaugeList[2];  // one gauge, then the null end entry
};
static_assert(offsetof(LinkageRecord, descriptorTag) == 0);
static_assert(offsetof(LinkageRecord, moduleStart) == 4);
static_assert(offsetof(LinkageRecord, moduleStop) == 8);
static_assert(offsetof(LinkageRecord, linkageVersion) == 20);
static_assert(offsetof(LinkageRecord, gaugeList) == 24);
static_assert(sizeof(LinkageRecord) == 32);

struct ImportTableRecord {
    uint32_t importId;
    PanelServices* services;  // written by the host before moduleStart
    uint32_t endImportId;
    void* endPointer;
};
static_assert(offsetof(ImportTableRecord, importId) == 0);
static_assert(offsetof(ImportTableRecord, services) == 4);
static_assert(offsetof(ImportTableRecord, endImportId) == 8);
static_assert(offsetof(ImportTableRecord, endPointer) == 12);
static_assert(sizeof(ImportTableRecord) == 16);

// ---------------------------------------------------------------------------------------------
// Gauge headers

constexpr uint32_t HeaderVersion610 = 610;
constexpr uint32_t HeaderVersion800 = 800;

// The first 80 bytes, common to both versions.
struct GaugeHeader {
    uint32_t headerVersion;
    const char* gaugeName;
    ElementHeader** rootList;  // null-terminated; its single entry is the root element
    ModuleRoutine onQuery;
    InstallRoutine onInstall;
    ModuleRoutine onInitialize;
    ModuleRoutine onUpdate;
    GenerateRoutine onGenerate;
    ModuleRoutine onDraw;
    ModuleRoutine onKill;
    uint32_t reserved40;
    uint32_t nominalWidth;
    uint32_t reserved48[8];
};
static_assert(offsetof(GaugeHeader, headerVersion) == 0);
static_assert(offsetof(GaugeHeader, gaugeName) == 4);
static_assert(offsetof(GaugeHeader, rootList) == 8);
static_assert(offsetof(GaugeHeader, onQuery) == 12);
static_assert(offsetof(GaugeHeader, onInstall) == 16);
static_assert(offsetof(GaugeHeader, onInitialize) == 20);
static_assert(offsetof(GaugeHeader, onUpdate) == 24);
static_assert(offsetof(GaugeHeader, onGenerate) == 28);
static_assert(offsetof(GaugeHeader, onDraw) == 32);
static_assert(offsetof(GaugeHeader, onKill) == 36);
static_assert(offsetof(GaugeHeader, nominalWidth) == 44);
static_assert(sizeof(GaugeHeader) == 80);

struct GaugeHeader610 {
    GaugeHeader common;
    uint32_t reserved80[2];
};
static_assert(offsetof(GaugeHeader610, reserved80) == 80);
static_assert(sizeof(GaugeHeader610) == 88);

struct MouseArea;

struct GaugeHeader800 {
    GaugeHeader common;
    MouseArea* mouseList;  // installed and registered by the host itself
    EventRoutine eventRoutine;
    uint32_t reserved88;
    const char* parameterText;  // filled by the host
    uint32_t hostOwned[25];
};
static_assert(offsetof(GaugeHeader800, mouseList) == 80);
static_assert(offsetof(GaugeHeader800, eventRoutine) == 84);
static_assert(offsetof(GaugeHeader800, reserved88) == 88);
static_assert(offsetof(GaugeHeader800, parameterText) == 92);
static_assert(offsetof(GaugeHeader800, hostOwned) == 96);
static_assert(sizeof(GaugeHeader800) == 196);

// ---------------------------------------------------------------------------------------------
// Host variables and failure tables

struct HostVariable {
    uint32_t varId;
    uint32_t varLink;  // host-owned
    uint32_t varKind;  // host-owned
    double value;      // written by the host
    double previousValue;
};
static_assert(offsetof(HostVariable, varId) == 0);
static_assert(offsetof(HostVariable, varLink) == 4);
static_assert(offsetof(HostVariable, varKind) == 8);
static_assert(offsetof(HostVariable, value) == 12);
static_assert(offsetof(HostVariable, previousValue) == 20);
static_assert(sizeof(HostVariable) == 28);

struct FailureEntry {
    uint32_t failureCode;  // 0 ends the table
    uint32_t failureResponse;
};
static_assert(sizeof(FailureEntry) == 8);

// ---------------------------------------------------------------------------------------------
// Elements

enum ElementKind : uint32_t {
    KindStaticImage = 0,
    KindString = 2,
    KindSlider = 3,
    KindIcon = 4,
};

constexpr uint32_t ImageTransparent = 0x00000001;
constexpr uint32_t ImageDrawOption2 = 0x00000002;
constexpr uint32_t ImageDrawOption4 = 0x00000004;
constexpr uint32_t ImageSurface = 0x00000020;  // the host hands the module a device context
constexpr uint32_t ImageHidden = 0x40000000;
constexpr uint32_t ImageHostPainted = 0x80000000;  // cleared by a module that painted a picture

constexpr uint32_t NoImage = 0xFFFFFFFF;  // the imageId of strings

struct ElementHeader {
    uint32_t kind;
    uint32_t imageId;
    int32_t x;
    int32_t y;
    int32_t previousX;
    int32_t previousY;
    int32_t offsetX;
    int32_t offsetY;
    GaugeHeader* gauge;
    void* hostLink;
    ElementHeader** children;  // null-terminated list, or null for a leaf
    const FailureEntry* failures;
    uint32_t imageFlags;
    uint32_t reserved52;
    uint32_t reserved56;
};
static_assert(offsetof(ElementHeader, kind) == 0);
static_assert(offsetof(ElementHeader, imageId) == 4);
static_assert(offsetof(ElementHeader, x) == 8);
static_assert(offsetof(ElementHeader, y) == 12);
static_assert(offsetof(ElementHeader, previousX) == 16);
static_assert(offsetof(ElementHeader, previousY) == 20);
static_assert(offsetof(ElementHeader, offsetX) == 24);
static_assert(offsetof(ElementHeader, offsetY) == 28);
static_assert(offsetof(ElementHeader, gauge) == 32);
static_assert(offsetof(ElementHeader, hostLink) == 36);
static_assert(offsetof(ElementHeader, children) == 40);
static_assert(offsetof(ElementHeader, failures) == 44);
static_assert(offsetof(ElementHeader, imageFlags) == 48);
static_assert(sizeof(ElementHeader) == 60);

// The host's record of a loaded picture; modules read only the size words.
struct LoadedImage {
    uint32_t hostWord0;
    int32_t pixelWidth;
    int32_t pixelHeight;
};
static_assert(offsetof(LoadedImage, pixelWidth) == 4);
static_assert(offsetof(LoadedImage, pixelHeight) == 8);

struct StaticImageElement {
    ElementHeader header;
    LoadedImage* picture;  // set by InstallElements
    uint32_t reserved64[4];
};
static_assert(offsetof(StaticImageElement, picture) == 60);
static_assert(sizeof(StaticImageElement) == 80);

struct StaticImageElement800 {
    ElementHeader header;
    LoadedImage* picture;
    uint32_t reserved64[4];
    HDC surfaceDc;  // filled by the host when the flags carry ImageSurface
    uint32_t reserved84[3];
};
static_assert(offsetof(StaticImageElement800, picture) == 60);
static_assert(offsetof(StaticImageElement800, surfaceDc) == 80);
static_assert(sizeof(StaticImageElement800) == 96);

struct IconElement {
    ElementHeader header;
    HostVariable source;  // refreshed by the host before onValue
    ValueRoutine onValue;
    uint32_t reserved92[5];
    uint32_t pictureCount;
    uint32_t reserved116[5];
};
static_assert(offsetof(IconElement, source) == 60);
static_assert(offsetof(IconElement, onValue) == 88);
static_assert(offsetof(IconElement, pictureCount) == 112);
static_assert(sizeof(IconElement) == 136);

struct IconElement800 {
    ElementHeader header;
    uint32_t reserved60[13];
    uint32_t pictureCount;
    uint32_t reserved116[4];
    ValueRoutine onValue;
    uint32_t reserved136[2];
};
static_assert(offsetof(IconElement800, pictureCount) == 112);
static_assert(offsetof(IconElement800, onValue) == 132);
static_assert(sizeof(IconElement800) == 144);

struct SliderElement {
    ElementHeader header;
    HostVariable sourceX;
    ValueRoutine onValueX;
    double scaleX;
    uint32_t reserved100;
    HostVariable sourceY;
    ValueRoutine onValueY;
    double scaleY;
    uint32_t reserved144;
    uint32_t reserved148[5];
};
static_assert(offsetof(SliderElement, sourceX) == 60);
static_assert(offsetof(SliderElement, onValueX) == 88);
static_assert(offsetof(SliderElement, scaleX) == 92);
static_assert(offsetof(SliderElement, sourceY) == 104);
static_assert(offsetof(SliderElement, onValueY) == 132);
static_assert(offsetof(SliderElement, scaleY) == 136);
static_assert(sizeof(SliderElement) == 168);

// The string fields shared by both versions (the whole version-610 record).
struct StringElement {
    ElementHeader header;
    uint32_t reserved60[30];
    TextRoutine610 onText;  // version 610 only; null in version 800
    char* text;             // buffer of at least charCount + 1 bytes, provided by the host
    uint32_t reserved188;
    int32_t width;
    int32_t height;
    uint32_t reserved200[2];
    uint32_t foreColor;
    uint32_t reserved212;
    uint32_t backColor;
    uint32_t reserved220[7];
    char fontName[32];
    uint32_t fontWeight;
    uint32_t fontCharset;
    uint32_t textFormat;
    uint32_t charCount;
    uint32_t reserved296[4];
};
static_assert(offsetof(StringElement, onText) == 180);
static_assert(offsetof(StringElement, text) == 184);
static_assert(offsetof(StringElement, width) == 192);
static_assert(offsetof(StringElement, height) == 196);
static_assert(offsetof(StringElement, foreColor) == 208);
static_assert(offsetof(StringElement, backColor) == 216);
static_assert(offsetof(StringElement, fontName) == 248);
static_assert(offsetof(StringElement, fontWeight) == 280);
static_assert(offsetof(StringElement, fontCharset) == 284);
static_assert(offsetof(StringElement, textFormat) == 288);
static_assert(offsetof(StringElement, charCount) == 292);
static_assert(sizeof(StringElement) == 312);

struct StringElement800 {
    StringElement fields;
    TextRoutine800 onText;
    uint32_t reserved316[3];
};
static_assert(offsetof(StringElement800, onText) == 312);
static_assert(sizeof(StringElement800) == 328);

// ---------------------------------------------------------------------------------------------
// Mouse areas

enum MouseAreaType : uint32_t {
    AreaGauge = 1,
    AreaButton = 2,
    AreaEnd = 3,
};

constexpr int32_t CursorNone = -1;
constexpr uint32_t MouseLeftClick = 0x20000000;

struct MouseArea {
    uint32_t areaType;
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    int32_t cursor;
    uint32_t tooltipId;
    uint32_t eventMask;
    uint32_t reserved32;
    MouseRoutine onMouse;
    uint32_t reserved40;
};
static_assert(offsetof(MouseArea, areaType) == 0);
static_assert(offsetof(MouseArea, left) == 4);
static_assert(offsetof(MouseArea, top) == 8);
static_assert(offsetof(MouseArea, width) == 12);
static_assert(offsetof(MouseArea, height) == 16);
static_assert(offsetof(MouseArea, cursor) == 20);
static_assert(offsetof(MouseArea, tooltipId) == 24);
static_assert(offsetof(MouseArea, eventMask) == 28);
static_assert(offsetof(MouseArea, onMouse) == 36);
static_assert(sizeof(MouseArea) == 44);

#pragma pack(pop)

#include "panel_services.h"
