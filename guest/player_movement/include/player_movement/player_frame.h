#pragma once

// The functions over the records of game_data/player_frame.h.

#include "game_data/player_frame.h"

namespace game {

void update_player(guest::Rdram rdram);
void player_step_normal(guest::Rdram rdram);
void player_step_hazard(guest::Rdram rdram);
void player_check_ability_button(guest::Rdram rdram);
void player_capture_input(guest::Rdram rdram);
void update_player_blink(guest::Rdram rdram);
// 1 while the game status's hold mode is on and the hold button is down.
int32_t player_hold_mode_check(guest::Rdram rdram);
void count_partner_party_frames(guest::Rdram rdram);

void clear_player_record(guest::Rdram rdram);
void init_player(guest::Rdram rdram);
void reset_player_state(guest::Rdram rdram);
// The animation to play for a request, or -1 to refuse it.
int32_t resolve_player_anim(guest::Rdram rdram, uint32_t anim);
void player_set_anim(guest::Rdram rdram, uint32_t anim);
void player_set_anim_direct(guest::Rdram rdram, uint32_t anim);
void player_set_anim_held(guest::Rdram rdram, uint32_t anim);
int32_t partner_allows_player_anim(guest::Rdram rdram);
uint32_t player_back_facing_anim(guest::Rdram rdram, uint32_t anim);
float distance_to_player(guest::Rdram rdram, float x, float z);
void player_show_shadow(guest::Rdram rdram);
void player_hide_shadow(guest::Rdram rdram);
// The locks nest: each begin is matched by an end, and a lock lifts with the last end.
// Each returns the new count.
int32_t player_begin_action_lock(guest::Rdram rdram);
int32_t player_end_action_lock(guest::Rdram rdram);
int32_t player_begin_input_lock(guest::Rdram rdram);
int32_t player_end_input_lock(guest::Rdram rdram);
void player_mark_interaction_used(guest::Rdram rdram);
void player_get_buttons_packed(guest::Rdram rdram, guest::addr_t out);
// The stick's heading (camera-relative, degrees) and strength (at most 70).
void player_get_stick_heading(guest::Rdram rdram, guest::addr_t heading, guest::addr_t magnitude);
void player_get_raw_stick_heading(guest::Rdram rdram, guest::addr_t heading, guest::addr_t magnitude);

// The status-bar toggle and the disguise steps the update and the dispatch loop call.
void check_input_status_bar(guest::Rdram rdram);
void player_update_disguise(guest::Rdram rdram);
void player_sync_disguise_npc(guest::Rdram rdram);
void player_set_disguise_anim(guest::Rdram rdram, uint32_t anim);
}  // namespace game
