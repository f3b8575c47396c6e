// Room pra_x633's entity placing, raised by room variable 0.

#include "calls/entities_models.h"
#include "calls/script_interpreter.h"
#include "game_data/entities.h"
#include "room_unique_2/pra_room_functions.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// Moves one entity to a position given by the script in a single call, adding the variable's value
// of that moment to y alone; a later change of the variable needs another call to show.
int32_t pra_x633_SetEntityPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  const float x = args.next_float(), y = args.next_float(), z = args.next_float();
  const float offset = call::evt_resolve_float(rdram, script, ScriptArgWord::variable(VarSpace::ContextWords, 0).word);
  // An id of -1 stands for no entity, so it leaves before the lookup and the script still goes on.
  if (id == -1)
    return kScriptDoneGoOn;
  const Entity entity = call::entity_lookup(rdram, id);
  entity.pos().x() = x;
  entity.pos().z() = z;
  entity.pos().y() = y + offset;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kPraX633Section, 0x802414A8, pra_x633_SetEntityPosition)

}  // namespace game
