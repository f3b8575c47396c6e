// The wall probes: a point moved along a yaw by one level ray per probe height, held a
// radius away from the walls it meets and slid along them.

#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/player_movement.h"
#include "game_data/collision.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "player_movement/collision_probes.h"

namespace game {

namespace {

// The position the NPC tests move: a copy on the stack with y raised to a probe height,
// and the caller's x and z.
struct ProbePoint {
  guest::Rdram rdram;
  Vec3f point;
  guest::addr_t x, y, z;

  ProbePoint(guest::Rdram r, guest::Frame& frame, guest::addr_t px, guest::addr_t py, guest::addr_t pz)
      : rdram(r), point(frame.alloc<Vec3f>()), x(px), y(py), z(pz) {}

  int32_t probe(uint32_t mask, float above, float length, float yaw, float width) {
    point.x() = guest::load<float>(rdram, x);
    point.y() = guest::load<float>(rdram, y) + above;
    point.z() = guest::load<float>(rdram, z);
    return call::test_move_wall_slide(rdram, mask, point.x().address(), point.y().address(), point.z().address(),
                                      std::fabs(length), yaw, width * 0.5f);
  }
  void write_back() const {
    guest::store<float>(rdram, x, point.x());
    guest::store<float>(rdram, z, point.z());
  }
};

// The ray of the wall tests: from half a radius behind the point along the heading,
// reaching r + L ahead of it; the hit lives in the caller's frame.
struct WallRay {
  float s, c, reach;
  ProbeHit hit;
  int32_t id;
};

WallRay cast_wall_ray(guest::Rdram rdram, guest::Frame& frame, uint32_t mask, guest::addr_t x, guest::addr_t y,
                      guest::addr_t z, float length, float yaw, float radius) {
  const guest::addr_t sine = frame.bytes(4), cosine = frame.bytes(4);
  call::sincos_radians(rdram, degrees_to_radians(yaw), sine, cosine);
  const float s = guest::load<float>(rdram, sine), c = guest::load<float>(rdram, cosine);
  const float reach = radius + length + 0.5f * radius;
  const ProbeHit hit = frame.alloc<ProbeHit>();
  hit.distance() = reach;
  const int32_t id = call::cast_collision_ray(
      rdram, mask, guest::load<float>(rdram, x) - 0.5f * radius * s, guest::load<float>(rdram, y),
      guest::load<float>(rdram, z) + 0.5f * radius * c, s, 0.0f, -c, hit.point().x().address(),
      hit.point().y().address(), hit.point().z().address(), hit.distance().address(), hit.normal().x().address(),
      hit.normal().y().address(), hit.normal().z().address());
  return {s, c, reach, hit, id};
}

}  // namespace

void wall_slide_offset(guest::Rdram rdram, guest::addr_t out_x, guest::addr_t out_z, float vx, float vz, float nx,
                       float nz) {
  const float g = nz * vz + vx * nx;
  guest::store<float>(rdram, out_x, (vx - g * nx) * 0.5f);
  guest::store<float>(rdram, out_z, (vz - g * nz) * 0.5f);
}
GUEST_FUNCTION(guest::kSection1, 0x800DD5B4, wall_slide_offset)

// The ray starts half a radius behind the point and reaches r + L ahead of it. A wall
// leaves the point r in front of the hit plus half the motion along the wall; a surface
// steeper than 60 degrees (but not vertical) also keeps back the step itself.
int32_t test_move_wall_slide(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                             float length, float yaw, float radius) {
  guest::Frame frame(rdram);
  const WallRay ray = cast_wall_ray(rdram, frame, mask, x, y, z, length, yaw, radius);
  const float s = ray.s, c = ray.c, reach = ray.reach;
  const ProbeHit hit = ray.hit;
  const int32_t id = ray.id;
  int32_t result = -1;
  bool steep = false;
  if (id >= 0 && reach >= hit.distance()) {
    const float nx = hit.normal().x(), ny = hit.normal().y(), nz = hit.normal().z();
    const float slope = call::angle_to_point(rdram, 0.0f, 0.0f, std::sqrt(nx * nx + nz * nz), -ny);
    steep = slope > 60.0f && slope < 90.0f;
    const float k = hit.distance() - reach;
    const guest::addr_t ox = frame.bytes(4), oz = frame.bytes(4);
    call::wall_slide_offset(rdram, ox, oz, length * s, -length * c, nx, nz);
    guest::store<float>(rdram, x, guest::load<float>(rdram, x) + (guest::load<float>(rdram, ox) + k * s));
    guest::store<float>(rdram, z, guest::load<float>(rdram, z) + (guest::load<float>(rdram, oz) + k * -c));
    result = id;
    data::last_collider_hit(rdram) = id;
  }
  if (!steep) {
    guest::store<float>(rdram, x, guest::load<float>(rdram, x) + length * s);
    guest::store<float>(rdram, z, guest::load<float>(rdram, z) - length * c);
  }
  return result;
}
GUEST_FUNCTION(guest::kSection1, 0x800DD618, test_move_wall_slide)

// No slide and no steepness test: a wall stops the point r in front of it.
int32_t test_move_wall_stop(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                            float length, float yaw, float radius) {
  guest::Frame frame(rdram);
  const WallRay ray = cast_wall_ray(rdram, frame, mask, x, y, z, length, yaw, radius);
  const float s = ray.s, c = ray.c, reach = ray.reach;
  const ProbeHit hit = ray.hit;
  const int32_t id = ray.id;
  int32_t result = -1;
  if (id >= 0 && reach >= hit.distance()) {
    const float k = hit.distance() - reach;
    guest::store<float>(rdram, x, guest::load<float>(rdram, x) + k * s);
    guest::store<float>(rdram, z, guest::load<float>(rdram, z) + k * -c);
    result = id;
    data::last_collider_hit(rdram) = id;
  }
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + length * s);
  guest::store<float>(rdram, z, guest::load<float>(rdram, z) - length * c);
  return result;
}
GUEST_FUNCTION(guest::kSection1, 0x800DD8FC, test_move_wall_stop)

int32_t npc_test_move_wall_twice(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                                 float length, float yaw, float height, float width) {
  guest::Frame frame(rdram);
  ProbePoint p(rdram, frame, x, y, z);
  int32_t hit = p.probe(mask, height - 1.0f, length, yaw, width) >= 0 ? 1 : 0;
  if (hit == 0)
    hit = p.probe(mask, 10.01f, length, yaw, width) >= 0 ? 1 : 0;
  p.write_back();
  return hit;
}
GUEST_FUNCTION(guest::kSection1, 0x800DDAE4, npc_test_move_wall_twice)

// The seventh argument is not read.
int32_t npc_test_move_wall(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                           float length, float yaw, float, float width) {
  guest::Frame frame(rdram);
  ProbePoint p(rdram, frame, x, y, z);
  const int32_t hit = p.probe(mask, 10.01f, length, yaw, width) >= 0 ? 1 : 0;
  p.write_back();
  return hit;
}
GUEST_FUNCTION(guest::kSection1, 0x800DDC44, npc_test_move_wall)

int32_t npc_test_move_wall_stop(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                                float length, float yaw, float, float width) {
  guest::Frame frame(rdram);
  ProbePoint p(rdram, frame, x, y, z);
  p.point.x() = guest::load<float>(rdram, x);
  p.point.y() = guest::load<float>(rdram, y) + 10.01f;
  p.point.z() = guest::load<float>(rdram, z);
  const int32_t hit = call::test_move_wall_stop(rdram, mask, p.point.x().address(), p.point.y().address(),
                                                p.point.z().address(), std::fabs(length), yaw, width * 0.5f) >= 0
                          ? 1
                          : 0;
  p.write_back();
  return hit;
}
GUEST_FUNCTION(guest::kSection1, 0x800DDCEC, npc_test_move_wall_stop)

// Four probes, each from the point the walls met before it left; the code of the last
// one that met a wall: 4 (height - 1), 3 (20), 2 (15.01), 1 (10.01), or 0.
int32_t npc_test_move_wall_tall(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                                float length, float yaw, float height, float width) {
  guest::Frame frame(rdram);
  ProbePoint p(rdram, frame, x, y, z);
  const float heights[4] = {height - 1.0f, 20.0f, 15.01f, 10.01f};
  int32_t code = 0;
  for (int i = 0; i < 4; ++i) {
    const bool met = p.probe(mask, heights[i], length, yaw, width) >= 0;
    if (met)
      code = 4 - i;
    if (met || i == 3)
      p.write_back();
  }
  return code;
}
GUEST_FUNCTION(guest::kSection1, 0x800DDD94, npc_test_move_wall_tall)

}  // namespace game
