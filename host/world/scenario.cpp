// Reading scenarios: JSON with every key checked, so that a typo in a hand-written file is
// reported rather than silently ignored.
#include "scenario.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "host_paths.h"
#include "nlohmann/json.hpp"
#include "wide_text.h"

namespace panelhost {
namespace {

using Json = nlohmann::json;

// The object id that completeScenario gives the user aircraft when the scenario leaves it at 0; it
// moves up past any id an aircraft already claimed.
constexpr uint32_t UserDefaultId = 1;
// AI aircraft without an objectId are numbered from here upwards, skipping taken ids, so they stay
// clear of the user's default id.
constexpr uint32_t FirstAiDefaultId = 1000;
// The upper bound that readFlightPlan accepts for flightPlan.currentLeg; it may still exceed the
// number of legs.
constexpr int32_t MaxCurrentLeg = 1000;
// The limit on aircraft in a scenario, on generated counts, and on the hostile list positions
// nullAfterObjects and repeatObjectAt.
constexpr int32_t MaxAircraft = 100000;
// Every text key is rejected past this many bytes of its UTF-8 string.
constexpr size_t MaxTextLength = 4096;
constexpr double Pi = 3.14159265358979323846;

// Reads one JSON object, remembering which keys it took; whatever is left over is an unknown
// key. `where` names the object in errors ("aircraft[3]").
class ObjectReader {
public:
    // `error` is held by reference, so a failing check writes its message straight into the
    // caller's string; the reader must not outlive `object` or `error`.
    ObjectReader(const Json& object, std::string where, std::string& error)
        : object_(object), where_(std::move(where)), error_(error) {}

    bool isObject() {
        if (object_.is_object()) return true;
        return fail("must be an object");
    }
    // Only looks; unlike take, it does not mark the key as read, so finish still reports it if
    // nothing else takes it.
    bool has(const char* key) const { return object_.contains(key); }

    bool number(const char* key, double& value, double low, double high) {
        // An absent key is not an error: `value` keeps the default the caller put in it.
        if (!take(key)) return true;
        const Json& item = object_[key];
        if (!item.is_number()) return failKey(key, "must be a number");
        const double read = item.get<double>();
        // The isfinite test rejects infinities and NaN, which a plain range comparison would let
        // through or misjudge.
        if (!std::isfinite(read) || read < low || read > high)
            return failKey(key, "must lie from " + show(low) + " to " + show(high));
        value = read;
        return true;
    }
    bool integer(const char* key, int64_t& value, int64_t low, int64_t high) {
        if (!take(key)) return true;
        const Json& item = object_[key];
        if (!item.is_number_integer()) return failKey(key, "must be a whole number");
        // An unsigned JSON value is clamped to INT64_MAX before the range test, so a huge value
        // such as 2^64-1 fails the range check instead of wrapping to a negative number.
        const int64_t read =
            item.is_number_unsigned()
                ? static_cast<int64_t>(std::min<uint64_t>(item.get<uint64_t>(), INT64_MAX))
                : item.get<int64_t>();
        if (read < low || read > high)
            return failKey(key,
                           "must lie from " + std::to_string(low) + " to " + std::to_string(high));
        value = read;
        return true;
    }
    template <typename T>
    bool integerAs(const char* key, T& value, int64_t low, int64_t high) {
        // Seeded with the current value because integer leaves `read` alone when the key is
        // absent; the write-back then stores the unchanged default. The caller's range must fit T,
        // e.g. 0 to 0xFFFFFFFF for a uint32_t.
        int64_t read = static_cast<int64_t>(value);
        if (!integer(key, read, low, high)) return false;
        value = static_cast<T>(read);
        return true;
    }
    bool flag(const char* key, bool& value) {
        if (!take(key)) return true;
        if (!object_[key].is_boolean()) return failKey(key, "must be true or false");
        value = object_[key].get<bool>();
        return true;
    }
    bool text(const char* key, std::string& value) {
        if (!take(key)) return true;
        if (!object_[key].is_string()) return failKey(key, "must be a text");
        value = object_[key].get<std::string>();
        // The length is checked after the assignment, so on failure `value` already holds the
        // over-long text, but the false result stops the caller.
        if (value.size() > MaxTextLength)
            return failKey(key, "is longer than " + std::to_string(MaxTextLength) + " characters");
        return true;
    }
    // The value of `key` for a nested reader, or null when absent.
    const Json* child(const char* key) {
        // Taking the key here means finish will not report it; the nested object's own keys are
        // checked by its own reader.
        if (!take(key)) return nullptr;
        return &object_[key];
    }
    bool finish() {
        // Reports only the first key that no reader method took, so callers must read every key
        // they accept before calling finish.
        for (auto it = object_.begin(); it != object_.end(); ++it)
            if (!taken_.count(it.key())) return fail("has an unknown key \"" + it.key() + "\"");
        return true;
    }
    bool fail(const std::string& what) {
        error_ = where_ + " " + what;
        return false;
    }
    bool failKey(const char* key, const std::string& what) {
        error_ = where_ + "." + key + " " + what;
        return false;
    }
    const std::string& where() const { return where_; }

private:
    bool take(const char* key) {
        if (!object_.contains(key)) return false;
        taken_.insert(key);
        return true;
    }
    static std::string show(double value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    const Json& object_;
    std::string where_;
    std::string& error_;
    std::set<std::string> taken_;
};

bool readFlightPlan(const Json& json, const std::string& where, FlightPlan& plan,
                    std::string& error) {
    ObjectReader r(json, where, error);
    if (!r.isObject()) return false;
    // Leg codes are appended, so legs already in `plan` stay in front of the ones read here.
    if (const Json* legs = r.child("legs")) {
        if (!legs->is_array()) return r.failKey("legs", "must be a list of waypoint codes");
        for (size_t k = 0; k < legs->size(); ++k) {
            // A leg that is not a string, or an empty string, ends the read with an error naming
            // its index, e.g. "aircraft[2].flightPlan.legs[1]".
            if (!(*legs)[k].is_string() || (*legs)[k].get<std::string>().empty()) {
                error = where + ".legs[" + std::to_string(k) + "] must be a waypoint code text";
                return false;
            }
            plan.legCodes.push_back((*legs)[k].get<std::string>());
        }
    }
    // && runs left to right: currentLeg is only checked after every leg was accepted, and finish
    // only after both.
    return r.integerAs("currentLeg", plan.currentLeg, 0, MaxCurrentLeg) && r.finish();
}

bool readAircraft(const Json& json, const std::string& where, Aircraft& a, std::string& error) {
    ObjectReader r(json, where, error);
    if (!r.isObject()) return false;
    // "comment" is read into a throw-away string so a hand-written note is accepted as a known key
    // without reaching the aircraft.
    std::string comment;
    // The chain stops at the first failing key, so the error names that key and later keys are not
    // examined.
    bool ok = r.text("comment", comment) && r.integerAs("objectId", a.objectId, 1, 0xFFFFFFFFll) &&
              r.text("name", a.name) && r.text("type", a.type) && r.text("ident", a.ident) &&
              r.text("info1", a.info1) && r.text("info2", a.info2) &&
              r.number("latitudeDeg", a.latitudeDeg, -90.0, 90.0) &&
              r.number("longitudeDeg", a.longitudeDeg, -180.0, 180.0) &&
              r.number("altitudeFt", a.altitudeFt, -2000.0, 200000.0) &&
              r.number("auxAltitude", a.auxAltitude, -1e9, 1e9) &&
              r.number("headingDeg", a.headingDeg, -360.0, 720.0) &&
              r.number("speedKt", a.speedKt, -2000.0, 5000.0) &&
              r.number("auxValue", a.auxValue, -1e9, 1e9) &&
              r.number("labelSpeedKt", a.labelSpeedKt, -2000.0, 5000.0) &&
              r.number("verticalSpeedFpm", a.verticalSpeedFpm, -100000.0, 100000.0) &&
              r.number("comMhz", a.comMhz, 0.0, 199.995) && r.flag("onGround", a.onGround) &&
              r.integerAs("stateCode", a.stateCode, INT32_MIN, INT32_MAX) &&
              r.integerAs("sizeClass", a.sizeClass, INT32_MIN, INT32_MAX) &&
              r.flag("textsWithoutTerminator", a.textsWithoutTerminator);
    if (!ok) return false;
    // The nested plan gets its own reader and error prefix; its key is taken here so finish below
    // accepts it.
    if (const Json* plan = r.child("flightPlan"))
        if (!readFlightPlan(*plan, where + ".flightPlan", a.flightPlan, error)) return false;
    return r.finish();
}

bool readFrequencyRecord(const Json& json, const std::string& where, FrequencyRecord& record,
                         std::string& error) {
    ObjectReader r(json, where, error);
    if (!r.isObject()) return false;
    // Both present or both absent compare equal, so this demands exactly one of the two keys.
    if (r.has("comMhz") == r.has("code"))
        return r.fail("needs exactly one of \"comMhz\" and \"code\"");
    // -1 is a sentinel: comMhz only overrides record.code when the key was actually given, since
    // any read value is at least 0. A given comMhz of 0 yields code 0.
    double comMhz = -1.0;
    std::string candidate = "A";
    bool noRecord = false;
    if (!r.number("comMhz", comMhz, 0.0, 199.995) ||
        !r.integerAs("code", record.code, 0, 0xFFFFFFFFll) || !r.text("text", record.text) ||
        !r.flag("noRecord", noRecord) || !r.text("candidate", candidate))
        return false;
    if (comMhz >= 0.0) record.code = frequencyCode(comMhz);
    // The candidate is validated after reading so that an absent key keeps the default "A".
    if (candidate != "A" && candidate != "B")
        return r.failKey("candidate", "must be \"A\" or \"B\"");
    record.useCandidateB = candidate == "B";
    record.hasRecord = !noRecord;
    // Checked against the JSON because text() leaves record.text empty when the key is absent,
    // which would be indistinguishable from an empty text.
    if (record.hasRecord && !json.contains("text"))
        return r.fail("needs a \"text\" (or \"noRecord\": true)");
    return r.finish();
}

bool readHostile(const Json& json, HostileSwitches& h, std::string& error) {
    ObjectReader r(json, "hostile", error);
    if (!r.isObject()) return false;
    // The convention is turned into its name first so an absent "listCalls" round-trips to the
    // current setting and a present one is validated below.
    std::string listCalls =
        h.listCalls == ListCallConvention::CalleePops ? "calleePops" : "callerPops";
    bool ok = r.integerAs("layoutMarker", h.layoutMarker, 0, 0xFFFFFFFFll) &&
              r.text("listCalls", listCalls) && r.flag("nullGetNextObject", h.nullGetNextObject) &&
              r.integerAs("nullAfterObjects", h.nullAfterObjects, 0, MaxAircraft) &&
              r.flag("firstObjectIdZero", h.firstObjectIdZero) &&
              r.integerAs("repeatObjectAt", h.repeatObjectAt, 0, MaxAircraft) &&
              r.flag("userWithoutMethodTable", h.userWithoutMethodTable) &&
              r.flag("tuningTakes", h.tuningTakes);
    if (!ok) return false;
    if (listCalls == "callerPops")
        h.listCalls = ListCallConvention::CallerPops;
    else if (listCalls == "calleePops")
        h.listCalls = ListCallConvention::CalleePops;
    else
        return r.failKey("listCalls", "must be \"callerPops\" or \"calleePops\"");
    return r.finish();
}

bool readGenerate(const Json& json, GeneratedTraffic& g, std::string& error) {
    ObjectReader r(json, "generate", error);
    if (!r.isObject()) return false;
    return r.integerAs("count", g.count, 0, MaxAircraft) &&
           r.integerAs("seed", g.seed, 0, 0xFFFFFFFFll) &&
           r.number("centreLatitudeDeg", g.centreLatitudeDeg, -89.0, 89.0) &&
           r.number("centreLongitudeDeg", g.centreLongitudeDeg, -180.0, 180.0) &&
           r.number("radiusNm", g.radiusNm, 0.0, 1000.0) && r.finish();
}

// A small deterministic generator, so that a generated sky is the same on every run.
class Lcg {
public:
    // The seed is scrambled before the first step so neighbouring seeds do not start from
    // neighbouring states.
    explicit Lcg(uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    uint32_t next() {
        // A 32-bit linear congruential step that wraps modulo 2^32; the low 8 bits are dropped
        // because they cycle with short periods, leaving 24 bits.
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    // 24 bits divided by 2^24 gives a value from 0 up to, but never reaching, 1.
    double unit() { return next() / 16777216.0; }  // [0, 1)
    template <size_t N>
    const char* pick(const char* const (&choices)[N]) {
        return choices[next() % N];
    }

private:
    uint32_t state_;
};

void generateAircraft(Scenario& scenario) {
    static const char* const airlines[] = {"BAW", "DLH", "AFR", "KLM", "UAL",
                                           "AAL", "SAS", "IBE", "EZY", "RYR"};
    static const char* const types[] = {"B738", "A320", "A321", "B772",
                                        "A388", "E190", "CRJ9", "B744"};
    static const char* const places[] = {"EGLL", "EHAM", "LFPG", "EDDF", "KJFK",
                                         "KLAX", "LEMD", "LIRF", "EKCH", "LSZH",
                                         "EIDW", "ESSA", "KORD", "CYYZ", "OMDB"};
    static const double frequencies[] = {118.5,   119.725, 121.225, 123.9,
                                         124.475, 127.1,   132.8,   134.125};
    const GeneratedTraffic& g = scenario.generate;
    Lcg random(g.seed);
    constexpr double DegreesPerNm = 1.0 / 60.0;
    // The draws happen in a fixed order, so one seed always gives the same sky; reordering or
    // adding a draw changes every aircraft after it.
    for (int32_t i = 0; i < g.count; ++i) {
        Aircraft a;
        const std::string airline = random.pick(airlines);
        // Flight numbers run from 100 to 9099.
        const std::string number = std::to_string(100 + random.next() % 9000);
        a.ident = airline + number;
        a.name = airline + " flight " + number;
        a.type = random.pick(types);
        const std::string from = random.pick(places);
        const std::string to = random.pick(places);
        a.info1 = from;
        a.info2 = to;
        const double bearingRad = random.unit() * 2.0 * Pi;
        // The square root spreads aircraft evenly over the disc's area; a plain unit() * radius
        // would crowd them near the centre.
        const double distanceNm = std::sqrt(random.unit()) * g.radiusNm;
        a.latitudeDeg = g.centreLatitudeDeg + std::cos(bearingRad) * distanceNm * DegreesPerNm;
        // East-west degrees shrink with cos(latitude); readGenerate limits the centre to ±89° so
        // this divisor stays above zero.
        const double longitudeScale = std::cos(g.centreLatitudeDeg * Pi / 180.0);
        a.longitudeDeg = g.centreLongitudeDeg +
                         std::sin(bearingRad) * distanceNm * DegreesPerNm / longitudeScale;
        // Wraps a position pushed past the antimeridian back into [-180, 180), e.g. 181 becomes
        // -179.
        if (a.longitudeDeg >= 180.0) a.longitudeDeg -= 360.0;
        if (a.longitudeDeg < -180.0) a.longitudeDeg += 360.0;
        // About one aircraft in ten is on the ground, at 80 ft and 0, 10 or 20 kt with no vertical
        // speed.
        a.onGround = random.next() % 10 == 0;
        // Airborne altitudes run from 2000 to 38900 ft in 100 ft steps: 369 * 100 + 2000 = 38900.
        a.altitudeFt = a.onGround ? 80.0 : 2000.0 + (random.next() % 370) * 100.0;
        a.auxAltitude = a.altitudeFt;
        a.headingDeg = random.next() % 360;
        a.speedKt = a.onGround ? (random.next() % 3) * 10.0 : 180.0 + random.next() % 300;
        a.labelSpeedKt = a.speedKt;
        a.auxValue = random.next() % 100;
        // Airborne vertical speeds are -2000, -1000, 0, 1000 or 2000 fpm.
        a.verticalSpeedFpm =
            a.onGround ? 0.0 : (static_cast<double>(random.next() % 5) - 2.0) * 1000.0;
        a.comMhz = frequencies[random.next() % (sizeof frequencies / sizeof frequencies[0])];
        // About one aircraft in twenty gets stateCode 1.
        a.stateCode = random.next() % 20 == 0 ? 1 : 0;
        a.sizeClass = 10 + random.next() % 30;
        a.flightPlan.legCodes = {from, random.pick(places), to};
        a.flightPlan.currentLeg = static_cast<int32_t>(random.next() % 3);
        scenario.aircraft.push_back(a);
    }
    // Zeroing the count after appending makes a second completeScenario call leave the list as it
    // is.
    scenario.generate.count = 0;  // done: a second completion adds nothing
}

bool checkAircraft(const Aircraft& a, const std::string& where, std::string& error) {
    const uint32_t code = frequencyCode(a.comMhz);
    // frequencyCode turns a negative or NaN frequency into 0, so any non-zero comMhz must land in
    // 100000..199999, i.e. 100 to 199.999 MHz after rounding.
    if (a.comMhz != 0.0 && (code < 100000 || code >= 200000)) {
        error = where + ".comMhz must be 0 (no radio) or from 100 to 199.995 MHz";
        return false;
    }
    if (a.flightPlan.currentLeg < 0) {
        error = where + ".flightPlan.currentLeg must not be negative";
        return false;
    }
    return true;
}

}  // namespace

uint32_t frequencyCode(double comMhz) {
    // The negated test sends zero, negatives and NaN to 0, the no-radio value.
    if (!(comMhz > 0.0)) return 0;
    // Rounding to whole kHz, e.g. 122.8 gives 122800, absorbs floating-point error such as
    // 122.79999.
    return static_cast<uint32_t>(std::lround(comMhz * 1000.0));
}

uint32_t frequencyBcd(double comMhz) {
    const uint32_t code = frequencyCode(comMhz);
    if (code < 100000 || code >= 200000) return 0;
    // 122.80 gives code 122800, digits 2280 and, lowest digit in the lowest nibble, BCD 0x2280;
    // 122.825 gives 22825 / 10 = 2282, so the final 5 is dropped.
    uint32_t digits = (code - 100000) / 10;  // the four digits after the leading 1
    uint32_t bcd = 0;
    // Exactly four nibbles are built; higher digits cannot occur since the code is below 200000.
    for (int shift = 0; shift < 16; shift += 4, digits /= 10) bcd |= (digits % 10) << shift;
    return bcd;
}

bool frequencyFromBcd(uint32_t bcd, double& comMhz) {
    if (bcd > 0xFFFF) return false;
    uint32_t digits = 0;
    // Reads the nibbles from the top down, so 0x2282 gives 2282; any nibble from A to F is
    // rejected.
    for (int shift = 12; shift >= 0; shift -= 4) {
        const uint32_t digit = (bcd >> shift) & 0xF;
        if (digit > 9) return false;
        digits = digits * 10 + digit;
    }
    const uint32_t lastDigit = digits % 10;
    // The dropped 5 is restored for channels ending in 2 or 7: 2282 gives 100000 + 22820 + 5 =
    // 122825, i.e. 122.825 MHz.
    const uint32_t code = 100000 + digits * 10 + (lastDigit == 2 || lastDigit == 7 ? 5 : 0);
    comMhz = code / 1000.0;
    return true;
}

bool completeScenario(Scenario& scenario, std::string& error) {
    // Generation runs before the checks, so generated aircraft count toward the limit and get ids
    // like listed ones.
    if (scenario.generate.count > 0) generateAircraft(scenario);
    if (scenario.aircraft.size() > static_cast<size_t>(MaxAircraft)) {
        error = "more than " + std::to_string(MaxAircraft) + " aircraft";
        return false;
    }
    // The negated comparison also rejects NaN, which a test-built scenario could hold.
    if (!(scenario.secondsPerDrawing >= 0.0) || scenario.secondsPerDrawing > 3600.0) {
        error = "secondsPerDrawing must lie from 0 to 3600";
        return false;
    }
    if (!checkAircraft(scenario.user, "user", error)) return false;
    std::set<uint32_t> taken;
    // Every explicit id is claimed before any is assigned, so an automatic id can never take an id
    // that appears later in the list.
    auto claim = [&](uint32_t id, const std::string& where) {
        if (!taken.insert(id).second) {
            error = where + ".objectId " + std::to_string(id) + " is used by another aircraft";
            return false;
        }
        return true;
    };
    if (scenario.user.objectId != 0 && !claim(scenario.user.objectId, "user")) return false;
    for (size_t i = 0; i < scenario.aircraft.size(); ++i) {
        const std::string where = "aircraft[" + std::to_string(i) + "]";
        if (!checkAircraft(scenario.aircraft[i], where, error)) return false;
        if (scenario.aircraft[i].objectId != 0 && !claim(scenario.aircraft[i].objectId, where))
            return false;
    }
    // The user is assigned first, from 1, and AI aircraft afterwards from 1000. If aircraft[0]
    // holds id 1, the user gets 2; with ids 1000 taken and two AI aircraft at 0, they get 1001 and
    // 1002.
    uint32_t nextId = UserDefaultId;
    auto assign = [&](Aircraft& a) {
        if (a.objectId != 0) return;
        while (taken.count(nextId)) ++nextId;
        a.objectId = nextId;
        taken.insert(nextId);
    };
    assign(scenario.user);
    nextId = FirstAiDefaultId;
    for (Aircraft& a : scenario.aircraft) assign(a);
    // Adding 360 before fmod maps the read range -360..720 into [0, 360): -90 becomes 270, 720
    // becomes 0.
    scenario.user.headingDeg = std::fmod(scenario.user.headingDeg + 360.0, 360.0);
    for (Aircraft& a : scenario.aircraft) a.headingDeg = std::fmod(a.headingDeg + 360.0, 360.0);
    return true;
}

bool parseScenario(const std::string& jsonText, const std::string& source, Scenario& scenario,
                   std::string& error) {
    // The scenario is reset first so defaults apply to every absent key; on failure it may hold a
    // partial read.
    scenario = Scenario{};
    Json json;
    try {
        json = Json::parse(jsonText);
    } catch (const Json::parse_error& e) {
        error = source + ": not valid JSON: " + e.what();
        return false;
    }
    // Nested readers write into `inner`, and failed prefixes it with the source so every message
    // starts with the file name.
    std::string inner;
    auto failed = [&]() {
        error = source + ": " + inner;
        return false;
    };
    ObjectReader r(json, "the scenario", inner);
    std::string description;
    if (!r.isObject() || !r.text("description", description) ||
        !r.flag("motion", scenario.motion) ||
        !r.number("secondsPerDrawing", scenario.secondsPerDrawing, 0.0, 3600.0))
        return failed();
    // The user aircraft is the only required key.
    const Json* user = r.child("user");
    if (!user) {
        inner = "the scenario needs a \"user\" aircraft";
        return failed();
    }
    if (!readAircraft(*user, "user", scenario.user, inner)) return failed();
    if (const Json* list = r.child("aircraft")) {
        // The comma expression lets failKey write the message into `inner` before failed copies it
        // into `error`.
        if (!list->is_array()) return r.failKey("aircraft", "must be a list"), failed();
        for (size_t i = 0; i < list->size(); ++i) {
            Aircraft a;
            if (!readAircraft((*list)[i], "aircraft[" + std::to_string(i) + "]", a, inner))
                return failed();
            scenario.aircraft.push_back(std::move(a));
        }
    }
    if (const Json* list = r.child("frequencyRecords")) {
        if (!list->is_array()) return r.failKey("frequencyRecords", "must be a list"), failed();
        for (size_t i = 0; i < list->size(); ++i) {
            FrequencyRecord record;
            if (!readFrequencyRecord((*list)[i], "frequencyRecords[" + std::to_string(i) + "]",
                                     record, inner))
                return failed();
            scenario.frequencyRecords.push_back(std::move(record));
        }
    }
    if (const Json* hostile = r.child("hostile"))
        if (!readHostile(*hostile, scenario.hostile, inner)) return failed();
    // "generate" only fills in parameters here; completeScenario appends the aircraft after the
    // listed ones.
    if (const Json* generate = r.child("generate"))
        if (!readGenerate(*generate, scenario.generate, inner)) return failed();
    // finish runs after every known key has been read, then completion assigns ids and checks
    // values.
    if (!r.finish() || !completeScenario(scenario, inner)) return failed();
    return true;
}

bool loadScenarioFile(const std::string& path, Scenario& scenario, std::string& error) {
    // A wide name, so that a folder named in any script works.
    std::FILE* in = _wfopen(wideOf(windowsPath(path)).c_str(), L"rb");
    if (!in) {
        // errno is saved at once so later calls cannot change the cause before it is reported.
        const int cause = errno;
        error = path + ": cannot be read (" + std::strerror(cause) + ")";
        return false;
    }
    std::string text;
    char chunk[65536];
    // The whole file is read in 64 KiB chunks into one string before parsing.
    for (size_t got; (got = std::fread(chunk, 1, sizeof chunk, in)) > 0;) text.append(chunk, got);
    std::fclose(in);
    return parseScenario(text, path, scenario, error);
}

}  // namespace panelhost
