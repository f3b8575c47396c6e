// The patrol's state 3: standing at a patrol point period after period, watching for the
// player, turning about between periods, then on to the next point.

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "effects_maps/effect_spawn.h"
#include "guest/frame.h"
#include "player_movement/player_record.h"
#include "room_npc_3/patrol_behaviour.h"

namespace game {

namespace {

constexpr int32_t kNoticedSound = 0x2F4;
constexpr uint32_t kNoticedSoundFlags = 0x200000;
constexpr int32_t kNoticedEmoteFrames = 15;
constexpr uint16_t kHopBeforeChase = 0x1;  // of the enemy's behaviour bits
constexpr uint16_t kNoAboutTurn = 0x10;
constexpr float kAboutTurn = 180.0f;

}  // namespace

void patrol_ai_pause_step(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, NpcAiSettings settings,
                          AiTerritoryView view) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = ai_npc(rdram, script);
  if (settings.detect_interval() >= 0 &&
      call::enemy_ai_sees_player(rdram, view, enemy, settings.chase_radius(), settings.chase_look_ahead(), 0) != 0) {
    guest::Frame frame(rdram);
    const guest::addr_t emote = frame.bytes(4);
    effects::spawn_effect_10(rdram, 0, npc.address(), 0, static_cast<float>(npc.collision_height()), 1.0f, 2.0f, -20.0f,
                             kNoticedEmoteFrames, emote);
    const PlayerRecord player = player_record_ptr(rdram);
    npc.yaw() = call::angle_to_point(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
    call::enemy_ai_play_sound(rdram, npc, kNoticedSound, kNoticedSoundFlags);
    const uint16_t behaviour = EnemySettingsRecord(rdram, enemy.settings()).ai_flags();
    ai_state(script) = (behaviour & kHopBeforeChase) != 0 ? kAiNoticeBegin : kAiPursueBegin;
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
