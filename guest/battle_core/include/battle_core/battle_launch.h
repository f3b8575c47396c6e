/*
 * Declares the calls that prepare and start a battle from guest memory: clearing its state,
 * choosing a stage or an overriding formation, and launching by id or demo index.
 */
#pragma once

// The functions over the records of game_data/battle_launch.h.

#include "game_data/battle_launch.h"

namespace game {

void clear_battle_state(guest::Rdram rdram);
// Calls clear_battle_state.
void call_clear_battle_state(guest::Rdram rdram);
void setup_battle(guest::Rdram rdram);
void set_battle_extra_word(guest::Rdram rdram, int32_t value);
void start_battle(guest::Rdram rdram, int32_t id);
void set_battle_formation_override(guest::Rdram rdram, guest::addr_t formation);
void set_battle_stage(guest::Rdram rdram, int32_t stage);
void load_demo_battle(guest::Rdram rdram, int32_t index);

}  // namespace game
