// NPC trail following: the leader's path recorded as a ring of points, and the
// follower's walk, take-off, jump and wait.

#include "effects_maps/trail_following.h"

#include <cmath>

#include "boot_core/heap.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/sdk.h"

namespace game {

namespace {

inline constexpr uint32_t kPlayerAirborne = 0x2 | 0x4;
inline constexpr uint32_t kFollowerCollisionMask = 0x10000;
inline constexpr float kJumpGravity = 2.0f;
inline constexpr int16_t kShortestJump = 10;

// Steps round the ring, from kTrailPoints - 1 back to 0. The head is the newest point and the tail
// the follower's current one; when they are equal, no newer point remains.
int32_t next_index(int32_t i) { return i + 1 == kTrailPoints ? 0 : i + 1; }

TrailFollowerRecord follower_of(NpcRecord npc) { return TrailFollowerRecord(npc.rdram(), npc.trail_buffer()); }

// A copy of the leader's position taken once per update, so the tests within one call agree.
struct Leader {
  float x, y, z;
  bool airborne;
};

Leader leader_of(guest::Rdram rdram, int32_t leader) {
  guest::Frame frame(rdram);
  const guest::addr_t words = frame.bytes(16);
  get_trail_target_position(rdram, leader, words, words + 4, words + 8, words + 12);
  return {guest::load<float>(rdram, words), guest::load<float>(rdram, words + 4), guest::load<float>(rdram, words + 8),
          guest::load<int32_t>(rdram, words + 12) != 0};
}

float distance_to(guest::Rdram rdram, Vec3f from, float x, float z) {
  return call::planar_distance(rdram, from.x(), from.z(), x, z);
}
float direction_to(guest::Rdram rdram, Vec3f from, float x, float z) {
  return call::angle_to_point(rdram, from.x(), from.z(), x, z);
}

bool on_ground(NpcRecord npc) { return (npc.flags() & kNpcOnFloor) != 0; }

// Sets heading to the current yaw because the caller goes on to write yaw and move: with speed 0
// the NPC then stays in place and keeps its facing.
void stand(NpcRecord npc, TrailAnimations animations, float& heading) {
  npc.move_speed() = 0.0f;
  heading = npc.yaw();
  npc.animation() = animations.standing();
}

void update_walking(guest::Rdram rdram, NpcRecord npc, TrailFollowerRecord follower, const Leader& target) {
  const TrailAnimations animations = follower.animations();
  const float sx = npc.pos().x(), sz = npc.pos().z();
  const float to_leader = call::planar_distance(rdram, sx, sz, target.x, target.z);
  npc.move_speed() = to_leader >= follower.far_distance() ? follower.run_speed() : follower.walk_speed();
  npc.animation() = on_ground(npc) ? animations.walking() : animations.in_air();
  TrailPoint point = follower.point(follower.tail());
  float heading = 0.0f;
  // Drops the trail points within one step and stops at the first one to steer for, or at the
  // latest when the tail reaches the head.
  for (;;) {
    const float d = call::planar_distance(rdram, sx, sz, point.pos().x(), point.pos().z());
    heading = call::angle_to_point(rdram, sx, sz, point.pos().x(), point.pos().z());
    if (d > npc.move_speed()) {
      const float dt = call::planar_distance(rdram, sx, sz, target.x, target.z);
      if (dt > follower.far_distance())
        break;
      if (dt > follower.near_distance()) {
        const float beyond = dt - follower.near_distance();
        // Eases off near the leader: with near_distance 40 and walk_speed 4, a gap of 42 leaves 2
        // and gives speed 3, while a gap of 50 leaves 10 and gives 4. The added 1 keeps the speed
        // from fading to nothing.
        npc.move_speed() =
            beyond > follower.walk_speed() ? follower.walk_speed() : static_cast<float>(double{beyond} + 1.0);
        break;
      }
    }
    // Reached when the point is within a step or the leader within near_distance. With no newer
    // point the NPC stands but its state stays walking, so the next update tries again.
    if (follower.tail() == follower.head()) {
      stand(npc, animations, heading);
      break;
    }
    if (distance_to(rdram, npc.pos(), target.x, target.z) <= follower.near_distance()) {
      stand(npc, animations, heading);
      follower.state() = kTrailWaiting;
      break;
    }
    follower.tail() = next_index(follower.tail());
    point = follower.point(follower.tail());
    // The tail now rests on the airborne point; update_taking_off moves one further to find the
    // point to jump to.
    if (on_ground(npc) && point.airborne() != 0) {
      follower.state() = kTrailTakingOff;
      break;
    }
  }
  if (!on_ground(npc))
    npc.move_speed() = npc.move_speed() * 0.5f;
  npc.yaw() = heading;
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), heading);
  // A grounded NPC with a wall in front goes on to take off, and this overrides a waiting state
  // chosen above.
  if ((npc.flags() & (kNpcOnFloor | kNpcFrontWallHit)) == (kNpcOnFloor | kNpcFrontWallHit))
    follower.state() = kTrailTakingOff;
}

void update_taking_off(guest::Rdram rdram, NpcRecord npc, TrailFollowerRecord follower, const Leader& target) {
  // With no further point to aim at, stays in this state until trail_follower_record adds one.
  if (follower.tail() == follower.head())
    return;
  follower.tail() = next_index(follower.tail());
  const TrailPoint point = follower.point(follower.tail());
  const float px = point.pos().x(), py = point.pos().y(), pz = point.pos().z();
  npc.state_timer() = 0;
  npc.jump_scale() = kJumpGravity;
  npc.target().x() = px;
  npc.target().y() = py;
  npc.target().z() = pz;
  npc.move_speed() = follower.run_speed();
  npc.jump_distance() = distance_to(rdram, npc.pos(), px, pz);
  npc.yaw() = direction_to(rdram, npc.pos(), px, pz);
  const float rise = py - npc.pos().y();
  // Uses the larger of ground distance and rise, so a high ledge close by is still jumped to and
  // gets enough frames.
  const float reach = npc.jump_distance() > rise ? npc.jump_distance() : rise;
  if (reach < follower.near_distance()) {
    npc.vertical_speed() = 0.0f;
    npc.flags() = npc.flags() | kNpcGravity;
    npc.yaw() = direction_to(rdram, npc.pos(), target.x, target.z);
    follower.state() = kTrailWalking;
    return;
  }
  // At run speed 4 a reach of 60 takes 15 frames, while 20 would take 5 and is raised to 10.
  int16_t frames = static_cast<int16_t>(guest::trunc_w(reach / npc.move_speed()));
  if (frames < kShortestJump)
    frames = kShortestJump;
  npc.state_timer() = frames;
  const float n = static_cast<float>(frames);
  npc.move_speed() = npc.jump_distance() / n;
  // With rise 0, 10 frames and gravity 2 this is (0 + 100) / 10 = 10. update_jumping subtracts
  // gravity before it moves, so the NPC is back at its starting height after nine frames: 8 + 6 +
  // 4 + 2 + 0 - 2 - 4 - 6 - 8 = 0.
  npc.vertical_speed() = (rise + n * npc.jump_scale() * n * 0.5f) / n;
  // update_jumping moves the height itself, so the gravity flag stays off until the landing.
  npc.flags() = npc.flags() & ~kNpcGravity;
  npc.animation() = follower.animations().take_off();
  follower.state() = kTrailJumping;
}

void update_jumping(guest::Rdram rdram, NpcRecord npc, TrailFollowerRecord follower, const Leader& target) {
  npc.vertical_speed() = npc.vertical_speed() - npc.jump_scale();
  npc.pos().y() = npc.pos().y() + npc.vertical_speed();
  if (npc.vertical_speed() <= 0.0f)
    npc.animation() = follower.animations().in_air();
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  // No floor is looked for on the way up, or the ground just left could end the jump at once.
  if (npc.vertical_speed() > 0.0f)
    return;
  // The probe starts this far above the feet: at a speed of -6 that is 14, the 6 just fallen plus
  // 8, so a floor passed in this frame is still found.
  const double fall = std::fabs(double{npc.vertical_speed()}) + 8.0;
  const float length = static_cast<float>(fall);
  guest::Frame frame(rdram);
  const guest::addr_t words = frame.bytes(16);
  guest::store<float>(rdram, words, npc.pos().x());
  guest::store<float>(rdram, words + 4, npc.pos().y() + length);
  guest::store<float>(rdram, words + 8, npc.pos().z());
  guest::store<float>(rdram, words + 12, length);
  // The test answers in the same words: a distance beyond the probe's length means the floor is
  // still below the feet; otherwise words + 4 holds the height to stand on.
  if (call::test_floor_two_rays(rdram, npc.collision_mask(), words, words + 4, words + 8, words + 12) == 0 ||
      fall < double{guest::load<float>(rdram, words + 12)})
    return;
  npc.vertical_speed() = 0.0f;
  npc.pos().y() = guest::load<float>(rdram, words + 4);
  npc.flags() = npc.flags() | kNpcGravity;
  npc.animation() = follower.animations().landing();
  npc.yaw() = direction_to(rdram, npc.pos(), target.x, target.z);
  follower.state() = kTrailWalking;
}

void update_waiting(guest::Rdram rdram, NpcRecord npc, TrailFollowerRecord follower, const Leader& target) {
  const float sx = npc.pos().x(), sz = npc.pos().z();
  if (call::planar_distance(rdram, sx, sz, target.x, target.z) <= follower.near_distance())
    return;
  const float toward_leader = call::angle_to_point(rdram, sx, sz, target.x, target.z);
  // Ahead means less than 90 degrees from the leader's direction as seen from the NPC, so points
  // it would have to turn back for are skipped.
  const auto ahead = [&](TrailPoint p) {
    const float toward_point = call::angle_to_point(rdram, sx, sz, p.pos().x(), p.pos().z());
    return std::fabs(call::signed_angle_difference(rdram, toward_point, toward_leader)) < 90.0f;
  };
  TrailPoint point = follower.point(follower.tail());
  // Skips ground points behind the NPC. The newest point ends the search even if it lies behind,
  // so the tail does not pass the head.
  while (point.airborne() == 0) {
    if (ahead(point) || follower.tail() == follower.head()) {
      follower.state() = kTrailWalking;
      return;
    }
    follower.tail() = next_index(follower.tail());
    point = follower.point(follower.tail());
  }
  while (point.airborne() != 0) {
    if (ahead(point) || follower.tail() == follower.head())
      break;
    follower.tail() = next_index(follower.tail());
    point = follower.point(follower.tail());
  }
  // Whichever point ended the loop, update_taking_off aims at the one after it.
  follower.state() = kTrailTakingOff;
}

}  // namespace

void get_trail_target_position(guest::Rdram rdram, int32_t leader, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                               guest::addr_t airborne) {
  for (const guest::addr_t word : {x, y, z, airborne})
    guest::store<uint32_t>(rdram, word, 0);
  if (leader == kTrailLeaderIsPlayer) {
    const PlayerRecord player = player_record(rdram);
    guest::store<float>(rdram, x, player.pos_x());
    guest::store<float>(rdram, y, player.pos_y());
    guest::store<float>(rdram, z, player.pos_z());
    guest::store<int32_t>(rdram, airborne, (player.flags() & kPlayerAirborne) != 0 ? 1 : 0);
    return;
  }
  const NpcRecord npc = call::find_npc_by_id(rdram, leader);
  guest::store<float>(rdram, x, npc.pos().x());
  guest::store<float>(rdram, y, npc.pos().y());
  guest::store<float>(rdram, z, npc.pos().z());
  guest::store<int32_t>(rdram, airborne, (npc.flags() & kNpcNoFloorHandling) != 0 ? 1 : 0);
}

void trail_follower_init(guest::Rdram rdram, NpcRecord npc, int32_t leader, TrailAnimations animations,
                         float walk_speed, float run_speed, int32_t near_distance, int32_t far_distance) {
  const guest::addr_t block = call::game_alloc(rdram, TrailFollowerRecord::kSize);
  npc.trail_buffer() = block;
  // A failed allocation is not reported to the caller; pause_self is called instead.
  if (block == 0)
    sdk::pause_self(rdram);
  const TrailFollowerRecord follower(rdram, block);
  const PlayerRecord player = player_record(rdram);
  for (int32_t i = 0; i < kTrailPoints; ++i) {
    const TrailPoint point = follower.point(i);
    point.airborne() = 0;
    point.pos().x() = player.pos_x();
    point.pos().y() = player.pos_y();
    point.pos().z() = player.pos_z();
  }
  follower.head() = 0;
  follower.tail() = 0;
  follower.state() = kTrailWalking;
  follower.leader() = leader;
  // Only the address is kept, so the animation table must stay in place as long as the follower is
  // used.
  follower.animations_ptr() = animations.address();
  follower.walk_speed() = walk_speed;
  follower.run_speed() = run_speed;
  follower.near_distance() = static_cast<float>(near_distance);
  follower.far_distance() = static_cast<float>(far_distance);
  npc.vertical_speed() = 0.0f;
  npc.flags() = (npc.flags() | kNpcGravity) & ~kNpcNoPush;
  npc.collision_mask() = kFollowerCollisionMask;
  npc.animation() = animations.standing();
}
GUEST_FUNCTION(guest::kMainSection, 0x8005DECC, trail_follower_init)

void trail_follower_record(guest::Rdram rdram, NpcRecord npc) {
  const TrailFollowerRecord follower = follower_of(npc);
  const Leader leader = leader_of(rdram, follower.leader());
  const TrailPoint newest = follower.point(follower.head());
  // A flight leaves one airborne point: later positions are dropped until the leader is grounded
  // again.
  if (newest.airborne() != 0 && leader.airborne)
    return;
  // Near the leader no ground points are added. Take-offs and landings still pass, since the test
  // needs both the leader and the newest point grounded.
  if (!leader.airborne && newest.airborne() == 0 &&
      distance_to(rdram, npc.pos(), leader.x, leader.z) <= follower.near_distance())
    return;
  if (leader.x == newest.pos().x() && leader.y == newest.pos().y() && leader.z == newest.pos().z())
    return;
  const int32_t head = next_index(follower.head());
  // A full ring drops the new point, not the oldest: moving the head onto the tail would make the
  // ring look empty.
  if (head == follower.tail())
    return;
  follower.head() = head;
  const TrailPoint point = follower.point(head);
  point.airborne() = leader.airborne ? 1 : 0;
  point.pos().x() = leader.x;
  point.pos().y() = leader.y;
  point.pos().z() = leader.z;
}

void trail_follower_update(guest::Rdram rdram, NpcRecord npc) {
  const TrailFollowerRecord follower = follower_of(npc);
  const Leader target = leader_of(rdram, follower.leader());
  // Runs one state per call, so a state set by a handler takes effect at the next update.
  switch (follower.state()) {
    case kTrailWalking:
      update_walking(rdram, npc, follower, target);
      break;
    case kTrailTakingOff:
      update_taking_off(rdram, npc, follower, target);
      break;
    case kTrailJumping:
      update_jumping(rdram, npc, follower, target);
      break;
    case kTrailWaiting:
      update_waiting(rdram, npc, follower, target);
      break;
    default:
      break;
  }
}

}  // namespace game
