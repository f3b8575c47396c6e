// Room kpa_03's watch on the player's halfword +0x18.

#include "calls/script_interpreter.h"
#include "game_data/player_record.h"
#include "room_unique_2/kpa_rooms.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// Keeps context word 0 in step with the player's safe_pos_y and never finishes. A height of 0 or
// more writes 0 and one below -279 writes 1; between them the last value stays, so -279 changes
// nothing and -280 gives 1.
int32_t kpa_03_WatchPlayerHalfword18(guest::Rdram rdram, ScriptInstance, bool) {
  constexpr int16_t kLowest = -279;
  const int32_t room_var = ScriptArgWord::variable(VarSpace::ContextWords, 0).word;
  const int16_t h = player_record(rdram).safe_pos_y();
  if (h >= 0)
    call::evt_store_int(rdram, ScriptInstance(rdram, 0), room_var, 0);
  if (h < kLowest)
    call::evt_store_int(rdram, ScriptInstance(rdram, 0), room_var, 1);
  return kScriptBlocked;
}
GUEST_FUNCTION(kKpa03Section, 0x80241E50, kpa_03_WatchPlayerHalfword18)

}  // namespace game
