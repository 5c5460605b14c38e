// Writing a text into a fixed buffer: the text is cut to the buffer's character count and
// always terminated. Every text the traffic map hands to the host goes through here, so no
// copy ever runs past a host buffer.
//
// Pure code: no Windows header.
#pragma once

#include <cstddef>

namespace vistrak {

// Writes at most charCount characters of text, then a terminator, into out, which holds
// charCount + 1 bytes. A null text writes the empty text; a null out writes nothing. The text
// is read no further than charCount characters, so it needs no terminator within that reach.
// Returns the number of characters written.
size_t cutText(char* out, size_t charCount, const char* text);

}  // namespace vistrak
