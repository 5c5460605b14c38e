// Writing a text into a fixed buffer: the text is cut to the buffer's character count and
// always terminated. Every text the traffic map hands to the host goes through here, so no
// copy ever runs past a host buffer.
//
// Pure code: no Windows header.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vistrak {

// Writes at most charCount characters of text, then a terminator, into out, which holds
// charCount + 1 bytes. A null text writes the empty text; a null out writes nothing. The text
// is read no further than charCount characters, so it needs no terminator within that reach.
// Returns the number of characters written.
size_t cutText(char* out, size_t charCount, const char* text);

// Room writeDecimal may need: a sign and ten digits.
constexpr size_t DecimalTextSize = 11;

// Writes value in decimal, "-" first when it is negative, its digits zero-padded to at least
// minDigits (at most 10), with no terminator; returns the number of characters written. Texts
// built at every drawing use it instead of the C runtime's formatted print, which costs several
// times more; it reads exactly as "%d" (and "%0Nd" for a value that is not negative).
size_t writeDecimal(char* out, int32_t value, int minDigits = 1);

}  // namespace vistrak
