// Battle area s196's level clearing.

#include "battle_unique/s196_area.h"

#include "calls/battle_actors.h"
#include "script_interpreter/native.h"

namespace game {

// Sets the level to 0 in the blueprint of the actor that owns the script, and lets the script go
// on at once.
int32_t b_area_s196_ClearOwnLevel(guest::Rdram rdram, ScriptInstance script, bool) {
  call::actor_from_id(rdram, script.ownerActorId()).blueprint().level() = 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kS196AreaSection, 0x8023102C, b_area_s196_ClearOwnLevel)

}  // namespace game
