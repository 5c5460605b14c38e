#include "placement.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "bounded_int.h"

namespace vistrak {

namespace {

constexpr double Two32 = 4294967296.0;
constexpr double Two63 = 9223372036854775808.0;
constexpr double Two64 = 18446744073709551616.0;
constexpr double MetresPerDegree = 2.0 * 3600.0 * 15.4347993825999;
constexpr double FeetPerMinutePerWordUnit = 0.768946875;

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

void encodeLatitude(double latitudeRadians, uint32_t* words) {
    const double degrees = latitudeRadians * 180.0 / MapPi;
    storeSigned64(signed64Within(degrees * MetresPerDegree * Two32), words);
}

void encodeLongitude(double longitudeRadians, uint32_t* words) {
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

void encodeAltitude(double altitudeMetres, uint32_t* words) {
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

int32_t verticalSpeedWord(double verticalSpeedFpm) {
    double units = verticalSpeedFpm / FeetPerMinutePerWordUnit;
    // Neither decimal constant is exact in binary, so a speed that is a whole number of units
    // (768.946875 ft/min is 1000) can come out a hair below it; truncating that would lose a
    // whole unit. A quotient within rounding error of a whole number is taken as that number.
    const double whole = std::nearbyint(units);
    if (std::abs(units - whole) <= std::abs(whole) * 1e-12) {
        units = whole;
    }
    return truncateToInt(units);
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

}  // namespace vistrak
