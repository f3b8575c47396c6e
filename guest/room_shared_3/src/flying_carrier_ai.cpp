// The flying carrier's root, one body for the copies of both rooms with riders: the
// records, the territory view, the first call's set-up, the draw offset and the hold,
// then on the state read afresh each time the roam and pause handlers, the rider claim,
// the pursuit, the carry run's countdown and its chase at the player.

#include "npc_steps.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_npc_1/flying_roam.h"
#include "room_shared_3/flying_carrier.h"
#include "room_shared_3/rider_tackle.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr float kCarrierHeightBand = 120.0f;
constexpr int8_t kCarrierDrawOffset = -3;
// From the claim on, the word of the base height holds the claimed rider's id.
constexpr int kCarrierRiderWord = kFlyingStoredHeight;
constexpr uint32_t kClaimAnimation = 0x00490014;
constexpr uint32_t kDropAnimation = 0x00490015;
// The carry run's countdowns: the approach, after the pick-up, after the drop, the recovery.
constexpr int16_t kApproachFrames = 15, kPickedUpFrames = 5, kDroppedFrames = 10, kRecoveryFrames = 3;
// The chase: only farther than 30 from the player, at a speed from the roam speed (20
// away) to the pursue speed (220 away and more).
constexpr float kChaseNearest = 30.0f, kChaseStart = 20.0f, kChaseSpan = 200.0f;
constexpr int32_t kChaseFrames = 200;
constexpr int32_t kLinearEasing = 0;

using Handler = void(ScriptInstance, NpcAiSettings, AiTerritoryView);

// The claimed rider's carry word.
void tell_rider(guest::Rdram rdram, EnemyRecord enemy, int32_t carry) {
  call::find_enemy_by_npc_id(rdram, enemy.vars(kCarrierRiderWord)).vars(kRiderCarryWord) = carry;
}

// The chase of the approach: facing the player always, moving inside the detection zone
// while farther than the nearest, faster the farther.
void chase(guest::Rdram rdram, NpcRecord npc, NpcAiSettings settings, AiTerritoryView view) {
  face_player(rdram, npc);
  const PlayerRecord player = player_record_ptr(rdram);
  const float distance = call::planar_distance(rdram, player.pos_x(), player.pos_z(), npc.pos().x(), npc.pos().z());
  const bool outside =
      call::is_outside_territory(rdram, view.shape(), static_cast<float>(view.centre_x().get()),
                                 static_cast<float>(view.centre_z().get()), npc.pos().x(), npc.pos().z(),
                                 static_cast<float>(view.size_x().get()), static_cast<float>(view.size_z().get())) != 0;
  if (outside || !(distance > kChaseNearest) || npc.turn_angle() != 0)
    return;
  float excess = distance - kChaseStart;
  if (excess < 0.0f)
    excess = 0.0f;
  if (excess > kChaseSpan)
    excess = kChaseSpan;
  const float speed = call::update_lerp(rdram, kLinearEasing, settings.roam_speed(), settings.pursue_speed(),
                                        guest::trunc_w(excess), kChaseFrames);
  npc.move_speed() = speed;
  call::npc_move_along_heading(rdram, npc, speed, npc.yaw());
}

// What the carrier's steps work on.
struct CarrierTurn {
  guest::Rdram rdram;
  const FlyingCarrierCopy& copy;
  ScriptInstance script;
  NpcAiSettings settings;
  AiTerritoryView view;
  NpcRecord npc;
  EnemyRecord enemy;

  void handler(guest::addr_t address) const { guest::call_pointer<Handler>(rdram, address, script, settings, view); }
};

// The flying behaviour's roam and pause.
void carrier_patrol(const CarrierTurn& t) {
  switch (ai_state(t.script)) {
    case kAiRoamBegin:
      t.handler(t.copy.roam_start);
      t.handler(t.copy.roam_step);
      break;
    case kAiRoam:
      t.handler(t.copy.roam_step);
      break;
    case kAiPauseBegin:
      t.handler(t.copy.pause_start);
      t.handler(t.copy.pause_step);
      break;
    case kAiPause:
      t.handler(t.copy.pause_step);
      break;
    default:
      break;
  }
}

// Noticed: a free rider is claimed for a carry run.
void carrier_claim_rider(const CarrierTurn& t) {
  face_player(t.rdram, t.npc);
  const int32_t rider_id = guest::call_pointer<int32_t()>(t.rdram, t.copy.free_rider);
  t.enemy.vars(kCarrierRiderWord) = rider_id;
  if (rider_id < 0)
    return;
  const EnemyRecord rider = call::find_enemy_by_npc_id(t.rdram, rider_id);
  rider.vars(kRiderCarryWord) = kCarryClaimed;
  rider.vars(kRiderCarrierIdWord) = t.enemy.npc_id();
  t.npc.state_timer() = kApproachFrames;
  t.npc.animation() = kClaimAnimation;
  ai_state(t.script) = kCarrierApproach;
}

// Without a rider, the flying behaviour's pursuit; its delay follows the start at once.
void carrier_pursuit(const CarrierTurn& t) {
  switch (ai_state(t.script)) {
    case kAiPursueBegin:
      t.handler(t.copy.pursue_start);
      t.handler(t.copy.pursue_delay);
      break;
    case kAiPursue:
      t.handler(t.copy.pursue_delay);
      break;
    case kAiLoseTrack:
      t.handler(t.copy.pursue_step);
      break;
    default:
      break;
  }
}

// The carry run: each state's countdown, the next state's following at once.
void carrier_carry(const CarrierTurn& t) {
  const NpcRecord npc = t.npc;
  const ScriptInstance script = t.script;
  if (ai_state(script) == kCarrierApproach && count_down_timer(npc)) {
    tell_rider(t.rdram, t.enemy, kCarryPickUp);
    npc.state_timer() = kPickedUpFrames;
    ai_state(script) = kCarrierPickedUp;
  }
  if (ai_state(script) == kCarrierPickedUp && count_down_timer(npc)) {
    npc.animation() = kDropAnimation;
    tell_rider(t.rdram, t.enemy, kCarryDrop);
    npc.state_timer() = kDroppedFrames;
    ai_state(script) = kCarrierDropped;
  }
  if (ai_state(script) == kCarrierDropped && count_down_timer(npc)) {
    npc.state_timer() = kRecoveryFrames;
    ai_state(script) = kCarrierRecovery;
  }
  if (ai_state(script) == kCarrierRecovery && count_down_timer(npc))
    ai_state(script) = kAiRoamBegin;
}

}  // namespace

int32_t FlyingCarrierAI_Main(guest::Rdram rdram, const FlyingCarrierCopy& copy, ScriptInstance script,
                             bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kCarrierHeightBand);
  const CarrierTurn t{rdram, copy, script, settings, view, npc, enemy};
  if (isInitialCall) {
    guest::call_pointer<void(NpcRecord, EnemyRecord, ScriptInstance, NpcAiSettings)>(rdram, copy.init, npc, enemy,
                                                                                     script, settings);
    ai_state(script) = kAiRoamBegin;
  }
  npc.draw_offset_y() = kCarrierDrawOffset;

  // Other code holds the behaviour with the enemy's hold bit and its suspend byte.
  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    if (enemy.suspend_countdown() != 0)
      return kScriptBlocked;
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
  }
  carrier_patrol(t);
  if (ai_state(script) == kAiPursueBegin)
    carrier_claim_rider(t);
  carrier_pursuit(t);
  carrier_carry(t);
  if (ai_state(script) == kCarrierApproach || ai_state(script) == kCarrierPickedUp)
    chase(rdram, npc, settings, view);
  return kScriptBlocked;
}

}  // namespace game
