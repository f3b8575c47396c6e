// The item-slot counts, one shared source of the rooms that ask how full the item list is.

#include "room_shared_5/item_slot_counts.h"

#include "calls/player_data.h"
#include "script_interpreter/native.h"

namespace game {

int32_t GetUsedItemSlots(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  script.localWords(0) = call::player_count_item_slots_used(rdram);
  return kScriptDoneGoOn;
}

int32_t GetFreeItemSlots(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  script.localWords(0) = call::player_count_item_slots_free(rdram);
  return kScriptDoneGoOn;
}

int32_t GetFreeItemSlotsToLocal1(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  script.localWords(1) = call::player_count_item_slots_free(rdram);
  return kScriptDoneGoOn;
}

}  // namespace game
