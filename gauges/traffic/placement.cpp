#include "placement.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "bounded_int.h"
#include "selection.h"

namespace vistrak {

using hostvalues::truncateToInt;

namespace {

constexpr double Two32 = 4294967296.0;
constexpr double Two63 = 9223372036854775808.0;
constexpr double Two64 = 18446744073709551616.0;
constexpr double MetresPerDegree = 2.0 * 3600.0 * 15.4347993825999;

// A signed 64-bit number of a double: truncated, held within the 64-bit range, NaN as 0.
int64_t signed64Within(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= Two63) {
        return INT64_MAX;
    }
    if (value <= -Two63) {
        return INT64_MIN;
    }
    return static_cast<int64_t>(value);
}

void storeSigned64(int64_t value, uint32_t* words) {
    const uint64_t bits = static_cast<uint64_t>(value);
    words[0] = static_cast<uint32_t>(bits);
    words[1] = static_cast<uint32_t>(bits >> 32);
}

}  // namespace

// The encoders stay out of line: each is a long run of x87 conversions, and copies of them in
// every caller would only make the module larger.
[[gnu::noinline]] void encodeLatitude(double latitudeRadians, uint32_t* words) {
    const double degrees = latitudeRadians * 180.0 / MapPi;
    storeSigned64(signed64Within(degrees * MetresPerDegree * Two32), words);
}

[[gnu::noinline]] void encodeLongitude(double longitudeRadians, uint32_t* words) {
    double degrees = longitudeRadians * 180.0 / MapPi;
    if (degrees < -180.0) {
        degrees += 360.0;
    }
    double turns = degrees / 360.0 * Two64;
    // A longitude of +180 (or a hair below it rounded up) is the same meridian as -180: the
    // word pair wraps there rather than overflowing.
    if (turns >= Two63) {
        turns -= Two64;
    }
    storeSigned64(signed64Within(turns), words);
}

[[gnu::noinline]] void encodeAltitude(double altitudeMetres, uint32_t* words) {
    storeSigned64(signed64Within(altitudeMetres * Two32), words);
}

double followDistanceFor(double sizeClass) {
    const int32_t z = truncateToInt(sizeClass);
    if (z <= 15) {
        return 0.04;
    }
    if (z <= 20) {
        return 0.06;
    }
    if (z <= 30) {
        return 0.0735;
    }
    return 0.11985;
}

void endPlacementMode(MapState& state) {
    state.jumpActive = 0;
    state.followActive = 0;
}

PlacementEffect pressJumpKey(MapState& state) {
    if (state.selectedIndex == -1) {
        return PlacementEffect::None;
    }
    if (state.jumpActive != 0) {
        endPlacementMode(state);
        return PlacementEffect::Back;
    }
    const bool wasFollowing = state.followActive != 0;
    state.jumpActive = 1;
    state.pickArmed = 0;
    state.followActive = 0;
    return wasFollowing ? PlacementEffect::StartJumpNoSave : PlacementEffect::StartJump;
}

PlacementEffect pressFollowKey(MapState& state) {
    if (state.selectedIndex == -1) {
        return PlacementEffect::None;
    }
    if (state.followActive != 0) {
        endPlacementMode(state);
        return PlacementEffect::Back;
    }
    const bool wasJumping = state.jumpActive != 0;
    state.followActive = 1;
    state.pickArmed = 0;
    state.jumpActive = 0;
    return wasJumping ? PlacementEffect::StartFollowNoSave : PlacementEffect::StartFollow;
}

PlacementEffect pressPposKey(MapState& state) {
    if (state.followActive == 0 && state.jumpActive == 0) {
        state.pickArmed = 1;
        return PlacementEffect::None;
    }
    endPlacementMode(state);
    return PlacementEffect::Here;
}

FollowTarget followTarget(const GeoPosition& aircraft, double headingDeg, double followDistanceNm,
                          double aircraftAltitudeMetres, bool onGround) {
    FollowTarget target{};
    target.position =
        destinationPoint(aircraft, headingDeg + FollowCourseOffsetDeg, followDistanceNm);
    target.altitudeMetres = aircraftAltitudeMetres + (onGround ? 0.0 : FollowHeightMetres);
    return target;
}

void followPositionWords(const FollowTarget& target, uint32_t* words) {
    encodeLatitude(target.position.latitude, words);
    encodeLongitude(target.position.longitude, words + 2);
    encodeAltitude(target.altitudeMetres, words + 4);
    words[6] = FollowWord6;
}

namespace {

namespace layout = hostlayout;
using Area = PlacementArea;

// A byte range of a state block.
struct StateRange {
    uint32_t at;
    uint32_t length;
};

// What HERE keeps of the user's state block: the nine position words and the eight floats of
// where the aircraft is and how it moves. No two overlap, so the order they are kept in
// changes nothing; they are listed by address, and the restore copies the saved state in the
// pieces between them.
constexpr StateRange HereKeeps[] = {
    {layout::ObjectPositionWordsAt, layout::PositionBytes},
    {layout::PitchAt, sizeof(double)},
    {layout::BankAt, sizeof(double)},
    {layout::HeadingRadiansAt, sizeof(double)},
    {layout::SpeedAt, sizeof(double)},
    {layout::ClimbAt, sizeof(double)},
    {layout::LatitudeRadiansAt, sizeof(double)},
    {layout::LongitudeRadiansAt, sizeof(double)},
    {layout::AltitudeMetresAt, sizeof(double)},
};

constexpr bool inAddressOrderWithinTheSavedState() {
    uint32_t end = layout::SavedStateAt;
    for (const StateRange& kept : HereKeeps) {
        if (kept.at < end) {
            return false;
        }
        end = kept.at + kept.length;
    }
    return end <= layout::StateBlockSize;
}
static_assert(inAddressOrderWithinTheSavedState(), "HERE's kept ranges must not overlap");
static_assert(layout::LongitudeRadiansAt == layout::LatitudeRadiansAt + sizeof(double),
              "one copy writes latitude and longitude");

constexpr ByteCopy copyOf(Area to, uint32_t toAt, Area from, uint32_t fromAt, uint32_t length) {
    return ByteCopy{to, from, static_cast<uint16_t>(toAt), static_cast<uint16_t>(fromAt),
                    static_cast<uint16_t>(length)};
}
static_assert(layout::StateBlockSize <= 0xFFFF, "state block offsets fit in 16 bits");

template <size_t Count>
void use(PlacementPlan& plan, const ByteCopy (&copies)[Count]) {
    plan.copies = copies;
    plan.copyCount = static_cast<int32_t>(Count);
}

// The user's state and position words into the saved copies.
constexpr ByteCopy SaveCopies[] = {
    copyOf(Area::SavedState, 0, Area::UserState, layout::SavedStateAt, layout::SavedStateBytes),
    copyOf(Area::SavedPosition, 0, Area::PositionWords, 0, layout::PositionBytes),
};

// BACK: the saved state and then the saved position words, exactly as they were.
constexpr ByteCopy BackCopies[] = {
    copyOf(Area::UserState, layout::SavedStateAt, Area::SavedState, 0, layout::SavedStateBytes),
    copyOf(Area::PositionWords, 0, Area::SavedPosition, 0, layout::PositionBytes),
};

// HERE: the saved state in the pieces between the ranges it keeps.
constexpr int HerePieceCount = 4;
struct HerePieces {
    ByteCopy copies[HerePieceCount];
};
constexpr HerePieces herePieces() {
    HerePieces pieces{};
    int count = 0;
    uint32_t from = layout::SavedStateAt;
    for (const StateRange& kept : HereKeeps) {
        if (kept.at > from) {
            pieces.copies[count++] = copyOf(Area::UserState, from, Area::SavedState,
                                            from - layout::SavedStateAt, kept.at - from);
        }
        from = kept.at + kept.length;
    }
    pieces.copies[count] = copyOf(Area::UserState, from, Area::SavedState,
                                  from - layout::SavedStateAt, layout::StateBlockSize - from);
    return pieces;
}
constexpr HerePieces HereCopies = herePieces();
static_assert(HereCopies.copies[HerePieceCount - 1].toAt +
                      HereCopies.copies[HerePieceCount - 1].length ==
                  layout::StateBlockSize,
              "HERE restores up to the end of the saved state");

// The aircraft's state over the user's (bytes 32 to 1640), then the user's vertical-speed word
// from the aircraft's vertical speed.
#define AIRCRAFT_STATE_COPIES                                                                     \
    copyOf(Area::UserState, layout::SavedStateAt, Area::AircraftState, layout::SavedStateAt,      \
           layout::CopiedStateBytes),                                                             \
        copyOf(Area::UserState, layout::VerticalSpeedAt, Area::Computed, ComputedVerticalSpeedAt, \
               sizeof(int32_t))

// JUMP: the aircraft's nine position words into the position record, then its state.
constexpr ByteCopy JumpCopies[] = {
    copyOf(Area::PositionWords, 0, Area::AircraftState, layout::ObjectPositionWordsAt,
           layout::PositionBytes),
    AIRCRAFT_STATE_COPIES,
};

// FOLLOW: the computed words and the aircraft's last two into the position record, the
// aircraft's state, then the computed latitude, longitude and words over the copied state (its
// position words 7 and 8 are the aircraft's, from the state copy).
constexpr uint32_t ComputedWordBytes = 4 * FollowWordsComputed;
constexpr ByteCopy FollowCopies[] = {
    copyOf(Area::PositionWords, 0, Area::Computed, ComputedWordsAt, ComputedWordBytes),
    copyOf(Area::PositionWords, ComputedWordBytes, Area::AircraftState,
           layout::ObjectPositionWordsAt + ComputedWordBytes, 4 * FollowWordsFromAircraft),
    AIRCRAFT_STATE_COPIES,
    copyOf(Area::UserState, layout::LatitudeRadiansAt, Area::Computed, ComputedPositionAt,
           2 * sizeof(double)),
    copyOf(Area::UserState, layout::ObjectPositionWordsAt, Area::Computed, ComputedWordsAt,
           ComputedWordBytes),
};
#undef AIRCRAFT_STATE_COPIES

// PPOS pick: position words 0 to 3 (latitude and longitude) into the position record, then
// latitude, longitude and the same words into the user's state.
constexpr uint32_t PickWordBytes = 4 * sizeof(uint32_t);  // words 0 to 3
constexpr ByteCopy PickCopies[] = {
    copyOf(Area::PositionWords, 0, Area::Computed, ComputedWordsAt, PickWordBytes),
    copyOf(Area::UserState, layout::LatitudeRadiansAt, Area::Computed, ComputedPositionAt,
           2 * sizeof(double)),
    copyOf(Area::UserState, layout::ObjectPositionWordsAt, Area::Computed, ComputedWordsAt,
           PickWordBytes),
};

void computePosition(PlacementPlan& plan, const GeoPosition& position) {
    std::memcpy(plan.computed + ComputedPositionAt, &position.latitude, sizeof(double));
    std::memcpy(plan.computed + ComputedPositionAt + sizeof(double), &position.longitude,
                sizeof(double));
}

// BACK and HERE restore a saved state; there is none before the first save.
void restore(PlacementPlan& plan, const PlacementAccess& access, PlacementEffect effect) {
    if (!access.stateSaved || !access.userTargets) {
        return;
    }
    if (effect == PlacementEffect::Here) {
        use(plan, HereCopies.copies);
    } else {
        use(plan, BackCopies);
    }
}

}  // namespace

PlacementPlan pressPlacementKey(MapState& state, PlacementKey key, const TrafficTable& table,
                                TrafficSource& source, const PlacementAccess& access) {
    PlacementPlan plan{};
    PlacementEffect effect;
    switch (key) {
        case PlacementKey::Jump:
            effect = pressJumpKey(state);
            break;
        case PlacementKey::Follow:
            effect = pressFollowKey(state);
            break;
        default:
            effect = pressPposKey(state);
            break;
    }
    switch (effect) {
        case PlacementEffect::StartFollow:
        case PlacementEffect::StartFollowNoSave:
            chooseFollowDistance(state, table, source);
            break;
        default:
            break;
    }
    switch (effect) {
        case PlacementEffect::StartJump:
        case PlacementEffect::StartFollow:
            if (access.userTargets) {
                use(plan, SaveCopies);
                plan.savesState = true;
            }
            break;
        case PlacementEffect::Back:
        case PlacementEffect::Here:
            restore(plan, access, effect);
            break;
        default:
            break;
    }
    return plan;
}

PlacementPlan placementStep(MapState& state, const TrafficTable& table, TrafficSource& source,
                            const PlacementAccess& access) {
    PlacementPlan plan{};
    const bool jumping = state.jumpActive != 0;
    if (!jumping && state.followActive == 0) {
        return plan;
    }
    if (state.selectedIndex == -1) {
        endPlacementMode(state);
        restore(plan, access, PlacementEffect::Back);
        return plan;
    }
    // The selection is found again (or cleared) by the next drawing.
    const TrafficRecord* record = selectedRecord(state, table);
    if (record == nullptr || record->objectId != state.selectedId ||
        record->stateBlock == nullptr || !access.userTargets) {
        return plan;
    }
    if (jumping) {
        use(plan, JumpCopies);
    } else {
        const double altitudeMetres =
            source.readNumber(record->object, PropertyAltitude, UnitPlain);
        const FollowTarget target =
            followTarget({record->latitude, record->longitude}, record->heading,
                         state.followDistance, altitudeMetres, record->onGround != 0);
        if (!isFinitePosition(target.position)) {
            return plan;  // no place to put the user: never write a position unknown
        }
        use(plan, FollowCopies);
        uint32_t words[FollowWordsComputed];
        followPositionWords(target, words);
        std::memcpy(plan.computed + ComputedWordsAt, words, sizeof words);
        computePosition(plan, target.position);
    }
    plan.aircraftState = record->stateBlock;
    const int32_t verticalSpeed = layout::verticalSpeedWord(record->verticalSpeed);
    std::memcpy(plan.computed + ComputedVerticalSpeedAt, &verticalSpeed, sizeof verticalSpeed);
    return plan;
}

PlacementPlan takePick(MapState& state, const MapView& view, const PlacementAccess& access) {
    PlacementPlan plan{};
    const MapPixel centre = view.geometry.centre;
    if (state.pickArmed == 0 || state.clickPending == 0 || centre.x == 0 || centre.y == 0) {
        return plan;
    }
    state.pickArmed = 0;
    state.clickPending = 0;
    if (!access.userTargets) {
        return plan;
    }
    const GeoPosition position = clickedPosition(view, state.clickPoint);
    if (!isFinitePosition(position)) {
        return plan;
    }
    use(plan, PickCopies);
    uint32_t words[4];
    encodeLatitude(position.latitude, words);
    encodeLongitude(position.longitude, words + 2);
    std::memcpy(plan.computed + ComputedWordsAt, words, sizeof words);
    computePosition(plan, position);
    return plan;
}

void chooseFollowDistance(MapState& state, const TrafficTable& table, TrafficSource& source) {
    const TrafficRecord* record = selectedRecord(state, table);
    if (record == nullptr) {
        return;
    }
    state.followDistance =
        followDistanceFor(source.readNumber(record->object, PropertySizeClass, UnitPlain));
}

}  // namespace vistrak
