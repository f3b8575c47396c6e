// The vertical probes: one ray down through the map and the entities, and the floor
// tests that cast two or three of them around a point.

#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/player_movement.h"
#include "effects_maps/collision.h"
#include "game_data/game_status.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "player_movement/collision_probes.h"

namespace game {

namespace {

constexpr float kLowestFloor = -32767.0f;

// Radians of a heading: degrees × 6.28318 / 360.

int32_t cast_into(guest::Rdram rdram, uint32_t mask, float x, float y, float z, float reach, ProbeHit hit,
                  bool entities) {
  hit.distance() = reach;
  if (!entities)
    return call::raycast_world_colliders(rdram, mask, x, y, z, 0.0f, -1.0f, 0.0f, hit.point().x().address(),
                                         hit.point().y().address(), hit.point().z().address(), hit.distance().address(),
                                         hit.normal().x().address(), hit.normal().y().address(),
                                         hit.normal().z().address());
  return call::raycast_entity_colliders(rdram, x, y, z, 0.0f, -1.0f, 0.0f, hit.point().x().address(),
                                        hit.point().y().address(), hit.point().z().address(), hit.distance().address(),
                                        hit.normal().x().address(), hit.normal().y().address(),
                                        hit.normal().z().address());
}

// The floor rays of the two- and three-ray tests: each casts from its own point with a
// fresh length, and a hit no farther than the best so far is taken.
struct FloorRays {
  guest::Rdram rdram;
  uint32_t mask;
  float x, y, z;
  float length;
  float best;
  bool found = false;

  // The hit's height, or nothing.
  bool cast(float angle, float radius, float& height, int32_t& id) {
    guest::Frame frame(rdram);
    const Vec3f point = frame.alloc<Vec3f>();
    const guest::addr_t reach = frame.bytes(4);
    const float a = degrees_to_radians(call::wrap_angle_360(rdram, angle));
    point.x() = x + radius * call::sine_radians(rdram, a);
    point.y() = y;
    point.z() = z - radius * call::cosine_radians(rdram, a);
    guest::store<float>(rdram, reach, length);
    id = call::cast_floor_ray(rdram, mask, point.x().address(), point.y().address(), point.z().address(), reach);
    const float d = guest::load<float>(rdram, reach);
    if (id < 0 || !(d <= best))
      return false;
    best = d;
    height = point.y();
    found = true;
    data::last_collider_hit(rdram) = id;
    return true;
  }
};

}  // namespace

// The entity hit gives the id whether or not it is nearer; its point, distance and
// normal replace the map's only when it is.
int32_t cast_floor_ray(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                       guest::addr_t length) {
  const float reach = std::fabs(guest::load<float>(rdram, length));
  const float ox = guest::load<float>(rdram, x), oy = guest::load<float>(rdram, y), oz = guest::load<float>(rdram, z);
  guest::Frame frame(rdram);
  const ProbeHit world = frame.alloc<ProbeHit>(), entity = frame.alloc<ProbeHit>();
  int32_t result = cast_into(rdram, mask, ox, oy, oz, reach, world, false);
  if ((mask & kProbeSkipEntities) == 0) {
    const int32_t e = cast_into(rdram, mask, ox, oy, oz, reach, entity, true);
    if (e >= 0) {
      result = e | kEntityColliderBit;
      if (world.distance() > entity.distance()) {
        world.point().set(entity.point());
        world.distance() = entity.distance().get();
        world.normal().set(entity.normal());
      }
    }
  }
  if (result < 0)
    return -1;
  guest::store<float>(rdram, length, world.distance());
  guest::store<float>(rdram, x, world.point().x());
  guest::store<float>(rdram, y, world.point().y());
  guest::store<float>(rdram, z, world.point().z());
  const GameStatusRecord status = game_status(rdram);
  const float nx = world.normal().x(), ny = world.normal().y(), nz = world.normal().z();
  status.floor_normal_x() = nx;
  status.floor_normal_y() = ny;
  status.floor_normal_z() = nz;
  status.floor_angle_x() = -call::angle_to_point(rdram, 0.0f, 0.0f, nz * 100.0f, ny * 100.0f);
  status.floor_angle_y() = 0.0f;
  status.floor_angle_z() = -call::angle_to_point(rdram, 0.0f, 0.0f, nx * 100.0f, ny * 100.0f);
  return result;
}
GUEST_FUNCTION(guest::kSection1, 0x800DC500, cast_floor_ray)

// Rays at yaw, yaw + 120 and yaw - 120 on a circle of width / 2.5; the highest floor
// wins, and equal distances go to the later ray.
int32_t test_floor_three_rays(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                              guest::addr_t length, float yaw, float width) {
  const float length_in = std::fabs(guest::load<float>(rdram, length));
  FloorRays rays{
      rdram,     mask,     guest::load<float>(rdram, x), guest::load<float>(rdram, y), guest::load<float>(rdram, z),
      length_in, length_in};
  const float radius = static_cast<float>(static_cast<double>(width) / 2.5);
  float heights[3] = {kLowestFloor, kLowestFloor, kLowestFloor};
  const float angles[3] = {yaw + 0.0f, yaw + 120.0f, yaw - 120.0f};
  for (int k = 0; k < 3; ++k) {
    int32_t id = -1;
    if (rays.cast(angles[k], radius, heights[k], id))
      (k == 0 ? data::floor_probe_hit_a : data::floor_probe_hit_b)(rdram) = id;
  }
  if (!rays.found)
    return 0;
  float highest = heights[0];
  for (const float h : heights)
    highest = h > highest ? h : highest;
  guest::store<float>(rdram, y, highest);
  guest::store<float>(rdram, length, rays.best);
  return 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800DC778, test_floor_three_rays)

// Rays 10 units toward -z and toward +z; *x and *z are never written, and a miss leaves
// *y and *length as they were.
int32_t test_floor_two_rays(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                            guest::addr_t length) {
  const float length_in = std::fabs(guest::load<float>(rdram, length));
  FloorRays rays{
      rdram,     mask,     guest::load<float>(rdram, x), guest::load<float>(rdram, y), guest::load<float>(rdram, z),
      length_in, length_in};
  float first = kLowestFloor, second = kLowestFloor;
  int32_t id = -1;
  if (rays.cast(0.0f, 10.0f, first, id))
    data::floor_probe_hit_a(rdram) = id;
  if (rays.cast(180.0f, 10.0f, second, id))
    data::floor_probe_hit_b(rdram) = id;
  if (!rays.found)
    return 0;
  float height = second > first ? second : first;
  height = height < kLowestFloor ? kLowestFloor : height;
  guest::store<float>(rdram, y, height);
  guest::store<float>(rdram, length, rays.best);
  return 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800DCB7C, test_floor_two_rays)

// A ray in any direction through the map and then the entities, into the caller's own
// outputs: after a map hit only a nearer entity is found.
int32_t cast_collision_ray(guest::Rdram rdram, uint32_t mask, float x, float y, float z, float dx, float dy, float dz,
                           guest::addr_t hit_x, guest::addr_t hit_y, guest::addr_t hit_z, guest::addr_t distance,
                           guest::addr_t normal_x, guest::addr_t normal_y, guest::addr_t normal_z) {
  int32_t result = -1;
  if ((mask & kProbeSkipWorld) == 0) {
    result = call::raycast_world_colliders(rdram, mask, x, y, z, dx, dy, dz, hit_x, hit_y, hit_z, distance, normal_x,
                                           normal_y, normal_z);
    if ((mask & kProbeSkipEntities) != 0)
      return result;
  }
  const int32_t e = call::raycast_entity_colliders(rdram, x, y, z, dx, dy, dz, hit_x, hit_y, hit_z, distance, normal_x,
                                                   normal_y, normal_z);
  return e >= 0 ? e | kEntityColliderBit : result;
}
GUEST_FUNCTION(guest::kSection1, 0x800DD44C, cast_collision_ray)

}  // namespace game
