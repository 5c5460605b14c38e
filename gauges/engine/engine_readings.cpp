/*
 * Turns the host's engine variables into each page's reading and column level, and from the levels
 * derives the column-half pictures, the page lamps and the exhaust-gas peak markers. engineValue
 * is the one path: it rejects a bad slot or an absent engine, picks the jet or propeller formulas
 * by engine 1's speed scale, then either truncates the reading or scales it against the page's
 * limit through columnLevel. Lamps, halves and peaks all call it in level mode, so every call
 * refreshes the host variables it reads; only the caller's PeakLevels persist across calls.
 */
#include "engine_readings.h"

#include <cmath>

namespace varimon {

namespace {

constexpr double OneSixteenThousandth = 6.103515625e-05;             // 1/16384
constexpr double OneHundredSeventeenth = 0.008547008547008548;       // 1/117
constexpr double OneTwoNinetyEighth = 0.003355704697986577;          // 1/298
constexpr double OneOverOnePointEightyFour = 0.5434782608695652;     // 1/1.84
constexpr double OneNineteenth = 0.05263157894736842;                // 1/19
constexpr double OneOverThreePointThirtyThree = 0.3003003003003003;  // 1/3.33

// Lamp thresholds in segments: columnLevel gives 26 at the page's limit and 30 at 115 % of it.
constexpr int32_t RedHighLevel = 28;
constexpr int32_t RedLowLevel = 2;
constexpr int32_t YellowHighLevel = 26;
constexpr int32_t YellowLowLevel = 5;
constexpr int32_t FullColumnLevel = 30;
constexpr int32_t ParkedMarker = -1;

bool isEngineSlot(int engine) { return engine >= 1 && engine <= EngineSlotCount; }
bool isPage(int page) { return page >= 1 && page <= PageCount; }

int32_t engineCountOf(HostValues& host) { return truncateToInt32(host.engineCount()); }

double propellerReading(HostValues& host, int engine, int page) {
    switch (page) {
        case 1: {
            // Tens of revolutions per minute; the engine's speed scale converts the raw speed.
            const double speed = host.engineVariable(EngineVariable::Speed, engine);
            const double scale = host.engineVariable(EngineVariable::SpeedScale, engine);
            // A zero scale would make 16384 / scale infinite; the reading is 0 instead.
            if (scale == 0) return 0;
            // With scale 16384 and raw speed 11200: 11200 / 1 * 0.25 * 0.1 = 280, that is 2800
            // rpm, against rpm_prop's default 2800 scaled to 280.
            return speed / (16384 / scale) * 0.25 * 0.1;
        }
        case 2:
            return host.engineVariable(EngineVariable::ManifoldPressure, engine) * 0.98 * 0.01;
        case 3:
            return host.engineVariable(EngineVariable::CylinderHeadTemperature, engine);
        case 4:
            return host.engineVariable(EngineVariable::PropellerFuelFlow, engine);
        // Raw / 117 * 1.8 + 32: a raw 11700 reads 212.
        case 5:
            // Degrees Fahrenheit.
            return host.engineVariable(EngineVariable::OilTemperature, engine) *
                       OneHundredSeventeenth * 9 * 0.2 +
                   32;
        case 6:
            return host.engineVariable(EngineVariable::OilPressure, engine) * OneTwoNinetyEighth;
        default:  // page 7: hundreds of degrees
            return host.engineVariable(EngineVariable::ExhaustTemperature, engine) * 0.001;
    }
}

double jetReading(HostValues& host, int engine, int page) {
    switch (page) {
        case 1:
            return host.engineVariable(EngineVariable::ShownSpeed, engine) * OneSixteenThousandth *
                   100;
        case 2:
            return host.engineVariable(EngineVariable::Speed, engine) * OneSixteenThousandth * 100;
        case 3:
            return host.engineVariable(EngineVariable::HydraulicPressure, engine) * 0.0002;
        case 4:
            return host.engineVariable(EngineVariable::JetFuelFlow, engine) * 0.1;
        case 5:
            // The propeller product without the + 32, divided by 1.84: raw 11700 gives 180 / 1.84,
            // about 97.8, which truncates to 97.
            return host.engineVariable(EngineVariable::OilTemperature, engine) *
                   OneHundredSeventeenth * 9 * 0.2 * OneOverOnePointEightyFour;
        case 6:
            return host.engineVariable(EngineVariable::OilPressure, engine) * OneTwoNinetyEighth;
        default:  // page 7
            return host.engineVariable(EngineVariable::ExhaustTemperature, engine) * OneNineteenth;
    }
}

int32_t engineLevel(HostValues& host, const InstrumentLimits& limits, int engine, int page) {
    return engineValue(host, limits, engine, page, ValueMode::Level);
}

}  // namespace

// 2147483648 is the first value whose truncation exceeds INT32_MAX; -2147483649 is the first whose
// truncation passes INT32_MIN, so -2147483648.7 still converts directly to INT32_MIN.
int32_t truncateToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483648.0) return INT32_MAX;
    if (value <= -2147483649.0) return INT32_MIN;
    return static_cast<int32_t>(value);
}

bool isJetAircraft(HostValues& host) {
    return truncateToInt32(host.engineVariable(EngineVariable::SpeedScale, 1)) ==
           static_cast<int32_t>(JetSpeedScaleMark);
}

LimitKey pageLimitKey(int page, bool jetAircraft) {
    constexpr LimitKey propellerKeys[PageCount] = {
        LimitKey::PropellerSpeed,
        LimitKey::ManifoldPressure,
        LimitKey::CylinderHeadTemperature,
        LimitKey::PropellerFuelFlow,
        LimitKey::OilTemperatureFahrenheit,
        LimitKey::OilPressure,
        LimitKey::PropellerExhaustTemperature,
    };
    constexpr LimitKey jetKeys[PageCount] = {
        LimitKey::JetSpeedN2,
        LimitKey::JetSpeedN1,
        LimitKey::HydraulicPressure,
        LimitKey::JetFuelFlow,
        LimitKey::OilTemperatureCelsius,
        LimitKey::OilPressure,
        LimitKey::JetExhaustTemperature,
    };
    // A page outside 1 to 7 falls back to page 1's key, so neither table is indexed out of range.
    const int index = isPage(page) ? page - 1 : 0;
    return jetAircraft ? jetKeys[index] : propellerKeys[index];
}

int32_t engineValue(HostValues& host, const InstrumentLimits& limits, int engine, int page,
                    ValueMode mode) {
    if (!isEngineSlot(engine)) return 0;
    // A NaN or zero engine count truncates to 0 and makes every engine absent.
    if (engineCountOf(host) < engine) return 0;
    const bool jet = isJetAircraft(host);
    if (!isPage(page)) return 0;

    const double reading =
        jet ? jetReading(host, engine, page) : propellerReading(host, engine, page);
    if (mode == ValueMode::Reading) return truncateToInt32(reading);
    // Page 1 example: reading 280 against limit 280 gives 280 / 322 * 100 / 3.33, about 26.1, so
    // level 26.
    return truncateToInt32(columnLevel(reading, limits[pageLimitKey(page, jet)]));
}

double columnLevel(double reading, double limit) {
    if (limit == 0) return 0;
    // Small positive readings show one segment even where the formula would truncate to 0.
    if (reading > 0 && reading <= 1) return 1;
    const double x = reading / (limit * 0.15 + limit) * 100 * OneOverThreePointThirtyThree;
    const double integral = std::trunc(x);
    // Other values of x strictly between -1 and 1 give 0; only x exactly 0 (a reading of 0) gives
    // -1. A NaN reading passes through as NaN, which truncateToInt32 turns into 0.
    if (integral != 0) return integral;
    if (x != 0) return 0;
    return -1;
}

// Level 22 draws 15 below and 7 above; level 30 or more draws 15 above; level 10 draws 10 below
// and none above.
int32_t columnHalfPicture(int32_t level, ColumnHalf half) {
    if (half == ColumnHalf::Lower) return level > SegmentsPerHalf ? SegmentsPerHalf : level;
    if (level > FullColumnLevel) return SegmentsPerHalf;
    if (level > SegmentsPerHalf) return level - SegmentsPerHalf;
    return 0;
}

double columnHalfState(HostValues& host, const InstrumentLimits& limits, int engine,
                       int currentPage, ColumnHalf half) {
    if (!isEngineSlot(engine) || engineCountOf(host) < engine) return 0;
    return columnHalfPicture(engineLevel(host, limits, engine, currentPage), half);
}

LampState lampForLevels(int32_t highest, int32_t lowest) {
    // Red is tested first. A reading of 0 gives level -1, which meets lowest <= 2 and turns the
    // lamp red. Example: highest 27 and lowest 4 give yellow.
    if (highest >= RedHighLevel || lowest <= RedLowLevel) return LampState::Red;
    if (highest >= YellowHighLevel || lowest <= YellowLowLevel) return LampState::Yellow;
    return LampState::Green;
}

LampState pageLampState(HostValues& host, const InstrumentLimits& limits, int page) {
    int32_t levels[EngineSlotCount];
    for (int engine = 1; engine <= EngineSlotCount; ++engine) {
        levels[engine - 1] = engineLevel(host, limits, engine, page);
    }
    const int32_t counted = engineCountOf(host);
    int32_t highest = 0;
    int32_t lowest = 0;
    // Otherwise both stay 0, and lowest 0 makes the lamp red.
    if (counted >= 1 && counted <= EngineSlotCount) {
        highest = lowest = levels[0];
        for (int32_t i = 1; i < counted; ++i) {
            if (levels[i] > highest) highest = levels[i];
            if (levels[i] < lowest) lowest = levels[i];
        }
    }
    return lampForLevels(highest, lowest);
}

double peakMarkerState(HostValues& host, const InstrumentLimits& limits, int engine,
                       int currentPage, PeakLevels& peaks) {
    // Returns before touching peaks, so the stored peak survives page changes.
    if (currentPage != ExhaustTemperaturePage || !isEngineSlot(engine)) return ParkedMarker;
    // A reference, so the raised peak is stored in the caller's struct.
    int32_t& peak = peaks.level[engine - 1];
    const int32_t level = engineLevel(host, limits, engine, ExhaustTemperaturePage);
    if (level > peak) peak = level;
    // The stored peak may exceed 30; only the marker is clamped.
    return peak > FullColumnLevel ? FullColumnLevel : peak;
}

bool resetPeakLevels(PeakLevels& peaks, int currentPage) {
    if (currentPage != ExhaustTemperaturePage) return false;
    for (int32_t& level : peaks.level) level = 0;
    return true;
}

}  // namespace varimon
