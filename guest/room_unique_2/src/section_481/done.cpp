// Room kpa_95's script function that only finishes.

#include "room_unique_2/kpa_rooms.h"
#include "script_interpreter/native.h"

namespace game {

int32_t kpa_95_Done(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_FUNCTION(kKpa95Section, 0x802418FC, kpa_95_Done)

}  // namespace game
