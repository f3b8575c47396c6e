#pragma once

// The functions over the records of game_data/battle_section.h.

#include "game_data/battle_section.h"

namespace game {

void btl_init_battle(guest::Rdram rdram);
void btl_draw_world(guest::Rdram rdram);
void btl_cam2_pre_draw(guest::Rdram rdram, guest::addr_t camera);
void btl_cam2_post_draw(guest::Rdram rdram, guest::addr_t camera);
// channel + (target - channel) * weight / 256, rounded toward zero.
uint16_t btl_blend_channel(guest::Rdram rdram, int32_t channel, int32_t target, int32_t weight);
void btl_calc_stick_angle_and_magnitude(guest::Rdram rdram, guest::addr_t angle, guest::addr_t magnitude);
void btl_update_actors(guest::Rdram rdram);
void btl_update(guest::Rdram rdram);
// The battle's UI frame: the point counter, the enemies' HP bars, the current state's own
// drawing, the popups and the status bar.
void btl_draw_ui(guest::Rdram rdram);
void btl_draw_point_counter(guest::Rdram rdram);
void btl_draw_enemy_hp_bars(guest::Rdram rdram);
void btl_counter_start_blink(guest::Rdram rdram);
void btl_counter_stop_blink(guest::Rdram rdram);
void btl_save_field_state(guest::Rdram rdram);
void btl_restore_field_state(guest::Rdram rdram);
void btl_enter_state(guest::Rdram rdram, int32_t state);

void btl_state_update_end_battle(guest::Rdram rdram);
void btl_state_draw_end_battle(guest::Rdram rdram);

// Free an actor with everything hanging off it: the partner's or an enemy's (whose slot
// in the battle record is cleared), and the player's.
void btl_delete_actor(guest::Rdram rdram, guest::addr_t actor);
void btl_delete_player_actor(guest::Rdram rdram, guest::addr_t actor);

// An empty function of the battle section.
void btl_nop(guest::Rdram rdram);

}  // namespace game
