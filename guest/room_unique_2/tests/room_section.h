#pragma once

// A room's section made resident in a test at the rooms' load address: from the
// cartridge range the section table gives, or from one of the test's own where the
// table gives none.

#include <gtest/gtest.h>

#include "guest/section.h"
#include "recomp/overlays.h"

namespace game::testing {

inline constexpr guest::addr_t kRoomAddress = 0x80240000;
inline constexpr uint32_t kOwnRoomRom = 0x03F80000, kOwnRoomSize = 0x10000;

inline bool make_room_resident(size_t section) {
  auto range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
  if (range.rom_address == kNoRomAddress || range.size == 0) {
    if (!recomp::overlays::bind_section_rom(section, kOwnRoomRom, kOwnRoomSize))
      return false;
    range = recomp::overlays::get_section_range(recomp::overlays::section_position(section));
  }
  recomp::overlays::load_overlays(range.rom_address, static_cast<int32_t>(kRoomAddress), range.size);
  return true;
}

}  // namespace game::testing
