#pragma once

// The action-command overlays: 23 code sections, one per kind of command, all loaded at
// 0x802A9000, so at most one is resident. Their entries are reached through the lookup at
// their addresses, which finds the function of whichever overlay is loaded.
// Each command's update, draw and free are declared here and registered beside their
// bodies in the command's own section folder.

#include "guest/call.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kActionCommandJumpSection, 155);
GUEST_SECTION(kActionCommandHammerSection, 156);
GUEST_SECTION(kActionCommandFleeSection, 157);
GUEST_SECTION(kActionCommandBreakFreeSection, 158);
GUEST_SECTION(kActionCommandWhirlwindSection, 159);
GUEST_SECTION(kActionCommandStopLeechSection, 160);
GUEST_SECTION(kActionCommandUnusedFleeSection, 161);
GUEST_SECTION(kActionCommandDizzyShellSection, 162);
GUEST_SECTION(kActionCommandFireShellSection, 163);
GUEST_SECTION(kActionCommandUnusedMashASection, 164);
GUEST_SECTION(kActionCommandBombSection, 165);
GUEST_SECTION(kActionCommandBodySlamSection, 166);
GUEST_SECTION(kActionCommandAirLiftSection, 167);
GUEST_SECTION(kActionCommandAirRaidSection, 168);
GUEST_SECTION(kActionCommandSquirtSection, 169);
GUEST_SECTION(kActionCommandPowerShockSection, 172);
GUEST_SECTION(kActionCommandMegaShockSection, 173);
GUEST_SECTION(kActionCommandSmackSection, 174);
GUEST_SECTION(kActionCommandSpikeSurgeSection, 175);
GUEST_SECTION(kActionCommandHurricaneSection, 176);
GUEST_SECTION(kActionCommandSpookSection, 177);
GUEST_SECTION(kActionCommandThreeChancesSection, 170);
GUEST_SECTION(kActionCommandTidalWaveSection, 171);

// Command id 1.
void action_command_jump_update(guest::Rdram rdram);
void action_command_jump_draw(guest::Rdram rdram);
void action_command_jump_free(guest::Rdram rdram);
// Command id 2.
void action_command_hammer_update(guest::Rdram rdram);
void action_command_hammer_draw(guest::Rdram rdram);
void action_command_hammer_free(guest::Rdram rdram);
// Command id 3.
void action_command_flee_update(guest::Rdram rdram);
void action_command_flee_draw(guest::Rdram rdram);
void action_command_flee_free(guest::Rdram rdram);
// Command id 4.
void action_command_break_free_update(guest::Rdram rdram);
void action_command_break_free_draw(guest::Rdram rdram);
void action_command_break_free_free(guest::Rdram rdram);
// Command id 5.
void action_command_whirlwind_update(guest::Rdram rdram);
void action_command_whirlwind_draw(guest::Rdram rdram);
void action_command_whirlwind_free(guest::Rdram rdram);
// Command id 6.
void action_command_stop_leech_update(guest::Rdram rdram);
void action_command_stop_leech_draw(guest::Rdram rdram);
void action_command_stop_leech_free(guest::Rdram rdram);
// Command id 7.
void action_command_unused_flee_update(guest::Rdram rdram);
void action_command_unused_flee_draw(guest::Rdram rdram);
void action_command_unused_flee_free(guest::Rdram rdram);
// Command id 8.
void action_command_dizzy_shell_update(guest::Rdram rdram);
void action_command_dizzy_shell_draw(guest::Rdram rdram);
void action_command_dizzy_shell_free(guest::Rdram rdram);
// Command id 9.
void action_command_fire_shell_update(guest::Rdram rdram);
void action_command_fire_shell_draw(guest::Rdram rdram);
void action_command_fire_shell_free(guest::Rdram rdram);
// Command id 10.
void action_command_unused_mash_a_update(guest::Rdram rdram);
void action_command_unused_mash_a_draw(guest::Rdram rdram);
void action_command_unused_mash_a_free(guest::Rdram rdram);
// Command id 11.
void action_command_bomb_update(guest::Rdram rdram);
void action_command_bomb_draw(guest::Rdram rdram);
void action_command_bomb_free(guest::Rdram rdram);
// Command id 12.
void action_command_body_slam_update(guest::Rdram rdram);
void action_command_body_slam_draw(guest::Rdram rdram);
void action_command_body_slam_free(guest::Rdram rdram);
// Command id 13.
void action_command_air_lift_update(guest::Rdram rdram);
void action_command_air_lift_draw(guest::Rdram rdram);
void action_command_air_lift_free(guest::Rdram rdram);
// Command id 14.
void action_command_air_raid_update(guest::Rdram rdram);
void action_command_air_raid_draw(guest::Rdram rdram);
void action_command_air_raid_free(guest::Rdram rdram);
// Command id 15.
void action_command_squirt_update(guest::Rdram rdram);
void action_command_squirt_draw(guest::Rdram rdram);
void action_command_squirt_free(guest::Rdram rdram);
// Command id 16.
void action_command_power_shock_update(guest::Rdram rdram);
void action_command_power_shock_draw(guest::Rdram rdram);
void action_command_power_shock_free(guest::Rdram rdram);
// Command id 17.
void action_command_mega_shock_update(guest::Rdram rdram);
void action_command_mega_shock_draw(guest::Rdram rdram);
void action_command_mega_shock_free(guest::Rdram rdram);
// Command id 18.
void action_command_smack_update(guest::Rdram rdram);
void action_command_smack_draw(guest::Rdram rdram);
void action_command_smack_free(guest::Rdram rdram);
// Command id 19.
void action_command_spike_surge_update(guest::Rdram rdram);
void action_command_spike_surge_draw(guest::Rdram rdram);
void action_command_spike_surge_free(guest::Rdram rdram);
// Command id 20.
void action_command_hurricane_update(guest::Rdram rdram);
void action_command_hurricane_draw(guest::Rdram rdram);
void action_command_hurricane_free(guest::Rdram rdram);
// Command id 21.
void action_command_spook_update(guest::Rdram rdram);
void action_command_spook_draw(guest::Rdram rdram);
void action_command_spook_free(guest::Rdram rdram);
// Command id 22.
void action_command_three_chances_update(guest::Rdram rdram);
void action_command_three_chances_draw(guest::Rdram rdram);
void action_command_three_chances_free(guest::Rdram rdram);
// Command id 23.
void action_command_tidal_wave_update(guest::Rdram rdram);
void action_command_tidal_wave_draw(guest::Rdram rdram);
void action_command_tidal_wave_free(guest::Rdram rdram);

}  // namespace game
