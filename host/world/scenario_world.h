// The host's traffic world played from a Scenario: the records that the traffic map binds to
// (frame/host_traffic.h) laid out in host memory, the objects' two read methods and the two plain
// list functions, motion of the AI aircraft, the user's COM radio tuned by key event 65707, and
// checks after every event that the module wrote nothing it must not.
//
// Memory: every record sits in a block of its own with guard bytes before and after it. The
// user's records (object, method table, state block, position record) and the chain from the
// words before the service table (X, Y, Z, the plan table holder, the frequency holder W) keep
// their addresses for the world's life, so pointers a module saved at set-up stay valid across
// rebuild(). AI objects, their state blocks, plans and frequency records are laid out anew by
// rebuild(); the old ones are kept (unchecked) until the world is destroyed, so a stale pointer
// still reads the old values rather than freed memory.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host_traffic.h"
#include "scenario.h"
#include "traffic_world.h"

namespace panelhost {

// How often the module called into the world.
struct TrafficCounters {
    int getUserObjectCalls = 0;
    int getNextObjectCalls = 0;
    int textReads = 0;
    int numberReads = 0;
    std::map<uint32_t, int> textReadsByProperty;
    std::map<uint32_t, int> numberReadsByProperty;
    std::map<std::pair<uint32_t, uint32_t>, int> numberReadsByPropertyAndUnit;
    int unknownTextReads = 0;    // property the world does not know: buffer left alone
    int unknownNumberReads = 0;  // property or unit the world does not know: result left alone
    int comTuningEvents = 0;     // key events 65707 received (taken or not)
};

// The position words (0 to 5 of the nine) of a place, and back.
struct GeoPosition {
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    double altitudeFt = 0.0;
};
std::array<uint32_t, 6> encodePositionWords(const GeoPosition& position);
GeoPosition decodePositionWords(const uint32_t* words);  // reads words 0 to 5

// The state block's vertical speed word and the COM tuning key event: the gauge's own
// definitions (frame/traffic_conventions.h).
using hostlayout::ComTuneKeyEvent;
using hostlayout::verticalSpeedWord;

class ScenarioWorld : public TrafficWorld {
public:
    explicit ScenarioWorld(const Scenario& scenario);  // the scenario is completed first
    ~ScenarioWorld() override;
    ScenarioWorld(const ScenarioWorld&) = delete;
    ScenarioWorld& operator=(const ScenarioWorld&) = delete;

    // Loads a scenario file into a new world; null with an error naming the file on failure.
    static std::unique_ptr<ScenarioWorld> fromFile(const std::string& path, std::string& error);

    // --- TrafficWorld ----------------------------------------------------------------------
    void attach(PanelServicesBlock& block) override;
    void detach(PanelServicesBlock& block) override;
    void beforeDrawing() override;  // moves the AI aircraft when motion is on
    void afterEvent(std::vector<HostError>& errors) override;
    bool onKeyEvent(uint32_t id, uint32_t parameter) override;

    // --- The scenario ------------------------------------------------------------------------
    // Editable; after changing the aircraft list, the frequency records or a hostile switch,
    // call rebuild() so that the records follow. The user's position follows what the module
    // writes into the position record after every event.
    Scenario& scenario();
    const Scenario& scenario() const;
    // Lays out the records again from the scenario (see the memory note above). The user's
    // state block is written afresh from the scenario, words 6 to 8 of the position record are
    // kept. Returns false with an error when the edited scenario is not valid.
    bool rebuild(std::string& error);
    // Moves every moving AI aircraft by `seconds` of its speed and vertical speed.
    void advance(double seconds);

    // --- What the module sees ------------------------------------------------------------------
    SimObject* userObject();
    SimObject* aiObject(size_t index);  // index in scenario().aircraft
    SimObject* endObject();             // the object with objectId 0 that ends the list
    uint32_t* positionWords();          // the nine words at byte 0x560 of the position record
    uint8_t* positionRecord();          // the whole record, PositionRecordSize bytes
    uint8_t* userStateBlock();          // StateBlockSize bytes
    uint8_t* aiStateBlock(size_t index);
    // What a state block holds before the module touches it: the pattern and the fields.
    std::vector<uint8_t> expectedStateBlock(const Aircraft& aircraft, size_t patternIndex) const;
    GeoPosition userPosition() const;  // as last decoded from the position record
    double userComMhz() const;
    void setUserComMhz(double comMhz);

    // --- Counters and checks -----------------------------------------------------------------
    const TrafficCounters& counters() const;
    void resetCounters();
    // Checks every guard and every record the module must not write, as after an event;
    // returns what it found.
    std::vector<std::string> checkRecords();

    // The plain functions of both conventions, for tests that call them directly.
    static void* getUserObjectFunction(ListCallConvention convention);
    static void* getNextObjectFunction(ListCallConvention convention);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace panelhost
