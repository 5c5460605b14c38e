// Fuzzes the limits file reader: any bytes, fed whole or cut into two feeds at a point chosen
// by the first byte, must read alike and leave every limit a whole number in the 32-bit range
// or its default. The same bytes, as the directory buffer with any reported length, must give a
// terminated path within its buffer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "instrument_limits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t split = data[0] % size;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const size_t length = size - 1;

    varimon::InstrumentLimits whole;
    varimon::setDefaultLimits(whole);
    varimon::applyLimitsFileText(whole, std::string_view(text, length));

    varimon::InstrumentLimits cut;
    varimon::setDefaultLimits(cut);
    varimon::LimitsTextReader reader(cut);
    const size_t first = split < length ? split : length;
    reader.feed(text, first);
    reader.feed(text + first, length - first);
    reader.finish();

    char directory[varimon::CurrentDirectoryCapacity];
    const size_t copied = length < sizeof directory - 1 ? length : sizeof directory - 1;
    std::memcpy(directory, text, copied);
    directory[copied] = '\0';
    const uint32_t reported = static_cast<uint32_t>(split * 3);  // 0 to 762: fitting and not
    const varimon::LimitsFilePath path = varimon::buildLimitsFilePath(directory, reported);
    if (std::memchr(path.text, '\0', sizeof path.text) == nullptr) std::abort();

    for (size_t i = 0; i < varimon::LimitKeyCount; ++i) {
        if (whole.value[i] != cut.value[i]) std::abort();
        const double v = whole.value[i];
        if (v != std::trunc(v) || v < INT32_MIN || v > INT32_MAX) std::abort();
    }
    return 0;
}
