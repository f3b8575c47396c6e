// Room jan_03's count of the room's listed items among the player's items.

#include "game_data/player_stats.h"
#include "room_unique_2/jan_02_x540.h"
#include "script_interpreter/native.h"

namespace game {

// Counts the player's item slots that hold an item from the room's list and writes the total to a
// script variable, next to a function that merely lets its script go on.
int32_t jan_03_Done(guest::Rdram, ScriptInstance, bool) { return kScriptDoneGoOn; }
GUEST_SCRIPT_NATIVE(kJan03Section, 0x802417A4, jan_03_Done)

int32_t jan_03_CountListedItems(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ScriptVar out = args.next_var();
  const PlayerStatsRecord stats = player_stats(rdram);
  int32_t count = 0;
  // A zero word is the loop's only end, so the list must keep its terminator.
  for (guest::addr_t entry = data::jan_03_listed_items;; entry += 4) {
    const int32_t item = guest::load<int32_t>(rdram, entry);
    if (item == 0)
      break;
    // The search runs on after a match: an item held in two slots adds 2, and an item listed twice
    // would have its slots counted twice.
    for (int32_t slot = 0; slot < kItemSlots; ++slot)
      if (stats.items(slot) == item)
        ++count;
  }
  out.set_int(count);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kJan03Section, 0x80242F1C, jan_03_CountListedItems)

}  // namespace game
