// Partner overlay of the steed, a flying partner the player rides: the common members
// with the flying follow and the entity whirl, the rider's placement, the battle hooks,
// the carry to a point, the ride ability with its mount and dismount jumps, and the
// ride's movement over the floor and along the walls.

#include "partners/steed.h"

#include <bit>
#include <cmath>
#include <optional>

#include "../overlay_shape.h"
#include "boot_core/easing.h"
#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/partners.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/collision.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "player_movement/collision_probes.h"
#include "player_movement/player_actions.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using partners::kPlayer2Refused, partners::kPlayer2Straight, partners::kPlayerHurt, partners::kPlayerInAbility;

constexpr partners::OverlayShape kSteed{partners::Follow::kFlying, 8, data::steed_whirl_record.address,
                                        data::steed_whirl_step_increment.address};

// This id goes into partner_ability_id when the ride becomes active and again before a battle,
// while ability_off writes 0 there.
constexpr int32_t kSteedId = 8;
constexpr uint32_t kPlayerForcedMove = 0x4000, kPlayerSlowMove = 0x40000, kPlayerHeldAnim = 0x10000000,
                   kPlayerFalling = 0x4;
constexpr uint32_t kPlayer2Riding = 0x400000, kPlayer2DismountFree = 0x20000000, kPlayer2QuietRefusal = 0x40000000;
// The two masks overlap without being equal. kNpcMounted sets 0x400000 and 0x100, while
// kNpcRideClear removes 0x400000 together with 0x40 and 0x8, so leaving the ride does not clear
// 0x100.
constexpr uint32_t kNpcSteedFlag = 0x10000, kNpcMounted = 0x400100, kNpcRideClear = 0x400048;
// kDismountButtons holds two bits and either one asks for the dismount, because dismount_asked
// only tests for a nonzero result.
constexpr uint32_t kDismountButtons = 0x4004, kReportWallButton = 0x8000;
constexpr int32_t kSoundMount = 0x2081, kSoundRefused = 541, kSoundEngine = 661;
constexpr uint32_t kAnimRide = 0x80005, kAnimRideSlow = 0x80006, kAnimRider = 0x8000E;
// The rider sits kRiderHeight above the steed. kNudge is the small shift along the current
// camera's yaw that is applied to the rider and to the floor probes.
constexpr float kRiderHeight = 10.0f, kNudge = 2.0f;
constexpr int32_t kSurfaceSlow = 3;
// These are step counts used as divisors. The dismount spreads its distance over 14 steps, and the
// mount closes the gap to the player in 12.
constexpr int32_t kJumpSteps = 14, kGlideSteps = 12;

PlayerRecord player_of(guest::Rdram rdram) { return player_record(rdram); }
// This reads the camera that is current at the moment of the call. The stick and the focus point
// use camera 0 instead, so the two are not interchangeable.
float camera_yaw(guest::Rdram rdram) { return cameras(rdram, data::current_camera_id(rdram)).yaw(); }
NpcRecord steed_npc(guest::Rdram rdram) { return call::find_npc_by_id(rdram, partners::kPartnerNpcId); }
float player_height(PlayerRecord player) { return static_cast<float>(player.collision_height()); }

// The surface type is the low byte of the collider's flags, so flags ending in 0x03 give 3, which
// is kSurfaceSlow. The higher bits are dropped.
int32_t surface_of(guest::Rdram rdram, int32_t collider) {
  return static_cast<int32_t>(call::collider_flags_of(rdram, collider) & 0xFF);
}

// A downward probe of the player's from a point: the point, its reach and the four
// outputs on the guest stack.
struct FloorProbe {
  // The members are initialised in the order they are declared, so outs has to stay ahead of
  // out_at, which takes its address from it.
  FloorProbe(guest::Rdram rdram, float x, float y, float z, float reach)
      : point(rdram, x, y, z, reach), outs(rdram), out_at(outs.bytes(16)) {}
  // The probe works on the guest copies in place. After a hit, point holds the floor position and
  // its length holds the distance down to it, which the callers compare with their own limits. A
  // negative result means no floor.
  int32_t run(guest::Rdram rdram) {
    return call::player_probe_floor_facing(rdram, player_record(rdram), point.x_at, point.y_at, point.z_at,
                                           point.length_at, out_at, out_at + 4, out_at + 8, out_at + 12);
  }
  partners::ProbePoint point;
  guest::Frame outs;
  guest::addr_t out_at;
};

// steed_input_lock records that the steed holds one input lock. Testing it makes a second release
// harmless and keeps the steed from ending a lock that belongs to another system.
void release_input_lock(guest::Rdram rdram) {
  if (data::steed_input_lock(rdram) != 0) {
    call::player_end_input_lock(rdram);
    data::steed_input_lock(rdram) = 0;
  }
}
// The flag keeps the steed to a single input lock. A mount that passed through the waiting state
// already holds one, so mount_set_up takes no second lock there.
void take_input_lock(guest::Rdram rdram) {
  if (data::steed_input_lock(rdram) == 0) {
    call::player_begin_input_lock(rdram);
    data::steed_input_lock(rdram) = 1;
  }
}
// Unlike the input lock, this one is begun whatever the flag says. Call it only while the steed
// holds no action lock, since release_action_lock ends just one.
void take_action_lock(guest::Rdram rdram) {
  call::player_begin_action_lock(rdram);
  data::steed_action_lock(rdram) = 1;
}
void release_action_lock(guest::Rdram rdram) {
  if (data::steed_action_lock(rdram) != 0) {
    call::player_end_action_lock(rdram);
    data::steed_action_lock(rdram) = 0;
  }
}
void ability_off(guest::Rdram rdram) {
  partner_action(rdram).partner_ability_id() = 0;
  partner_action(rdram).partner_ability_active() = 0;
}
void ability_on(guest::Rdram rdram) {
  partner_action(rdram).partner_ability_id() = kSteedId;
  partner_action(rdram).partner_ability_active() = 1;
}
// The ability asked for again: the next use resumes the ride mounted.
void ask_to_resume(guest::Rdram rdram) {
  partner_action(rdram).ability_sub_flag() = 1;
  call::player_change_action(rdram, kActionPartnerAbility);
  ability_off(rdram);
  call::partner_try_use_ability(rdram);
}

// One NPC move test from (x, y, z) (the typed call of one of the wall tests, which share
// a signature); on a hit the corrected point is kept in `point`.
int32_t move_test(guest::Rdram rdram, decltype(call::npc_test_move_wall_twice)& test, NpcRecord npc,
                  const partners::ProbePoint& point, float length, float yaw, float height, float diameter) {
  return test(rdram, npc.collision_mask(), point.x_at, point.y_at, point.z_at, length, yaw, height, diameter);
}

// A fifth of the way to the point a wall test corrected the partner to.
void ease_toward(NpcRecord npc, const partners::ProbePoint& point) {
  npc.pos().x() += (point.x() - npc.pos().x()) / 5.0f;
  npc.pos().z() += (point.z() - npc.pos().z()) / 5.0f;
}

// The jump off the steed toward the landing point, in 14 steps.
void dismount_jump_set_up(guest::Rdram rdram, NpcRecord npc, PlayerRecord player) {
  const float d = call::planar_distance(rdram, player.pos_x(), player.pos_z(), npc.target().x(), npc.target().z());
  npc.yaw() = call::angle_to_point(rdram, player.pos_x(), player.pos_z(), npc.target().x(), npc.target().z());
  npc.jump_scale() = 1.2f;
  npc.state_timer() = kJumpSteps;
  // A landing point above the steed adds its rise, spread over the 14 steps, to the base speed of
  // 6. A rise of 28 gives 28 / 14 + 6 = 8. A lower landing point needs no extra, because the fall
  // continues until a floor is found.
  npc.vertical_speed() = npc.target().y() > npc.pos().y()
                             ? (npc.target().y() - npc.pos().y()) / static_cast<float>(kJumpSteps) + 6.0f
                             : 6.0f;
  // Covering the planar distance in 14 equal steps means a landing point 42 units away gives 3
  // units per frame.
  npc.move_speed() = d / static_cast<float>(kJumpSteps);
  call::player_set_anim(rdram, 0x10006);
}

// Prepares the glide without moving anyone yet. The locks come first, so the player is held before
// the action and animation change. The input lock may already be held from the wait, and
// take_input_lock allows for that.
void mount_set_up(guest::Rdram rdram, NpcRecord npc, PlayerRecord player) {
  take_action_lock(rdram);
  take_input_lock(rdram);
  npc.flags() = (npc.flags() & ~0x8u) | kNpcMounted;
  call::player_change_action(rdram, kActionPartnerAbility);
  data::steed_ridden(rdram) = 1;
  call::player_turn_sideways(rdram);
  // The steed is sent to where the player stands. The loop below then pushes that point out of
  // walls in four fixed directions, each test starting from the point the previous one corrected,
  // so the steed does not end its glide inside a wall.
  npc.target().set(player.pos_x(), player.pos_y(), player.pos_z());
  for (const float a : {0.0f, 90.0f, 180.0f, 270.0f}) {
    const partners::ProbePoint point(rdram, npc.target().x(), npc.target().y(), npc.target().z());
    call::npc_test_move_wall(rdram, 0x10000, point.x_at, point.y_at, point.z_at, npc.move_speed(), a,
                             static_cast<float>(npc.collision_height()), static_cast<float>(npc.collision_diameter()));
    npc.target().set(point.x(), point.y(), point.z());
  }
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), npc.target().x(), npc.target().z());
  npc.state_timer() = kGlideSteps;
  npc.animation() = kAnimRide;
  // With 8 up and 1.4 taken off each frame, the hop turns downward on the sixth glide step, as 8 -
  // 6 * 1.4 = -0.4. That is when glide switches the animation.
  npc.vertical_speed() = 8.0f;
  npc.jump_scale() = 1.4f;
  call::player_set_anim(rdram, 0x10006);
}

// The mount's glide: the player hops, the partner slides under it.
void glide(guest::Rdram rdram, NpcRecord npc, PlayerRecord player, guest::Field<int32_t> s) {
  if ((player.flags() & kPlayerHurt) != 0) {
    s = kSteedEnd;
    return;
  }
  // Dividing the remaining gap by the remaining steps gives even motion and an exact arrival. A
  // gap of 24 moves 24 / 12 = 2, then 22 / 11 = 2, and the step at 1 closes what is left. The
  // timer must be at least 1 here, which holds because reaching 0 leaves the glide.
  const float k = npc.state_timer();
  npc.pos().x() += (npc.target().x() - npc.pos().x()) / k;
  npc.pos().z() += (npc.target().z() - npc.pos().z()) / k;
  npc.pos().y() += (npc.target().y() - npc.pos().y()) / k;
  player.pos_y() += npc.vertical_speed();
  const float h = player_height(player);
  // The probe starts one player height above the feet and reaches two heights, so it finds floor
  // from head level down to one height below. The resulting ground step is added to player and
  // steed alike, which keeps their spacing on uneven ground.
  call::world_steed_follow_ground(rdram, npc, h, 2.0f * h);
  player.pos_y() += static_cast<float>(data::steed_ground_step(rdram));
  npc.pos().y() += static_cast<float>(data::steed_ground_step(rdram));
  npc.vertical_speed() -= npc.jump_scale();
  if (npc.vertical_speed() <= 0.0f)
    call::player_set_anim(rdram, 0x10008);
  npc.state_timer() -= 1;
  if (npc.state_timer() < 1) {
    // The hop does not end exactly at riding height, so the rider is snapped to 10 above the steed
    // here. The timer is then reused for the short wait in steed_landed.
    player.pos_y() = npc.pos().y() + kRiderHeight;
    npc.move_speed() = player.run_speed();
    npc.jump_scale() = 0.0f;
    npc.state_timer() = 3;
    npc.yaw() = player.facing_heading().get();
    call::player_change_action(rdram, kActionPartnerAbility);
    call::player_set_anim_held(rdram, kAnimRider);
    call::player_hide_shadow(rdram);
    ability_on(rdram);
    // The in-ability flag marks the stages before and after the ride. It is dropped now that the
    // player is mounted, and steed_dismount sets it again for the jump off.
    player.flags() &= ~kPlayerInAbility;
    game_status(rdram).steed_state() = 0;
    data::steed_bob(rdram) = 0;
    data::steed_ridden(rdram) = 1;
    call::world_steed_nudge_rider(rdram, kNudge);
    s = kSteedLanded;
    player.flags2() |= kPlayer2Riding;
  } else if (npc.state_timer() == 1) {
    partners::move_by_heading(rdram, npc.pos().x(), npc.pos().z(), -kNudge, camera_yaw(rdram));
  }
}

bool dismount_asked(guest::Rdram rdram) { return (partner_action(rdram).pressed_buttons() & kDismountButtons) != 0; }

// One frame of riding. Movement comes first, because the height, facing and dismount check below
// all use the floor point and yaw that world_steed_ride_step leaves behind.
void ride(guest::Rdram rdram, NpcRecord npc, PlayerRecord player, guest::Field<int32_t> s) {
  call::world_steed_ride_step(rdram, npc);
  player.flags2() |= kPlayer2Riding;
  const int32_t old = data::steed_bob(rdram);
  // The counter runs 0 to 9, jumps to 9 - 17 = -8 and climbs back to 0, an 18-frame cycle.
  // world_steed_carry_rider takes its absolute value, so the rider sees a smooth rise to 9 and
  // fall to 0.
  data::steed_bob(rdram) = old + 1 > 9 ? old - 17 : old + 1;
  // The drawn height is derived from the floor point each frame, so target().y() is the real
  // ground level of the ride and changes to pos().y() do not build up.
  npc.pos().y() = npc.target().y() + 2.0f;
  // While an action lock is counted in lock_count, the rider keeps the present facing instead of
  // turning with the steed.
  if (partner_action(rdram).lock_count() == 0)
    player.facing_heading() = npc.yaw().get();
  // Being hurt is tested before the buttons, so a hurt rider is taken off at once even where a
  // dismount would be refused.
  if ((player.flags() & kPlayerHurt) != 0) {
    s = kSteedEnd;
  } else if (dismount_asked(rdram)) {
    if (call::world_steed_can_dismount(rdram) == 1) {
      s = kSteedDismount;
    } else {
      // kPlayer2QuietRefusal silences a single refusal. It is cleared after each refused dismount,
      // so the next one sounds again unless the flag is set anew.
      if ((player.flags2() & kPlayer2QuietRefusal) == 0)
        call::sound_start_at_npc(rdram, kSoundRefused, 0, partners::kPartnerNpcId);
      player.flags2() &= ~kPlayer2QuietRefusal;
    }
  }
}

// One frame of the jump off. It ends on a ceiling or on a floor, not on a step count. UseAbility
// tests for kSteedEnd after the step, so end_ride runs in the same call.
void jump_off(guest::Rdram rdram, NpcRecord npc, PlayerRecord player, guest::Field<int32_t> s) {
  cameras(rdram, 0).mode_control() |= 0x0001;
  player.pos_y() += npc.vertical_speed();
  const float h = player_height(player);
  // The rays start at mid-body and reach half a height, which covers just the space up to the
  // head. On a hit the function returns before the horizontal step, and the player falls from
  // there.
  const partners::ProbePoint ray(rdram, player.pos_x(), player.pos_y() + h / 2.0f, player.pos_z(), h / 2.0f);
  const float yaw = camera_yaw(rdram) + player.sprite_rotation() - 90.0f;
  if (call::player_test_ceiling_four_rays(rdram, player, ray.x_at, ray.y_at, ray.z_at, ray.length_at, yaw) >= 0) {
    s = kSteedEnd;
    return;
  }
  npc.vertical_speed() -= npc.jump_scale();
  partners::move_by_heading(rdram, player.pos_x(), player.pos_z(), npc.move_speed(), npc.yaw());
  call::collision_lateral_ring_level(rdram, 0);
  guest::Frame frame(rdram);
  const guest::addr_t y = frame.bytes(4);
  // The probe replaces y with the floor's height, and the player is placed exactly on it. The
  // value means a floor only when the result is not negative.
  if (call::world_steed_probe_rider_floor(rdram, y) >= 0) {
    s = kSteedEnd;
    player.pos_y() = guest::load<float>(rdram, y);
  }
}

// Returns 1 when the ride ended by force, 0 otherwise.
int32_t end_ride(guest::Rdram rdram, NpcRecord npc, PlayerRecord player, guest::Field<int32_t> s) {
  npc.flags() &= ~kNpcRideClear;
  data::steed_ridden(rdram) = 0;
  release_action_lock(rdram);
  call::player_show_shadow(rdram);
  game_status(rdram).steed_state() = 0;
  if ((player.flags() & kPlayerHurt) != 0) {
    ability_off(rdram);
    release_input_lock(rdram);
    call::partner_reset_follow_trail(rdram, npc);
    call::player_change_action(rdram, kActionHazardKnockback);
    player.flags() &= ~kPlayerInAbility;
    return kScriptDone;
  }
  call::player_change_action(rdram, kActionFalling);
  call::player_init_jump_integrator(rdram);
  s = kSteedCleanUp;
  return kScriptBlocked;
}

// Runs one call after end_ride took its normal way out, and gives back what that left held.
// release_input_lock does nothing if no lock is held, so the order among these steps is not
// delicate.
int32_t clean_up(guest::Rdram rdram, NpcRecord npc, PlayerRecord player) {
  npc.flags() &= ~kNpcRideClear;
  ability_off(rdram);
  player.flags() &= ~kPlayerInAbility;
  release_input_lock(rdram);
  game_status(rdram).steed_state() = 0;
  call::partner_reset_follow_trail(rdram, npc);
  call::partner_set_follow_substate(rdram, 2);
  return kScriptDone;
}

// Back on the steed after a battle or a carry.
void resume_mounted(guest::Rdram rdram, NpcRecord npc, PlayerRecord player, guest::Field<int32_t> s) {
  partner_action(rdram).ability_sub_flag() = 0;
  player.flags() &= ~kPlayerInAbility;
  npc.flags() = (npc.flags() & ~0x48u) | 0x100u;
  call::player_change_action(rdram, kActionPartnerAbility);
  call::player_set_anim_held(rdram, kAnimRider);
  npc.flags() = (npc.flags() & ~0x48u) | kNpcMounted;
  npc.animation() = kAnimRide;
  data::steed_ridden(rdram) = 1;
  ability_on(rdram);
  game_status(rdram).steed_state() = 0;
  // The steed takes the player's x and z but keeps its own height from target(), which steed_begin
  // has just copied from its position. The rider's height is then built on that.
  npc.pos().set(player.pos_x(), npc.target().y(), player.pos_z());
  player.pos_y() = npc.target().y() + kRiderHeight;
  npc.move_speed() = 3.0f;
  npc.jump_scale() = 0.0f;
  npc.yaw() = player.facing_heading().get();
  call::player_set_anim_held(rdram, kAnimRider);
  call::player_change_action(rdram, kActionPartnerAbility);
  take_action_lock(rdram);
  // After a battle the input flag is still 1, because world_steed_pre_battle ends the locks
  // without clearing it. world_steed_post_battle begins the input lock itself, so this adds no
  // second one, while the action lock is begun anew just above.
  take_input_lock(rdram);
  data::steed_bob(rdram) = 0;
  s = kSteedRiding;
  npc.flags() |= 0x40u;
}

bool may_ride_from(int8_t action) {
  return action == kActionPartnerAbility || action == 0 || action == 1 || action == 2 || action == kActionFalling;
}

}  // namespace

// Puts the rider on the steed. Under forced movement the steed is first moved by the player's
// speed and heading, halved for a slow move, so that the player's position can still be copied
// from the steed below.
void world_steed_carry_rider(guest::Rdram rdram) {
  const NpcRecord npc = steed_npc(rdram);
  const PlayerRecord player = player_of(rdram);
  if ((player.flags() & kPlayerForcedMove) != 0) {
    float d = player.speed();
    if ((player.flags() & kPlayerSlowMove) != 0)
      d *= 0.5f;
    partners::move_by_heading(rdram, npc.pos().x(), npc.pos().z(), d, player.move_heading());
    npc.yaw() = player.facing_heading().get();
  }
  player.pos_x() = npc.pos().x();
  // The bob adds at most 9 * 0.34 = 3.06, so the rider sits between 10 and 13.06 above the steed.
  // The sum is made in double and rounded to float once.
  player.pos_y() = static_cast<float>(static_cast<double>(npc.pos().y()) + kRiderHeight +
                                      std::abs(data::steed_bob(rdram).get()) * 0.34);
  player.pos_z() = npc.pos().z();
  call::world_steed_nudge_rider(rdram, kNudge);
}
GUEST_FUNCTION(kSteedSection, 0x802BD100, world_steed_carry_rider)

void world_steed_init(guest::Rdram rdram, NpcRecord npc) {
  npc.collision_height() = 38;
  npc.collision_diameter() = 36;
  npc.collision_mask() = partners::kMaskMapOnly;
  data::steed_bob(rdram) = 0;
  data::steed_input_lock(rdram) = 0;
  data::steed_action_lock(rdram) = 0;
  data::steed_ridden(rdram) = 0;
  data::steed_wall_report(rdram) = 1;
  data::steed_engine_frames(rdram) = 0;
  data::steed_engine_phase(rdram) = 0;
  data::steed_ground_step(rdram) = 0;
  data::steed_slope(rdram) = 0.0f;
  npc.target().set(npc.pos().x(), npc.pos().y(), npc.pos().z());
}
GUEST_FUNCTION(kSteedSection, 0x802BD21C, world_steed_init)

int32_t world_steed_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::take_out(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kSteedSection, 0x802BD29C, world_steed_TakeOut)

int32_t world_steed_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = partners::script_npc(rdram, script);
  if (isInitialCall)
    partners::whirl_update_start(rdram, kSteed, npc);
  partners::count_frame(rdram, kSteed);
  // The flag is set again on each update rather than once at the start, so it is back in place if
  // something else cleared it between frames.
  npc.flags() |= kNpcSteedFlag;
  partners::whirl_or_follow(rdram, kSteed, npc);
  return 0;
}
GUEST_SCRIPT_NATIVE(kSteedSection, 0x802BD2D4, world_steed_Update)

void world_steed_end_whirl(guest::Rdram rdram, NpcRecord npc) { partners::end_whirl(rdram, kSteed, npc); }
GUEST_FUNCTION(kSteedSection, 0x802BD678, world_steed_end_whirl)

void world_steed_read_stick(guest::Rdram rdram, guest::addr_t heading, guest::addr_t speed) {
  const float sx = partner_action(rdram).stick_x(), sy = partner_action(rdram).stick_y();
  const float a = call::angle_to_point(rdram, 0.0f, 0.0f, sx, -sy);
  guest::store<float>(rdram, heading, call::wrap_angle_360(rdram, cameras(rdram, 0).yaw() + a));
  const float m = call::planar_distance(rdram, 0.0f, 0.0f, sx, -sy);
  float v = 0.0f;
  if (static_cast<double>(m) >= 1.0)
    v = sx * sx + sy * sy > 3025.0f ? 6.0f : 3.0f;
  guest::store<float>(rdram, speed, v);
}
GUEST_FUNCTION(kSteedSection, 0x802BD6BC, world_steed_read_stick)

int32_t world_steed_can_dismount(guest::Rdram rdram) {
  const NpcRecord npc = steed_npc(rdram);
  const PlayerRecord player = player_of(rdram);
  // This flag grants one dismount without any floor check and is used up by it. The target is not
  // touched, so the jump aims at the last point stored there.
  if ((player.flags2() & kPlayer2DismountFree) != 0) {
    player.flags2() &= ~kPlayer2DismountFree;
    return 1;
  }
  // The probe starts 7 above the steed's floor and reaches 16, so a floor down to 9 below that
  // level is accepted. The length is checked after the run because the probe replaces it with the
  // distance found.
  FloorProbe probe(rdram, player.pos_x(), npc.target().y() + 7.0f, player.pos_z(), 16.0f);
  call::move_point_by_heading(rdram, probe.point.x_at, probe.point.z_at, kNudge, camera_yaw(rdram));
  const int32_t c = probe.run(rdram);
  if (probe.point.length() > 16.0f || c < 0)
    return 0;
  // A floor that belongs to an entity carries this bit in its collider id. Standing on an entity
  // is allowed except for the two types refused here.
  if ((c & kEntityColliderBit) != 0) {
    const int32_t type = call::entity_type_of(rdram, c);
    if (type == 46 || type == 47)
      return 0;
  }
  const int32_t surface = surface_of(rdram, c);
  if (surface == 1 || surface == 2 || surface == 3 || surface == 5)
    return 0;
  npc.target().set(probe.point.x(), probe.point.y(), probe.point.z());
  return 1;
}
GUEST_FUNCTION(kSteedSection, 0x802BD7DC, world_steed_can_dismount)

int32_t world_steed_follow_ground(guest::Rdram rdram, NpcRecord npc, float rise, float reach) {
  const PlayerRecord player = player_of(rdram);
  data::steed_ground_step(rdram) = 0;
  FloorProbe probe(rdram, player.pos_x(), player.pos_y() + rise, player.pos_z(), reach);
  if (probe.run(rdram) < 0)
    return 0;
  const float d = probe.point.y() - npc.target().y();
  if (d == 0.0f)
    return 1;
  if (std::fabs(static_cast<double>(d)) < 10.0) {
    // The step is cut to a whole number while the target takes the exact height. A floor 3.7
    // higher gives a step of 3 and raises the target by 3.7.
    data::steed_ground_step(rdram) = static_cast<int32_t>(d);
    npc.target().y() = probe.point.y();
    return 1;
  }
  return 0;
}
GUEST_FUNCTION(kSteedSection, 0x802BD99C, world_steed_follow_ground)

void world_steed_push_out_of_walls(guest::Rdram rdram, NpcRecord npc) {
  const float height = npc.collision_height();
  // Only 80 percent of the width is used, so the 36 set in world_steed_init becomes 28.8. The
  // steed may stand a little closer to walls here than the full-width tests in steed_move allow.
  const float diameter = static_cast<float>(npc.collision_diameter()) * 0.8f;
  const float dir = npc.yaw();
  {
    const partners::ProbePoint point(rdram, npc.pos().x(), npc.target().y(), npc.pos().z());
    if (move_test(rdram, call::npc_test_move_wall_tall, npc, point, 0.0f, call::wrap_angle_360(rdram, dir), height,
                  diameter) != 0) {
      npc.flags() |= 0x6000u;
      npc.wall_collider() = static_cast<int16_t>(data::last_collider_hit(rdram));
      npc.pos().x() = point.x();
      npc.pos().z() = point.z();
    } else {
      npc.flags() &= ~0x6000u;
    }
  }
  struct Side {
    bool twice;
    float offset;
  };
  // The four diagonals are relative to the heading: 45 and -45 in front, 225 and 135 behind. The
  // front pair uses the twice test and the rear pair the plain one.
  for (const Side side :
       {Side{true, 45.0f}, Side{true, -45.0f}, Side{false, 45.0f + 180.0f}, Side{false, -45.0f + 180.0f}}) {
    const partners::ProbePoint point(rdram, npc.pos().x(), npc.target().y(), npc.pos().z());
    const float yaw = call::wrap_angle_360(rdram, dir + side.offset);
    const int32_t hit = side.twice
                            ? move_test(rdram, call::npc_test_move_wall_twice, npc, point, 0.0f, yaw, height, diameter)
                            : call::npc_test_move_wall(rdram, npc.collision_mask(), point.x_at, point.y_at, point.z_at,
                                                       0.0f, yaw, height, diameter);
    if (hit != 0) {
      npc.flags() |= 0x2000u;
      npc.pos().x() = point.x();
      npc.pos().z() = point.z();
    } else {
      npc.flags() &= ~0x2000u;
    }
  }
}
GUEST_FUNCTION(kSteedSection, 0x802BDA90, world_steed_push_out_of_walls)

namespace {

// The stick's heading (into h) and the ride's speed, slowed on a slow surface and up a
// steep slope.
float steed_stick_speed(guest::Rdram rdram, NpcRecord npc, float& h) {
  float v = 0.0f;
  {
    guest::Frame frame(rdram);
    const guest::addr_t out = frame.bytes(8);
    guest::store<float>(rdram, out, 0.0f);
    guest::store<float>(rdram, out + 4, 0.0f);
    call::world_steed_read_stick(rdram, out, out + 4);
    h = guest::load<float>(rdram, out);
    v = guest::load<float>(rdram, out + 4);
  }
  if (surface_of(rdram, npc.floor_collider()) == kSurfaceSlow)
    v *= 0.5f;
  // The two reductions multiply. A full stick of 6 becomes 3 on the slow surface, and 2.4 if the
  // slope there is also 20 degrees or more.
  if (data::steed_slope(rdram) >= 20.0f)
    v *= 0.8f;
  return v;
}

// While moving, the engine sound every eighth frame, its pitch rising and falling over
// 120 frames.
void steed_engine(guest::Rdram rdram) {
  data::steed_engine_frames(rdram) += 1;
  data::steed_engine_phase(rdram) += 1;
  if (data::steed_engine_frames(rdram) % 8 != 0)
    return;
  // The wrap is checked only on sounding frames. That is enough because 120 is a multiple of 8 and
  // both counters start together from 0.
  if (data::steed_engine_phase(rdram) >= 120)
    data::steed_engine_phase(rdram) = 0;
  const int32_t p = data::steed_engine_phase(rdram);
  const float q =
      p < 60 ? call::update_lerp(rdram, 0, 0.0f, 100.0f, p, 60) : call::update_lerp(rdram, 0, 100.0f, 0.0f, p - 60, 60);
  call::sound_start_ex(rdram, kSoundEngine, 0, 64, static_cast<int32_t>(q));
}

// The walls: the one ahead reported, and the steed moved along its heading or eased off
// the walls beside it.
void steed_move(guest::Rdram rdram, NpcRecord npc, float h, float v) {
  const PlayerContactRecord contact = player_contact(rdram);
  const float height = npc.collision_height(), diameter = npc.collision_diameter();
  {
    const partners::ProbePoint point(rdram, npc.pos().x(), npc.target().y(), npc.pos().z());
    // This looks one steed width ahead along the old yaw, before the stick's heading is applied.
    // The wall's id is stored while the report button is in pressed_buttons, otherwise -1. With no
    // wall ahead the field is left as it was.
    if (move_test(rdram, call::npc_test_move_wall_twice, npc, point, diameter, npc.yaw(), height, diameter) != 0)
      contact.front_collider() = (partner_action(rdram).pressed_buttons() & kReportWallButton) != 0
                                     ? static_cast<int16_t>(data::last_collider_hit(rdram))
                                     : int16_t{-1};
  }
  // Standing still, the steed is only eased away from walls at two fixed world directions, and the
  // yaw is not changed. This return comes before h is used, so a resting stick cannot turn the
  // steed.
  if (v == 0.0f) {
    for (const float yaw : {90.0f, 270.0f}) {
      const partners::ProbePoint point(rdram, npc.pos().x(), npc.target().y(), npc.pos().z());
      if (move_test(rdram, call::npc_test_move_wall_twice, npc, point, 4.0f, yaw, height, diameter) != 0)
        ease_toward(npc, point);
    }
    return;
  }
  npc.yaw() = h;
  const partners::ProbePoint ahead(rdram, npc.pos().x(), npc.target().y(), npc.pos().z());
  // With a clear way the whole step is taken. With a wall the steed closes a fifth of the gap to
  // the corrected point, which lets it slide along instead of stopping dead.
  if (move_test(rdram, call::npc_test_move_wall_tall, npc, ahead, npc.move_speed(), npc.yaw(), height, diameter) == 0) {
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), h);
    // pushing_wall is written only while steed_wall_report is set. world_steed_init turns it on
    // and world_steed_CarryToPoint turns it off. A free path writes -1, so an old wall does not
    // linger.
    if (data::steed_wall_report(rdram) != 0)
      contact.pushing_wall() = -1;
  } else {
    if (data::steed_wall_report(rdram) != 0)
      contact.pushing_wall() = static_cast<int16_t>(data::last_collider_hit(rdram));
    ease_toward(npc, ahead);
  }
  // Two feelers at 30 degrees to either side keep the steed's corners off walls it passes. They
  // run whether or not the way ahead was blocked, each from the position left by the one before.
  for (const float offset : {-30.0f, 30.0f}) {
    const partners::ProbePoint point(rdram, npc.pos().x(), npc.target().y(), npc.pos().z());
    if (move_test(rdram, call::npc_test_move_wall_twice, npc, point, npc.move_speed(),
                  call::wrap_angle_360(rdram, npc.yaw() + offset), height, diameter) != 0)
      ease_toward(npc, point);
  }
  call::npc_surface_spawn_fx(rdram, npc, 1);
}

// The floor below: up a slope the steed climbs; without a floor near enough it falls,
// faster each frame up to 12; on one it stands, with its safe point and its animation.
void steed_floor(guest::Rdram rdram, NpcRecord npc, float v) {
  const PlayerRecord player = player_of(rdram);
  const PlayerContactRecord contact = player_contact(rdram);
  const float height = npc.collision_height();
  npc.target().y() -= npc.jump_scale();
  // The probe starts 12 above the lowered floor level, and the fall speed is capped at 12. The
  // start is therefore never below the previous level, so a fast fall cannot pass through a floor.
  // Raising the cap would need a higher start.
  FloorProbe probe(rdram, player.pos_x(), npc.target().y() + 12.0f, player.pos_z(), height + 2.0f);
  call::move_point_by_heading(rdram, probe.point.x_at, probe.point.z_at, kNudge, camera_yaw(rdram));
  const int32_t c = probe.run(rdram);
  const float slope = call::floor_slope_angle(rdram);
  data::steed_slope(rdram) = slope;
  // Since the probe starts 12 up, a limit of 12 accepts level floor only at or above the steed's
  // own level. On a slope the limit of 32 accepts floor up to 20 below, so riding downhill does
  // not count as falling.
  const float limit = slope != 0.0f ? 32.0f : 12.0f;
  if (slope > 0.0f && c >= 0) {
    guest::Frame frame(rdram);
    const guest::addr_t sc = frame.bytes(8);
    call::sincos_radians(rdram, slope * 6.28318f / 360.0f, sc, sc + 4);
    // Sine over cosine gives the tangent, the rise for each unit moved forward. A 45 degree slope
    // adds the full run speed to the height, and a slope of 20 degrees about 0.36 of it.
    const double s = guest::load<float>(rdram, sc), k = guest::load<float>(rdram, sc + 4);
    npc.pos().y() = static_cast<float>(npc.pos().y() + std::fabs(s / k * player.run_speed()));
  }
  // In the air both the player's contact and the steed lose their floor collider. The target keeps
  // its lowered height and the function returns early, so the safe point stays at the last ground
  // that was stood on.
  if (probe.point.length() > limit || c < 0) {
    player.air_frames() += 1;
    contact.floor_collider() = -1;
    npc.floor_collider() = -1;
    const double fall = npc.jump_scale() + data::steed_fall_increment(rdram);
    npc.jump_scale() = fall > 12.0 ? 12.0f : static_cast<float>(fall);
    return;
  }
  // The safe point is kept in 16-bit integers, so fractions are cut off: a position of 103.8 is
  // stored as 103.
  player.safe_pos_x() = static_cast<int16_t>(npc.pos().x());
  player.safe_pos_y() = static_cast<int16_t>(npc.pos().y());
  player.safe_pos_z() = static_cast<int16_t>(npc.pos().z());
  contact.floor_collider() = static_cast<int16_t>(c);
  npc.floor_collider() = static_cast<int16_t>(c);
  // The found floor becomes the new ground level for ride, the dismount check and the camera
  // focus. Clearing the fall speed below stops the next frame from lowering it again.
  npc.target().set(probe.point.x(), probe.point.y(), probe.point.z());
  npc.jump_scale() = 0.0f;
  player.air_frames() = 0;
  if (surface_of(rdram, c) == kSurfaceSlow) {
    npc.animation() = kAnimRideSlow;
    npc.move_speed() = v * 0.5f;
  } else {
    npc.animation() = kAnimRide;
    npc.move_speed() = v;
  }
}

}  // namespace

// The order matters. The speed is set before the move because the wall tests read it, the walls
// push the steed out before the floor is looked for, and the floor step comes last to store the
// surface and slope that the next frame's speed depends on.
void world_steed_ride_step(guest::Rdram rdram, NpcRecord npc) {
  float h = 0.0f;
  const float v = steed_stick_speed(rdram, npc, h);
  npc.move_speed() = v;
  if (v != 0.0f)
    steed_engine(rdram);
  steed_move(rdram, npc, h, v);
  call::world_steed_push_out_of_walls(rdram, npc);
  steed_floor(rdram, npc, v);
}
GUEST_FUNCTION(kSteedSection, 0x802BDDD8, world_steed_ride_step)

int32_t world_steed_probe_rider_floor(guest::Rdram rdram, guest::addr_t y) {
  const PlayerRecord player = player_of(rdram);
  const float h = player_height(player);
  guest::store<float>(rdram, y, player.pos_y() + h);
  partners::ProbePoint point(rdram, player.pos_x(), 0.0f, player.pos_z(), h);
  guest::Frame outs(rdram);
  const guest::addr_t out = outs.bytes(16);
  return call::player_probe_floor_facing(rdram, player, point.x_at, y, point.z_at, point.length_at, out, out + 4,
                                         out + 8, out + 12);
}
GUEST_FUNCTION(kSteedSection, 0x802BE6A0, world_steed_probe_rider_floor)

namespace {

// What the ride's states work on.
struct SteedTurn {
  guest::Rdram rdram;
  ScriptInstance script;
  PlayerRecord player;
  NpcRecord npc;
  guest::Field<int32_t> s;  // the ride's state
};

// Each state answers the ability's result when the ride ends here, or nothing to go on.
using SteedStep = std::optional<int32_t> (*)(const SteedTurn&);

// The first call: the mount straight away (or resumed mounted), or a wait for the player
// to be free; a player in an action that cannot ride ends it.
std::optional<int32_t> steed_begin(const SteedTurn& t) {
  const PlayerRecord player = t.player;
  const GameStatusRecord status = game_status(t.rdram);
  call::world_steed_end_whirl(t.rdram, t.npc);
  if ((player.flags2() & kPlayer2Refused) != 0)
    return kScriptDoneGoOn;
  t.npc.flags() &= ~0x40u;
  t.npc.target().set(t.npc.pos().x(), t.npc.pos().y(), t.npc.pos().z());
  // A nonzero steed_state or the straight flag skips the waiting states. The flag is cleared here,
  // so it counts for one use only.
  if (status.steed_state() != 0 || (player.flags2() & kPlayer2Straight) != 0) {
    player.flags2() &= ~kPlayer2Straight;
    t.s = kSteedMount;
  } else {
    t.s = kSteedWaitFree;
  }
  if (partner_action(t.rdram).ability_sub_flag() != 0) {
    // A resume skips the check of the player's action, and so does a nonzero steed_state. Only a
    // fresh use has to start from an action that may_ride_from accepts.
    resume_mounted(t.rdram, t.npc, player, t.s);
  } else if (status.steed_state() == 0) {
    if (!may_ride_from(player.action_state()))
      return kScriptDoneGoOn;
    player.flags() |= kPlayerInAbility;
  }
  return std::nullopt;
}

// Needs a player with no input lock at all, so that the lock taken here is the only one. Its count
// is kept in scratch 2, where steed_settle compares it with the current count to notice another
// system's lock.
std::optional<int32_t> steed_wait_free(const SteedTurn& t) {
  const PlayerRecord player = t.player;
  if ((player.flags() & kPlayerHurt) != 0 || player.input_lock_count() != 0) {
    player.flags() &= ~kPlayerInAbility;
    return kScriptDoneGoOn;
  }
  t.script.scratch(1) = 3;
  // The lock is begun directly because its returned count is needed, so the flag that
  // take_input_lock would set is written by hand. Without it the release helpers would skip this
  // lock.
  t.script.scratch(2) = static_cast<uint32_t>(call::player_begin_input_lock(t.rdram));
  data::steed_input_lock(t.rdram) = 1;
  t.s = kSteedSettle;
  return std::nullopt;
}

std::optional<int32_t> steed_mount(const SteedTurn& t) {
  mount_set_up(t.rdram, t.npc, t.player);
  t.s = kSteedGlideStart;
  return std::nullopt;
}

// Three frames under the input lock; a hurt or refused player, or another system's lock,
// ends the ability before the mount.
std::optional<int32_t> steed_settle(const SteedTurn& t) {
  const PlayerRecord player = t.player;
  const guest::Field<uint32_t> wait = t.script.scratch(1), seen_locks = t.script.scratch(2);
  if ((player.flags() & kPlayerHurt) != 0) {
    player.flags() &= ~kPlayerInAbility;
    release_input_lock(t.rdram);
    return kScriptDoneGoOn;
  }
  if ((player.flags2() & kPlayer2Refused) != 0) {
    // The lock taken while waiting goes only when another system locked the player too.
    if (player.input_lock_count() > static_cast<int32_t>(seen_locks.get()))
      release_input_lock(t.rdram);
    player.flags() &= ~kPlayerInAbility;
    return kScriptDoneGoOn;
  }
  // The wait starts at 3, so the first two calls return here and the third goes on to the mount in
  // the same frame.
  if (wait != 0)
    wait -= 1;
  if (wait != 0)
    return std::nullopt;
  // A count above the remembered one means someone else locked the player during the wait. The
  // steed gives up its own lock and leaves the other in place.
  if (static_cast<int32_t>(seen_locks.get()) < player.input_lock_count()) {
    call::player_end_input_lock(t.rdram);
    data::steed_input_lock(t.rdram) = 0;
    player.flags() &= ~kPlayerInAbility;
    return kScriptDoneGoOn;
  }
  t.s = kSteedMount;
  return steed_mount(t);
}

std::optional<int32_t> steed_glide_start(const SteedTurn& t) {
  call::sound_start_at_npc(t.rdram, kSoundMount, 0, partners::kPartnerNpcId);
  call::player_set_anim(t.rdram, 0x10007);
  // The next state is written before glide is called, so that glide can replace it with the end if
  // the player is hurt. Reversing the two lines would lose that.
  t.s = kSteedGlideOn;
  glide(t.rdram, t.npc, t.player, t.s);
  return std::nullopt;
}

std::optional<int32_t> steed_glide_on(const SteedTurn& t) {
  t.s = kSteedGlide;
  glide(t.rdram, t.npc, t.player, t.s);
  return std::nullopt;
}

std::optional<int32_t> steed_glide(const SteedTurn& t) {
  glide(t.rdram, t.npc, t.player, t.s);
  return std::nullopt;
}

std::optional<int32_t> steed_ride(const SteedTurn& t) {
  ride(t.rdram, t.npc, t.player, t.s);
  return std::nullopt;
}

// After the landing the steed waits its frames (a dismount may be asked) and then rides.
std::optional<int32_t> steed_landed(const SteedTurn& t) {
  if ((t.player.flags() & kPlayerHurt) != 0) {
    t.s = kSteedEnd;
    return std::nullopt;
  }
  t.npc.state_timer() -= 1;
  if (t.npc.state_timer() != 0) {
    if (dismount_asked(t.rdram) && call::world_steed_can_dismount(t.rdram) == 1)
      t.s = kSteedDismount;
    return std::nullopt;
  }
  t.s = kSteedRiding;
  t.npc.flags() |= 0x40u;
  return steed_ride(t);
}

// can_dismount has already stored the landing point by now. This frame only prepares the jump, and
// the player first moves in the kSteedJumpStart state.
std::optional<int32_t> steed_dismount(const SteedTurn& t) {
  t.npc.flags() &= ~0x40u;
  t.player.flags() |= kPlayerInAbility;
  dismount_jump_set_up(t.rdram, t.npc, t.player);
  t.s = kSteedJumpStart;
  return std::nullopt;
}

std::optional<int32_t> steed_jump_off(const SteedTurn& t) {
  jump_off(t.rdram, t.npc, t.player, t.s);
  return std::nullopt;
}

std::optional<int32_t> steed_jump_start(const SteedTurn& t) {
  call::player_set_anim(t.rdram, 0x10007);
  t.s = kSteedJump;
  return steed_jump_off(t);
}

// The step of each ride state; the others (the end and the clean-up) have none here.
struct SteedState {
  int32_t state;
  SteedStep step;
};
// UseAbility searches this table for the state it read at the start of the call. A state missing
// here falls through to the checks after the search, which is how the end and the clean-up are
// reached.
constexpr SteedState kSteedStates[] = {
    {kSteedWaitFree, steed_wait_free},     {kSteedSettle, steed_settle},    {kSteedMount, steed_mount},
    {kSteedGlideStart, steed_glide_start}, {kSteedGlideOn, steed_glide_on}, {kSteedGlide, steed_glide},
    {kSteedLanded, steed_landed},          {kSteedRiding, steed_ride},      {kSteedDismount, steed_dismount},
    {kSteedJumpStart, steed_jump_start},   {kSteedJump, steed_jump_off},
};

}  // namespace

int32_t world_steed_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const PlayerRecord player = player_of(rdram);
  const guest::Field<int32_t> s = data::steed_ride_state(rdram);
  // The riding flag is dropped on every call and set again by ride or by the last glide step, so
  // it is gone as soon as the steed is no longer ridden.
  player.flags2() &= ~kPlayer2Riding;
  const NpcRecord npc = partners::script_npc(rdram, script);
  const SteedTurn t{rdram, script, player, npc, s};
  if (isInitialCall)
    if (const std::optional<int32_t> result = steed_begin(t))
      return *result;
  // The state is copied before the search, so a step that moves on does not run the next state
  // too. The tests after the loop read s afresh, which lets a step that chose kSteedEnd finish in
  // the same call.
  const int32_t state = s.get();
  for (const SteedState& step : kSteedStates)
    if (step.state == state) {
      if (const std::optional<int32_t> result = step.step(t))
        return *result;
      break;
    }
  // The focus height is the steed's floor level, so the camera does not follow the bob or the hops
  // of the rider.
  cameras(rdram, 0).focus().set(player.pos_x(), npc.target().y(), player.pos_z());
  if (s == kSteedEnd)
    return end_ride(rdram, npc, player, s);
  if (s == kSteedCleanUp)
    return clean_up(rdram, npc, player);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kSteedSection, 0x802BE724, world_steed_UseAbility)

int32_t world_steed_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = partners::script_npc(rdram, script);
  const PlayerRecord player = player_of(rdram);
  const guest::Field<int32_t> p = data::steed_put_away_step(rdram);
  if (isInitialCall) {
    p = data::steed_ridden(rdram) != 0 ? 0 : 3;
    call::partner_put_away_init(rdram, npc);
    // Called for its side effect: a suitable floor is stored in npc.target() as the landing point.
    // The answer is ignored because the partner is put away in either case.
    call::world_steed_can_dismount(rdram);
    player.flags2() &= ~kPlayer2Riding;
    player.flags() |= kPlayerInAbility;
  }
  if (p == 0) {
    dismount_jump_set_up(rdram, npc, player);
    p = 1;
  } else if (p == 1 || p == 2) {
    if (p == 1) {
      call::player_set_anim(rdram, 0x10007);
      p = 2;
    }
    player.pos_y() += npc.vertical_speed();
    npc.vertical_speed() -= npc.jump_scale();
    partners::move_by_heading(rdram, player.pos_x(), player.pos_z(), npc.move_speed(), npc.yaw());
    call::collision_lateral_ring_level(rdram, 0);
    if (npc.vertical_speed() <= 0.0f) {
      // Once the jump turns downward the player is marked as falling and the fall speed is held at
      // 10 per frame.
      player.flags() |= kPlayerFalling;
      if (npc.vertical_speed() < -10.0f)
        npc.vertical_speed() = -10.0f;
    }
    const float h = player_height(player);
    const partners::ProbePoint point(rdram, player.pos_x(), player.pos_y() + h, player.pos_z(), h);
    if (call::test_floor_three_rays(rdram, 0, point.x_at, point.y_at, point.z_at, point.length_at, npc.yaw(),
                                    static_cast<float>(npc.collision_diameter())) != 0) {
      // Setting 3 here lets the switch below release the action lock in the same call in which the
      // player lands.
      p = 3;
      player.pos_y() = point.y();
    }
  }
  cameras(rdram, 0).focus().set(player.pos_x(), player.pos_y(), player.pos_z());
  // The step is read again after the jump code. While the jump is still running it matches no case
  // and the script goes on.
  switch (p.get()) {
    case 3:
      npc.flags() &= ~0x48u;
      release_action_lock(rdram);
      call::player_show_shadow(rdram);
      if ((player.flags() & kPlayerHurt) != 0) {
        ability_off(rdram);
        release_input_lock(rdram);
        game_status(rdram).steed_state() = 0;
        data::steed_ridden(rdram) = 0;
        call::partner_reset_follow_trail(rdram, npc);
        call::player_change_action(rdram, kActionHazardKnockback);
        return 1;
      }
      // steed_ridden still tells how the put-away began. A player who was not riding only has the
      // floor contact checked, while one who jumped off goes through the falling action. It is
      // cleared one step later.
      if (data::steed_ridden(rdram) == 0) {
        call::player_check_floor_contact(rdram);
      } else {
        call::player_change_action(rdram, kActionFalling);
        call::player_init_jump_integrator(rdram);
      }
      p = 4;
      return 0;
    case 4:
      ability_off(rdram);
      player.flags() &= ~kPlayerInAbility;
      release_input_lock(rdram);
      game_status(rdram).steed_state() = 0;
      data::steed_ridden(rdram) = 0;
      call::partner_reset_follow_trail(rdram, npc);
      p = 5;
      return 0;
    case 5:
      return call::partner_put_away_update(rdram, npc) != 0 ? 1 : 0;
    default:
      return 0;
  }
}
GUEST_SCRIPT_NATIVE(kSteedSection, 0x802BF4F0, world_steed_PutAway)

void world_steed_pre_battle(guest::Rdram rdram, NpcRecord npc) {
  if (data::steed_ridden(rdram) != 0) {
    partners::save_npc(rdram, npc);
    partner_action(rdram).ability_sub_flag() = 1;
    call::player_end_action_lock(rdram);
    call::player_end_input_lock(rdram);
    call::player_change_action(rdram, kActionStanding);
    call::partner_reset_follow_trail(rdram, npc);
  }
  partner_action(rdram).partner_ability_id() = kSteedId;
  data::steed_bob(rdram) = 0;
}
GUEST_FUNCTION(kSteedSection, 0x802BFA00, world_steed_pre_battle)

void world_steed_post_battle(guest::Rdram rdram, NpcRecord npc) {
  if (partner_action(rdram).ability_sub_flag() == 0 || data::steed_ridden(rdram) == 0)
    return;
  partners::restore_npc(rdram, npc);
  game_status(rdram).steed_state() = 1;
  call::player_change_action(rdram, kActionPartnerAbility);
  ability_off(rdram);
  // Gives back the input lock that world_steed_pre_battle ended. It is begun directly, since
  // take_input_lock would see the flag still at 1 and do nothing.
  call::player_begin_input_lock(rdram);
  call::partner_try_use_ability(rdram);
}
GUEST_FUNCTION(kSteedSection, 0x802BFAA8, world_steed_post_battle)

void world_steed_nudge_rider(guest::Rdram rdram, float distance) {
  const PlayerRecord player = player_of(rdram);
  partners::move_by_heading(rdram, player.pos_x(), player.pos_z(), distance, camera_yaw(rdram));
}
GUEST_FUNCTION(kSteedSection, 0x802BFB44, world_steed_nudge_rider)

int32_t world_steed_CarryToPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = steed_npc(rdram);
  const PlayerRecord player = player_of(rdram);
  const guest::Field<uint32_t> step = script.scratch(0), countdown = script.scratch(1);
  const bool with_rider = script.localWords(12) != 0;
  if (isInitialCall)
    step = 0;
  if (step == 0) {
    if (with_rider) {
      call::player_change_action(rdram, kActionPartnerAbility);
      call::player_begin_action_lock(rdram);
      call::player_begin_input_lock(rdram);
      npc.pos().set(player.pos_x(), player.pos_y(), player.pos_z());
      npc.target().set(player.pos_x(), player.pos_y(), player.pos_z());
      player.pos_y() += kRiderHeight;
    } else {
      npc.pos().x() = player.pos_x();
      npc.target().x() = player.pos_x();
      npc.pos().z() = player.pos_z();
      npc.target().z() = player.pos_z();
      player.pos_y() = npc.pos().y() + kRiderHeight;
      call::partner_stop_ability(rdram);
    }
    // The count is lowered before it is tested and is unsigned, so it has to be at least 1. The
    // first call only sets up, so a count of 30 blocks for 30 calls and finishes on the 31st.
    countdown = static_cast<uint32_t>(script.localWords(4).get());
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), static_cast<float>(script.localWords(1)),
                                     static_cast<float>(script.localWords(3)));
    if (with_rider && npc.yaw() >= 0.0f && npc.yaw() <= 180.0f) {
      npc.facing_target() = static_cast<int16_t>(npc.yaw().get());
      npc.facing_side() = 1;
    }
    call::sound_start_at_npc(rdram, kSoundEngine, 0, partners::kPartnerNpcId);
    player.anim_id() = kAnimRider;
    player.anim_notify() = 0;
    player.flags() |= kPlayerHeldAnim;
    call::world_steed_nudge_rider(rdram, kNudge);
    // With steed_state at 1, a later steed_begin goes directly to the mount and does not check the
    // player's action.
    game_status(rdram).steed_state() = 1;
    npc.flags() |= 0x100u;
    npc.jump_scale() = 0.0f;
    data::steed_wall_report(rdram) = 0;
    data::steed_bob(rdram) = 0;
    // The word holds the bits of a float, so it is reinterpreted. Converting it as an integer
    // would give a huge, meaningless speed.
    npc.move_speed() = std::bit_cast<float>(script.localWords(5).get());
    step = 1;
    return kScriptBlocked;
  }
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  player.pos_x() = npc.pos().x();
  player.pos_y() = npc.pos().y() + kRiderHeight;
  player.pos_z() = npc.pos().z();
  player.facing_heading() = npc.yaw().get();
  call::world_steed_nudge_rider(rdram, kNudge);
  countdown -= 1;
  if (countdown != 0)
    return kScriptBlocked;
  if (with_rider) {
    // The resume is requested while the carry's own locks are still held, and they are ended only
    // afterwards. These locks were begun directly and are not recorded in the steed's flags, so
    // they have to be ended here.
    ask_to_resume(rdram);
    call::player_end_action_lock(rdram);
    call::player_end_input_lock(rdram);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kSteedSection, 0x802BFBA0, world_steed_CarryToPoint)

}  // namespace game
