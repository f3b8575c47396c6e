// Room trd_01's script function: the territory of the script's enemy centred on its NPC.

#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"
#include "room_unique_1/trd_rooms.h"
#include "script_interpreter/native.h"

namespace game {

// Moves an enemy's territory to where its NPC stands. The owner NPC is looked up first, and a
// missing one ends the call with nothing changed. Otherwise the position is cut to whole units and
// written to both the territory centre and the detection centre, so the two stay together.
int32_t trd_01_CentreTerritoryOnNpc(guest::Rdram rdram, ScriptInstance script, bool) {
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, script.ownerNpcId());
  if (npc.is_null())
    return kScriptDoneGoOn;
  const EnemyRecord enemy(rdram, static_cast<guest::addr_t>(script.ownerActorId().get()));
  const EnemyTerritoryRecord territory(rdram, enemy.territory());
  const int32_t at[3] = {guest::trunc_w(npc.pos().x()), guest::trunc_w(npc.pos().y()), guest::trunc_w(npc.pos().z())};
  for (int32_t k = 0; k < 3; ++k) {
    territory.centre(k) = at[k];
    territory.detect_centre(k) = at[k];
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTrd01Section, 0x80241630, trd_01_CentreTerritoryOnNpc)

}  // namespace game
