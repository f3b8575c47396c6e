// Room dgb_08's NPC 9 territory and flag, and its owner's sound.

#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "room_unique_2/dgb_rooms.h"
#include "script_interpreter/native.h"

namespace game {

namespace dgb_08_room {
// Three script natives that each finish in a single call. Two look up NPC 9's enemy, one to copy
// seven territory words into the place its record points to, the other to set a flag bit. The
// third starts from the enemy that owns the running script and plays a sound at its NPC.
constexpr int32_t kNpc9 = 9;
constexpr int32_t kTerritory[] = {2, -450, 0, 175, 300, 0, 175};
constexpr uint32_t kNpc9Flag = 0x80;
constexpr int32_t kOwnerSound = 0x32F;
}  // namespace dgb_08_room

int32_t dgb_08_SetNpc9Territory(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace dgb_08_room;
  const EnemyRecord enemy = call::find_enemy_by_npc_id_or_null(rdram, kNpc9);
  // The lookup may give null. Nothing is written then, and the script still goes on.
  if (enemy) {
    const DgbTerritoryWords territory(rdram, enemy.territory());
    for (int32_t i = 0; i < 7; ++i)
      territory.words(i) = kTerritory[i];
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDgb08Section, 0x80243B98, dgb_08_SetNpc9Territory)

int32_t dgb_08_SetNpc9Flag80(guest::Rdram rdram, ScriptInstance, bool) {
  using namespace dgb_08_room;
  const EnemyRecord enemy = call::find_enemy_by_npc_id_or_null(rdram, kNpc9);
  if (enemy)
    enemy.ai_flags() = enemy.ai_flags() | kNpc9Flag;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDgb08Section, 0x80243C10, dgb_08_SetNpc9Flag80)

int32_t dgb_08_PlayOwnerSound(guest::Rdram rdram, ScriptInstance script, bool) {
  // The script's owner id is used directly as the enemy record's guest address, so the script must
  // be owned by an enemy.
  const EnemyRecord owner(rdram, static_cast<guest::addr_t>(script.ownerActorId()));
  call::enemy_ai_play_sound(rdram, call::find_npc_by_id(rdram, owner.npc_id()), dgb_08_room::kOwnerSound, 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDgb08Section, 0x80243C50, dgb_08_PlayOwnerSound)

}  // namespace game
