#pragma once

// The functions over the records of game_data/collision_probes.h.

#include "game_data/collision_probes.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

// Straight down from (x, y, z) within |length|; on a hit the point, the distance and the
// floor's normal and angles (in the game status) are written and the id returned.
int32_t cast_floor_ray(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                       guest::addr_t length);
// Three rays on a circle around the point, the highest floor wins; 1 when one was found.
int32_t test_floor_three_rays(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                              guest::addr_t length, float yaw, float width);
// Two rays 10 units to either side along z, the higher floor wins; 1 when one was found.
int32_t test_floor_two_rays(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                            guest::addr_t length);
// An upward ray: 1 when something is above within *length (an entity wins).
int32_t collision_ray_test(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                           guest::addr_t length);
// An upward ray, the nearer of the map and an entity within 10 units; *length shrinks to the hit.
int32_t cast_ceiling_ray(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                         guest::addr_t length);
int32_t test_ceiling_four_rays(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                               guest::addr_t length, float yaw, float radius);
int32_t cast_collision_ray(guest::Rdram rdram, uint32_t mask, float x, float y, float z, float dx, float dy, float dz,
                           guest::addr_t hit_x, guest::addr_t hit_y, guest::addr_t hit_z, guest::addr_t distance,
                           guest::addr_t normal_x, guest::addr_t normal_y, guest::addr_t normal_z);
void wall_slide_offset(guest::Rdram rdram, guest::addr_t out_x, guest::addr_t out_z, float vx, float vz, float nx,
                       float nz);
// Moves the point `length` along the yaw, keeping `radius` from a wall it meets and
// sliding along it; the wall's id, or -1.
int32_t test_move_wall_slide(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                             float length, float yaw, float radius);
// The same move, stopped r in front of a wall, with no slide.
int32_t test_move_wall_stop(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                            float length, float yaw, float radius);
// The NPC move tests: x and z are moved and corrected, y never; 1 (or the tall test's
// probe code) when a wall stopped the move.
int32_t npc_test_move_wall(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                           float length, float yaw, float unused, float width);
int32_t npc_test_move_wall_stop(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                                float length, float yaw, float unused, float width);
int32_t npc_test_move_wall_twice(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                                 float length, float yaw, float height, float width);
int32_t npc_test_move_wall_tall(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                                float length, float yaw, float height, float width);

// The player's own probes: no mask (the map casts use 0x10000), the entities first, and
// an entity that is not solid for the player only learns that the player touched it.
int32_t player_floor_ray(guest::Rdram rdram, guest::addr_t x, guest::addr_t y, guest::addr_t z, guest::addr_t length);
int32_t test_floor_five_rays(guest::Rdram rdram, float yaw, float radius, guest::addr_t x, guest::addr_t y,
                             guest::addr_t z, guest::addr_t length, guest::addr_t tilt_x, guest::addr_t tilt_z,
                             guest::addr_t offset_x, guest::addr_t offset_z);
int32_t player_probe_floor_facing(guest::Rdram rdram, PlayerRecord player, guest::addr_t x, guest::addr_t y,
                                  guest::addr_t z, guest::addr_t length, guest::addr_t tilt_x, guest::addr_t tilt_z,
                                  guest::addr_t offset_x, guest::addr_t offset_z);
int32_t player_ceiling_ray(guest::Rdram rdram, guest::addr_t x, guest::addr_t y, guest::addr_t z, guest::addr_t length);
int32_t player_test_ceiling_four_rays(guest::Rdram rdram, PlayerRecord player, guest::addr_t x, guest::addr_t y,
                                      guest::addr_t z, guest::addr_t length, float yaw);
// A level ray of the player's: mode 1 entities only, 3 the map (mask 0x8000) only
// without an entity hit, 4 mask 0x80000, others 0x10000; modes other than 1 and 3 take
// nearly level surfaces for floor, not wall.
int32_t player_lateral_ray(guest::Rdram rdram, int32_t mode, float x, float y, float z, float dx, float dy, float dz,
                           guest::addr_t hit_x, guest::addr_t hit_y, guest::addr_t hit_z, guest::addr_t distance,
                           guest::addr_t normal_x, guest::addr_t normal_y, guest::addr_t normal_z);
void player_wall_slide_offset(guest::Rdram rdram, guest::addr_t out_x, guest::addr_t out_z, float vx, float vz,
                              float nx, float nz);
int32_t player_test_lateral(guest::Rdram rdram, int32_t mode, PlayerRecord player, guest::addr_t x, guest::addr_t y,
                            guest::addr_t z, float length, float yaw);
int32_t player_test_wall_clearance(guest::Rdram rdram, PlayerRecord player, guest::addr_t x, guest::addr_t y,
                                   guest::addr_t z, float length, float yaw, guest::addr_t first_hit);
int32_t player_test_move_wall(guest::Rdram rdram, PlayerRecord player, guest::addr_t x, guest::addr_t y,
                              guest::addr_t z, float length, float yaw);

}  // namespace game
