#pragma once

// The file menu's game modes: the file select, run with no room loaded, and the language
// select, opened over the field, each with its exit. The language select covers the
// field, suspends it and runs the menu; its exit covers the menu, restores the field and
// uncovers it. The file select's exit waits for the menu's windows, plays a transition
// when a file was chosen and goes on to load that file's room (or back to the title).

#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr guest::Global<int8_t> menu_frame_counter{0x800A0930};  // negative once the menu runs
inline constexpr guest::Global<uint8_t> menu_substate{0x800A0931};
// The front overlay's level (0 clear, 255 covered), also the exit transition's progress.
inline constexpr guest::Global<int16_t> menu_fade_level{0x800A0932};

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
