// A mash command no move uses: A mashed against the time, no drain and no sound.

#include "action_commands/command_sections.h"
#include "action_commands/mash_meter.h"
#include "calls/action_commands.h"
#include "data/action_commands.h"

namespace game {

namespace {

// Adds fifteen times the table entry to the fill on a press, so an entry of 40 gives 600, and
// returns the fill unchanged otherwise. The rest of the command is a descriptor handed to the
// shared mash helpers by init and update, while start, draw and free need no descriptor. No upper
// limit is applied here.
int32_t unused_mash_a_input(guest::Rdram rdram, int32_t fill, int32_t entry) {
  return mash_a_pressed(rdram) ? fill + 15 * entry : fill;
}

// The drain table is 0 because the input callback never calls mash_drain; a callback that did
// would need a real table address here. The hooks this command has no use for are null.
constexpr MashCommand kUnusedMashA{
    .id = 10,
    .table = 0x802942E0,
    .init_prompt = data::kCommandPromptScript,
    .mash_prompt = data::kCommandMashScript,
    .drain_table = 0,
    .looping_sound = false,
    .full_at_exactly = true,
    .rated_above_good = false,
    .variant_zero_fails = false,
    .input = unused_mash_a_input,
    .phase_start = nullptr,
    .after_level = nullptr,
    .linger = nullptr,
};

}  // namespace

int32_t action_command_unused_mash_a_init(guest::Rdram rdram, ScriptInstance, bool) {
  return init_mash_command(rdram, kUnusedMashA);
}
GUEST_SCRIPT_NATIVE(kActionCommandUnusedMashASection, 0x802A9000, action_command_unused_mash_a_init)

int32_t action_command_unused_mash_a_start(guest::Rdram rdram, ScriptInstance script, bool) {
  return start_meter_command(rdram, script);
}
GUEST_SCRIPT_NATIVE(kActionCommandUnusedMashASection, 0x802A9170, action_command_unused_mash_a_start)

void action_command_unused_mash_a_update(guest::Rdram rdram) { update_mash_command(rdram, kUnusedMashA); }
GUEST_FUNCTION(kActionCommandUnusedMashASection, 0x802A928C, action_command_unused_mash_a_update)

void action_command_unused_mash_a_draw(guest::Rdram rdram) { draw_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandUnusedMashASection, 0x802A955C, action_command_unused_mash_a_draw)

void action_command_unused_mash_a_free(guest::Rdram rdram) { free_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandUnusedMashASection, 0x802A963C, action_command_unused_mash_a_free)

}  // namespace game
