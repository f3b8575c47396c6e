// The flying partner's follow machine: one frame of floating after the player along the
// trail at a height of its own, short and full jumps that end at the height they
// started from, hovering near the player, moving behind it and the timed move to a
// named point, by the follow state.

#include "calls/game_states.h"
#include "calls/player_data.h"
#include "follow_motion.h"
#include "guest/resident_sections.h"
#include "player_data/partner_follow.h"

namespace game {

namespace {

// Clears only the forward speed and jump scale, so callers that need another heading or height set
// those themselves; the yaw, position and vertical speed stay as they were.
void fly_idle(guest::Rdram rdram, NpcRecord npc) {
  npc.move_speed() = 0.0f;
  npc.jump_scale() = 0.0f;
  npc.animation() = partner_anims(rdram).idle();
}

// Eases the height towards the trail, drops the points already within one frame's reach, then
// moves towards the first one further off. The handler runs again each frame until it changes
// partner_follow_state.
void fly_along_trail(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  const float follow_distance = data::partner_follow_distance(rdram);
  partner_saved_pos(rdram).set(npc.pos().x(), npc.pos().y(), npc.pos().z());

  FollowTrailPoint point = trail_point(rdram);
  // A follow distance under 20 raises the goal: at 10 the offset is (20 - 10) * 0.5 = 5, so the
  // partner floats towards 25 above the point. An eighth of the gap is closed per frame.
  const float offset = follow_distance < 20.0f ? (20.0f - follow_distance) * 0.5f : 0.0f;
  npc.pos().y() += (point.y() + 20.0f + offset - npc.pos().y()) * 0.125f;

  const float to_player = npc_distance_to_player(rdram, npc);
  const bool above_player = npc.pos().y() >= player.pos_y();
  // The base is 3. From 50 units off, a partner at or above the player's height takes a quarter of
  // the distance (80 gives 20) and a lower one takes 8; a follow distance under 20 then overrides
  // both with 4.
  float speed = 3.0f;
  if (to_player >= 50.0f)
    speed = above_player ? to_player * 0.25f : 8.0f;
  if (follow_distance < 20.0f)
    speed = 4.0f;

  float heading = npc_angle_to(rdram, npc, point.x(), point.z());
  float distance = npc_distance_to(rdram, npc, point.x(), point.z());
  bool resting = false;
  // Each pass moves the read cursor on by one, so the loop ends at the write cursor at the latest.
  // Only the point changes; speed and to_player keep their values from before the loop.
  while (distance <= speed) {
    if (trail_used_up(rdram) || to_player <= follow_distance) {
      // With the trail used up the state stays kFollowTrail, so the partner idles and sets off
      // again once new points are recorded. Only closeness to the player with points left switches
      // to waiting.
      if (!trail_used_up(rdram))
        data::partner_follow_state(rdram) = kFollowWait;
      fly_idle(rdram, npc);
      speed = 0.0f;
      heading = npc.yaw();
      resting = true;
      break;
    }
    point = advance_trail(rdram);
    heading = npc_angle_to(rdram, npc, point.x(), point.z());
    distance = npc_distance_to(rdram, npc, point.x(), point.z());
  }
  if (!resting) {
    // At distance 10 a speed of 3 drops to 2.5, which softens the arrival; at distance 40 it grows
    // to 3 + 2.5 = 5.5. Below the player it gains 1 but stops at 6.
    if (above_player)
      speed = speed >= distance * 0.25f ? distance * 0.25f : speed + distance * 0.0625f;
    else
      speed = speed > 6.0f ? 6.0f : speed + 1.0f;
  }
  npc.move_speed() = speed;
  npc.yaw() = heading;
  call::npc_move_along_heading(rdram, npc, speed, heading);
  // Tested after the move and even when resting, so a wall hit replaces a kFollowWait chosen
  // above. The jump itself starts on the next frame.
  if ((npc.flags() & kNpcFrontWallHit) != 0)
    data::partner_follow_state(rdram) = kFollowJumpStart;
}

// Returns without changing the state while the trail is used up, so the jump is tried again each
// frame until a point is recorded. A short jump keeps the present move speed and a fixed 10
// frames.
void fly_jump_start(guest::Rdram rdram, NpcRecord npc, bool short_jump) {
  if (trail_used_up(rdram))
    return;
  const FollowTrailPoint point = advance_trail(rdram);
  const float tx = point.x(), ty = point.y(), tz = point.z();
  npc.target().set(tx, ty, tz);
  npc.state_timer() = 0;
  npc.jump_scale() = 1.3f;
  if (!short_jump)
    npc.move_speed() = 6.0f;
  npc.jump_distance() = std::min(npc_distance_to(rdram, npc, tx, tz), 50.0f);
  npc.yaw() = npc_angle_to(rdram, npc, tx, tz);
  const float rise = ty - npc.pos().y();
  // The longer of the ground distance, capped at 50, and the rise decides the flight time, so a
  // steep climb gets more frames than its ground distance alone would give.
  const float reach = std::max(npc.jump_distance().get(), rise);
  int32_t frames = 10;
  if (!short_jump) {
    // A point nearer than the follow distance needs no jump: the partner turns to the player and
    // waits. The trail point read above stays consumed.
    if (reach < data::partner_follow_distance(rdram)) {
      npc.vertical_speed() = 0.0f;
      npc.yaw() = npc_angle_to_player(rdram, npc);
      data::partner_follow_state(rdram) = kFollowWait;
      return;
    }
    // At speed 6 a reach of 50 gives 8 and is raised to 10 frames; a reach of 90 gives 15. The
    // speed is then recomputed so that the ground distance is covered in just those frames.
    frames = std::max(static_cast<int32_t>(reach / npc.move_speed()), 10);
    npc.move_speed() = npc.jump_distance() / static_cast<float>(frames);
  }
  const float t = static_cast<float>(frames);
  // The launch speed that gains the rise in t frames against jump_scale: level ground gives 0.5 *
  // 1.3 * 100 / 10 = 6.5. The cap of 20 makes very high jumps fall short.
  npc.vertical_speed() = std::min((rise + 0.5f * npc.jump_scale() * t * t) / t, 20.0f);
  npc.animation() = partner_anims(rdram).jump();
  // Replaces the trail point with the take-off position, which fly_jump_in_flight reads as its
  // landing height and as the origin for measuring the ground covered.
  npc.target().set(npc.pos().x(), npc.pos().y(), npc.pos().z());
  data::partner_follow_state(rdram) = kFollowJumping;
}

void fly_jump_in_flight(guest::Rdram rdram, NpcRecord npc) {
  const PartnerAnimRow anims = partner_anims(rdram);
  npc.vertical_speed() -= npc.jump_scale();
  npc.pos().y() += npc.vertical_speed();
  if (npc.vertical_speed() <= 0.0f)
    npc.animation() = anims.fall();
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  const Vec3f origin = npc.target();
  // Landing needs both a fall and a height below the take-off. No floor is probed here, so the
  // jump ends at its starting height whatever lies beneath.
  if (npc.vertical_speed() > 0.0f || npc.pos().y() >= origin.y())
    return;
  npc.pos().y() = origin.y();
  npc.vertical_speed() = 0.0f;
  npc.animation() = anims.land();
  npc.yaw() = npc_angle_to_player(rdram, npc);
  // Measures the ground gained since take-off. A jump that gained less than the follow distance,
  // as when a wall stopped it, goes on to the step behind the player instead of back to the trail.
  data::partner_follow_state(rdram) =
      npc_distance_to(rdram, npc, origin.x(), origin.z()) < data::partner_follow_distance(rdram) ? kFollowStepBehind
                                                                                                 : kFollowTrail;
}

void fly_wait_near_player(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  const PartnerAnimRow anims = partner_anims(rdram);
  const float follow_distance = data::partner_follow_distance(rdram);
  if (npc_distance_to_player(rdram, npc) > follow_distance) {
    // Drops points that lie 90 degrees or more away from the player's direction, so the partner
    // does not turn back to walk old ground. An airborne point stops the search whatever its
    // direction.
    while (!trail_used_up(rdram)) {
      const FollowTrailPoint point = trail_point(rdram);
      if (point.airborne() != 0 ||
          std::fabs(call::signed_angle_difference(rdram, npc_angle_to_player(rdram, npc),
                                                  npc_angle_to(rdram, npc, point.x(), point.z()))) < 90.0f)
        break;
      advance_trail(rdram);
    }
    data::partner_follow_state(rdram) = kFollowTrail;
    return;
  }
  // Substate 2 asks for one side walk and then falls back to hovering; another non-zero substate
  // keeps the partner at the player's side until action state 12.
  const auto end_side_walk = [&] {
    if (data::partner_follow_substate(rdram) == 2 || player.action_state() == 12)
      data::partner_follow_substate(rdram) = 0;
  };
  if (data::partner_follow_substate(rdram) == 0) {
    // With the player at height 0 and 40 tall and a partner 20 tall, the goal is 0 + 40 - 10 = 30.
    // A gap of 32 closes by 1 unit per frame.
    const float middle =
        player.pos_y() + static_cast<float>(player.collision_height()) - static_cast<float>(npc.collision_height() / 2);
    npc.pos().y() += (middle - npc.pos().y()) * 0.03125f;
    fly_idle(rdram, npc);
    if (player.action_state() == 12)
      data::partner_follow_substate(rdram) = 0;
    return;
  }
  // The goal lies 10 units inside the follow distance, so reaching it does not trigger the return
  // to the trail above.
  const GroundPoint side =
      moved_point(rdram, player.pos_x(), player.pos_z(), follow_distance - 10.0f, player_side_angle(rdram));
  // The tolerance equals the step of 2 units, which keeps the partner from swinging back and forth
  // across the goal.
  if (npc_distance_to(rdram, npc, side.x, side.z) > 2.0f) {
    npc.move_speed() = 2.0f;
    npc.yaw() = npc_angle_to(rdram, npc, side.x, side.z);
    npc.animation() = anims.walk();
    if ((npc.flags() & kNpcFrontWallHit) != 0) {
      // Counts blocked frames in a row. On the 11th the partner gives up the side point and stands
      // facing the player's way; a frame without a hit starts the count again.
      data::partner_blocked_frames(rdram) += 1;
      if (data::partner_blocked_frames(rdram) >= 11) {
        npc.move_speed() = 0.0f;
        npc.jump_scale() = 0.0f;
        npc.yaw() = player.facing_heading();
        npc.drawn_yaw() = player.facing_heading();
        npc.animation() = anims.idle();
        end_side_walk();
      }
    } else {
      data::partner_blocked_frames(rdram) = 0;
    }
  } else {
    fly_idle(rdram, npc);
    npc.yaw() = npc_angle_to_player(rdram, npc);
    end_side_walk();
  }
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
}

// Step 0 aims and step 1 moves, both within the first frame. aim_behind_player divides by
// partner_move_frames, so the frame count has to be set before this state is entered.
void fly_behind_player(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  if ((player.flags2() & 0x100000) != 0)
    return;
  const guest::Field<int16_t> counter = data::partner_move_step(rdram);
  if (counter == 0) {
    aim_behind_player(rdram, npc);
    counter = 1;
  }
  if (counter != 1)
    return;
  // The countdown has run out: the trail is filled with the partner's own position, so leftover
  // points cannot pull it back, and the step returns to 0 so that the next entry aims afresh.
  if (data::partner_move_frames(rdram) == 0) {
    call::partner_reset_follow_trail(rdram, npc);
    fly_idle(rdram, npc);
    npc.yaw() = call::wrap_angle_360(rdram, cameras(rdram, 0).yaw() + 270.0f - player.sprite_rotation());
    data::partner_follow_state(rdram) = kFollowTrail;
    data::partner_follow_substate(rdram) = 0;
    counter = 0;
    return;
  }
  data::partner_move_frames(rdram) -= 1;
  const float h = static_cast<float>(npc.collision_height());
  const float y = npc.pos().y();
  // The probe starts at the partner's top and ends 1 unit below its base. Over a floor it rises an
  // eighth of the way to the player's top; otherwise it closes a tenth of a large height gap.
  if (probe_floor(rdram, npc, 0x10000, npc.pos().x(), y + h, npc.pos().z(), h + 1.0f).hit)
    npc.pos().y() = y + (player.pos_y() + static_cast<float>(player.collision_height()) - y) * 0.125f;
  else if (std::fabs(y - player.pos_y()) > h + 5.0f)
    npc.pos().y() = y + (player.pos_y() - y) / 10.0f;
  // Speed and heading come from the first frame's aim, so the goal does not follow a player who
  // moves on meanwhile.
  npc.move_speed() = data::partner_move_speed(rdram);
  npc.yaw() = data::partner_move_yaw(rdram);

  guest::Frame frame(rdram);
  const Vec3f moved = frame.alloc<Vec3f>();
  moved.set(npc.pos().x(), npc.pos().y(), npc.pos().z());
  if (call::npc_test_move_wall_twice(rdram, 0, moved.x().address(), moved.y().address(), moved.z().address(),
                                     npc.move_speed(), npc.yaw(), h,
                                     static_cast<float>(npc.collision_diameter())) != 0) {
    // The wall test works on a copy, and only a fifth of its ground correction is taken per frame:
    // a 5 unit shift moves the partner 1 unit. The normal step is skipped.
    npc.pos().x() += (moved.x() - npc.pos().x()) / 5.0f;
    npc.pos().z() += (moved.z() - npc.pos().z()) / 5.0f;
  } else {
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  }
}

}  // namespace

// Runs one handler per call, so a state set by a handler takes effect on the next call. A state
// without a case leaves the NPC untouched.
void partner_flying_follow_player(guest::Rdram rdram, NpcRecord npc) {
  switch (data::partner_follow_state(rdram).get()) {
    case kFollowTrail:
      fly_along_trail(rdram, npc);
      break;
    case kFollowJumpStart:
      fly_jump_start(rdram, npc, false);
      break;
    case kFollowShortJumpStart:
      fly_jump_start(rdram, npc, true);
      break;
    case kFollowJumping:
      fly_jump_in_flight(rdram, npc);
      break;
    case kFollowWait:
      fly_wait_near_player(rdram, npc);
      break;
    case kFollowStepBehind:
      fly_behind_player(rdram, npc);
      break;
    case kFollowMoveToTarget:
      call::partner_move_to_target_step(rdram, npc, 1);
      break;
    case kFollowDropAndStop:
      npc.animation() = partner_anims(rdram).idle();
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800ED9F8, partner_flying_follow_player)

}  // namespace game
