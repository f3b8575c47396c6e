// The player's own probes: the floor ray and the five-ray cross under the player, and
// the level rays and move tests that keep the player out of walls. They cast the
// entities first and tell an entity that is not solid for the player that it was touched.

#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/collision.h"
#include "game_data/entities.h"
#include "game_data/game_status.h"
#include "game_data/player_frame.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "player_movement/collision_probes.h"
#include "player_movement/player_physics.h"

namespace game {

namespace {

constexpr uint32_t kPlayerFloorMask = 0x10000;
// This is compared with the entity's byte at 0x0B. Any other value lets the player's ray through
// after the touch has been marked.
constexpr uint8_t kSolidForPlayer = 0xFF;

// An entity hit by a player ray: its id when it is solid for the player, else -1 after
// marking the touch (the cooldown byte and bit 0x40).
int32_t player_entity_hit(guest::Rdram rdram, int32_t entity, uint8_t cooldown) {
  const Entity e = call::entity_lookup(rdram, entity);
  if (e.field<uint8_t>(0x0B) == kSolidForPlayer)
    return entity | kEntityColliderBit;
  e.field<uint8_t>(0x07) = cooldown;
  e.flags() |= 0x40;
  return -1;
}

// The distance in `hit` works in both directions: the callers put the ray's length there first,
// and read the distance of the hit from it afterwards.
int32_t world_cast(guest::Rdram rdram, uint32_t mask, float x, float y, float z, float dx, float dy, float dz,
                   ProbeHit hit) {
  return call::raycast_world_colliders(
      rdram, mask, x, y, z, dx, dy, dz, hit.point().x().address(), hit.point().y().address(), hit.point().z().address(),
      hit.distance().address(), hit.normal().x().address(), hit.normal().y().address(), hit.normal().z().address());
}

// The entity ray takes no surface mask, so the choice of what counts is made afterwards in
// player_entity_hit.
int32_t entity_cast(guest::Rdram rdram, float x, float y, float z, float dx, float dy, float dz, ProbeHit hit) {
  return call::raycast_entity_colliders(
      rdram, x, y, z, dx, dy, dz, hit.point().x().address(), hit.point().y().address(), hit.point().z().address(),
      hit.distance().address(), hit.normal().x().address(), hit.normal().y().address(), hit.normal().z().address());
}

// The angle `angle_to_point` gives a normal component against its y, the products
// 100·n formed in double precision.
float normal_angle(guest::Rdram rdram, float n, float ny) {
  return call::angle_to_point(rdram, 0.0f, 0.0f, static_cast<float>(static_cast<double>(n) * 100.0),
                              static_cast<float>(static_cast<double>(ny) * 100.0));
}

// The sine and cosine of a yaw. The heading they stand for is (s, -c) in x and z, so yaw 0 points
// along negative z and yaw 90 along positive x.
struct Direction {
  float s, c;
};

Direction direction_of(guest::Rdram rdram, float yaw) {
  guest::Frame frame(rdram);
  const guest::addr_t sine = frame.bytes(4), cosine = frame.bytes(4);
  // The yaw is in degrees throughout these probes and is turned into radians only for this call.
  call::sincos_radians(rdram, degrees_to_radians(yaw), sine, cosine);
  return {guest::load<float>(rdram, sine), guest::load<float>(rdram, cosine)};
}

// A rise and a fall both count. The wall tests use it to lower their rays to the feet or close to
// them.
bool airborne(PlayerRecord player) { return (player.flags() & (PlayerRecord::kJumping | PlayerRecord::kFalling)) != 0; }

// One level ray of the player's tests from (x, y + up, z) along the yaw into `hit`.
int32_t lateral_ray(guest::Rdram rdram, int32_t mode, guest::addr_t x, float y, guest::addr_t z, Direction d,
                    ProbeHit hit) {
  return call::player_lateral_ray(rdram, mode, guest::load<float>(rdram, x), y, guest::load<float>(rdram, z), d.s, 0.0f,
                                  -d.c, hit.point().x().address(), hit.point().y().address(), hit.point().z().address(),
                                  hit.distance().address(), hit.normal().x().address(), hit.normal().y().address(),
                                  hit.normal().z().address());
}

// A wall met within the reach: the point ends r in front of it, plus half of the
// step's part along the wall.
void pull_back(guest::Rdram rdram, guest::addr_t x, guest::addr_t z, ProbeHit hit, float reach, Direction d,
               float step_x, float step_z) {
  guest::Frame frame(rdram);
  const guest::addr_t ox = frame.bytes(4), oz = frame.bytes(4);
  // The value is zero or negative, because the callers have checked that the wall is within reach.
  // With r 10, length 5 and a wall at 12, reach is 15 and k is -3; the caller then adds the step
  // of 5, which nets 2 forward and leaves 10, exactly r.
  const float k = hit.distance() - reach;
  // The slide is found from the horizontal part of the normal and added on top, so a player
  // running at a wall at an angle keeps moving along it.
  call::player_wall_slide_offset(rdram, ox, oz, step_x, step_z, hit.normal().x(), hit.normal().z());
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + (guest::load<float>(rdram, ox) + k * d.s));
  guest::store<float>(rdram, z, guest::load<float>(rdram, z) + (guest::load<float>(rdram, oz) + k * -d.c));
}

}  // namespace

int32_t player_floor_ray(guest::Rdram rdram, guest::addr_t x, guest::addr_t y, guest::addr_t z, guest::addr_t length) {
  const float ox = guest::load<float>(rdram, x), oy = guest::load<float>(rdram, y), oz = guest::load<float>(rdram, z);
  guest::Frame frame(rdram);
  const ProbeHit hit = frame.alloc<ProbeHit>();
  // The caller's length becomes the limit of the ray; the slot itself is overwritten only on a
  // hit.
  hit.distance() = guest::load<float>(rdram, length);
  int32_t result = -1;
  // Entities come first and the world second, through the same `hit`, so the world ray starts with
  // the distance the entity ray left there. A world floor found this way replaces the entity.
  const int32_t e = entity_cast(rdram, ox, oy, oz, 0.0f, -1.0f, 0.0f, hit);
  if (e >= 0)
    result = player_entity_hit(rdram, e, 4);
  const int32_t w = world_cast(rdram, kPlayerFloorMask, ox, oy, oz, 0.0f, -1.0f, 0.0f, hit);
  if (w >= 0)
    result = w;
  const GameStatusRecord status = game_status(rdram);
  // On a miss the three floor angles are cleared, and the caller's point and length stay
  // untouched, so they must not be read as a hit.
  if (result < 0) {
    status.floor_angle_x() = 0.0f;
    status.floor_angle_y() = 0.0f;
    status.floor_angle_z() = 0.0f;
    return -1;
  }
  guest::store<float>(rdram, length, hit.distance());
  guest::store<float>(rdram, x, hit.point().x());
  guest::store<float>(rdram, y, hit.point().y());
  guest::store<float>(rdram, z, hit.point().z());
  const float nx = hit.normal().x(), ny = hit.normal().y(), nz = hit.normal().z();
  // The normal has to be in the status record before the heading and slope calls below, which are
  // given no normal of their own.
  status.floor_normal_x() = nx;
  status.floor_normal_y() = ny;
  status.floor_normal_z() = nz;
  data::player_floor_yaw(rdram) = call::floor_normal_heading(rdram);
  data::player_floor_slope(rdram) = call::floor_slope_angle(rdram);
  status.floor_angle_x() = normal_angle(rdram, nz, ny);
  status.floor_angle_y() = 0.0f;
  status.floor_angle_z() = normal_angle(rdram, nx, ny);
  return result;
}
GUEST_FUNCTION(guest::kSection1, 0x800DE54C, player_floor_ray)

int32_t test_floor_five_rays(guest::Rdram rdram, float yaw, float radius, guest::addr_t x, guest::addr_t y,
                             guest::addr_t z, guest::addr_t length, guest::addr_t tilt_x, guest::addr_t tilt_z,
                             guest::addr_t offset_x, guest::addr_t offset_z) {
  // The tilt and offset outputs are zeroed first, so a miss on all five rays reports a level
  // floor; the point and the length keep the caller's values.
  guest::store<float>(rdram, tilt_x, 0.0f);
  guest::store<float>(rdram, tilt_z, 0.0f);
  guest::store<float>(rdram, offset_x, 0.0f);
  guest::store<float>(rdram, offset_z, 0.0f);
  const Direction d = direction_of(rdram, yaw);
  // The outer rays stand at 0.28 of the body width from the centre: a width of 25 puts them 7
  // units out.
  const float r = radius * 0.28f;
  const float dx = r * d.s, dz = -r * d.c;
  const float ox = guest::load<float>(rdram, x), oy = guest::load<float>(rdram, y), oz = guest::load<float>(rdram, z);
  const float reach = guest::load<float>(rdram, length);
  const float probes[5][2] = {{dx, dz}, {-dx, -dz}, {dz, dx}, {-dz, -dx}, {0.0f, 0.0f}};
  // The first two rays and the centre hand back their own offset. The third and fourth hand back
  // the values of the first pair.
  const float offsets[5][2] = {{dx, dz}, {-dx, -dz}, {dx, dz}, {-dx, -dz}, {0.0f, 0.0f}};
  guest::Frame frame(rdram);
  const Vec3f point = frame.alloc<Vec3f>();
  const guest::addr_t ray_length = frame.bytes(4);
  const GameStatusRecord status = game_status(rdram);
  int32_t result = -1;
  for (int32_t i = 0; i < 5; ++i) {
    // The start is taken from the saved point, because x, y and z are overwritten by an accepted
    // hit and would shift the rays that follow.
    point.set(ox + probes[i][0], oy, oz + probes[i][1]);
    // Each ray begins again with the full reach; the shortened length matters just for the
    // comparison below.
    guest::store<float>(rdram, ray_length, reach);
    const int32_t id =
        call::player_floor_ray(rdram, point.x().address(), point.y().address(), point.z().address(), ray_length);
    const float distance = guest::load<float>(rdram, ray_length);
    // The length shrinks with each accepted hit, so the nearest floor wins and a tie goes to the
    // later ray. Distances of 20, 18, 22, 18 and 18 accept rays 0, 1, 3 and 4, and the centre is
    // kept. On level floor the centre therefore wins with a zero offset.
    if (id < 0 || !(distance <= std::fabs(guest::load<float>(rdram, length))))
      continue;
    // The angles must be copied now, as the next ray overwrites them in the status record. After
    // the loop the record describes the centre ray, which may not be the chosen one.
    guest::store<float>(rdram, tilt_x, -status.floor_angle_x());
    guest::store<float>(rdram, tilt_z, -status.floor_angle_z());
    guest::store<float>(rdram, x, point.x());
    guest::store<float>(rdram, y, point.y());
    guest::store<float>(rdram, z, point.z());
    guest::store<float>(rdram, length, distance);
    guest::store<float>(rdram, offset_x, offsets[i][0]);
    guest::store<float>(rdram, offset_z, offsets[i][1]);
    result = id;
  }
  return result;
}
GUEST_FUNCTION(guest::kSection1, 0x800DDFD0, test_floor_five_rays)

int32_t player_probe_floor_facing(guest::Rdram rdram, PlayerRecord player, guest::addr_t x, guest::addr_t y,
                                  guest::addr_t z, guest::addr_t length, guest::addr_t tilt_x, guest::addr_t tilt_z,
                                  guest::addr_t offset_x, guest::addr_t offset_z) {
  const float rotation = player.sprite_rotation();
  // The rotation is reduced to two facings. From 90 up to but not including 270 the yaw is the
  // camera's plus 90, otherwise it is the camera's minus 90.
  const float side = rotation >= 90.0f && rotation < 270.0f ? 180.0f : 0.0f;
  const float yaw = (side - 90.0f) + cameras(rdram, data::current_camera_id(rdram)).yaw();
  return call::test_floor_five_rays(rdram, yaw, static_cast<float>(player.collision_width()), x, y, z, length, tilt_x,
                                    tilt_z, offset_x, offset_z);
}
GUEST_FUNCTION(guest::kSection1, 0x800DE46C, player_probe_floor_facing)

int32_t player_lateral_ray(guest::Rdram rdram, int32_t mode, float x, float y, float z, float dx, float dy, float dz,
                           guest::addr_t hit_x, guest::addr_t hit_y, guest::addr_t hit_z, guest::addr_t distance,
                           guest::addr_t normal_x, guest::addr_t normal_y, guest::addr_t normal_z) {
  int32_t result = -1;
  const int32_t e = call::raycast_entity_colliders(rdram, x, y, z, dx, dy, dz, hit_x, hit_y, hit_z, distance, normal_x,
                                                   normal_y, normal_z);
  // An entity that is not solid still uses up this branch: the touch is marked, the result is -1,
  // and mode 3 does not go on to its world ray.
  if (e >= 0) {
    result = player_entity_hit(rdram, e, 0);
  } else if (mode == 3) {
    result = call::raycast_world_colliders(rdram, 0x8000, x, y, z, dx, dy, dz, hit_x, hit_y, hit_z, distance, normal_x,
                                           normal_y, normal_z);
  }
  // Mode 1 looks at entities alone, and mode 3 adds the world under mask 0x8000. Both return here,
  // before the slope test below.
  if (mode == 1 || mode == 3)
    return result;
  const int32_t w = call::raycast_world_colliders(rdram, mode == 4 ? 0x80000u : 0x10000u, x, y, z, dx, dy, dz, hit_x,
                                                  hit_y, hit_z, distance, normal_x, normal_y, normal_z);
  // A solid entity keeps its place as the result even when the world ray also finds something.
  if (result == -1)
    result = w;
  if (result == -1)
    return -1;
  const float nx = guest::load<float>(rdram, normal_x), ny = guest::load<float>(rdram, normal_y),
              nz = guest::load<float>(rdram, normal_z);
  const float tilt_x = 180.0f - normal_angle(rdram, nz, ny);
  const float tilt_z = 180.0f - normal_angle(rdram, nx, ny);
  // A surface tilted by less than 30 degrees about both axes is ground to walk on, not a wall, and
  // is reported as a miss. At exactly 30 on either axis it counts as a wall.
  if (std::fabs(static_cast<double>(tilt_x)) < 30.0 && std::fabs(static_cast<double>(tilt_z)) < 30.0)
    return -1;
  return result;
}
GUEST_FUNCTION(guest::kSection1, 0x800DEE5C, player_lateral_ray)

void player_wall_slide_offset(guest::Rdram rdram, guest::addr_t out_x, guest::addr_t out_z, float vx, float vz,
                              float nx, float nz) {
  // g is the part of the step that goes into the wall. A step of (3, -4) against the normal (0, 1)
  // gives g = -4; removing it leaves (3, 0), and half of that, (1.5, 0), is returned. A leaning
  // wall has a shorter horizontal normal, so some of the inward part remains.
  const float g = nz * vz + vx * nx;
  guest::store<float>(rdram, out_x, (vx - g * nx) * 0.5f);
  guest::store<float>(rdram, out_z, (vz - g * nz) * 0.5f);
}
GUEST_FUNCTION(guest::kSection1, 0x800DF3FC, player_wall_slide_offset)

int32_t player_test_lateral(guest::Rdram rdram, int32_t mode, PlayerRecord player, guest::addr_t x, guest::addr_t y,
                            guest::addr_t z, float length, float yaw) {
  const float r = static_cast<float>(player.collision_width()) * 0.5f;
  const Direction d = direction_of(rdram, yaw);
  // On the ground the ray is raised to 0.286 of the height, 11.44 for a height of 40, so that low
  // edges pass beneath it. In the air it runs 1 unit above the feet.
  const float up = airborne(player) ? 1.0f : static_cast<float>(player.collision_height()) * 0.286f;
  const float reach = r + length;
  guest::Frame frame(rdram);
  const ProbeHit hit = frame.alloc<ProbeHit>();
  hit.distance() = reach;
  const int32_t id = lateral_ray(rdram, mode, x, guest::load<float>(rdram, y) + up, z, d, hit);
  // Mode 3 tests without moving: the step is zero, so the point changes just when a wall within
  // reach pulls it back, and there is no slide.
  const float step_x = mode == 3 ? 0.0f : length * d.s, step_z = mode == 3 ? 0.0f : -length * d.c;
  int32_t result = -1;
  if (id >= 0 && reach >= hit.distance()) {
    pull_back(rdram, x, z, hit, reach, d, step_x, step_z);
    result = id;
  }
  // The step is added after a hit too. pull_back has already taken off the part that would enter
  // the wall, so leaving this out would push the player backward.
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + step_x);
  guest::store<float>(rdram, z, guest::load<float>(rdram, z) + step_z);
  return result;
}
GUEST_FUNCTION(guest::kSection1, 0x800DEC04, player_test_lateral)

int32_t player_test_move_wall(guest::Rdram rdram, PlayerRecord player, guest::addr_t x, guest::addr_t y,
                              guest::addr_t z, float length, float yaw) {
  // The first ray runs 10.01 above the feet on the ground and level with them in the air. Unlike
  // in player_test_lateral, the height of the body plays no part in it.
  const float up = airborne(player) ? 0.0f : 10.01f;
  const float r = static_cast<float>(player.collision_width()) * 0.5f;
  const Direction d = direction_of(rdram, yaw);
  const float reach = r + length;
  const float step_x = length * d.s, step_z = -length * d.c;
  guest::Frame frame(rdram);
  const ProbeHit hit = frame.alloc<ProbeHit>();
  hit.distance() = reach;
  int32_t result = -1;
  int32_t id = lateral_ray(rdram, 0, x, guest::load<float>(rdram, y) + up, z, d, hit);
  // The second ray, at three quarters of the height, is cast just when the low one meets nothing
  // within reach. For a height of 40 it runs at 30 and finds walls that do not come down to the
  // feet.
  if (!(id >= 0 && reach >= hit.distance())) {
    const float high = static_cast<float>(static_cast<double>(player.collision_height()) * 0.75);
    id = lateral_ray(rdram, 0, x, guest::load<float>(rdram, y) + high, z, d, hit);
  }
  if (id >= 0 && reach >= hit.distance()) {
    pull_back(rdram, x, z, hit, reach, d, step_x, step_z);
    result = id;
  }
  // As in player_test_lateral, the point ends advanced by the step on a miss and held at half a
  // body width on a hit.
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + step_x);
  guest::store<float>(rdram, z, guest::load<float>(rdram, z) + step_z);
  return result;
}
GUEST_FUNCTION(guest::kSection1, 0x800DF460, player_test_move_wall)

int32_t player_test_wall_clearance(guest::Rdram rdram, PlayerRecord player, guest::addr_t x, guest::addr_t y,
                                   guest::addr_t z, float length, float yaw, guest::addr_t first_hit) {
  // This test takes no step of its own: the length just widens the clearance that is asked for
  // around the body.
  const float r = static_cast<float>(player.collision_width()) * 0.5f;
  const Direction d = direction_of(rdram, yaw);
  const float reach = r + length;
  const float h = static_cast<float>(player.collision_height()) * 0.286f;
  guest::Frame frame(rdram);
  const ProbeHit hit = frame.alloc<ProbeHit>();
  hit.distance() = reach;
  const float low =
      static_cast<float>(static_cast<double>(guest::load<float>(rdram, y)) + data::wall_clearance_height(rdram));
  int32_t id = lateral_ray(rdram, 0, x, low, z, d, hit);
  // The low ray reports through first_hit and moves nothing. The slot is written only on a hit, so
  // the caller must clear it beforehand. A 1 there together with a result of -1 means an obstacle
  // too low for the upper ray.
  if (id >= 0 && reach >= hit.distance())
    guest::store<int32_t>(rdram, first_hit, 1);
  // The low ray has overwritten the distance, so the full reach is set again before the upper ray.
  hit.distance() = reach;
  id = lateral_ray(rdram, 0, x, guest::load<float>(rdram, y) + h, z, d, hit);
  if (!(id >= 0 && reach >= hit.distance()))
    return -1;
  // The point is pushed back until the wall is a full reach away: with a reach of 15 and a wall at
  // 12 it moves back 3. This leaves more room than player_test_lateral, which stops at half the
  // width, and adds no slide.
  const float k = hit.distance() - reach;
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + k * d.s);
  guest::store<float>(rdram, z, guest::load<float>(rdram, z) + k * -d.c);
  return id;
}
GUEST_FUNCTION(guest::kSection1, 0x800DF15C, player_test_wall_clearance)

}  // namespace game
