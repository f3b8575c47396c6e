// Room tik_s326's pair table and coin test.

#include "calls/script_interpreter.h"
#include "game_data/player_stats.h"
#include "room_unique_1/tik_rooms.h"
#include "script_interpreter/native.h"

namespace game {

// Copies one pair of a flat table into the calling script's local words 10 and 11. Pair k sits at
// entries 2k and 2k + 1, so 3 in local word 0 reads entries 6 and 7; k must lie within the table.
int32_t tik_s326_LoadPairFromTable(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t k = script.localWords(0);
  script.localWords(10) = data::tik_s326_pairs(rdram, 2 * k);
  script.localWords(11) = data::tik_s326_pairs(rdram, 2 * k + 1);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTikS326Section, 0x80240A78, tik_s326_LoadPairFromTable)

int32_t tik_s326_HasAtLeast64Coins(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t out = args.next_raw();
  // Exactly 64 coins already count.
  call::evt_store_int(rdram, script, out, player_stats(rdram).coins() >= 64 ? 1 : 0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTikS326Section, 0x80240AD0, tik_s326_HasAtLeast64Coins)

}  // namespace game
