// The patrol's state 0: the walk begins at the point nearest to the NPC.

#include "calls/boot_core.h"
#include "room_npc_3/patrol_behaviour.h"

namespace game {

namespace {

constexpr float kFarthest = 32767.0f;  // a point this far or farther is never chosen

}  // namespace

void patrol_start_walking(guest::Rdram rdram, const PatrolWalkSpeedCopy& copy, NpcRecord npc, EnemyRecord enemy,
                          NpcAiSettings settings) {
  npc.animation() = static_cast<uint32_t>(enemy.animation(kPatrolWalkAnimation).get());
  const int32_t speed = PatrolTerritory(rdram, enemy.territory()).walk_speed();
  if (speed < 0) {
    // The roam speed as it stands, bit for bit.
    guest::Field<uint32_t>(rdram, npc.move_speed().address()) =
        guest::Field<uint32_t>(rdram, settings.roam_speed().address()).get();
  } else {
    npc.move_speed() =
        static_cast<float>(static_cast<double>(speed) / guest::load<double>(rdram, copy.walk_speed_divisor));
  }
}

void patrol_ai_walk_start(guest::Rdram rdram, const PatrolWalkSpeedCopy& copy, ScriptInstance script,
                          NpcAiSettings settings, AiTerritoryView) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  ai_counter(script) = 0;
  const float x = npc.pos().x();
  const float z = npc.pos().z();
  const PatrolTerritory territory = patrol_territory(script);
  int32_t nearest = 0;
  float best = kFarthest;
  for (int32_t i = 0; i < territory.points(); ++i) {
    const float d = call::planar_distance(rdram, x, z, static_cast<float>(territory.point_x(i).get()),
                                          static_cast<float>(territory.point_z(i).get()));
    if (d < best) {
      best = d;
      nearest = i;
    }
  }
  patrol_point(script) = nearest;
  patrol_start_walking(rdram, copy, npc, enemy, settings);
  ai_state(script) = kAiRoam;
}

}  // namespace game
