#pragma once

// The frame loop's passes over the two game-mode slots: step, draw and the late draw,
// each steered by the slot's flag bits, and the reset of both slots.

#include "guest/function.h"

namespace game {

inline constexpr uint16_t kGameModeSlotFirstStep = 0x0002;  // cleared by the first step
inline constexpr uint16_t kGameModeSlotHidden = 0x0004;     // neither stepped nor drawn
inline constexpr uint16_t kGameModeSlotPaused = 0x0008;     // drawn, not stepped
inline constexpr uint16_t kGameModeSlotDrawLate = 0x0010;   // drawn by the late pass instead
inline constexpr uint16_t kGameModeSlotLateHook = 0x0020;   // its late routine runs first

void game_mode_slots_clear(guest::Rdram rdram);
void game_mode_slots_step(guest::Rdram rdram);
void game_mode_slots_draw(guest::Rdram rdram);
void game_mode_slots_draw_late(guest::Rdram rdram);

}  // namespace game
