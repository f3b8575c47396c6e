// The patrol's state 1: walking to the current patrol point, watching for the player.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "room_npc_3/patrol_behaviour.h"

namespace game {

namespace {

constexpr float kRunningSpeed = 4.0f;  // from this move speed on, the footsteps are running ones
constexpr int32_t kPeriodDraw = 1000;  // the pause's period count: draw % 3 + 2
constexpr int32_t kSkipDraw = 10000;   // the pause is skipped when draw % 100 is below the chance

// Whether the NPC notices the player on this call: every N-th call for a detection switch
// of N, none for a negative one.
bool walk_notices_player(guest::Rdram rdram, ScriptInstance script, EnemyRecord enemy, NpcAiSettings settings,
                         AiTerritoryView view) {
  const int32_t every = settings.detect_interval();
  if (every < 0)
    return false;
  if (ai_counter(script) > 0) {
    ai_counter(script) -= 1;
    return false;
  }
  ai_counter(script) = every;
  if (call::enemy_ai_sees_player(rdram, view, enemy, settings.roam_radius(), settings.roam_look_ahead(), 0) != 0)
    return true;
  ai_counter(script) = every - 1;
  return false;
}

}  // namespace

void patrol_ai_walk_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings settings,
                         AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  if (walk_notices_player(rdram, script, enemy, settings, view)) {
    patrol_emote(rdram, npc, kAlarmEmote);
    patrol_alarm_sound(rdram, npc);
    ai_state(script) = patrol_noticed_state(rdram, enemy);
    return;
  }
  if (npc.turn_angle() != 0)
    return;
  call::npc_surface_spawn_fx(rdram, npc, npc.move_speed() < kRunningSpeed ? 0 : 1);
  // An index outside the ten slots (no handler sets one) walks to the route's first point.
  const int32_t index = patrol_point(script);
  const int32_t point = index >= 0 && index < kPatrolPoints ? index : 0;
  const PatrolTerritory territory = patrol_territory(script);
  const float x = static_cast<float>(territory.point_x(point).get());
  const float z = static_cast<float>(territory.point_z(point).get());
  const float heading = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), x, z);
  npc.yaw() = heading;
  call::npc_move_along_heading(rdram, npc, npc.move_speed(), heading);
  if (!(call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), x, z) <= npc.move_speed()))
    return;
  ai_state(script) = kAiPauseBegin;
  ai_counter(script) = call::random_number(rdram, kPeriodDraw) % 3 + 2;
  if (settings.pause_after_roam() <= 0 || settings.roam_frames() <= 0 || settings.pause_frames() <= 0)
    ai_state(script) = kPatrolNextPoint;
  if (call::random_number(rdram, kSkipDraw) % 100 < settings.roam_frames())
    ai_state(script) = kPatrolNextPoint;
}

}  // namespace game
