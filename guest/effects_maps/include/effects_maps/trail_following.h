#pragma once

// An NPC that follows the player, or another NPC, along the path the leader took: the
// leader's positions are kept as a ring of trail points, and the follower walks from
// point to point, jumps where the leader jumped, hurries when it falls behind and
// waits when it is close. Room code sets a follower up once and records and updates it
// every frame.

#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct TrailPoint : guest::Record<TrailPoint, 0x10> {
  using Record::Record;
  GUEST_FIELD(uint8_t, airborne, 0x0);  // the leader was in the air
  GUEST_SUBRECORD(Vec3f, pos, 0x4);
};

// The follower's animations, as words for the NPC's current-animation word.
struct TrailAnimations : guest::Record<TrailAnimations, 0x18> {
  using Record::Record;
  GUEST_FIELD(uint32_t, take_off, 0x04);
  GUEST_FIELD(uint32_t, in_air, 0x08);
  GUEST_FIELD(uint32_t, landing, 0x0C);
  GUEST_FIELD(uint32_t, standing, 0x10);
  GUEST_FIELD(uint32_t, walking, 0x14);
};

inline constexpr int32_t kTrailPoints = 40;
inline constexpr int32_t kTrailLeaderIsPlayer = -1;

enum TrailState : int32_t { kTrailWalking = 0, kTrailTakingOff = 1, kTrailJumping = 2, kTrailWaiting = 10 };

// At the NPC's word +0x20; empty when head = tail.
struct TrailFollowerRecord : guest::Record<TrailFollowerRecord, 0x2A4> {
  using Record::Record;
  TrailPoint point(int32_t i) const { return TrailPoint(rdram(), address()).at(i); }
  GUEST_FIELD(int32_t, head, 0x280);  // the newest point
  GUEST_FIELD(int32_t, tail, 0x284);  // the point the follower heads for
  GUEST_FIELD(int32_t, state, 0x288);
  GUEST_FIELD(int32_t, leader, 0x28C);  // kTrailLeaderIsPlayer or an NPC id
  GUEST_POINTER(TrailAnimations, animations, 0x290);
  GUEST_FIELD(float, walk_speed, 0x294);
  GUEST_FIELD(float, run_speed, 0x298);  // also the speed a jump is timed by
  GUEST_FIELD(float, near_distance, 0x29C);
  GUEST_FIELD(float, far_distance, 0x2A0);
};

void trail_follower_init(guest::Rdram rdram, NpcRecord npc, int32_t leader, TrailAnimations animations,
                         float walk_speed, float run_speed, int32_t near_distance, int32_t far_distance);
// Adds the leader's position to the trail when it is worth keeping.
void trail_follower_record(guest::Rdram rdram, NpcRecord npc);
// One frame of the follower's movement.
void trail_follower_update(guest::Rdram rdram, NpcRecord npc);
// The leader's position and whether it is in the air (0 or 1).
void get_trail_target_position(guest::Rdram rdram, int32_t leader, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                               guest::addr_t airborne);

}  // namespace game
