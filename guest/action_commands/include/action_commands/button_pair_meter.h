#pragma once

// The meter commands filled by pressing A and B together as often as the time allows,
// the meter draining by itself: one frame for both, each command a description of what
// is its own (its id, table, gain factor, drain table and whether the rising loop plays).

#include <cstdint>

#include "action_commands/command_frame.h"
#include "script_interpreter/native.h"

namespace game {

struct ButtonPairCommand {
  int16_t id;
  guest::addr_t table;        // by difficulty
  int32_t gain_factor;        // a counted pair adds ((factor * strength) / 100 * entry) / 100
  guest::addr_t drain_table;  // words by fifth of the meter, their low halves taken
  bool looping_sound;
};

int32_t init_button_pair_command(guest::Rdram rdram, const ButtonPairCommand& command);
// (prepare time, input time, difficulty, strength)
int32_t start_button_pair_command(guest::Rdram rdram, ScriptInstance script);
void update_button_pair_command(guest::Rdram rdram, const ButtonPairCommand& command);
void draw_button_pair_command(guest::Rdram rdram);
void free_button_pair_command(guest::Rdram rdram);

}  // namespace game
