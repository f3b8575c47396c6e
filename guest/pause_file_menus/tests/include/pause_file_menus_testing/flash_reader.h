#pragma once

// The flash image as the save file holds it, read apart from the guest code: the game
// saves' slots, names and play data, and the settings copy, each checked by its magic
// text and checksums.

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "pause_file_menus_testing/file_menu_data.h"
#include "recomp/save_medium.h"

namespace game::testing {

// The flash image as the save file holds it, read apart from the guest code: sectors of
// 128 pages of 128 bytes, 0 to 5 game saves, 6 and 7 the settings.
struct FlashReader {
  static constexpr uint32_t kSector = 128 * 128;
  std::vector<uint8_t> bytes = recomp::save_buffer_copy();

  uint32_t word(uint32_t at) const {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
  }
  bool valid(uint32_t at, uint32_t size) const {
    if (at + size > bytes.size() || std::memcmp(&bytes[at], kSaveMagicText, sizeof kSaveMagicText) != 0)
      return false;
    uint32_t sum = 0;
    for (uint32_t i = 0; i < size; i += 4)
      sum += word(at + i);
    return word(at + 0x30) == ~word(at + 0x34) && word(at + 0x30) == sum;
  }
  struct Slot {
    uint32_t count = 0;
    uint32_t play_time = 0;
    uint8_t level = 0, progress = 0;
    std::array<uint8_t, 8> name{};
    uint8_t first_player_byte = 0;
  };
  // The newest valid save of a slot.
  std::optional<Slot> slot(int32_t n) const {
    std::optional<Slot> newest;
    for (uint32_t sector = 0; sector < 6; ++sector) {
      const uint32_t at = sector * kSector;
      if (!valid(at, 0x1380) || static_cast<int32_t>(word(at + 0x38)) != n)
        continue;
      Slot s;
      s.count = word(at + 0x3C);
      s.play_time = word(at + 0x12EC);
      s.progress = bytes[at + 0x12EC + 4];
      s.level = bytes[at + 0x12EC + 6];
      std::memcpy(s.name.data(), &bytes[at + 0x12EC + 7], 8);
      s.first_player_byte = bytes[at + 0x40];
      if (!newest || s.count > newest->count)
        newest = s;
    }
    return newest;
  }
  // The settings copy of sector 6: (mono flag, last slot), when it validates.
  std::optional<std::pair<uint32_t, uint32_t>> settings() const {
    const uint32_t at = 6 * kSector;
    if (!valid(at, 0x80))
      return std::nullopt;
    return std::pair{word(at + 0x38), word(at + 0x3C)};
  }
};

}  // namespace game::testing
