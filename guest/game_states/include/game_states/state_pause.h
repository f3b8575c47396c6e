#pragma once

// The pause menu's two game modes. The pause mode lets the field run until the next
// picture goes to a known frame buffer, freezes it, suspends the field and runs the
// pause-menu overlay, its input held back for the first ten frames; the leave-pause mode
// restores the field, lets it run once more and returns to the field mode.

#include "guest/function.h"
#include "guest/global.h"

namespace game {

// The pause's frame-buffer list (game data): three buffer addresses, the first two in use
// while the menu runs.
inline constexpr guest::addr_t kPauseFrameBuffers = 0x80077950;

inline constexpr guest::Global<int8_t> pause_frame_counter{0x800A0920};  // negative once the menu runs
inline constexpr guest::Global<uint8_t> pause_substate{0x800A0921};
inline constexpr guest::Global<int16_t> pause_fade_level{0x800A0922};
inline constexpr guest::Global<uint32_t> pause_saved_sound_mode{0x800A0924};
// A byte pair of the script API's data that the field's return from the pause moves on.
inline constexpr guest::Global<uint8_t> pause_return_count_source{0x802D9D70};
inline constexpr guest::Global<uint8_t> pause_return_count{0x802D9D71};

void state_init_pause_menu(guest::Rdram rdram);
void state_step_pause_menu(guest::Rdram rdram);
void state_drawUI_pause_menu(guest::Rdram rdram);
void state_init_leave_pause(guest::Rdram rdram);
void state_step_leave_pause(guest::Rdram rdram);
void state_drawUI_leave_pause(guest::Rdram rdram);

}  // namespace game
