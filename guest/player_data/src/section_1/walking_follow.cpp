// The walking partner's follow machine: one frame of walking after the player along the
// trail, jumping where the player jumped, waiting near the player (or walking to its
// side), stepping behind it, walking to a named point, or dropping to the floor and
// stopping, by the follow state.

#include "calls/game_states.h"
#include "calls/player_data.h"
#include "follow_motion.h"
#include "game_data/collision_probes.h"
#include "guest/resident_sections.h"
#include "player_data/partner_follow.h"

namespace game {

namespace {

// Moves a walking partner by one frame per call, with the follow state in guest memory choosing
// the handler. Handlers hand over to each other by writing that state, which the next call reads;
// the exception is a jump's start, which also runs its first flight step at once. They share the
// player's recorded trail, whose points are used up as the partner passes them, and the motion
// fields of the NPC record. Walking and waiting alternate by distance to the player, while
// airborne trail points, slippery floors and walls lead to jumps.
constexpr float kFallLimit = -2000.0f;

// Clearing the jump scale matters as well as the speed: step_behind_player applies vertical motion
// for as long as it is not zero.
void walk_idle(guest::Rdram rdram, NpcRecord npc) {
  npc.move_speed() = 0.0f;
  npc.jump_scale() = 0.0f;
  npc.animation() = partner_anims(rdram).idle();
}

void move_with_dust(guest::Rdram rdram, NpcRecord npc) {
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  // The last argument is 1 from speed 4 up. A trail walk at 5 gives 1, but the same walk halved to
  // 2.5 in the air gives 0.
  call::npc_surface_spawn_fx(rdram, npc, npc.move_speed() >= 4.0f ? 1 : 0);
}

// A partner fallen out of the world is put back on the player.
void recover_from_fall(guest::Rdram rdram, NpcRecord npc, uint32_t animation, int16_t next_state) {
  const PlayerRecord player = player_record(rdram);
  npc.vertical_speed() = 0.0f;
  npc.flags() &= ~0x800u;
  npc.animation() = animation;
  // The angle is taken before the position is copied, since from the player's own spot there would
  // be no direction left to measure.
  npc.yaw() = npc_angle_to_player(rdram, npc);
  npc.pos().set(player.pos_x(), player.pos_y(), player.pos_z());
  data::partner_follow_state(rdram) = next_state;
}

// Lands the NPC on a floor found below it.
void land_on(guest::Rdram rdram, NpcRecord npc, float floor, uint32_t animation) {
  const PlayerRecord player = player_record(rdram);
  npc.vertical_speed() = 0.0f;
  npc.pos().y() = floor;
  npc.flags() &= ~0x800u;
  npc.animation() = animation;
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  call::npc_surface_spawn_fx(rdram, npc, 2);
}

// Ends the walk to the player's side under the sub-state's rule.
void end_side_walk(guest::Rdram rdram) {
  // Substate 2 stands for a single trip, so it ends on arrival. Another nonzero value stays until
  // the player's action state is 12, and the partner keeps returning to the side until then.
  if (data::partner_follow_substate(rdram) == 2 || player_record(rdram).action_state() == 12)
    data::partner_follow_substate(rdram) = 0;
}

// Picks a speed from the distance to the player, then uses up trail points until one lies farther
// away than a single step, and walks toward it. The loop can also end by switching to waiting or
// to a jump; the move below still runs in those cases, with the speed and heading chosen so far.
void follow_trail(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  const PartnerAnimRow anims = partner_anims(rdram);
  const float follow_distance = data::partner_follow_distance(rdram);
  const float to_player = npc_distance_to_player(rdram, npc);
  float speed = 3.0f;
  if (to_player >= 50.0f)
    speed = (player.flags2() & 0x10000) != 0 ? 7.0f : 5.0f;
  // A short follow distance overrides both faster speeds above.
  if (follow_distance < 20.0f)
    speed = 4.0f;
  const bool on_floor = (npc.flags() & kNpcOnFloor) != 0;
  npc.animation() = on_floor ? anims.walk() : anims.fall();

  FollowTrailPoint point = trail_point(rdram);
  float heading = npc.yaw();
  while (true) {
    heading = npc_angle_to(rdram, npc, point.x(), point.z());
    // A point within one step counts as reached. Farther points are walked to, unless the partner
    // is already close enough to the player.
    if (npc_distance_to(rdram, npc, point.x(), point.z()) > speed) {
      if (to_player >= 50.0f)
        break;
      const float beyond = to_player - follow_distance;
      if (beyond > 0.0f) {
        // Eases the partner in near the follow distance: 0.5 too far gives speed 1.5, and 2 too
        // far gives 3. Beyond 3 the speed is fixed at 3, or 4 with a short follow distance.
        speed = beyond > 3.0f ? (follow_distance < 20.0f ? 4.0f : 3.0f) : 1.0f + beyond;
        break;
      }
      // Already within the follow distance, the partner turns to the player and stands still. The
      // loop goes on using up points, so old trail is not walked later.
      speed = 0.0f;
      heading = npc_angle_to_player(rdram, npc);
      npc.yaw() = heading;
    }
    if (trail_used_up(rdram)) {
      heading = npc.yaw();
      speed = 0.0f;
      npc.jump_scale() = 0.0f;
      npc.animation() = anims.idle();
      data::partner_follow_state(rdram) = kFollowWait;
      break;
    }
    point = advance_trail(rdram);
    // The comparison uses the stored yaw, which the loop changes only when it turns the partner to
    // the player. A next point behind that yaw sends the partner to waiting instead of turning it
    // back.
    if (more_than_90_off(rdram, npc.yaw(), npc_angle_to(rdram, npc, point.x(), point.z()))) {
      data::partner_follow_state(rdram) = kFollowWait;
      break;
    }
    if (on_floor && point.airborne() != 0) {
      data::partner_follow_state(rdram) = kFollowJumpStart;
      break;
    }
  }
  if (!on_floor)
    speed *= 0.5f;
  npc.move_speed() = speed;
  npc.yaw() = heading;
  move_with_dust(rdram, npc);

  // This runs after the loop and the move, so a jump chosen here replaces a state the loop has
  // just written. Otherwise one more trail point is dropped to get past the obstacle.
  if (slippery_collider(rdram, npc.floor_collider()) ||
      (npc.flags() & (kNpcOnFloor | kNpcFrontWallHit)) == (kNpcOnFloor | kNpcFrontWallHit)) {
    if (call::func_800EA4B0(rdram, npc.wall_collider()) == 1) {
      data::partner_follow_state(rdram) = kFollowJumpStart;
    } else {
      const FollowTrailPoint next = advance_trail(rdram);
      if (more_than_90_off(rdram, npc.yaw(), npc_angle_to(rdram, npc, next.x(), next.z())))
        data::partner_follow_state(rdram) = kFollowWait;
    }
  }
}

// Applies gravity, then the fall limit, then the floor test. The floor is probed only when the
// partner is not rising, so a jump is not ended by the ground it leaves. On the landing frame
// there is no forward move.
void jump_in_flight(guest::Rdram rdram, NpcRecord npc) {
  const PartnerAnimRow anims = partner_anims(rdram);
  npc.vertical_speed() -= npc.jump_scale();
  npc.pos().y() += npc.vertical_speed();
  if (npc.vertical_speed() <= 0.0f)
    npc.animation() = anims.fall();
  if (npc.pos().y() < kFallLimit) {
    recover_from_fall(rdram, npc, anims.land(), kFollowWait);
    return;
  }
  FloorHit floor{false, 0.0f, 0.0f};
  if (npc.vertical_speed() <= 0.0f)
    floor = probe_landing(rdram, npc);
  if (!floor.hit) {
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
    return;
  }
  land_on(rdram, npc, floor.y, anims.land());
  data::partner_follow_state(rdram) = kFollowTrail;
  // During a jump the target field holds the takeoff point, stored by jump_start, and not the
  // landing point.
  const Vec3f origin = npc.target();
  if (npc_distance_to(rdram, npc, origin.x(), origin.z()) < 5.0f) {
    // A jump that ended where it began puts the partner beside the player.
    const PlayerRecord player = player_record(rdram);
    npc.pos().set(player.pos_x(), player.pos_y(), player.pos_z());
    const float side = call::wrap_angle_360(rdram, cameras(rdram, 0).yaw() + 90.0f - player.sprite_rotation());
    const GroundPoint beside = moved_point(rdram, npc.pos().x(), npc.pos().z(), 5.0f, side);
    npc.pos().x() = beside.x;
    npc.pos().z() = beside.z;
    data::partner_follow_state(rdram) = kFollowWait;
  }
}

// Takes the next trail point as the landing point and works out the speeds that reach it. With no
// trail left, only a partner on a slippery floor jumps, aiming 6 units toward the player;
// otherwise it returns with the state unchanged.
void jump_start(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  const PartnerAnimRow anims = partner_anims(rdram);
  const bool slippery = slippery_collider(rdram, npc.floor_collider());
  float tx, ty, tz;
  if (trail_used_up(rdram)) {
    if (!slippery)
      return;
    const GroundPoint toward = moved_point(rdram, npc.pos().x(), npc.pos().z(), 6.0f, npc_angle_to_player(rdram, npc));
    tx = toward.x;
    ty = player.pos_y();
    tz = toward.z;
  } else {
    const FollowTrailPoint point = advance_trail(rdram);
    tx = point.x();
    ty = point.y();
    tz = point.z();
  }
  npc.target().set(tx, ty, tz);
  npc.state_timer() = 0;
  npc.move_speed() = 6.0f;
  npc.jump_scale() = 3.0f;
  npc.jump_distance() = std::min(npc_distance_to(rdram, npc, tx, tz), 50.0f);
  npc.yaw() = npc_angle_to(rdram, npc, tx, tz);
  // A hop shorter than the follow distance is walked instead, except from a slippery floor, which
  // the partner has to leave.
  if (npc.jump_distance() < data::partner_follow_distance(rdram) && !slippery) {
    npc.vertical_speed() = 0.0f;
    npc.yaw() = npc_angle_to_player(rdram, npc);
    data::partner_follow_state(rdram) = kFollowTrail;
    return;
  }
  // Distance is capped at 50, and 50 / 6 truncates to 8, so the minimum of 10 frames decides. A
  // jump of 50 then moves 5 units per frame.
  const int16_t frames = std::max<int16_t>(static_cast<int16_t>(npc.jump_distance() / 6.0f), 10);
  npc.state_timer() = frames;
  const float t = static_cast<float>(frames);
  npc.move_speed() = npc.jump_distance() / t;
  // Solves the height formula for the starting speed. With 10 frames and a jump scale of 3, a
  // level jump gives 150 / 10 = 15, and a target 50 higher gives 20, the upper limit; higher
  // targets get no more speed.
  const float rise = (ty - npc.pos().y() + 0.5f * npc.jump_scale() * t * t) / t;
  npc.vertical_speed() = std::max(std::min(rise, 20.0f), 0.0f);
  npc.animation() = slippery ? anims.slippery_jump() : anims.jump();
  // Replaces the landing point with the takeoff point, which jump_in_flight compares with the
  // landing position. It must come after the speeds are computed and before the first flight step.
  npc.target().set(npc.pos().x(), npc.pos().y(), npc.pos().z());
  npc.flags() |= 0x800;
  data::partner_follow_state(rdram) = kFollowJumping;
  jump_in_flight(rdram, npc);
}

// Skips trail points that lie behind the partner as seen toward the player.
void skip_points_away_from_player(guest::Rdram rdram, NpcRecord npc, bool airborne) {
  while (!trail_used_up(rdram)) {
    const FollowTrailPoint point = trail_point(rdram);
    // Stops at the first point of the other kind, so ground points and airborne points are skipped
    // in separate passes.
    if ((point.airborne() != 0) != airborne)
      break;
    const float to_point = npc_angle_to(rdram, npc, point.x(), point.z());
    if (std::fabs(call::signed_angle_difference(rdram, npc_angle_to_player(rdram, npc), to_point)) < 90.0f)
      break;
    advance_trail(rdram);
  }
}

// Beyond the follow distance it picks the trail up again, by walking or by a jump. Within it, the
// partner stands idle when the substate is 0 and walks to a point at the player's side otherwise.
void wait_near_player(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  const PartnerAnimRow anims = partner_anims(rdram);
  const float follow_distance = data::partner_follow_distance(rdram);
  if (npc_distance_to_player(rdram, npc) > follow_distance) {
    skip_points_away_from_player(rdram, npc, false);
    // The skipping stops at an airborne point, so the kind of the current point tells whether the
    // way on begins with a walk or a jump. In the second case, airborne points that lead away from
    // the player are dropped too.
    if (trail_point(rdram).airborne() == 0) {
      data::partner_follow_state(rdram) = kFollowTrail;
    } else {
      skip_points_away_from_player(rdram, npc, true);
      data::partner_follow_state(rdram) = kFollowJumpStart;
    }
    return;
  }
  if (data::partner_follow_substate(rdram) != 0) {
    // The side point is 10 units inside the follow distance, so standing there does not start the
    // trail walk again.
    const GroundPoint side =
        moved_point(rdram, player.pos_x(), player.pos_z(), follow_distance - 10.0f, player_side_angle(rdram));
    if (npc_distance_to(rdram, npc, side.x, side.z) > 2.0f) {
      npc.move_speed() = 2.0f;
      npc.yaw() = npc_angle_to(rdram, npc, side.x, side.z);
      npc.animation() = anims.walk();
      if ((npc.flags() & kNpcFrontWallHit) != 0) {
        data::partner_blocked_frames(rdram) += 1;
        // The count goes up only on consecutive frames against a wall. On the 11th the partner
        // gives up, stands still and faces the way the player does.
        if (data::partner_blocked_frames(rdram) >= 11) {
          npc.move_speed() = 0.0f;
          npc.jump_scale() = 0.0f;
          npc.yaw() = player.facing_heading();
          npc.drawn_yaw() = player.facing_heading();
          npc.animation() = anims.idle();
          end_side_walk(rdram);
        }
      } else {
        data::partner_blocked_frames(rdram) = 0;
      }
    } else {
      walk_idle(rdram, npc);
      npc.yaw() = npc_angle_to_player(rdram, npc);
      end_side_walk(rdram);
    }
    move_with_dust(rdram, npc);
    // Probes from the top of the partner's collision height, after the move, to see what it now
    // stands over. The collider tests below read the result of this probe.
    const FloorHit ahead =
        probe_floor(rdram, npc, npc.collision_mask(), npc.pos().x(),
                    npc.pos().y() + static_cast<float>(npc.collision_height()), npc.pos().z(), 1000.0f);
    if (!ahead.hit)
      return;
    if (slippery_collider(rdram, data::last_collider_hit(rdram))) {
      // Takes the step back by moving the same distance the opposite way. This must come before
      // walk_idle, which clears the speed it uses.
      call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw() + 180.0f);
      walk_idle(rdram, npc);
      end_side_walk(rdram);
      return;
    }
  } else {
    walk_idle(rdram, npc);
    if (player.action_state() == 12)
      data::partner_follow_substate(rdram) = 0;
    if (slippery_collider(rdram, npc.floor_collider())) {
      data::partner_follow_state(rdram) = kFollowTrail;
      return;
    }
  }
  // Standing on something that holds the partner sends it to the player's side.
  if (call::func_800EA4B0(rdram, data::last_collider_hit(rdram)) == 0)
    data::partner_follow_substate(rdram) = 2;
}

// Runs in three steps kept in guest memory: aim, move for a counted number of frames, then pause
// before following again. The separate tests for 0 and 1 let the first move happen in the same
// call as the aiming.
void step_behind_player(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  const PartnerAnimRow anims = partner_anims(rdram);
  const guest::Field<int16_t> counter = data::partner_move_step(rdram);
  if (counter == 0) {
    aim_behind_player(rdram, npc);
    counter = 1;
  }
  if (counter == 1) {
    if (data::partner_move_frames(rdram) != 0) {
      data::partner_move_frames(rdram) -= 1;
      // A nonzero jump scale means the move goes through the air. Landing clears it, and the
      // remaining frames continue as a plain walk.
      if (npc.jump_scale() != 0.0f) {
        npc.vertical_speed() -= npc.jump_scale();
        npc.pos().y() += npc.vertical_speed();
        if (npc.vertical_speed() <= 0.0f) {
          npc.animation() = anims.fall();
          if (const FloorHit floor = probe_landing(rdram, npc); floor.hit) {
            npc.animation() = data::partner_move_speed(rdram) >= 4.0f ? anims.walk() : anims.slow_walk();
            npc.jump_scale() = 0.0f;
            npc.vertical_speed() = 0.0f;
            npc.pos().y() = floor.y;
            npc.flags() &= ~0x800u;
          }
        }
      }
      npc.move_speed() = data::partner_move_speed(rdram);
      npc.yaw() = data::partner_move_yaw(rdram);
      move_with_dust(rdram, npc);
    } else {
      // The old trail is reset because the partner has left it; following resumes from its new
      // place.
      call::partner_reset_follow_trail(rdram, npc);
      walk_idle(rdram, npc);
      npc.yaw() = call::wrap_angle_360(rdram, cameras(rdram, 0).yaw() + 270.0f - player.sprite_rotation());
      // The frame counter is reused for the pause. The next 30 calls count it down to 0, and the
      // one after that returns to the trail.
      data::partner_move_frames(rdram) = 30;
      counter = 2;
    }
  } else if (counter == 2) {
    if (data::partner_move_frames(rdram) == 0) {
      data::partner_follow_state(rdram) = kFollowTrail;
      data::partner_follow_substate(rdram) = 0;
      counter = 0;
    } else {
      data::partner_move_frames(rdram) -= 1;
    }
  }
}

// Falls until a floor is found, then suspends following. A partner already on a floor stops at
// once if the collider check returns 1, and otherwise leaves this state for a jump.
void drop_and_stop(guest::Rdram rdram, NpcRecord npc) {
  const PartnerAnimRow anims = partner_anims(rdram);
  if ((npc.flags() & kNpcOnFloor) == 0) {
    npc.jump_scale() = 3.0f;
    npc.vertical_speed() -= 3.0f;
    npc.pos().y() += npc.vertical_speed();
    if (npc.vertical_speed() <= 0.0f)
      npc.animation() = anims.fall();
    if (npc.pos().y() < kFallLimit) {
      recover_from_fall(rdram, npc, anims.idle(), kFollowSuspended);
      return;
    }
    const float fall = std::fabs(npc.vertical_speed());
    // The height has already dropped by the fall speed, so adding it back starts the probe 11
    // above the previous position. At speed -9 the probe starts 20 above the new height and is 20
    // long, so a floor crossed during this frame is still found.
    const FloorHit floor = probe_floor(rdram, npc, npc.collision_mask(), npc.pos().x(), npc.pos().y() + fall + 11.0f,
                                       npc.pos().z(), fall + 11.0f);
    if (floor.hit) {
      land_on(rdram, npc, floor.y, anims.idle());
      data::partner_follow_state(rdram) = kFollowSuspended;
    }
    return;
  }
  if (call::func_800EA4B0(rdram, npc.floor_collider()) == 1) {
    npc.animation() = anims.idle();
    data::partner_follow_state(rdram) = kFollowSuspended;
  } else {
    data::partner_follow_state(rdram) = kFollowJumpStart;
  }
}

}  // namespace

void partner_walking_follow_player(guest::Rdram rdram, NpcRecord npc) {
  // A suspended partner gets no handler, so nothing in this function takes it out of that state.
  switch (data::partner_follow_state(rdram).get()) {
    case kFollowTrail:
      follow_trail(rdram, npc);
      break;
    case kFollowJumpStart:
      jump_start(rdram, npc);
      break;
    case kFollowJumping:
      jump_in_flight(rdram, npc);
      break;
    case kFollowWait:
      wait_near_player(rdram, npc);
      break;
    case kFollowStepBehind:
      step_behind_player(rdram, npc);
      break;
    case kFollowMoveToTarget:
      call::partner_move_to_target_step(rdram, npc, 0);
      break;
    case kFollowDropAndStop:
      drop_and_stop(rdram, npc);
      break;
    default:  // suspended, or a state without a handler
      break;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800EBC74, partner_walking_follow_player)

}  // namespace game
