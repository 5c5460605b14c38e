// A traffic scenario: the user's aircraft, the AI aircraft around it, the radio frequency
// records, motion and the switches that make the host misbehave on purpose. Written by hand as
// JSON (the format is described in host/README.md) or built in code by a test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "traffic_conventions.h"

namespace panelhost {

// The host's calling convention of its plain list functions GetUserObject and GetNextObject.
enum class ListCallConvention { CallerPops, CalleePops };

struct FlightPlan {
    std::vector<std::string> legCodes;  // 4-character waypoint codes; longer ones are cut to 4
    int32_t currentLeg = 0;             // n; may be at or past legCodes.size() on purpose
};

struct Aircraft {
    uint32_t objectId = 0;  // 0: assigned when the scenario is completed
    std::string name;       // property 880
    std::string type;       // property 852
    std::string ident;      // property 855
    std::string info1;      // property 856
    std::string info2;      // property 857
    double latitudeDeg = 0.0;
    double longitudeDeg = 0.0;
    double altitudeFt = 0.0;
    double auxAltitude = 0.0;  // property 62, unit 7
    double headingDeg = 0.0;
    double speedKt = 0.0;           // property 23, unit 59; also what motion moves it by
    double auxValue = 0.0;          // property 26, unit 63
    double labelSpeedKt = 0.0;      // property 20, unit 59
    double verticalSpeedFpm = 0.0;  // property 36, unit 57
    double comMhz = 0.0;            // property 777; 0 for no radio, otherwise 100 to 199.995
    bool onGround = false;          // property 63
    int32_t stateCode = 0;          // property 882; 1 marks an inactive aircraft
    int32_t sizeClass = 10;         // property 873
    FlightPlan flightPlan;
    // Text reads fill all 256 bytes of the buffer with non-zero characters, no terminator.
    bool textsWithoutTerminator = false;
};

// One (key, record) pair of the host's frequency list.
struct FrequencyRecord {
    uint32_t code = 0;      // round(MHz * 1000); 0 is the key that ends the host's pairs
    std::string text;       // names an aircraft, e.g. "BAW123 KLAX": the first 6 characters match
    bool hasRecord = true;  // false: the pair's record Q is 0
    bool useCandidateB = false;  // the text sits in candidate B (candidate A is marked in use)
};

// Switches that make the host's records or list functions hostile.
struct HostileSwitches {
    uint32_t layoutMarker = hostlayout::TrafficLayoutMarker;
    ListCallConvention listCalls = ListCallConvention::CallerPops;
    bool nullGetNextObject = false;       // the GetNextObject word is 0
    int32_t nullAfterObjects = -1;        // k >= 0: GetNextObject returns null after k AI objects
    bool firstObjectIdZero = false;       // the first AI object's objectId is 0
    int32_t repeatObjectAt = -1;          // k >= 0: GetNextObject(id of AI k) returns AI k again
    bool userWithoutMethodTable = false;  // the user object's word 0 is 0
    bool tuningTakes = true;              // false: key event 65707 leaves the user's radio alone
};

// Aircraft made up by the host rather than listed one by one (for crowded skies).
struct GeneratedTraffic {
    int32_t count = 0;
    uint32_t seed = 1;
    double centreLatitudeDeg = 0.0;
    double centreLongitudeDeg = 0.0;
    double radiusNm = 50.0;
};

struct Scenario {
    Aircraft user;
    std::vector<Aircraft> aircraft;  // the AI aircraft in the host's list order
    std::vector<FrequencyRecord> frequencyRecords;
    bool motion = false;  // AI aircraft move before each drawing
    double secondsPerDrawing = 1.0;
    HostileSwitches hostile;
    GeneratedTraffic generate;  // appended to `aircraft` by completeScenario
};

// Reads a scenario from JSON text; `source` names it in errors. On failure returns false with
// an error naming the source and what is wrong (unknown keys are errors).
bool parseScenario(const std::string& jsonText, const std::string& source, Scenario& scenario,
                   std::string& error);
// Reads a scenario file (a Unix path starting with '/' is taken from drive Z:).
bool loadScenarioFile(const std::string& path, Scenario& scenario, std::string& error);
// Appends the generated aircraft, assigns missing objectIds (user 1, AI 1000 upwards, skipping
// taken ids) and checks what a hand-built scenario may get wrong (duplicate ids, frequencies
// out of range). parseScenario calls it; a test that builds a Scenario in code may call it.
bool completeScenario(Scenario& scenario, std::string& error);

// --- COM frequency encodings -----------------------------------------------------------------
// Unit 112: MHz (122.8). Unit 113: round(MHz * 1000) (122800). Unit 114: BCD of the four digits
// after the leading 1 (122.80 -> 0x2280), the parameter of key event 65707.
uint32_t frequencyCode(double comMhz);
uint32_t frequencyBcd(double comMhz);
// The frequency that a BCD parameter tunes; a channel ending in 2 or 7 is the 25 kHz one
// (0x2282 -> 122.825). Returns false for a parameter whose nibbles are not decimal digits.
bool frequencyFromBcd(uint32_t bcd, double& comMhz);

}  // namespace panelhost
