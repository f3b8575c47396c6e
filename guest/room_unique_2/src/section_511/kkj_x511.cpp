// Room kkj_x511's script function that only finishes.

#include "room_unique_2/kkj_x508_x517.h"
#include "script_interpreter/native.h"

namespace game {

int32_t kkj_x511_Done(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kKkjX511Section, 0x802405B4, kkj_x511_Done)

}  // namespace game
