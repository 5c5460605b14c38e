// The records of a head-up digit readout, laid out once for all five readouts: a black backdrop
// and, chained below it one element per level, the set-1 icons from the ones place up (the
// vertical-speed readout's sign last), then the set-2 icons the same way. Each readout states
// only what is its own in a Readout type:
//   static constexpr const char* GaugeName;   static constexpr uint32_t TooltipId;
//   static constexpr uint32_t SourceVarId;    static constexpr int Digits;
//   static constexpr uint32_t DigitIds[2];    // first digit picture of set 1 and of set 2
//   static constexpr bool HasSign;            static constexpr uint32_t SignIds[2];
//   static constexpr const DigitDisplay& Display;
//   static double reading(const HostVariable& source);
// (a readout without a sign takes the last three from UnsignedReadout) and its module says
// `LinkageRecord Linkage = hud::digitReadoutLinkage<Readout>();`. The records are constant data:
// every pointer in them is the address of another record.
#pragma once

#include <cstddef>
#include <utility>

#include "hud_gauge.h"
#include "standard_routines.h"

namespace hud {

// The pictures of a readout without a sign: the digits of set 1 from 0x2000, of set 2 from 0x3000.
struct UnsignedReadout {
    static constexpr uint32_t DigitIds[2] = {0x2000, 0x3000};
    static constexpr bool HasSign = false;
    static constexpr uint32_t SignIds[2] = {0, 0};
};

template <class Readout>
struct DigitReadout {
    static constexpr int PerSet = Readout::Digits + (Readout::HasSign ? 1 : 0);
    static constexpr int IconCount = 2 * PerSet;
    static constexpr int DigitWidth = 17;

    struct Records {
        StaticImageElement backdrop;
        IconElement icons[IconCount];
        ElementHeader* chainLinks[IconCount]
                                 [2];  // link k holds icon k: the list of the element above it
        ElementHeader* rootList[2];
        MouseArea mouseList[2];
        GaugeHeader610 header;
    };

    // Icon k of the chain: its set, and its slot within the set (0 ones, 1 tens, ..., sign last).
    static constexpr DigitSet setOf(int k) { return k < PerSet ? DigitSet::One : DigitSet::Two; }
    static constexpr int slotOf(int k) { return k % PerSet; }
    static constexpr bool isSign(int k) { return Readout::HasSign && slotOf(k) == Readout::Digits; }
    static constexpr uint32_t placeValue(int slot) {
        return slot == 0 ? 1 : 10 * placeValue(slot - 1);
    }

    template <int K>
    static constexpr ValueRoutine routineOf() {
        if constexpr (isSign(K)) {
            return &signValue<setOf(K)>;
        } else {
            return &digitValue<Readout, placeValue(slotOf(K)), setOf(K)>;
        }
    }

    template <int K>
    static constexpr IconElement iconAt(Records& records) {
        const int set = setOf(K) == DigitSet::One ? 0 : 1;
        const uint32_t imageId = isSign(K) ? Readout::SignIds[set] : Readout::DigitIds[set];
        ElementHeader** below = K + 1 < IconCount ? records.chainLinks[K + 1] : nullptr;
        return hudIcon(&records.header.common, Readout::SourceVarId, imageId,
                       (PerSet - 1 - slotOf(K)) * DigitWidth, below, routineOf<K>());
    }

    template <class Routines, int... K>
    static constexpr Records build(Records& records, std::integer_sequence<int, K...>) {
        return Records{staticImage(BackdropId, 0, 0, &records.header.common, records.chainLinks[0],
                                   BackdropFlags),
                       {iconAt<K>(records)...},
                       {{&records.icons[K].header, nullptr}...},
                       {&records.backdrop.header, nullptr},
                       {gaugeArea(Readout::TooltipId), endArea()},
                       {standardGaugeHeader<Routines>(HeaderVersion610, Readout::GaugeName,
                                                      records.rootList, HudNominalWidth),
                        {}}};
    }

    // The records of a readout whose standard routines are `Routines`; `records` is the very
    // object being initialised, whose addresses the chain holds.
    template <class Routines>
    static constexpr Records build(Records& records) {
        return build<Routines>(records, std::make_integer_sequence<int, IconCount>{});
    }

    static constexpr GaugeFrame frameOf(Records& records) {
        return GaugeFrame{&records.header.common, records.mouseList, nullptr, nullptr};
    }
};

// The one set of records and standard routines of the readout described by `Readout`.
template <class Readout>
extern const GaugeFrame digitReadoutFrame;

template <class Readout>
typename DigitReadout<Readout>::Records digitReadoutRecords =
    DigitReadout<Readout>::template build<StandardRoutines610<digitReadoutFrame<Readout>>>(
        digitReadoutRecords<Readout>);

template <class Readout>
const GaugeFrame digitReadoutFrame = DigitReadout<Readout>::frameOf(digitReadoutRecords<Readout>);

// The module descriptor of a readout module.
template <class Readout>
constexpr LinkageRecord digitReadoutLinkage() {
    return singleGaugeLinkage(&digitReadoutRecords<Readout>.header.common);
}

}  // namespace hud
