#pragma once

// The game's global status record, reached through the pointer word at 0x8007419C.
// Only the fields the base services use so far are named here.

#include "guest/global.h"
#include "guest/record.h"

namespace game {

struct GameStatusRecord : guest::Record<GameStatusRecord, 0x16C> {
  using Record::Record;
  GUEST_FIELD(uint8_t, in_battle, 0x70);      // non-zero selects the battle heap and tables
  GUEST_FIELD(float, floor_normal_x, 0x128);  // of the last floor under the player
  GUEST_FIELD(float, floor_normal_y, 0x12C);
  GUEST_FIELD(float, floor_normal_z, 0x130);
  GUEST_FIELD(uint32_t, random_word, 0x138);  // the seed after the latest draw
};

inline constexpr guest::GlobalPointer<GameStatusRecord> game_status{0x8007419C};

}  // namespace game
