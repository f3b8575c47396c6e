/*
 * Moves text between host strings and guest memory byte by byte; reading stops at a NUL or at the
 * limit, while writing needs text.size() + 1 guest bytes for the terminator.
 */
#include "guest/memory.h"

namespace guest {

std::string read_string(Rdram rdram, addr_t address, size_t limit) {
  std::string text;
  for (size_t i = 0; i < limit; ++i) {
    const char c = static_cast<char>(load<uint8_t>(rdram, address + static_cast<addr_t>(i)));
    if (c == '\0')
      break;
    text.push_back(c);
  }
  return text;
}

void write_string(Rdram rdram, addr_t address, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    store<uint8_t>(rdram, address + static_cast<addr_t>(i), static_cast<uint8_t>(text[i]));
  store<uint8_t>(rdram, address + static_cast<addr_t>(text.size()), 0);
}

}  // namespace guest
