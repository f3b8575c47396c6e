// The owner NPC's lowering, proximity and landing functions, one shared source of the
// rooms that carry them.

#include "room_shared_3/owner_npc_landing.h"

#include "calls/boot_core.h"
#include "calls/game_states.h"
#include "game_data/encounter_records.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "script_interpreter/native.h"

namespace game {

// Moves the NPC down by its collision height and puts the same amount in the draw offset: at y 100
// with height 24 it ends at y 76 with offset 24. The offset is a signed byte, so the height must
// not exceed 127. A second call would lower it again.
int32_t LowerSelfBelowSprite(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, script.ownerNpcId());
  const int16_t height = npc.collision_height();
  npc.pos().y() = npc.pos().y() - static_cast<float>(height);
  npc.draw_offset_y() = static_cast<int8_t>(height);
  return kScriptDoneGoOn;
}

int32_t WaitForPlayerNearSelf(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, script.ownerNpcId());
  const PlayerRecord player = player_record_ptr(rdram);
  // Only x and z count, and a distance equal to the radius still waits.
  const float distance = call::planar_distance(rdram, npc.pos().x(), npc.pos().z(), player.pos_x(), player.pos_z());
  // A distance that is not a number keeps waiting.
  return distance < kOwnerNearRadius ? kScriptDoneGoOn : kScriptBlocked;
}

int32_t WaitForSelfLandingSetBattle(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script,
                                    bool isInitialCall) {
  // The owner actor field is used directly as the enemy record's guest address.
  const EnemyRecord enemy(rdram, static_cast<guest::addr_t>(script.ownerActorId().get()));
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, script.ownerNpcId());
  if (isInitialCall)
    npc.draw_offset_y() = 0;
  if ((npc.flags() & kNpcOnFloor) == 0)
    return kScriptBlocked;
  const auto index = static_cast<int8_t>(enemy.encounter_index());
  const EncounterRecord encounter(rdram, encounter_status(rdram).encounter(index));
  // Reached only once the floor flag is set, so until then the encounter's battle id is left
  // alone.
  encounter.battle_id() = static_cast<int16_t>(enemy.vars(0));
  return kScriptDoneGoOn;
}

}  // namespace game
