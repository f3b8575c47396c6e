// The flying behaviour's states 10 to 13: facing the player, the alert bob, the start of
// the dive and the delay before it.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_npc_1/flying_roam.h"
#include "room_npc_2/flying_behaviour.h"

namespace game {

namespace {

// States 10 to 13 hand over in a chain. Facing the player leads to the alert bob, the bob to the
// start of the dive, and that start either to the delay or straight to kAiLoseTrack. The state
// timer is shared by all of them: it indexes the bob table, counts the delay down and is left at a
// starting value for the dive, so each state sets it before the next one reads it.
constexpr int32_t kAlertAnimation = 8;  // also the dive's
constexpr int16_t kAlertBobFrames = 5;
constexpr uint16_t kDelayedDive = 0x2;  // of the enemy's behaviour flags
constexpr int16_t kDiveDelayFrames = 3;
constexpr int16_t kDiveFirstFrame = 1;

float yaw_to_player(guest::Rdram rdram, NpcRecord npc) {
  const PlayerRecord player = player_record_ptr(rdram);
  return call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
}

}  // namespace

void ai_face_player_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                          AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  // The bob step uses this timer as its table index and the root runs that step in the same call,
  // so it must be 0 by now.
  npc.state_timer() = 0;
  npc.yaw() = yaw_to_player(rdram, npc);
  npc.animation() = static_cast<uint32_t>(enemy.animation(kAlertAnimation).get());
  ai_state(script) = kAiNotice;
}

void flying_ai_alert_bob_step(guest::Rdram rdram, const FlyingAlertBobCopy& copy, ScriptInstance script, NpcAiSettings,
                              AiTerritoryView) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  const int16_t n = npc.state_timer();
  npc.state_timer() = static_cast<int16_t>(n + 1);
  // The count before the increment is the index, so a bob begun at 0 reads entries 0 to 4 and
  // moves on to the dive in its fifth call. Each entry is added to the height, so the offsets
  // accumulate.
  const float step =
      guest::load<float>(rdram, copy.bob_table + 4 * static_cast<guest::addr_t>(static_cast<int32_t>(n)));
  npc.pos().y() = npc.pos().y() + step;
  if (npc.state_timer() >= kAlertBobFrames)
    ai_state(script) = kAiPursueBegin;
}

void flying_ai_pursue_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                            NpcAiSettings settings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  npc.vertical_speed() = flying_height(enemy.vars(kFlyingDiveVelocity));
  npc.jump_scale() = flying_height(enemy.vars(kFlyingDiveAcceleration));
  npc.animation() = static_cast<uint32_t>(enemy.animation(kAlertAnimation).get());
  npc.move_speed() = settings.pursue_speed();
  npc.yaw() = yaw_to_player(rdram, npc);
  enemy.vars(kFlyingBobPhase) = 0;
  // With the flag set the state ends here, with a timer of 3 and without touching the fixed
  // centre.
  if ((EnemySettingsRecord(rdram, enemy.settings()).ai_flags() & kDelayedDive) != 0) {
    npc.state_timer() = kDiveDelayFrames;
    ai_state(script) = kAiPursue;
    return;
  }
  npc.state_timer() = kDiveFirstFrame;
  ai_state(script) = kAiLoseTrack;
  // The enemy's fixed centre becomes the spot where the dive starts, each coordinate cut to a
  // whole number.
  enemy.fixed_centre(0) = static_cast<int16_t>(guest::trunc_w(npc.pos().x()));
  enemy.fixed_centre(1) = static_cast<int16_t>(guest::trunc_w(npc.pos().y()));
  enemy.fixed_centre_on() = 1;
  enemy.fixed_centre(2) = static_cast<int16_t>(guest::trunc_w(npc.pos().z()));
}

void ai_pursue_delay_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                          AiTerritoryView) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  // A timer of 3 returns from two calls; the third brings it to 0 and goes on to the turn test at
  // once.
  if (npc.state_timer() > 0) {
    npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
    if (npc.state_timer() > 0)
      return;
  }
  // An unfinished turn holds the state even after the timer has run out.
  if (npc.turn_angle() != 0)
    return;
  npc.state_timer() = 0;
  ai_state(script) = kAiLoseTrack;
}

}  // namespace game
