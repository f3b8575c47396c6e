#pragma once

// printf-style text for the section table's reports.

#include <cstdarg>
#include <cstdio>
#include <string>

namespace guest {

__attribute__((format(printf, 1, 2))) inline std::string formatted(const char* pattern, ...) {
  char text[512];
  va_list args;
  va_start(args, pattern);
  std::vsnprintf(text, sizeof text, pattern, args);
  va_end(args);
  return text;
}

}  // namespace guest
