#pragma once

// The meter commands' common part: the init and start they share, and the update and
// draw of the commands whose meter fills against a time limit (mashed A or swung stick,
// draining by itself), each command a description of what is its own.

#include <cstdint>

#include "action_commands/command_frame.h"
#include "script_interpreter/native.h"

namespace game {

// The meter's full scale and good mark, from the thresholds the script set; a meter
// without segments (a count outside 1 to 5) has the scale of its first one.
struct CommandMeterScale {
  int32_t full, good;
};
CommandMeterScale command_meter_scale(guest::Rdram rdram);

// The start of a meter command's init: the outcome bytes, the table, and, unless action
// commands are off (false), the command's id, anchor, state and meter cleared.
bool begin_meter_command_init(guest::Rdram rdram, int16_t id, guest::addr_t table);
// A meter command's start: (prepare time, input time, difficulty, variant).
int32_t start_meter_command(guest::Rdram rdram, ScriptInstance script);

// What a fill-against-time command has of its own.
struct MashCommand {
  int16_t id;
  guest::addr_t table;        // by difficulty
  guest::addr_t init_prompt;  // element 0's script at init
  guest::addr_t mash_prompt;  // and from the input phase on
  guest::addr_t drain_table;  // s32 by fifth of the meter; 0: the command's own drain or none
  bool looping_sound;         // the rising loop plays through the input phase
  bool full_at_exactly;       // 10000 counts as full (else only above it)
  bool rated_above_good;      // good only above the good mark (else at it too)
  bool variant_zero_fails;    // variant 0 always ends with -1
  // The frame's drain and input, on the fill as it stands (before the full test).
  int32_t (*input)(guest::Rdram rdram, int32_t fill, int32_t entry);
  void (*phase_start)(guest::Rdram rdram);  // optional, when the input phase begins
  void (*after_level)(guest::Rdram rdram);  // optional, every input frame after the level
  void (*linger)(guest::Rdram rdram);       // optional, every linger frame first
};

// The drain of the fifth of the meter the fill is in, from the command's table.
int32_t mash_drain(guest::Rdram rdram, const MashCommand& command, int32_t fill);
bool mash_a_pressed(guest::Rdram rdram);

int32_t init_mash_command(guest::Rdram rdram, const MashCommand& command);
void update_mash_command(guest::Rdram rdram, const MashCommand& command);
void draw_mash_command(guest::Rdram rdram);
void free_mash_command(guest::Rdram rdram);

}  // namespace game
