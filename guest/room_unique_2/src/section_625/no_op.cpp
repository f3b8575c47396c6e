// Room sam_06's script function that only finishes.

#include "room_unique_2/sam_room_functions.h"
#include "script_interpreter/native.h"

namespace game {

int32_t sam_06_NoOp(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kSam06Section, 0x80242244, sam_06_NoOp)

}  // namespace game
