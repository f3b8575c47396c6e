// Section 292's move: its script's local 0 set to 3.

#include "battle_unique/move_effects.h"
#include "script_interpreter/native.h"

namespace game {

int32_t battle_move_s292_SetLocalThree(guest::Rdram, ScriptInstance script, bool) {
  script.localWords(0) = 3;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kMoveOverlay292, 0x802A10E4, battle_move_s292_SetLocalThree)

}  // namespace game
