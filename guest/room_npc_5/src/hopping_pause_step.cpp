// The hopping behaviour's state 3: the wait between hops. The player is looked for on
// every frame; each time the timer runs out a look is used, and while looks remain the
// NPC turns about and waits again for 5 to 15 frames.

#include "behaviour_steps.h"
#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "room_npc_5/hopping_behaviour.h"

namespace game {

namespace {

constexpr float kHalfTurn = 180.0f;
constexpr int32_t kWaitDraw = 1000;  // the next wait: a draw by 11, plus 5
constexpr int32_t kWaitSpread = 11;
constexpr int32_t kShortestWait = 5;

}  // namespace

void hopping_ai_pause_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                           NpcAiSettings settings, AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  if (settings.detect_interval() >= 0 &&
      call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(), 0) != 0) {
    steps::notice_player(rdram, npc);
    ai_state(script) = kAiPursueBegin;
    return;
  }
  if (npc.turn_angle() != 0)
    return;
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() > 0)
    return;
  ai_counter(script) -= 1;
  if (ai_counter(script) > 0) {
    npc.yaw() = call::wrap_angle_360(rdram, npc.yaw() + kHalfTurn);
    npc.state_timer() = static_cast<int16_t>(call::random_number(rdram, kWaitDraw) % kWaitSpread + kShortestWait);
    return;
  }
  ai_state(script) = kAiRoamBegin;
}

}  // namespace game
