#pragma once

// What the follow machines, the timed moves and the hops share: the current partner's
// animations, ground distances and angles from the NPC, the floor probe with the NPC's
// own mask, yaw and diameter, and the trail's read cursor.

#include <cmath>

#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "player_data/partner_follow.h"
#include "player_data/partner_state.h"

namespace game {

inline PartnerAnimRow partner_anims(guest::Rdram rdram) {
  return partner_anim_table(rdram, data::partner_current(rdram));
}

inline float npc_distance_to(guest::Rdram rdram, NpcRecord npc, float x, float z) {
  return call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), x, z);
}
inline float npc_angle_to(guest::Rdram rdram, NpcRecord npc, float x, float z) {
  return call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), x, z);
}
inline float npc_distance_to_player(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  return npc_distance_to(rdram, npc, player.pos_x(), player.pos_z());
}
inline float npc_angle_to_player(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  return npc_angle_to(rdram, npc, player.pos_x(), player.pos_z());
}

// Floors of surface types 2 and 3 the partner does not stand on.
inline bool slippery_collider(guest::Rdram rdram, int32_t collider) {
  const uint32_t type = call::collider_flags_of(rdram, collider) & 0xFF;
  return type == 2 || type == 3;
}

struct FloorHit {
  bool hit;
  float y;         // the floor where hit, else the start
  float distance;  // of the hit below the start
};
inline FloorHit probe_floor(guest::Rdram rdram, NpcRecord npc, uint32_t mask, float x, float y, float z, float length) {
  guest::Frame frame(rdram);
  const Vec3f point = frame.alloc<Vec3f>();
  const guest::Field<float> reach(rdram, frame.bytes(4));
  point.set(x, y, z);
  reach = length;
  const bool hit =
      call::test_floor_three_rays(rdram, mask, point.x().address(), point.y().address(), point.z().address(),
                                  reach.address(), npc.yaw(), static_cast<float>(npc.collision_diameter())) != 0;
  return {hit, point.y(), reach};
}
// The landing probe of a falling NPC: from |vertical speed| + 11 above down as far, a
// hit counting within |vertical speed| + 22.
inline FloorHit probe_landing(guest::Rdram rdram, NpcRecord npc) {
  const float fall = std::fabs(npc.vertical_speed());
  FloorHit hit = probe_floor(rdram, npc, npc.collision_mask(), npc.pos().x(), npc.pos().y() + fall + 11.0f,
                             npc.pos().z(), fall + 11.0f);
  hit.hit = hit.hit && hit.distance <= fall + 22.0f;
  return hit;
}

// A point moved `distance` along `heading` on the ground plane.
struct GroundPoint {
  float x, z;
};
inline GroundPoint moved_point(guest::Rdram rdram, float x, float z, float distance, float heading) {
  guest::Frame frame(rdram);
  const guest::Field<float> px(rdram, frame.bytes(4)), pz(rdram, frame.bytes(4));
  px = x;
  pz = z;
  call::move_point_by_heading(rdram, px.address(), pz.address(), distance, heading);
  return {px, pz};
}

// The side of the player the partner stands on: camera 0's yaw turned a quarter toward
// the way the player faces.
inline float player_side_angle(guest::Rdram rdram) {
  const float yaw = cameras(rdram, 0).yaw();
  return call::wrap_angle_360(rdram, player_record(rdram).sprite_rotation() < 180.0f ? yaw + 90.0f : yaw - 90.0f);
}

// The first frame of a step behind the player: the point a collision width behind the
// way the player faces, the speed that reaches it in the move's frames (walking or slow
// walking by that speed) and the heading to it.
inline void aim_behind_player(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  const float facing = call::player_calc_sprite_yaw(rdram);
  const GroundPoint behind =
      moved_point(rdram, player.pos_x(), player.pos_z(), static_cast<float>(player.collision_width()),
                  call::wrap_angle_360(rdram, facing + 180.0f));
  const float speed =
      npc_distance_to(rdram, npc, behind.x, behind.z) / static_cast<float>(data::partner_move_frames(rdram).get());
  data::partner_move_speed(rdram) = speed;
  npc.move_speed() = speed;
  const PartnerAnimRow anims = partner_anims(rdram);
  npc.animation() = speed >= 4.0f ? anims.walk() : anims.slow_walk();
  const float heading = npc_angle_to(rdram, npc, behind.x, behind.z);
  data::partner_move_yaw(rdram) = heading;
  npc.yaw() = heading;
}

inline bool trail_used_up(guest::Rdram rdram) {
  return data::partner_trail_read(rdram) == data::partner_trail_write(rdram);
}
inline FollowTrailPoint trail_point(guest::Rdram rdram) {
  return partner_trail(rdram, data::partner_trail_read(rdram));
}
inline FollowTrailPoint advance_trail(guest::Rdram rdram) {
  int32_t next = data::partner_trail_read(rdram) + 1;
  if (next >= kFollowTrailPoints)
    next = 0;
  data::partner_trail_read(rdram) = next;
  return partner_trail(rdram, next);
}

inline bool more_than_90_off(guest::Rdram rdram, float from, float to) {
  return std::fabs(call::signed_angle_difference(rdram, from, to)) > 90.0f;
}

}  // namespace game
