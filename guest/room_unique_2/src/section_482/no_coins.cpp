// Room kpa_x482's test for an empty purse.

#include "game_data/player_stats.h"
#include "room_unique_2/kpa_rooms.h"
#include "script_interpreter/native.h"

namespace game {

int32_t kpa_x482_CheckNoCoins(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = player_stats(rdram).coins() <= 0 ? 1 : 0;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKpaX482Section, 0x80240000, kpa_x482_CheckNoCoins)

}  // namespace game
