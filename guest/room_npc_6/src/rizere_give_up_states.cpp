// The Riz Eres' give-up states 14 to 17, one body each for the copies of every room that
// has Riz Eres.

#include "calls/game_states.h"
#include "guest/frame.h"
#include "room_npc_6/rizere_behaviour.h"

namespace game {

namespace {

constexpr int32_t kIdleAnimation = 0;
constexpr int32_t kSecondRunAnimation = 11;
constexpr int32_t kFirstRunAnimation = 12;
constexpr int16_t kFirstRunFrames = 5;
constexpr int16_t kSecondRunFrames = 10;
constexpr int16_t kRestFrames = 30;

// The speed times a room's factor, the product taken in double precision.
void scale_speed(guest::Rdram rdram, NpcRecord npc, guest::addr_t factor) {
  npc.move_speed() = static_cast<float>(static_cast<double>(npc.move_speed().get()) * guest::load<double>(rdram, factor));
}

// One frame of a run along the heading: the wall probe reaches the speed times itself
// ahead, and a wall stops the NPC for the frame without turning it.
void run_step(guest::Rdram rdram, NpcRecord npc) {
  guest::Frame frame(rdram);
  const guest::addr_t heading = frame.bytes(4);
  guest::store<float>(rdram, heading, npc.yaw());
  if (call::npc_steer_around_wall(rdram, npc, npc.move_speed(), heading, 0, 0, 0) == 0)
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
}

// The shared timer one frame down; true when it has just reached exactly 0.
bool timer_ran_out(NpcRecord npc) {
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  return npc.state_timer() == 0;
}

void set_rizere_animation(EnemyRecord enemy, NpcRecord npc, int32_t entry) {
  npc.animation() = static_cast<uint32_t>(enemy.animation(entry).get());
}

}  // namespace

void rizere_ai_give_up_start(guest::Rdram rdram, const RizEreGiveUpFactorCopy& copy, ScriptInstance script,
                             NpcAiSettings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  scale_speed(rdram, npc, copy.factor);
  set_rizere_animation(enemy, npc, kFirstRunAnimation);
  npc.state_timer() = kFirstRunFrames;
  ai_state(script) = kRizEreGiveUpFirstRun;
}

void rizere_ai_give_up_first_run_step(guest::Rdram rdram, const RizEreGiveUpFactorCopy& copy, ScriptInstance script,
                                      NpcAiSettings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  run_step(rdram, npc);
  if (timer_ran_out(npc)) {
    scale_speed(rdram, npc, copy.factor);
    set_rizere_animation(enemy, npc, kSecondRunAnimation);
    npc.state_timer() = kSecondRunFrames;
    ai_state(script) = kRizEreGiveUpSecondRun;
  }
}

void rizere_ai_give_up_second_run_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                       NpcAiSettings, AiTerritoryView) {
  const NpcRecord npc = call::find_npc_by_id(rdram, ai_enemy(script).npc_id());
  run_step(rdram, npc);
  if (timer_ran_out(npc)) {
    npc.state_timer() = kRestFrames;
    ai_state(script) = kRizEreGiveUpRest;
  }
}

void rizere_ai_give_up_rest_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                                 AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (timer_ran_out(npc)) {
    set_rizere_animation(enemy, npc, kIdleAnimation);
    ai_state(script) = kAiRoamBegin;
  }
}

}  // namespace game
