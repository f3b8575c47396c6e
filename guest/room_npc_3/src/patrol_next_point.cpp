// The patrol's states 4 and 15: on to the next point of the route, and back onto the
// route after a chase.

#include "room_npc_3/patrol_behaviour.h"

namespace game {

void patrol_ai_next_point(guest::Rdram rdram, const PatrolWalkSpeedCopy& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  const int32_t next = patrol_point(script) + 1;
  patrol_point(script) = next < patrol_territory(script).points() ? next : 0;
  patrol_start_walking(rdram, copy, npc, enemy, settings);
  ai_state(script) = kAiRoam;
}

void patrol_ai_rejoin_route(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                            NpcAiSettings settings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  const PatrolTerritory territory = patrol_territory(script);
  // Forward from the current point, never wrapping: the first not above the NPC. An index
  // outside the route searches nothing and stays.
  const int32_t from = patrol_point(script);
  for (int32_t i = from; i >= 0 && i < territory.points(); ++i) {
    if (static_cast<float>(territory.point_y(i).get()) <= npc.pos().y()) {
      patrol_point(script) = i;
      break;
    }
  }
  guest::Field<uint32_t>(rdram, npc.move_speed().address()) =
      guest::Field<uint32_t>(rdram, settings.roam_speed().address()).get();
  npc.animation() = static_cast<uint32_t>(enemy.animation(kPatrolWalkAnimation).get());
  ai_counter(script) = 0;
  ai_state(script) = kAiRoam;
}

}  // namespace game
