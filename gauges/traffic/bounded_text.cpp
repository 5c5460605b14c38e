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

}  // namespace vistrak
