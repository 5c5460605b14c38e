/*
 * Turns one engine's reading on the selected page into three-character readout text: readoutText
 * fetches the reading, readoutValue clamps it, and formatReadout builds a right-aligned field and
 * copies it into the host's buffer.
 */
#include "readout_text.h"

namespace varimon {

int32_t readoutValue(int32_t reading) {
    if (reading > ReadoutHighest) return ReadoutHighest;
    if (reading < ReadoutLowest) return ReadoutLowest;
    return reading;
}

void formatReadout(int32_t value, char* text, size_t capacity) {
    if (text == nullptr || capacity == 0) return;
    const int32_t shown = readoutValue(value);
    // Clamping first bounds shown to -99 .. 999, so the magnitude has at most three digits and
    // always fits the field.
    int32_t magnitude = shown < 0 ? -shown : shown;

    // Fill the field from the right: digits, then the sign, then spaces.
    char field[ReadoutCharacters];
    size_t at = ReadoutCharacters;
    do {
        field[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && at > 0);
    if (shown < 0 && at > 0) field[--at] = '-';
    while (at > 0) field[--at] = ' ';

    // Copies only capacity - 1 characters from the field's left end, so a 2-byte buffer given -42
    // receives "-" and the terminator.
    const size_t written = capacity - 1 < ReadoutCharacters ? capacity - 1 : ReadoutCharacters;
    for (size_t i = 0; i < written; ++i) text[i] = field[i];
    text[written] = '\0';
}

double readoutText(HostValues& host, const InstrumentLimits& limits, int engine, int currentPage,
                   char* text, size_t capacity) {
    const int32_t shown =
        readoutValue(engineValue(host, limits, engine, currentPage, ValueMode::Reading));
    formatReadout(shown, text, capacity);
    return shown;
}

}  // namespace varimon
