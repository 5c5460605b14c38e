// Engine readings of the engine multi-gauge: which host variables each page reads, how they
// become the page's reading, how a reading becomes a column level of 0 to 30 segments against
// the page's limit, the two column halves, the seven status lamps and the exhaust-gas peak
// markers.
//
// Pure code: host variables are reached through HostValues, which the module implements with
// LookupVariable on its bound variable records and the tests with a table. Each routine
// refreshes exactly the variables it uses, right before using them, and keeps nothing between
// calls except the peak levels the caller hands in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "instrument_limits.h"

namespace varimon {

constexpr int EngineSlotCount = 4;  // columns 1 to 4
constexpr int PageCount = 7;        // pages 1 to 7; 0 means no page selected
constexpr int NoPage = 0;
constexpr int ExhaustTemperaturePage = 7;

// The eleven host variables every engine has, in the order the module binds them.
enum class EngineVariable : uint8_t {
    Speed,                    // 135: propeller page 1 (with SpeedScale), jet page 2
    ShownSpeed,               // 136: jet page 1
    PropellerFuelFlow,        // 137
    JetFuelFlow,              // 138
    ExhaustTemperature,       // 144
    CylinderHeadTemperature,  // 146
    OilTemperature,           // 147
    OilPressure,              // 148
    HydraulicPressure,        // 150
    ManifoldPressure,         // 152
    SpeedScale,               // 154: engine 1's value 65535 marks a jet aircraft
};
constexpr size_t EngineVariableCount = 11;

constexpr uint32_t EngineCountVariableId = 267;
constexpr uint32_t EngineVariableIdStep = 35;
constexpr uint32_t JetSpeedScaleMark = 65535;

// Host variable id of a variable of engine 1 to 4: engine 1's id plus 35 per engine.
constexpr uint32_t engineVariableId(EngineVariable variable, int engine) {
    constexpr uint32_t engineOneIds[EngineVariableCount] = {135, 136, 137, 138, 144, 146,
                                                            147, 148, 150, 152, 154};
    return engineOneIds[static_cast<size_t>(variable)] +
           EngineVariableIdStep * static_cast<uint32_t>(engine - 1);
}

// The host's variables as the readings see them. Each call refreshes the variable from the
// host and returns its value.
class HostValues {
public:
    virtual double engineCount() = 0;                                        // variable 267
    virtual double engineVariable(EngineVariable variable, int engine) = 0;  // engine 1 to 4

protected:
    ~HostValues() = default;
};

// Converts a host value to an integer toward zero. NaN gives 0 and values beyond the 32-bit
// range saturate at its ends, so no host value can make the conversion undefined.
int32_t truncateToInt32(double value);

// Jet aircraft when engine 1's engine-speed scale truncates to 65535; the result applies to
// every engine and to the page labels.
bool isJetAircraft(HostValues& host);

// The limit a page is scaled against for the aircraft kind (page 1 to 7).
LimitKey pageLimitKey(int page, bool jetAircraft);

enum class ValueMode { Reading, Level };

// The reading (truncated toward zero) or the column level of engine 1 to 4 on page 1 to 7.
// An absent engine (engine count below its index), a page outside 1 to 7 and an engine index
// outside 1 to 4 give 0.
int32_t engineValue(HostValues& host, const InstrumentLimits& limits, int engine, int page,
                    ValueMode mode);

// The column level of reading v against limit F: 30 segments at 115 % of F, 26 at F. A limit
// of 0 gives 0, a reading in (0, 1] gives 1, a reading of exactly 0 gives -1 (no segment).
double columnLevel(double reading, double limit);

// Columns are drawn as two 15-segment halves stacked into one 30-segment bar.
enum class ColumnHalf { Lower, Upper };
constexpr int32_t SegmentsPerHalf = 15;

// Picture index of one half for a column level: the lower half shows segments 1 to 15 (a
// negative level is passed through, which draws no picture), the upper half 16 to 30.
int32_t columnHalfPicture(int32_t level, ColumnHalf half);

// Update routine of a column half of engine 1 to 4 on the selected page.
double columnHalfState(HostValues& host, const InstrumentLimits& limits, int engine,
                       int currentPage, ColumnHalf half);

enum class LampState : int32_t { Green = 1, Yellow = 2, Red = 3 };

// Lamp colour from the highest and lowest level of the counted engines.
LampState lampForLevels(int32_t highest, int32_t lowest);

// Update routine of the status lamp of page 1 to 7: live whichever page is shown. Engines
// beyond the engine count take no part; an engine count outside 1 to 4 turns the lamp red.
LampState pageLampState(HostValues& host, const InstrumentLimits& limits, int page);

// The highest exhaust-gas level seen per engine since the last reset.
struct PeakLevels {
    int32_t level[EngineSlotCount];
};

// Marker value (segments) of the peak marker of engine 1 to 4. On the exhaust-gas page the
// engine's peak level rises to its current level and the marker shows it, at most 30; on any
// other page the marker is parked at -1 and the peak is kept.
double peakMarkerState(HostValues& host, const InstrumentLimits& limits, int engine,
                       int currentPage, PeakLevels& peaks);

// Reset button: clears the four peak levels when the exhaust-gas page is shown, otherwise
// leaves them. Returns whether it cleared them.
bool resetPeakLevels(PeakLevels& peaks, int currentPage);

}  // namespace varimon
