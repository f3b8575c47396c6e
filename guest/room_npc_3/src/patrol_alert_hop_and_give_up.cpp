// The patrol's states 10 and 14: the hop in alarm on noticing the player, and the wait
// after losing it.

#include "game_data/npc_record.h"
#include "room_npc_3/patrol_behaviour.h"

namespace game {

namespace {

constexpr float kHopVelocity = 10.0f;
constexpr float kHopGravity = 2.0f;

}  // namespace

void ai_alert_hop_start(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                        AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  npc.vertical_speed() = kHopVelocity;
  npc.jump_scale() = kHopGravity;
  npc.target().y() = npc.pos().y();  // the landing height
  npc.flags() |= kNpcNoFloorHandling;
  npc.animation() = static_cast<uint32_t>(enemy.animation(kPatrolAlertHopAnimation).get());
  ai_state(script) = kAiNotice;
}

void ai_give_up_wait(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings,
                     AiTerritoryView) {
  const NpcRecord npc = ai_npc(rdram, script);
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() == 0)
    ai_state(script) = (ai_enemy(script).ai_flags() & kEnemyAiRejoinRoute) != 0 ? kPatrolRejoinRoute : kAiRoamBegin;
}

}  // namespace game
