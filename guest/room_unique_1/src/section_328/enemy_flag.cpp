// Room tik_s328's flag on NPC 1's enemy.

#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "room_unique_1/tik_rooms.h"
#include "script_interpreter/native.h"

namespace game {

// Sets the first variable of the enemy that belongs to NPC 1, and lets the script go on unchanged
// when there is no such enemy.
int32_t tik_s328_FlagEnemyOfNpcOne(guest::Rdram rdram, ScriptInstance, bool) {
  const EnemyRecord enemy = call::find_enemy_by_npc_id_or_null(rdram, 1);
  if (enemy)
    enemy.vars(0) = 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTikS328Section, 0x80240680, tik_s328_FlagEnemyOfNpcOne)

}  // namespace game
