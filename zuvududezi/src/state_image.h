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

// Why a record of `size` bytes at `address`, which the guest aligns to `alignment`,
// cannot be read from an image: it "lies outside the state's memory" (in part, or
// whole) or "is not aligned"; empty when it can be.
inline std::string image_place_fault(uint32_t address, uint64_t size, uint32_t alignment) {
  if (address < kImageStart || size > kImageSize || address - kImageStart > kImageSize - size)
    return "lies outside the state's memory";
  if (address % alignment != 0)
    return "is not aligned";
  return {};
}

// An address as the messages about a state name it.
inline std::string hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%08llX", static_cast<unsigned long long>(value));
  return text;
}

}  // namespace zuvududezi
