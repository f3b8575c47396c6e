#pragma once

// The player's entries that the frame loop, the world render and the game
// initialisation call. They grow here with the player's movement code.

#include "guest/function.h"

namespace game {

void clear_player_record(guest::Rdram rdram);
void update_player(guest::Rdram rdram);
// The input lock nests: each begin is matched by an end, and the lock lifts with the
// last end. Both return the new count.
int32_t player_begin_input_lock(guest::Rdram rdram);
int32_t player_end_input_lock(guest::Rdram rdram);
void player_draw_prep(guest::Rdram rdram);
void player_set_anim(guest::Rdram rdram, uint32_t animation);
void player_change_action(guest::Rdram rdram, int32_t action);
void player_start_stomp_bounce(guest::Rdram rdram);
void player_queue_render(guest::Rdram rdram);

}  // namespace game
