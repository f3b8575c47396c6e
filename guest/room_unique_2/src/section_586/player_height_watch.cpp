// Room kzn_03's watch on the player's height halfword.

#include "calls/script_interpreter.h"
#include "game_data/player_record.h"
#include "room_unique_2/kzn_room_functions.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

// Never finishes: each call checks the player's safe y and stores 0 in context word 9 above 800,
// or 1 under the low bound. Between the two nothing is stored, so the word keeps its last value.
int32_t kzn_03_WatchPlayerHalfword(guest::Rdram rdram, ScriptInstance script, bool) {
  const double v = player_record(rdram).safe_pos_y();
  int32_t r = -1;
  if (v > 800.0)
    r = 0;
  if (data::kzn_03_low_bound(rdram) > v)
    r = 1;
  if (r >= 0)
    call::evt_store_int(rdram, script, ScriptArgWord::variable(VarSpace::ContextWords, 9).word, r);
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kKzn03Section, 0x80242D38, kzn_03_WatchPlayerHalfword)

}  // namespace game
