#pragma once

// The zedivurez overlay: a flying partner whose ability lifts the player and carries
// it forward through the air.

#include "partners/partner_overlays.h"

namespace game {

// The overlay's state words, just past its section; init clears them.
inline constexpr guest::Global<int32_t> zedivurez_carrying{0x802BEBB0};
inline constexpr guest::Global<int32_t> zedivurez_input_locked{0x802BEBB4};
inline constexpr guest::Global<int32_t> zedivurez_action_locked{0x802BEBB8};
inline constexpr guest::Global<int32_t> zedivurez_side{0x802BEBBC};
inline constexpr guest::Global<int32_t> zedivurez_ability_state{0x802BEBC0};
inline constexpr guest::Global<int32_t> zedivurez_ability_timer{0x802BEBC4};

// Cartridge data of the overlay.
inline constexpr guest::Global<uint32_t> zedivurez_whirl_record{0x802BEAAC};
inline constexpr guest::Global<double> zedivurez_whirl_step_increment{0x802BEB10};
inline constexpr guest::Global<double> zedivurez_lift_scale{0x802BEB98};
inline constexpr guest::Global<double> zedivurez_carry_speed_increment{0x802BEBA0};
inline constexpr guest::Global<double> zedivurez_wing_rate_decrement{0x802BEBA8};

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
