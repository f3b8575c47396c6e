#pragma once

// The battle and end-of-battle game modes. The battle mode waits for a safe point of the
// frame-buffer cycle, stops drawing, switches every system to its battle tables, loads
// the battle code and area and then runs the encounters and the battle core each frame.
// The end-of-battle mode switches every system back to its field tables without clearing
// them, reloads what the battle overwrote and returns to the field (or to the demo).

#include "data/game_states.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

// Shared by both modes: 5 waiting, 4 to 1 counting down, 0 set-up due, -1 running (the
// battle) or restored (its end).
GUEST_DATA(guest::kNoSection, 0x800A0900, battle_state_byte, guest::Global<int8_t>)
inline constexpr int8_t kBattleWaiting = 5;
inline constexpr int8_t kBattleRunning = -1;
// Kept across the battle: the player's second flags word and the time-freeze mode.
GUEST_DATA(guest::kNoSection, 0x800A0904, battle_saved_player_flags2, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x800A0908, battle_saved_time_freeze, guest::Global<int32_t>)

void state_init_battle(guest::Rdram rdram);
void state_step_battle(guest::Rdram rdram);
void state_drawUI_battle(guest::Rdram rdram);
void state_init_end_battle(guest::Rdram rdram);
void state_step_end_battle(guest::Rdram rdram);
void state_drawUI_end_battle(guest::Rdram rdram);

}  // namespace game
