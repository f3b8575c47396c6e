#pragma once

// Room iwa_01's own code: the state handlers of its burrowing thrower, which roams hidden
// under the ground, surfaces when it notices the player, aims, has its projectile NPC
// thrown and burrows again, and the player test two of them share. The behaviour's root
// (a copy of the room NPC behaviours) calls them by the state word.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "game_states/enemy_ai.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kIwa01Section, 356);

// The room's constants (doubles of its data): the radius factors of the roaming and of
// the aiming player test, the camera split of the facing test, and the divisor of the
// territory's speed word.
GUEST_DATA(guest::kNoSection, 0x802463B8, iwa_01_roam_radius_factor, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x802463C0, iwa_01_facing_split, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x802463C8, iwa_01_speed_divisor, guest::Global<double>)
GUEST_DATA(guest::kNoSection, 0x802463D0, iwa_01_aim_radius_factor, guest::Global<double>)

// The enemy flags the thrower holds while under ground (set and cleared together).
inline constexpr uint32_t kIwa01BuriedEnemyFlags = 0x1F100000;

// The handlers, (script, settings, view), by the state they handle.
void iwa_01_mole_roam_start(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_roam_step(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_surface_start(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_surface_step(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_aim(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_throw(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_rest(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
void iwa_01_mole_burrow(guest::Rdram rdram, ScriptInstance script, NpcAiSettings settings, AiTerritoryView view);
// 1 when the thrower notices the player: in the base sight test with the radius scaled,
// within 60 degrees of the side the camera sees it from, no nearer than the two bodies,
// less than 40 apart in height, and the partner's ability of kind 9 not in use.
int32_t iwa_01_mole_sees_player(guest::Rdram rdram, ScriptInstance script, AiTerritoryView view, float radius,
                                float ahead);

}  // namespace game
