// The cleft behaviour's states 20 to 22: the wind-up facing the player, then the charge
// in a straight line until the territory's edge, a wall or the end of the run.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/effect_spawn.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "room_npc_1/cleft.h"

namespace game {

namespace {

// Runs the cleft's charge as a countdown in the NPC's state timer, which each phase refills for
// the next. The start loads it with the wind-up length, the wind-up step turns the NPC to the
// player every frame until it runs out, then aims, times and starts the run. The charge step never
// turns the NPC, so the last wind-up yaw is the line it runs along. When the run ends, the state
// returns to the turn that begins the looking around.
constexpr int32_t kChargeAnimation = 13;
constexpr int16_t kWindupDustPeriod = 3;  // frames between the wind-up's dust clouds
constexpr int32_t kWindupDustKind = 2;
constexpr float kWindupDustLift = 2.0f;
constexpr int16_t kLeastRunFrames = 15;
constexpr float kRunWallProbe = 1.0f;
constexpr int32_t kRunSurfaceMode = 1;

}  // namespace

// The length comes from the script's argument, which the root stores in this working word on every
// call. The root always runs the wind-up step right after this, so the first frame is spent in the
// same call.
void cleft_ai_charge_windup_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                                  AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  npc.state_timer() = static_cast<int16_t>(enemy.vars(kCleftWindupVar));
  npc.animation() = static_cast<uint32_t>(enemy.animation(kChargeAnimation).get());
  ai_state(script) = kCleftWindup;
}

void cleft_ai_charge_windup_step(guest::Rdram rdram, const CleftWindupCopy& copy, ScriptInstance script,
                                 NpcAiSettings settings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  const PlayerRecord player = player_record_ptr(rdram);
  npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  // Tested before the count goes down: a wind-up of 10 makes dust at 9, 6 and 3, and starts the
  // run on its tenth step.
  if (npc.state_timer() % kWindupDustPeriod == 0)
    effects::spawn_effect_07(rdram, kWindupDustKind, npc.pos().x(), npc.pos().y(), npc.pos().z() + kWindupDustLift,
                             0.0f, 0.0f);
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() > 0)
    return;
  // The spot where the run starts, cut to whole units, becomes the fixed centre. It stays switched
  // on until the charge step ends the run.
  enemy.fixed_centre(0) = static_cast<int16_t>(guest::trunc_w(npc.pos().x()));
  enemy.fixed_centre(1) = static_cast<int16_t>(guest::trunc_w(npc.pos().y()));
  enemy.fixed_centre_on() = 1;
  enemy.fixed_centre(2) = static_cast<int16_t>(guest::trunc_w(npc.pos().z()));
  npc.move_speed() = settings.pursue_speed();
  const float distance = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  const float frames = distance / npc.move_speed();
  // Frames to reach the player's present position, plus the room's own margin, with the fraction
  // dropped: 100 units at speed 4 give 25 before the margin. The player's later movement does not
  // change it.
  npc.state_timer() =
      static_cast<int16_t>(guest::trunc_w(static_cast<double>(frames) + guest::load<double>(rdram, copy.run_margin)));
  if (npc.state_timer() < kLeastRunFrames)
    npc.state_timer() = kLeastRunFrames;
  ai_state(script) = kCleftCharge;
}

void cleft_ai_charge_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                          AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  call::npc_surface_spawn_fx(rdram, npc, kRunSurfaceMode);
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  const bool outside =
      call::is_outside_territory(rdram, territory.detect_shape(), static_cast<float>(territory.detect_centre(0).get()),
                                 static_cast<float>(territory.detect_centre(2).get()), npc.pos().x(), npc.pos().z(),
                                 static_cast<float>(territory.detect_size_x().get()),
                                 static_cast<float>(territory.detect_size_z().get())) != 0;
  guest::Frame frame(rdram);
  // The wall test takes addresses, so it gets a scratch copy of the position just moved to, and
  // the NPC's own position words are not handed to it.
  const guest::addr_t probe = frame.bytes(12);
  guest::store<float>(rdram, probe, npc.pos().x());
  guest::store<float>(rdram, probe + 4, npc.pos().y());
  guest::store<float>(rdram, probe + 8, npc.pos().z());
  const bool wall = call::npc_test_move_wall(rdram, npc.collision_mask(), probe, probe + 4, probe + 8, kRunWallProbe,
                                             npc.yaw(), static_cast<float>(npc.collision_height()),
                                             static_cast<float>(npc.collision_diameter())) != 0;
  // The count drops after the move, so a timer of 15 gives 15 moves unless the edge or a wall ends
  // the run sooner.
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  const bool run_over = npc.state_timer() <= 0;
  if (outside || wall || run_over) {
    ai_state(script) = kCleftTurnBegin;
    enemy.fixed_centre_on() = 0;
  }
}

}  // namespace game
