// The system's own words for a Windows error code or an exception code, with the code, so that a
// message never shows a bare number: "Bad EXE format (error 193)".
#pragma once

#include <cstdint>
#include <string>

namespace panelhost {

// A last-error code (GetLastError) in the system's words and its number.
std::string systemMessage(uint32_t errorCode);

// An exception or process status code (0xC0000005, 0x80000003 ...) in words, "an access
// violation (...) (0xC0000005)", and the code in hex; a status below 0x10000 is an ordinary exit
// status and only its number.
std::string statusMessage(uint32_t status);

}  // namespace panelhost
