// Room dgb_05's wait for the player to drop below -210.

#include "game_data/player_record.h"
#include "room_unique_2/dgb_rooms.h"
#include "script_interpreter/native.h"

namespace game {

int32_t dgb_05_WaitPlayerBelow(guest::Rdram rdram, ScriptInstance, bool) {
  return player_record(rdram).pos_y() < -210.0f ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kDgb05Section, 0x80240000, dgb_05_WaitPlayerBelow)

}  // namespace game
