#pragma once

// The file menu's game modes: the file select, run with no room loaded, and the language
// select, opened over the field, each with its exit. The language select covers the
// field, suspends it and runs the menu; its exit covers the menu, restores the field and
// uncovers it. The file select's exit waits for the menu's windows, plays a transition
// when a file was chosen and goes on to load that file's room (or back to the title).

#include "data/game_states.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x800A0930, menu_frame_counter, guest::Global<int8_t>)  // negative once the menu runs
GUEST_DATA(guest::kNoSection, 0x800A0931, menu_substate, guest::Global<uint8_t>)
// The front overlay's level (0 clear, 255 covered), also the exit transition's progress.
GUEST_DATA(guest::kNoSection, 0x800A0932, menu_fade_level, guest::Global<int16_t>)

void state_init_language_select(guest::Rdram rdram);
void state_step_language_select(guest::Rdram rdram);
void state_drawUI_language_select(guest::Rdram rdram);
void state_init_file_select(guest::Rdram rdram);
void state_step_file_select(guest::Rdram rdram);
void state_drawUI_file_select(guest::Rdram rdram);
void state_init_exit_language_select(guest::Rdram rdram);
void state_step_exit_language_select(guest::Rdram rdram);
void state_drawUI_exit_language_select(guest::Rdram rdram);
void state_init_exit_file_select(guest::Rdram rdram);
void state_step_exit_file_select(guest::Rdram rdram);
void state_drawUI_exit_file_select(guest::Rdram rdram);

}  // namespace game
