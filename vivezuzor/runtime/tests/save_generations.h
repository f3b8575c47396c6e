#pragma once

// Whole saves told apart by their generation: the save tests write generation after
// generation and tell, from what a file holds, which one it is and whether it is whole.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "recomp/rom.h"

namespace recomp::testing {

inline constexpr size_t kWholeSaveBytes = 0x20000;

// Generation g of a whole save: g in the first word, its low byte in every other byte.
inline std::vector<uint8_t> generation_bytes(uint32_t g) {
  std::vector<uint8_t> bytes(kWholeSaveBytes, static_cast<uint8_t>(g));
  for (int i = 0; i < 4; ++i)
    bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(g >> (24 - 8 * i));
  return bytes;
}

// The generation a file holds, or nothing when it is missing or not one whole save.
inline std::optional<uint32_t> generation_in(const std::filesystem::path& path) {
  if (!std::filesystem::exists(path))
    return std::nullopt;
  const std::vector<uint8_t> bytes = read_whole_file(path);
  if (bytes.size() != kWholeSaveBytes)
    return std::nullopt;
  const uint32_t g = uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 | bytes[3];
  if (bytes != generation_bytes(g))
    return std::nullopt;
  return g;
}

}  // namespace recomp::testing
