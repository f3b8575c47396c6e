// The bomb command: A mashed against the time, the meter draining between presses; the
// variant sets how much a press gives.

#include <algorithm>

#include "action_commands/command_sections.h"
#include "action_commands/mash_meter.h"
#include "calls/action_commands.h"
#include "data/action_commands.h"

namespace game {

namespace {

// Computes a new fill from the old one, first draining and then adding a press scaled by variant.
// The descriptor passes this callback to the shared mash helpers, which init and update call with
// it. The declaration stands first because the descriptor needs the function's address and the
// function needs the descriptor for its drain.
int32_t bomb_input(guest::Rdram rdram, int32_t fill, int32_t entry);

constexpr MashCommand kBomb{
    .id = 11,
    .table = 0x80294300,
    .init_prompt = data::kCommandPromptScript,
    .mash_prompt = data::kCommandMashScript,
    .drain_table = 0x802A9810,
    .looping_sound = true,
    .full_at_exactly = false,
    .rated_above_good = true,
    .variant_zero_fails = false,
    .input = bomb_input,
    .phase_start = nullptr,
    .after_level = nullptr,
    .linger = nullptr,
};

int32_t bomb_input(guest::Rdram rdram, int32_t fill, int32_t entry) {
  const ActionCommandState state = action_command_state(rdram);
  // A full meter no longer drains, though presses still add to it. The clamp keeps a large drain
  // from taking the fill below 0.
  if (state.meter_full() == 0)
    fill = std::max(fill - mash_drain(rdram, kBomb, fill), 0);
  if (!mash_a_pressed(rdram))
    return fill;
  // The factors are 9.4, 8 and 7.4 times the entry, so entry 50 gives 470, 400 and 370.
  // Multiplying first keeps the fraction until the final division. Other variants gain nothing
  // from a press.
  switch (state.variant()) {
    case 0:
      return fill + 940 * entry / 100;
    case 1:
      return fill + 8 * entry;
    case 2:
      return fill + 740 * entry / 100;
    default:
      return fill;
  }
}

}  // namespace

int32_t action_command_bomb_init(guest::Rdram rdram, ScriptInstance, bool) { return init_mash_command(rdram, kBomb); }
GUEST_SCRIPT_NATIVE(kActionCommandBombSection, 0x802A9000, action_command_bomb_init)

int32_t action_command_bomb_start(guest::Rdram rdram, ScriptInstance script, bool) {
  return start_meter_command(rdram, script);
}
GUEST_SCRIPT_NATIVE(kActionCommandBombSection, 0x802A9170, action_command_bomb_start)

void action_command_bomb_update(guest::Rdram rdram) { update_mash_command(rdram, kBomb); }
GUEST_FUNCTION(kActionCommandBombSection, 0x802A928C, action_command_bomb_update)

void action_command_bomb_draw(guest::Rdram rdram) { draw_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandBombSection, 0x802A96EC, action_command_bomb_draw)

void action_command_bomb_free(guest::Rdram rdram) { free_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandBombSection, 0x802A97CC, action_command_bomb_free)

}  // namespace game
