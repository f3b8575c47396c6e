// The sentinels' state 14 of rooms dgb_01 and dgb_08: one body, the room's range of
// sentinel NPC ids apart.

#include "room_unique_2/dgb_sentinel_grab.h"

#include "calls/audio_engine.h"
#include "calls/game_states.h"
#include "game_data/player_record.h"

namespace game {

namespace dgb_sentinels {

// The sentinel's flags word (the enemy's first variable): it holds the player, and its
// capture sound plays.
constexpr int kFlagsVar = 0;
constexpr int32_t kHoldsPlayer = 0x100, kCaptureSoundOn = 0x1000;
constexpr int32_t kCaptureSound = static_cast<int32_t>(0x80000011);  // looping
constexpr uint32_t kCaptureSoundFlags = 2;
constexpr int32_t kStateDescend = 15;

void grab_player(guest::Rdram rdram, ScriptInstance script, int32_t first_id, int32_t last_id) {
  const EnemyRecord enemy = ai_enemy(script);
  const NpcRecord npc = call::find_npc_by_id(rdram, enemy.npc_id());
  for (int32_t id = first_id; id <= last_id; ++id) {
    if (id != npc.npc_id() && (call::find_enemy_by_npc_id(rdram, id).vars(kFlagsVar) & kHoldsPlayer) != 0)
      return;  // another sentinel holds the player: tried again next frame
  }
  enemy.vars(kFlagsVar) |= kHoldsPlayer;
  const PlayerRecord player = player_record(rdram);
  npc.pos().x() = player.pos_x();
  npc.pos().z() = player.pos_z();
  enemy.vars(kFlagsVar) |= kCaptureSoundOn;
  call::sound_play_positional(rdram, kCaptureSound, kCaptureSoundFlags, npc.pos().x(), npc.pos().y(), npc.pos().z());
  npc.state_timer() = 0;
  ai_state(script) = kStateDescend;
}

}  // namespace dgb_sentinels

void dgb_01_sentinel_grab_player(guest::Rdram rdram, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  dgb_sentinels::grab_player(rdram, script, 0, 3);
}
GUEST_FUNCTION(kDgb01Section, 0x80241874, dgb_01_sentinel_grab_player)

void dgb_08_sentinel_grab_player(guest::Rdram rdram, ScriptInstance script, NpcAiSettings, AiTerritoryView) {
  dgb_sentinels::grab_player(rdram, script, 7, 8);
}
GUEST_FUNCTION(kDgb08Section, 0x80242EB4, dgb_08_sentinel_grab_player)

}  // namespace game
