// Room nok_11's script function: whether the player has fewer than 100 coins.

#include "game_data/player_stats.h"
#include "room_unique_1/nok_rooms.h"
#include "script_interpreter/native.h"

namespace game {

int32_t nok_11_TestFewerThan100Coins(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = player_stats(rdram).coins() < 100 ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kNok11Section, 0x80241F08, nok_11_TestFewerThan100Coins)

}  // namespace game
