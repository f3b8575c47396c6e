// Room jan_05's query of enemy 0.

#include "calls/game_states.h"
#include "room_unique_2/jan_02_x540.h"
#include "script_interpreter/native.h"

namespace game {

// Writes 1 to the script's first local word if an enemy with NPC id 0 is found and 0 if not, then
// lets the script go on.
int32_t jan_05_HasEnemy0(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = call::find_enemy_by_npc_id_or_null(rdram, 0) ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kJan05Section, 0x8024268C, jan_05_HasEnemy0)

}  // namespace game
