// The partner's hops in and out of the player: the take-out hop from the middle of the
// player's body to the floor beside it, growing from nothing on the way, and the hop back
// into the player when the partner is put away, shrinking away; and the timed walk or
// flight to a point room code names.

#include "calls/game_states.h"
#include "calls/player_data.h"
#include "follow_motion.h"
#include "game_data/collision_probes.h"
#include "guest/resident_sections.h"
#include "partner_scripts.h"
#include "player_data/partner_follow.h"

namespace game {

namespace {

// The hop's own steps, kept in the follow state while the partner does not follow.
constexpr int16_t kHopSetUp = 0, kHopInFlight = 1, kHopLanded = 2;

// Both hops start here. The mask is overwritten, not saved, and it is the same 0x10000 that
// partner_emerge_step passes to its landing probe.
void hop_begin(NpcRecord npc) {
  npc.collision_mask() = 0x10000;
  npc.flags() |= kNpcNoPush;
}

void set_scale(NpcRecord npc, float scale) { npc.scale().set(scale, scale, scale); }

}  // namespace

// Only rewinds the step; all the geometry is worked out by the first partner_emerge_step call, so
// this must run before it. The step variable is shared with the put-away hop, so the two hops
// cannot run side by side.
void partner_emerge_begin(guest::Rdram rdram, NpcRecord npc) {
  hop_begin(npc);
  data::partner_follow_state(rdram) = kHopSetUp;
}
GUEST_FUNCTION(guest::kSection1, 0x800EECC4, partner_emerge_begin)

int32_t partner_emerge_step(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record(rdram);
  const PartnerAnimRow anims = partner_anims(rdram);
  // Returns 1 only from the landed step and 0 otherwise, so the caller repeats the call until it
  // sees 1. The step is not rewound on landing.
  switch (data::partner_follow_state(rdram).get()) {
    case kHopSetUp: {
      const float camera_yaw = current_camera_yaw(rdram);
      // The hop goes sideways as the camera sees it, on the side picked by the sprite's rotation.
      // With camera yaw 40, a rotation of 45 gives 130, and a rotation of 200 gives -50 before the
      // outer wrap.
      const float side = call::wrap_angle_360(rdram, call::wrap_angle_360(rdram, player.sprite_rotation()) < 180.0f
                                                         ? camera_yaw + 90.0f
                                                         : camera_yaw - 90.0f);
      npc.yaw() = side;
      const Vec3f target = npc.target();
      target.set(player.pos_x(), player.pos_y(), player.pos_z());
      // Moves the target's x and z in place through their guest addresses, so the player's
      // position has to be written there first.
      call::move_point_by_heading(rdram, target.x().address(), target.z().address(),
                                  static_cast<float>(player.collision_width()), side);
      if (current_partner_descriptor(rdram).is_flying() == 0) {
        // A walking partner lands beside the player only where a floor holds it.
        const GroundPoint ahead = moved_point(rdram, target.x(), target.z(), 2.0f, camera_yaw);
        // The probe starts one collision height above the target's y, at a point 2 units from the
        // target along the camera yaw, not at the target itself.
        const FloorHit floor = probe_floor(rdram, npc, 0x10000, ahead.x,
                                           target.y() + static_cast<float>(npc.collision_height()), ahead.z, 1000.0f);
        // A hit alone is not enough: a slippery floor or one more than 100 away also counts as no
        // floor. The target then falls back to the player's own x and z, and the hop goes straight
        // up and down.
        if (!floor.hit || slippery_collider(rdram, data::last_collider_hit(rdram)) || floor.distance > 100.0f) {
          target.x() = player.pos_x();
          target.z() = player.pos_z();
        }
      }
      npc.pos().set(player.pos_x(), player.pos_y() + static_cast<float>(player.collision_height() / 2), player.pos_z());
      npc.move_speed() = 4.0f;
      npc.jump_scale() = 1.2f;
      const float distance = call::planar_distance(rdram, player.pos_x(), player.pos_z(), target.x(), target.z());
      npc.jump_distance() = distance;
      // Replaces the sideways yaw set above, because the floor test may have moved the target
      // since.
      npc.yaw() = call::angle_to_point(rdram, player.pos_x(), player.pos_z(), target.x(), target.z());
      // The hop covers 4 units a frame but lasts at least 10 frames. A distance of 60 gives 15
      // frames at speed 4; a distance of 24 would give 6, so it becomes 10 frames at speed 2.4. A
      // distance of 0 gives 10 frames at speed 0.
      int32_t frames = static_cast<int32_t>(distance / 4.0f);
      if (frames < 10) {
        frames = 10;
        npc.move_speed() = distance / 10.0f;
      }
      npc.state_timer() = static_cast<int16_t>(frames);
      const float t = static_cast<float>(frames);
      // Launch speed from rise = v*t - g*t*t/2, solved for v. With the target 18 below the start
      // and 10 frames, (-18 + 60) / 10 = 4.2. The flight step lowers the speed before adding it,
      // so the real arc ends a little lower, and the landed step sets the exact height.
      npc.vertical_speed() = (target.y() - npc.pos().y() + 0.5f * npc.jump_scale() * t * t) / t;
      npc.animation() = anims.jump();
      data::partner_follow_state(rdram) = kHopInFlight;
      return 0;
    }
    case kHopInFlight: {
      // The floor is tested only while falling, before this frame's move, and no deeper than the
      // current fall speed. A hit ends the flight early; the landing work itself waits for the
      // next call.
      if (npc.vertical_speed() < 0.0f && call::npc_drop_to_floor(rdram, npc, std::fabs(npc.vertical_speed())) != 0) {
        data::partner_follow_state(rdram) = kHopLanded;
        return 0;
      }
      npc.vertical_speed() -= npc.jump_scale();
      npc.pos().y() += npc.vertical_speed();
      if (npc.vertical_speed() <= 0.0f)
        npc.animation() = anims.fall();
      call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
      call::npc_resolve_wall_contacts(rdram, npc);
      // Growth is tied to the last 10 counts of the timer: at 15 the scale is still 0, at 9 it is
      // 0.1 and at 0 it is 1.
      const int16_t left = std::min<int16_t>(npc.state_timer(), 10);
      set_scale(npc, static_cast<float>(10 - left) / 10.0f);
      npc.state_timer() -= 1;
      // The test is for below zero, so a timer of 10 gives 11 flight calls unless a floor ends the
      // hop sooner.
      if (npc.state_timer() < 0)
        data::partner_follow_state(rdram) = kHopLanded;
      return 0;
    }
    case kHopLanded: {
      const Vec3f target = npc.target();
      npc.pos().y() = target.y();
      // From here the target holds the spot where the partner really stopped. It keeps that
      // position while y is changed for the trail reset, and the partner is put back from it
      // afterwards.
      target.set(npc.pos().x(), npc.pos().y(), npc.pos().z());
      npc.vertical_speed() = 0.0f;
      set_scale(npc, 1.0f);
      // The trail lies under the partner at the player's height.
      npc.pos().y() = player.pos_y();
      call::partner_reset_follow_trail(rdram, npc);
      npc.pos().set(target.x(), target.y(), target.z());
      if ((npc.flags() & kNpcOnFloor) != 0 && current_partner_descriptor(rdram).is_flying() == 0)
        call::npc_surface_spawn_fx(rdram, npc, 2);
      return 1;
    }
    default:
      return 0;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800EECE8, partner_emerge_step)

void partner_put_away_init(guest::Rdram rdram, NpcRecord npc) {
  // Uses the same step variable as the emerge hop; partner_put_away_update then has to be called
  // until it returns 1.
  hop_begin(npc);
  data::partner_follow_state(rdram) = kHopSetUp;
}
GUEST_FUNCTION(guest::kSection1, 0x800EE994, partner_put_away_init)

int32_t partner_put_away_update(guest::Rdram rdram, NpcRecord npc) {
  const PartnerAnimRow anims = partner_anims(rdram);
  switch (data::partner_follow_state(rdram).get()) {
    case kHopSetUp: {
      const PlayerRecord player = player_record(rdram);
      // The hop moves y by its own arc, so the gravity flag is cleared before the flight starts.
      npc.flags() &= ~(kNpcGravity | kNpcNoDropToFloor);
      const Vec3f target = npc.target();
      target.set(player.pos_x(), player.pos_y() + static_cast<float>(player.collision_height() / 2), player.pos_z());
      // Has to be stored before the flight changes the position, as it records where the partner
      // stood.
      partner_saved_pos(rdram).set(npc.pos().x(), npc.pos().y(), npc.pos().z());
      npc.jump_scale() = 1.6f;
      npc.jump_distance() = npc_distance_to(rdram, npc, target.x(), target.z());
      npc.yaw() = npc_angle_to(rdram, npc, target.x(), target.z());
      // The time is fixed here and the speed follows from it, the reverse of the emerge hop: 60
      // units away gives 4 a frame.
      npc.state_timer() = 15;
      npc.move_speed() = npc.jump_distance() / 15.0f;
      // The same arc formula with fixed numbers: 0.5 * 1.6 * 15 * 15 is 180, so a level target
      // needs a launch speed of 12 and one 15 higher needs 13.
      npc.vertical_speed() = (target.y() - npc.pos().y() + 0.5f * 1.6f * 15.0f * 15.0f) / 15.0f;
      npc.animation() = anims.jump();
      call::npc_enable_motion_trail(rdram, npc);
      data::partner_follow_state(rdram) = kHopInFlight;
      return 0;
    }
    case kHopInFlight: {
      // Unlike the emerge hop, this flight tests neither floor nor walls; only the timer ends it.
      npc.vertical_speed() -= npc.jump_scale();
      npc.pos().y() += npc.vertical_speed();
      if (npc.vertical_speed() <= 0.0f)
        npc.animation() = anims.fall();
      call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
      // Full size until the timer drops below 10, then 0.9 at 9 and down to 0 on the last flight
      // frame. The landed step leaves the scale at 0.
      set_scale(npc, static_cast<float>(std::min<int16_t>(npc.state_timer(), 10)) / 10.0f);
      npc.state_timer() -= 1;
      if (npc.state_timer() < 0)
        data::partner_follow_state(rdram) = kHopLanded;
      return 0;
    }
    case kHopLanded:
      npc.vertical_speed() = 0.0f;
      npc.pos().y() = npc.target().y();
      npc.animation() = anims.land();
      // Pairs with the enable in the set-up step, so a hop cut short before this point keeps its
      // motion trail.
      call::npc_disable_motion_trail(rdram, npc);
      return 1;
    default:
      return 0;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800EE9B8, partner_put_away_update)

void partner_move_to_target_step(guest::Rdram rdram, NpcRecord npc, int32_t flying) {
  const PlayerRecord player = player_record(rdram);
  const PartnerAnimRow anims = partner_anims(rdram);
  // A handle onto the shared field, so assigning to it changes guest memory and the step lasts
  // between calls. It has to be 0 for a new move to begin.
  const guest::Field<int16_t> step = data::partner_move_step(rdram);
  const auto animation_by_speed = [&] {
    npc.animation() = data::partner_move_speed(rdram) >= 4.0f ? anims.walk() : anims.slow_walk();
  };
  if (step == 0) {
    const Vec3f target = npc.target();
    target.set(static_cast<float>(data::partner_target_x(rdram).get()), player.pos_y(),
               static_cast<float>(data::partner_target_z(rdram).get()));
    step = 1;
    const float heading = npc_angle_to(rdram, npc, target.x(), target.z());
    data::partner_move_yaw(rdram) = heading;
    npc.yaw() = heading;
    // Pushes the target 5 units past the named point, along the heading already taken. A point 85
    // away becomes 90, which over 18 frames is speed 5 and the walk animation; 49 becomes 54,
    // speed 3 and the slow walk.
    call::move_point_by_heading(rdram, target.x().address(), target.z().address(), 5.0f, heading);
    data::partner_move_frames(rdram) = 18;
    const float speed = npc_distance_to(rdram, npc, target.x(), target.z()) / 18.0f;
    data::partner_move_speed(rdram) = speed;
    npc.move_speed() = speed;
    animation_by_speed();
  }
  // The set-up falls through to here, so the first frame of movement happens in the same call.
  // Once the step is past 1 the function does nothing.
  if (step != 1)
    return;
  // Reached on the call after the 18th move. It moves the step on to 2, which marks the move as
  // done.
  if (data::partner_move_frames(rdram) == 0) {
    npc.flags() &= ~kNpcNoWallCollision;
    step += 1;
    npc.animation() = anims.idle();
    return;
  }
  data::partner_move_frames(rdram) -= 1;
  if (flying == 0) {
    if ((npc.flags() & kNpcOnFloor) == 0)
      npc.pos().y() = player.pos_y();
    if (npc.vertical_speed() != 0.0f) {
      npc.vertical_speed() -= npc.jump_scale();
      npc.pos().y() += npc.vertical_speed();
      if (npc.vertical_speed() <= 0.0f) {
        npc.animation() = anims.fall();
        // The probe starts at the top of the body and reaches one frame's fall below the feet, so
        // a floor the partner would pass through this frame is still found.
        const float fall = std::fabs(npc.vertical_speed());
        const float h = static_cast<float>(npc.collision_height());
        const FloorHit floor =
            probe_floor(rdram, npc, npc.collision_mask(), npc.pos().x(), npc.pos().y() + h, npc.pos().z(), fall + h);
        if (floor.hit && floor.distance <= fall + 22.0f) {
          animation_by_speed();
          // With the vertical speed at zero the fall block is skipped on later frames.
          npc.jump_scale() = 0.0f;
          npc.vertical_speed() = 0.0f;
          npc.pos().y() = floor.y;
          npc.flags() &= ~0x800u;
        }
      }
    }
    // Speed and yaw are reloaded from the stored move every frame, so changes made to the record
    // in between do not bend the path.
    npc.move_speed() = data::partner_move_speed(rdram);
    npc.yaw() = data::partner_move_yaw(rdram);
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
    animation_by_speed();
    call::npc_resolve_wall_contacts(rdram, npc);
  } else {
    // Halves the height gap to the player each frame until it is 5 or less: 40, 20, 10, 5, then it
    // stays.
    if (std::fabs(npc.pos().y() - player.pos_y()) > 5.0f)
      npc.pos().y() += (player.pos_y() - npc.pos().y()) * 0.5f;
    npc.move_speed() = data::partner_move_speed(rdram);
    npc.yaw() = data::partner_move_yaw(rdram);
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  }
  call::npc_surface_spawn_fx(rdram, npc, npc.move_speed() >= 4.0f ? 1 : 0);
}
GUEST_FUNCTION(guest::kSection1, 0x800EF82C, partner_move_to_target_step)

}  // namespace game
