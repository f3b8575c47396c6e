// Room sam_x621's script function that only finishes.

#include "room_unique_2/sam_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

int32_t sam_x621_NoOp(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kSamX621Section, 0x80240B24, sam_x621_NoOp)

}  // namespace game
