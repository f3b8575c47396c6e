// The dizzy-shell command: A mashed against the time, the meter draining between
// presses; the variant sets how much a press gives.

#include <algorithm>

#include "action_commands/command_sections.h"
#include "action_commands/mash_meter.h"
#include "calls/action_commands.h"
#include "data/action_commands.h"

namespace game {

namespace {

// Supplies the press and drain rules for a mash command whose phases, drawing and clean-up are run
// by shared helpers. The descriptor ties the two callbacks to that machinery: one turns the old
// fill into the new one, the other lowers it after input ends. Variant 0 takes its own path in
// both, with fixed steps instead of scaled ones.
constexpr int32_t kDizzyStepPress = 100, kDizzyStepCap = 500;
constexpr int32_t kDizzyPlainDrain = 10, kDizzyLingerDrain = 100;

// Declared ahead because the descriptor stores this function's address, while its body passes the
// descriptor to mash_drain.
int32_t dizzy_shell_input(guest::Rdram rdram, int32_t fill, int32_t entry);
void dizzy_shell_linger(guest::Rdram rdram);

constexpr MashCommand kDizzyShell{
    .id = 8,
    .table = 0x802942A0,
    .init_prompt = data::kCommandPromptScript,
    .mash_prompt = data::kCommandMashScript,
    .drain_table = 0x802A9800,
    .looping_sound = true,
    .full_at_exactly = true,
    .rated_above_good = false,
    .variant_zero_fails = true,
    .input = dizzy_shell_input,
    .phase_start = nullptr,
    .after_level = nullptr,
    .linger = dizzy_shell_linger,
};

int32_t dizzy_shell_input(guest::Rdram rdram, int32_t fill, int32_t entry) {
  const ActionCommandState state = action_command_state(rdram);
  // Drain stops once the meter is marked full. It is applied before the press, so with variant 0 a
  // fill of 495 drops to 485, and a press then brings it to the cap of 500.
  if (state.meter_full() == 0) {
    fill -= state.variant() == 0 ? kDizzyPlainDrain : mash_drain(rdram, kDizzyShell, fill);
    fill = std::max(fill, 0);
  }
  if (mash_a_pressed(rdram)) {
    // Multiplying before dividing keeps the precision: variant 50 with entry 100 gives 425.
    // Variant 1 with entry 11 truncates to 0 and so takes the fixed step, just as variant 0 does.
    const int32_t gain = state.variant() * 850 * entry / 10000;
    if (gain == 0)
      fill = std::min(fill + kDizzyStepPress, kDizzyStepCap);  // small presses stop at 500
    else
      fill += gain;
  }
  return fill;
}

// After the end, a variant-0 meter empties quickly.
void dizzy_shell_linger(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  if (state.variant() == 0)
    state.meter_fill() = static_cast<int16_t>(std::max(state.meter_fill() - kDizzyLingerDrain, 0));
}

}  // namespace

// Only init and update take the descriptor; start, draw and free work without it.
int32_t action_command_dizzy_shell_init(guest::Rdram rdram, ScriptInstance, bool) {
  return init_mash_command(rdram, kDizzyShell);
}
GUEST_SCRIPT_NATIVE(kActionCommandDizzyShellSection, 0x802A9000, action_command_dizzy_shell_init)

int32_t action_command_dizzy_shell_start(guest::Rdram rdram, ScriptInstance script, bool) {
  return start_meter_command(rdram, script);
}
GUEST_SCRIPT_NATIVE(kActionCommandDizzyShellSection, 0x802A9170, action_command_dizzy_shell_start)

void action_command_dizzy_shell_update(guest::Rdram rdram) { update_mash_command(rdram, kDizzyShell); }
GUEST_FUNCTION(kActionCommandDizzyShellSection, 0x802A928C, action_command_dizzy_shell_update)

void action_command_dizzy_shell_draw(guest::Rdram rdram) { draw_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandDizzyShellSection, 0x802A96DC, action_command_dizzy_shell_draw)

void action_command_dizzy_shell_free(guest::Rdram rdram) { free_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandDizzyShellSection, 0x802A97BC, action_command_dizzy_shell_free)

}  // namespace game
