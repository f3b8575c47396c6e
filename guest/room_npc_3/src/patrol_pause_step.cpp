// The patrol's state 3: standing at a patrol point period after period, watching for the
// player, turning about between periods, then on to the next point.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/player_record.h"
#include "room_npc_3/patrol_behaviour.h"

namespace game {

namespace {

constexpr uint16_t kNoAboutTurn = 0x10;  // of the enemy's behaviour bits
constexpr float kAboutTurn = 180.0f;

}  // namespace

void patrol_ai_pause_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings settings,
                          AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  if (settings.detect_interval() >= 0 &&
      call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(), 0) != 0) {
    patrol_emote(rdram, npc, kAlarmEmote);
    const PlayerRecord player = player_record_ptr(rdram);
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
    patrol_alarm_sound(rdram, npc);
    ai_state(script) = patrol_noticed_state(rdram, enemy);
    return;
  }
  if (npc.turn_angle() != 0)
    return;
  npc.state_timer() = static_cast<int16_t>(npc.state_timer() - 1);
  if (npc.state_timer() != 0)
    return;
  ai_counter(script) -= 1;
  if (ai_counter(script) == 0) {
    ai_state(script) = kPatrolNextPoint;
    return;
  }
  if ((EnemySettingsRecord(rdram, enemy.settings()).ai_flags() & kNoAboutTurn) == 0)
    npc.yaw() = call::wrap_angle_360(rdram, npc.yaw() + kAboutTurn);
  const int32_t half = settings.pause_frames() / 2;
  npc.state_timer() = static_cast<int16_t>(half + call::random_number(rdram, half + 1));
}

}  // namespace game
