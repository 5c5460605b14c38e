/*
 * Holds the gauge's module-wide state and its host variable records, which are one for the engine
 * count and eleven per engine, all initialised at install and looked up afresh on every read
 * through BoundHostValues. installLimitsAndVariables sets default limits, initialises every
 * record, overlays the limits file and then scales the limits. showReadout and onResetButton hand
 * the shared page, limits and peak levels to the pure computations.
 */
#include "varimon_gauge.h"

#include "element_data.h"

namespace varimon {

int currentPage = NoPage;
PeakLevels peakLevels = {};
InstrumentLimits instrumentLimits = {};

namespace {

// The engine count and the eleven variables of each engine, in the order they are bound.
struct EngineVariables {
    HostVariable engineCount;
    HostVariable engine[EngineSlotCount][EngineVariableCount];
};

constexpr EngineVariables makeEngineVariables() {
    EngineVariables table{hostVariable(EngineCountVariableId), {}};
    for (int engine = 1; engine <= EngineSlotCount; ++engine) {
        for (size_t variable = 0; variable < EngineVariableCount; ++variable) {
            // Row engine - 1 holds engine 1 to 4, and columns follow the EngineVariable order,
            // which is the same layout engineVariable indexes.
            table.engine[engine - 1][variable] =
                hostVariable(engineVariableId(static_cast<EngineVariable>(variable), engine));
        }
    }
    return table;
}

EngineVariables engineVariables = makeEngineVariables();

double lookUp(HostVariable& variable) {
    // The lookup refreshes the record's value before it is read.
    panel().LookupVariable(&variable);
    return variable.value;
}

// Bytes read from the limits file at a time; the reader cuts them into lines itself.
constexpr DWORD FileChunkBytes = 256;

}  // namespace

double BoundHostValues::engineCount() { return lookUp(engineVariables.engineCount); }

double BoundHostValues::engineVariable(EngineVariable variable, int engine) {
    return lookUp(engineVariables.engine[engine - 1][static_cast<size_t>(variable)]);
}

int readLimitsFile(InstrumentLimits& limits) {
    char directory[CurrentDirectoryCapacity] = "X:\\";
    // GetCurrentDirectoryA returns 0 on failure or the needed size when the buffer is too small,
    // so the path builder gets that result along with the buffer.
    const DWORD result = GetCurrentDirectoryA(sizeof directory, directory);
    const LimitsFilePath path = buildLimitsFilePath(directory, result);

    // Read as raw bytes: the reader applies the text-mode rules (CR LF, byte 0x1A) itself.
    HANDLE file = CreateFileA(path.text, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    LimitsTextReader reader(limits);
    char chunk[FileChunkBytes];
    DWORD got = 0;
    // Reading stops on a read error, on a zero-byte read at end of file, or when feed returns
    // false.
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        if (!reader.feed(chunk, got)) break;
    }
    // finish runs however the loop ended, before the handle is closed.
    reader.finish();
    CloseHandle(file);
    return 1;
}

void installLimitsAndVariables() {
    // Defaults come first so limits the file leaves out keep them, and scaling comes last so every
    // value is converted exactly once per install.
    setDefaultLimits(instrumentLimits);
    panel().InitializeVariable(&engineVariables.engineCount);
    for (auto& engine : engineVariables.engine) {
        for (HostVariable& variable : engine) panel().InitializeVariable(&variable);
    }
    readLimitsFile(instrumentLimits);
    scaleLimits(instrumentLimits);
}

double showReadout(int engine, StringElement& readout) {
    BoundHostValues host;
    // charCount + 1 leaves room for the readout's characters and the terminator.
    return readoutText(host, instrumentLimits, engine, currentPage, readout.text,
                       readout.charCount + 1);
}

uint32_t PANEL_CALL onResetButton(MousePoint* /*point*/, uint32_t /*eventFlags*/) {
    resetPeakLevels(peakLevels, currentPage);
    return 1;
}

}  // namespace varimon
