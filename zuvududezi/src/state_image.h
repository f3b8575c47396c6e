#pragma once

// The part of guest memory a save state holds, and the test every address read from a
// state's image passes before anything is read there: a link in an image edited by
// hand, or made by another build, may point anywhere.

#include <cstdint>
#include <cstdio>
#include <string>

namespace zuvududezi {

// From the start of the cached window.
inline constexpr uint32_t kImageStart = 0x80000000;
inline constexpr uint32_t kImageSize = 0x4000000;
// Thread and timer records hold 64-bit fields, which the guest aligns to 8 bytes; a
// queue record holds words.
inline constexpr uint32_t kRecordAlignment = 8;
inline constexpr uint32_t kWordAlignment = 4;

// Whether `size` bytes from `address` lie in the image.
inline bool in_image(uint32_t address, uint32_t size) {
  return address >= kImageStart && address - kImageStart <= kImageSize - size;
}

// An address as the messages about a state name it.
inline std::string hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace zuvududezi
