// The mega shock command: A and B pressed together as often as the time allows, the meter
// draining by itself; the strength sets how much a pair gives.

#include "action_commands/button_pair_meter.h"
#include "calls/action_commands.h"
#include "action_commands/command_sections.h"

namespace game {

namespace {

constexpr ButtonPairCommand kMegaShock{
    .id = 17,
    .table = 0x802943C0,
    .gain_factor = 780,
    .drain_table = 0x802A9930,
    .looping_sound = true,
};

}  // namespace

int32_t action_command_mega_shock_init(guest::Rdram rdram, ScriptInstance, bool) {
  return init_button_pair_command(rdram, kMegaShock);
}
GUEST_SCRIPT_NATIVE(kActionCommandMegaShockSection, 0x802A9000, action_command_mega_shock_init)

int32_t action_command_mega_shock_start(guest::Rdram rdram, ScriptInstance script, bool) {
  return start_button_pair_command(rdram, script);
}
GUEST_SCRIPT_NATIVE(kActionCommandMegaShockSection, 0x802A91A0, action_command_mega_shock_start)

void action_command_mega_shock_update(guest::Rdram rdram) { update_button_pair_command(rdram, kMegaShock); }
GUEST_FUNCTION(kActionCommandMegaShockSection, 0x802A92A0, action_command_mega_shock_update)

void action_command_mega_shock_draw(guest::Rdram rdram) { draw_button_pair_command(rdram); }
GUEST_FUNCTION(kActionCommandMegaShockSection, 0x802A97F8, action_command_mega_shock_draw)

void action_command_mega_shock_free(guest::Rdram rdram) { free_button_pair_command(rdram); }
GUEST_FUNCTION(kActionCommandMegaShockSection, 0x802A98E0, action_command_mega_shock_free)

}  // namespace game
