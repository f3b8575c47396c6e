// The player's vertical motion: a small polynomial integrator (the speed and three
// higher-order terms) loaded at a jump or a fall, the per-frame jump and fall steps, the
// floor test of a vertical move, the landing, the ceiling test and the timed forced move.

#include <cmath>

#include "audio_engine/audio_engine.h"
#include "boot_core/trigonometry.h"
#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/collision.h"
#include "game_data/collision_probes.h"
#include "game_data/entities.h"
#include "game_data/partner_action.h"
#include "game_data/player_frame.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "player_movement/player_actions.h"
#include "player_movement/player_physics.h"

namespace game {

namespace {

// The divisor is a double, so the slowed sums are formed in double precision and narrowed once per
// term. Making it a float could change the rounding of the path.
constexpr double kSlowdownStep = 1.7;
// These are compared with the low byte of a collider's flags in player_handle_floor_collider_type;
// a byte outside 1 to 5 is treated there as ordinary floor.
constexpr int32_t kSurfaceLanding1 = 1, kSurfaceHazardA = 2, kSurfaceHazardB = 3, kSurfaceLanding4 = 4,
                  kSurfaceSlide = 5;

bool slowed(PlayerRecord player) { return (player.flags() & PlayerRecord::kEncounterSlowdown) != 0; }

// v0 is the height gained per step, v1 is added to v0, v2 to v1 and v3 to v2. The values go in as
// they are, with no scaling for the encounter slowdown.
void set_integrator(PlayerRecord player, float v0, float v1, float v2, float v3) {
  player.jump_v0() = v0;
  player.jump_v1() = v1;
  player.jump_v2() = v2;
  player.jump_v3() = v3;
}

// The start of a fall at the top of a rise: the fall integrator, one step, falling.
void begin_fall(guest::Rdram rdram) {
  // The height is noted before the fall moves the player. One step is taken at once, so jump_v0
  // already holds the first fall speed when the caller goes on; pos_y is left to the caller.
  call::player_record_fall_start(rdram);
  call::player_init_jump_integrator(rdram);
  call::phys_step_vertical(rdram);
  call::player_change_action(rdram, kActionFalling);
}

// A launch moves the player on while it is still near the entity it left.
void launch_drift(guest::Rdram rdram, PlayerRecord player) {
  // The drift ends once the player is more than 22 units from the launch target in the x and z
  // plane. Up to that distance it adds 5 units per call along the facing heading, writing straight
  // into the player's position.
  if (call::planar_distance(rdram, data::launch_target_x(rdram), data::launch_target_z(rdram), player.pos_x(),
                            player.pos_z()) <= 22.0f)
    call::move_point_by_heading(rdram, player.pos_x().address(), player.pos_z().address(), 5.0f,
                                player.facing_heading());
}

// The sign test must come before the bit test, because -1 has all its bits set and would pass for
// an entity.
bool entity_of_type(guest::Rdram rdram, int32_t collider, int32_t type) {
  return collider >= 0 && (collider & kEntityColliderBit) != 0 && call::entity_type_of(rdram, collider) == type;
}

}  // namespace

// The terms are advanced from the highest down, so each sum uses the value just updated. The
// launch terms 10, -5, 1.5, -0.3 become 6.2, -3.8, 1.2, -0.3 after one step; v0 then goes to 3.3,
// 1.0 and -1.0, so the fourth step ends the rise. Position is not touched here.
float phys_step_vertical(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  if (slowed(player)) {
    // Under the slowdown each added term is divided by 1.7 while the running term is not, so the
    // speed changes more slowly but does not shrink by itself.
    player.jump_v2() = static_cast<float>(player.jump_v2() + player.jump_v3() / kSlowdownStep);
    player.jump_v1() = static_cast<float>(player.jump_v1() + player.jump_v2() / kSlowdownStep);
    player.jump_v0() = static_cast<float>(player.jump_v0() + player.jump_v1() / kSlowdownStep);
  } else {
    player.jump_v2() = player.jump_v2() + player.jump_v3();
    player.jump_v1() = player.jump_v1() + player.jump_v2();
    player.jump_v0() = player.jump_v0() + player.jump_v1();
  }
  return player.jump_v0();
}
GUEST_FUNCTION(guest::kSection1, 0x800E3448, phys_step_vertical)

float player_integrate_vertical(guest::Rdram rdram) {
  // The step is taken even when the hold check answers 1; just the distance handed back becomes
  // zero. The speed therefore keeps developing while the player stays at the same height.
  const float d = call::phys_step_vertical(rdram);
  return call::player_hold_mode_check(rdram) == 1 ? 0.0f : d;
}
GUEST_FUNCTION(guest::kSection1, 0x800E34D8, player_integrate_vertical)

void player_init_jump_integrator(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const bool slow = slowed(player);
  for (int32_t i = 0; i < 4; ++i) {
    // The four table entries go to consecutive floats at 0x70, 0x74, 0x78 and 0x7C of the player
    // record. In the slowdown a fall starts from a twelfth of its terms, while a jump starts from
    // half of them.
    const float v = data::fall_coef_table(rdram, i);
    player.field<float>(0x70 + 4 * static_cast<uint32_t>(i)) = slow ? static_cast<float>(v / 12.0) : v;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E306C, player_init_jump_integrator)

void phys_init_integrator_for_current_state(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // Jump-like states load the jump table and a launch loads fixed terms. Other states keep what
  // the integrator holds, so a state that needs fresh terms must be listed here or set them
  // itself.
  switch (player.action_state()) {
    case kActionJumping:
    case kActionSpinJump:
    case kActionSpinJumpImpact:
    case kActionTornadoJump:
    case kActionTornadoJumpImpact:
    case kActionHazardKnockback:
    case kActionHitHazardFloor: {
      const bool slow = slowed(player);
      for (int32_t i = 0; i < 4; ++i) {
        const float v = data::jump_coef_table(rdram, i);
        player.field<float>(0x70 + 4 * static_cast<uint32_t>(i)) = slow ? static_cast<float>(v * 0.5) : v;
      }
      break;
    }
    case kActionLaunched:
      // The launch terms are the same with and without the encounter slowdown; in that case just
      // the stepping differs.
      set_integrator(player, 10.0f, -5.0f, 1.5f, -0.3f);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E2F60, phys_init_integrator_for_current_state)

void player_record_fall_start(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  player.fall_start_y() = player.pos_y().get();
}
GUEST_FUNCTION(guest::kSection1, 0x800E26B0, player_record_fall_start)

void phys_update_jump(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // With air_frames still zero the switch is skipped and the common step below runs, so letting go
  // of A cannot cut the jump short before the first airborne frame has been counted.
  if (player.air_frames() != 0) {
    switch (player.action_state()) {
      case kActionBounce:
        call::phys_step_vertical(rdram);
        // The bounce moves the player before testing the speed, so the step that reaches zero or
        // less is still applied. The fall speed prepared below is not added in this call.
        player.pos_y() += player.jump_v0();
        if (player.jump_v0() <= 0.0f) {
          call::player_record_fall_start(rdram);
          if (call::encounter_blocks_actions(rdram) != 0)
            set_integrator(player, 0.154343f, -0.35008f, 0.0f, 0.0f);
          else
            call::player_init_jump_integrator(rdram);
          call::phys_step_vertical(rdram);
          call::player_change_action(rdram, kActionFalling);
        }
        return;
      case kActionJumpReleased:
        // A released jump leaves the integrator and loses 4.5 of speed per frame. From a speed of
        // 8 it rises by 3.5, then moves by -1, and that second frame starts the fall.
        player.jump_v0() = static_cast<float>(player.jump_v0() - 4.5);
        player.pos_y() += player.jump_v0();
        if (player.jump_v0() <= 0.0f)
          begin_fall(rdram);
        return;
      case kActionRiseToHeight:
        call::phys_update_rise_to_height(rdram);
        return;
      case kActionLaunched:
        call::phys_update_launch(rdram);
        return;
      case kActionHazardKnockback:
      case kActionHitHazardFloor:
        // The hazard states get no height change from this function once they are airborne.
        return;
      default:
        // The remaining jump states end up here. Letting go of A changes the action and takes one
        // step, then the break leads on to the common step below, so this frame advances the
        // integrator twice and moves the player once.
        if ((player.buttons_held() & kButtonA) == 0) {
          call::player_record_fall_start(rdram);
          call::player_change_action(rdram, kActionJumpReleased);
          call::phys_step_vertical(rdram);
          if (slowed(player)) {
            // Under the slowdown the three higher terms are halved after the first step, and the
            // speed itself is kept.
            player.jump_v1() = static_cast<float>(player.jump_v1() * 0.5);
            player.jump_v2() = static_cast<float>(player.jump_v2() * 0.5);
            player.jump_v3() = static_cast<float>(player.jump_v3() * 0.5);
          }
        }
        break;
    }
  }
  call::phys_step_vertical(rdram);
  // When the rise ends here, begin_fall replaces jump_v0 by the first fall speed, and that speed
  // is what gets added to the height below.
  if (player.jump_v0() <= 0.0f)
    begin_fall(rdram);
  // Just the upper side is limited, after the step and before the move. A large downward speed
  // passes unchanged.
  if (player.jump_v0() > player.max_vertical_speed())
    player.jump_v0() = player.max_vertical_speed().get();
  player.pos_y() += player.jump_v0();
}
GUEST_FUNCTION(guest::kSection1, 0x800E2D18, phys_update_jump)

void phys_update_rise_to_height(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // In this action jump_v2 and jump_v3 are not integrator terms: together they give a height to
  // rise to, and jump_v3 alone is the level the pull is measured from. Running phys_step_vertical
  // in this state would spoil both.
  const float height = player.jump_v2() + player.jump_v3();
  const float y = player.pos_y();
  bool over;
  if (height > y) {
    // The change of speed grows with the distance from jump_v3: 77.7 above it gives -0.1. Past
    // either limit from the data tables a fixed value, -0.47 or 0.001, takes the place of the
    // computed one.
    float a = static_cast<float>((player.jump_v3() - y) / 777.0);
    if (data::rise_step_lower(rdram) > static_cast<double>(a))
      a = -0.47f;
    if (static_cast<double>(a) > data::rise_step_upper(rdram))
      a = 0.001f;
    player.jump_v0() += a;
    player.pos_y() = y + player.jump_v0();
    over = player.jump_v0() <= 0.0f;
  } else {
    // From the target height on, the speed changes by one fixed amount per frame, however far the
    // player has gone past it.
    player.jump_v0() = static_cast<float>(player.jump_v0() + data::rise_fall_step(rdram));
    over = player.jump_v0() <= 0.0f;
    player.pos_y() = y + player.jump_v0();
  }
  if (!over)
    return;
  call::player_record_fall_start(rdram);
  // These fall terms are set directly and no step is taken, unlike in begin_fall, so the first
  // fall step still starts from 0.1143.
  set_integrator(player, 0.1143f, -0.2871f, -0.1823f, 0.01152f);
  call::player_change_action(rdram, kActionFalling);
}
GUEST_FUNCTION(guest::kSection1, 0x800E2BB0, phys_update_rise_to_height)

void phys_update_launch(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // The first update of a new launch restarts its substates. Clearing the flag here keeps the next
  // update from starting over again.
  if ((player.flags() & PlayerRecord::kActionChanged) != 0) {
    player.flags() &= ~PlayerRecord::kActionChanged;
    player.action_substate() = 0;
  }
  switch (player.action_substate()) {
    case 0:
      launch_drift(rdram, player);
      call::phys_step_vertical(rdram);
      // At the top the fall terms are loaded and stepped once, and the first fall speed is still
      // applied to the height below. Substate 1 then reaches the default case, which moves
      // nothing.
      if (player.jump_v0() <= 0.0f) {
        call::player_record_fall_start(rdram);
        call::player_init_jump_integrator(rdram);
        call::phys_step_vertical(rdram);
        player.action_substate() = 1;
      }
      if (player.jump_v0() > player.max_vertical_speed())
        player.jump_v0() = player.max_vertical_speed().get();
      player.pos_y() += player.jump_v0();
      break;
    case 2: {
      launch_drift(rdram, player);
      guest::Frame frame(rdram);
      // The collider is handed back through guest memory, so a small frame holds the slot for the
      // length of this case.
      const guest::addr_t collider = frame.bytes(4);
      const float d = call::player_integrate_vertical(rdram);
      const float y = call::player_test_vertical_move(rdram, d, collider);
      const int32_t c = guest::load<int32_t>(rdram, collider);
      call::player_handle_floor_collider_type(rdram, c);
      // The tested height is written after the floor handler has run, so it replaces a height that
      // handler may have set.
      player.pos_y() = y;
      // A floor ends the launch. The animation is chosen and the input lock is released before
      // player_land, which picks the next action from the state it then finds.
      if (c >= 0) {
        call::player_set_anim(rdram, (player.flags2() & PlayerRecord::kCarryPoseA) != 0 ? 0x6000Bu : 0x10009u);
        call::player_end_input_lock(rdram);
        call::player_land(rdram);
      }
      break;
    }
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E29C8, phys_update_launch)

void player_update_fall(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  // A launch and a bounce take their vertical step in phys_update_jump. Without this return they
  // could be stepped and moved a second time in the same frame.
  if (player.action_state() == kActionLaunched || player.action_state() == kActionBounce)
    return;
  guest::Frame frame(rdram);
  const guest::addr_t collider = frame.bytes(4);
  const float d = call::player_integrate_vertical(rdram);
  // The height is stored before the floor handler runs, so a landing sees the player already on
  // the floor. With no floor the collider is negative and the handler returns at once.
  player.pos_y() = call::player_test_vertical_move(rdram, d, collider);
  call::player_handle_floor_collider_type(rdram, guest::load<int32_t>(rdram, collider));
}
GUEST_FUNCTION(guest::kSection1, 0x800E3100, player_update_fall)

float player_test_vertical_move(guest::Rdram rdram, float dy, guest::addr_t collider) {
  const PlayerRecord player = player_record(rdram);
  const PlayerContactRecord contact = player_contact(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(4 * 8);
  // The ray starts at half the body height and reaches that half plus the size of the move, so it
  // ends exactly at the foot of a downward move. At y 100 with height 40 and dy -6 it starts at
  // 120, is 26 long and ends at 94.
  const float half = static_cast<float>(player.collision_height()) * 0.5f;
  guest::store<float>(rdram, out, player.pos_x());
  guest::store<float>(rdram, out + 4, player.pos_y() + half);
  guest::store<float>(rdram, out + 8, player.pos_z());
  guest::store<float>(rdram, out + 12, std::fabs(dy) + half);
  const int32_t c = call::player_probe_floor_facing(rdram, player, out, out + 4, out + 8, out + 12, out + 16, out + 20,
                                                    out + 24, out + 28);
  guest::store<int32_t>(rdram, collider, c);
  if (c < 0) {
    // An upward or zero move is refused while a ceiling is recorded. In the ordinary path
    // player_check_ceiling runs after the fall step, so the value read here comes from an earlier
    // test. A downward move ignores it.
    if (dy >= 0.0f && contact.ceiling_collider() >= 0)
      return player.pos_y();
    return player.pos_y() + dy;
  }
  // A floor within the ray overrides the requested move: the returned height is that of the hit,
  // not pos_y + dy. The takeoff collider is dropped because the player has a floor again.
  contact.floor_collider() = static_cast<int16_t>(c);
  contact.takeoff_collider() = -1;
  return guest::load<float>(rdram, out + 4);
}
GUEST_FUNCTION(guest::kSection1, 0x800E3514, player_test_vertical_move)

void player_handle_floor_collider_type(guest::Rdram rdram, int32_t collider) {
  if (collider < 0)
    return;
  const PlayerRecord player = player_record(rdram);
  // The low byte alone holds the surface type, so the other flag bits must not take part in the
  // comparison.
  const int32_t type = static_cast<int32_t>(call::collider_flags_of(rdram, collider) & 0xFF);
  switch (type) {
    case kSurfaceLanding1:
    case kSurfaceLanding4:
    case kSurfaceSlide:
      // These surfaces set the landing action without calling player_land, so the clearing of
      // flags and air frames done there does not happen here.
      call::player_change_action(rdram, kActionLanding);
      return;
    case kSurfaceHazardA:
    case kSurfaceHazardB: {
      // This looks at the top and bottom bytes of the record's first word, 1 and 9, whatever the
      // two bytes between them hold. When both match, the hazard has no effect on the player.
      if ((guest::load<uint32_t>(rdram, partner_action.address) & 0xFF0000FFu) == 0x01000009u)
        return;
      // A blinking player gets a separate action and hazard_kind stays as it was, so no second hit
      // begins while the blink timer runs.
      if (player.blink_timer() != 0) {
        call::player_change_action(rdram, kActionHazardWhileBlinking);
        return;
      }
      // Surface 2 is matched against the knockback state and surface 3 against the hazard floor
      // state; a match returns early so the action is not started over. The stored kind is 2 for
      // surface 2 and 1 for surface 3.
      const int32_t already = type == kSurfaceHazardA ? kActionHazardKnockback : kActionHitHazardFloor;
      if (player.action_state() == already)
        return;
      player.hazard_kind() = type == kSurfaceHazardA ? 2 : 1;
      call::player_change_action(rdram, kActionHitHazardFloor);
      return;
    }
    default:
      call::player_land(rdram);
      return;
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E315C, player_handle_floor_collider_type)

void player_land(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const PlayerContactRecord contact = player_contact(rdram);
  // The mask clears bits 0x2, 0x4, 0x8 and 0x800000 together and leaves the other flags as they
  // are.
  player.flags() &= ~0x80000Eu;
  // Zeroing the air frames also restarts the fallout count in update_player and marks the next
  // jump frame as a first one.
  player.air_frames() = 0;
  player.apex_air_frames() = 0;
  player.land_x() = player.pos_x().get();
  player.land_z() = player.pos_z().get();
  call::sound_play_near_player(rdram, 0x148, 0);
  const int32_t floor = contact.floor_collider();
  // Just a floor of the world adjusts the camera. An entity has the bit set, and so does -1, since
  // all its bits are set.
  if ((floor & kEntityColliderBit) == 0)
    call::phys_adjust_cam_on_landing(rdram);
  contact.takeoff_collider() = -1;
  if (entity_of_type(rdram, floor, 7) || entity_of_type(rdram, floor, 8)) {
    const Entity entity = call::entity_lookup(rdram, floor);
    // The entity is told of the landing by bit 1 of its byte at 0x06, before the player's own
    // reaction is chosen.
    entity.field<uint8_t>(0x06) |= 0x1;
    const int32_t state = player.action_state();
    // The range test needs the spin and tornado jump actions to stay next to each other in
    // numbering. Those jumps keep their action, with the input locked and substate 11, while
    // others are launched.
    if (state >= kActionSpinJump && state <= kActionTornadoJumpImpact) {
      call::player_begin_input_lock(rdram);
      player.action_substate() = 11;
    } else {
      call::player_change_action(rdram, kActionLaunched);
    }
    return;
  }
  // The timed move is tested before the launch and the stick, so a forced run goes on across a
  // landing whatever the player holds.
  if ((player.flags() & PlayerRecord::kTimedMove) != 0) {
    call::player_change_action(rdram, kActionRunning);
    return;
  }
  if (player.action_state() == kActionLaunched) {
    call::player_change_action(rdram, kActionLaunchLanding);
    return;
  }
  guest::Frame frame(rdram);
  const guest::addr_t heading = frame.bytes(4), magnitude = frame.bytes(4);
  call::player_get_stick_heading(rdram, heading, magnitude);
  // A stick that is held turns the player and goes straight into walking or running, which skips
  // the landing action. With a centred stick a step down gets its own landing.
  if (guest::load<float>(rdram, magnitude) != 0.0f) {
    player.facing_heading() = guest::load<float>(rdram, heading);
    call::player_start_walk_or_run(rdram);
  } else {
    call::player_change_action(rdram,
                               player.action_state() == kActionSteppingDown ? kActionStepLanding : kActionLanding);
  }
}
GUEST_FUNCTION(guest::kSection1, 0x800E3278, player_land)

int32_t player_check_ceiling(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const PlayerContactRecord contact = player_contact(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t point = frame.bytes(16), stick = frame.bytes(8);
  // The ray starts at the middle of the body and its length slot first holds the other half, so it
  // covers the body up to its top. The ceiling test writes the distance of its hit back into the
  // same slot.
  const float half = static_cast<float>(player.collision_height()) * 0.5f;
  guest::store<float>(rdram, point, player.pos_x());
  guest::store<float>(rdram, point + 4, player.pos_y() + half);
  guest::store<float>(rdram, point + 8, player.pos_z());
  guest::store<float>(rdram, point + 12, half);
  call::player_get_stick_heading(rdram, stick, stick + 4);
  // With the stick centred there is no move heading to use, so the rays are turned by the sprite's
  // rotation relative to the camera.
  const float heading = guest::load<float>(rdram, stick + 4) != 0.0f
                            ? player.facing_heading().get()
                            : player.sprite_rotation() - 90.0f + cameras(rdram, data::current_camera_id(rdram)).yaw();
  const int32_t c =
      call::player_test_ceiling_four_rays(rdram, player, point, point + 4, point + 8, point + 12, heading);
  // The result is stored on a miss as well, so the -1 frees the upward move in
  // player_test_vertical_move.
  contact.ceiling_collider() = static_cast<int16_t>(c);
  const int32_t state = player.action_state();
  // The player is stopped only when airborne without a floor, not falling or stepping down, and
  // with the hit no farther than this frame's speed plus half the body.
  if (c >= 0 && state != kActionFalling && state != kActionSteppingDown && contact.floor_collider() < 0 &&
      guest::load<float>(rdram, point + 12) <= std::fabs(player.jump_v0() + half)) {
    // The player is hung below the ceiling by three fifths of the body height: a hit at 200 with
    // height 40 gives y 176. An entity of type 13 stops the rise without moving the player.
    if (!entity_of_type(rdram, c, 13))
      player.pos_y() =
          guest::load<float>(rdram, point + 4) - static_cast<float>(player.collision_height()) * 3.0f / 5.0f;
    // With zero terms the next step leaves the speed at 0, which phys_update_jump takes for the
    // top of an ordinary jump. Spin and tornado jumps keep their terms and go on.
    if (state != kActionTornadoJump && state != kActionSpinJump)
      set_integrator(player, 0.0f, 0.0f, 0.0f, 0.0f);
  }
  return c;
}
GUEST_FUNCTION(guest::kSection1, 0x800E27E0, player_check_ceiling)

void player_force_move(guest::Rdram rdram, int32_t frames, float heading, float speed) {
  const PlayerRecord player = player_record(rdram);
  player.flags() |= PlayerRecord::kTimedMove;
  player.move_heading() = heading;
  // The count is narrowed to 16 bits, so a request must stay within 32767 frames. update_player
  // counts it down and clears the flag set above.
  player.forced_move_frames() = static_cast<int16_t>(frames);
  player.speed() = speed;
  // A speed equal to the walking speed still walks. While a partner is ridden the heading and
  // speed are set but the action is left alone.
  if ((player.flags2() & PlayerRecord::kRidingPartner) == 0)
    call::player_change_action(rdram, speed > player.walk_speed() ? kActionRunning : kActionWalking);
}
GUEST_FUNCTION(guest::kSection1, 0x800E2778, player_force_move)

}  // namespace game
