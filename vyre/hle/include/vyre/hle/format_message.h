#pragma once

// printf-style formatting into a string of exactly the formatted length, however long:
// the display-list side's diagnostic messages.

#include <string>

namespace Vyre {

// An empty string when the formatting itself fails.
std::string formatMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Vyre
