// Room mim_07's once-only flag word, which tells its script when it turns.

#include "room_unique_2/mim_04_x547.h"
#include "script_interpreter/native.h"

namespace game {

int32_t mim_07_SetOnceFlag(guest::Rdram rdram, ScriptInstance script, bool) {
  if (data::mim_07_once_flag(rdram) == 0) {
    data::mim_07_once_flag(rdram) = 1;
    script.localWords(0) = 1;
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kMim07Section, 0x80240244, mim_07_SetOnceFlag)

}  // namespace game
