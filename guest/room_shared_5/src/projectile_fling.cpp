// The projectile's sideways fling, one shared source of the rooms with ranged attackers.

#include "room_shared_5/projectile_fling.h"

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "calls/script_interpreter.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_states/enemy_ai.h"
#include "guest/frame.h"
#include "room_shared_5/ranged_attack.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace projectile_fling {

// Throws a projectile's NPC off to one side of the camera's view and holds the script until that
// flight ends. The first call picks the heading and already flies one step; later calls run one
// fly() step each until a wall, a floor or the timer ends it, and park() then hides the NPC and
// frees it for another throw. Local word 0 receives 1 after a finished flight, or 0 when the enemy
// is gone or its launch word is 5.
constexpr int32_t kFlingLaunch = 0, kFlingFlight = 1;
constexpr int32_t kFlingAborting = 5;  // the launch word's value that gives the fling up
constexpr int16_t kFlingFrames = 30;
constexpr float kFlingGravity = 0.9f;
constexpr float kFlingRise = 10.0f;
constexpr double kFlingProbeHeight = 13.0;  // above the feet, and the landing test's margin
constexpr double kFlingProbeReach = 16.0;   // beyond the fall speed
constexpr double kFlingSpin = 60.0;
constexpr float kParkedHeight = -1000.0f;
constexpr int32_t kEndEffectVariant = 2;
constexpr uint32_t kSpinOption = 0x1;
constexpr int kOptionWord = 1;  // the projectile's enemy word +0x70
constexpr uint32_t kOutOfPlay = kEnemyNoTouch | kEnemyNoStomp | kEnemyNoHammer | kEnemyNoTalk | kEnemyNoPartnerContact;

guest::Field<int32_t> fling_phase(ScriptInstance script) { return ai_state(script); }

void store_result(guest::Rdram rdram, ScriptInstance script, int32_t result) {
  call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::LocalWords, 0).word, result);
}

void spawn_puff(guest::Rdram rdram, NpcRecord npc) {
  effects::spawn_effect_07(rdram, kEndEffectVariant, npc.pos().x(), npc.pos().y(), npc.pos().z(), 0.0f, 0.0f);
}

// The heading across the camera's view, the speed scaled once.
void launch(guest::Rdram rdram, const ProjectileFlingCopy& copy, NpcRecord npc) {
  spawn_puff(rdram, npc);
  // Both angles, and the speed factor below, are read from addresses the copy supplies, so they
  // belong to the room rather than to this shared code.
  const double split = guest::load<double>(rdram, copy.split_angle);
  const double turn = guest::load<double>(rdram, copy.side_turn);
  const float camera_yaw = cameras(rdram, data::active_camera_index(rdram)).yaw();
  const float a = call::wrap_angle_360(rdram, camera_yaw);
  const float b = call::wrap_angle_360(rdram, static_cast<float>(a + split));
  const float first = call::wrap_angle_360(rdram, static_cast<float>(a + turn));
  const float second = call::wrap_angle_360(rdram, static_cast<float>(b + turn));
  const float relative = call::wrap_angle_360(
      rdram, call::signed_angle_difference(rdram, camera_yaw, player_record_ptr(rdram).yaw()));
  // With a camera yaw of 30, a split of 180 and a turn of 90, first is 120 and second is 300; a
  // relative yaw of 40 is under the split and takes 120.
  npc.yaw() = relative < split ? first : second;
  npc.state_timer() = kFlingFrames;
  npc.jump_scale() = kFlingGravity;
  npc.vertical_speed() = kFlingRise;
  // Scales the speed the NPC already carries, so a second launch within one fling would compound
  // it; the caller moves the phase on right after to prevent that.
  npc.move_speed() = static_cast<float>(npc.move_speed().get() * guest::load<double>(rdram, copy.speed_factor));
}

// One frame of the flight; true when it is over.
bool fly(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc) {
  guest::Frame frame(rdram);
  const Vec3f probe = frame.alloc<Vec3f>();
  const guest::addr_t reach = frame.bytes(4);
  probe.set(npc.pos().x(), npc.pos().y(), npc.pos().z());
  const bool wall =
      call::npc_test_move_wall(rdram, 0, probe.x().address(), probe.y().address(), probe.z().address(),
                               npc.move_speed(), npc.yaw(), static_cast<float>(npc.collision_diameter()),
                               static_cast<float>(npc.collision_height())) != 0;
  // A wall stops the horizontal step, but the fall and the timer still run before the flight is
  // reported over.
  if (!wall)
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());

  bool landed = false;
  const float fall = npc.vertical_speed();
  // Starting at 10 and losing 0.9 a frame, the speed first drops below zero on the 13th step;
  // until then no floor is tested.
  if (fall < 0.0f) {
    probe.set(npc.pos().x(), static_cast<float>(npc.pos().y().get() + kFlingProbeHeight), npc.pos().z());
    guest::store<float>(rdram, reach, static_cast<float>(std::fabs(fall) + kFlingProbeReach));
    const bool floor = call::test_floor_two_rays(rdram, npc.collision_mask(), probe.x().address(),
                                                 probe.y().address(), probe.z().address(), reach) != 0;
    // The probe starts 13 above the feet, so adding 13 leaves the fall speed as the margin below
    // them: falling at 5, the ray reaches 21, and a floor up to 18 from the probe, 5 below the
    // feet, counts.
    landed = floor && guest::load<float>(rdram, reach) <= std::fabs(fall) + kFlingProbeHeight;
  }
  if (!landed) {
    npc.pos().y() = npc.pos().y() + npc.vertical_speed();
    npc.vertical_speed() = npc.vertical_speed() - npc.jump_scale();
  }
  // The launch frame counts as the first step, so a flight that meets nothing ends on the 30th.
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  const bool timed_out = npc.state_timer() <= 0;
  if (wall || landed || timed_out)
    return true;
  if ((static_cast<uint32_t>(enemy.vars(kOptionWord).get()) & kSpinOption) != 0)
    npc.rotation().z() = static_cast<float>(npc.rotation().z().get() + kFlingSpin);
  return false;
}

// Out of play: the end puff, and the NPC hidden far below as an idle projectile.
void park(guest::Rdram rdram, EnemyRecord enemy, NpcRecord npc) {
  // Comes before the position is cleared, so that the puff shows where the flight ended.
  spawn_puff(rdram, npc);
  // Zero is the value ranged_ai_pick_projectile looks for when it chooses a projectile to throw.
  enemy.vars(kProjectileLaunchWord) = 0;
  npc.pos().x() = 0.0f;
  npc.pos().z() = 0.0f;
  npc.pos().y() = kParkedHeight;
  npc.flags() = npc.flags() | kNpcNotDrawn;
  call::npc_disable_shadow(rdram, npc);
  npc.flags() = npc.flags() & ~kNpcNoFloorHandling;
  enemy.flags() = enemy.flags() | kOutOfPlay;
}

}  // namespace projectile_fling

int32_t FlingProjectileSideways(guest::Rdram rdram, const ProjectileFlingCopy& copy, ScriptInstance script,
                                bool isInitialCall) {
  using namespace projectile_fling;
  if (isInitialCall)
    fling_phase(script) = kFlingLaunch;
  const EnemyRecord enemy = ai_enemy(script);
  const int32_t id = enemy.npc_id();
  // Giving up leaves the NPC where it is, with no puff and no parking.
  if (!call::find_enemy_by_npc_id_or_null(rdram, id) || enemy.vars(kProjectileLaunchWord) == kFlingAborting) {
    store_result(rdram, script, 0);
    return kScriptDoneGoOn;
  }
  const NpcRecord npc = call::find_npc_by_id(rdram, id);
  switch (fling_phase(script)) {
    case kFlingLaunch:
      launch(rdram, copy, npc);
      fling_phase(script) = kFlingFlight;
      break;
    case kFlingFlight:
      break;
    default:
      return kScriptBlocked;
  }
  if (!fly(rdram, enemy, npc))
    return kScriptBlocked;
  park(rdram, enemy, npc);
  fling_phase(script) = kFlingLaunch;
  store_result(rdram, script, 1);
  return kScriptDoneGoOn;
}

}  // namespace game
