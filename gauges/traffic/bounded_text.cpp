/*
 * Copies text and writes decimals into caller buffers without the C runtime's formatting: cutText
 * copies up to a character limit and terminates the result, while writeDecimal builds the digits
 * backwards in a ten-character scratch and then reverses them, leaving termination to the caller.
 */
#include "bounded_text.h"

namespace vistrak {

size_t cutText(char* out, size_t charCount, const char* text) {
    if (out == nullptr) {
        return 0;
    }
    size_t length = 0;
    if (text != nullptr) {
        while (length < charCount && text[length] != '\0') {
            out[length] = text[length];
            ++length;
        }
    }
    out[length] = '\0';
    return length;
}

size_t writeDecimal(char* out, int32_t value, int minDigits) {
    size_t written = 0;
    // The magnitude as unsigned, so that the int range's lowest value has one too.
    uint32_t magnitude = static_cast<uint32_t>(value);
    if (value < 0) {
        out[written++] = '-';
        // Unsigned negation: for the lowest int the cast gives 2147483648, which negation keeps,
        // so its digits print correctly.
        magnitude = 0u - magnitude;
    }
    char reversed[10];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const int digits = minDigits > 10 ? 10 : minDigits;
    for (int pad = count; pad < digits; ++pad) {
        out[written++] = '0';
    }
    while (count > 0) {
        out[written++] = reversed[--count];
    }
    return written;
}

}  // namespace vistrak
