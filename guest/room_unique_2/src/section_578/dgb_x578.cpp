// Room dgb_x578's classing of where the player fell.

#include "game_data/player_record.h"
#include "room_unique_2/dgb_rooms.h"
#include "script_interpreter/native.h"

namespace game {

// Blocks the script until the player's y is below 0, then leaves a class in local word 0: 3 for x
// under 440, otherwise 2 for z under -170, else 1. At x 500, z -200 it stores 2.
int32_t dgb_x578_ClassifyPlayerFall(guest::Rdram rdram, ScriptInstance script, bool) {
  const PlayerRecord player = player_record(rdram);
  if (player.pos_y() >= 0.0f)
    return kScriptBlocked;
  script.localWords(0) = player.pos_x() < 440.0f ? 3 : player.pos_z() < -170.0f ? 2 : 1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kDgbX578Section, 0x8024013C, dgb_x578_ClassifyPlayerFall)

}  // namespace game
