#pragma once

// The functions over the records of game_data/shadows.h.

#include "game_data/shadows.h"

namespace game {

Shadow shadow_lookup(guest::Rdram rdram, int32_t id);
guest::addr_t shadow_table_for_mode(guest::Rdram rdram);
int32_t shadow_create(guest::Rdram rdram, ShadowBlueprint blueprint, float x, float y, float z);
int32_t create_shadow_type(guest::Rdram rdram, int32_t kind, float x, float y, float z);
void shadow_free(guest::Rdram rdram, int32_t id);
void shadow_destroy(guest::Rdram rdram, int32_t id);
void shadow_update_transform(guest::Rdram rdram, Shadow shadow);
int32_t shadow_find_ground(guest::Rdram rdram, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                           guest::addr_t rotation_x, guest::addr_t rotation_z, guest::addr_t distance);
void shadows_step_all(guest::Rdram rdram);
// Moves, scales, tilts and fades the entity's shadow after the entity.
void entity_shadow_follow(guest::Rdram rdram, Entity entity);
// The entity's height above the ground, 0 when there is none below it.
int32_t entity_ground_distance(guest::Rdram rdram, Entity entity);
// A shadow's draw set-up: black at the given alpha (low 8 bits) over its texture's alpha.
void shadow_gfx_setup(guest::Rdram rdram, uint32_t alpha);
void shadow_scale_for_npc(guest::Rdram rdram, Shadow shadow, float height, float width);
// The player's shadow scaled by its height above the floor.
void shadow_scale_by_height(guest::Rdram rdram, Shadow shadow, float height);
// The player's shadow, by its height and, in the field, by its pose.
void shadow_scale_for_player(guest::Rdram rdram, Shadow shadow, float height);
// The shadow of the entity's blueprint under it; its id, also kept by the entity.
int32_t entity_create_shadow(guest::Rdram rdram, Entity entity, float x, float y, float z);
// (on): whether the current script entity's shadow follows it every frame.
int32_t SetEntityShadowTracking(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
