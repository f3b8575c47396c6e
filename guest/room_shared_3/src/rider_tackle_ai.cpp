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

}  // namespace

int32_t RiderTackleAI_Main(guest::Rdram rdram, const RiderTackleCopy& copy, ScriptInstance script, bool isInitialCall) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  guest::Frame frame(rdram);
  const AiTerritoryView view = frame.alloc<AiTerritoryView>();
  build_territory_view(view, EnemyTerritoryRecord(rdram, enemy.territory()), kRiderHeightBand);

  if (isInitialCall) {
    enemy.ai_flags() |= kEnemyAiNoResetEmote;
    enemy.vars(kTackleHeightWord) = npc.collision_height();
  }
  if (isInitialCall || enemy.vars(kRiderCarryWord) == kCarryReset)
    reset(npc, enemy, script);

  if ((enemy.ai_flags() & kEnemyAiRestartWaiting) != 0) {
    npc.state_timer() = 0;
    restore_height(npc, enemy);
    enemy.ai_flags() &= ~kEnemyAiRestartWaiting;
    if ((npc.flags() & kNpcNoFloorHandling) == 0) {
      const guest::addr_t emote = frame.bytes(4);
      effects::spawn_effect_10(rdram, kEmoteKind, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f,
                               2.0f, -20.0f, kEmoteFrames, emote);
      npc.animation() = static_cast<uint32_t>(enemy.animation(0).get());
      ai_counter(script) = 0;
      ai_state(script) = kRiderWaitResume;
    } else {
      npc.jump_scale() = kDropGravity;
      npc.animation() = kAirborneAnimation;
      npc.move_speed() = 0.0f;
      npc.vertical_speed() = 0.0f;
      ai_state(script) = kRiderFalling;
    }
  }

  const guest::addr_t screen = frame.bytes(12);
  call::project_to_screen(rdram, 0, npc.pos().x(), npc.pos().y(), npc.pos().z(), screen, screen + 4, screen + 8);
  const uint32_t shifted = static_cast<uint32_t>(guest::add32(guest::load<int32_t>(rdram, screen), kScreenMargin));
  if (ai_state(script) < kRiderHidden && shifted >= kScreenSpan)
    ai_state(script) = kRiderVanishBegin;

  using Handler = void(ScriptInstance, NpcAiSettings, AiTerritoryView);
  const auto handler = [&](guest::addr_t address) {
    guest::call_pointer<Handler>(rdram, address, script, settings, view);
  };
  switch (ai_state(script)) {
    case kAiRoamBegin:
      call::enemy_ai_roam_begin(rdram, script, settings, view);
      restore_height(npc, enemy);
      if (enemy.vars(kRiderHeightRuleWord) != 0)
        apply_flag_rule(npc, enemy, true);
      call::enemy_ai_roam(rdram, script, settings, view);
      break;
    case kAiRoam:
      call::enemy_ai_roam(rdram, script, settings, view);
      break;
    case kAiPauseBegin:
      call::enemy_ai_pause_begin(rdram, script, settings, view);
      call::enemy_ai_pause(rdram, script, settings, view);
      break;
    case kAiPause:
      call::enemy_ai_pause(rdram, script, settings, view);
      break;
    case kTackleWindupBegin:
      handler(copy.windup_start);
      handler(copy.windup_step);
      restore_height(npc, enemy);
      break;
    case kTackleWindup:
      handler(copy.windup_step);
      restore_height(npc, enemy);
      break;
    case kTackleDash:
      handler(copy.dash_step);
      break;
    case kTackleRecover:
      handler(copy.recover_step);
      break;
    case kRiderHidden:
      pick_up_test(rdram, copy, npc, enemy, script);
      break;
    case kRiderPlaced:
      drop_test(rdram, npc, enemy, script);
      break;
    case kRiderFalling:
      fall_step(rdram, npc, enemy, script);
      break;
    case kRiderLanding:
      if (count_down_timer(npc)) {
        npc.animation() = kLandedAnimation;
        npc.flags() &= ~kNpcKeepFacing;
        ai_state(script) = kAiRoamBegin;
      }
      break;
    case kRiderVanishBegin:
      npc.state_timer() = kVanishFrames;
      hide(npc);
      npc.flags() = (npc.flags() | kNpcNotDrawn | kNpcNoDropToFloor) & ~kNpcGravity;
      ai_state(script) = kRiderVanish;
      [[fallthrough]];
    case kRiderVanish:
      if (count_down_timer(npc)) {
        enemy.vars(kRiderCarryWord) = kCarryFree;
        ai_state(script) = kRiderHidden;
      }
      break;
    case kRiderWaitResume:
      call::enemy_ai_wait_resume(rdram, script);
      break;
    default:
      break;
  }
  return kScriptBlocked;
}

}  // namespace game
