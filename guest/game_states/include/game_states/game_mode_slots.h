#pragma once

// The functions over the records of game_data/game_mode_slots.h.

#include "game_data/game_mode_slots.h"

namespace game {

void clear_game_mode_slots(guest::Rdram rdram);
// Both installs halt the calling thread for good on a slot they cannot use.
GameModeSlot install_game_mode_first_free(guest::Rdram rdram, GameModeRecord record);
GameModeSlot install_game_mode_in_slot(guest::Rdram rdram, int32_t index, GameModeRecord record);
void set_game_mode_ui_draw(guest::Rdram rdram, int32_t index, guest::addr_t function);
void suspend_game_mode_slot(guest::Rdram rdram, int32_t index);
void hold_game_mode_step(guest::Rdram rdram, int32_t index);
void resume_game_mode_slot(guest::Rdram rdram, int32_t index);
void move_game_mode_draw_to_ui(guest::Rdram rdram, int32_t index);

// The frame loop's passes: the step after the script scheduler, the main-phase draw
// and, late in the frame, the UI pass.
void step_game_mode_slots(guest::Rdram rdram);
void run_game_mode_reserved_hooks(guest::Rdram rdram);
void draw_game_mode_slots(guest::Rdram rdram);
void draw_game_mode_slots_ui(guest::Rdram rdram);

}  // namespace game
