// The air-raid command: the stick pulled left and let go fills the meter, a flick right
// empties it; the meter drains by itself, and the stage the partner's level allows is
// tracked as the fill passes its marks. The strength argument is not used.

#include "action_commands/mash_meter.h"
#include "action_commands/stick_meter.h"
#include "calls/action_commands.h"
#include "action_commands/command_sections.h"

namespace game {

namespace {

int32_t air_raid_swing(int32_t, int32_t entry) { return 850 * entry / 100; }

constexpr StickCommand kAirRaid{
    .id = 14,
    .table = 0x80294360,
    .drain_table = 0x802A9970,
    .flicked = false,
    .waits_to_slide = true,
    .clears_level = false,
    .tracks_stage = true,
    .stage_marks = {0x802A9984, 0x802A9994, 0x802A99A8},
    .stage_marks_strong = 0,
    .drain = stick_meter_table_drain,
    .gain = air_raid_swing,
    .loss = air_raid_swing,
    .gain_cap_without_strength = 0,
    .strength_zero_fails = false,
};

}  // namespace

int32_t action_command_air_raid_init(guest::Rdram rdram, ScriptInstance, bool) { return init_stick_command(rdram, kAirRaid); }
GUEST_SCRIPT_NATIVE(kActionCommandAirRaidSection, 0x802A9000, action_command_air_raid_init)

int32_t action_command_air_raid_start(guest::Rdram rdram, ScriptInstance script, bool) {
  return start_stick_command(rdram, kAirRaid, script);
}
GUEST_SCRIPT_NATIVE(kActionCommandAirRaidSection, 0x802A9178, action_command_air_raid_start)

void action_command_air_raid_update(guest::Rdram rdram) { update_stick_command(rdram, kAirRaid); }
GUEST_FUNCTION(kActionCommandAirRaidSection, 0x802A9294, action_command_air_raid_update)

void action_command_air_raid_draw(guest::Rdram rdram) { draw_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandAirRaidSection, 0x802A984C, action_command_air_raid_draw)

void action_command_air_raid_free(guest::Rdram rdram) { free_mash_command(rdram); }
GUEST_FUNCTION(kActionCommandAirRaidSection, 0x802A992C, action_command_air_raid_free)

}  // namespace game
