#pragma once

// The zedivurez overlay: a flying partner whose ability lifts the player and carries
// it forward through the air.

#include "data/partners.h"
#include "game_data/partner_overlays.h"
#include "guest/data.h"

namespace game {

// The overlay's state words, just past its section; init clears them.
GUEST_DATA(guest::kNoSection, 0x802BEBB0, zedivurez_carrying, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BEBB4, zedivurez_input_locked, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BEBB8, zedivurez_action_locked, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BEBBC, zedivurez_side, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BEBC0, zedivurez_ability_state, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BEBC4, zedivurez_ability_timer, guest::Global<int32_t>)

// Cartridge data of the overlay.
GUEST_DATA(kZedivurezSection, 0x802BEAAC, zedivurez_whirl_record, guest::Global<uint32_t>)
GUEST_DATA(kZedivurezSection, 0x802BEB10, zedivurez_whirl_step_increment, guest::Global<double>)
GUEST_DATA(kZedivurezSection, 0x802BEB98, zedivurez_lift_scale, guest::Global<double>)
GUEST_DATA(kZedivurezSection, 0x802BEBA0, zedivurez_carry_speed_increment, guest::Global<double>)
GUEST_DATA(kZedivurezSection, 0x802BEBA8, zedivurez_wing_rate_decrement, guest::Global<double>)

// Ability states.
inline constexpr int32_t kZedivurezLift = 1, kZedivurezCarry = 2, kZedivurezHover = 6;
inline constexpr int32_t kZedivurezEndJump = 20, kZedivurezEndFall = 21, kZedivurezEndStand = 22;
inline constexpr int32_t kZedivurezTakeHold = 30, kZedivurezSwoop = 31;
inline constexpr int32_t kZedivurezWaitFree = 40, kZedivurezSettle = 41;

void world_zedivurez_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_zedivurez_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_zedivurez_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_zedivurez_end_whirl(guest::Rdram rdram, NpcRecord npc);
// The player's floor facing probe from half its height; a hazard surface (type 2 or 3)
// sets the player's hazard and ends the carry. The collider found, or -1.
int32_t world_zedivurez_test_player_wall(guest::Rdram rdram);
int32_t world_zedivurez_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_zedivurez_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_zedivurez_pre_battle(guest::Rdram rdram, NpcRecord npc);
void world_zedivurez_post_battle(guest::Rdram rdram, NpcRecord npc);

}  // namespace game
