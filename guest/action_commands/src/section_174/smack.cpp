// The smack command: the stick pulled left and let go fills the meter, a flick right
// empties it; without strength a release adds 13 and a flick takes 11 times the table's
// entry. The stage the partner's level allows is tracked as the fill passes its marks.

#include "action_commands/mash_meter.h"
#include "action_commands/stick_meter.h"
#include "calls/action_commands.h"
#include "action_commands/command_sections.h"

namespace game {

namespace {

int32_t smack_release(int32_t strength, int32_t entry) { return strength == 0 ? 13 * entry : 850 * entry / 100; }
int32_t smack_flick(int32_t, int32_t entry) { return 11 * entry; }

constexpr StickCommand kSmack{
    .id = 18,
    .table = 0x802943E0,
    .drain_table = 0x802A99D0,
    .flicked = false,
    .waits_to_slide = true,
    .clears_level = true,
    .tracks_stage = true,
    .stage_marks = {0x802A99E4, 0x802A99F4, 0x802A9A08},
    .stage_marks_strong = 0x802A9A20,
    .drain = stick_meter_table_drain,
    .gain = smack_release,
    .loss = smack_flick,
    .gain_cap_without_strength = 0,
    .strength_zero_fails = false,
};

}  // namespace

int32_t action_command_smack_init(guest::Rdram rdram, ScriptInstance, bool) { return init_stick_command(rdram, kSmack); }
GUEST_SCRIPT_NATIVE(kActionCommandSmackSection, 0x802A9000, action_command_smack_init)

int32_t action_command_smack_start(guest::Rdram rdram, ScriptInstance script, bool) {
  return start_stick_command(rdram, kSmack, script);
}
GUEST_SCRIPT_NATIVE(kActionCommandSmackSection, 0x802A917C, action_command_smack_start)

void action_command_smack_update(guest::Rdram rdram) { update_stick_command(rdram, kSmack); }
GUEST_FUNCTION(kActionCommandSmackSection, 0x802A9298, action_command_smack_update)

void action_command_smack_draw(guest::Rdram rdram) { draw_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandSmackSection, 0x802A98B0, action_command_smack_draw)

void action_command_smack_free(guest::Rdram rdram) { free_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandSmackSection, 0x802A9990, action_command_smack_free)

}  // namespace game
