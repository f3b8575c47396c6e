#pragma once

// Small services of the NPC system that other parts of the game call: turning an NPC
// together with the side its sprite faces, switching the player push, making every
// NPC's sprite anew after a screen reused the sprite memory, and finding NPCs near a
// point or standing on an entity.

#include "game_data/npc_record.h"
#include "recomp/guest_function.h"

namespace game {

void npc_set_angle_and_facing(guest::Rdram rdram, NpcRecord npc, float yaw);
void npc_player_push_on(guest::Rdram rdram);
void npc_player_push_off(guest::Rdram rdram);
void npc_stub_empty(guest::Rdram rdram);
void npc_restore_sprites(guest::Rdram rdram);
// The nearest NPC (without, or with, kNpcLargeBody) strictly within the radius of
// (x, z), the lower slot on a tie; or a null view. y is not read.
NpcRecord npc_nearest_in_radius(guest::Rdram rdram, float x, float y, float z, float radius);
NpcRecord npc_nearest_flagged_in_radius(guest::Rdram rdram, float x, float y, float z, float radius);
int32_t npc_slot_standing_on_entity(guest::Rdram rdram, int32_t entity);
int32_t npc_probe_floor_collider(guest::Rdram rdram, NpcRecord npc);

}  // namespace game
