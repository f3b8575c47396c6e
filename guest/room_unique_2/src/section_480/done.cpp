// Room kpa_91's script function that only finishes.

#include "room_unique_2/kpa_rooms.h"
#include "script_interpreter/native.h"

namespace game {

int32_t kpa_91_Done(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_FUNCTION(kKpa91Section, 0x8024181C, kpa_91_Done)

}  // namespace game
