#include "vyre/hle/format_message.h"

#include <cstdarg>
#include <cstdio>

namespace Vyre {

std::string formatMessage(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list measured;
  va_copy(measured, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, measured);
  va_end(measured);
  std::string text;
  if (length > 0) {
    text.resize(static_cast<size_t>(length));
    // The string's own terminator slot takes the formatter's zero byte.
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
  }
  va_end(arguments);
  return text;
}

}  // namespace Vyre
