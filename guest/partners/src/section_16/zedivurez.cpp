// Partner overlay of zedivurez, a flying partner: the common members with the flying
// follow and the entity whirl, and the carry, its ability: it swoops to the player,
// lifts it for 20 frames and carries it forward through the air until the pair has
// gone 100 units or meets a wall, a ceiling, a hazard or the player's own input.

#include "partners/zedivurez.h"

#include <cmath>

#include "../overlay_shape.h"
#include "audio_engine/audio_engine.h"
#include "calls/audio_engine.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/partners.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/collision_probes.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "player_movement/player_actions.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using partners::is_hazard_surface;
using partners::kMaskMapOnly;
using partners::kPartnerNpcId;

// Passed to the shared whirl code by the update and end-whirl functions below; the carry does not
// read it.
constexpr partners::OverlayShape kZedivurez{partners::Follow::kFlying, 4, data::zedivurez_whirl_record.address,
                                            data::zedivurez_whirl_step_increment.address};

constexpr int32_t kPartnerId = 4;
constexpr int32_t kWingSound = 0x2009;
// 0xC004 is the bits 0x8000, 0x4000 and 0x0004 together, so kJumpButton is one of the end buttons
// and has to stay in the mask for the jump to be reachable.
constexpr uint32_t kEndButtons = 0xC004, kJumpButton = 0x8000;
constexpr uint32_t kPlayerHazard = 0x800, kPlayerFallen = 0x800000;
// These two are tested against the player's flags2 word, while the two above belong to flags; the
// same bit means something else in the other word.
constexpr uint32_t kPlayer2Refuses = 0x100000, kPlayer2StopsCarry = 0x8000;
constexpr uint32_t kNpcAbilityBlocked = 0x4000;
constexpr uint16_t kCameraHold = 0x0001, kCameraLanding = 0x0002;
// How far the partner's position is kept above the player's. The swoop aims for it, and the floor
// and ceiling corrections restore it.
constexpr float kCarryHeight = 32.0f;
constexpr int32_t kLiftFrames = 20;

// Which the carry cares about: the locks it took, where it is and its timer.
struct Carry {
  // Built afresh on each call of the ability, so nothing may be kept in the struct itself. The
  // fields are handles on guest memory, which is why helpers taking a const Carry& can still
  // assign c.s and c.t and find the values on the next call.
  guest::Rdram rdram;
  ScriptInstance script;
  NpcRecord npc;
  PlayerRecord player;
  guest::Field<int32_t> s, t;  // the ability state and timer words

  // The input lock count last noted as acceptable; a higher count later means that something else
  // has locked the player since.
  guest::Field<uint32_t> seen_locks() const { return script.scratch(2); }
};

// The player's action can be changed from outside while the partner holds it, so swoop, lift and
// carry each ask this before they move the pair, and give up with the fall end.
bool player_knocked(PlayerRecord player) {
  const int8_t action = player.action_state();
  return action == kActionHazardKnockback || action == kActionHazardWhileBlinking || action == kActionHitHazardFloor;
}

// Every sixth frame the wings beat.
void beat_wings(guest::Rdram rdram) {
  // Tied to the global step counter, not to the ability's timer, so the first beat after a state
  // begins can come up to five frames late. The swoop starts one sound itself as it hands over to
  // the lift.
  if (game_status(rdram).step_counter() % 6 == 0)
    call::sound_start_at_npc(rdram, kWingSound, 0, kPartnerNpcId);
}

// The end a press of the partner's buttons asks for: the jump with 0x8000, else the fall.
bool buttons_end(const Carry& c) {
  // When both kinds of button are pressed the jump wins: 0xC000 gives kZedivurezEndJump, 0x0004
  // alone gives kZedivurezEndFall. Callers must return on true, or later steps would still move
  // the pair.
  const uint32_t pressed = partner_action(c.rdram).pressed_buttons();
  if ((pressed & kEndButtons) == 0)
    return false;
  c.s = (pressed & kJumpButton) != 0 ? kZedivurezEndJump : kZedivurezEndFall;
  return true;
}

// Sets the end state but releases nothing; finish does that later in the same call of the ability.
// Callers return straight after it so that no further step moves the pair or overwrites the state.
void fall_off(const Carry& c) {
  call::player_set_anim(c.rdram, 0x10002);
  c.s = kZedivurezEndFall;
}

void set_camera_target(guest::Rdram rdram, PlayerRecord player) {
  cameras(rdram, 0).focus().set(player.pos_x(), player.pos_y(), player.pos_z());
}

// The upward ray from the middle of the partner: true on a hit nearer than half its
// height, with the hit's height in `hit_y`.
bool ceiling_close(guest::Rdram rdram, NpcRecord npc, float& hit_y) {
  // The ray starts at half height and is half a height long, so it ends at the partner's top. With
  // the height of 37 set at init, half is 18.5, and a hit at length 10 lies 28.5 above the
  // partner's position. A hit at exactly 18.5 does not count.
  const float half = static_cast<float>(npc.collision_height()) * 0.5f;
  partners::ProbePoint probe(rdram, npc.pos().x(), npc.pos().y() + half, npc.pos().z(), half);
  if (call::collision_ray_test(rdram, kMaskMapOnly, probe.x_at, probe.y_at, probe.z_at, probe.length_at) == 0 ||
      !(probe.length() < half))
    return false;
  hit_y = probe.y();
  return true;
}

// The floor under the player from half its height; on a hit the player eases a quarter
// of the way down to it, and the floor's collider is in `collider`.
bool ease_to_floor(const Carry& c, int32_t& collider) {
  const float half = static_cast<float>(c.player.collision_height()) * 0.5f;
  partners::ProbePoint probe(c.rdram, c.player.pos_x(), c.player.pos_y() + half, c.player.pos_z(), half);
  if (call::test_floor_three_rays(c.rdram, kMaskMapOnly, probe.x_at, probe.y_at, probe.z_at, probe.length_at,
                                  c.npc.yaw(), static_cast<float>(c.npc.collision_diameter())) == 0)
    return false;
  collider = data::last_collider_hit(c.rdram);
  // Closes a quarter of the gap on each call, in whichever direction the floor lies: with the
  // player at 10 and the floor at 14, the player goes to 11, then 11.75. This smooths steps and
  // slopes instead of snapping to them.
  c.player.pos_y() += (probe.y() - c.player.pos_y()) * 0.25f;
  return true;
}

// The wall test of a mover of the given size from (x, y, z) along the partner's heading;
// the result and the corrected x and z.
struct WallTest {
  // Zero is a free path. The carry ends on anything else, while the lift acts on its push only
  // from 2 upward, so a result of 1 is treated differently by the two.
  int32_t result;
  float x, z;
};
WallTest test_wall(guest::Rdram rdram, float x, float y, float z, float speed, float yaw, float height, float width) {
  partners::ProbePoint probe(rdram, x, y, z);
  // The test writes the corrected position back into the probe, so it must run before x and z are
  // read for the return value.
  const int32_t result =
      call::npc_test_move_wall_tall(rdram, kMaskMapOnly, probe.x_at, probe.y_at, probe.z_at, speed, yaw, height, width);
  return {result, probe.x(), probe.z()};
}
WallTest test_npc_wall(const Carry& c, float speed) {
  return test_wall(c.rdram, c.npc.pos().x(), c.npc.pos().y(), c.npc.pos().z(), speed, c.npc.yaw(),
                   c.npc.collision_height(), c.npc.collision_diameter());
}
WallTest test_player_wall_move(const Carry& c, float speed) {
  // The size is the player's but the heading is the partner's, because the pair travels along the
  // partner's yaw whichever way the player faces.
  return test_wall(c.rdram, c.player.pos_x(), c.player.pos_y(), c.player.pos_z(), speed, c.npc.yaw(),
                   c.player.collision_height(), c.player.collision_width());
}

// Both move `speed` along the partner's heading, the partner first.
void move_pair(const Carry& c, float speed) {
  partners::move_by_heading(c.rdram, c.npc.pos().x(), c.npc.pos().z(), speed, c.npc.yaw());
  partners::move_by_heading(c.rdram, c.player.pos_x(), c.player.pos_z(), speed, c.npc.yaw());
  // Counted once per step of the pair, not once per mover. The swoop zeroes it as the lift begins,
  // so the distance covered while lifting counts toward the 100 units too.
  c.npc.jump_distance() += speed;
}

void take_hold(const Carry& c) {
  call::player_change_action(c.rdram, kActionPartnerAbility);
  call::player_begin_input_lock(c.rdram);
  call::player_begin_action_lock(c.rdram);
  // Read after the ability's own input lock is taken. Noted earlier, the count would be one too
  // low and the swoop would mistake its own lock for someone else's.
  c.seen_locks() = c.player.input_lock_count();
  // These two record which locks are held: finish reads them to know what to release, and the
  // battle functions to release the locks and take them again.
  data::zedivurez_input_locked(c.rdram) = 1;
  data::zedivurez_action_locked(c.rdram) = 1;
  data::zedivurez_carrying(c.rdram) = 1;
  cameras(c.rdram, 0).mode_control() |= kCameraHold;
  c.npc.flags() = (c.npc.flags() & ~0xA00u) | 0x48u;
  partner_action(c.rdram).partner_ability_id() = kPartnerId;
  partner_action(c.rdram).partner_ability_active() = 1;
  data::zedivurez_side(c.rdram) = call::player_turn_sideways(c.rdram);
  call::npc_enable_motion_trail(c.rdram, c.npc);
  // Faces the player for the swoop only; the lift's start replaces it with the player's own
  // heading, which then steers the flight.
  c.npc.yaw() = call::angle_to_point(c.rdram, c.npc.pos().x(), c.npc.pos().z(), c.player.pos_x(), c.player.pos_z());
  // The number of passes the swoop takes, and also its divisor, so it must not be zero when the
  // swoop starts.
  c.npc.state_timer() = 4;
  c.s = kZedivurezSwoop;
}

void swoop(const Carry& c) {
  const int8_t action = c.player.action_state();
  if (player_knocked(c.player) || action == kActionJumping || action == kActionJumpReleased) {
    call::npc_disable_motion_trail(c.rdram, c.npc);
    c.s = kZedivurezEndFall;
    return;
  }
  call::player_set_anim(c.rdram, 0x10002);
  // Worked out anew on each pass from where the player is now, so the partner still arrives if the
  // player has shifted meanwhile.
  partners::ProbePoint target(c.rdram, c.player.pos_x(), c.player.pos_y() + kCarryHeight, c.player.pos_z());
  call::move_point_by_heading(
      c.rdram, target.x_at, target.z_at, 5.0f,
      partners::side_heading(c.rdram, c.player.facing_heading(), data::zedivurez_side(c.rdram)));
  c.npc.animation() = 0x40003;
  // Dividing the remaining gap by the passes left gives an even approach that lands exactly. For a
  // still target 40 away the steps are 40/4, 30/3, 20/2 and 10/1, ten units each. The state is
  // left when the timer reaches 0, so there is no division by zero.
  const float n = c.npc.state_timer();
  c.npc.pos().x() += (target.x() - c.npc.pos().x()) / n;
  c.npc.pos().y() += (target.y() - c.npc.pos().y()) / n;
  c.npc.pos().z() += (target.z() - c.npc.pos().z()) / n;
  c.npc.state_timer() -= 1;
  if (c.npc.state_timer() == 0) {
    call::npc_disable_motion_trail(c.rdram, c.npc);
    c.npc.animation() = 0x4000A;
    c.npc.jump_distance() = 0.0f;
    c.npc.yaw() = c.player.facing_heading().get();
    c.npc.move_speed() = 0.2f;
    call::player_set_anim_held(c.rdram, 0x8000D);
    call::sound_start_at_npc(c.rdram, kWingSound, 0, kPartnerNpcId);
    player_contact(c.rdram).takeoff_collider() = -1;
    player_contact(c.rdram).floor_collider() = -1;
    c.npc.floor_collider() = -1;
    c.t = kLiftFrames;
    c.s = kZedivurezLift;
  } else if (c.player.input_lock_count() > c.seen_locks()) {
    call::npc_disable_motion_trail(c.rdram, c.npc);
    c.s = kZedivurezEndStand;
  }
}

void lift(const Carry& c) {
  if (player_knocked(c.player)) {
    c.s = kZedivurezEndFall;
    return;
  }
  if (buttons_end(c)) {
    call::player_set_anim(c.rdram, 0x10002);
    return;
  }
  beat_wings(c.rdram);
  // Turns the countdown into 18 degrees per pass: t = 20 gives 0, t = 15 gives 90, t = 10 gives
  // 180 and t = 0 gives 360. With the absolute value of the sine the pair rises in two surges,
  // fastest at t = 15 and t = 5, with no rise at t = 10.
  const float angle = static_cast<float>((kLiftFrames - c.t) * 18) * 6.28318f / 360.0f;
  const float rise =
      static_cast<float>(std::fabs(call::sine_radians(c.rdram, angle)) * data::zedivurez_lift_scale(c.rdram).get());
  c.player.pos_y() += rise;
  c.npc.pos().y() += rise;
  float unused = 0.0f;
  // A ceiling over the partner cuts the rise short without ending the ability: with the timer at
  // 0, the bottom of this function prepares the forward flight on this same pass unless an exit
  // comes first.
  if (ceiling_close(c.rdram, c.npc, unused))
    c.t = 0;
  {
    const float half = static_cast<float>(c.player.collision_height()) * 0.5f;
    partners::ProbePoint probe(c.rdram, c.player.pos_x(), c.player.pos_y() + half, c.player.pos_z(), half);
    const CameraRecord camera = cameras(c.rdram, data::current_camera_id(c.rdram));
    // The four rays are laid out by the player's orientation as seen through the current camera,
    // not by the partner's yaw. A result of 0 or more is a hit and drops the player.
    const float yaw = camera.yaw() + c.player.sprite_rotation() - 90.0f;
    if (call::player_test_ceiling_four_rays(c.rdram, c.player, probe.x_at, probe.y_at, probe.z_at, probe.length_at,
                                            yaw) >= 0) {
      fall_off(c);
      return;
    }
  }
  const WallTest player_wall = test_player_wall_move(c, c.npc.move_speed());
  // Both are drawn an eighth of the way toward the same corrected point, so a wall beside the
  // player does not pull the pair apart. This does not itself stop the forward step below.
  if (player_wall.result > 1) {
    c.player.pos_x() += (player_wall.x - c.player.pos_x()) / 8.0f;
    c.player.pos_z() += (player_wall.z - c.player.pos_z()) / 8.0f;
    c.npc.pos().x() += (player_wall.x - c.npc.pos().x()) / 8.0f;
    c.npc.pos().z() += (player_wall.z - c.npc.pos().z()) / 8.0f;
  }
  WallTest npc_wall = test_npc_wall(c, c.npc.move_speed());
  if (npc_wall.result >= 2) {
    const float a = (npc_wall.x - c.npc.pos().x()) / 8.0f, b = (npc_wall.z - c.npc.pos().z()) / 8.0f;
    const float p = (npc_wall.x - c.player.pos_x()) / 8.0f, q = (npc_wall.z - c.player.pos_z()) / 8.0f;
    npc_wall = test_npc_wall(c, c.npc.move_speed());
    if (npc_wall.result == 0) {
      c.player.pos_x() += p;
      c.player.pos_z() += q;
      c.npc.pos().x() += a;
      c.npc.pos().z() += b;
    }
  }
  if (npc_wall.result == 0 && (c.player.flags2() & kPlayer2StopsCarry) == 0)
    move_pair(c, c.npc.move_speed());
  int32_t floor = -1;
  if (ease_to_floor(c, floor)) {
    if (is_hazard_surface(c.rdram, floor)) {
      c.player.hazard_kind() = 2;
      c.s = kZedivurezEndFall;
      c.player.flags() |= kPlayerHazard;
    }
    // The floor has just shifted the player's height, so the partner is set from it again to keep
    // the 32 units between them.
    c.npc.pos().y() = c.player.pos_y() + kCarryHeight;
  }
  if ((c.npc.flags() & kNpcAbilityBlocked) != 0) {
    fall_off(c);
    return;
  }
  set_camera_target(c.rdram, c.player);
  if (c.t == 0) {
    // Starting values for the flight: carry subtracts the negative jump_scale from the speed, so
    // the sink fades from -0.5 toward zero.
    c.npc.vertical_speed() = -0.5f;
    c.npc.jump_scale() = -0.01f;
    c.npc.state_timer() = 0;
    c.npc.animation() = 0x4000A;
    c.npc.animation_speed() = 1.8f;
    // No line assigns kZedivurezCarry by name; it is reached by this increment, so it must stay
    // numbered directly after kZedivurezLift.
    c.s += 1;
    c.npc.target().y() = c.player.pos_y().get();
    player_contact(c.rdram).floor_collider() = -1;
  } else {
    c.t -= 1;
  }
}

void carry(const Carry& c) {
  // Runs first because it can itself set the hazard flag and an end state. The flag is tested a
  // few lines down, before the pair moves again.
  player_contact(c.rdram).floor_collider() = static_cast<int16_t>(call::world_zedivurez_test_player_wall(c.rdram));
  if (player_knocked(c.player)) {
    c.s = kZedivurezEndFall;
    return;
  }
  call::player_set_anim_held(c.rdram, 0x8000D);
  if ((c.player.flags() & kPlayerHazard) != 0) {
    c.s = kZedivurezEndJump;
    return;
  }
  if (buttons_end(c))
    return;
  beat_wings(c.rdram);
  // The sink weakens by 0.01 per pass: -0.49, -0.48 and so on to 0, where the clamp keeps it from
  // turning into a climb. Run to its end, that is a drop of about 12 units, apart from floor and
  // ceiling corrections.
  float v = c.npc.vertical_speed() - c.npc.jump_scale();
  if (v > 0.0f)
    v = 0.0f;
  c.npc.vertical_speed() = v;
  c.npc.pos().y() += v;
  c.player.pos_y() += v;
  if ((c.player.flags2() & kPlayer2StopsCarry) != 0) {
    fall_off(c);
    return;
  }
  float speed = static_cast<float>(c.npc.move_speed() + data::zedivurez_carry_speed_increment(c.rdram).get());
  if (speed > 2.0f)
    speed = 2.0f;
  c.npc.move_speed() = speed;
  move_pair(c, speed);
  // The rate starts at 1.8 and settles no lower than 1.5.
  float rate = static_cast<float>(c.npc.animation_speed() - data::zedivurez_wing_rate_decrement(c.rdram).get());
  if (rate < 1.5f)
    rate = 1.5f;
  c.npc.animation_speed() = rate;
  // The raised rate is stored and is the base for the next pass, so over the last 20 units it
  // builds up from pass to pass as long as the decrement is below 0.5.
  if (c.npc.jump_distance() > 80.0f)
    c.npc.animation_speed() += 0.5f;
  // Tested after the move, so it looks one more step ahead from the new position. Unlike in the
  // lift, there is no push away from the wall: a contact of either body ends the flight.
  if (test_player_wall_move(c, speed).result != 0 || test_npc_wall(c, speed).result != 0) {
    fall_off(c);
    return;
  }
  float hit_y = 0.0f;
  const bool ceiling = ceiling_close(c.rdram, c.npc, hit_y);
  if (ceiling) {
    // Puts the partner's top at the ceiling and hangs the player below it: with the ceiling at 100
    // and a height of 37, the partner goes to 63 and the player to 31.
    c.npc.pos().y() = hit_y - static_cast<float>(c.npc.collision_height());
    c.player.pos_y() = c.npc.pos().y() - kCarryHeight;
  }
  int32_t floor = -1;
  if (ease_to_floor(c, floor)) {
    // The partner is lowered to the player's height just for the effect call, so that the surface
    // effect is made at the player's level, and is then put back 32 units above.
    c.npc.pos().y() = c.player.pos_y().get();
    call::npc_surface_spawn_fx(c.rdram, c.npc, 0);
    c.npc.pos().y() = c.player.pos_y() + kCarryHeight;
    // Floor and ceiling were both met on this pass, so there is no room left for the pair and the
    // player is dropped.
    if (ceiling) {
      c.s = kZedivurezEndFall;
      return;
    }
  }
  if (call::phys_adjust_cam_on_landing(c.rdram) == 0)
    cameras(c.rdram, 0).mode_control() &= static_cast<uint16_t>(~kCameraLanding);
  set_camera_target(c.rdram, c.player);
  if ((c.npc.flags() & kNpcAbilityBlocked) != 0) {
    fall_off(c);
    return;
  }
  c.npc.state_timer() += 1;
  if (c.npc.jump_distance() >= 100.0f) {
    // The hover counts 5 down to 0 over five passes and asks for the fall on the sixth. It does
    // not look at the buttons.
    c.t = 5;
    c.s = kZedivurezHover;
  }
}

void dispatch(const Carry& c) {
  // One state runs per call, so a state chosen here starts on the next frame. The wait and end
  // states fall to the default because UseAbility handles them around this call.
  switch (c.s.get()) {
    case kZedivurezTakeHold:
      take_hold(c);
      break;
    case kZedivurezSwoop:
      swoop(c);
      break;
    case kZedivurezLift:
      lift(c);
      break;
    case kZedivurezCarry:
      carry(c);
      break;
    case kZedivurezHover:
      if (c.t != 0)
        c.t -= 1;
      else
        c.s = kZedivurezEndFall;
      break;
    default:
      break;
  }
}

// The end of the carry: the partner follows again, the locks go, and the player
// jumps, falls or stands by the end state.
void finish(const Carry& c) {
  c.npc.animation() = 0x40001;
  data::zedivurez_carrying(c.rdram) = 0;
  c.npc.vertical_speed() = 0.0f;
  c.npc.flags() &= ~0x800u;
  c.npc.animation_speed() = 1.0f;
  call::partner_reset_follow_trail(c.rdram, c.npc);
  partner_action(c.rdram).partner_ability_id() = 0;
  partner_action(c.rdram).partner_ability_active() = 0;
  call::partner_resume_following(c.rdram);
  call::sound_halt(c.rdram, kWingSound);
  // The locks go before the player's action is chosen, and each one only if this ability took it.
  if (data::zedivurez_input_locked(c.rdram) != 0)
    call::player_end_input_lock(c.rdram);
  if (data::zedivurez_action_locked(c.rdram) != 0)
    call::player_end_action_lock(c.rdram);
  // The hazard flag outranks the end state: when carry answers a hazard with kZedivurezEndJump,
  // the player still gets the hazard action and not the hop.
  if ((c.player.flags() & kPlayerHazard) != 0) {
    call::player_change_action(c.rdram, kActionHitHazardFloor);
  } else if (c.s == kZedivurezEndJump) {
    call::player_start_partner_hop(c.rdram);
  } else if (c.s == kZedivurezEndFall) {
    call::player_start_fall_curve(c.rdram);
    call::player_init_jump_integrator(c.rdram);
    c.player.flags() |= kPlayerFallen;
  } else {
    call::player_change_action(c.rdram, kActionStanding);
  }
}

// The first call: 2 when the carry is refused, else 0 with the state to go on from.
int32_t start(const Carry& c) {
  call::world_zedivurez_end_whirl(c.rdram, c.npc);
  if ((c.player.flags2() & kPlayer2Refuses) != 0)
    return kScriptDoneGoOn;
  const PartnerActionRecord action = partner_action(c.rdram);
  // The flag is left by pre_battle when a battle interrupts a carry. The state word is not touched
  // on this path, so dispatch goes on from the state the battle broke into, and the locks are not
  // taken here because post_battle has already retaken them.
  if (action.ability_sub_flag() != 0) {
    action.ability_sub_flag() = 0;
    call::player_change_action(c.rdram, kActionPartnerAbility);
    c.npc.flags() &= ~0xA00u;
    data::zedivurez_carrying(c.rdram) = 1;
    cameras(c.rdram, 0).mode_control() |= kCameraHold;
    c.npc.animation() = 0x40009;
    action.partner_ability_id() = kPartnerId;
    action.partner_ability_active() = 1;
  } else {
    if (call::partner_can_start_ability(c.rdram, kPartnerId) == 0)
      return kScriptDoneGoOn;
    c.s = kZedivurezWaitFree;
  }
  // Clears a block left from before, so that only one raised from now on ends the lift or the
  // carry.
  c.npc.flags() = (c.npc.flags() & ~kNpcAbilityBlocked) | 0x2000u;
  return kScriptBlocked;
}

// States 40 and 41: 2 when the player is not free, or another lock came meanwhile.
int32_t wait_for_player(const Carry& c) {
  if (c.s == kZedivurezWaitFree) {
    if (c.player.input_lock_count() != 0)
      return kScriptDoneGoOn;
    // The settling block below runs in this same call, so the timer drops to 2 at once. The third
    // pass reaches 0, and the fourth makes the checks and moves on to kZedivurezTakeHold.
    c.t = 3;
    c.s = kZedivurezSettle;
    c.seen_locks() = c.player.input_lock_count();
  }
  if (c.s == kZedivurezSettle) {
    if (c.t != 0) {
      c.t -= 1;
    } else {
      // The noted count was 0, so a single lock taken during the wait refuses the ability. Whether
      // the ability may start is asked again too, since the answer from the first call is some
      // frames old.
      if (c.seen_locks() < c.player.input_lock_count())
        return kScriptDoneGoOn;
      if (call::partner_can_start_ability(c.rdram, kPartnerId) == 0)
        return kScriptDoneGoOn;
      c.s = kZedivurezTakeHold;
    }
  }
  return kScriptBlocked;
}

}  // namespace

void world_zedivurez_init(guest::Rdram rdram, NpcRecord npc) {
  // The ceiling ray, the wall tests and the floor test all take the partner's size from these two
  // fields.
  npc.collision_height() = 37;
  npc.collision_diameter() = 40;
  data::zedivurez_carrying(rdram) = 0;
  data::zedivurez_ability_state(rdram) = 0;
  data::zedivurez_input_locked(rdram) = 0;
  data::zedivurez_action_locked(rdram) = 0;
  data::zedivurez_side(rdram) = 0;
  data::zedivurez_ability_timer(rdram) = 0;
}
GUEST_FUNCTION(kZedivurezSection, 0x802BD100, world_zedivurez_init)

int32_t world_zedivurez_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::take_out(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kZedivurezSection, 0x802BD148, world_zedivurez_TakeOut)

int32_t world_zedivurez_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::whirl_update(rdram, kZedivurez, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kZedivurezSection, 0x802BD180, world_zedivurez_Update)

void world_zedivurez_end_whirl(guest::Rdram rdram, NpcRecord npc) { partners::end_whirl(rdram, kZedivurez, npc); }
GUEST_FUNCTION(kZedivurezSection, 0x802BD514, world_zedivurez_end_whirl)

int32_t world_zedivurez_test_player_wall(guest::Rdram rdram) {
  const PlayerRecord player = player_record(rdram);
  const double half = static_cast<double>(player.collision_height()) * 0.5;
  partners::ProbePoint probe(rdram, player.pos_x(), static_cast<float>(player.pos_y() + half), player.pos_z(),
                             static_cast<float>(half));
  guest::Frame frame(rdram);
  // Room for four 4-byte results that the probe needs guest addresses for; this function uses just
  // the returned collider.
  const guest::addr_t out = frame.bytes(16);
  const int32_t collider = call::player_probe_floor_facing(rdram, player, probe.x_at, probe.y_at, probe.z_at,
                                                           probe.length_at, out, out + 4, out + 8, out + 12);
  if (is_hazard_surface(rdram, collider)) {
    player.hazard_kind() = 2;
    // Written through the same state word that Carry holds as c.s, so a carry in progress sees the
    // change at once.
    data::zedivurez_ability_state(rdram) = kZedivurezEndFall;
    player.flags() |= kPlayerHazard;
  }
  return collider;
}
GUEST_FUNCTION(kZedivurezSection, 0x802BD558, world_zedivurez_test_player_wall)

int32_t world_zedivurez_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (encounter_status(rdram).battle_done() != 0)
    return kScriptBlocked;
  const Carry c{rdram,
                script,
                partners::script_npc(rdram, script),
                player_record(rdram),
                data::zedivurez_ability_state(rdram),
                data::zedivurez_ability_timer(rdram)};
  int32_t result = kScriptBlocked;
  if (isInitialCall)
    result = start(c);
  // Between these steps kScriptBlocked means go on to the next one; returned to the interpreter,
  // it keeps the ability running for another call. For states past the wait, wait_for_player
  // returns it unchanged and dispatch follows.
  if (result == kScriptBlocked)
    result = wait_for_player(c);
  if (result == kScriptBlocked) {
    dispatch(c);
    // Checked right after dispatch, so an end state is cleaned up in the same call that chose it.
    if (c.s == kZedivurezEndJump || c.s == kZedivurezEndFall || c.s == kZedivurezEndStand) {
      finish(c);
      result = kScriptDoneGoOn;
    }
  }
  return result;
}
GUEST_SCRIPT_NATIVE(kZedivurezSection, 0x802BD660, world_zedivurez_UseAbility)

int32_t world_zedivurez_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::put_away(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kZedivurezSection, 0x802BE8D4, world_zedivurez_PutAway)

void world_zedivurez_pre_battle(guest::Rdram rdram, NpcRecord npc) {
  const PartnerActionRecord action = partner_action(rdram);
  if (data::zedivurez_carrying(rdram) != 0) {
    // The locks are released for the battle but their two flags stay set, since post_battle reads
    // them to know which to take again.
    if (data::zedivurez_action_locked(rdram) != 0)
      call::player_end_action_lock(rdram);
    if (data::zedivurez_input_locked(rdram) != 0)
      call::player_end_input_lock(rdram);
    call::player_change_action(rdram, kActionStanding);
    partners::save_npc(rdram, npc);
    action.ability_sub_flag() = 1;
    call::partner_reset_follow_trail(rdram, npc);
  }
  action.partner_ability_id() = kPartnerId;
}
GUEST_FUNCTION(kZedivurezSection, 0x802BE90C, world_zedivurez_pre_battle)

void world_zedivurez_post_battle(guest::Rdram rdram, NpcRecord npc) {
  const PartnerActionRecord action = partner_action(rdram);
  if (action.ability_sub_flag() == 0)
    return;
  if (data::zedivurez_action_locked(rdram) != 0)
    call::player_begin_action_lock(rdram);
  if (data::zedivurez_input_locked(rdram) != 0)
    call::player_begin_input_lock(rdram);
  call::player_change_action(rdram, kActionPartnerAbility);
  // Counterpart of save_npc in pre_battle; both sit behind the carry condition, so a restore
  // follows a save.
  partners::restore_npc(rdram, npc);
  action.partner_ability_id() = 0;
  action.partner_ability_active() = 0;
  call::partner_reset_follow_trail(rdram, npc);
  // Comes last, after the locks, the player's action and the partner's data are back. The sub flag
  // is still 1 here, and start uses it to resume instead of beginning a new carry.
  call::partner_try_use_ability(rdram);
}
GUEST_FUNCTION(kZedivurezSection, 0x802BE9D0, world_zedivurez_post_battle)

}  // namespace game
