#pragma once

// The functions over the records of game_data/collision.h.

#include "data/game_data.h"
#include "game_data/collision.h"

namespace game {

// Backs up the flags and model links of both sets and empties the zone set, before a
// state leaves the world.
void save_collider_flags(guest::Rdram rdram);
// Called by the states that rebuild the world; does nothing.
void empty_world_hook(guest::Rdram rdram);
// Empties both sets and re-creates the collision heap.
void reset_collision_heap(guest::Rdram rdram);
// After reset_collision_heap: rebuilds the room's collision and puts the backups back.
void restore_collider_flags(guest::Rdram rdram);

// Loads the loaded room's collision asset (named at data::kMapCollisionAssetName) and builds
// both sets from it.
void load_collision_assets(guest::Rdram rdram);
// Builds one set from an unpacked asset, through the section offsets the room's setup
// record holds; a section offset of 0 leaves the set as it is.
void parse_collision_section(guest::Rdram rdram, int32_t mode, guest::addr_t asset);
// A battle stage's collider set from the named asset; a null name empties it.
void load_battle_collision(guest::Rdram rdram, guest::addr_t name);
// Gives the collider private vertices and ties it to the model (by model-list index).
void link_collider_to_model(guest::Rdram rdram, int16_t id, int16_t model);
// Moves a linked collider to its model's transform: vertices, box, edges and normals.
void update_collider_from_model(guest::Rdram rdram, int16_t id);
// A word list with its count: appends the value unless it is among the first count
// words; the index of a value (the count when it is not there).
void pointer_list_add_unique(guest::Rdram rdram, guest::addr_t list, uint32_t value, guest::addr_t count);
int32_t pointer_list_index_of(guest::Rdram rdram, guest::addr_t list, uint32_t value, guest::addr_t count);
// The unit normal of the collider's first triangle, and the middle of its box.
void get_collider_normal(guest::Rdram rdram, int32_t id, guest::addr_t x, guest::addr_t y, guest::addr_t z);
void get_collider_midpoint(guest::Rdram rdram, int32_t id, guest::addr_t x, guest::addr_t y, guest::addr_t z);
// 1 when the triangle is hit nearer than the state's distance (which it then lowers,
// with the hit point and normal): along the state's direction, straight down (the
// stored direction is not read) or along a level direction (its y is not read).
int32_t ray_hits_triangle(guest::Rdram rdram, ColliderTriangle triangle);
int32_t down_ray_hits_triangle(guest::Rdram rdram, ColliderTriangle triangle);
int32_t flat_ray_hits_triangle(guest::Rdram rdram, ColliderTriangle triangle);

// How far a level ray at the heading (degrees) travels before it meets one collider,
// or -1.0; colliders whose flags share a bit with the mask are not tested.
float raycast_one_collider_horizontal(guest::Rdram rdram, uint32_t mask, int32_t index, float x, float y, float z,
                                      float length, float heading);

// The map collider of the nearest hit within the depth (in/out), or -1; colliders whose
// flags share a bit with the mask are passed over. The outputs are written on a hit only.
int32_t raycast_world_colliders(guest::Rdram rdram, uint32_t mask, float x, float y, float z, float dx, float dy,
                                float dz, guest::addr_t hit_x, guest::addr_t hit_y, guest::addr_t hit_z,
                                guest::addr_t distance, guest::addr_t normal_x, guest::addr_t normal_y,
                                guest::addr_t normal_z);
// The entity slot of the nearest entity box hit, or -1.
int32_t raycast_entity_colliders(guest::Rdram rdram, float x, float y, float z, float dx, float dy, float dz,
                                 guest::addr_t hit_x, guest::addr_t hit_y, guest::addr_t hit_z, guest::addr_t distance,
                                 guest::addr_t normal_x, guest::addr_t normal_y, guest::addr_t normal_z);
// The flags word of a map collider (its surface type in the low bits); 0 for an entity.
uint32_t collider_flags_of(guest::Rdram rdram, int32_t id);

// The zone straight below the origin (the direction is stored but not followed), or
// -1; the outputs are written only on a hit, the distance in/out.
int32_t raycast_zones(guest::Rdram rdram, float x, float y, float z, float dx, float dy, float dz, guest::addr_t hit_x,
                      guest::addr_t hit_y, guest::addr_t hit_z, guest::addr_t distance, guest::addr_t normal_x,
                      guest::addr_t normal_y, guest::addr_t normal_z);

}  // namespace game
