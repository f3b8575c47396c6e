// The ranged attacker's aim routine and attack states.

#include "room_shared_5/ranged_attack.h"

#include <cmath>

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Carries a thrower through wind-up, throw and recovery, its projectiles being the enemies whose
// NPC ids follow its own. ranged_ai_windup_start begins the wind-up once a projectile can be
// picked; ranged_ai_windup_step picks again when the timer runs out and requests the launch
// through that projectile's launch and thrower words. ranged_ai_watch_projectile turns the thrower
// after its first projectile until that launch word is 0. Wind-up and recovery share the NPC's
// state timer, so it is set before the state changes.
constexpr float kAimTowardPlusX = 90.0f;
constexpr float kAimTowardMinusX = 270.0f;
// The partner abilities under which no one aims.
constexpr int8_t kNoAimAbilities[] = {7, 9};
constexpr int32_t kIdleAnimation = 0;
constexpr int32_t kWindupAnimation = 8;
constexpr int32_t kThrowAnimation = 9;
constexpr int16_t kGiveUpFrames = 20;
constexpr int32_t kGiveUpEmoteKind = 2;
constexpr int32_t kGiveUpEmoteFrames = 15;
constexpr uint8_t kChaseTestAlongYaw = 1;

// The low half of a working word, where the thrower keeps a count of frames.
int16_t low_half(EnemyRecord enemy, int word) { return static_cast<int16_t>(enemy.vars(word).get()); }

// The question mark over a thrower that gives up.
void show_give_up_emote(guest::Rdram rdram, NpcRecord npc) {
  guest::Frame frame(rdram);
  const guest::addr_t emote = frame.bytes(4);
  effects::spawn_effect_10(rdram, kGiveUpEmoteKind, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f,
                           2.0f, -20.0f, kGiveUpEmoteFrames, emote);
}

// The recovery that ends every attack: its timer, then state 33.
void start_recovery(ScriptInstance script, EnemyRecord enemy, NpcRecord npc) {
  // The low 16 bits of the word are the length in frames: 0x0001000F gives 15.
  npc.state_timer() = low_half(enemy, kRangedRecoveryWord);
  ai_state(script) = kRangedRecover;
}

}  // namespace

// Returns the id of the first idle projectile, or -1 when the player fails the range, cone or
// height test, the partner's ability rules aiming out, or no projectile is idle. Nothing is
// reserved: the caller has to write the launch word to claim the id.
int32_t ranged_ai_pick_projectile(guest::Rdram rdram, const RangedPickCopy& copy, ScriptInstance script) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const CameraRecord camera = cameras(rdram, data::active_camera_index(rdram));
  ScriptArgs args(script);
  const NpcAiSettings settings(rdram, args.next_address());
  if (call::enemy_ai_player_ahead(rdram, enemy, 0, settings.chase_radius(), settings.chase_look_ahead()) == 0)
    return -1;
  const float relative = call::wrap_angle_360(rdram, call::signed_angle_difference(rdram, camera.yaw(), npc.yaw()));
  // The aim is one of two fixed headings, chosen by how the thrower faces relative to the camera.
  // With a split of 180, a relative yaw of 30 aims at 90, while 180 or 200 aims at 270.
  const float aim = guest::load<double>(rdram, copy.facing_split) > static_cast<double>(relative) ? kAimTowardPlusX
                                                                                                  : kAimTowardMinusX;
  const PlayerRecord player = player_record_ptr(rdram);
  const float bearing = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  if (static_cast<double>(std::fabs(call::signed_angle_difference(rdram, aim, bearing))) >
      guest::load<double>(rdram, copy.aim_cone))
    return -1;
  // With a collision height of 30, a difference of 59 passes and one of 60 does not.
  if (static_cast<double>(std::fabs(npc.pos().y() - player.pos_y())) >= 2.0 * npc.collision_height())
    return -1;
  const int8_t ability = static_cast<int8_t>(partner_action(rdram).partner_ability_id().get());
  for (const int8_t no_aim : kNoAimAbilities)
    if (ability == no_aim)
      return -1;
  // The count is read again before each candidate.
  for (int32_t i = 0; i < enemy.vars(kRangedProjectileCountWord); ++i) {
    // A thrower with id 5 and a count of 2 tries 6, then 7.
    const int32_t id = enemy.npc_id() + 1 + i;
    const EnemyRecord projectile = call::find_enemy_by_npc_id(rdram, id);
    call::find_npc_by_id(rdram, id);
    if (projectile.vars(kProjectileLaunchWord) == 0)
      return id;
  }
  return -1;
}

void ranged_ai_windup_start(guest::Rdram rdram, const RangedWindupCopy& copy, ScriptInstance script, float radius,
                            float look_ahead, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (call::enemy_ai_sees_player(rdram, view, enemy, radius, look_ahead, kChaseTestAlongYaw) == 0) {
    show_give_up_emote(rdram, npc);
    // This pause has a fixed length instead of the enemy's recovery word, so start_recovery is not
    // used.
    npc.state_timer() = kGiveUpFrames;
    npc.animation() = static_cast<uint32_t>(enemy.animation(kIdleAnimation).get());
    ai_state(script) = kRangedRecover;
    return;
  }
  // No throw this frame: the state stays 12 and the root chases.
  const int32_t id = guest::call_copy<&ranged_ai_pick_projectile>(rdram, copy.pick_projectile, script);
  if (id == -1)
    return;
  // A thrower that is still turning keeps its state and can try again on a later call.
  if (call::find_enemy_by_npc_id(rdram, id).vars(kProjectileLaunchWord) != 0 || npc.turn_angle() != 0)
    return;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kWindupAnimation).get());
  npc.state_timer() = low_half(enemy, kRangedWindupWord);
  ai_state(script) = kRangedWindup;
}

void ranged_ai_windup_step(guest::Rdram rdram, const RangedWindupCopy& copy, ScriptInstance script) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() > 0)
    return;
  // The player may have moved or the projectile been taken during the wind-up, so the choice is
  // made afresh.
  const int32_t id = guest::call_copy<&ranged_ai_pick_projectile>(rdram, copy.pick_projectile, script);
  if (id >= 0) {
    npc.animation() = static_cast<uint32_t>(enemy.animation(kThrowAnimation).get());
    const EnemyRecord projectile = call::find_enemy_by_npc_id(rdram, id);
    // The 1 is the request RunArcProjectile waits for; its launch() then reads the thrower word to
    // find where to start.
    projectile.vars(kProjectileLaunchWord) = 1;
    projectile.vars(kProjectileThrowerWord) = enemy.npc_id();
  } else {
    show_give_up_emote(rdram, npc);
    npc.animation() = static_cast<uint32_t>(enemy.animation(kIdleAnimation).get());
  }
  start_recovery(script, enemy, npc);
}

// Goes straight into the recovery and leaves the animation as it was.
void ranged_ai_recover_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script) {
  const EnemyRecord enemy = ai_enemy(script);
  start_recovery(script, enemy, call::find_npc_by_id(rdram, enemy.npc_id()));
}

void ranged_ai_watch_projectile(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  const EnemyRecord projectile = call::find_enemy_by_npc_id(rdram, enemy.npc_id() + 1);
  const NpcRecord flying = call::find_npc_by_id(rdram, projectile.npc_id());
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), flying.pos().x(), flying.pos().z());
  // Parking sets the word back to 0, so the thrower keeps watching through both the pending
  // request and the flight.
  if (projectile.vars(kProjectileLaunchWord) != 0)
    return;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kIdleAnimation).get());
  start_recovery(script, enemy, npc);
}

}  // namespace game
