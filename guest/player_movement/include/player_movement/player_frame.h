#pragma once

// The player's entries that the frame loop, the world render and the game
// initialisation call. They grow here with the player's movement code.

#include "guest/function.h"

namespace game {

void clear_player_record(guest::Rdram rdram);
void player_begin_input_lock(guest::Rdram rdram);
void player_draw_prep(guest::Rdram rdram);
void player_queue_render(guest::Rdram rdram);

}  // namespace game
