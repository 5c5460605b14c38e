// What the five head-up readouts share: the selector variable, the value routines of their digit
// and sign icons, and the ids, flags and sizes of their records.
//
// A value routine receives its icon's own source record, which the host has just refreshed; the
// icon is the record that embeds it. Every routine looks the selector up, shows or hides its own
// icon by the set it belongs to, and returns its picture. Each readout supplies a Readout type:
//   static constexpr const DigitDisplay& Display;          // its display limits
//   static double reading(const HostVariable& source);    // its reading from the source
#pragma once

#include "digit_rule.h"
#include "element_data.h"
#include "module_exports.h"

namespace hud {

// Host variable 10, which chooses the digit set: a module-level record that is never bound and
// only looked up.
extern HostVariable hudSelector;

// Looks the selector up and rewrites the hidden bit of the icon that embeds `source`.
void showSelectedSet(HostVariable* source, DigitSet set);

// The value routine of a digit icon: place value `Place`, digit set `Set`.
template <class Readout, uint32_t Place, DigitSet Set>
double PANEL_CALL digitValue(HostVariable* source) {
    showSelectedSet(source, Set);
    return displayDigit(Readout::Display, Readout::reading(*source), Place);
}

// The value routine of the vertical-speed sign icon of digit set `Set`.
template <DigitSet Set>
double PANEL_CALL signValue(HostVariable* source) {
    showSelectedSet(source, Set);
    return signPicture(source->value);
}

constexpr uint32_t SelectorVarId = 10;

constexpr uint32_t BackdropId = 0x1000;
constexpr uint32_t BackdropFlags = ImageTransparent;
constexpr uint32_t DigitFlags = ImageTransparent | ImageDrawOption2 | ImageDrawOption4;
constexpr uint32_t DigitPictureCount = 10;
constexpr uint32_t HudNominalWidth = 100;

// A digit or sign icon of a head-up readout: every one has y = 0, the digit flags, no failure
// table and ten pictures.
constexpr IconElement hudIcon(GaugeHeader* gauge, uint32_t sourceVarId, uint32_t imageId, int32_t x,
                              ElementHeader** children, ValueRoutine onValue) {
    return icon(imageId, x, 0, gauge, children, DigitFlags, nullptr, sourceVarId, DigitPictureCount,
                onValue);
}

}  // namespace hud
