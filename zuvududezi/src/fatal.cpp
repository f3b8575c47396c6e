/*
 * Turns printf-style arguments into one reported message, then leaves through the platform's exit
 * call.
 */
#include "fatal.h"

#include <cstdarg>
#include <cstdio>

#include "platform/error_report.h"

namespace zuvududezi::detail {

void fail(const char* file, int line, const char* function, const char* format, ...) {
  // A longer message is cut to 511 characters plus the terminator.
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  platform::report_error_message(text);
  platform::exit_with_error_location(function, 1, file, line);
}

}  // namespace zuvududezi::detail
