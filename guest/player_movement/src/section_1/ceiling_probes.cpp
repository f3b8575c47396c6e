// The upward probes of the general collision code: one ray through the map and the
// entities, and four rays around a point.

#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/player_movement.h"
#include "game_data/collision.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "player_movement/collision_probes.h"

namespace game {

namespace {

// Sends rays straight up from a point in guest memory and reports which collider was met and how
// far up. cast_up is the one step down to the raycasts: its caller puts the reach in the hit
// record's distance first and reads the hit's distance back from that field. The ceiling ray keeps
// the nearer of a map and an entity hit, and the four-ray tests repeat it around a point. These
// return a collider id, or -1 for a miss, with kEntityColliderBit marking an entity.
// collision_ray_test instead answers 1 or 0 and leaves the id in last_collider_hit.
int32_t cast_up(guest::Rdram rdram, uint32_t mask, float x, float y, float z, ProbeHit hit, bool entities) {
  if (!entities)
    return call::raycast_world_colliders(rdram, mask, x, y, z, 0.0f, 1.0f, 0.0f, hit.point().x().address(),
                                         hit.point().y().address(), hit.point().z().address(), hit.distance().address(),
                                         hit.normal().x().address(), hit.normal().y().address(),
                                         hit.normal().z().address());
  return call::raycast_entity_colliders(
      rdram, x, y, z, 0.0f, 1.0f, 0.0f, hit.point().x().address(), hit.point().y().address(), hit.point().z().address(),
      hit.distance().address(), hit.normal().x().address(), hit.normal().y().address(), hit.normal().z().address());
}

// The upward cast of the ceiling rays: the map with `mask` (not made absolute), then an
// entity within 10 units; the nearer hit wins and shortens *length.
int32_t ceiling_ray_with_mask(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                              guest::addr_t length) {
  // The origin is only read here, so the caller's point stays as it was whether or not the ray
  // hits.
  const float ox = guest::load<float>(rdram, x), oy = guest::load<float>(rdram, y), oz = guest::load<float>(rdram, z);
  guest::Frame frame(rdram);
  const ProbeHit hit = frame.alloc<ProbeHit>();
  int32_t result = -1;
  hit.distance() = guest::load<float>(rdram, length);
  const int32_t world = cast_up(rdram, mask, ox, oy, oz, hit, false);
  // The comparison is strict, so a hit at exactly the full length counts as a miss. Without a hit,
  // *length keeps its value.
  if (world >= 0 && guest::load<float>(rdram, length) > hit.distance()) {
    result = world;
    guest::store<float>(rdram, length, hit.distance());
  }
  // The record still holds the map cast's distance, so the reach must be set anew. It does not
  // depend on *length: with 5 left, an entity met at 8 is turned down by the comparison below.
  hit.distance() = 10.0f;
  const int32_t entity = cast_up(rdram, mask, ox, oy, oz, hit, true);
  // *length may already be the map's distance by now. Starting from 30, a map hit at 8 makes it 8;
  // an entity at 6 then takes over and leaves 6, while one at 8 loses the tie to the map.
  if (entity >= 0 && guest::load<float>(rdram, length) > hit.distance()) {
    result = entity | kEntityColliderBit;
    guest::store<float>(rdram, length, hit.distance());
  }
  return result;
}

// The four rays of the ceiling tests: ahead, behind and to either side of the point,
// stopping at the first hit; the point is left at the last ray's origin.
int32_t four_ceiling_rays(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                          guest::addr_t length, float yaw, float radius, bool player) {
  const float angle = degrees_to_radians(yaw);
  const float s = call::sine_radians(rdram, angle), c = call::cosine_radians(rdram, angle);
  const float ox = guest::load<float>(rdram, x), oy = guest::load<float>(rdram, y), oz = guest::load<float>(rdram, z);
  const float r = radius;
  // Pairs of x and z offsets. At yaw 0 with radius 10 the sine is 0 and the cosine 1, which gives
  // (0, -10), (0, 10), (-10, 0) and (10, 0); another yaw turns the whole cross.
  const float offsets[4][2] = {{r * s, -r * c}, {-r * s, r * c}, {-r * c, r * s}, {r * c, -r * s}};
  guest::Frame frame(rdram);
  const Vec3f point = frame.alloc<Vec3f>();
  const guest::addr_t reach = frame.bytes(4);
  // The rays work on a copy of the length. A ray that misses does not shorten it, so the next one
  // starts with the full reach.
  guest::store<float>(rdram, reach, guest::load<float>(rdram, length));
  int32_t id = -1;
  for (const auto& offset : offsets) {
    point.set(ox + offset[0], oy, oz + offset[1]);
    // The player's ray brings its own mask, so the mask argument matters only in the other branch.
    id = player ? call::player_ceiling_ray(rdram, point.x().address(), point.y().address(), point.z().address(), reach)
                : call::cast_ceiling_ray(rdram, mask, point.x().address(), point.y().address(), point.z().address(),
                                         reach);
    if (id >= 0)
      break;
  }
  // This happens on a miss too: the point has then moved to the fourth ray's origin, so a caller
  // that still needs the centre must keep its own copy.
  guest::store<float>(rdram, x, point.x());
  guest::store<float>(rdram, y, point.y());
  guest::store<float>(rdram, z, point.z());
  // A miss stores 0 here, unlike the single ray, which leaves the length alone.
  guest::store<float>(rdram, length, id >= 0 ? guest::load<float>(rdram, reach) : 0.0f);
  return id;
}

}  // namespace

// The length keeps its sign; an entity hit wins over the map whatever their distances.
int32_t collision_ray_test(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                           guest::addr_t length) {
  const float ox = guest::load<float>(rdram, x), oy = guest::load<float>(rdram, y), oz = guest::load<float>(rdram, z);
  const float reach = guest::load<float>(rdram, length);
  guest::Frame frame(rdram);
  // Two records, so that the entity cast cannot overwrite a map hit that may still be the answer.
  const ProbeHit world = frame.alloc<ProbeHit>(), entity = frame.alloc<ProbeHit>();
  world.distance() = reach;
  int32_t result = cast_up(rdram, mask, ox, oy, oz, world, false);
  guest::addr_t taken_at = world.address();
  if ((mask & kProbeSkipEntities) == 0) {
    // The entity cast gets the full reach rather than the map hit's distance. With a map hit at 5
    // and an entity at 12, the entity is found and the length becomes 12.
    entity.distance() = reach;
    const int32_t e = cast_up(rdram, mask, ox, oy, oz, entity, true);
    if (e >= 0) {
      result = e | kEntityColliderBit;
      taken_at = entity.address();
    }
  }
  // A miss changes neither the point, the length nor last_collider_hit, so that id belongs to this
  // call only after a 1.
  if (result < 0)
    return 0;
  const ProbeHit taken(rdram, taken_at);
  guest::store<float>(rdram, length, taken.distance());
  guest::store<float>(rdram, x, taken.point().x());
  guest::store<float>(rdram, y, taken.point().y());
  guest::store<float>(rdram, z, taken.point().z());
  data::last_collider_hit(rdram) = result;
  return 1;
}
GUEST_FUNCTION(guest::kSection1, 0x800DCE70, collision_ray_test)

int32_t cast_ceiling_ray(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                         guest::addr_t length) {
  return ceiling_ray_with_mask(rdram, mask, x, y, z, length);
}
GUEST_FUNCTION(guest::kSection1, 0x800DD04C, cast_ceiling_ray)

int32_t test_ceiling_four_rays(guest::Rdram rdram, uint32_t mask, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                               guest::addr_t length, float yaw, float radius) {
  return four_ceiling_rays(rdram, mask, x, y, z, length, yaw, radius, false);
}
GUEST_FUNCTION(guest::kSection1, 0x800DD228, test_ceiling_four_rays)

int32_t player_ceiling_ray(guest::Rdram rdram, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                           guest::addr_t length) {
  // Same ray as cast_ceiling_ray with the mask fixed, which is why the player's version takes
  // none.
  return ceiling_ray_with_mask(rdram, 0x10000, x, y, z, length);
}
GUEST_FUNCTION(guest::kSection1, 0x800DEA08, player_ceiling_ray)

int32_t player_test_ceiling_four_rays(guest::Rdram rdram, PlayerRecord player, guest::addr_t x, guest::addr_t y,
                                      guest::addr_t z, guest::addr_t length, float yaw) {
  // The rays stand at 0.3 of the collision width from the centre: a width of 38 puts them 11.4
  // units out. The mask of 0 passed below is not used, since the player's rays supply their own.
  const float radius = static_cast<float>(player.collision_width()) * 0.3f;
  return four_ceiling_rays(rdram, 0, x, y, z, length, yaw, radius, true);
}
GUEST_FUNCTION(guest::kSection1, 0x800DE7E4, player_test_ceiling_four_rays)

}  // namespace game
