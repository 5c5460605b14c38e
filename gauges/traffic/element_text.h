// Writing the traffic map's texts into the host's string buffers.
#pragma once

#include "gauge_records.h"

// Writes a text into a string element's host buffer, cut to its charCount and terminated.
void writeElementText(StringElement800* element, const char* text);
