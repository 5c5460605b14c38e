// Fuzzes the limits file reader: any bytes, fed whole or cut into two feeds at a point chosen
// by the first byte, must read alike and leave every limit a whole number in the 32-bit range
// or its default.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "instrument_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t split = data[0] % size;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    varimon::InstrumentLimits whole;
    varimon::SetDefaultLimits(whole);
    varimon::ApplyLimitsFileText(whole, std::string_view(text, length));

    varimon::InstrumentLimits cut;
    varimon::SetDefaultLimits(cut);
    varimon::LimitsTextReader reader(cut);
    const size_t first = split < length ? split : length;
    reader.feed(text, first);
    reader.feed(text + first, length - first);
    reader.finish();

    for (size_t i = 0; i < varimon::LimitKeyCount; ++i) {
        if (whole.value[i] != cut.value[i]) std::abort();
        const double v = whole.value[i];
        if (v != std::trunc(v) || v < INT32_MIN || v > INT32_MAX) std::abort();
    }
    return 0;
}
