// Formatted print into a fixed buffer: the text is cut to the buffer and always terminated, and
// the result is the length of what the buffer holds.
// Inputs: the buffer and its size in bytes, a printf format and its arguments.
// Output: the characters written, without the terminator (0 for a null or empty buffer).
//
// In the module it is the C runtime's own bounded print (MSVCRT `_vsnprintf`), which formats
// numbers as the runtime of the simulator's generation does and needs no start-up: the
// compiler's C99 print brings a float converter that allocates on the heap, takes critical
// sections and registers an exit routine. `_vsnprintf` leaves no terminator when the text does
// not fit, hence the one set here. Native builds use the C library's vsnprintf.
//
// Pure code: no Windows header.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace vistrak {

inline size_t boundedPrintList(char* out, size_t outSize, const char* format, va_list arguments) {
    if (out == nullptr || outSize == 0) {
        return 0;
    }
#if defined(_WIN32)
    const int written = _vsnprintf(out, outSize, format, arguments);
#else
    const int written = std::vsnprintf(out, outSize, format, arguments);
#endif
    out[outSize - 1] = '\0';
    if (written < 0 || static_cast<size_t>(written) >= outSize) {
        return std::strlen(out);
    }
    return static_cast<size_t>(written);
}

__attribute__((format(printf, 3, 4))) inline size_t boundedPrint(char* out, size_t outSize,
                                                                 const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const size_t length = boundedPrintList(out, outSize, format, arguments);
    va_end(arguments);
    return length;
}

}  // namespace vistrak
