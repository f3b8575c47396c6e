// The rider's root, one body for the copies of both rooms with flying carriers: the
// set-up and its reset, the interrupt, the screen test, and the states of the wait, the
// placement beside the carrier, the fall, the landing and the vanish around the base
// handlers and the room's own tackle steps.

#include <cmath>

#include "npc_steps.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_shared_3/rider_tackle.h"
#include "room_shared_6/tackle.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kRiderHeightBand = 65.0f;
// Where a hidden rider waits.
constexpr float kHiddenY = -1000.0f;
// The rider's animations while carried or in the air, on landing and after the landing.
constexpr uint32_t kAirborneAnimation = 0x004A0018;
constexpr uint32_t kLandingAnimation = 0x004A001A;
constexpr uint32_t kLandedAnimation = 0x004A0001;
// The placement beside the carrier: to either side on x, above and a little in front.
constexpr double kBesideCarrierX = 12.0, kAboveCarrier = 25.0, kBeforeCarrierZ = 1.0;
// The jump at the player: speed across, speed up and gravity.
constexpr float kJumpSpeed = 2.5f, kJumpRise = 8.0f, kJumpGravity = 0.8f;
// A straight drop after an interrupt in the air.
constexpr float kDropGravity = 1.0f;
// The floor probe of the fall starts this far above the feet and reaches this far
// beyond the frame's fall.
constexpr double kProbeLift = 13.0, kProbeReach = 16.0;
constexpr int16_t kLandingFrames = 3;
constexpr int16_t kVanishFrames = 30;
// The screen test: screen x from -50 to 370 keeps the rider (unsigned x + 50 below 421).
constexpr int32_t kScreenMargin = 50;
constexpr uint32_t kScreenSpan = 421;
// The interrupt's emote: kind, offsets, duration.
constexpr int32_t kEmoteKind = 2;
constexpr int32_t kEmoteFrames = 40;
constexpr uint32_t kFloorFlags = kNpcNoDropToFloor | kNpcGravity;

// The floor flags by the rider's height rule (above 0 falls, at or below stays) or, when
// its room sets no rule, by whether the territory is an airborne one.
void apply_flag_rule(NpcRecord npc, EnemyRecord enemy, bool by_height) {
  bool stays;
  if (by_height)
    stays = npc.pos().y() <= 0.0f;
  else
    stays = EnemyTerritoryRecord(enemy.rdram(), enemy.territory()).airborne() != 0;
  npc.flags() = (npc.flags() & ~kFloorFlags) | (stays ? kNpcNoDropToFloor : kNpcGravity);
}

void hide(NpcRecord npc) { npc.pos().set(0.0f, kHiddenY, 0.0f); }

void restore_height(NpcRecord npc, EnemyRecord enemy) {
  npc.collision_height() = static_cast<int16_t>(enemy.vars(kTackleHeightWord).get());
}

// The whole reset: hidden, free, waiting to be claimed.
void reset(NpcRecord npc, EnemyRecord enemy, ScriptInstance script) {
  ai_state(script) = kRiderHidden;
  npc.state_timer() = 0;
  npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
  npc.flags() &= ~kNpcNoFloorHandling;
  enemy.flags() |= kEnemyNeverCulled;
  npc.flags() = (npc.flags() & ~kNpcGravity) | kNpcNoDropToFloor;
  enemy.vars(kRiderCarryWord) = kCarryFree;
  enemy.vars(kRiderCarrierIdWord) = -1;
  hide(npc);
}

// One frame of the fall: the move across (a wall stops it for the rest of the fall), and
// while coming down the floor probe that may land the rider.
void fall_step(guest::Rdram rdram, NpcRecord npc, EnemyRecord enemy, ScriptInstance script) {
  guest::Frame frame(rdram);
  if (npc.move_speed() > 0.0f) {
    const Vec3f probe = frame.alloc<Vec3f>();
    probe.set(npc.pos().x(), npc.pos().y(), npc.pos().z());
    if (call::npc_test_move_wall(rdram, npc.collision_mask(), probe.x().address(), probe.y().address(),
                                 probe.z().address(), npc.move_speed(), npc.yaw(),
                                 static_cast<float>(npc.collision_height()),
                                 static_cast<float>(npc.collision_diameter())) != 0)
      npc.move_speed() = 0.0f;
    else
      call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  }
  if (npc.vertical_speed() < 0.0f) {
    const Vec3f probe = frame.alloc<Vec3f>();
    const guest::Field<float> length(rdram, frame.bytes(4));
    const double fall = std::fabs(npc.vertical_speed().get());
    probe.set(npc.pos().x(), static_cast<float>(static_cast<double>(npc.pos().y()) + kProbeLift), npc.pos().z());
    length = static_cast<float>(fall + kProbeReach);
    const bool hit = call::test_floor_two_rays(rdram, npc.collision_mask(), probe.x().address(), probe.y().address(),
                                               probe.z().address(), length.address()) != 0;
    if (hit && fall + kProbeLift >= static_cast<double>(length.get())) {
      npc.pos().y() = probe.y();
      const EnemyTerritoryRecord territory(rdram, enemy.territory());
      const int32_t landed[] = {guest::trunc_w(npc.pos().x().get()), guest::trunc_w(npc.pos().y().get()),
                                guest::trunc_w(npc.pos().z().get())};
      for (int axis = 0; axis < 3; ++axis) {
        territory.centre(axis) = landed[axis];
        territory.detect_centre(axis) = landed[axis];
      }
      enemy.vars(kRiderCarryWord) = kCarryLanded;
      apply_flag_rule(npc, enemy, enemy.vars(kRiderHeightRuleWord) != 0);
      npc.vertical_speed() = 0.0f;
      npc.flags() = (npc.flags() | kNpcKeepFacing) & ~kNpcNoFloorHandling;
      face_player(rdram, npc);
      npc.animation() = kLandingAnimation;
      npc.state_timer() = kLandingFrames;
      ai_state(script) = kRiderLanding;
      return;
    }
  }
  npc.pos().y() = npc.pos().y() + npc.vertical_speed();
  npc.vertical_speed() = npc.vertical_speed() - npc.jump_scale();
}

// The jump at the player once the carrier drops the rider; the fall starts that frame.
void drop_test(guest::Rdram rdram, NpcRecord npc, EnemyRecord enemy, ScriptInstance script) {
  if (enemy.vars(kRiderCarryWord) != kCarryDrop)
    return;
  enemy.vars(kRiderCarryWord) = kCarryFalling;
  face_player(rdram, npc);
  npc.flags() |= kNpcNoFloorHandling;
  npc.move_speed() = kJumpSpeed;
  npc.vertical_speed() = kJumpRise;
  npc.jump_scale() = kJumpGravity;
  ai_state(script) = kRiderFalling;
  fall_step(rdram, npc, enemy, script);
}

// Placed once beside the carrier that picks it up; the drop test follows that frame.
void pick_up_test(guest::Rdram rdram, const RiderTackleCopy& copy, NpcRecord npc, EnemyRecord enemy,
                  ScriptInstance script) {
  if (enemy.vars(kRiderCarryWord) != kCarryPickUp)
    return;
  const EnemyRecord carrier_enemy = call::find_enemy_by_npc_id(rdram, enemy.vars(kRiderCarrierIdWord));
  const NpcRecord carrier = call::find_npc_by_id(rdram, carrier_enemy.npc_id());
  const double x = static_cast<double>(carrier.pos().x());
  const bool right = guest::load<double>(rdram, copy.yaw_threshold) > static_cast<double>(carrier.yaw().get());
  npc.pos().x() = static_cast<float>(right ? x + kBesideCarrierX : x - kBesideCarrierX);
  npc.pos().y() = static_cast<float>(static_cast<double>(carrier.pos().y()) + kAboveCarrier);
  npc.pos().z() = static_cast<float>(static_cast<double>(carrier.pos().z()) + kBeforeCarrierZ);
  npc.animation() = kAirborneAnimation;
  npc.rotation().y() = 0.0f;
  npc.drawn_yaw() = 0.0f;
  npc.flags() = (npc.flags() | kNpcNoDropToFloor) & ~(kNpcNotDrawn | kNpcGravity);
  ai_state(script) = kRiderPlaced;
  drop_test(rdram, npc, enemy, script);
}

// What the states of one call work on.
struct RiderTurn {
  guest::Rdram rdram;
  const RiderTackleCopy& copy;
  ScriptInstance script;
  NpcAiSettings settings;
  AiTerritoryView view;
  NpcRecord npc;
  EnemyRecord enemy;

  void handler(guest::addr_t address) const {
    using Handler = void(ScriptInstance, NpcAiSettings, AiTerritoryView);
    guest::call_pointer<Handler>(rdram, address, script, settings, view);
  }
};

// A restart after waiting: on the floor the rider shows its emote and waits to resume,
// in the air it falls.
void rider_restart(const RiderTurn& t, guest::Frame& frame) {
  const NpcRecord npc = t.npc;
  npc.state_timer() = 0;
  restore_height(npc, t.enemy);
  t.enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  if ((npc.flags() & kNpcNoFloorHandling) == 0) {
    const guest::addr_t emote = frame.bytes(4);
    effects::spawn_effect_10(t.rdram, kEmoteKind, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f,
                             2.0f, -20.0f, kEmoteFrames, emote);
    npc.animation() = static_cast<uint32_t>(t.enemy.animation(0).get());
    ai_counter(t.script) = 0;
    ai_state(t.script) = kRiderWaitResume;
  } else {
    npc.jump_scale() = kDropGravity;
    npc.animation() = kAirborneAnimation;
    npc.move_speed() = 0.0f;
    npc.vertical_speed() = 0.0f;
    ai_state(t.script) = kRiderFalling;
  }
}

// The states, each one frame of its step.
using RiderStep = void (*)(const RiderTurn&);

void rider_roam_begin(const RiderTurn& t) {
  call::enemy_ai_roam_begin(t.rdram, t.script, t.settings, t.view);
  restore_height(t.npc, t.enemy);
  if (t.enemy.vars(kRiderHeightRuleWord) != 0)
    apply_flag_rule(t.npc, t.enemy, true);
  call::enemy_ai_roam(t.rdram, t.script, t.settings, t.view);
}
void rider_roam(const RiderTurn& t) { call::enemy_ai_roam(t.rdram, t.script, t.settings, t.view); }
void rider_pause_begin(const RiderTurn& t) {
  call::enemy_ai_pause_begin(t.rdram, t.script, t.settings, t.view);
  call::enemy_ai_pause(t.rdram, t.script, t.settings, t.view);
}
void rider_pause(const RiderTurn& t) { call::enemy_ai_pause(t.rdram, t.script, t.settings, t.view); }
void rider_windup_begin(const RiderTurn& t) {
  t.handler(t.copy.windup_start);
  t.handler(t.copy.windup_step);
  restore_height(t.npc, t.enemy);
}
void rider_windup(const RiderTurn& t) {
  t.handler(t.copy.windup_step);
  restore_height(t.npc, t.enemy);
}
void rider_dash(const RiderTurn& t) { t.handler(t.copy.dash_step); }
void rider_recover(const RiderTurn& t) { t.handler(t.copy.recover_step); }
void rider_hidden(const RiderTurn& t) { pick_up_test(t.rdram, t.copy, t.npc, t.enemy, t.script); }
void rider_placed(const RiderTurn& t) { drop_test(t.rdram, t.npc, t.enemy, t.script); }
void rider_falling(const RiderTurn& t) { fall_step(t.rdram, t.npc, t.enemy, t.script); }
void rider_landing(const RiderTurn& t) {
  if (count_down_timer(t.npc)) {
    t.npc.animation() = kLandedAnimation;
    t.npc.flags() &= ~kNpcKeepFacing;
    ai_state(t.script) = kAiRoamBegin;
  }
}
void rider_vanish(const RiderTurn& t) {
  if (count_down_timer(t.npc)) {
    t.enemy.vars(kRiderCarryWord) = kCarryFree;
    ai_state(t.script) = kRiderHidden;
  }
}
void rider_vanish_begin(const RiderTurn& t) {
  const NpcRecord npc = t.npc;
  npc.state_timer() = kVanishFrames;
  hide(npc);
  npc.flags() = (npc.flags() | kNpcNotDrawn | kNpcNoDropToFloor) & ~kNpcGravity;
  ai_state(t.script) = kRiderVanish;
  rider_vanish(t);
}
void rider_wait_resume(const RiderTurn& t) { call::enemy_ai_wait_resume(t.rdram, t.script); }

struct RiderState {
  int32_t state;
  RiderStep step;
};
constexpr RiderState kRiderStates[] = {
    {kAiRoamBegin, rider_roam_begin},
    {kAiRoam, rider_roam},
    {kAiPauseBegin, rider_pause_begin},
    {kAiPause, rider_pause},
    {kTackleWindupBegin, rider_windup_begin},
    {kTackleWindup, rider_windup},
    {kTackleDash, rider_dash},
    {kTackleRecover, rider_recover},
    {kRiderHidden, rider_hidden},
    {kRiderPlaced, rider_placed},
    {kRiderFalling, rider_falling},
    {kRiderLanding, rider_landing},
    {kRiderVanishBegin, rider_vanish_begin},
    {kRiderVanish, rider_vanish},
    {kRiderWaitResume, rider_wait_resume},
};

}  // namespace

int32_t RiderTackleAI_Main(guest::Rdram rdram, const RiderTackleCopy& copy, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kRiderHeightBand);
  const RiderTurn t{rdram, copy, script, settings, view, npc, enemy};

  if (isInitialCall) {
    enemy.ai_flags() |= kEnemyAiNoResetEmote;
    enemy.vars(kTackleHeightWord) = npc.collision_height();
  }
  if (isInitialCall || enemy.vars(kRiderCarryWord) == kCarryReset)
    reset(npc, enemy, script);
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0)
    rider_restart(t, frame);

  // Off the screen's sides the rider vanishes.
  const guest::addr_t screen = frame.bytes(12);
  call::project_to_screen(rdram, 0, npc.pos().x(), npc.pos().y(), npc.pos().z(), screen, screen + 4, screen + 8);
  const uint32_t shifted = static_cast<uint32_t>(guest::add32(guest::load<int32_t>(rdram, screen), kScreenMargin));
  if (ai_state(script) < kRiderHidden && shifted >= kScreenSpan)
    ai_state(script) = kRiderVanishBegin;

  const int32_t state = ai_state(script);
  for (const RiderState& s : kRiderStates)
    if (s.state == state) {
      s.step(t);
      break;
    }
  return kScriptBlocked;
}

}  // namespace game
