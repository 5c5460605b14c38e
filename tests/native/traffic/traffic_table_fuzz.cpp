// Fuzzes the traffic table against a hostile host: any list shape (ids of 0, repeats, nulls,
// more objects than the table holds), any texts, any flight plans (negative or oversized leg
// counts and current legs), any frequency pairs and any user frequency, refreshed twice, then
// the radio match and every dump line. The table must stay within its bounds, every text and
// code terminated within its field, every dump line within its buffer, and no leg outside its
// plan may be asked for.
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fake_traffic_source.h"
#include "traffic_dump.h"
#include "traffic_table.h"

namespace {

class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    int32_t word() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value = value << 8 | byte();
        return static_cast<int32_t>(value);
    }
    // A small number, or now and then any 32-bit value.
    int32_t count() {
        const uint8_t kind = byte();
        return kind < 200 ? static_cast<int32_t>(kind % 8) - 1 : word();
    }
    std::string text() {
        const uint8_t kind = byte();
        size_t length = kind < 192 ? kind % 12 : 100 + kind * 2;  // up to 610
        std::string value;
        for (size_t i = 0; i < length; ++i) value += static_cast<char>(byte() | 1);
        return value;
    }
    double number() {
        switch (byte() % 6) {
            case 0:
                return NAN;
            case 1:
                return 1e308 * (byte() % 2 ? 1 : -1);
            case 2:
                return 0.0;
            default: {
                uint64_t bits = 0;
                for (int i = 0; i < 8; ++i) bits = bits << 8 | byte();
                double value;
                std::memcpy(&value, &bits, sizeof value);
                return value;
            }
        }
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// A key or frequency code: small codes that often coincide, 0 among them.
int32_t frequencyKey(ByteReader& in) {
    return static_cast<int32_t>(static_cast<uint32_t>(in.count()) * 1000u) + in.byte() % 3;
}

void buildWorld(ByteReader& in, FakeTrafficSource& host) {
    host.hasList = in.byte() % 16 != 0;
    host.user.number(42, 40, in.number()).number(43, 40, in.number());
    // The list: a shape byte decides the next entry.
    const int entries = in.byte() % 4 == 0 ? 600 + in.byte() : in.byte() % 24;
    for (int i = 0; i < entries && !in.empty(); ++i) {
        const uint8_t shape = in.byte();
        if (shape % 29 == 0 && i > 0) {
            host.repeatLast();
        } else if (shape % 31 == 0) {
            host.addNull();
        } else {
            const uint32_t id = shape % 37 == 0 ? 0 : static_cast<uint32_t>(in.word());
            FakeAircraft& aircraft = host.add(id);
            if (shape % 2 == 0) {
                aircraft.text(880, in.text()).text(855, in.text()).text(857, in.text());
                aircraft.number(42, 40, in.number()).number(43, 40, in.number());
                aircraft.number(63, 30, in.number()).number(882, 30, in.number());
                aircraft.number(44, 7, in.number()).number(777, 112, in.number());
            }
        }
    }
    for (int32_t index = 0; index < 24 && !in.empty(); ++index) {
        FakePlan plan;
        plan.currentLeg = in.count();
        plan.legCount = in.count();
        for (int leg = 0; leg < 6; ++leg) plan.legs.push_back(in.text());
        host.plans[index] = plan;
    }
    const int pairs = in.byte() % 10;
    for (int i = 0; i < pairs; ++i)
        host.pairs.push_back(FakeFrequencyPair{frequencyKey(in), in.byte() % 4 != 0, in.text()});
    // m up to the pairs listed (the fake holds no more), or any negative count.
    const uint8_t m = in.byte();
    host.pairCount = m == 255 ? INT32_MIN : static_cast<int32_t>(m % (pairs + 1));
    if (m == 254) host.pairCount.reset();
}

bool terminatedWithin(const char* field, size_t size, size_t maxLength) {
    const void* end = std::memchr(field, '\0', size);
    return end != nullptr &&
           static_cast<size_t>(static_cast<const char*>(end) - field) <= maxLength;
}

void checkTable(const vistrak::TrafficTable& table, const FakeTrafficSource& host) {
    if (vistrak::lastIndex(table) < -1 || vistrak::lastIndex(table) >= vistrak::TrafficCapacity)
        std::abort();
    if (!host.violations.empty()) std::abort();
    for (int32_t i = 0; i <= vistrak::lastIndex(table); ++i) {
        const vistrak::TrafficRecord& r = table.records[i];
        for (const char* field : {r.nameText, r.typeText, r.identText, r.infoText1, r.infoText2})
            if (!terminatedWithin(field, vistrak::TrafficTextSize, 127)) std::abort();
        if (!terminatedWithin(r.fromCode, sizeof r.fromCode, 4)) std::abort();
        if (!terminatedWithin(r.toCode, sizeof r.toCode, 4)) std::abort();
        if (!terminatedWithin(r.latitudeText, sizeof r.latitudeText, 19)) std::abort();
        if (!terminatedWithin(r.longitudeText, sizeof r.longitudeText, 19)) std::abort();
        if (r.onGround > 1 || r.active > 1) std::abort();
        if (r.objectId == 0) std::abort();
        if (i > 0 && table.records[i - 1].objectId == r.objectId) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader in(data, size);
    FakeTrafficSource host;
    host.logging = false;
    buildWorld(in, host);
    const int32_t frequencyCode = frequencyKey(in);

    static auto table = std::make_unique<vistrak::TrafficTable>();
    vistrak::emptyTrafficTable(*table);
    vistrak::refreshTrafficTable(*table, host);
    checkTable(*table, host);
    // The same answers once more rewrite the table alike.
    const int32_t firstLastIndex = vistrak::lastIndex(*table);
    host.clearRecords();
    vistrak::refreshTrafficTable(*table, host);
    checkTable(*table, host);
    if (host.listsObjects() && vistrak::lastIndex(*table) != firstLastIndex) std::abort();

    const int32_t match = vistrak::radioMatch(*table, host, frequencyCode);
    if (match < vistrak::NoFrequencyKey || match > vistrak::lastIndex(*table)) std::abort();
    if (!host.violations.empty()) std::abort();

    char line[vistrak::DumpLineSize];
    const size_t headerLength = vistrak::formatDumpHeader(recordCount(*table), line, sizeof line);
    if (headerLength != std::strlen(line)) std::abort();
    for (int32_t i = 0; i <= vistrak::lastIndex(*table); ++i) {
        const vistrak::TrafficRecord& record = table->records[i];
        const size_t identity = vistrak::formatDumpIdentityLine(record, line, sizeof line);
        if (identity != std::strlen(line) || identity >= sizeof line - 1) std::abort();
        const size_t state = vistrak::formatDumpStateLine(record, line, sizeof line);
        if (state != std::strlen(line) || state >= sizeof line - 1) std::abort();
        // A small buffer cuts the line and still terminates it.
        char small[16];
        const size_t cut = vistrak::formatDumpStateLine(record, small, sizeof small);
        if (cut != std::strlen(small) || cut > sizeof small - 1) std::abort();
    }
    return 0;
}
