// Room mim_04's once-only flag word.

#include "room_unique_2/mim_04_x547.h"
#include "script_interpreter/native.h"

namespace game {

// Sets the room's flag word to 1 while it is still 0 and leaves any other value alone, so repeated
// calls change nothing more.
int32_t mim_04_SetOnceFlag(guest::Rdram rdram, ScriptInstance, bool) {
  if (data::mim_04_once_flag(rdram) == 0)
    data::mim_04_once_flag(rdram) = 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMim04Section, 0x802401DC, mim_04_SetOnceFlag)

}  // namespace game
