#pragma once

// The burster overlay: a walking partner whose ability climbs onto the player, runs
// ahead, bursts on impact (an effect, a sound by its rank, a trigger of the entities
// around it and a short window in which an enemy it touches is hit), then flies up and
// drops back beside the player.

#include "data/partners.h"
#include "game_data/partner_overlays.h"
#include "guest/data.h"

namespace game {

// The overlay's state words, just past its section.
GUEST_DATA(guest::kNoSection, 0x802BE920, burster_side, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BE924, burster_run_sound, guest::Global<int32_t>)  // the looping run sound plays
GUEST_DATA(guest::kNoSection, 0x802BE928, burster_burst, guest::Global<int32_t>)      // the burst may hit enemies
GUEST_DATA(guest::kNoSection, 0x802BE92C, burster_input_locked, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BE934, burster_stop_request, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802BE938, burster_run_blocked, guest::Global<int32_t>)

// Cartridge data of the overlay.
GUEST_DATA(kBursterSection, 0x802BE89C, burster_whirl_record, guest::Global<uint32_t>)
GUEST_DATA(kBursterSection, 0x802BE900, burster_whirl_step_increment, guest::Global<double>)
GUEST_DATA(kBursterSection, 0x802BE908, burster_landing_tolerance, guest::Global<double>)
GUEST_DATA(kBursterSection, 0x802BE910, burster_enemy_size_factor, guest::Global<double>)

// Ability states (in the calling script's first scratch word; its timer in the second).
inline constexpr int32_t kBursterRide = 1, kBursterRun = 2, kBursterBurst = 3, kBursterAfterBurst = 4,
                         kBursterFlyUp = 5, kBursterDrop = 6, kBursterLandedApart = 7, kBursterLandedBeside = 8,
                         kBursterStart = 20, kBursterClimb = 21;

// Triggers the entity that a wall test around the partner meets first.
void world_burster_touch_entities(guest::Rdram rdram, NpcRecord npc);
void world_burster_init(guest::Rdram rdram, NpcRecord npc);
int32_t world_burster_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_burster_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
void world_burster_end_whirl(guest::Rdram rdram, NpcRecord npc);
// 1 when the ability may start; asked for while it runs, it requests the stop (0).
int32_t world_burster_can_use_ability(guest::Rdram rdram, NpcRecord npc);
int32_t world_burster_can_player_act(guest::Rdram rdram, NpcRecord npc);
int32_t world_burster_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t world_burster_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 1 when the burst reaches `enemy` with nothing between them, else 0.
int32_t world_burster_test_enemy_collision(guest::Rdram rdram, NpcRecord npc, NpcRecord enemy);
void world_burster_pre_battle(guest::Rdram rdram, NpcRecord npc);

}  // namespace game
