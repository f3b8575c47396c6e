#pragma once

// The two game-mode slots through which the frame loop steps and draws the current
// game mode, and the game-mode records of the game's data that fill them.

#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"

namespace game {

// One record of the game-mode table (game data); only these words are read.
struct GameModeRecord : guest::Record<GameModeRecord, 0x14> {
  using Record::Record;
  GUEST_FIELD(uint32_t, init, 0x04);  // guest addresses, 0 = none
  GUEST_FIELD(uint32_t, step, 0x08);
  GUEST_FIELD(uint32_t, draw, 0x10);
};

struct GameModeSlot : guest::Record<GameModeSlot, 0x18> {
  using Record::Record;
  GUEST_FIELD(uint16_t, flags, 0x00);  // 0 = free; an install writes exactly 0x3
  GUEST_FIELD(uint32_t, init, 0x04);
  GUEST_FIELD(uint32_t, step, 0x08);
  GUEST_FIELD(uint32_t, reserved_hook, 0x0C);  // always game_mode_stub
  GUEST_FIELD(uint32_t, draw, 0x10);
  GUEST_FIELD(uint32_t, ui_draw, 0x14);
};

inline constexpr uint16_t kGameModeSlotInstalled = 0x0003;  // in use, first step not yet run

inline constexpr guest::GlobalRecordArray<GameModeSlot, 2> game_mode_slots{0x80151700};
// Word i is the address of mode i's GameModeRecord; the table is not range-checked.
inline constexpr guest::addr_t kGameModeTable = 0x80077850;

GameModeSlot install_game_mode_in_slot(guest::Rdram rdram, int32_t index, GameModeRecord record);

}  // namespace game
