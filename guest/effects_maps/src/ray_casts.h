#pragma once

// What the collision casts share: starting a ray in collision_ray_state and writing
// its accepted hit through a cast's output pointers.

#include "game_data/collision.h"

namespace game {

struct RayHitOutputs {
  guest::addr_t hit_x, hit_y, hit_z, distance, normal_x, normal_y, normal_z;
};

void start_ray(guest::Rdram rdram, float x, float y, float z, float dx, float dy, float dz, float distance);
void store_ray_hit(guest::Rdram rdram, const RayHitOutputs& out);

}  // namespace game
