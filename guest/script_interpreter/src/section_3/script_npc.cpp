// The NPC a script's argument names: -1 the script's owner NPC, a value from
// -270,000,000 up an NPC id, anything lower the NPC record's own address.

#include "calls/game_states.h"
#include "game_data/script_instance.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "script_interpreter/arguments.h"

namespace game {

namespace {
constexpr int32_t kLowestNpcId = -270000000;
}  // namespace

guest::addr_t resolve_script_npc(guest::Rdram rdram, ScriptInstance script, int32_t npc) {
  if (npc == -1)
    return call::find_npc_by_id_or_null(rdram, script.ownerNpcId().get()).address();
  if (npc >= kLowestNpcId)
    return call::find_npc_by_id_or_null(rdram, npc).address();
  return static_cast<guest::addr_t>(npc);
}
GUEST_FUNCTION(guest::kSection3, 0x802CDAC0, resolve_script_npc)

}  // namespace game
