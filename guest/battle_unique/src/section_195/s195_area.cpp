// Battle area s195's part size query.

#include "battle_unique/s195_area.h"

#include "battle_script_api/battle_script_args.h"

namespace game {

// Gives the script the size of an actor's part, with size_y going to the first output variable and
// size_x to the second.
int32_t GetPartSize(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  args.next_var().set_int(part.size_y());
  args.next_var().set_int(part.size_x());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS195AreaSection, 0x80231000, GetPartSize)

}  // namespace game
