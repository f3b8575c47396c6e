// Section 263's move: its level from the player's boots.

#include "battle_unique/move_effects.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Boots levels 1 and 2 become move levels 2 and 3 in the script's local word, all in one call.
constexpr int32_t kMoveLevelLocal = 15;

}  // namespace

int32_t battle_move_s263_GetPlayerDataLevel(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(kMoveLevelLocal) = 1;
  switch (player_stats(rdram).boots_level()) {
    case 1:
      script.localWords(kMoveLevelLocal) = 2;
      break;
    case 2:
      script.localWords(kMoveLevelLocal) = 3;
      break;
    // Other boots levels keep the 1 stored before the switch, so 0 and 3 both give 1.
    default:
      break;
  }
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kMoveOverlay263, 0x802A10E4, battle_move_s263_GetPlayerDataLevel)

}  // namespace game
