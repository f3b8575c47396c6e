#pragma once

// The functions over the records of game_data/player_record.h.

#include "game_data/player_record.h"

namespace game {

void set_inspect_trigger_flag(guest::Rdram rdram, int32_t value);
// 1 when the player may start an interaction now.
int32_t player_interaction_allowed(guest::Rdram rdram);
int32_t player_current_partner(guest::Rdram rdram);
// The sprite yaw for the player's yaw: a side of the screen, relative to the camera.
float player_calc_sprite_yaw(guest::Rdram rdram);
float player_camera_side_yaw(guest::Rdram rdram);

}  // namespace game
