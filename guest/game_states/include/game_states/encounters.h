#pragma once

// The encounter system: the resets and the room's set-up request, the per-frame update
// and UI draw that dispatch on the encounter phase, the phases themselves, enemy removal
// and script restarts, the defeat flags and the enemy lookups. The records are in
// encounter_records.h.

#include "game_data/encounter_records.h"
#include "game_data/script_instance.h"
#include "recomp/guest_function.h"

namespace game {

// The full reset at game start and in the states that start a fresh field.
void reset_encounter_status(guest::Rdram rdram);
// The reset when a room is loaded.
void reset_encounters_for_room(guest::Rdram rdram);
void request_encounter_setup(guest::Rdram rdram, int8_t mode, int8_t room, guest::addr_t data);
void set_encounter_battle_done(guest::Rdram rdram, uint8_t value);
void defeat_flag_set(guest::Rdram rdram, int32_t row, int32_t bit);
void defeat_flag_set_twin(guest::Rdram rdram, int32_t row, int32_t bit);
uint32_t defeat_flag_test(guest::Rdram rdram, int32_t row, int32_t bit);
EnemyRecord find_enemy_by_npc_id(guest::Rdram rdram, int32_t npc_id);
EnemyRecord find_enemy_by_npc_id_or_null(guest::Rdram rdram, int32_t npc_id);
void encounter_empty_stub(guest::Rdram rdram);
void encounter_hook_noop(guest::Rdram rdram);

// One frame of the encounter phases, before the NPCs and the player; then the UI tasks.
void update_encounters(guest::Rdram rdram);
void draw_encounter_ui(guest::Rdram rdram);
// The pre-battle banner, in the late UI pass while the phase is the pre-battle one.
void draw_encounter_banner_layer(guest::Rdram rdram);

void remove_enemy(guest::Rdram rdram, EnemyRecord enemy);
void remove_encounter_of_enemy(guest::Rdram rdram, EnemyRecord enemy);
void enemy_restart_main_script(guest::Rdram rdram, EnemyRecord enemy, guest::addr_t source);
void enemy_restart_second_script(guest::Rdram rdram, EnemyRecord enemy, guest::addr_t source);
void enemy_restart_talk_script(guest::Rdram rdram, EnemyRecord enemy, guest::addr_t source);
void restart_main_script_by_npc_id(guest::Rdram rdram, int32_t npc_id, guest::addr_t source);
void restart_second_script_by_npc_id(guest::Rdram rdram, int32_t npc_id, guest::addr_t source);
void restart_talk_script_by_npc_id(guest::Rdram rdram, int32_t npc_id, guest::addr_t source);

// The phases.
void update_encounters_setup(guest::Rdram rdram);
void setup_phase_draw_noop(guest::Rdram rdram);
void update_encounters_neutral(guest::Rdram rdram);
void neutral_phase_draw_noop(guest::Rdram rdram);
void update_encounters_battle_entry(guest::Rdram rdram);
void draw_battle_entry_overlay(guest::Rdram rdram);
void draw_first_strike_banner(guest::Rdram rdram);
// The banners of a first strike: the player's by a stomp or the hammer, the partner's,
// the enemy's.
inline constexpr int32_t kPlayerFirstStrikeMessage = 0x1D00AC, kPartnerFirstStrikeMessage = 0x1D00AD,
                         kEnemyFirstStrikeMessage = 0x1D00AE;
void update_encounters_post_battle(guest::Rdram rdram);
void draw_post_battle_fade(guest::Rdram rdram);
void update_encounters_talk(guest::Rdram rdram);
void talk_phase_draw_noop(guest::Rdram rdram);
int32_t player_check_enemy_talk(guest::Rdram rdram);
int32_t encounter_blocks_actions(guest::Rdram rdram);
// Starts the battle against the enemy that owns the script, with its battle song (-1:
// the default choice).
void start_script_battle(guest::Rdram rdram, ScriptInstance script, int32_t song);

}  // namespace game
