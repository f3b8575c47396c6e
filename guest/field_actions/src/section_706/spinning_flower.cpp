// Action overlay 706: the ride on a spinning flower. The player hovers over the flower,
// bobbing and spinning up while it drifts to the centre and answers the stick; stepping
// off spins it down and drops it in a curve until it lands, while the launch button
// charges it, climbs it and flies it in a straight line to the flower's target, where
// it falls. The ride holds an action and an input lock, keeps the partner waiting, has
// the camera target follow and holds the game flag that keeps encounters away.

#include <cmath>

#include "../action_common.h"
#include "../camera_follow.h"
#include "../degree_trig.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/field_actions.h"
#include "calls/player_data.h"
#include "calls/player_movement.h"
#include "entity_kinds/block_content.h"
#include "entity_kinds/spinning_flower.h"
#include "field_actions/action_updates.h"
#include "game_data/collision.h"
#include "game_data/collision_probes.h"
#include "game_data/display_list.h"
#include "game_data/entities.h"

namespace game {

namespace {

// These values are stored in action_substate. Hover to drop-off, charge to climb and climb to
// flight are made by adding 1, so those neighbours must keep consecutive values.
enum FlowerPhase : int8_t {
  kHover = 1,
  kDropOff = 2,
  kCharge = 3,
  kClimb = 4,
  kFlight = 5,
  kShortClimb = 10,
  kEnd = 11,
};

constexpr uint32_t kLaunchButton = 0x2000;
constexpr uint32_t kRideAnim = 0x1002B, kLaunchAnim = 0x10007;
// The spin values are degrees per frame. A charge that starts at the hover maximum of 20 gains 2 a
// frame and reaches 45 in 13 frames, well within the 30 charge frames.
constexpr float kHoverSpinStep = 1.0f, kHoverSpinMax = 20.0f, kChargeSpinStep = 2.0f, kLaunchSpinMax = 45.0f;
constexpr float kBobStep = 8.0f, kBobHeight = 4.0f, kCentreRadius = 4.0f, kStickScale = 0.03125f, kMinStickStep = 0.1f;
constexpr int16_t kRiseFrames = 10, kLeaveFrames = 20, kChargeFrames = 30, kFlightFrames = 64, kShortClimbFrames = 20;
constexpr float kDropStartSpeed = 1.6f, kDriftStartSpeed = 3.0f, kDriftAngleOffset = 60.0f;
constexpr float kFlowerLiftStep = 2.0f, kFlowerMaxLift = 45.0f, kTargetReach = 40.0f;
constexpr int32_t kTargetHeightMargin = 30;
constexpr uint32_t kEntityIndexMask = 0x3FF;

// Either bit gives a nonzero result, which keeps the ride animation from being set on entry and
// the launch button from working during the hover.
uint32_t ride_suppressed(PlayerRecord player) {
  return player.flags2() & (PlayerRecord::kCarryPoseA | PlayerRecord::kPartnerRide);
}

void spin_by(guest::Rdram rdram, PlayerRecord player, float step, float max) {
  float spin = data::flower_spin(rdram) + step;
  if (spin >= max)
    spin = max;
  data::flower_spin(rdram) = spin;
  player.sprite_rotation() = call::wrap_angle_360(rdram, player.sprite_rotation() + spin);
}

// The height is set from the base, not added to, so a lasting rise has to go into
// flower_base_height. At 8 degrees a frame one bob takes 45 frames and swings 4 units to either
// side of the base.
void bob(guest::Rdram rdram, PlayerRecord player) {
  data::flower_bob_phase(rdram) += kBobStep;
  player.pos_y() =
      data::flower_base_height(rdram) +
      kBobHeight * actions::sine_of_degrees(rdram, call::wrap_angle_360(rdram, data::flower_bob_phase(rdram)));
}

// Draws the player toward the flower's centre, one unit a frame.
void orbit_placement(guest::Rdram rdram, PlayerRecord player) {
  // Callers check that flower_index is not negative before coming here. The bearing runs from the
  // flower to the player, so the player stays on the same line and only the distance shrinks: 10
  // becomes 9, while 4 or less is kept. The stored bearing is used again by drop_off.
  const Entity flower = call::entity_lookup(rdram, data::flower_index(rdram));
  const float ex = flower.pos().x(), ez = flower.pos().z();
  float d = call::planar_distance(rdram, ex, ez, player.pos_x(), player.pos_z());
  data::flower_orbit_angle(rdram) = call::angle_to_point(rdram, ex, ez, player.pos_x(), player.pos_z());
  if (d > kCentreRadius)
    d -= 1.0f;
  const actions::SinCos around = actions::sincos_of_degrees(rdram, data::flower_orbit_angle(rdram));
  player.pos_x() = ex + d * around.sine;
  player.pos_z() = ez - d * around.cosine;
}

// The lift is an angle whose sine sets the climb, which makes the rise start gently. With a scale
// of 4, the first frame at 2 degrees adds about 0.14 units, and the cap of 45 degrees, reached
// after 23 frames, adds about 2.83.
void raise_lift(guest::Rdram rdram, float climb_scale, PlayerRecord player) {
  float lift = data::flower_lift(rdram) + kFlowerLiftStep;
  if (lift > kFlowerMaxLift)
    lift = kFlowerMaxLift;
  data::flower_lift(rdram) = lift;
  player.pos_y() += climb_scale * actions::sine_of_degrees(rdram, lift);
}

void end_ride_flags(guest::Rdram rdram) {
  call::partner_resume_following(rdram);
  data::game_flags(rdram) &= ~kGameFlagKindHolds;
}

void hover(guest::Rdram rdram, PlayerRecord player) {
  spin_by(rdram, player, kHoverSpinStep, kHoverSpinMax);
  data::game_flags(rdram) |= kGameFlagKindHolds;
  // The base rises one unit a frame for the first ten frames. This comes before bob, which
  // computes the height from the base.
  if (player.action_timer() < kRiseFrames) {
    data::flower_base_height(rdram) += 1.0f;
    player.action_timer() += 1;
  }
  bob(rdram, player);
  if (data::flower_index(rdram) >= 0)
    orbit_placement(rdram, player);
  const actions::Stick stick = [&] {
    guest::Frame frame(rdram);
    const guest::addr_t out = frame.bytes(8);
    call::player_get_raw_stick_heading(rdram, out, out + 4);
    return actions::Stick{guest::load<float>(rdram, out), guest::load<float>(rdram, out + 4)};
  }();
  if (stick.magnitude != 0.0f) {
    // A magnitude of 64 gives a step of 2 units, more than the one unit a frame by which
    // orbit_placement pulls the player back, so a firm push can leave the flower.
    float step = stick.magnitude * kStickScale;
    if (step < data::flower_min_stick_step(rdram))
      step = kMinStickStep;
    const actions::SinCos push = actions::sincos_of_degrees(rdram, stick.angle);
    player.pos_x() += push.sine * step;
    player.pos_z() -= push.cosine * step;
  }
  actions::camera_target_to_player(rdram, player);
  const int32_t floor = call::spinning_flower_probe_floor(rdram);
  // The drop begins when the probe finds nothing, or finds a floor that is not an entity. The
  // dispatcher has already chosen hover for this update, so drop_off first runs in the next one.
  if (floor < 0 || (floor & kEntityColliderBit) == 0) {
    player.action_timer() = kLeaveFrames;
    data::flower_bob_phase(rdram) = 0.0f;
    data::flower_base_height(rdram) = player.pos_y().get();
    player.action_substate() += 1;
    data::flower_drop_speed(rdram) = kDropStartSpeed;
    player.flags() |= PlayerRecord::kNoInputMove;
  }
  // This comes after the floor test and assigns the phase outright, so a launch pressed in the
  // very frame the player steps off wins over the drop.
  if ((game_status(rdram).buttons_pressed(0) & kLaunchButton) != 0 && ride_suppressed(player) == 0) {
    call::player_set_anim_held(rdram, kLaunchAnim);
    player.action_substate() = kCharge;
    player.action_timer() = kChargeFrames;
    data::flower_lift(rdram) = 0.0f;
    player_contact(rdram).floor_collider() = -1;
    // Without a flower under the player at entry there is no command list to run.
    if (data::flower_index(rdram) >= 0)
      call::run_entity_commandlist(rdram, call::entity_lookup(rdram, data::flower_index(rdram)));
  }
}

// Returns true when the player has landed and the state has ended.
bool drop_off(guest::Rdram rdram, PlayerRecord player) {
  float spin = data::flower_spin(rdram) - 1.0f;
  data::game_flags(rdram) |= kGameFlagKindHolds;
  // The pose flag goes one frame after the spin reaches zero: from 20, twenty updates bring it to
  // 0 and the next one goes below and clears the flag. An earlier landing clears it too.
  if (spin < 0.0f) {
    spin = 0.0f;
    player.flags() &= ~PlayerRecord::kParasolPose;
  }
  data::flower_spin(rdram) = spin;
  player.sprite_rotation() = call::wrap_angle_360(rdram, player.sprite_rotation() + spin);
  // The drift heading lies 60 degrees before the last bearing from the flower to the player, so a
  // bearing of 90 gives 30. The bearing is not updated during the drop, so the direction stays
  // fixed and only the speed changes.
  const actions::SinCos drift = actions::sincos_of_degrees(rdram, data::flower_orbit_angle(rdram) - kDriftAngleOffset);
  data::flower_drift_speed(rdram) =
      static_cast<float>(data::flower_drift_speed(rdram) + data::flower_drift_accel(rdram));
  data::flower_step_x(rdram) = data::flower_drift_speed(rdram) * drift.sine;
  data::flower_step_z(rdram) = -drift.cosine * data::flower_drift_speed(rdram);
  // The drop speed is positive upward and starts at 1.6, with gravity taken off before each move.
  // The sideways move and the lateral probe are done before the vertical test, so the floor is
  // looked for at the new position.
  data::flower_drop_speed(rdram) =
      static_cast<float>(data::flower_drop_speed(rdram) - data::flower_drop_gravity(rdram));
  player.pos_x() += data::flower_step_x(rdram);
  player.pos_z() += data::flower_step_z(rdram);
  call::collision_lateral_probe_fan(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t collider = frame.bytes(4);
  player.pos_y() = call::player_test_vertical_move(rdram, data::flower_drop_speed(rdram), collider);
  actions::camera_target_to_player(rdram, player);
  if (guest::load<int32_t>(rdram, collider) < 0)
    return false;
  player.flags() &= ~PlayerRecord::kParasolPose;
  call::player_end_input_lock(rdram);
  call::player_end_action_lock(rdram);
  call::player_change_action(rdram, kActionLanding);
  end_ride_flags(rdram);
  // Returning true makes the caller stop there, so it does not dispatch on the substate after the
  // action has been changed to landing.
  return true;
}

// The flower's pull and the bob go on while the spin builds up. After 30 counted updates the timer
// is loaded again, because climb uses it when the target is near.
void charge(guest::Rdram rdram, PlayerRecord player) {
  if (data::flower_index(rdram) >= 0)
    orbit_placement(rdram, player);
  bob(rdram, player);
  actions::camera_target_to_player(rdram, player);
  if (player.action_timer() != 0) {
    spin_by(rdram, player, kChargeSpinStep, kLaunchSpinMax);
    player.action_timer() -= 1;
    return;
  }
  player.action_timer() = kChargeFrames;
  player.action_substate() += 1;
  call::phys_adjust_cam_on_landing(rdram);
}

void climb(guest::Rdram rdram, PlayerRecord player) {
  spin_by(rdram, player, kChargeSpinStep, kLaunchSpinMax);
  raise_lift(rdram, 4.0f, player);
  actions::camera_target_to_player(rdram, player);
  const SpinningFlowerTarget target = spinning_flower_target(rdram);
  const float tx = static_cast<float>(target.x().get()), tz = static_cast<float>(target.z().get());
  const float d = std::fabs(call::planar_distance(rdram, tx, tz, player.pos_x(), player.pos_z()));
  // Farther than 40 units away, the climb lasts until the player is more than 30 above the target,
  // so a target at 100 needs a height over 130. Within 40 units there is no flight: the timer runs
  // out and the short climb follows.
  if (d > kTargetReach) {
    if (!(player.pos_y() > static_cast<float>(target.y() + kTargetHeightMargin)))
      return;
    player.action_substate() += 1;
    data::flower_orbit_angle(rdram) = call::angle_to_point(rdram, player.pos_x(), player.pos_z(), tx, tz);
    const actions::SinCos heading = actions::sincos_of_degrees(rdram, data::flower_orbit_angle(rdram));
    // The factor is 1/64 and must match kFlightFrames, so that the steps add up to the whole
    // distance: 320 units give 5 a frame over 64 frames.
    data::flower_step_x(rdram) = static_cast<float>(static_cast<double>(d * heading.sine) * 0.015625);
    data::flower_step_z(rdram) = static_cast<float>(static_cast<double>(-heading.cosine * d) * 0.015625);
    player.action_timer() = kFlightFrames;
    return;
  }
  if (player.action_timer() != 0) {
    player.action_timer() -= 1;
  } else {
    player.action_substate() = kShortClimb;
    player.action_timer() = kShortClimbFrames;
  }
}

void flight(guest::Rdram rdram, PlayerRecord player) {
  player.sprite_rotation() = call::wrap_angle_360(rdram, player.sprite_rotation() + data::flower_spin(rdram));
  if (player.action_timer() != 0) {
    player.action_timer() -= 1;
    const float before = data::flower_lift(rdram);
    // The climb fades out as the angle falls by one degree a frame. Coming from 45, the first
    // flight frame uses 44 and adds about 1.39 units.
    data::flower_lift(rdram) = before - 1.0f;
    if (before < 0.0f)
      data::flower_lift(rdram) = 0.0f;
    player.pos_x() += data::flower_step_x(rdram);
    player.pos_z() += data::flower_step_z(rdram);
    player.pos_y() += 2.0f * actions::sine_of_degrees(rdram, data::flower_lift(rdram));
  } else {
    player.action_substate() = kEnd;
  }
  actions::camera_target_to_player(rdram, player);
}

// The player is still in the air here, so it is handed to the fall curve and not to the landing
// action that drop_off uses.
void end_ride(guest::Rdram rdram, PlayerRecord player) {
  call::player_end_action_lock(rdram);
  call::player_end_input_lock(rdram);
  player.flags() = (player.flags() & ~PlayerRecord::kParasolPose) | PlayerRecord::kNoInputMove;
  call::player_start_fall_curve(rdram);
  end_ride_flags(rdram);
}

void flower_entry(guest::Rdram rdram, PlayerRecord player) {
  player.flags() &= ~PlayerRecord::kActionChanged;
  data::game_flags(rdram) |= kGameFlagKindHolds;
  call::partner_set_follow_mode_40(rdram);
  player.action_substate() = kHover;
  player.action_timer() = 0;
  data::flower_spin(rdram) = 0.0f;
  data::flower_bob_phase(rdram) = 0.0f;
  data::flower_base_height(rdram) = player.pos_y().get();
  data::flower_drift_speed(rdram) = kDriftStartSpeed;
  call::player_begin_action_lock(rdram);
  call::player_begin_input_lock(rdram);
  player.flags() |= PlayerRecord::kParasolPose;
  const int32_t floor = player_contact(rdram).floor_collider();
  // The low ten bits of an entity collider are the entity's index. Any other floor, or none, gives
  // -1, which the later phases test before looking the flower up. It is saved now because the
  // launch resets floor_collider.
  data::flower_index(rdram) =
      floor >= 0 && (floor & kEntityColliderBit) != 0 ? static_cast<int32_t>(floor & kEntityIndexMask) : -1;
  if (ride_suppressed(player) == 0)
    call::player_set_anim(rdram, kRideAnim);
}

}  // namespace

void action_update_use_spinning_flower(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (actions::first_frame(player))
    flower_entry(rdram, player);
  if (player.action_substate() == kHover)
    hover(rdram, player);
  else if (player.action_substate() == kDropOff && drop_off(rdram, player))
    return;
  // The substate is read again after hover, so a launch made there runs its first charge step in
  // this same update. Hover and drop-off themselves match no case.
  switch (player.action_substate()) {
    case kCharge:
      charge(rdram, player);
      break;
    case kClimb:
      climb(rdram, player);
      break;
    case kFlight:
      flight(rdram, player);
      break;
    case kShortClimb:
      // The spin and the lift carry on from the climb and also advance in the update that ends the
      // ride, after the timer has reached 0.
      spin_by(rdram, player, kHoverSpinStep, kLaunchSpinMax);
      raise_lift(rdram, 3.0f, player);
      if (player.action_timer() != 0) {
        player.action_timer() -= 1;
        break;
      }
      end_ride(rdram, player);
      break;
    case kEnd:
      end_ride(rdram, player);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kSpinningFlowerSection, 0x802B60A4, action_update_use_spinning_flower)

int32_t spinning_flower_probe_floor(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(8 * 4);
  const int16_t height = player.collision_height();
  guest::store<float>(rdram, out, player.pos_x());
  // The probe starts at half the collision height above the player and is as long as the full
  // height: at y 100 with a height of 40 it starts at 120 with length 40. Only the frame slots are
  // written here, so the position is left to the caller.
  guest::store<float>(rdram, out + 4, static_cast<float>(player.pos_y() + static_cast<double>(height) * 0.5));
  guest::store<float>(rdram, out + 8, player.pos_z());
  guest::store<float>(rdram, out + 12, static_cast<float>(height));
  return call::player_probe_floor_facing(rdram, player, out, out + 4, out + 8, out + 12, out + 16, out + 20, out + 24,
                                         out + 28);
}
GUEST_FUNCTION(kSpinningFlowerSection, 0x802B6000, spinning_flower_probe_floor)

}  // namespace game
