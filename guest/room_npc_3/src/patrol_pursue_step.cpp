// The patrol's state 13: the running half of a chase leg, and giving up when the player
// is out of sight.

#include "calls/game_states.h"
#include "room_npc_3/patrol_behaviour.h"

namespace game {

namespace {

constexpr int16_t kGiveUpFrames = 25;

}  // namespace

void ai_pursue_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings settings,
                    AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  if (call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(), 1) != 0) {
    call::npc_surface_spawn_fx(rdram, npc, 1);
    call::npc_move_along_heading(rdram, npc, npc.move_speed(), npc.yaw());
    if (npc.state_timer() > 0)
      npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
    else
      ai_state(script) = kAiPursueBegin;
    return;
  }
  patrol_emote(rdram, npc, kLostEmote);
  npc.state_timer() = kGiveUpFrames;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kPatrolStandAnimation).get());
  ai_state(script) = kAiLoseTrack;
}

}  // namespace game
