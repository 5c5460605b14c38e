#include "placement_glue.h"

#include <cstring>

#include "module_context.h"
#include "placement.h"
#include "selection.h"
#include "traffic_table_glue.h"

namespace {

namespace layout = hostlayout;

constexpr size_t PositionBytes = sizeof(uint32_t) * layout::PositionWordCount;

// The user's state and position as they were when JUMP or FOLLOW started from normal flight.
struct SavedState {
    uint8_t stateBytes[layout::SavedStateBytes];
    uint8_t positionWords[PositionBytes];
    bool taken;
};
SavedState savedState = {};

// Where the user's aircraft is placed, and the state block of the aircraft to copy from: all
// three must be known before anything is written.
struct PlacementTargets {
    uint8_t* position;
    uint8_t* user;
    const uint8_t* aircraft;
};

bool userTargets(PlacementTargets& targets) {
    targets.position = userPositionWords();
    targets.user = userStateBlock();
    return targets.position != nullptr && targets.user != nullptr;
}

// The selected record, when it is the aircraft the selection names and it has a state block.
const vistrak::TrafficRecord* selectedAircraft(PlacementTargets& targets) {
    const vistrak::TrafficRecord* record = vistrak::selectedRecord(mapState, trafficTable);
    if (record == nullptr || record->objectId != mapState.selectedId ||
        record->stateBlock == nullptr || !userTargets(targets)) {
        return nullptr;
    }
    targets.aircraft = static_cast<const uint8_t*>(record->stateBlock);
    return record;
}

void saveState() {
    PlacementTargets targets{};
    if (!userTargets(targets)) {
        return;
    }
    std::memcpy(savedState.stateBytes, targets.user + layout::SavedStateAt,
                layout::SavedStateBytes);
    std::memcpy(savedState.positionWords, targets.position, PositionBytes);
    savedState.taken = true;
}

// BACK: the saved state and then the saved position words, exactly as they were.
void back() {
    vistrak::endPlacementMode(mapState);
    PlacementTargets targets{};
    if (!savedState.taken || !userTargets(targets)) {
        return;
    }
    std::memcpy(targets.user + layout::SavedStateAt, savedState.stateBytes,
                layout::SavedStateBytes);
    std::memcpy(targets.position, savedState.positionWords, PositionBytes);
}

// HERE: the saved state, but the aircraft stays where it is now: its nine position words and
// eight floats are kept across the restore.
void here() {
    vistrak::endPlacementMode(mapState);
    PlacementTargets targets{};
    if (!savedState.taken || !userTargets(targets)) {
        return;
    }
    constexpr uint32_t floatPlaces[8] = {layout::LatitudeRadiansAt, layout::LongitudeRadiansAt,
                                         layout::KeptFloatsAt[0],   layout::KeptFloatsAt[5],
                                         layout::KeptFloatsAt[4],   layout::KeptFloatsAt[3],
                                         layout::KeptFloatsAt[2],   layout::KeptFloatsAt[1]};
    uint8_t words[PositionBytes];
    uint8_t floats[8][sizeof(double)];
    std::memcpy(words, targets.user + layout::ObjectPositionWordsAt, PositionBytes);
    for (int k = 0; k < 8; ++k) {
        std::memcpy(floats[k], targets.user + floatPlaces[k], sizeof(double));
    }
    std::memcpy(targets.user + layout::SavedStateAt, savedState.stateBytes,
                layout::SavedStateBytes);
    std::memcpy(targets.user + layout::ObjectPositionWordsAt, words, PositionBytes);
    for (int k = 0; k < 8; ++k) {
        std::memcpy(targets.user + floatPlaces[k], floats[k], sizeof(double));
    }
}

void copyAircraftState(const PlacementTargets& targets, const vistrak::TrafficRecord& record) {
    // memmove: a host that listed the user's own object would hand the same block twice.
    std::memmove(targets.user + layout::SavedStateAt, targets.aircraft + layout::SavedStateAt,
                 layout::CopiedStateBytes);
    const int32_t verticalSpeed = vistrak::verticalSpeedWord(record.verticalSpeed);
    std::memcpy(targets.user + layout::VerticalSpeedAt, &verticalSpeed, sizeof verticalSpeed);
}

void writeLatitudeLongitude(uint8_t* user, const vistrak::GeoPosition& position) {
    std::memcpy(user + layout::LatitudeRadiansAt, &position.latitude, sizeof(double));
    std::memcpy(user + layout::LongitudeRadiansAt, &position.longitude, sizeof(double));
}

}  // namespace

void jumpStep() {
    if (mapState.selectedIndex == -1) {
        back();
        return;
    }
    PlacementTargets targets{};
    const vistrak::TrafficRecord* record = selectedAircraft(targets);
    if (record == nullptr) {
        return;  // the selection is found again (or cleared) by the next drawing
    }
    std::memmove(targets.position, targets.aircraft + layout::ObjectPositionWordsAt, PositionBytes);
    copyAircraftState(targets, *record);
}

void followStep() {
    if (mapState.selectedIndex == -1) {
        back();
        return;
    }
    PlacementTargets targets{};
    const vistrak::TrafficRecord* record = selectedAircraft(targets);
    if (record == nullptr) {
        return;
    }
    const double altitudeMetres = readNumberProperty(static_cast<const SimObject*>(record->object),
                                                     vistrak::PropertyAltitude, vistrak::UnitPlain);
    const vistrak::FollowTarget target =
        vistrak::followTarget({record->latitude, record->longitude}, record->heading,
                              mapState.followDistance, altitudeMetres, record->onGround != 0);
    if (!vistrak::isFinitePosition(target.position)) {
        return;  // no place to put the user: never write a position that cannot be known
    }
    uint32_t words[layout::PositionWordCount];
    vistrak::followPositionWords(target, words);
    std::memcpy(&words[7], targets.aircraft + layout::ObjectPositionWordsAt + 7 * 4, 2 * 4);
    std::memcpy(targets.position, words, PositionBytes);
    copyAircraftState(targets, *record);
    writeLatitudeLongitude(targets.user, target.position);
    std::memcpy(targets.user + layout::ObjectPositionWordsAt, words, 7 * sizeof(uint32_t));
}

void moveToClickedPoint(const vistrak::MapView& view, const vistrak::MapPixel& click) {
    PlacementTargets targets{};
    if (!userTargets(targets)) {
        return;
    }
    const vistrak::GeoPosition position = vistrak::clickedPosition(view, click);
    if (!vistrak::isFinitePosition(position)) {
        return;
    }
    uint32_t words[4];
    vistrak::encodeLatitude(position.latitude, words);
    vistrak::encodeLongitude(position.longitude, words + 2);
    std::memcpy(targets.position, words, sizeof words);
    writeLatitudeLongitude(targets.user, position);
    std::memcpy(targets.user + layout::ObjectPositionWordsAt, words, sizeof words);
}

void chooseFollowDistance() {
    const vistrak::TrafficRecord* record = vistrak::selectedRecord(mapState, trafficTable);
    if (record == nullptr) {
        return;
    }
    mapState.followDistance = vistrak::followDistanceFor(
        readNumberProperty(static_cast<const SimObject*>(record->object),
                           vistrak::PropertySizeClass, vistrak::UnitPlain));
}

uint32_t PANEL_CALL jumpKey(MousePoint* /*point*/, uint32_t /*eventFlags*/) {
    switch (vistrak::pressJumpKey(mapState)) {
        case vistrak::PlacementEffect::StartJump:
            saveState();
            break;
        case vistrak::PlacementEffect::Back:
            back();
            break;
        default:
            break;
    }
    return 1;
}

uint32_t PANEL_CALL followKey(MousePoint* /*point*/, uint32_t /*eventFlags*/) {
    switch (vistrak::pressFollowKey(mapState)) {
        case vistrak::PlacementEffect::StartFollow:
            chooseFollowDistance();
            saveState();
            break;
        case vistrak::PlacementEffect::StartFollowNoSave:
            chooseFollowDistance();
            break;
        case vistrak::PlacementEffect::Back:
            back();
            break;
        default:
            break;
    }
    return 1;
}

uint32_t PANEL_CALL pposKey(MousePoint* /*point*/, uint32_t /*eventFlags*/) {
    if (vistrak::pressPposKey(mapState) == vistrak::PlacementEffect::Here) {
        here();
    }
    return 1;
}
