// Room trd_s434's script function: an enemy's variable word read by its NPC id.

#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "room_unique_1/trd_rooms.h"
#include "script_interpreter/native.h"

namespace game {

int32_t trd_s434_GetEnemyVar(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  int32_t id = args.next_int();
  const int32_t index = args.next_int();
  if (id == -1)
    id = EnemyRecord(rdram, static_cast<guest::addr_t>(script.ownerActorId().get())).npc_id();
  const EnemyRecord enemy = call::find_enemy_by_npc_id(rdram, id);
  args.next_var().set_int(enemy.is_null() ? -1 : enemy.vars(index).get());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrdS434Section, 0x80240000, trd_s434_GetEnemyVar)

}  // namespace game
