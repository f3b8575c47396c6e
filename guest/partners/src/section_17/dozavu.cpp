// Partner overlay of dozavu, a walking partner: the common members with the walking
// follow and the entity whirl, and the shell toss: the partner steps beside the player,
// the player hops, the partner shoots out along the player's facing as a sliding shell,
// picks up an item or strikes what it meets, and slides back to where the toss began.

#include "partners/dozavu.h"

#include <algorithm>

#include "../overlay_shape.h"
#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "calls/partners.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/collision_probes.h"
#include "game_data/display_list.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/item_entities.h"
#include "game_data/player_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using partners::kMaskMapOnly;
using partners::kPartnerNpcId;

// whirl_update and end_whirl must both be given this same shape, so that the call that ends a
// whirl works on the record and step increment the update has been using.
constexpr partners::OverlayShape kDozavu{partners::Follow::kWalking, 2, data::dozavu_whirl_record.address,
                                         data::dozavu_whirl_step_increment.address};

constexpr uint8_t kDozavuId = 2;
// Values of partner_ability_active during the toss. world_dozavu_pre_battle tells them apart: a
// toss that is only started is dropped by an encounter, while a launched one is marked to resume.
constexpr uint8_t kTossAbilityStarted = 1, kTossShellLaunched = 2;
// Set in a collider number when the hit thing is an entity; the remaining bits are the entity's
// index, so 0x4005 is entity 5.
constexpr uint32_t kTossEntityCollider = 0x4000;
constexpr uint32_t kTossProbeMask = 0x8000;
constexpr uint32_t kTossPushedByNpc = 0x2000000;  // set by the NPC separation when it pushed the partner
// The hop sets only the first bit on the player. The wider mask is tested while the shell is out,
// so that the partner's height does not chase a player who is off the ground.
constexpr uint32_t kTossPlayerHopping = 0x2, kTossPlayerAirborne = 0x2 | 0x4;
constexpr uint32_t kTossPlayer2NoToss = 0x100000;
constexpr uint32_t kTossGameFlagItemTaken = 0x40;
constexpr uint32_t kTossItemPickedUp = 0x200000;
constexpr uint16_t kTossCameraFollowRise = 0x0001;
constexpr int32_t kTossSoundStop = 0, kTossHopSound = 0x2081, kTossLaunchSound = 0x283, kTossSlideSound = 0x284,
                  kTossItemSound = 0x286, kTossBumpSound = 0x10C;
// Distances are compared with the partner's jump_distance, which adds up the speed of each
// outbound frame. Braking starts past 105 and the turn back comes past 140.
constexpr float kTossMostSpeed = 14.0f, kTossTurnBackDistance = 140.0f, kTossBrakeDistance = 105.0f;

// Action state 23 counts only when `with_23` is set: it breaks off the step and the hop, but not a
// shell that is already sliding out or back.
bool toss_knocked_back(PlayerRecord player, bool with_23) {
  const int8_t action = player.action_state();
  return action == 21 || action == 22 || (with_23 && action == 23);
}

// The flag pairs each end of the lock with the begin in start(). The launch, the finish and the
// pre-battle cleanup can therefore all call this, and only the first call after a begin ends the
// lock.
void release_toss_lock(guest::Rdram rdram) {
  if (data::dozavu_input_locked(rdram) != 0) {
    call::player_end_input_lock(rdram);
    data::dozavu_input_locked(rdram) = 0;
  }
}

// One wall probe from the partner's position; true on a wall, the probe's point in `at`.
bool toss_probe(guest::Rdram rdram, NpcRecord npc, const partners::ProbePoint& at, float length, float yaw,
                float diameter) {
  // The probe point is passed by address and read back afterwards by place_at_probe, so each probe
  // needs a fresh ProbePoint set to the partner's position.
  return call::npc_test_move_wall_twice(rdram, kTossProbeMask, at.x_at, at.y_at, at.z_at, length, yaw,
                                        static_cast<float>(npc.collision_height()), diameter) != 0;
}

void place_at_probe(NpcRecord npc, const partners::ProbePoint& at) { npc.pos().set(at.x(), at.y(), at.z()); }

// Braking: the speed less `loss`, or a crawl that still runs the distance up.
void toss_brake(NpcRecord npc, double loss, double floor) {
  // With a loss of 4, a speed of 14 becomes 10. Once the result would fall below `floor`, the
  // speed drops to 0.01 and the distance grows by 1 a frame instead, so a limit on jump_distance
  // is still reached by a partner that has almost stopped.
  const double slowed = static_cast<double>(npc.move_speed()) - loss;
  if (floor > slowed) {
    npc.move_speed() = 0.01f;
    npc.jump_distance() = static_cast<float>(static_cast<double>(npc.jump_distance()) + 1.0);
  } else {
    npc.move_speed() = static_cast<float>(slowed);
  }
}

// The stars appear at the top of the partner's collision height, and the heading is turned into an
// x and z direction by its sine and negated cosine.
void toss_stars(guest::Rdram rdram, NpcRecord npc, float heading, int32_t count) {
  effects::spawn_damage_stars(rdram, 3, npc.pos().x(), npc.pos().y() + static_cast<float>(npc.collision_height()),
                              npc.pos().z(), call::sine_degrees(rdram, heading), -1.0f,
                              -call::cosine_degrees(rdram, heading), count);
}

// Rebuilt on each call of world_dozavu_UseAbility. `state` and `seen_locks` are fields in the
// script's scratch words, so what is written through them lasts until the next frame, and a const
// DozavuToss can still change state.
struct DozavuToss {
  guest::Rdram rdram;
  NpcRecord npc;
  PlayerRecord player;
  guest::Field<uint32_t> state, seen_locks;
  int32_t s() const { return static_cast<int32_t>(state.get()); }
  void go(int32_t next) const { state = static_cast<uint32_t>(next); }
};

// Zeroing the speed makes the way back start from rest. The new state is picked up after the
// switch in world_dozavu_UseAbility, so the first backward step happens in the same call.
void turn_back(const DozavuToss& t) {
  t.go(kTossReturn);
  t.npc.move_speed() = 0.0f;
  call::sound_start_at_npc(t.rdram, kTossSoundStop, 0, kPartnerNpcId);
}

void start(const DozavuToss& t) {
  call::player_begin_input_lock(t.rdram);
  // Read after the toss has taken its own lock, so a higher count later on means that something
  // else has locked the input too.
  t.seen_locks = t.player.input_lock_count();
  data::dozavu_input_locked(t.rdram) = 1;
  data::dozavu_shell_state(t.rdram) = 0;
  data::dozavu_item_carried(t.rdram) = 0;
  t.npc.flags() = (t.npc.flags() & ~0xA08u) | 0x140u;
  partner_action(t.rdram).partner_ability_id() = kDozavuId;
  partner_action(t.rdram).partner_ability_active() = kTossAbilityStarted;
  data::dozavu_side(t.rdram) = call::player_turn_sideways(t.rdram);
  call::npc_enable_motion_trail(t.rdram, t.npc);
  // Four frames for the step. The timer is also the divisor of the movement in step_to_player, so
  // it must not be zero when that state begins.
  t.npc.state_timer() = 4;
  t.npc.yaw() = call::angle_to_point(t.rdram, t.npc.pos().x(), t.npc.pos().z(), t.player.pos_x(), t.player.pos_z());
  t.go(kTossStep);
}

// Steps beside the player over four frames; true once the hop has begun.
bool step_to_player(const DozavuToss& t) {
  const guest::Rdram rdram = t.rdram;
  // A player who is knocked back or in the air ends the toss before the hop. finish() then runs in
  // the same call and gives the input lock back.
  if (toss_knocked_back(t.player, true) || t.player.air_frames() != 0) {
    call::player_set_anim(rdram, 0x10002);
    t.go(kTossFinish);
    return false;
  }
  call::player_set_anim(rdram, 0x10006);
  t.npc.target().set(t.player.pos_x(), t.player.pos_y(), t.player.pos_z());
  t.npc.animation() = 0x20005;
  // Stored on each frame of the step, so the point kept for slide_back is where the player stood
  // on the last of them, just before the hop.
  data::dozavu_return_x(rdram) = t.player.pos_x().get();
  data::dozavu_return_y(rdram) = t.player.pos_y().get();
  data::dozavu_return_z(rdram) = t.player.pos_z().get();
  // Whole-number division sets the offsets: a collision width of 24 puts the target 8 ahead of the
  // player and 6 to the side chosen in start().
  const int32_t diameter = t.player.collision_width();
  const float heading = t.player.facing_heading();
  call::move_point_by_heading(rdram, t.npc.target().x().address(), t.npc.target().z().address(),
                              static_cast<float>(diameter / 3), heading);
  call::move_point_by_heading(
      rdram, t.npc.target().x().address(), t.npc.target().z().address(), static_cast<float>(diameter / 4),
      call::wrap_angle_360(rdram, data::dozavu_side(rdram) != 0 ? heading + 90.0f : heading - 90.0f));
  // Dividing the remaining gap by the remaining frames gives even steps and an exact arrival. A
  // gap of 12 closes by 12/4, 9/3, 6/2 and 3/1, which is 3 each time.
  const float n = static_cast<float>(t.npc.state_timer());
  t.npc.pos().x() += (t.npc.target().x() - t.npc.pos().x()) / n;
  t.npc.pos().y() += (t.npc.target().y() - t.npc.pos().y()) / n;
  t.npc.pos().z() += (t.npc.target().z() - t.npc.pos().z()) / n;
  t.npc.state_timer() -= 1;
  if (t.npc.state_timer() != 0)
    return false;
  call::npc_disable_motion_trail(rdram, t.npc);
  // Another input lock has been taken since start(), so the hop is given up. The player's
  // animation depends on whether the flag that forbids a toss is now set.
  if (static_cast<int32_t>(t.seen_locks.get()) < t.player.input_lock_count()) {
    call::player_set_anim(rdram, (t.player.flags2() & kTossPlayer2NoToss) != 0 ? 0x10005 : 0x10002);
    t.go(kTossFinish);
    return false;
  }
  t.npc.animation() = 0x2000A;
  // The lower height lasts for the whole toss and is used by the wall probes, the stars and the
  // enemy test; finish() sets it to 24.
  t.npc.collision_height() = 12;
  t.npc.yaw() = heading;
  // These two drive the player's hop, although they sit in the partner's record. hop() subtracts 3
  // before each move, so the player rises by 15, 12, 9, 6 and 3, hangs for a frame, then falls by
  // the same steps.
  t.npc.vertical_speed() = 18.0f;
  t.npc.jump_scale() = 3.0f;
  t.npc.target().y() = t.player.pos_y().get();
  // target z holds a height here, not a position: one third of the player's collision height above
  // the ground level of the hop. hop() launches the shell once the player has sunk below it.
  t.npc.target().z() = t.player.pos_y() + static_cast<float>(t.player.collision_height() / 3);
  cameras(rdram, 0).mode_control() |= kTossCameraFollowRise;
  t.player.flags() |= kTossPlayerHopping;
  call::player_set_anim(rdram, 0x10007);
  data::dozavu_falling_anim_set(rdram) = 0;
  call::sound_start_at_npc(rdram, kTossHopSound, 0, kPartnerNpcId);
  t.go(kTossHop);
  return true;
}

void launch(const DozavuToss& t) {
  const guest::Rdram rdram = t.rdram;
  // slide_back and finish set this bit again, so it stays clear while the shell travels outward.
  t.npc.flags() &= ~0x100u;
  partner_action(rdram).partner_ability_id() = kDozavuId;
  // From here on an encounter makes the toss resumable, because world_dozavu_pre_battle looks for
  // this value.
  partner_action(rdram).partner_ability_active() = kTossShellLaunched;
  t.npc.rotation().z() = 0.0f;
  t.npc.jump_distance() = 0.0f;
  t.npc.move_speed() = 8.0f;
  t.npc.animation() = 0x20009;
  // A value other than 0 switches on world_dozavu_test_enemy_collision, which changes it to 2 when
  // the shell meets an enemy.
  data::dozavu_shell_state(rdram) = 1;
  toss_stars(rdram, t.npc, t.player.facing_heading(), 3);
  call::player_start_partner_hop(rdram);
  // The toss gives up its lock as the shell leaves, so the player is not held by it while the
  // partner slides out and back.
  release_toss_lock(rdram);
  t.go(kTossOut);
  cameras(rdram, 0).mode_control() |= kTossCameraFollowRise;
  data::dozavu_falling_anim_set(rdram) = 0;
  call::sound_start_at_npc(rdram, kTossLaunchSound, 0, kPartnerNpcId);
  call::sound_start_at_npc(rdram, kTossSlideSound, 0, kPartnerNpcId);
}

// The player's hop over the partner; the shell leaves once the player comes back down.
void hop(const DozavuToss& t) {
  const guest::Rdram rdram = t.rdram;
  if (toss_knocked_back(t.player, true)) {
    t.go(kTossFinish);
    return;
  }
  // For a collision height of 37 the launch level is 12 above the start. This motion alone brings
  // the player to 45, then down through 42, 36, 27 and 15 to 0, so the shell leaves on the
  // eleventh call, with v at -15.
  const float v = t.npc.vertical_speed() - t.npc.jump_scale();
  t.npc.vertical_speed() = v;
  t.player.pos_y() += v;
  // The flag lets the falling animation be set once, on the first downward frame, instead of being
  // restarted on each one.
  if (v < 0.0f && data::dozavu_falling_anim_set(rdram) == 0) {
    data::dozavu_falling_anim_set(rdram) = 1;
    call::player_set_anim(rdram, 0x10008);
  }
  const int32_t height = t.player.collision_height();
  const float half = static_cast<float>(height / 2);
  // pos_y already includes this frame's move, so subtracting v starts the ray at the middle of the
  // body as it was before the move.
  partners::ProbePoint ray(rdram, t.player.pos_x(), t.player.pos_y() + half - v, t.player.pos_z(), half);
  if (call::collision_ray_test(rdram, kMaskMapOnly, ray.x_at, ray.y_at, ray.z_at, ray.length_at) != 0 &&
      ray.length() < half) {
    // The hit is nearer than half the body, so the player is put with the top of the collision
    // height at the hit point. The collider is then recorded as the ceiling and offered to an
    // entity as a trigger.
    t.player.pos_y() = ray.y() - static_cast<float>(height);
    player_contact(rdram).ceiling_collider() = static_cast<int16_t>(data::last_collider_hit(rdram));
    call::world_dozavu_touch_entity(rdram);
  }
  // No launch while rising. Without this return the first frames of a hop could already pass the
  // height test below, since the player starts under the launch level.
  if (v > 0.0f)
    return;
  if (t.npc.target().z() > t.player.pos_y())
    launch(t);
}

void shell_out(const DozavuToss& t) {
  const guest::Rdram rdram = t.rdram;
  const NpcRecord npc = t.npc;
  // State 23 is left out here, so the shell keeps going through it; 21 and 22 end the toss at
  // once, wherever the partner is.
  if (toss_knocked_back(t.player, false)) {
    t.go(kTossFinish);
    return;
  }
  const float speed = npc.move_speed();
  const float half_diameter = static_cast<float>(npc.collision_diameter() / 2);
  bool wall = false;
  // Both slanted probes come before the straight one, and only the straight one moves the partner.
  // A wall met 20 degrees to either side therefore stops the shell where it is.
  for (const float turn : {-20.0f, 20.0f, 0.0f}) {
    partners::ProbePoint probe(rdram, npc.pos().x(), npc.pos().y(), npc.pos().z());
    wall = toss_probe(rdram, npc, probe, speed, npc.yaw() + turn, half_diameter);
    // Leaving the loop keeps `wall` true; a later clear probe would overwrite it.
    if (wall)
      break;
    if (turn == 0.0f)
      place_at_probe(npc, probe);  // the straight probe's point, once the sides are clear
  }
  if (wall) {
    // The bump sound is for walls and for entities that did not react. The speed is not zeroed as
    // it is in turn_back, so the shell starts back at the speed it had.
    if (call::world_dozavu_try_entity_trigger(rdram) == 0)
      call::sound_start_at_npc(rdram, kTossBumpSound, 0, kPartnerNpcId);
    toss_stars(rdram, npc, npc.yaw(), 1);
    call::sound_start_at_npc(rdram, kTossSoundStop, 0, kPartnerNpcId);
    t.go(kTossReturn);
    return;
  }
  // Adds up the way out; slide_back takes its own speeds off the same count to know when it is
  // home.
  npc.jump_distance() += speed;
  call::npc_surface_spawn_fx(rdram, npc, 1);
  // From the launch speed of 8 the frames move 8, 10, 12 and then 14. The distance reads 8, 18,
  // 30, 44 and so on, and first exceeds 105 at 114.
  npc.move_speed() = std::min(speed + 2.0f, kTossMostSpeed);
  // With no floor found, the partner closes a tenth of the height gap to the player each frame,
  // but only while the player is not airborne.
  if (call::npc_drop_to_floor(rdram, npc, 6.0f) == 0 && (t.player.flags() & kTossPlayerAirborne) == 0)
    npc.pos().y() += (t.player.pos_y() - npc.pos().y()) / 10.0f;
  call::npc_separate_from_npcs(rdram, npc);
  // The order of these cases matters: being pushed by an NPC wins over an item in reach, and both
  // win over an enemy hit and the distance limits.
  if ((npc.flags() & kTossPushedByNpc) != 0) {
    turn_back(t);
  } else if (call::world_dozavu_grab_item(rdram, npc) != 0) {
    call::sound_start_at_npc(rdram, kTossItemSound, 0, kPartnerNpcId);
    toss_stars(rdram, npc, npc.yaw(), 1);
    call::sound_start_at_npc(rdram, kTossSoundStop, 0, kPartnerNpcId);
    t.go(kTossCarry);
    // carry() tests the countdown before lowering it, so 8 gives nine calls, the last of which
    // turns into the way back.
    data::dozavu_countdown(rdram) = 8;
    toss_brake(npc, 4.0, data::dozavu_brake_floor_out(rdram));
  } else if (data::dozavu_shell_state(rdram) == 2) {
    call::sound_start_at_npc(rdram, kTossSoundStop, 0, kPartnerNpcId);
    t.go(kTossRest);
    // The enemy test has set the shell state to 2. The partner waits 30 frames in place before it
    // slides back.
    data::dozavu_countdown(rdram) = 30;
    npc.move_speed() = 0.0f;
  } else if (npc.jump_distance() > kTossTurnBackDistance) {
    turn_back(t);
  } else if (npc.jump_distance() > kTossBrakeDistance) {
    // The speed was raised by 2 above, so braking by 4 costs a net 2 a frame: 14 becomes 12, then
    // 10, until the brake floor takes over.
    toss_brake(npc, 4.0, data::dozavu_brake_floor_far(rdram));
  }
}

void carry(const DozavuToss& t) {
  const guest::Rdram rdram = t.rdram;
  const NpcRecord npc = t.npc;
  const float speed = npc.move_speed();
  partners::ProbePoint probe(rdram, npc.pos().x(), npc.pos().y(), npc.pos().z());
  // The result is ignored on purpose of movement alone: the partner is put at the probe's point
  // whether or not there was a wall, and a wall does not end this state.
  toss_probe(rdram, npc, probe, speed, npc.yaw(), static_cast<float>(npc.collision_diameter() / 2));
  place_at_probe(npc, probe);
  npc.jump_distance() += speed;
  call::npc_surface_spawn_fx(rdram, npc, 1);
  toss_brake(npc, 6.0, data::dozavu_brake_floor_carry(rdram));
  if (data::dozavu_countdown(rdram) == 0)
    t.go(kTossReturn);
  data::dozavu_countdown(rdram) -= 1;
}

// Each call with a count left uses one up, so 30 means thirty waiting calls; the next one starts
// the slide back.
void rest(const DozavuToss& t) {
  if (data::dozavu_countdown(t.rdram) != 0)
    data::dozavu_countdown(t.rdram) -= 1;
  else
    t.go(kTossReturn);
}

// Slides backwards toward where the toss began, the item riding beside the partner.
void slide_back(const DozavuToss& t) {
  const guest::Rdram rdram = t.rdram;
  const NpcRecord npc = t.npc;
  npc.flags() |= 0x100u;
  if (toss_knocked_back(t.player, false)) {
    t.go(kTossFinish);
    return;
  }
  // This is the heading from the return point out to the partner. Moving with a negative speed
  // along it brings the partner home while it still faces away.
  const float toward = call::angle_to_point(rdram, data::dozavu_return_x(rdram), data::dozavu_return_z(rdram),
                                            npc.pos().x(), npc.pos().z());
  // One eighth of the gap to the wanted heading remains after each frame, so a partner 40 degrees
  // off is 5 degrees off after one call.
  npc.yaw() = toward + call::signed_angle_difference(rdram, npc.yaw(), toward) * 0.125f;
  call::npc_move_along_heading(rdram, npc, -npc.move_speed(), npc.yaw());
  // Uses the speed that was just moved by, so it must come before the gain below.
  npc.jump_distance() -= npc.move_speed();
  call::npc_surface_spawn_fx(rdram, npc, 1);
  npc.move_speed() =
      std::min(static_cast<float>(static_cast<double>(npc.move_speed()) + data::dozavu_return_speed_gain(rdram)),
               kTossMostSpeed);
  if (call::npc_drop_to_floor(rdram, npc, 6.0f) == 0)
    npc.pos().y() += (t.player.pos_y() - npc.pos().y()) / 10.0f;
  partners::ProbePoint probe(rdram, npc.pos().x(), npc.pos().y(), npc.pos().z());
  // The probe looks behind the yaw because the partner travels backwards, and with the full
  // diameter, where the way out uses half. A wall here ends the toss on the spot.
  if (toss_probe(rdram, npc, probe, npc.move_speed(), call::wrap_angle_360(rdram, npc.yaw() + 180.0f),
                 static_cast<float>(npc.collision_diameter()))) {
    place_at_probe(npc, probe);
    call::sound_start_at_npc(rdram, kTossBumpSound, 0, kPartnerNpcId);
    toss_stars(rdram, npc, npc.yaw() + 180.0f, 1);
    t.go(kTossFinish);
    return;
  }
  if (data::dozavu_item_carried(rdram) != 0) {
    const float heading = t.player.facing_heading();
    partners::ProbePoint beside(rdram, npc.pos().x(), 0.0f, npc.pos().z());
    // The item rides 4 units to the side, on the opposite side from the one used in step_to_player
    // for the same `dozavu_side`.
    call::move_point_by_heading(
        rdram, beside.x_at, beside.z_at, 4.0f,
        call::wrap_angle_360(rdram, data::dozavu_side(rdram) != 0 ? heading - 90.0f : heading + 90.0f));
    const ItemEntity item = call::item_entity_lookup(rdram, data::dozavu_item_index(rdram));
    item.position_x() = beside.x();
    item.position_y() = npc.pos().y() + 8.0f;
    item.position_z() = beside.z();
  }
  // The slack of 15 lets the partner run past a count of zero: at a speed of 4 it finishes once
  // the count is below -11. From 20 downward it brakes, so a count of 15 at speed 14 gives a reach
  // of 30 and a new speed of 10.
  const float reach = npc.jump_distance() + 15.0f;
  if (reach < npc.move_speed())
    t.go(kTossFinish);
  else if (reach < 35.0f)
    npc.move_speed() = std::max(npc.move_speed() - 4.0f, 4.0f);
}

// Ends a toss from whichever state set kTossFinish, early aborts included. It undoes what start()
// and launch() changed, so anything new they set up needs its counterpart here.
void finish(const DozavuToss& t) {
  const guest::Rdram rdram = t.rdram;
  const NpcRecord npc = t.npc;
  release_toss_lock(rdram);
  npc.flags() = (npc.flags() | 0x100u) & ~0x840u;
  data::dozavu_shell_state(rdram) = 0;
  partner_action(rdram).partner_ability_id() = 0;
  partner_action(rdram).partner_ability_active() = 0;
  npc.vertical_speed() = 0.0f;
  npc.collision_height() = 24;
  npc.animation() = 0x20004;
  call::sound_halt(rdram, kTossSlideSound);
  call::npc_disable_motion_trail(rdram, npc);
  // A carried item is marked collected only now, also when the toss was cut short on the way back.
  // Clearing the flag keeps the next toss from handling the same index again.
  if (data::dozavu_item_carried(rdram) != 0) {
    call::item_entity_mark_collected(rdram, data::dozavu_item_index(rdram));
    data::dozavu_item_carried(rdram) = 0;
  }
  data::dozavu_resume(rdram) = 0;
  call::partner_reset_follow_trail(rdram, npc);
}

// The first call: refusals, or the state the toss starts (or resumes) in; false to refuse.
bool begin(const DozavuToss& t) {
  const guest::Rdram rdram = t.rdram;
  // Done before the refusals, so a whirl ends even when the toss itself is turned down.
  call::world_dozavu_end_whirl(rdram, t.npc);
  if ((t.player.flags2() & kTossPlayer2NoToss) != 0)
    return false;
  if (data::dozavu_resume(rdram) != 0) {
    const PartnerActionRecord action = partner_action(rdram);
    // The pre-battle cleanup has cleared the ability, so it is set up again as a resting shell,
    // which waits 30 frames and then slides back to the return point stored before the encounter.
    if (action.partner_ability_active() == 0) {
      action.partner_ability_active() = kTossAbilityStarted;
      action.partner_ability_id() = kDozavuId;
      t.go(kTossRest);
      t.npc.animation() = 0x20009;
      data::dozavu_countdown(rdram) = 30;
    }
    return true;
  }
  // Only action states up to 2 allow a new toss. The resumed one above does not go through this
  // test.
  if (t.player.action_state() > 2)
    return false;
  t.go(kTossStart);
  return true;
}

}  // namespace

int32_t world_dozavu_try_entity_trigger(guest::Rdram rdram) {
  const int32_t collider = data::last_collider_hit(rdram);
  // The sign is tested first, because a negative number such as -1 also has the entity bit set.
  if (collider >= 0 && (collider & kTossEntityCollider) != 0)
    return call::entity_try_partner_interaction_trigger(rdram, collider & ~static_cast<int32_t>(kTossEntityCollider));
  return 0;
}
GUEST_FUNCTION(kDozavuSection, 0x802BD100, world_dozavu_try_entity_trigger)

void world_dozavu_touch_entity(guest::Rdram rdram) {
  // The same test as world_dozavu_try_entity_trigger, without a result; hop() uses it for what the
  // player hits overhead.
  const int32_t collider = data::last_collider_hit(rdram);
  if (collider >= 0 && (collider & kTossEntityCollider) != 0)
    call::entity_try_partner_interaction_trigger(rdram, collider & ~static_cast<int32_t>(kTossEntityCollider));
}
GUEST_FUNCTION(kDozavuSection, 0x802BD144, world_dozavu_touch_entity)

int32_t world_dozavu_grab_item(guest::Rdram rdram, NpcRecord npc) {
  const int32_t index = call::item_entity_find_near_point(rdram, npc.pos().x(), npc.pos().y(), npc.pos().z(),
                                                          static_cast<float>(npc.collision_diameter()));
  // Stored even when it is negative, so the index means something only while dozavu_item_carried
  // is set; slide_back and finish check that flag first.
  data::dozavu_item_index(rdram) = index;
  if (index < 0)
    return 0;
  data::dozavu_item_carried(rdram) = 1;
  data::game_flags(rdram) |= kTossGameFlagItemTaken;
  call::item_entity_add_flags(rdram, index, kTossItemPickedUp);
  return 1;
}
GUEST_FUNCTION(kDozavuSection, 0x802BD17C, world_dozavu_grab_item)

void world_dozavu_init(guest::Rdram rdram, NpcRecord npc) {
  npc.collision_height() = 37;
  npc.collision_diameter() = 24;
  npc.collision_mask() = 0x10000;
  data::dozavu_resume(rdram) = 0;
}
GUEST_FUNCTION(kDozavuSection, 0x802BD200, world_dozavu_init)

int32_t world_dozavu_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::take_out(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kDozavuSection, 0x802BD228, world_dozavu_TakeOut)

int32_t world_dozavu_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::whirl_update(rdram, kDozavu, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kDozavuSection, 0x802BD260, world_dozavu_Update)

void world_dozavu_end_whirl(guest::Rdram rdram, NpcRecord npc) { partners::end_whirl(rdram, kDozavu, npc); }
GUEST_FUNCTION(kDozavuSection, 0x802BD5F4, world_dozavu_end_whirl)

int32_t world_dozavu_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  // Once the battle is marked done the script just waits, without touching the state, so the toss
  // stays where it was.
  if (encounter_status(rdram).battle_done() != 0)
    return kScriptBlocked;
  const DozavuToss t{rdram, partners::script_npc(rdram, script), player_record(rdram), script.scratch(0),
                     script.scratch(2)};
  if (isInitialCall && !begin(t))
    return kScriptDoneGoOn;
  switch (t.s()) {
    case kTossStart:
      // Nothing has been changed yet, so leaving here needs no finish().
      if (t.player.input_lock_count() != 0 || t.player.air_frames() != 0 || (t.npc.flags() & kNpcOnFloor) == 0)
        return kScriptDoneGoOn;
      start(t);
      break;
    case kTossStep:
      // The last frame of the step is also the first of the hop, so the player leaves the ground
      // without a pause.
      if (step_to_player(t))
        hop(t);
      break;
    case kTossHop:
      hop(t);
      break;
    case kTossOut:
      shell_out(t);
      break;
    case kTossCarry:
      carry(t);
      break;
    case kTossRest:
      rest(t);
      break;
    default:
      break;
  }
  // Tested after the switch rather than as a case of it, so a state that has just turned to the
  // return slides back in the same call.
  if (t.s() == kTossReturn)
    slide_back(t);
  if (t.s() != kTossFinish)
    return kScriptBlocked;
  finish(t);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDozavuSection, 0x802BD638, world_dozavu_UseAbility)

int32_t world_dozavu_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::put_away(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kDozavuSection, 0x802BE7E0, world_dozavu_PutAway)

int32_t world_dozavu_test_enemy_collision(guest::Rdram rdram, NpcRecord npc, NpcRecord enemy) {
  // Contact counts only while the shell is out; launch() sets the state and finish() or the
  // pre-battle cleanup clears it.
  if (data::dozavu_shell_state(rdram) == 0)
    return 0;
  const float toward = call::angle_to_point(rdram, enemy.pos().x(), enemy.pos().z(), npc.pos().x(), npc.pos().z());
  const float reach = call::planar_distance(rdram, enemy.pos().x(), enemy.pos().z(), npc.pos().x(), npc.pos().z());
  const double enemy_radius = data::dozavu_enemy_radius_scale(rdram) * static_cast<double>(enemy.collision_diameter());
  const double own_radius = data::dozavu_partner_radius_scale(rdram) * static_cast<double>(npc.collision_diameter());
  partners::ProbePoint probe(rdram, npc.pos().x(), npc.pos().y(), npc.pos().z());
  if (call::npc_test_move_wall_twice(rdram, 0, probe.x_at, probe.y_at, probe.z_at, reach, toward,
                                     static_cast<float>(npc.collision_height()),
                                     static_cast<float>(enemy_radius + own_radius)) != 0)
    return 0;
  // The two height ranges must overlap: neither one's feet may be above the top of the other.
  if (npc.pos().y() > enemy.pos().y() + static_cast<float>(enemy.collision_height()) ||
      enemy.pos().y() > npc.pos().y() + static_cast<float>(npc.collision_height()))
    return 0;
  const double dx = enemy.pos().x() - npc.pos().x(), dz = enemy.pos().z() - npc.pos().z();
  // The squared distance is compared with the sum of the squared radii, which is tighter than the
  // sum of the radii: 12 and 9 give 144 + 81 = 225, so contact needs a distance under 15, not 21.
  if (enemy_radius * enemy_radius + own_radius * own_radius <= dx * dx + dz * dz)
    return 0;
  // shell_out reads this value and stops the shell to rest.
  data::dozavu_shell_state(rdram) = 2;
  return 1;
}
GUEST_FUNCTION(kDozavuSection, 0x802BE818, world_dozavu_test_enemy_collision)

void world_dozavu_pre_battle(guest::Rdram rdram, NpcRecord npc) {
  data::dozavu_resume(rdram) = 0;
  const PartnerActionRecord action = partner_action(rdram);
  if (action.partner_ability_active() == 0)
    return;
  // Must be read before the ability is cleared below. The carried item and the return point are
  // left alone, so a resumed toss can still bring the item home.
  if (action.partner_ability_active() == kTossShellLaunched)
    data::dozavu_resume(rdram) = 1;
  release_toss_lock(rdram);
  data::dozavu_shell_state(rdram) = 0;
  // An encounter during the hop would otherwise leave the player marked as hopping, with no hop()
  // running to bring them down.
  player_record(rdram).flags() &= ~kTossPlayerHopping;
  npc.vertical_speed() = 0.0f;
  npc.flags() &= ~0x840u;
  call::sound_halt(rdram, kTossSlideSound);
  call::player_change_action(rdram, 0);
  call::partner_reset_follow_trail(rdram, npc);
  call::npc_disable_motion_trail(rdram, npc);
  action.partner_ability_id() = 0;
  action.partner_ability_active() = 0;
}
GUEST_FUNCTION(kDozavuSection, 0x802BEA24, world_dozavu_pre_battle)

void world_dozavu_post_battle(guest::Rdram rdram, NpcRecord npc) {
  if (data::dozavu_resume(rdram) == 0)
    return;
  call::partner_reset_follow_trail(rdram, npc);
  // The request leads back to begin(), where dozavu_resume selects the resting shell instead of a
  // new toss.
  call::partner_try_use_ability(rdram);
}
GUEST_FUNCTION(kDozavuSection, 0x802BEB10, world_dozavu_post_battle)

}  // namespace game
