// The ray casts against the map's colliders and the entities' boxes, and the colliders'
// flags.

#include <bit>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "effects_maps/collision.h"
#include "guest/frame.h"
#include "ray_casts.h"
#include "recomp/main_section.h"

namespace game {

// The ray's box, from the depth given on entry, rejects colliders before their
// triangles are tested; each collider is tested in full, and between hits at one
// distance the first found (lower collider, then lower triangle) wins.
int32_t raycast_world_colliders(guest::Rdram rdram, uint32_t mask, float x, float y, float z, float dx, float dy,
                                float dz, guest::addr_t hit_x, guest::addr_t hit_y, guest::addr_t hit_z,
                                guest::addr_t distance, guest::addr_t normal_x, guest::addr_t normal_y,
                                guest::addr_t normal_z) {
  if (dx == 0.0f && dy == 0.0f && dz == 0.0f)
    return -1;
  const float depth = guest::load<float>(rdram, distance);
  start_ray(rdram, x, y, z, dx, dy, dz, depth);
  const float end[3] = {x + depth * dx, y + depth * dy, z + depth * dz};
  const float origin[3] = {x, y, z}, direction[3] = {dx, dy, dz};
  float low[3], high[3];
  for (int axis = 0; axis < 3; ++axis) {
    low[axis] = direction[axis] < 0.0f ? end[axis] : origin[axis];
    high[axis] = direction[axis] < 0.0f ? origin[axis] : end[axis];
  }
  const auto test = dx == 0.0f && dz == 0.0f && dy == -1.0f ? down_ray_hits_triangle
                    : dy == 0.0f                            ? flat_ray_hits_triangle
                                                            : ray_hits_triangle;
  int32_t result = -1;
  const CollisionSet colliders = collider_set(rdram);
  for (int32_t i = 0; i < colliders.count(); ++i) {
    const ColliderEntry collider = colliders.entry(i);
    if ((collider.flags() & mask) != 0 || collider.triangle_count() == 0 || collider.box() == 0)
      continue;
    const ColliderBoxRecord box(rdram, collider.box());
    const float box_low[3] = {box.min().x(), box.min().y(), box.min().z()};
    const float box_high[3] = {box.max().x(), box.max().y(), box.max().z()};
    bool overlaps = true;
    for (const int axis : {0, 2, 1})
      overlaps = overlaps && box_low[axis] <= high[axis] && low[axis] <= box_high[axis];
    if (!overlaps)
      continue;
    for (int32_t k = 0; k < collider.triangle_count(); ++k) {
      if (test(rdram, collider.triangle(k)) != 0)
        result = i;
    }
  }
  if (result >= 0)
    store_ray_hit(rdram, {hit_x, hit_y, hit_z, distance, normal_x, normal_y, normal_z});
  return result;
}
GUEST_FUNCTION(guest::kMainSection, 0x8005CCD0, raycast_world_colliders)

// The game's single-precision 6.28318 (not 2 pi rounded).
constexpr float kTwoPiSingle = std::bit_cast<float>(0x40C90FD0u);

// The level ray of one collider has no box pre-test; its hit point and normal stay in
// collision_ray_state. The index is not checked against the set's count.
float raycast_one_collider_horizontal(guest::Rdram rdram, uint32_t mask, int32_t index, float x, float y, float z,
                                      float length, float heading) {
  guest::Frame frame(rdram);
  const guest::addr_t sine = frame.bytes(4), cosine = frame.bytes(4);
  call::sincos_radians(rdram, heading * kTwoPiSingle / 360.0f, sine, cosine);
  const float s = guest::load<float>(rdram, sine), c = guest::load<float>(rdram, cosine);
  start_ray(rdram, x, y, z, s, 0.0f, -c, length);
  float result = -1.0f;
  const ColliderEntry collider = collider_set(rdram).entry(index);
  if ((collider.flags() & mask) != 0 || collider.triangle_count() == 0)
    return result;
  for (int32_t k = 0; k < collider.triangle_count(); ++k) {
    if (flat_ray_hits_triangle(rdram, collider.triangle(k)) != 0)
      result = collision_ray_state(rdram).distance();
  }
  return result;
}

uint32_t collider_flags_of(guest::Rdram rdram, int32_t id) {
  if ((id & kEntityColliderBit) != 0)
    return 0;
  return collider_set(rdram).entry(id & 0xFFFF).flags();
}
GUEST_FUNCTION(guest::kMainSection, 0x8005BDA8, collider_flags_of)

}  // namespace game
