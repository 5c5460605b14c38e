#include "element_text.h"

#include "bounded_text.h"

void writeElementText(StringElement800* element, const char* text) {
    if (element == nullptr || element->fields.text == nullptr) {
        return;  // no buffer from the host yet
    }
    vistrak::cutText(element->fields.text, element->fields.charCount, text);
}
