// The traffic world of a scenario, laid out in host memory the way the traffic map's binding
// walks it (frame/host_traffic.h), with guard bytes around every record.
#include "scenario_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "hex_text.h"

namespace panelhost {
namespace {

using namespace hostlayout;

// Builds a scenario's traffic world in host memory: a user object, AI objects with their state
// blocks, a position record, chains of host records that lead to the list functions, flight plans
// and frequency lists, each in its own guarded Block. The module reaches these records through
// words written into the attached PanelServicesBlock, through the method table and through the
// list functions, which answer from the Scenario and count calls in TrafficCounters. After each
// event, afterEvent reads back the user's position words, checks every current block for damaged
// guards or changed bytes, and reports these together with errors queued during host calls.
// rebuild lays out a fresh generation of records and keeps earlier ones alive, and advance moves
// the AI aircraft and rewrites their state blocks. Only one world is attached at a time, through a
// file-wide pointer that the argument-less list functions depend on.
constexpr double MetresPerDegreeLatitude = 2.0 * 3600.0 * 15.4347993825999;
constexpr double MetresPerFoot = 0.3048;
// Fixed-point scales: latitude and altitude in metres carry 32 fraction bits, and longitude maps
// one full turn onto 2^64, so the signed 64-bit range covers -180 up to just under +180 degrees.
constexpr double TwoTo32 = 4294967296.0;
constexpr double TwoTo63 = 9223372036854775808.0;
constexpr double TwoTo64 = 18446744073709551616.0;
constexpr double Pi = 3.14159265358979323846;
constexpr double DegToRad = Pi / 180.0;
// Given in nautical miles, so advance can divide knots times hours by it and get an angle in
// radians directly.
constexpr double EarthRadiusNm = 3440.065;

// Every block has 32 guard bytes on each side; checkBlock reports any guard byte that no longer
// equals GuardByte.
constexpr size_t GuardBytes = 32;
constexpr uint8_t GuardByte = 0xCB;
constexpr uint8_t FillByte = 0x5A;                // the unused bytes of host records
constexpr uint8_t LegFillByte = '?';              // leg array room the plan does not cover
constexpr uint32_t HostObjectMagic = 0x4A424F48;  // "HOBJ"
constexpr uint32_t MinimumPlanEntries = 620;      // the traffic map's table size
constexpr uint32_t CandidateInUse = 1;

// A record in a block of its own, guard bytes before and after it. `checked` records must keep
// their bytes as the host wrote them; the others only their guards.
struct Block {
    // Used as the prefix of every error message about this block.
    std::string name;
    std::vector<uint8_t> storage;
    std::vector<uint8_t> written;  // the body as the host last wrote it
    size_t size = 0;
    // False means only the guards are checked, and the body may change freely.
    bool checked = true;

    // The storage holds GuardBytes, then size body bytes, then GuardBytes again, so the body
    // starts right after the leading guard.
    uint8_t* body() { return storage.data() + GuardBytes; }
    // The body's address as the 32-bit word that host records store and chain through.
    uint32_t address() { return reinterpret_cast<uint32_t>(body()); }
    // Makes the current body the baseline that checkBlock compares with; checkBlock indexes
    // written, so a block must be sealed before it is checked.
    void seal() { written.assign(body(), body() + size); }
};

// Guards are set to GuardByte and the body to fill; written stays empty until seal is called.
std::unique_ptr<Block> makeBlock(std::string name, size_t size, uint8_t fill = FillByte,
                                 bool checked = true) {
    auto block = std::make_unique<Block>();
    block->name = std::move(name);
    block->size = size;
    block->checked = checked;
    block->storage.assign(size + 2 * GuardBytes, GuardByte);
    std::fill(block->body(), block->body() + size, fill);
    return block;
}

void putWord(uint8_t* at, uint32_t value) { std::memcpy(at, &value, sizeof value); }
// The offset counts from the start of the body, not from the start of the storage.
void putWordAt(Block& block, int32_t offset, uint32_t value) {
    putWord(block.body() + offset, value);
}
void putDouble(uint8_t* at, double value) { std::memcpy(at, &value, sizeof value); }

uint32_t toWord(const void* pointer) { return reinterpret_cast<uint32_t>(pointer); }

// What the module is handed as a SimObject: the three words it reads, then the host's own.
struct HostObject {
    // sim comes first, so the SimObject* handed to the module is also the HostObject's address,
    // and hostObject can cast it back.
    SimObject sim;
    // Set to HostObjectMagic; hostObject checks it to tell one of these records apart from any
    // other pointer the module passes in.
    uint32_t magic;
    // Each object names its own world, so method calls answer from that world even when a
    // different world is attached.
    ScenarioWorld::Impl* world;
    int32_t index;  // AI index; UserIndex or EndIndex
};
// aircraftOf maps UserIndex to scenario.user; EndIndex matches no case there and so reads as an
// empty Aircraft.
constexpr int32_t UserIndex = -1;
constexpr int32_t EndIndex = -2;

// The world that the list functions answer from and that hostObject reports bad objects to; attach
// sets it, and detach or the attached world's destructor clears it.
ScenarioWorld::Impl* attachedWorld = nullptr;

// Wraps into [-180, 180): 190 gives fmod(370, 360) = 10, minus 180 = -170; -190 gives fmod(-10,
// 360) = -10, raised to 350, minus 180 = 170.
double normaliseLongitude(double longitudeDeg) {
    double wrapped = std::fmod(longitudeDeg + 180.0, 360.0);
    if (wrapped < 0.0) wrapped += 360.0;
    return wrapped - 180.0;
}

// Low word first, then high word. The two's complement bits are kept, so negative values come back
// unchanged through joinWords.
void splitWords(int64_t value, uint32_t* words) {
    const uint64_t bits = static_cast<uint64_t>(value);
    words[0] = static_cast<uint32_t>(bits);
    words[1] = static_cast<uint32_t>(bits >> 32);
}

int64_t joinWords(const uint32_t* words) {
    return static_cast<int64_t>(static_cast<uint64_t>(words[1]) << 32 | words[0]);
}

}  // namespace

// Six words, each a low/high pair: latitude at 0, longitude at 2, altitude at 4. For example, 1000
// ft becomes 304.8 m times 2^32, rounded.
std::array<uint32_t, 6> encodePositionWords(const GeoPosition& position) {
    std::array<uint32_t, 6> words{};
    splitWords(std::llround(position.latitudeDeg * MetresPerDegreeLatitude * TwoTo32), &words[0]);
    double longitude = position.longitudeDeg / 360.0 * TwoTo64;
    // Beyond ±180 degrees the scaled value leaves the signed 64-bit range. For 270 degrees, 0.75 *
    // 2^64 is at least 2^63, so it is rescaled from the normalised -90, giving -2^62.
    if (longitude >= TwoTo63 || longitude < -TwoTo63)
        longitude = normaliseLongitude(position.longitudeDeg) / 360.0 * TwoTo64;
    // 180 degrees scales to exactly 2^63, which does not fit, so it becomes -2^63, the encoding of
    // -180.
    if (longitude >= TwoTo63) longitude -= TwoTo64;  // 180 degrees east is 180 west
    splitWords(std::llround(longitude), &words[2]);
    splitWords(std::llround(position.altitudeFt * MetresPerFoot * TwoTo32), &words[4]);
    return words;
}

// Inverse of encodePositionWords up to rounding; -2^63 in words 2 and 3 decodes to -180 degrees.
GeoPosition decodePositionWords(const uint32_t* words) {
    GeoPosition position;
    position.latitudeDeg =
        static_cast<double>(joinWords(&words[0])) / TwoTo32 / MetresPerDegreeLatitude;
    position.longitudeDeg = static_cast<double>(joinWords(&words[2])) / TwoTo64 * 360.0;
    position.altitudeFt = static_cast<double>(joinWords(&words[4])) / TwoTo32 / MetresPerFoot;
    return position;
}

// All state of one world. ScenarioWorld forwards to it, and every host object points back to it
// through HostObject::world.
struct ScenarioWorld::Impl {
    Scenario scenario;
    TrafficCounters counters;
    std::vector<std::string> pending;  // errors found inside host calls, reported after the event
    // The services block given to attach; null while detached, and writeAttachedWords does nothing
    // then.
    PanelServicesBlock* block = nullptr;

    // Records kept for the world's life.
    std::unique_ptr<Block> userObject, endObject, methods, userState, position;
    // Of these records only planTable is ever replaced, by layOutPlans, when more entries are
    // needed; the old table is retired.
    std::unique_ptr<Block> recordX, recordY, recordZ, planHolder, planTable, frequencyHolder,
        frequencyList;
    // Records laid out anew by every rebuild; earlier ones retire.
    std::vector<std::unique_ptr<Block>> generation;
    // Retired blocks are never freed or checked, so pointers the module kept from an earlier
    // generation still point to readable memory.
    std::vector<std::unique_ptr<Block>> retired;
    // aiObjects[i] and aiStates[i] belong to scenario.aircraft[i]; both point into generation.
    std::vector<Block*> aiObjects, aiStates;
    // emplace keeps the first index when two aircraft share an id.
    std::unordered_map<uint32_t, int32_t> indexById;  // objectId as laid out -> AI index
    // The user's six position words as last written or taken; takeUserPosition compares against
    // them to notice a write by the module.
    uint32_t lastPositionWords[6] = {};
    GeoPosition userPosition;

    // The returned reference stays valid as generation grows, because each Block lives on the heap
    // behind its unique_ptr.
    Block& add(std::unique_ptr<Block> block) {
        generation.push_back(std::move(block));
        return *generation.back();
    }

    HostObject* object(Block* block) { return reinterpret_cast<HostObject*>(block->body()); }

    // Out-of-range indices and EndIndex get a shared, default-constructed Aircraft, so reads on
    // the end-of-list object find empty texts and zero numbers.
    const Aircraft& aircraftOf(const HostObject& object) const {
        static const Aircraft none;
        if (object.index == UserIndex) return scenario.user;
        if (object.index >= 0 && static_cast<size_t>(object.index) < scenario.aircraft.size())
            return scenario.aircraft[object.index];
        return none;
    }

    // Builds the record in a zero-initialised local and then copies it in, so any padding in the
    // body holds zeros and not FillByte.
    void writeObject(Block& block, int32_t index, uint32_t objectId, const SimObjectMethods* table,
                     uint8_t* state) {
        HostObject object{};
        object.sim.methods = table;
        object.sim.objectId = objectId;
        object.sim.stateBlock = state;
        object.magic = HostObjectMagic;
        object.world = this;
        object.index = index;
        std::memcpy(block.body(), &object, sizeof object);
    }

    static std::vector<uint8_t> stateBlockOf(const Aircraft& a, size_t patternIndex);
    void layOut(bool first);
    void layOutPlans();
    void layOutFrequencies();
    void writeUserRecords(bool first);
    void refreshAiState(size_t index);
    void checkBlock(Block& block, std::vector<std::string>& errors);
    void checkAll(std::vector<std::string>& errors);
    void checkBlocks(std::vector<std::string>& errors);  // damaged records only
    void takeUserPosition();
    void writeAttachedWords();
};

// --- The methods and plain functions the module calls ------------------------------------------

namespace {

// Accepts only a non-null pointer that carries the magic and a world. Otherwise it returns null,
// and it queues an error only if some world is attached; with none attached the call fails
// silently.
HostObject* hostObject(SimObject* self, const char* what, uint32_t propertyId) {
    auto* object = reinterpret_cast<HostObject*>(self);
    if (object && object->magic == HostObjectMagic && object->world) return object;
    if (attachedWorld)
        attachedWorld->pending.push_back(std::string(what) + " of property " +
                                         std::to_string(propertyId) + " on " + hex(toWord(self)) +
                                         ", an object the host never handed out");
    return nullptr;
}

// Does nothing for a zero-size buffer. When terminated, the text is cut to bufferSize - 1 bytes
// and a NUL is added: "ABCDEFGHIJ" into 8 bytes gives "ABCDEFG" plus NUL.
void writeText(const std::string& text, bool terminated, char* buffer, uint32_t bufferSize) {
    if (bufferSize == 0) return;
    if (!terminated) {
        // Without a terminator the whole buffer is filled by repeating the text. Empty text
        // repeats "Z", and any NUL inside the text is also written as 'Z', so no NUL reaches the
        // buffer.
        const std::string fill = text.empty() ? std::string("Z") : text;
        for (uint32_t i = 0; i < bufferSize; ++i)
            buffer[i] = fill[i % fill.size()] ? fill[i % fill.size()] : 'Z';
        return;
    }
    const size_t length = std::min<size_t>(text.size(), bufferSize - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

// Counters rise before the buffer checks. A wrong bufferSize is reported but still used for the
// write, and an unknown property leaves the buffer untouched.
void HOST_METHOD readTextProperty(SimObject* self, uint32_t propertyId, char* buffer,
                                  uint32_t bufferSize) {
    HostObject* object = hostObject(self, "text read", propertyId);
    if (!object) return;
    ScenarioWorld::Impl& world = *object->world;
    ++world.counters.textReads;
    ++world.counters.textReadsByProperty[propertyId];
    if (!buffer) {
        world.pending.push_back("text read of property " + std::to_string(propertyId) +
                                " into a null buffer");
        return;
    }
    if (bufferSize != TextReadBufferSize)
        world.pending.push_back("text read of property " + std::to_string(propertyId) +
                                " with a buffer of " + std::to_string(bufferSize) + " bytes, not " +
                                std::to_string(TextReadBufferSize));
    const Aircraft& a = world.aircraftOf(*object);
    const std::string* text = nullptr;
    switch (propertyId) {
        case 880:
            text = &a.name;
            break;
        case 852:
            text = &a.type;
            break;
        case 855:
            text = &a.ident;
            break;
        case 856:
            text = &a.info1;
            break;
        case 857:
            text = &a.info2;
            break;
        default:
            break;
    }
    if (!text) {
        ++world.counters.unknownTextReads;
        return;
    }
    // Aircraft flagged textsWithoutTerminator get the cycling, unterminated fill.
    writeText(*text, !a.textsWithoutTerminator, buffer, bufferSize);
}

// The property in the unit asked for; false for a property or unit the host does not know.
bool numberProperty(const Aircraft& a, uint32_t propertyId, uint32_t unitId, double& value) {
    // Property and unit are folded into one key, property times 1000 plus unit: 42040 is property
    // 42 in unit 40, and 777112 is property 777 in unit 112.
    switch (propertyId * 1000 + unitId) {
        case 42040:
            value = a.latitudeDeg * DegToRad;
            return true;
        case 43040:
            value = a.longitudeDeg * DegToRad;
            return true;
        case 63030:
            value = a.onGround ? 1.0 : 0.0;
            return true;
        case 44007:
            value = a.altitudeFt;
            return true;
        case 44030:
            value = a.altitudeFt * MetresPerFoot;
            return true;
        case 62007:
            value = a.auxAltitude;
            return true;
        case 47042:
            value = a.headingDeg;
            return true;
        case 23059:
            value = a.speedKt;
            return true;
        case 20059:
            value = a.labelSpeedKt;
            return true;
        case 26063:
            value = a.auxValue;
            return true;
        case 36057:
            value = a.verticalSpeedFpm;
            return true;
        case 777112:
            value = a.comMhz;
            return true;
        case 777113:
            value = frequencyCode(a.comMhz);
            return true;
        case 777114:
            value = frequencyBcd(a.comMhz);
            return true;
        case 882030:
            value = a.stateCode;
            return true;
        case 873030:
            value = a.sizeClass;
            return true;
        default:
            return false;
    }
}

// Counts by property and by property/unit pair before any check, so reads that fail are still
// counted.
void HOST_METHOD readNumberProperty(SimObject* self, uint32_t propertyId, uint32_t unitId,
                                    double* result) {
    HostObject* object = hostObject(self, "number read", propertyId);
    if (!object) return;
    ScenarioWorld::Impl& world = *object->world;
    ++world.counters.numberReads;
    ++world.counters.numberReadsByProperty[propertyId];
    ++world.counters.numberReadsByPropertyAndUnit[{propertyId, unitId}];
    if (!result) {
        world.pending.push_back("number read of property " + std::to_string(propertyId) +
                                " into a null result");
        return;
    }
    // On an unknown property or unit, *result keeps whatever the caller had stored in it.
    double value = 0.0;
    if (!numberProperty(world.aircraftOf(*object), propertyId, unitId, value)) {
        ++world.counters.unknownNumberReads;
        return;
    }
    *result = value;
}

// The user object is returned even when its method table was laid out as null.
SimObject* userObjectOfAttached() {
    if (!attachedWorld) return nullptr;
    ++attachedWorld->counters.getUserObjectCalls;
    return &attachedWorld->object(attachedWorld->userObject.get())->sim;
}

// Walks user, then AI 0 to count - 1, then the end-of-list object. With 3 AI aircraft, the user's
// id gives AI 0, AI 2's id gives the end object, and an unknown nonzero id gives null.
SimObject* nextObjectOfAttached(uint32_t objectId) {
    ScenarioWorld::Impl* world = attachedWorld;
    if (!world) return nullptr;
    ++world->counters.getNextObjectCalls;
    const HostileSwitches& hostile = world->scenario.hostile;
    const int32_t count = static_cast<int32_t>(world->aiObjects.size());
    int32_t next;
    // The user's id is tested before the AI map, so an AI aircraft that shares the user's id is
    // never found by its id.
    if (objectId == world->object(world->userObject.get())->sim.objectId) {
        next = 0;
    } else {
        auto it = world->indexById.find(objectId);
        if (it == world->indexById.end())
            return objectId == 0 ? &world->object(world->endObject.get())->sim : nullptr;
        // The AI at repeatObjectAt hands back itself, so a walk from it never moves on.
        if (it->second == hostile.repeatObjectAt)
            return &world->object(world->aiObjects[it->second])->sim;
        next = it->second + 1;
    }
    // With nullAfterObjects = 2, the walk yields AI 0 and AI 1, then null where AI 2 or the end
    // object would follow; a negative value turns this off.
    if (hostile.nullAfterObjects >= 0 && next >= hostile.nullAfterObjects) return nullptr;
    if (next >= count) return &world->object(world->endObject.get())->sim;
    return &world->object(world->aiObjects[next])->sim;
}

// The pairs differ only in who pops the argument; getUserObjectFunction and getNextObjectFunction
// choose one by listCalls.
SimObject* __cdecl getUserObjectCallerPops() { return userObjectOfAttached(); }
SimObject* __stdcall getUserObjectCalleePops() { return userObjectOfAttached(); }
SimObject* __cdecl getNextObjectCallerPops(uint32_t objectId) {
    return nextObjectOfAttached(objectId);
}
SimObject* __stdcall getNextObjectCalleePops(uint32_t objectId) {
    return nextObjectOfAttached(objectId);
}

}  // namespace

// --- Laying out the records ---------------------------------------------------------------------

std::vector<uint8_t> ScenarioWorld::Impl::stateBlockOf(const Aircraft& a, size_t patternIndex) {
    // Bytes that no field covers carry a pattern, i*13 + (patternIndex+1)*101 mod 256: for pattern
    // 0, byte 2 is 26 + 101 = 127. Each patternIndex therefore gives a different background.
    std::vector<uint8_t> state(StateBlockSize);
    for (size_t i = 0; i < state.size(); ++i)
        state[i] = static_cast<uint8_t>(i * 13 + (patternIndex + 1) * 101);
    putWord(&state[VerticalSpeedAt], static_cast<uint32_t>(verticalSpeedWord(a.verticalSpeedFpm)));
    const std::array<uint32_t, 6> words =
        encodePositionWords({a.latitudeDeg, a.longitudeDeg, a.altitudeFt});
    // The six encoded position words, a word of 0x01000000 plus patternIndex, the heading as a
    // fraction of 2^32 (90 degrees gives 2^30), and a ground flag.
    uint32_t nine[PositionWordCount] = {words[0],
                                        words[1],
                                        words[2],
                                        words[3],
                                        words[4],
                                        words[5],
                                        0x01000000u + static_cast<uint32_t>(patternIndex),
                                        static_cast<uint32_t>(a.headingDeg / 360.0 * TwoTo32),
                                        a.onGround ? 1u : 0u};
    std::memcpy(&state[ObjectPositionWordsAt], nine, sizeof nine);
    putDouble(&state[LatitudeRadiansAt], a.latitudeDeg * DegToRad);
    putDouble(&state[LongitudeRadiansAt], a.longitudeDeg * DegToRad);
    putDouble(&state[AltitudeMetresAt], a.altitudeFt * MetresPerFoot);
    putDouble(&state[PitchAt], a.onGround ? 0.0 : 0.02);
    putDouble(&state[BankAt], 0.0);
    putDouble(&state[HeadingRadiansAt], a.headingDeg * DegToRad);
    // Knots to metres per second: 100 kt gives 100 * 1852 / 3600 ≈ 51.44.
    putDouble(&state[SpeedAt], a.speedKt * 1852.0 / 3600.0);
    // Feet per minute to metres per second: 1000 fpm gives 1000 * 0.3048 / 60 = 5.08.
    putDouble(&state[ClimbAt], a.verticalSpeedFpm * MetresPerFoot / 60.0);
    return state;
}

// Writes the user object, the user's state block and the position words from scenario.user, and
// sets the tracked copies so takeUserPosition sees no change until the module writes.
void ScenarioWorld::Impl::writeUserRecords(bool first) {
    const HostileSwitches& hostile = scenario.hostile;
    // userWithoutMethodTable leaves the user object with a null method table; the end and AI
    // objects always get one.
    writeObject(*userObject, UserIndex, scenario.user.objectId,
                hostile.userWithoutMethodTable
                    ? nullptr
                    : reinterpret_cast<SimObjectMethods*>(methods->body()),
                userState->body());
    // The user uses pattern 0 and AI aircraft i uses pattern i + 1, so no two state blocks share a
    // background.
    const std::vector<uint8_t> state = stateBlockOf(scenario.user, 0);
    std::memcpy(userState->body(), state.data(), state.size());
    uint8_t* words = position->body() + PositionWordsAt;
    const std::array<uint32_t, 6> encoded = encodePositionWords(
        {scenario.user.latitudeDeg, scenario.user.longitudeDeg, scenario.user.altitudeFt});
    std::memcpy(words, encoded.data(), sizeof encoded);
    // Words 6 to 8 start as the state block's own copy; later rebuilds keep what is there.
    if (first) std::memcpy(words + 24, &state[ObjectPositionWordsAt + 24], 12);
    // Matching the written words keeps takeUserPosition from mistaking the host's own write for
    // one by the module.
    std::memcpy(lastPositionWords, encoded.data(), sizeof lastPositionWords);
    userPosition = {scenario.user.latitudeDeg, scenario.user.longitudeDeg,
                    scenario.user.altitudeFt};
}

// first creates the persistent records once. Every call then retires the previous generation,
// rewrites the user records and record chains, lays out AI objects, plans and frequencies, seals
// everything and publishes the bases.
void ScenarioWorld::Impl::layOut(bool first) {
    const HostileSwitches& hostile = scenario.hostile;
    if (first) {
        methods = makeBlock("method table", sizeof(SimObjectMethods));
        SimObjectMethods table{};
        table.readTextProperty = &readTextProperty;
        table.readNumberProperty = &readNumberProperty;
        std::memcpy(methods->body(), &table, sizeof table);
        userObject = makeBlock("user object", sizeof(HostObject));
        endObject = makeBlock("end-of-list object", sizeof(HostObject));
        // Unchecked: only the guards of the user's state block are checked, so the module may
        // write its body.
        userState = makeBlock("state block of the user", StateBlockSize, FillByte, false);
        position = makeBlock("position record", PositionRecordSize);
        // The block spans from offset PositionRecordAt up to the word at GetNextObjectAt, so base
        // x below points PositionRecordAt bytes before the body.
        recordX = makeBlock("host panel record X", -PositionRecordAt + GetNextObjectAt + 4);
        // Holds at its start the word that a base placed RecordZAt bytes earlier reaches through
        // RecordZAt; that base is what writeAttachedWords publishes.
        recordY = makeBlock("host record Y", -RecordZAt + 4);
        // Spans from offset FrequencyHolderAt up to the word at FlightPlanHolderAt, so base z lies
        // FrequencyHolderAt bytes before the body.
        recordZ = makeBlock("host record Z", -FrequencyHolderAt + FlightPlanHolderAt + 4);
        planHolder = makeBlock("flight plan holder", FlightPlanTableAt + 4);
        frequencyHolder = makeBlock("frequency holder W", FrequencyListAt + 4);
        frequencyList = makeBlock("frequency list F", FrequencyPairsAt + 4);
        writeObject(*endObject, EndIndex, 0, reinterpret_cast<SimObjectMethods*>(methods->body()),
                    nullptr);
    }
    // Moved, not freed: objects, state blocks and plan records the module may still hold stay in
    // memory.
    for (auto& block : generation) retired.push_back(std::move(block));
    generation.clear();
    aiObjects.clear();
    aiStates.clear();
    indexById.clear();

    writeUserRecords(first);
    // Base x is the address that writeAttachedWords publishes; from it, PositionRecordAt,
    // GetUserObjectAt and GetNextObjectAt reach the position record and the two list functions.
    uint8_t* x = recordX->body() - PositionRecordAt;
    putWord(x + GetUserObjectAt, toWord(ScenarioWorld::getUserObjectFunction(hostile.listCalls)));
    // nullGetNextObject stores 0 where the next-object function would be.
    putWord(x + GetNextObjectAt,
            hostile.nullGetNextObject
                ? 0u
                : toWord(ScenarioWorld::getNextObjectFunction(hostile.listCalls)));
    putWord(x + PositionRecordAt, position->address());
    // The chain runs recordY to z, z to the plan holder and the frequency holder, then to
    // planTable and frequencyList.
    uint8_t* z = recordZ->body() - FrequencyHolderAt;
    putWordAt(*recordY, 0, toWord(z));
    putWord(z + FlightPlanHolderAt, planHolder->address());
    putWord(z + FrequencyHolderAt, frequencyHolder->address());

    for (size_t i = 0; i < scenario.aircraft.size(); ++i) {
        const Aircraft& a = scenario.aircraft[i];
        const std::string name = "AI " + std::to_string(i);
        Block& state = add(makeBlock("state block of " + name, StateBlockSize));
        const std::vector<uint8_t> bytes = stateBlockOf(a, i + 1);
        std::memcpy(state.body(), bytes.data(), bytes.size());
        Block& object = add(makeBlock("object of " + name, sizeof(HostObject)));
        // firstObjectIdZero lays AI 0 out with id 0, which indexById then maps to AI 0.
        const uint32_t id = i == 0 && hostile.firstObjectIdZero ? 0 : a.objectId;
        writeObject(object, static_cast<int32_t>(i), id,
                    reinterpret_cast<SimObjectMethods*>(methods->body()), state.body());
        aiStates.push_back(&state);
        aiObjects.push_back(&object);
        indexById.emplace(id, static_cast<int32_t>(i));
    }
    // Plans and frequencies add their blocks to generation before the sealing below, so those
    // blocks are checked too.
    layOutPlans();
    layOutFrequencies();
    // Sealing last makes the finished layout the baseline, so nothing the host itself wrote is
    // later taken for a write by the module.
    for (Block* block :
         {userObject.get(), endObject.get(), methods.get(), userState.get(), position.get(),
          recordX.get(), recordY.get(), recordZ.get(), planHolder.get(), planTable.get(),
          frequencyHolder.get(), frequencyList.get()})
        block->seal();
    for (auto& block : generation) block->seal();
    // Publishes the bases again so an attached services block follows any rebuild.
    writeAttachedWords();
}

void ScenarioWorld::Impl::layOutPlans() {
    // At least 620 entries: 3 aircraft give 620 entries, while 700 aircraft give 700.
    const uint32_t entries = std::max<uint32_t>(MinimumPlanEntries, scenario.aircraft.size());
    const size_t tableSize = PlanEntriesAt + PlanEntrySize * entries;
    // An existing table that is large enough is reused in place, so its address, stored in the
    // plan holder, stays the same.
    if (!planTable || planTable->size < tableSize) {
        if (planTable) retired.push_back(std::move(planTable));
        planTable = makeBlock("flight plan table T", tableSize);
    }
    putWord(planHolder->body() + FlightPlanTableAt, planTable->address());

    // One plan: E -> legs record P (L = P + 0x20) -> leg array A0 with room for every leg the
    // plan's current leg and leg count let the module read, from leg -1 on.
    auto plan = [&](const FlightPlan& flightPlan, const std::string& name) {
        // Leg codes can be read from leg -1 through leg highestLeg, plus one further LegSize. With
        // 3 legs and current leg 5, highestLeg is 5; a negative current leg counts as 0.
        const int32_t legCount = static_cast<int32_t>(flightPlan.legCodes.size());
        const int32_t highestLeg = std::max({legCount, flightPlan.currentLeg, 0});
        constexpr size_t RoomBefore = LegSize;  // leg -1
        const size_t arraySize =
            RoomBefore + LegCodeAt + LegSize * highestLeg + LegCodeLength + LegSize;
        Block& legs = add(makeBlock("leg array of " + name, arraySize, LegFillByte));
        uint8_t* a0 = legs.body() + RoomBefore;
        for (int32_t k = 0; k < legCount; ++k) {
            // Codes shorter than LegCodeLength are padded with zeros; longer ones are cut with no
            // terminator. Legs the plan does not cover keep LegFillByte.
            char code[LegCodeLength] = {};
            const std::string& text = flightPlan.legCodes[k];
            std::memcpy(code, text.data(), std::min<size_t>(text.size(), LegCodeLength));
            std::memcpy(a0 + LegCodeAt + LegSize * k, code, LegCodeLength);
        }
        Block& legsRecord =
            add(makeBlock("plan legs record of " + name, PlanLegsAt + LegCountAt + 4));
        uint8_t* l = legsRecord.body() + PlanLegsAt;
        // The current leg is stored as given, so a negative or out-of-range value reaches the
        // module unchanged.
        putWord(l + CurrentLegAt, static_cast<uint32_t>(flightPlan.currentLeg));
        putWord(l + LegArrayAt, toWord(a0));
        putWord(l + LegCountAt, static_cast<uint32_t>(legCount));
        Block& record = add(makeBlock("plan record of " + name, PlanLegsRecordAt + 4));
        // The plan record points to the legs record P; the legs record's fields sit PlanLegsAt
        // bytes into its block.
        putWordAt(record, PlanLegsRecordAt, legsRecord.address());
        return record.address();
    };
    // All table entries past the listed aircraft share this single plan, which has no legs and
    // current leg 0.
    const uint32_t emptyPlan = plan(FlightPlan{}, "no aircraft");
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t* entry = planTable->body() + PlanEntriesAt + PlanEntrySize * i;
        const bool listed = i < scenario.aircraft.size();
        putWord(entry, listed ? plan(scenario.aircraft[i].flightPlan, "AI " + std::to_string(i))
                              : emptyPlan);
        // Each entry is a pair: the plan record's address, then the entry's own index.
        putWord(entry + 4, i);
    }
}

// The holder points to the list, and the list holds a pair count and a pointer to the pairs. Each
// pair is a code and the address of an R record, whose word at FrequencyRecordAt is a Q record or
// 0. Q points to candidates A and B, each an in-use word followed by NUL-terminated text.
void ScenarioWorld::Impl::layOutFrequencies() {
    const std::vector<FrequencyRecord>& records = scenario.frequencyRecords;
    putWord(frequencyHolder->body() + FrequencyListAt, frequencyList->address());
    putWord(frequencyList->body() + FrequencyPairCountAt, static_cast<uint32_t>(records.size()));
    // The pairs, then a zero pair that ends them.
    Block& pairs = add(makeBlock("frequency pairs", 8 * (records.size() + 1), 0));
    putWord(frequencyList->body() + FrequencyPairsAt, pairs.address());
    for (size_t i = 0; i < records.size(); ++i) {
        const FrequencyRecord& record = records[i];
        const std::string name = "frequency record " + std::to_string(i);
        auto candidate = [&](const std::string& text, bool inUse, const char* which) {
            Block& c =
                add(makeBlock(name + " candidate " + which, CandidateTextAt + text.size() + 1));
            putWordAt(c, CandidateInUseAt, inUse ? CandidateInUse : 0);
            std::memcpy(c.body() + CandidateTextAt, text.c_str(), text.size() + 1);
            return c.address();
        };
        uint32_t q = 0;
        if (record.hasRecord) {
            Block& qBlock = add(makeBlock(name + " Q", CandidateBAt + 4));
            // With useCandidateB, A holds "NOT-A" and B holds the text, both marked in use.
            // Without it, A holds the text but is not marked in use, while B holds "NOT-B" marked
            // in use.
            const uint32_t a =
                candidate(record.useCandidateB ? "NOT-A" : record.text, record.useCandidateB, "A");
            const uint32_t b = candidate(record.useCandidateB ? record.text : "NOT-B", true, "B");
            putWordAt(qBlock, CandidateAAt, a);
            putWordAt(qBlock, CandidateBAt, b);
            q = qBlock.address();
        }
        Block& r = add(makeBlock(name + " R", FrequencyRecordAt + 4));
        putWordAt(r, FrequencyRecordAt, q);
        putWordAt(pairs, static_cast<int32_t>(8 * i), record.code);
        putWordAt(pairs, static_cast<int32_t>(8 * i + 4), r.address());
    }
}

// wordMinus44 is base x and wordMinus28 is the base whose RecordZAt word is recordY's body;
// wordMinus48 takes the scenario's layoutMarker.
void ScenarioWorld::Impl::writeAttachedWords() {
    if (!block) return;
    block->wordMinus48 = scenario.hostile.layoutMarker;
    block->wordMinus44 = toWord(recordX->body() - PositionRecordAt);
    block->wordMinus28 = recordY->address() - RecordZAt;
}

// Resealing right after the host's own rewrite keeps checkBlock from reporting the change as a
// write by the module.
void ScenarioWorld::Impl::refreshAiState(size_t index) {
    Block& state = *aiStates[index];
    const std::vector<uint8_t> bytes = stateBlockOf(scenario.aircraft[index], index + 1);
    std::memcpy(state.body(), bytes.data(), bytes.size());
    state.seal();
}

// --- Checks ------------------------------------------------------------------------------------

void ScenarioWorld::Impl::checkBlock(Block& block, std::vector<std::string>& errors) {
    // Damaged guards are reported and then restored, so one stray write is reported once and not
    // again after every event.
    uint8_t* start = block.storage.data();
    uint8_t* end = block.body() + block.size;
    auto guardChanged = [](const uint8_t* at) {
        return std::any_of(at, at + GuardBytes, [](uint8_t b) { return b != GuardByte; });
    };
    if (guardChanged(start)) errors.push_back(block.name + ": write before its start");
    if (guardChanged(end)) errors.push_back(block.name + ": write past its end");
    std::fill(start, start + GuardBytes, GuardByte);
    std::fill(end, end + GuardBytes, GuardByte);
    if (!block.checked) return;
    // Only the first changed byte of a block is reported. The user's position words in the
    // position record are exempt, because the module may write them.
    for (size_t i = 0; i < block.size; ++i) {
        const bool positionWord = &block == position.get() && i >= PositionWordsAt &&
                                  i < PositionWordsAt + 4 * PositionWordCount;
        if (!positionWord && block.body()[i] != block.written[i]) {
            errors.push_back(block.name + ": byte " + std::to_string(i) +
                             " changed, which the host never lets a module write");
            break;
        }
    }
    // Resealing makes a reported change the new baseline, so it is not reported again.
    block.seal();
}

// Like afterEvent, but record damage and queued call errors come back as plain strings in one
// list, and pending is emptied.
void ScenarioWorld::Impl::checkAll(std::vector<std::string>& errors) {
    checkBlocks(errors);
    errors.insert(errors.end(), pending.begin(), pending.end());
    pending.clear();
}

void ScenarioWorld::Impl::checkBlocks(std::vector<std::string>& errors) {
    for (Block* block :
         {userObject.get(), endObject.get(), methods.get(), userState.get(), position.get(),
          recordX.get(), recordY.get(), recordZ.get(), planHolder.get(), planTable.get(),
          frequencyHolder.get(), frequencyList.get()})
        checkBlock(*block, errors);
    for (auto& block : generation) checkBlock(*block, errors);
}

// Only the first six position words are compared and decoded; words 6 to 8 may change without
// effect. A change is copied into scenario.user and userPosition.
void ScenarioWorld::Impl::takeUserPosition() {
    const uint8_t* at = position->body() + PositionWordsAt;
    uint32_t words[6];
    std::memcpy(words, at, sizeof words);
    if (std::memcmp(words, lastPositionWords, sizeof words) == 0) return;
    std::memcpy(lastPositionWords, words, sizeof words);
    userPosition = decodePositionWords(words);
    scenario.user.latitudeDeg = userPosition.latitudeDeg;
    scenario.user.longitudeDeg = userPosition.longitudeDeg;
    scenario.user.altitudeFt = userPosition.altitudeFt;
}

// --- ScenarioWorld ------------------------------------------------------------------------------

ScenarioWorld::ScenarioWorld(const Scenario& scenario) : impl_(std::make_unique<Impl>()) {
    // If the scenario does not pass completeScenario, the world keeps only the user, with id 1 and
    // no COM frequency, and queues the reason for the next report.
    impl_->scenario = scenario;
    std::string error;
    if (!completeScenario(impl_->scenario, error)) {
        // A scenario built in code that does not hold together: keep the user alone.
        impl_->pending.push_back("scenario not valid, AI aircraft dropped: " + error);
        impl_->scenario.aircraft.clear();
        impl_->scenario.user.objectId = 1;
        impl_->scenario.user.comMhz = 0.0;
    }
    impl_->layOut(true);
}

ScenarioWorld::~ScenarioWorld() {
    // Clears the global pointer only when this world is the attached one.
    if (attachedWorld == impl_.get()) attachedWorld = nullptr;
}

std::unique_ptr<ScenarioWorld> ScenarioWorld::fromFile(const std::string& path,
                                                       std::string& error) {
    Scenario scenario;
    // Null on a load failure, with the reason in error.
    if (!loadScenarioFile(path, scenario, error)) return nullptr;
    return std::make_unique<ScenarioWorld>(scenario);
}

// Replaces any world attached before; the list functions now answer from this one.
void ScenarioWorld::attach(PanelServicesBlock& block) {
    impl_->block = &block;
    attachedWorld = impl_.get();
    impl_->writeAttachedWords();
}

void ScenarioWorld::detach(PanelServicesBlock& block) {
    // Zeros the three words whichever world is attached; the global pointer is cleared only if it
    // names this world.
    block.wordMinus48 = 0;
    block.wordMinus44 = 0;
    block.wordMinus28 = 0;
    impl_->block = nullptr;
    if (attachedWorld == impl_.get()) attachedWorld = nullptr;
}

void ScenarioWorld::beforeDrawing() {
    // Moves the AI aircraft by secondsPerDrawing once per drawing when the scenario has motion
    // enabled.
    if (impl_->scenario.motion) advance(impl_->scenario.secondsPerDrawing);
}

// The user's position is taken before the blocks are checked, and the check exempts those words.
// Record damage is reported as RecordWrite, and errors queued during calls as Other.
void ScenarioWorld::afterEvent(std::vector<HostError>& errors) {
    impl_->takeUserPosition();
    std::vector<std::string> damaged;
    impl_->checkBlocks(damaged);
    for (const std::string& line : damaged) errors.push_back({HostErrorKind::RecordWrite, line});
    // Calls of the world's routines with arguments it cannot take.
    for (const std::string& line : impl_->pending) errors.push_back({HostErrorKind::Other, line});
    impl_->pending.clear();
}

bool ScenarioWorld::onKeyEvent(uint32_t id, uint32_t parameter) {
    if (id != ComTuneKeyEvent) return false;
    ++impl_->counters.comTuningEvents;
    // Without tuningTakes the event is counted and consumed, but the frequency stays as it was.
    if (!impl_->scenario.hostile.tuningTakes) return true;
    double comMhz = 0.0;
    // A parameter that is not a BCD frequency is reported and leaves the COM frequency unchanged;
    // the event still counts as handled.
    if (!frequencyFromBcd(parameter, comMhz)) {
        impl_->pending.push_back("key event 65707 with parameter " + hex(parameter) +
                                 ", which is no BCD frequency");
        return true;
    }
    impl_->scenario.user.comMhz = comMhz;
    return true;
}

Scenario& ScenarioWorld::scenario() { return impl_->scenario; }
const Scenario& ScenarioWorld::scenario() const { return impl_->scenario; }

bool ScenarioWorld::rebuild(std::string& error) {
    // The edits are checked on a copy, so a failing rebuild leaves the world and its layout
    // untouched.
    Scenario checked = impl_->scenario;
    if (!completeScenario(checked, error)) return false;
    // Words the module wrote since the last event count before the rebuild.
    impl_->takeUserPosition();
    // Position words written by the module win over any position edited into the scenario since
    // the last layout.
    checked.user.latitudeDeg = impl_->scenario.user.latitudeDeg;
    checked.user.longitudeDeg = impl_->scenario.user.longitudeDeg;
    checked.user.altitudeFt = impl_->scenario.user.altitudeFt;
    impl_->scenario = std::move(checked);
    // layOut(false) keeps the persistent records in place and keeps words 6 to 8 of the position
    // record.
    impl_->layOut(false);
    return true;
}

void ScenarioWorld::advance(double seconds) {
    for (size_t i = 0; i < impl_->scenario.aircraft.size(); ++i) {
        Aircraft& a = impl_->scenario.aircraft[i];
        // Aircraft with stateCode 1 stay put, as do aircraft with zero speed and zero vertical
        // speed. Zero speed with a climb still changes altitude.
        if (a.stateCode == 1 || (a.speedKt == 0.0 && a.verticalSpeedFpm == 0.0)) continue;
        // Great-circle destination from the aircraft's place along its heading.
        const double distanceRad = a.speedKt * seconds / 3600.0 / EarthRadiusNm;
        const double phi = a.latitudeDeg * DegToRad;
        const double course = a.headingDeg * DegToRad;
        const double newPhi = std::asin(std::sin(phi) * std::cos(distanceRad) +
                                        std::cos(phi) * std::sin(distanceRad) * std::cos(course));
        const double deltaLambda =
            std::atan2(std::sin(course) * std::sin(distanceRad) * std::cos(phi),
                       std::cos(distanceRad) - std::sin(phi) * std::sin(newPhi));
        a.latitudeDeg = newPhi / DegToRad;
        a.longitudeDeg = normaliseLongitude(a.longitudeDeg + deltaLambda / DegToRad);
        // Aircraft on the ground keep their altitude; airborne ones are clamped at 0 ft.
        if (!a.onGround)
            a.altitudeFt = std::max(0.0, a.altitudeFt + a.verticalSpeedFpm * seconds / 60.0);
        // Only AI aircraft move; the user's position changes only through the position words or
        // scenario edits.
        impl_->refreshAiState(i);
    }
}

SimObject* ScenarioWorld::userObject() { return &impl_->object(impl_->userObject.get())->sim; }
SimObject* ScenarioWorld::aiObject(size_t index) {
    // Null past the last AI object.
    return index < impl_->aiObjects.size() ? &impl_->object(impl_->aiObjects[index])->sim : nullptr;
}
SimObject* ScenarioWorld::endObject() { return &impl_->object(impl_->endObject.get())->sim; }
// Points at the words the module may write; afterEvent and rebuild read them back through
// takeUserPosition.
uint32_t* ScenarioWorld::positionWords() {
    return reinterpret_cast<uint32_t*>(impl_->position->body() + PositionWordsAt);
}
uint8_t* ScenarioWorld::positionRecord() { return impl_->position->body(); }
uint8_t* ScenarioWorld::userStateBlock() { return impl_->userState->body(); }
uint8_t* ScenarioWorld::aiStateBlock(size_t index) {
    return index < impl_->aiStates.size() ? impl_->aiStates[index]->body() : nullptr;
}
// Gives the bytes layOut writes for patternIndex: 0 for the user, i + 1 for AI aircraft i.
std::vector<uint8_t> ScenarioWorld::expectedStateBlock(const Aircraft& aircraft,
                                                       size_t patternIndex) const {
    return Impl::stateBlockOf(aircraft, patternIndex);
}
GeoPosition ScenarioWorld::userPosition() const { return impl_->userPosition; }
double ScenarioWorld::userComMhz() const { return impl_->scenario.user.comMhz; }
void ScenarioWorld::setUserComMhz(double comMhz) { impl_->scenario.user.comMhz = comMhz; }

const TrafficCounters& ScenarioWorld::counters() const { return impl_->counters; }
void ScenarioWorld::resetCounters() { impl_->counters = TrafficCounters{}; }

std::vector<std::string> ScenarioWorld::checkRecords() {
    std::vector<std::string> errors;
    impl_->checkAll(errors);
    return errors;
}

// CalleePops gives the __stdcall function; any other convention gives the __cdecl one.
void* ScenarioWorld::getUserObjectFunction(ListCallConvention convention) {
    return convention == ListCallConvention::CalleePops
               ? reinterpret_cast<void*>(&getUserObjectCalleePops)
               : reinterpret_cast<void*>(&getUserObjectCallerPops);
}

void* ScenarioWorld::getNextObjectFunction(ListCallConvention convention) {
    return convention == ListCallConvention::CalleePops
               ? reinterpret_cast<void*>(&getNextObjectCalleePops)
               : reinterpret_cast<void*>(&getNextObjectCallerPops);
}

}  // namespace panelhost
