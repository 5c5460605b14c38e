// Prints the time the engine multi-gauge's update routines take per drawing cycle: the 8
// column halves, 7 lamps, 4 peak markers and 4 readouts of one update pass, over a table of
// host values. Not a test; run it by hand.
#include <chrono>
#include <cstdio>

#include "engine_readings.h"
#include "readout_text.h"

namespace {

// Serves four engines whose every SpeedScale reads 16384, so engine 1 never marks a jet and only
// propeller paths are timed; any other variable reads its id times 37 plus the cycle count.
class TableHostValues final : public varimon::HostValues {
public:
    double engineCount() override { return 4; }
    double engineVariable(varimon::EngineVariable variable, int engine) override {
        const uint32_t id = varimon::engineVariableId(variable, engine);
        return variable == varimon::EngineVariable::SpeedScale ? 16384 : id * 37.0 + tick_;
    }
    // Called once per cycle before the pass, so each pass reads values that differ from the
    // previous one.
    void advance() { tick_ += 1; }

private:
    double tick_ = 0;
};

}  // namespace

int main() {
    varimon::InstrumentLimits limits;
    varimon::setDefaultLimits(limits);
    varimon::scaleLimits(limits);
    // Peaks start at zero and live across all cycles, so page 7 passes keep comparing against the
    // levels held so far.
    varimon::PeakLevels peaks{};
    TableHostValues host;
    char text[4];
    double sink = 0;

    constexpr int Cycles = 200000;
    const auto start = std::chrono::steady_clock::now();
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        // Pages run 1 to PageCount in turn, so every page's reading path is timed equally often.
        const int page = 1 + cycle % varimon::PageCount;
        host.advance();
        for (int engine = 1; engine <= varimon::EngineSlotCount; ++engine) {
            // Every result is added into sink, which is printed as the checksum, so each call's
            // result is used.
            sink +=
                varimon::columnHalfState(host, limits, engine, page, varimon::ColumnHalf::Lower);
            sink +=
                varimon::columnHalfState(host, limits, engine, page, varimon::ColumnHalf::Upper);
            sink += varimon::peakMarkerState(host, limits, engine, page, peaks);
            sink += varimon::readoutText(host, limits, engine, page, text, sizeof text);
        }
        for (int lamp = 1; lamp <= varimon::PageCount; ++lamp) {
            sink += static_cast<double>(varimon::pageLampState(host, limits, lamp));
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("update pass: %d cycles in %.3f s, %.2f us per cycle (checksum %.0f)\n", Cycles,
                seconds, seconds / Cycles * 1e6, sink);
    return 0;
}
