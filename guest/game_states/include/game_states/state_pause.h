#pragma once

// The pause menu's two game modes. The pause mode lets the field run until the next
// picture goes to a known frame buffer, freezes it, suspends the field and runs the
// pause-menu overlay, its input held back for the first ten frames; the leave-pause mode
// restores the field, lets it run once more and returns to the field mode.

#include "data/game_states.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/main_section.h"

namespace game {

// The pause's frame-buffer list (game data): three buffer addresses, the first two in use
// while the menu runs.
GUEST_DATA(guest::kMainSection, 0x80077950, kPauseFrameBuffers, guest::addr_t)

GUEST_DATA(guest::kNoSection, 0x800A0920, pause_frame_counter, guest::Global<int8_t>)  // negative once the menu runs
GUEST_DATA(guest::kNoSection, 0x800A0921, pause_substate, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x800A0922, pause_fade_level, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x800A0924, pause_saved_sound_mode, guest::Global<uint32_t>)
// A byte pair of the script API's data that the field's return from the pause moves on.
GUEST_DATA(guest::kSection3, 0x802D9D70, pause_return_count_source, guest::Global<uint8_t>)
GUEST_DATA(guest::kSection3, 0x802D9D71, pause_return_count, guest::Global<uint8_t>)

void state_init_pause_menu(guest::Rdram rdram);
void state_step_pause_menu(guest::Rdram rdram);
void state_drawUI_pause_menu(guest::Rdram rdram);
void state_init_leave_pause(guest::Rdram rdram);
void state_step_leave_pause(guest::Rdram rdram);
void state_drawUI_leave_pause(guest::Rdram rdram);

}  // namespace game
