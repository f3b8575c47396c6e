// The hurricane command: A and B pressed together as often as the time allows, the meter
// draining by itself; the strength sets how much a pair gives.

#include "action_commands/button_pair_meter.h"
#include "calls/action_commands.h"
#include "action_commands/command_sections.h"

namespace game {

namespace {

constexpr ButtonPairCommand kHurricane{
    .id = 20,
    .table = 0x80294420,
    .gain_factor = 650,
    .drain_table = 0x802A98E0,
    .looping_sound = false,
};

}  // namespace

int32_t action_command_hurricane_init(guest::Rdram rdram, ScriptInstance, bool) {
  return init_button_pair_command(rdram, kHurricane);
}
GUEST_SCRIPT_NATIVE(kActionCommandHurricaneSection, 0x802A9000, action_command_hurricane_init)

int32_t action_command_hurricane_start(guest::Rdram rdram, ScriptInstance script, bool) {
  return start_button_pair_command(rdram, script);
}
GUEST_SCRIPT_NATIVE(kActionCommandHurricaneSection, 0x802A91A0, action_command_hurricane_start)

void action_command_hurricane_update(guest::Rdram rdram) { update_button_pair_command(rdram, kHurricane); }
GUEST_FUNCTION(kActionCommandHurricaneSection, 0x802A92A0, action_command_hurricane_update)

void action_command_hurricane_draw(guest::Rdram rdram) { draw_button_pair_command(rdram); }
GUEST_FUNCTION(kActionCommandHurricaneSection, 0x802A97AC, action_command_hurricane_draw)

void action_command_hurricane_free(guest::Rdram rdram) { free_button_pair_command(rdram); }
GUEST_FUNCTION(kActionCommandHurricaneSection, 0x802A9894, action_command_hurricane_free)

}  // namespace game
