// Partner overlay of the burster, a walking partner: the common members with the
// walking follow and the entity whirl, and its ability: it climbs onto the player, runs
// ahead, bursts where it stops (an effect, a sound by its rank, a trigger of the
// entities around it and a short window in which it hits the enemies it touches), then
// flies up and drops back down beside the player.

#include "partners/burster.h"

#include <cmath>

#include "../overlay_shape.h"
#include "audio_engine/audio_engine.h"
#include "boot_core/random.h"
#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/partners.h"
#include "calls/player_movement.h"
#include "calls/script_api.h"
#include "entities_models/entity_update.h"
#include "game_data/camera.h"
#include "game_data/collision_probes.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "game_states/npc_motion.h"
#include "game_states/npc_surface_fx.h"
#include "player_movement/player_actions.h"
#include "script_api/builtin_scripts.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using partners::kMaskMapOnly;
using partners::kPartnerNpcId;

// Runs the ability as a state machine in UseAbility, called frame after frame with its words in
// the script's scratch memory: climb, ride, run, burst, after-burst, fly up, drop and one of two
// landings. A knocked player during the climb, ride or run leads straight to the landing apart.
// Other callers meet the ability through shared words: can_use_ability asks the run to stop, and
// test_enemy_collision reports hits only while the burst word is set. The input lock and the run
// sound each have a word saying they are held, so that several ways out can give them back just
// once.
constexpr partners::OverlayShape kBurster{partners::Follow::kWalking, 3, data::burster_whirl_record.address,
                                          data::burster_whirl_step_increment.address};

constexpr int32_t kBursterId = 3;
constexpr int32_t kRunSound = static_cast<int32_t>(0x80000000u);
constexpr int32_t kBurstSounds[] = {0x2016, 0x2017, 0x2018};  // by rank
constexpr uint32_t kPlayerRefuses = 0x2, kPlayer2StopsRun = 0x4;
constexpr uint32_t kNpcPushed = 0x2000000;  // set by the NPC separation when it pushed the partner
// Speeds per frame: a fall from rest reaches the -8 limit after about ten steps.
constexpr float kFall = 0.8f, kMostFall = -8.0f;
// Whole-number division makes these 39 and 33, the turn in degrees per frame.
constexpr int32_t kSpinZ = 79 / 2, kSpinX = 67 / 2;
// The run's counter goes down from 50: the partner stands still through 50 to 45, moves from 44 to
// 0, and the player gets control back at 40.
constexpr int32_t kRunFrames = 50, kRunStartsAt = 45, kRunFreesPlayerAt = 40;

// The ability's words in the calling script.
struct Ability {
  guest::Rdram rdram;
  NpcRecord npc;
  PlayerRecord player;
  // State, countdown, spin direction (1 or -1) and the lock count seen at the start, in scratch
  // words 0 to 3. They are fields in guest memory, so a write through a const Ability still lasts
  // to the next call.
  guest::Field<int32_t> s, t, spin, seen_locks;
};

Ability ability_of(guest::Rdram rdram, ScriptInstance script) {
  const auto word = [&](int i) { return guest::Field<int32_t>(rdram, script.scratch(i).address()); };
  return {rdram, partners::script_npc(rdram, script), player_record(rdram), word(0), word(1), word(2), word(3)};
}

// Either of these actions ends the climb, the ride or the run without a burst.
bool knocked(PlayerRecord player) {
  const int8_t action = player.action_state();
  return action == kActionHazardKnockback || action == kActionHazardWhileBlinking;
}

// Once the run has freed the player it may be in another action, whose animation must not be
// replaced.
void set_player_anim_if_standing(const Ability& a, uint32_t anim) {
  if (a.player.action_state() == kActionStanding)
    call::player_set_anim(a.rdram, anim);
}

// The run may have freed the player already; the word keeps the lock from being ended twice.
void release_lock(guest::Rdram rdram) {
  if (data::burster_input_locked(rdram) != 0) {
    data::burster_input_locked(rdram) = 0;
    call::player_end_input_lock(rdram);
  }
}

// The burst, the end of the ability and pre_battle all call this; the word lets only the first of
// them halt the sound.
void halt_run_sound(guest::Rdram rdram) {
  if (data::burster_run_sound(rdram) != 0) {
    data::burster_run_sound(rdram) = 0;
    call::sound_halt(rdram, kRunSound);
  }
}

// The partner moved beside the player, a quarter of its width across its heading.
void place_beside(guest::Rdram rdram, NpcRecord npc, PlayerRecord player) {
  npc.pos().set(player.pos_x(), player.pos_y(), player.pos_z());
  partners::move_by_heading(rdram, npc.pos().x(), npc.pos().z(), static_cast<float>(player.collision_width() / 4),
                            partners::side_heading(rdram, player.facing_heading(), data::burster_side(rdram)));
}

void set_blast_point(guest::Rdram rdram, int16_t marker, NpcRecord npc) {
  // Marker 0 goes with the burst and -1 is written when its window closes; the coordinates are
  // stored both times.
  const PlayerContactRecord contact = player_contact(rdram);
  contact.blast_marker() = marker;
  contact.blast_x() = npc.pos().x().get();
  contact.blast_y() = npc.pos().y().get();
  contact.blast_z() = npc.pos().z().get();
}

// The sign chosen in after_burst turns both axes the same way.
void spin(const Ability& a) {
  a.npc.rotation().z() -= static_cast<float>(a.spin * kSpinZ);
  a.npc.rotation().x() -= static_cast<float>(a.spin * kSpinX);
}

void start(const Ability& a) {
  call::player_begin_input_lock(a.rdram);
  // Read after our own lock went on, so a higher count in climb means that someone else has locked
  // input too.
  a.seen_locks = a.player.input_lock_count();
  data::burster_input_locked(a.rdram) = 1;
  data::burster_burst(a.rdram) = 0;
  data::burster_stop_request(a.rdram) = 0;
  a.npc.flags() &= ~0xA48u;
  partner_action(a.rdram).partner_ability_active() = 1;
  partner_action(a.rdram).partner_ability_id() = kBursterId;
  data::burster_side(a.rdram) = call::player_turn_sideways(a.rdram);
  call::npc_enable_motion_trail(a.rdram, a.npc);
  // The climb takes four steps, the first of them in this same call.
  a.npc.state_timer() = 4;
  a.npc.yaw() = call::angle_to_point(a.rdram, a.npc.pos().x(), a.npc.pos().z(), a.player.pos_x(), a.player.pos_z());
  call::player_set_anim(a.rdram, 0x10002);
  a.s = kBursterClimb;
}

// Climbing beside the player: true when it goes on riding in the same call.
bool climb(const Ability& a) {
  if (knocked(a.player)) {
    call::npc_disable_motion_trail(a.rdram, a.npc);
    a.s = kBursterLandedApart;
    return false;
  }
  if ((a.player.flags() & kPlayerRefuses) != 0) {
    a.s = kBursterLandedApart;
    return false;
  }
  partners::ProbePoint target(a.rdram, a.player.pos_x(), a.player.pos_y(), a.player.pos_z());
  call::move_point_by_heading(a.rdram, target.x_at, target.z_at, static_cast<float>(a.player.collision_width() / 4),
                              partners::side_heading(a.rdram, a.player.facing_heading(), data::burster_side(a.rdram)));
  a.npc.animation() = 0x30007;
  // Dividing the gap by the steps left gives an even approach that still follows a moving player:
  // a gap of 12 is closed by 3, 3, 3 and 3, the last step dividing by 1 and so arriving.
  const float n = a.npc.state_timer();
  a.npc.pos().x() += (target.x() - a.npc.pos().x()) / n;
  a.npc.pos().y() += (target.y() - a.npc.pos().y()) / n;
  a.npc.pos().z() += (target.z() - a.npc.pos().z()) / n;
  a.npc.state_timer() -= 1;
  if (a.npc.state_timer() != 0)
    return false;
  call::npc_disable_motion_trail(a.rdram, a.npc);
  // A lock added by someone else during the climb calls the ability off before the ride.
  if (a.player.input_lock_count() > a.seen_locks) {
    a.s = kBursterLandedApart;
    return false;
  }
  a.npc.pos().set(target.x(), target.y(), target.z());
  call::player_set_anim(a.rdram, 0x6000C);
  a.npc.animation() = 0x30005;
  a.npc.yaw() = a.player.facing_heading().get();
  a.t = 10;
  a.s = kBursterRide;
  return true;
}

// Riding on the player: true when the run begins in the same call.
bool ride(const Ability& a) {
  if (knocked(a.player)) {
    a.s = kBursterLandedApart;
    return false;
  }
  a.npc.pos().y() = a.player.pos_y() + static_cast<float>(a.player.collision_height());
  a.npc.yaw() = a.player.facing_heading().get();
  // The count of 10 gives ten frames of riding; the animation changes on the tenth, and the next
  // call starts the run.
  if (a.t == 1)
    call::player_set_anim(a.rdram, 0x60006);
  if (a.t != 0) {
    a.t -= 1;
    return false;
  }
  call::sound_start_at_npc(a.rdram, kRunSound, 0, kPartnerNpcId);
  data::burster_run_sound(a.rdram) = 1;
  a.npc.animation() = 0x30006;
  a.npc.vertical_speed() = 0.0f;
  // Cleared for each run, because run sets this word and does not clear it.
  data::burster_run_blocked(a.rdram) = 0;
  a.npc.flags() = (a.npc.flags() | 0x200u) & ~0x100u;
  a.npc.move_speed() = 1.0f;
  a.t = kRunFrames;
  a.s = kBursterRun;
  return true;
}

void run(const Ability& a) {
  if ((a.player.flags2() & kPlayer2StopsRun) != 0 || knocked(a.player)) {
    a.s = kBursterLandedApart;
    return;
  }
  // Once a side wall is hit, the blocked word holds for the rest of the run: the partner stops
  // moving, but the counter still goes on to the burst.
  if (a.t < kRunStartsAt) {
    if ((a.npc.flags() & kNpcSideWallHit) == 0 && data::burster_run_blocked(a.rdram) == 0) {
      call::npc_move_along_heading(a.rdram, a.npc, a.npc.move_speed(), a.npc.yaw());
      call::npc_surface_spawn_fx(a.rdram, a.npc, 0);
    } else {
      data::burster_run_blocked(a.rdram) = 1;
    }
  }
  {
    partners::ProbePoint probe(a.rdram, a.npc.pos().x(), a.npc.pos().y() + 14.0f, a.npc.pos().z(), 16.0f);
    // The collider word is this probe's own only when the probe hit, so the surface is read after
    // that test.
    if (call::test_floor_three_rays(a.rdram, kMaskMapOnly, probe.x_at, probe.y_at, probe.z_at, probe.length_at,
                                    a.npc.yaw(), static_cast<float>(a.npc.collision_diameter())) != 0 &&
        partners::is_hazard_surface(a.rdram, data::last_collider_hit(a.rdram))) {
      set_player_anim_if_standing(a, 0x10002);
      a.npc.animation() = 0x30010;
      a.npc.flags() &= ~0x200u;
      // A hazard shortens the wait from 20 to 2, so burst lets two calls pass and goes off on the
      // third.
      a.t = 2;
      // The hazard can be met before the counter reaches 40, while the player is still locked.
      release_lock(a.rdram);
      a.s = kBursterBurst;
      return;
    }
  }
  // Plays on every fourth count, with the step counter's low bit choosing between the two sounds.
  if ((a.t & 3) == 0)
    call::sound_start_at_npc(a.rdram, (game_status(a.rdram).step_counter() & 1) != 0 ? 0x141 : 0x142, 0, kPartnerNpcId);
  if (a.t == kRunFreesPlayerAt) {
    set_player_anim_if_standing(a, 0x10002);
    call::player_end_input_lock(a.rdram);
    data::burster_input_locked(a.rdram) = 0;
  }
  call::npc_separate_from_npcs(a.rdram, a.npc);
  // The bit is read right after the separation that sets it. A push leads to the burst at once;
  // otherwise the run lasts until the counter is used up or can_use_ability has asked for a stop.
  if ((a.npc.flags() & kNpcPushed) == 0) {
    if (data::burster_stop_request(a.rdram) == 0 && a.t != 0) {
      a.t -= 1;
      return;
    }
  } else {
    release_lock(a.rdram);
  }
  a.npc.animation() = 0x30010;
  a.t = 20;
  a.s = kBursterBurst;
  set_player_anim_if_standing(a, 0x10002);
}

void burst(const Ability& a) {
  if (a.t != 0) {
    a.t -= 1;
    return;
  }
  halt_run_sound(a.rdram);
  const PlayerStatsRecord stats = player_stats(a.rdram);
  const int32_t rank = stats.partner_level(stats.current_partner());
  effects::spawn_effect_19(a.rdram, rank, a.npc.pos().x(),
                           a.npc.pos().y() + static_cast<float>(a.npc.collision_height()) * 0.5f, a.npc.pos().z());
  // The rank indexes an array of three, so another rank bursts without this sound instead of
  // reading past the end.
  if (rank >= 0 && rank < 3)
    call::sound_start_at_npc(a.rdram, kBurstSounds[rank], 0, kPartnerNpcId);
  call::launch_builtin_script_3i(a.rdram, 0, 0, 20);
  call::npc_surface_spawn_fx(a.rdram, a.npc, 2);
  set_blast_point(a.rdram, 0, a.npc);
  call::world_burster_touch_entities(a.rdram, a.npc);
  // Opens the window in which test_enemy_collision can report a hit; after_burst lets three calls
  // pass and closes it on the fourth.
  data::burster_burst(a.rdram) = 1;
  partner_action(a.rdram).partner_ability_active() = 2;
  a.t = 3;
  a.s = kBursterAfterBurst;
}

void after_burst(const Ability& a) {
  if (a.t != 0) {
    a.t -= 1;
    return;
  }
  partner_action(a.rdram).partner_ability_active() = 3;
  data::burster_burst(a.rdram) = 0;
  a.npc.move_speed() = 0.8f;
  // At equal heights this gives 30, and a player 40 higher gives 32. With 0.8 lost on each frame,
  // the eleven steps of fly_up starting at 30 add 330 - 44 = 286 to the height.
  a.npc.vertical_speed() = (a.player.pos_y() - a.npc.pos().y()) / 20.0f + 30.0f;
  a.npc.yaw() = static_cast<float>(call::random_number(a.rdram, 360));
  a.npc.jump_scale() = kFall;
  a.npc.pos().y() += 10.0f;
  a.npc.target().y() = a.npc.pos().y().get();
  set_blast_point(a.rdram, -1, a.npc);
  a.npc.animation() = 0x30011;
  const float to_player =
      call::angle_to_point(a.rdram, a.npc.pos().x(), a.npc.pos().z(), a.player.pos_x(), a.player.pos_z());
  // The sign of the angle between the camera's yaw and the direction to the player decides which
  // way the partner spins.
  a.spin = call::signed_angle_difference(a.rdram, cameras(a.rdram, 0).yaw(), to_player) >= 0.0f ? 1 : -1;
  a.t = 10;
  a.s = kBursterFlyUp;
}

void fly_up(const Ability& a) {
  a.npc.pos().y() += a.npc.vertical_speed();
  a.npc.vertical_speed() -= a.npc.jump_scale();
  spin(a);
  if (a.t != 0) {
    a.t -= 1;
    return;
  }
  // At the top of its flight the partner is moved over the player and then 10 along its new yaw,
  // so it comes down a little to the side.
  a.npc.pos().x() = a.player.pos_x().get();
  a.npc.pos().z() = a.player.pos_z().get();
  a.npc.yaw() = call::wrap_angle_360(a.rdram, cameras(a.rdram, 0).yaw() + a.player.sprite_rotation());
  call::npc_move_along_heading(a.rdram, a.npc, 10.0f, a.npc.yaw());
  // A launch at 30 still has about 21 of upward speed left here; without this reset drop would
  // begin by rising.
  a.npc.vertical_speed() = 0.0f;
  a.npc.animation() = 0x30011;
  // Stays set until drop has brought the partner below the player's top, where it is cleared.
  a.npc.flags() |= 0x800u;
  a.s = kBursterDrop;
}

// Moves first and speeds up afterwards, so the first step from rest does not change the height.
void fall_step(const Ability& a) {
  a.npc.pos().y() += a.npc.vertical_speed();
  a.npc.vertical_speed() = std::fmax(a.npc.vertical_speed() - kFall, kMostFall);
  spin(a);
}

void drop(const Ability& a) {
  // Falls freely until it is more than 10 below the player's top: with the player at 0 and a
  // height of 37, until the partner is under 27.
  if (a.player.pos_y() + static_cast<float>(a.player.collision_height()) <= a.npc.pos().y() + 10.0f) {
    fall_step(a);
    return;
  }
  a.npc.flags() &= ~0x800u;
  // The player's height is tried before the floor, so coming within the tolerance counts as
  // landing beside; a floor met at some other height ends in the landing apart.
  if (std::fabs(a.player.pos_y() - a.npc.pos().y()) < data::burster_landing_tolerance(a.rdram))
    a.s = kBursterLandedBeside;
  else if (call::npc_drop_to_floor(a.rdram, a.npc, a.npc.vertical_speed()) != 0)
    a.s = kBursterLandedApart;
  else
    fall_step(a);
}

void clear_ability(const Ability& a) {
  // Shared by both landings. The rotation has to be zeroed because spin stops at whatever angle
  // the last frame gave.
  partner_action(a.rdram).partner_ability_active() = 0;
  partner_action(a.rdram).partner_ability_id() = 0;
  a.npc.vertical_speed() = 0.0f;
  data::burster_burst(a.rdram) = 0;
  data::burster_stop_request(a.rdram) = 0;
  a.npc.rotation().x() = 0.0f;
  a.npc.rotation().z() = 0.0f;
  a.npc.animation() = 0x30003;
}

void land_apart(const Ability& a) {
  set_player_anim_if_standing(a, 0x10002);
  release_lock(a.rdram);
  clear_ability(a);
  // Only the height is matched to the player's; unlike in land_beside, x and z stay where the
  // partner came to rest.
  a.npc.pos().y() = a.player.pos_y().get();
}

void land_beside(const Ability& a) {
  release_lock(a.rdram);
  clear_ability(a);
  place_beside(a.rdram, a.npc, a.player);
  a.npc.vertical_speed() = 0.0f;
}

}  // namespace

void world_burster_touch_entities(guest::Rdram rdram, NpcRecord npc) {
  bool hit = false;
  // The second mask is tried only when none of the eight headings hit with the first.
  for (const uint32_t mask : {0x100000u, 0x40000u}) {
    for (int32_t a = 0; a < 360 && !hit; a += 45) {
      // Each heading gets a fresh point, since the test may move the one it is given.
      partners::ProbePoint probe(rdram, npc.pos().x(), npc.pos().y(), npc.pos().z());
      hit = call::npc_test_move_wall_twice(rdram, mask, probe.x_at, probe.y_at, probe.z_at, 30.0f,
                                           call::wrap_angle_360(rdram, npc.yaw() + static_cast<float>(a)),
                                           static_cast<float>(npc.collision_height()),
                                           static_cast<float>(npc.collision_diameter())) != 0;
    }
    if (hit)
      break;
  }
  // Without a hit this word may be left from an older probe. The sign is tested because -1 also
  // has bit 0x4000 set; a collider of 0x4003 becomes entity 3.
  const int32_t collider = data::last_collider_hit(rdram);
  if (hit && collider >= 0 && (collider & 0x4000) != 0)
    call::entity_try_partner_interaction_trigger(rdram, collider & ~0x4000);
}
GUEST_FUNCTION(kBursterSection, 0x802BD100, world_burster_touch_entities)

void world_burster_init(guest::Rdram rdram, NpcRecord npc) {
  npc.collision_height() = 28;
  npc.collision_diameter() = 24;
  data::burster_burst(rdram) = 0;
  data::burster_run_sound(rdram) = 0;
}
GUEST_FUNCTION(kBursterSection, 0x802BD2D8, world_burster_init)

int32_t world_burster_TakeOut(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::take_out(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kBursterSection, 0x802BD300, world_burster_TakeOut)

int32_t world_burster_Update(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const NpcRecord npc = partners::script_npc(rdram, script);
  if (isInitialCall)
    partners::whirl_update_start(rdram, kBurster, npc);
  partners::count_frame(rdram, kBurster);
  // Set again on each frame before the follow or whirl; this is the one step that the shared
  // whirl_update does not have.
  npc.flags() |= 0x10000u;
  partners::whirl_or_follow(rdram, kBurster, npc);
  return 0;
}
GUEST_SCRIPT_NATIVE(kBursterSection, 0x802BD338, world_burster_Update)

void world_burster_end_whirl(guest::Rdram rdram, NpcRecord npc) { partners::end_whirl(rdram, kBurster, npc); }
GUEST_FUNCTION(kBursterSection, 0x802BD6DC, world_burster_end_whirl)

int32_t world_burster_can_use_ability(guest::Rdram rdram, NpcRecord) {
  // Asking again while the ability is on is refused, but it doubles as the request to burst early,
  // which run reads.
  if (partner_action(rdram).partner_ability_active() == 0)
    return 1;
  data::burster_stop_request(rdram) = 1;
  return 0;
}
GUEST_FUNCTION(kBursterSection, 0x802BD720, world_burster_can_use_ability)

int32_t world_burster_can_player_act(guest::Rdram rdram, NpcRecord) {
  return partner_action(rdram).partner_ability_active() == 0 ? 1 : 0;
}
GUEST_FUNCTION(kBursterSection, 0x802BD748, world_burster_can_player_act)

int32_t world_burster_UseAbility(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  if (encounter_status(rdram).battle_done() != 0)
    return kScriptBlocked;
  const Ability a = ability_of(rdram, script);
  if (isInitialCall) {
    // Gives a whirled NPC its flags back before the start state tests the floor bit.
    call::world_burster_end_whirl(rdram, a.npc);
    a.s = kBursterStart;
  }
  switch (a.s.get()) {
    case kBursterStart:
      // Leaves before the lock is taken, so there is nothing to give back.
      if (a.player.input_lock_count() != 0 || (a.player.flags() & kPlayerRefuses) != 0 ||
          (a.npc.flags() & kNpcOnFloor) == 0)
        return kScriptDoneGoOn;
      start(a);
      [[fallthrough]];
    case kBursterClimb:
      if (!climb(a))
        break;
      [[fallthrough]];
    case kBursterRide:
      if (!ride(a))
        break;
      [[fallthrough]];
    case kBursterRun:
      run(a);
      break;
    case kBursterBurst:
      burst(a);
      break;
    case kBursterAfterBurst:
      after_burst(a);
      break;
    case kBursterFlyUp:
      fly_up(a);
      break;
    case kBursterDrop:
      drop(a);
      break;
    default:
      break;
  }
  // Tested after the switch so that a landing chosen by one of the states is finished within the
  // same call.
  if (a.s == kBursterLandedApart)
    land_apart(a);
  else if (a.s == kBursterLandedBeside)
    land_beside(a);
  else
    return kScriptBlocked;
  // The ability has carried the partner off the trail it was following, so the trail is reset
  // before the follow resumes.
  call::partner_reset_follow_trail(rdram, a.npc);
  halt_run_sound(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBursterSection, 0x802BD758, world_burster_UseAbility)

int32_t world_burster_PutAway(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return partners::put_away(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kBursterSection, 0x802BE4E8, world_burster_PutAway)

int32_t world_burster_test_enemy_collision(guest::Rdram rdram, NpcRecord npc, NpcRecord enemy) {
  if (data::burster_burst(rdram) == 0)
    return 0;
  const float dx = enemy.pos().x() - npc.pos().x();
  const float dz = enemy.pos().z() - npc.pos().z();
  // Measured from the partner's position to the enemy's middle: offsets of 20, 10 and 20 give a
  // distance of 30, which is compared with 35 plus a share of the enemy's diameter.
  const float dy = enemy.pos().y() + static_cast<float>(enemy.collision_height()) * 0.5f - npc.pos().y();
  const bool close =
      call::square_root_f(rdram, dx * dx + dy * dy + dz * dz) <
      35.0 + static_cast<double>(enemy.collision_diameter()) * data::burster_enemy_size_factor(rdram).get();
  partners::ProbePoint probe(rdram, npc.pos().x(), npc.pos().y(), npc.pos().z());
  const float reach = call::planar_distance(rdram, enemy.pos().x(), enemy.pos().z(), npc.pos().x(), npc.pos().z());
  const float yaw = call::angle_to_point(rdram, enemy.pos().x(), enemy.pos().z(), npc.pos().x(), npc.pos().z());
  // A wall met by the probe rules the hit out, however near the enemy is.
  if (call::npc_test_move_wall_twice(rdram, 0, probe.x_at, probe.y_at, probe.z_at, reach, yaw, 35.0f, 2.0f) != 0)
    return 0;
  return close ? 1 : 0;
}
GUEST_FUNCTION(kBursterSection, 0x802BE520, world_burster_test_enemy_collision)

void world_burster_pre_battle(guest::Rdram rdram, NpcRecord npc) {
  const PartnerActionRecord action = partner_action(rdram);
  // Past this test the ability may be in any of its states, so the lock, burst word, flags, speed
  // and rotation are put back without asking which state it was.
  if (action.partner_ability_active() == 0)
    return;
  const PlayerRecord player = player_record(rdram);
  release_lock(rdram);
  data::burster_burst(rdram) = 0;
  player.flags() &= ~kPlayerRefuses;
  npc.vertical_speed() = 0.0f;
  npc.flags() &= ~0x800u;
  call::player_change_action(rdram, kActionStanding);
  call::partner_reset_follow_trail(rdram, npc);
  action.partner_ability_active() = 0;
  action.partner_ability_id() = 0;
  place_beside(rdram, npc, player);
  npc.vertical_speed() = 0.0f;
  npc.rotation().x() = 0.0f;
  npc.rotation().z() = 0.0f;
  npc.animation() = 0x30003;
  npc.pos().y() = player.pos_y().get();
  // The partner has been moved beside the player since the first reset, so the trail is reset
  // again for the new position.
  call::partner_reset_follow_trail(rdram, npc);
  call::npc_disable_motion_trail(rdram, npc);
  // Needed for a battle that starts during the run, before burst has halted the sound.
  halt_run_sound(rdram);
}
GUEST_FUNCTION(kBursterSection, 0x802BE6E8, world_burster_pre_battle)

}  // namespace game
