// The spike-surge command: each flick of the stick to the left fills the meter and each
// flick to the right empties it, the meter draining by itself; the stick's phase (held
// left, held right, let go from the left) is reported every frame in the level byte.

#include "action_commands/mash_meter.h"
#include "action_commands/stick_meter.h"
#include "calls/action_commands.h"
#include "action_commands/command_sections.h"

namespace game {

namespace {

int32_t spike_surge_flick(int32_t, int32_t entry) { return 1250 * entry / 100; }

constexpr StickCommand kSpikeSurge{
    .id = 19,
    .table = 0x80294400,
    .drain_table = 0x802A9860,
    .flicked = true,
    .waits_to_slide = true,
    .clears_level = false,
    .tracks_stage = false,
    .stage_marks = {0, 0, 0},
    .stage_marks_strong = 0,
    .drain = stick_meter_table_drain,
    .gain = spike_surge_flick,
    .loss = spike_surge_flick,
    .gain_cap_without_strength = 0,
    .strength_zero_fails = false,
};

}  // namespace

int32_t action_command_spike_surge_init(guest::Rdram rdram, ScriptInstance, bool) { return init_stick_command(rdram, kSpikeSurge); }
GUEST_SCRIPT_NATIVE(kActionCommandSpikeSurgeSection, 0x802A9000, action_command_spike_surge_init)

int32_t action_command_spike_surge_start(guest::Rdram rdram, ScriptInstance script, bool) {
  return start_stick_command(rdram, kSpikeSurge, script);
}
GUEST_SCRIPT_NATIVE(kActionCommandSpikeSurgeSection, 0x802A916C, action_command_spike_surge_start)

void action_command_spike_surge_update(guest::Rdram rdram) { update_stick_command(rdram, kSpikeSurge); }
GUEST_FUNCTION(kActionCommandSpikeSurgeSection, 0x802A9254, action_command_spike_surge_update)

void action_command_spike_surge_draw(guest::Rdram rdram) { draw_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandSpikeSurgeSection, 0x802A973C, action_command_spike_surge_draw)

void action_command_spike_surge_free(guest::Rdram rdram) { free_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandSpikeSurgeSection, 0x802A981C, action_command_spike_surge_free)

}  // namespace game
