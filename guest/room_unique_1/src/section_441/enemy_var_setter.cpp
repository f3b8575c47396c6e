// Room nok_12's script function: an enemy's variable word set by its NPC id.

#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "room_unique_1/nok_rooms.h"
#include "script_interpreter/native.h"

namespace game {

int32_t nok_12_SetEnemyVar(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  int32_t id = args.next_int();
  const int32_t index = args.next_int(), value = args.next_int();
  if (id == -1)
    id = EnemyRecord(rdram, static_cast<guest::addr_t>(script.ownerActorId().get())).npc_id();
  if (const EnemyRecord enemy = call::find_enemy_by_npc_id_or_null(rdram, id); !enemy.is_null())
    enemy.vars(index) = value;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok12Section, 0x80240180, nok_12_SetEnemyVar)

}  // namespace game
