// The button-press wait, one shared source of the rooms that wait for a button.

#include "room_shared_1/button_wait.h"

#include "game_data/game_status.h"
#include "script_interpreter/native.h"

namespace game {

int32_t WaitForButtonPress(guest::Rdram rdram, const ButtonWaitCopy& copy, ScriptInstance, bool) {
  return (game_status(rdram).buttons_pressed(0) & copy.button_mask) != 0 ? kScriptDoneGoOn : kScriptBlocked;
}

}  // namespace game
