// Partner overlay of zediru, a walking partner: the common members with the walking
// follow and the entity whirl, and the ride across water: the partner jumps in from the
// water's edge, the player jumps onto its back, the pair swims (and dives) under the
// partner stick, and at the far edge the player jumps back to land and the partner
// follows it out.

#include "partners/zediru.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "../overlay_shape.h"
#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/partners.h"
#include "calls/player_movement.h"
#include "game_data/camera.h"
#include "game_data/collision.h"
#include "game_data/collision_probes.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "player_movement/player_physics.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using partners::kPartnerNpcId;

// Runs the partner's script entry points. Ordinary following and the whirl go to the shared
// partner helpers, configured by this record, while the ride is a state machine run one step per
// call by world_zediru_UseAbility. Its state and bob counter live in script scratch words; swim
// speed, dive mode, water surface and edge count live in overlay data that the swim step writes
// and the riding state then reads. world_zediru_BeginRide swims the pair in on a map entry and can
// hand over to the ability, which then starts directly in riding.
constexpr partners::OverlayShape kZediru{partners::Follow::kWalking, 0, data::zediru_whirl_record.address,
                                         data::zediru_whirl_step_increment.address};

constexpr uint8_t kZediruId = 7;
constexpr int32_t kZediruFrames = 7;  // index of its per-partner frame counter
constexpr uint32_t kZediruEntityBit = 0x4000;
// The dive bit 0x0004 is also one of the dismount bits 0x4004, so one press can ask for both.
// riding() settles it: an edge ahead wins, otherwise the dive goes on.
constexpr uint32_t kZediruDiveButton = 0x0004, kZediruDismountButtons = 0x4004;
// The same bit 0x400000 is used in two different words: in flags() it marks the player's jump, in
// flags2() it marks riding. Clearing one does not touch the other.
constexpr uint32_t kZediruPlayerJumping = 0x400000, kZediruPlayer2Riding = 0x400000,
                   kZediruPlayer2PutAway = 0x10000 | 0x400000;
// The water mask is used while the partner looks for its landing spot and jumps in; jump_in then
// switches the partner to the swim mask, which all later floor, wall and ceiling tests read from
// the record.
constexpr uint32_t kZediruWaterMask = 0x80000, kZediruSwimMask = 0x10000;
constexpr int32_t kZediruActionRiding = 33;
constexpr uint8_t kZediruDrawnUnderWater = 13;
// A full turn in radians, cut to five decimals. A more exact constant would change the computed
// angles slightly.
constexpr float kZediruTurnRadians = 6.28318f;
constexpr int32_t kZediruEdgeFramesToDismount = 30;

// Only the low byte of the collider flags counts: 0x0104 is a water edge, 0x0014 is not. Callers
// rule out negative indices first, and on the mount and dismount checks also those with the entity
// bit.
bool is_water_edge(guest::Rdram rdram, int32_t collider) {
  return (call::collider_flags_of(rdram, collider) & 0xFF) == 4;
}

// The splash sits half a collision height above the target point. On the surface the swim step
// keeps target y at surface minus that same half, so with height 24 and surface 0 the target is
// -12 and the splash lands at 0.
void zediru_splash(guest::Rdram rdram, NpcRecord npc) {
  effects::spawn_effect_23(rdram, 0, npc.pos().x(),
                           npc.target().y() + static_cast<float>(npc.collision_height()) * 0.5f, npc.pos().z(), 0.0f);
}

// A bubble puff from the partner's middle up to the surface.
void zediru_bubbles(guest::Rdram rdram, NpcRecord npc) {
  // The last argument is the distance left to the surface. With height 24 and the target 40 below
  // the surface, the puff starts 28 below it and gets 28 as its rise.
  const float from = npc.target().y() + static_cast<float>(npc.collision_height()) * 0.5f;
  effects::spawn_effect_23(rdram, 0, npc.pos().x(), from, npc.pos().z(), data::zediru_surface(rdram) - from);
}

void focus_camera_on(guest::Rdram rdram, float x, float y, float z) { cameras(rdram, 0).focus().set(x, y, z); }

// The stick's yaw and speed through the overlay's own read.
struct ZediruStick {
  float yaw, speed;
};
// The callee writes its results to guest addresses, so a guest stack frame supplies eight bytes
// for them. Both floats are loaded into the returned struct before the frame is released.
ZediruStick zediru_stick_read(guest::Rdram rdram) {
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(8);
  call::world_zediru_read_stick(rdram, out, out + 4);
  return {guest::load<float>(rdram, out), guest::load<float>(rdram, out + 4)};
}

// Smooths one stick axis toward the stick.
void smooth_axis(guest::Field<float> smoothed, float stick) {
  float m = smoothed.get();
  // The axis moves by a 32nd of the stick while both have the same sign, and by an eighth from
  // zero or against the old direction. With the stick at 40, a value of 0 goes to 5 and then to
  // 6.25; with the stick at -40, a value of 10 drops to 5.
  m += stick * m > 0.0f ? stick / 32.0f : stick / 8.0f;
  // The smoothed value may not pass the stick, so easing the stick back takes effect at once: with
  // 20 smoothed and the stick at 10, the result is 10.
  if (stick > 0.0f && m > stick)
    m = stick;
  if (stick <= 0.0f && stick > m)
    m = stick;
  smoothed = m;
}

// One wall probe from the partner at its base height; true on a wall.
bool swim_probe(guest::Rdram rdram, NpcRecord npc, partners::ProbePoint& at, float length, float yaw, float height) {
  return call::npc_test_move_wall_twice(rdram, npc.collision_mask(), at.x_at, at.y_at, at.z_at, length, yaw, height,
                                        static_cast<float>(npc.collision_diameter())) != 0;
}

// Moves the partner one swim step and keeps it off walls. At speed zero it returns early, so yaw,
// wall contact and the edge count keep their previous values.
void swim_move(guest::Rdram rdram, NpcRecord npc, float speed, float yaw) {
  const PlayerContactRecord contact = player_contact(rdram);
  if (speed == 0.0f) {
    npc.move_speed() = 0.0f;
    return;
  }
  npc.move_speed() = speed;
  npc.yaw() = yaw;
  const float h = static_cast<float>(npc.collision_height());
  // The probed height covers half the partner plus most of the player, so the pair is stopped by
  // walls that only the rider would touch.
  const float height = h * 0.5f + static_cast<float>(player_record(rdram).collision_height()) * 0.8f;
  const float from_y = npc.target().y() - 6.0f;
  {
    partners::ProbePoint probe(rdram, npc.pos().x(), from_y, npc.pos().z());
    if (swim_probe(rdram, npc, probe, speed, yaw, height)) {
      // The index of the wall hit is held in shared data, so it is read right after the probe,
      // before the next test can replace it.
      const int16_t wall = static_cast<int16_t>(data::last_collider_hit(rdram));
      contact.pushing_wall() = wall;
      // Counts swim steps spent pushing against a water edge; riding() treats 30 of them as a wish
      // to dismount. Hitting another kind of wall restarts the count, while open water leaves it
      // as it is.
      if (is_water_edge(rdram, wall))
        data::zediru_edge_frames(rdram) += 1;
      else
        data::zediru_edge_frames(rdram) = 0;
      // The probe has moved its point to the place allowed by the wall. The partner goes half of
      // the way there each step: a point 4 units off moves it by 2, which softens the contact.
      npc.pos().x() += (probe.x() - npc.pos().x()) * 0.5f;
      npc.pos().z() += (probe.z() - npc.pos().z()) * 0.5f;
    } else {
      call::npc_move_along_heading(rdram, npc, speed, yaw);
      contact.pushing_wall() = -1;
    }
  }
  // Two short feelers, 30 degrees to each side of the heading and 2 units long, push the partner
  // away from walls it slides along. Each correction is a fifth of the gap, and the second feeler
  // starts from the position the first has corrected.
  for (const float turn : {-30.0f, 30.0f}) {
    partners::ProbePoint probe(rdram, npc.pos().x(), from_y, npc.pos().z());
    if (swim_probe(rdram, npc, probe, 2.0f, call::wrap_angle_360(rdram, npc.yaw() + turn), height)) {
      npc.pos().x() += (probe.x() - npc.pos().x()) / 5.0f;
      npc.pos().z() += (probe.z() - npc.pos().z()) / 5.0f;
    }
  }
}

// Gives the player sprite and the partner the same image effect. Type 4 with parameter 2 is
// applied on going under, type 0 on surfacing and at the end of the ride.
void zediru_image_effects(guest::Rdram rdram, NpcRecord npc, int32_t type, int32_t p1) {
  call::player_sprite_apply_imgfx_simple(rdram, 0, type, p1, 0, 0, 0, 0);
  call::npc_set_imgfx_params(rdram, npc, type, p1, 0, 0, 0, 0);
}

// One step of the way down, run after the frame counter was raised, so the first call sees 1. It
// changes target y only; riding() copies that into the position afterwards.
void dive(guest::Rdram rdram, NpcRecord npc, float h, float d, float player_h) {
  const PlayerRecord player = player_record(rdram);
  const float surface = data::zediru_surface(rdram);
  {
    partners::ProbePoint bottom(rdram, npc.pos().x(), npc.pos().y(), npc.pos().z(), h);
    const bool found = call::test_floor_three_rays(rdram, npc.collision_mask(), bottom.x_at, bottom.y_at, bottom.z_at,
                                                   bottom.length_at, npc.yaw(), d) != 0;
    // The target eases a tenth of the remaining way toward two player heights below the surface.
    // With surface 0, player height 40 and target -12, the goal is -80 and the next target is
    // -18.8. A floor found below keeps it at least 5 units above the bottom.
    const float goal = surface - 2.0f * player_h;
    const float eased = npc.target().y() + (goal - npc.target().y()) * 0.1f;
    npc.target().y() = found ? std::max(eased, bottom.y() + 5.0f) : eased;
  }
  const int32_t frames = data::zediru_dive_frames(rdram);
  if (frames % 6 == 0)
    zediru_bubbles(rdram, npc);
  if (frames == 1) {
    call::player_set_anim_held(rdram, 0x80010);
    npc.animation() = 0x7000A;
  }
  // The switch to underwater drawing waits until the player's middle is below the surface, and the
  // flag makes it happen once per dive. riding() also refuses to dismount while this flag is set.
  if (data::zediru_under_water(rdram) == 0 && surface > player.pos_y() + player_h * 0.5f) {
    data::zediru_under_water(rdram) = 1;
    player.render_mode() = kZediruDrawnUnderWater;
    zediru_image_effects(rdram, npc, 4, 2);
  }
  const bool held = (partner_action(rdram).held_buttons() & kZediruDiveButton) != 0;
  // A dive goes down for at least 10 steps, even on a short tap, and for at most 30 while the
  // button is held. After that the mode changes to rising, and under_ceiling, called next in the
  // same step, already acts on it.
  if (frames > 9 && (!held || frames > 29)) {
    npc.animation() = 0x7000C;
    call::sound_start_at_npc(rdram, 0x694, 0, kPartnerNpcId);
    data::zediru_dive_mode(rdram) = kDiveRising;
  }
}

// Runs in each submerged step after dive(). It holds the pair below a ceiling, or lifts it when
// the mode is rising.
void under_ceiling(guest::Rdram rdram, NpcRecord npc, float h, float d, float player_h) {
  const float base = npc.target().y();
  const float clearance = player_h + h * 0.5f;
  partners::ProbePoint above(rdram, npc.pos().x(), base, npc.pos().z(), clearance);
  const bool blocked = call::test_ceiling_four_rays(rdram, npc.collision_mask(), above.x_at, above.y_at, above.z_at,
                                                    above.length_at, npc.yaw(), d * 0.3f) != 0;
  const bool puff = data::zediru_dive_frames(rdram) % 9 == 0;
  if (blocked) {
    // Pulls the partner a fifth of the missing clearance downward. If the point is still at base
    // height, a clearance of 40 with only 30 free gives -10 * 0.2, so the target sinks by 2. The
    // return that follows also keeps a rising pair from surfacing while something is overhead.
    npc.target().y() = base + (above.length() + (base - above.y()) - clearance) * 0.2f;
    if (puff)
      zediru_bubbles(rdram, npc);
    return;
  }
  if (data::zediru_dive_mode(rdram) != kDiveRising)
    return;
  // Sum and limit test are done in double because the gain and the cap are doubles; only the
  // result is rounded to float. Working in float throughout could change the step in which the cap
  // is reached.
  float rise = static_cast<float>(static_cast<double>(zediru_rise_speed(rdram)) + data::zediru_rise_gain(rdram));
  if (static_cast<double>(rise) > data::zediru_rise_cap(rdram))
    rise = 1.8f;
  zediru_rise_speed(rdram) = rise;
  npc.target().y() += rise;
  if (puff)
    zediru_bubbles(rdram, npc);
  const float surface = data::zediru_surface(rdram);
  // The surface is reached when the target plus half the height touches it. The target is then set
  // exactly to surface minus that half, which is the resting height the swim step uses, so there
  // is no jump in height when the mode changes back.
  if (surface - npc.target().y() - h * 0.5f <= 0.0f) {
    if (data::zediru_under_water(rdram) != 0) {
      data::zediru_under_water(rdram) = 0;
      zediru_image_effects(rdram, npc, 0, 0);
    }
    npc.animation() = 0x7000A;
    call::player_set_anim_held(rdram, 0x8000F);
    npc.target().y() = surface - h * 0.5f;
    data::zediru_dive_mode(rdram) = kDiveSurface;
  }
}

// A jump of the player (or the partner) to the target in k frames along the partner's direction.
void zediru_jump(NpcRecord npc, float distance, float from_y, float up, float gravity) {
  const int32_t k = static_cast<int32_t>(2.0f * up / gravity);
  npc.vertical_speed() = up;
  npc.jump_scale() = gravity;
  npc.state_timer() = static_cast<int16_t>(k);
  npc.move_speed() = distance / static_cast<float>(k);
  npc.vertical_speed() = up + (npc.target().y() - from_y) / static_cast<float>(k);
}

// Bundles what each state function needs. State and bob are fields in the script's scratch words,
// so writing them through a const reference lasts until the next call.
struct ZediruRide {
  guest::Rdram rdram;
  NpcRecord npc;
  PlayerRecord player;
  guest::Field<uint32_t> state, bob;
  int32_t s() const { return static_cast<int32_t>(state.get()); }
  void go(int32_t next) const { state = static_cast<uint32_t>(next); }
};

void enter_riding(const ZediruRide& r) {
  data::zediru_dive_mode(r.rdram) = kDiveSurface;
  data::zediru_dive_frames(r.rdram) = 0;
  r.bob = 0;
  r.go(kRiding);
}

// Publishes the ride to the rest of the game and clears steed_state, which start() reads as the
// sign of a map entered while riding. climb_out takes the ability marks back.
void zediru_mounted(guest::Rdram rdram) {
  partner_action(rdram).partner_ability_active() = 1;
  game_status(rdram).steed_state() = 0;
  partner_action(rdram).partner_ability_id() = kZediruId;
}

// State 0: riding at once after a map entered riding, else the start at the water's edge.
int32_t start(const ZediruRide& r) {
  const guest::Rdram rdram = r.rdram;
  const NpcRecord npc = r.npc;
  // world_zediru_BeginRide sets steed_state before it triggers the ability. In that case the pair
  // is already in the water, so the search, the locks and both jumps are skipped and only the
  // riding look and flags are set up.
  if (game_status(rdram).steed_state() != 0) {
    npc.target().y() = npc.pos().y().get();
    r.player.pos_y() = npc.pos().y() + 16.0f;
    data::zediru_riding(rdram) = 1;
    npc.flags() = ((npc.flags() | 0x8u) & ~0x200u) | 0x100u;
    call::player_set_anim_held(rdram, 0x8000F);
    call::player_hide_shadow(rdram);
    call::npc_disable_shadow(rdram, npc);
    call::npc_set_imgfx_params(rdram, npc, 4, 2, 0, 0, 0, 0);
    npc.animation() = 0x7000A;
    npc.jump_scale() = 0.0f;
    npc.move_speed() = r.player.run_speed().get();
    zediru_mounted(rdram);
    enter_riding(r);
    return 0;
  }
  const int32_t contact = player_contact(rdram).facing_wall();
  // An index with the entity bit is rejected before its collider flags are looked up, so only map
  // colliders can start the ride.
  if (contact >= 0 && (contact & kZediruEntityBit) == 0 && is_water_edge(rdram, contact)) {
    r.go(kRideFindWater);
    return 0;
  }
  return 1;
}

// Confirms the water's edge with a ray and works out where the partner lands. Everything that can
// fail comes before the locks and the action change, so an early return of 1 leaves nothing to
// undo.
int32_t find_water(const ZediruRide& r) {
  const guest::Rdram rdram = r.rdram;
  const NpcRecord npc = r.npc;
  const int32_t contact = player_contact(rdram).facing_wall();
  if (contact < 0)
    return 1;
  guest::Frame frame(rdram);
  const guest::addr_t mid = frame.bytes(12), yaw = frame.bytes(4);
  call::get_collider_midpoint(rdram, contact, mid, mid + 4, mid + 8);
  guest::store<float>(rdram, yaw,
                      call::angle_to_point(rdram, guest::load<float>(rdram, mid), guest::load<float>(rdram, mid + 8),
                                           r.player.pos_x(), r.player.pos_z()));
  const float diameter = static_cast<float>(r.player.collision_width());
  partners::ProbePoint at(rdram, r.player.pos_x(), r.player.pos_y(), r.player.pos_z());
  // The yaw goes in as the ray's heading and comes back as the heading of the wall's normal, which
  // then directs both characters. The reach is half plus twice the player's width: 65 units for a
  // width of 26.
  const int32_t hit =
      call::world_zediru_probe_wall_normal(rdram, 0, at.x_at, at.y_at, at.z_at, diameter * 0.5f, diameter * 2.0f, yaw);
  if (hit < 0 || !is_water_edge(rdram, hit))
    return 1;
  const float a = guest::load<float>(rdram, yaw);
  data::zediru_riding(rdram) = 1;
  call::player_change_action(rdram, kZediruActionRiding);
  call::player_begin_action_lock(rdram);
  call::player_begin_input_lock(rdram);
  npc.collision_mask() = kZediruWaterMask;
  npc.target().set(r.player.pos_x(), r.player.pos_y(), r.player.pos_z());
  npc.yaw() = a;
  r.player.facing_heading() = a;
  npc.drawn_yaw() = 90.0f;
  // The landing spot is first set 40 units out along the heading, then the floor test under it
  // supplies the surface. The target ends half the partner's height below that surface.
  call::move_point_by_heading(rdram, npc.target().x().address(), npc.target().z().address(), 40.0f, a);
  {
    partners::ProbePoint floor(rdram, npc.target().x(), npc.target().y(), npc.target().z(), 100.0f);
    call::test_floor_three_rays(rdram, kZediruWaterMask, floor.x_at, floor.y_at, floor.z_at, floor.length_at, a,
                                static_cast<float>(npc.collision_diameter()));
    npc.target().x() = floor.x();
    npc.target().z() = floor.z();
    npc.animation() = 0x70003;
    npc.target().y() = floor.y() - static_cast<float>(npc.collision_height()) * 0.5f;
  }
  npc.state_timer() = 12;
  call::player_set_anim(rdram, 0x10002);
  r.go(kRideJumpIn);
  return 0;
}

int32_t jump_in(const ZediruRide& r) {
  const guest::Rdram rdram = r.rdram;
  const NpcRecord npc = r.npc;
  const float n = static_cast<float>(npc.state_timer());
  // Dividing the remaining distance by the remaining frames gives equal steps: 36 units over 12
  // frames is 3, then 33 over 11 is 3 again. At a count of 1 the partner lands exactly on the
  // target. The count must be above zero on entry; find_water sets it to 12.
  npc.pos().x() += (npc.target().x() - npc.pos().x()) / n;
  npc.pos().y() += (npc.target().y() - npc.pos().y()) / n;
  npc.pos().z() += (npc.target().z() - npc.pos().z()) / n;
  npc.state_timer() -= 1;
  if (npc.state_timer() != 0) {
    if (npc.state_timer() == 2) {
      call::sound_start_at_npc(rdram, 0x2081, 0, kPartnerNpcId);
      call::player_set_anim(rdram, 0x10006);
    }
    return 0;
  }
  npc.collision_mask() = kZediruSwimMask;
  npc.flags() = (npc.flags() & ~0x240u) | 0x8u;
  call::npc_disable_shadow(rdram, npc);
  call::npc_set_imgfx_params(rdram, npc, 4, 2, 0, 0, 0, 0);
  npc.animation() = 0x7000A;
  r.player.flags() |= kZediruPlayerJumping;
  const float d = call::planar_distance(rdram, r.player.pos_x(), r.player.pos_z(), npc.target().x(), npc.target().z());
  // From here the partner stays put and its speed, gravity and timer fields carry the player's
  // jump onto its back.
  zediru_jump(npc, d, r.player.pos_y(), 5.0f, 0.6f);
  call::player_set_anim(rdram, 0x10007);
  r.go(22);
  zediru_splash(rdram, npc);
  return 0;
}

int32_t jump_on(const ZediruRide& r) {
  const guest::Rdram rdram = r.rdram;
  const NpcRecord npc = r.npc;
  r.player.pos_y() += npc.vertical_speed();
  npc.vertical_speed() -= npc.jump_scale();
  call::move_point_by_heading(rdram, r.player.pos_x().address(), r.player.pos_z().address(), npc.move_speed(),
                              npc.yaw());
  if (npc.vertical_speed() <= 0.0f)
    call::player_set_anim(rdram, 0x10008);
  focus_camera_on(rdram, r.player.pos_x(), r.player.pos_y(), r.player.pos_z());
  if (npc.state_timer() != 0) {
    npc.state_timer() -= 1;
    return 0;
  }
  call::player_change_action(rdram, kZediruActionRiding);
  call::player_hide_shadow(rdram);
  r.player.flags() &= ~kZediruPlayerJumping;
  call::player_set_anim_held(rdram, 0x8000F);
  call::sound_start_at_npc(rdram, 0x2013, 0, kPartnerNpcId);
  // The arc is only approximate, since its frame count was rounded and the last call moves once
  // more. Copying the partner's position and yaw removes the remaining error before the ride
  // begins.
  r.player.pos_x() = npc.pos().x().get();
  r.player.pos_y() = npc.pos().y().get();
  r.player.pos_z() = npc.pos().z().get();
  r.player.facing_heading() = npc.yaw().get();
  npc.move_speed() = 3.0f;
  zediru_mounted(rdram);
  enter_riding(r);
  return 0;
}

// Where the player lands past the water's edge ahead; false without a floor there.
bool find_landing(const ZediruRide& r) {
  const guest::Rdram rdram = r.rdram;
  const NpcRecord npc = r.npc;
  partners::ProbePoint p(rdram, npc.pos().x(), npc.target().y() + 100.0f, npc.pos().z(), 100.0f);
  call::move_point_by_heading(rdram, p.x_at, p.z_at, 40.0f, npc.yaw());
  if (call::test_floor_three_rays(rdram, npc.collision_mask(), p.x_at, p.y_at, p.z_at, p.length_at, npc.yaw(), 0.0f) ==
      0)
    return false;
  // The point is reused: the first test only proved that there is a floor 40 units ahead. Now it
  // takes the edge collider's midpoint, whose distance and bearing, stretched by the landing
  // scale, give the real landing spot.
  call::get_collider_midpoint(rdram, npc.wall_collider(), p.x_at, p.y_at, p.z_at);
  const float e = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), p.x(), p.z());
  const float b = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), p.x(), p.z());
  float sine = 0.0f, cosine = 0.0f;
  {
    guest::Frame frame(rdram);
    const guest::addr_t out = frame.bytes(8);
    call::sincos_radians(rdram, b * kZediruTurnRadians / 360.0f, out, out + 4);
    sine = guest::load<float>(rdram, out);
    cosine = guest::load<float>(rdram, out + 4);
  }
  const double scale = data::zediru_landing_scale(rdram);
  // Heading 0 points along negative z, hence plus sine for x and minus cosine for z. The products
  // are formed in double and rounded once when stored.
  guest::store<float>(rdram, p.x_at,
                      static_cast<float>(npc.pos().x() + static_cast<double>(sine) * static_cast<double>(e) * scale));
  guest::store<float>(rdram, p.z_at,
                      static_cast<float>(npc.pos().z() - static_cast<double>(cosine) * static_cast<double>(e) * scale));
  // The floor test takes the length by address, so it is set again before the second test.
  guest::store<float>(rdram, p.length_at, 100.0f);
  call::test_floor_three_rays(rdram, npc.collision_mask(), p.x_at, p.y_at, p.z_at, p.length_at, npc.yaw(), 0.0f);
  npc.target().set(p.x(), p.y(), p.z());
  return true;
}

int32_t riding(const ZediruRide& r) {
  const guest::Rdram rdram = r.rdram;
  const NpcRecord npc = r.npc;
  r.player.flags2() |= kZediruPlayer2Riding;
  // The swim step comes first: it updates the target height, dive mode, speed and edge count that
  // the rest of this state reads.
  call::world_zediru_swim_step(rdram, npc);
  const uint16_t clock = game_status(rdram).step_counter();
  if (data::zediru_dive_mode(rdram) != kDiveSurface) {
    npc.pos().y() = npc.target().y().get();
  } else {
    // The counter runs 1 to 20, then -19 to 0, a cycle of 40 steps stored in an unsigned word and
    // read back as signed. Its absolute value times 0.125 gives a smooth rise and fall between 0
    // and 2.5 units. The swim sound plays once per cycle, at 5.
    int32_t bob = static_cast<int32_t>(r.bob.get()) + 1;
    if (bob > 20)
      bob = -19;
    r.bob = static_cast<uint32_t>(bob);
    npc.pos().y() = npc.target().y() + static_cast<float>(std::abs(bob)) * 0.125f;
    if (bob == 5) {
      const ZediruStick stick = zediru_stick_read(rdram);
      if (data::zediru_dive_mode(rdram) == kDiveSurface)
        call::sound_start_at_npc(rdram, stick.speed != 0.0f ? 0x2015 : 0x2014, 0, kPartnerNpcId);
    }
    if (data::zediru_swim_speed(rdram) == 0.0f && clock % 10 == 0)
      zediru_splash(rdram, npc);
  }
  if (data::zediru_dive_mode(rdram) == kDiveAsked) {
    if (clock % 19 == 0)
      effects::spawn_effect_23(rdram, 0, npc.pos().x(),
                               npc.target().y() + static_cast<float>(npc.collision_height()) * 0.5f, npc.pos().z(),
                               data::zediru_surface(rdram) - npc.pos().y());
  } else if (data::zediru_dive_mode(rdram) == kDiveSurface && data::zediru_swim_speed(rdram) != 0.0f &&
             clock % 7 == 0) {
    zediru_splash(rdram, npc);
  }
  focus_camera_on(rdram, npc.pos().x(), data::zediru_surface(rdram), npc.pos().z());
  // Leaving the water needs a press of a dismount button or 30 counted steps against an edge, and
  // the pair must not be marked as under water.
  if ((partner_action(rdram).pressed_buttons() & kZediruDismountButtons) == 0 &&
      data::zediru_edge_frames(rdram) < kZediruEdgeFramesToDismount)
    return 0;
  if (data::zediru_under_water(rdram) != 0)
    return 0;
  {
    partners::ProbePoint ahead(rdram, npc.pos().x(), npc.target().y() + static_cast<float>(npc.collision_height()),
                               npc.pos().z());
    if (call::npc_test_move_wall_twice(rdram, npc.collision_mask(), ahead.x_at, ahead.y_at, ahead.z_at, 10.0f,
                                       npc.yaw(), static_cast<float>(npc.collision_height()),
                                       static_cast<float>(npc.collision_diameter())) != 0) {
      npc.wall_collider() = static_cast<int16_t>(data::last_collider_hit(rdram));
      player_contact(rdram).pushing_wall() = npc.wall_collider().get();
    } else {
      player_contact(rdram).pushing_wall() = -1;
    }
  }
  const int32_t edge = npc.wall_collider();
  if (edge < 0 || (edge & kZediruEntityBit) != 0 || !is_water_edge(rdram, edge)) {
    // The press that starts a dive also passes the dismount test above. With no usable edge ahead
    // it was meant as a dive, so the sound plays here, on the dive's first frame only.
    if (data::zediru_dive_mode(rdram) == kDiving && data::zediru_dive_frames(rdram) == 1)
      call::sound_start_at_npc(rdram, 0x294, 0, kPartnerNpcId);
    return 0;
  }
  data::zediru_edge_frames(rdram) = 0;
  if (!find_landing(r))
    return 0;
  const float a = call::angle_to_point(rdram, r.player.pos_x(), r.player.pos_z(), npc.target().x(), npc.target().z());
  r.player.facing_heading() = a;
  npc.yaw() = a;
  const float d = call::planar_distance(rdram, r.player.pos_x(), r.player.pos_z(), npc.target().x(), npc.target().z());
  zediru_jump(npc, d, r.player.pos_y(), 5.0f, 0.6f);
  call::sound_start_at_npc(rdram, 0x2081, 0, kPartnerNpcId);
  call::player_set_anim(rdram, 0x10006);
  call::player_show_shadow(rdram);
  r.player.flags() |= kZediruPlayerJumping;
  r.go(kRideJumpOff);
  return 0;
}

// Carries the player's jump to land. Height changes on each call, but forward movement stops once
// the timer is used up, so the player covers the planned distance and then drops straight down
// until a floor is found.
int32_t land(const ZediruRide& r) {
  const guest::Rdram rdram = r.rdram;
  const NpcRecord npc = r.npc;
  const float v = npc.vertical_speed();
  int32_t floor = -1;
  if (v <= 0.0f) {
    guest::Frame frame(rdram);
    const guest::addr_t collider = frame.bytes(4);
    // The collider starts as -1 so that a frame without ground contact reads as no floor. While
    // rising no test is made, and the floor also stays -1.
    guest::store<int32_t>(rdram, collider, -1);
    r.player.pos_y() = call::player_test_vertical_move(rdram, v, collider);
    floor = guest::load<int32_t>(rdram, collider);
    if (floor > 0)
      call::player_set_anim(rdram, 0x10009);
  } else {
    r.player.pos_y() += v;
  }
  npc.vertical_speed() -= npc.jump_scale();
  focus_camera_on(rdram, r.player.pos_x(), r.player.pos_y(), r.player.pos_z());
  if (npc.state_timer() != 0) {
    call::move_point_by_heading(rdram, r.player.pos_x().address(), r.player.pos_z().address(), npc.move_speed(),
                                npc.yaw());
    npc.state_timer() -= 1;
    return 0;
  }
  if (floor < 0)
    return 0;
  r.player.flags() &= ~kZediruPlayerJumping;
  call::player_set_anim(rdram, 0x10002);
  npc.flags() |= 0x40u;
  // The target is still the player's landing point. Half a player width is added, and the
  // partner's own jump of 8 with gravity 1 again takes 16 frames.
  const float d = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), npc.target().x(), npc.target().z()) +
                  static_cast<float>(r.player.collision_width()) * 0.5f;
  zediru_jump(npc, d, npc.pos().y(), 8.0f, 1.0f);
  r.go(kRideClimbOut);
  return 0;
}

int32_t climb_out(const ZediruRide& r) {
  const guest::Rdram rdram = r.rdram;
  const NpcRecord npc = r.npc;
  npc.pos().y() += npc.vertical_speed();
  npc.vertical_speed() -= npc.jump_scale();
  call::move_point_by_heading(rdram, npc.pos().x().address(), npc.pos().z().address(), npc.move_speed(), npc.yaw());
  if (npc.state_timer() != 0) {
    npc.state_timer() -= 1;
    return 0;
  }
  // Releases the locks taken in find_water, or by world_zediru_BeginRide when the ride began with
  // the map. Each path into riding has to hold them until here.
  call::player_end_action_lock(rdram);
  call::player_end_input_lock(rdram);
  call::player_change_action(rdram, 0);
  call::npc_enable_shadow(rdram, npc);
  call::partner_reset_follow_trail(rdram, npc);
  data::zediru_riding(rdram) = 0;
  // Clears bit 0x8 from the start of the ride and 0x40 set in land(), and sets 0x200 again, which
  // both ways into riding had cleared.
  npc.flags() = (npc.flags() & ~0x48u) | 0x200u;
  game_status(rdram).steed_state() = 0;
  partner_action(rdram).partner_ability_active() = 0;
  partner_action(rdram).partner_ability_id() = 0;
  zediru_image_effects(rdram, npc, 0, 0);
  return 1;
}

}  // namespace

void world_zediru_place_player_on_back(guest::Rdram rdram) {
  const NpcRecord npc = call::find_npc_by_id(rdram, partners::kPartnerNpcId);
  const PlayerRecord player = player_record(rdram);
  player.pos_x() = npc.pos().x().get();
  player.pos_y() = npc.pos().y() + 16.0f;
  player.pos_z() = npc.pos().z().get();
  player.facing_heading() = npc.yaw().get();
  const float facing = player.sprite_rotation();
  // Angles from 90 to 270 get +8 degrees, the others -8. With camera yaw 0, facing 180 gives 98
  // degrees and facing 0 gives -98; both have the same cosine, so z shifts by about -0.56 either
  // way.
  const float offset = facing >= 90.0f && facing <= 270.0f ? 8.0f : -8.0f;
  const float angle = (cameras(rdram, 0).yaw() + facing - 90.0f + offset) * kZediruTurnRadians / 360.0f;
  player.pos_z() += 4.0f * call::cosine_radians(rdram, angle);
}
GUEST_FUNCTION(kZediruSection, 0x802BD100, world_zediru_place_player_on_back)

void world_zediru_read_stick(guest::Rdram rdram, guest::addr_t yaw, guest::addr_t speed) {
  const PartnerActionRecord action = partner_action(rdram);
  const float sx = static_cast<float>(action.stick_x()), sy = static_cast<float>(action.stick_y());
  data::zediru_stick_x(rdram) = sx;
  data::zediru_stick_y(rdram) = -sy;
  guest::store<float>(
      rdram, yaw,
      call::wrap_angle_360(rdram, cameras(rdram, 0).yaw() + call::angle_to_point(rdram, 0.0f, 0.0f, sx, -sy)));
  const float reach = call::planar_distance(rdram, 0.0f, 0.0f, sx, sy);
  float demand = 0.0f;
  // A reach below 1 counts as no input. Speed 4 needs more than 55 units of stick (3025 is 55
  // squared) and dive mode 0: (40, 40) gives 3200 and is fast, (50, 20) gives 2900 and gets 2.
  if (reach >= 1.0f)
    demand = sx * sx + sy * sy > 3025.0f && data::zediru_dive_mode(rdram) == 0 ? 4.0f : 2.0f;
  guest::store<float>(rdram, speed, demand);
}
GUEST_FUNCTION(kZediruSection, 0x802BD20C, world_zediru_read_stick)

int32_t world_zediru_probe_floor(guest::Rdram rdram, uint32_t mode, float x, float y, float z, float yaw,
                                 float diameter) {
  // Searches from 100 units above the given height to 100 below it. A miss returns -1 and leaves
  // the stored surface alone, so callers that ignore the result go on with the last known water
  // height.
  partners::ProbePoint p(rdram, x, y + 100.0f, z, 200.0f);
  if (call::test_floor_three_rays(rdram, mode, p.x_at, p.y_at, p.z_at, p.length_at, yaw, diameter) == 0) {
    player_contact(rdram).floor_collider() = -1;
    return -1;
  }
  const uint16_t collider = static_cast<uint16_t>(data::last_collider_hit(rdram));
  player_contact(rdram).floor_collider() = static_cast<int16_t>(collider);
  data::zediru_surface(rdram) = p.y();
  return collider;
}
GUEST_FUNCTION(kZediruSection, 0x802BD368, world_zediru_probe_floor)

void world_zediru_swim_step(guest::Rdram rdram, NpcRecord npc) {
  // This read must come first, since it also stores the raw axes that are smoothed below. Only its
  // speed is used here; the heading is built from the smoothed axes.
  const ZediruStick stick = zediru_stick_read(rdram);
  // Speed closes a 32nd of the gap per step, or an 80th in a dive. From rest, a demand of 4 gives
  // 0.125 in the first step.
  const float ramp = data::zediru_dive_mode(rdram) != 0 ? 80.0f : 32.0f;
  float yaw = 0.0f;
  if (stick.speed != 0.0f) {
    smooth_axis(data::zediru_smoothed_x(rdram), data::zediru_stick_x(rdram));
    smooth_axis(data::zediru_smoothed_y(rdram), data::zediru_stick_y(rdram));
    yaw = call::wrap_angle_360(
        rdram, cameras(rdram, 0).yaw() + call::angle_to_point(rdram, 0.0f, 0.0f, data::zediru_smoothed_x(rdram),
                                                              -data::zediru_smoothed_y(rdram)));
    const float v = data::zediru_swim_speed(rdram);
    float next = v + (stick.speed - v) / ramp;
    if (stick.speed >= v)
      next = std::min(next, stick.speed);
    data::zediru_swim_speed(rdram) = next;
    data::zediru_swim_yaw(rdram) = yaw;
  } else {
    // With the stick released, the pair coasts on its last heading and loses a fixed amount per
    // step. When the speed would fall below zero, it and the smoothed axes are cleared, so the
    // next start does not inherit the old direction.
    const double coasted = static_cast<double>(data::zediru_swim_speed(rdram)) - data::zediru_coast_loss(rdram);
    if (coasted < 0.0) {
      data::zediru_swim_speed(rdram) = 0.0f;
      data::zediru_smoothed_x(rdram) = 0.0f;
      data::zediru_smoothed_y(rdram) = 0.0f;
    } else {
      data::zediru_swim_speed(rdram) = static_cast<float>(coasted);
    }
    yaw = data::zediru_swim_yaw(rdram);
  }
  swim_move(rdram, npc, data::zediru_swim_speed(rdram), yaw);

  const float h = static_cast<float>(npc.collision_height()), d = static_cast<float>(npc.collision_diameter());
  const float player_h = static_cast<float>(player_record(rdram).collision_height());
  const PartnerActionRecord action = partner_action(rdram);
  if (data::zediru_dive_mode(rdram) == kDiveSurface) {
    // The surface is probed again on each surface step, so the pair follows the water's height.
    // During a dive this block is skipped and the last value stays the reference for depth and
    // surfacing.
    call::world_zediru_probe_floor(rdram, npc.collision_mask(), npc.pos().x(), npc.pos().y(), npc.pos().z(), npc.yaw(),
                                   d * 0.5f);
    npc.target().y() = data::zediru_surface(rdram) - h * 0.5f;
    npc.move_speed() = 3.0f;
    data::zediru_dive_frames(rdram) = 0;
    if ((action.pressed_buttons() & kZediruDiveButton) == 0)
      return;
    data::zediru_dive_mode(rdram) = kDiveAsked;
    npc.move_speed() = 2.0f;
  }
  if (data::zediru_dive_mode(rdram) == kDiveAsked && (action.held_buttons() & kZediruDiveButton) != 0 &&
      data::zediru_dive_frames(rdram) == 0)
    data::zediru_dive_mode(rdram) = kDiving;
  // The counter was zeroed on the surface and goes up before dive() runs, so 1 marks the first
  // dive frame. It goes on through the rise and times the bubbles there too.
  data::zediru_dive_frames(rdram) += 1;
  if (data::zediru_dive_mode(rdram) == kDiving)
    dive(rdram, npc, h, d, player_h);
  under_ceiling(rdram, npc, h, d, player_h);
}
GUEST_FUNCTION(kZediruSection, 0x802BD414, world_zediru_swim_step)

int32_t world_zediru_probe_wall_normal(guest::Rdram rdram, int32_t, guest::addr_t x, guest::addr_t y, guest::addr_t z,
                                       float reach_a, float reach_b, guest::addr_t yaw) {
  guest::Frame frame(rdram);
  const guest::addr_t sc = frame.bytes(8), hit = frame.bytes(16), normal = frame.bytes(12);
  call::sincos_radians(rdram, guest::load<float>(rdram, yaw) * kZediruTurnRadians / 360.0f, sc, sc + 4);
  guest::store<float>(rdram, hit + 12, reach_a + reach_b);
  const int32_t found = call::raycast_world_colliders(
      rdram, 0x10000, guest::load<float>(rdram, x), guest::load<float>(rdram, y), guest::load<float>(rdram, z),
      guest::load<float>(rdram, sc), 0.0f, -guest::load<float>(rdram, sc + 4), hit, hit + 4, hit + 8, hit + 12, normal,
      normal + 4, normal + 8);
  if (found >= 0)
    guest::store<float>(rdram, yaw,
                        call::angle_to_point(rdram, 0.0f, 0.0f, guest::load<float>(rdram, normal),
                                             guest::load<float>(rdram, normal + 8)));
  return found;
}
GUEST_FUNCTION(kZediruSection, 0x802BE280, world_zediru_probe_wall_normal)

int32_t world_zediru_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const ZediruRide r{rdram, partners::script_npc(rdram, script), player_record(rdram), script.scratch(0),
                     script.scratch(2)};
  // Ends a running whirl before the ride takes over the partner and clears the speeds left from an
  // earlier ride.
  if (isInitialCall) {
    call::world_zediru_end_whirl(rdram, r.npc);
    data::zediru_swim_yaw(rdram) = 0.0f;
    data::zediru_swim_speed(rdram) = 0.0f;
    zediru_rise_speed(rdram) = 0.0f;
    r.go(kRideStart);
  }
  player_stats(rdram).partner_field_frames(kZediruFrames) += 1;
  // The riding bit is dropped on each call and set again by riding(), so it is present only after
  // a call that ended in that state.
  r.player.flags2() &= ~kZediruPlayer2Riding;
  switch (r.s()) {
    case kRideStart:
      return start(r);
    case kRideFindWater:
      return find_water(r);
    case kRideJumpIn:
      return jump_in(r);
    // States 22 to 24 count the first three frames of the player's jump, each moving on by one and
    // also running the jump. The extra splash falls on the second of them.
    case 23:
      zediru_splash(rdram, r.npc);
      [[fallthrough]];
    case 22:
    case 24:
      r.go(r.s() + 1);
      [[fallthrough]];
    case kRideJumpOn:
      return jump_on(r);
    case kRiding:
      return riding(r);
    // The three cases fall through so that no frame is lost: the jump's first movement happens in
    // the call that sets its pose, and the landing state starts in the call where upward speed
    // runs out.
    case kRideJumpOff:
      call::player_set_anim(rdram, 0x10007);
      r.go(kRideRise);
      [[fallthrough]];
    case kRideRise:
      if (r.npc.vertical_speed() <= 0.0f) {
        call::player_set_anim(rdram, 0x10008);
        r.go(kRideLand);
      }
      [[fallthrough]];
    case kRideLand:
      return land(r);
    case kRideClimbOut:
      return climb_out(r);
    default:
      return 0;
  }
}
GUEST_SCRIPT_NATIVE(kZediruSection, 0x802BE3A4, world_zediru_UseAbility)

void world_zediru_init(guest::Rdram rdram, NpcRecord npc) {
  npc.collision_height() = 24;
  npc.collision_diameter() = 36;
  npc.collision_mask() = 0x10000;
  data::zediru_riding(rdram) = 0;
  data::zediru_dive_mode(rdram) = 0;
  data::zediru_dive_frames(rdram) = 0;
  data::zediru_edge_frames(rdram) = 0;
  data::zediru_under_water(rdram) = 0;
}
GUEST_FUNCTION(kZediruSection, 0x802BF520, world_zediru_init)

int32_t world_zediru_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::take_out(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kZediruSection, 0x802BF568, world_zediru_TakeOut)

int32_t world_zediru_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = partners::script_npc(rdram, script);
  // The whirl is prepared on the first call only; after that each call either continues it or
  // follows the player. The script keeps running, as the result is always 0.
  if (isInitialCall)
    partners::whirl_update_start(rdram, kZediru, npc);
  partners::whirl_or_follow(rdram, kZediru, npc);
  return 0;
}
GUEST_SCRIPT_NATIVE(kZediruSection, 0x802BF5A0, world_zediru_Update)

void world_zediru_end_whirl(guest::Rdram rdram, NpcRecord npc) { partners::end_whirl(rdram, kZediru, npc); }
GUEST_FUNCTION(kZediruSection, 0x802BF920, world_zediru_end_whirl)

int32_t world_zediru_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    PlayerRecord(rdram, player_record_ptr.pointer(rdram).get()).flags2() &= ~kZediruPlayer2PutAway;
  return partners::put_away(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kZediruSection, 0x802BF964, world_zediru_PutAway)

void world_zediru_pre_battle(guest::Rdram rdram, NpcRecord npc) {
  // A ride interrupted by battle is packed away: the partner's record is saved, the sub flag notes
  // that there is something to resume, and the player's locks are released. Without a ride only
  // the ability id is set.
  if (data::zediru_riding(rdram) != 0) {
    partners::save_npc(rdram, npc);
    partner_action(rdram).ability_sub_flag() = 1;
    call::player_end_action_lock(rdram);
    call::player_end_input_lock(rdram);
    call::player_change_action(rdram, 0);
    call::partner_reset_follow_trail(rdram, npc);
  }
  partner_action(rdram).partner_ability_id() = kZediruId;
}
GUEST_FUNCTION(kZediruSection, 0x802BF9B8, world_zediru_pre_battle)

void world_zediru_post_battle(guest::Rdram rdram, NpcRecord npc) {
  if (partner_action(rdram).ability_sub_flag() == 0)
    return;
  // The saved record must be back in place before the ability is triggered, because the ability
  // reads the partner's position and state.
  partners::restore_npc(rdram, npc);
  call::partner_try_use_ability(rdram);
}
GUEST_FUNCTION(kZediruSection, 0x802BFA58, world_zediru_post_battle)

int32_t world_zediru_BeginRide(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = call::find_npc_by_id(rdram, partners::kPartnerNpcId);
  const PlayerRecord player = player_record(rdram);
  const guest::Field<uint32_t> step = script.scratch(0), timer = script.scratch(1);
  const int32_t keep_riding = script.localWords(12);
  if (isInitialCall) {
    step = 0;
    // The player's height serves as the water surface in case the floor probe in the first step
    // finds nothing.
    data::zediru_surface(rdram) = player.pos_y().get();
  }
  if (step == 0) {
    game_status(rdram).steed_state() = 1;
    call::player_begin_action_lock(rdram);
    call::player_begin_input_lock(rdram);
    npc.pos().set(player.pos_x(), player.pos_y(), player.pos_z());
    call::world_zediru_probe_floor(rdram, npc.collision_mask(), npc.pos().x(), npc.pos().y(), npc.pos().z(), npc.yaw(),
                                   static_cast<float>(npc.collision_diameter()) * 0.5f);
    npc.pos().y() = data::zediru_surface(rdram) - static_cast<float>(npc.collision_height()) * 0.5f;
    // The pair swims toward the x and z passed in the script's local words 1 and 3.
    const float a = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), static_cast<float>(script.localWords(1)),
                                         static_cast<float>(script.localWords(3)));
    npc.animation() = 0x7000A;
    npc.yaw() = a;
    npc.jump_scale() = 0.0f;
    npc.flags() = (npc.flags() | 0x108u) & ~0x200u;
    npc.move_speed() = 3.0f;
    npc.target().set(npc.pos().x(), npc.pos().y(), npc.pos().z());
    call::npc_disable_shadow(rdram, npc);
    call::player_hide_shadow(rdram);
    if (keep_riding != 0) {
      call::player_set_anim_held(rdram, 0x8000F);
      if (a >= 0.0f && a <= 180.0f) {
        npc.facing_target() = static_cast<int16_t>(a);
        npc.facing_side() = 1;
      }
    } else {
      call::partner_stop_ability(rdram);
    }
    // This step only sets things up. The next 25 calls each move the partner by its speed of 3,
    // about 75 units in all, with splashes at counts 24, 20, 16, 12, 8 and 4.
    timer = 25;
    step = 1;
    return kScriptBlocked;
  }
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  // Must follow the partner's move, since it copies the partner's new position to the player.
  call::world_zediru_place_player_on_back(rdram);
  if (timer % 4 == 0)
    zediru_splash(rdram, npc);
  timer -= 1;
  if (timer != 0)
    return kScriptBlocked;
  // To keep riding, the locks stay on and pass to the ability, which sees steed_state and goes
  // straight to riding; climb_out releases them later. Otherwise they are released here.
  if (keep_riding == 1) {
    call::player_change_action(rdram, kZediruActionRiding);
    call::partner_try_use_ability(rdram);
  } else {
    call::player_end_action_lock(rdram);
    call::player_end_input_lock(rdram);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kZediruSection, 0x802BFAB8, world_zediru_BeginRide)

}  // namespace game
