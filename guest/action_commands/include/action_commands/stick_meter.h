#pragma once

// The stick-swung meter commands: the meter drains by itself while the stick fills it,
// either by a pull to the left let go (armed while held, the gain on release) or by each
// flick to the left; a flick to the right takes from it. Each command is a description
// of what is its own, run by one init, start and update.

#include <cstdint>

#include "action_commands/command_frame.h"
#include "data/action_commands.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

// spike_surge's own data: the held word of the previous input frame.
GUEST_DATA(guest::kNoSection, 0x802A98C0, spike_surge_prev_held, guest::Global<uint32_t>)

// spike_surge's stick phase, in the state's armed flag.
inline constexpr int8_t kStickPhaseNone = 0, kStickPhaseLeft = 1, kStickPhaseRight = -1, kStickPhaseLetGo = 2;

struct StickCommand {
  int16_t id;
  guest::addr_t table;        // by difficulty
  guest::addr_t drain_table;  // low half of the word by fifth of the meter
  bool flicked;               // each flick left adds (else a pull let go), and the phase is kept
  bool waits_to_slide;        // the HUD slides in after the slide delay (else at once)
  bool clears_level;          // init clears the level byte
  bool tracks_stage;          // the stage follows the level against the partner's marks
  guest::addr_t stage_marks[3];        // s32 percents by partner level 0 to 2
  guest::addr_t stage_marks_strong;    // level 2's marks when the strength is not 0 (0: the same)
  // The frame's drain, and the gain and the loss of a stick move, by strength and table entry.
  int32_t (*drain)(guest::Rdram rdram, const StickCommand& command, int32_t strength, int32_t fill);
  int32_t (*gain)(int32_t strength, int32_t entry);
  int32_t (*loss)(int32_t strength, int32_t entry);
  int32_t gain_cap_without_strength;  // 0: none
  bool strength_zero_fails;           // strength 0 always ends with -1, and the meter empties after
};

// The low half of the drain table's word for the fill's fifth of the meter.
int32_t stick_meter_table_drain(guest::Rdram rdram, const StickCommand& command, int32_t strength, int32_t fill);

int32_t init_stick_command(guest::Rdram rdram, const StickCommand& command);
int32_t start_stick_command(guest::Rdram rdram, const StickCommand& command, ScriptInstance script);
void update_stick_command(guest::Rdram rdram, const StickCommand& command);

}  // namespace game
