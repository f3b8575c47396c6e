// Room kkj_x517's wait of a number of frames that the A button cuts short.

#include "game_data/game_status.h"
#include "room_unique_2/kkj_x508_x517.h"
#include "script_interpreter/native.h"

namespace game {

namespace kkj_x517_room {
constexpr uint32_t kButtonA = 0x8000;
}  // namespace kkj_x517_room

int32_t kkj_x517_CountdownOrA(guest::Rdram rdram, ScriptInstance script, bool) {
  if ((game_status(rdram).buttons_pressed(0) & kkj_x517_room::kButtonA) != 0) {
    script.localWords(0) = 1;
    return kScriptDoneGoOn;
  }
  const int32_t left = script.localWords(0).get() - 1;
  script.localWords(0) = left;
  return left == 0 ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kKkjX517Section, 0x80240030, kkj_x517_CountdownOrA)

}  // namespace game
