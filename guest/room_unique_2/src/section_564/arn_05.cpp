// Room arn_05's wait for button bit 0x0004.

#include "game_data/game_status.h"
#include "room_unique_2/x560_x568.h"
#include "script_interpreter/native.h"

namespace game {

int32_t arn_05_WaitButtonPressed(guest::Rdram rdram, ScriptInstance, bool) {
  return static_cast<int32_t>((game_status(rdram).buttons_pressed(0) >> 1) & 2u);
}
GUEST_SCRIPT_NATIVE(kArn05Section, 0x802412B0, arn_05_WaitButtonPressed)

}  // namespace game
