// Room flo_x616's script function that only finishes.

#include "room_unique_2/flo_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

int32_t flo_x616_Nop(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kFloX616Section, 0x80240040, flo_x616_Nop)

}  // namespace game
