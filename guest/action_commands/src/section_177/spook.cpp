// The spook command: the stick pulled left and let go fills the meter, a flick right
// empties it. Without strength each move is a fixed step, the meter reaches at most a
// twentieth, the command always fails and the meter empties after the input phase.

#include "action_commands/mash_meter.h"
#include "action_commands/stick_meter.h"
#include "calls/action_commands.h"
#include "action_commands/command_sections.h"

namespace game {

namespace {

constexpr int32_t kSpookWeakStep = 100, kSpookWeakCap = 500, kSpookWeakDrain = 10;

int32_t spook_swing(int32_t strength, int32_t entry) {
  return strength == 0 ? kSpookWeakStep : 850 * strength * entry / 10000;
}
int32_t spook_drain(guest::Rdram rdram, const StickCommand& command, int32_t strength, int32_t fill) {
  return strength == 0 ? kSpookWeakDrain : stick_meter_table_drain(rdram, command, strength, fill);
}

constexpr StickCommand kSpook{
    .id = 21,
    .table = 0x80294440,
    .drain_table = 0x802A9920,
    .flicked = false,
    .waits_to_slide = false,
    .clears_level = true,
    .tracks_stage = false,
    .stage_marks = {0, 0, 0},
    .stage_marks_strong = 0,
    .drain = spook_drain,
    .gain = spook_swing,
    .loss = spook_swing,
    .gain_cap_without_strength = kSpookWeakCap,
    .strength_zero_fails = true,
};

}  // namespace

int32_t action_command_spook_init(guest::Rdram rdram, ScriptInstance, bool) { return init_stick_command(rdram, kSpook); }
GUEST_SCRIPT_NATIVE(kActionCommandSpookSection, 0x802A9000, action_command_spook_init)

int32_t action_command_spook_start(guest::Rdram rdram, ScriptInstance script, bool) {
  return start_stick_command(rdram, kSpook, script);
}
GUEST_SCRIPT_NATIVE(kActionCommandSpookSection, 0x802A917C, action_command_spook_start)

void action_command_spook_update(guest::Rdram rdram) { update_stick_command(rdram, kSpook); }
GUEST_FUNCTION(kActionCommandSpookSection, 0x802A9298, action_command_spook_update)

void action_command_spook_draw(guest::Rdram rdram) { draw_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandSpookSection, 0x802A97FC, action_command_spook_draw)

void action_command_spook_free(guest::Rdram rdram) { free_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandSpookSection, 0x802A98DC, action_command_spook_free)

}  // namespace game
