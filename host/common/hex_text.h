// The host's one way of writing a 32-bit word in its messages, logs and reports: "0x1234ABCD".
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace panelhost {

inline std::string hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

}  // namespace panelhost
