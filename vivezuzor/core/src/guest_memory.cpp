/*
 * Tests whether guest ranges are accessible, and moves NUL-terminated strings to and from guest
 * memory byte by byte.
 */
#include "recomp/guest_memory.h"

namespace guest {

namespace {

bool mapped_byte(addr_t address) {
  if (recomp::in_direct_window(address))
    return true;
  for (const recomp::MappedRange& range : recomp::mapped_range_table()) {
    // An address below the start wraps high, so one comparison checks both ends.
    if (range.valid && address - range.virtual_start < range.size)
      return true;
  }
  return static_cast<uint32_t>(address + recomp::kCachedWindow) < recomp::kGuestCommittedSize;
}

}  // namespace

bool mapped(addr_t address, uint32_t size) {
  // Address 0xFFFFFFFE with size 4 wraps to last 1, below address, and is refused.
  const addr_t last = address + (size - 1);
  return size != 0 && last >= address && mapped_byte(address) && mapped_byte(last);
}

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
  // The terminator makes the write text.size() + 1 bytes long.
  store<uint8_t>(rdram, address + static_cast<addr_t>(text.size()), 0);
}

}  // namespace guest
