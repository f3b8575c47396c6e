// Encounter, flag and item script values, shared by the rooms that read their encounters
// and tables into script variables.

#include "room_shared_9/encounter_values.h"
#include "data/game_data.h"

#include <algorithm>

#include "calls/script_interpreter.h"
#include "data/player_data.h"
#include "game_data/encounter_records.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace {

// Lets room scripts exchange values with the game's records: save flags, encounters and the item
// table. Two of the functions work from a five-word or per-entry table that belongs to the room's
// copy, while the other two need no room data. Inputs come from script arguments or local words,
// and answers go to a save flag, an encounter record or a script variable. Each finishes in a
// single call.
constexpr int32_t kTableWords = 5;
constexpr int32_t kFirstMatchFlag = 494;
constexpr int32_t kSpecialItem = 187;
constexpr int32_t kLastItemId = 0xFFFF;
constexpr uint16_t kTypeFlag80 = 0x80;

}  // namespace

// Table position i stands for save flag 494 + i, so a match at position 3 sets flag 497. The
// search stops at the first match, so a repeated value sets one flag; without a match nothing
// changes.
int32_t SetFlagForMatchingLocal0(guest::Rdram rdram, const RoomTableCopy& copy, ScriptInstance script, bool) {
  const int32_t value = script.localWords(0);
  for (int32_t i = 0; i < kTableWords; ++i) {
    if (guest::load<int32_t>(rdram, copy.table + 4 * static_cast<guest::addr_t>(i)) == value) {
      // A save flag needs no script to be set.
      call::evt_store_int(rdram, ScriptInstance(rdram, 0),
                          ScriptArgWord::variable(VarSpace::SaveFlags, kFirstMatchFlag + i).word, 1);
      break;
    }
  }
  return kScriptDoneGoOn;
}

// The script's owner must be an enemy, since its owner word is used as an enemy record's address.
// That enemy's index picks the encounter to change.
int32_t SetEncounterBattleFromTable(guest::Rdram rdram, const RoomTableCopy& copy, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t entry = args.next_int();
  const EnemyRecord enemy(rdram, static_cast<guest::addr_t>(script.ownerActorId().get()));
  const EncounterRecord encounter =
      encounter_status(rdram).encounter_at(static_cast<int8_t>(enemy.encounter_index().get()));
  // Entries are four bytes apart and the battle id is the first halfword: entry 2 is read at
  // offset 8. The entry must lie within the room's table.
  encounter.battle_id() = guest::load<int16_t>(rdram, copy.table + 4 * static_cast<guest::addr_t>(entry));
  return kScriptDoneGoOn;
}

int32_t CountLiveEnemies(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const ScriptVar count_var = args.next_var();
  const EncounterStatusRecord status = encounter_status(rdram);
  int32_t count = 0;
  // The counts are room data: the walk stays within the 24 encounters and 16 slots.
  for (int32_t e = 0; e < std::clamp<int32_t>(status.encounter_count(), 0, kRoomEncounters); ++e) {
    const EncounterRecord encounter = status.encounter_at(e);
    if (!encounter)
      continue;
    // An occupied slot counts as one enemy; nothing in the enemy's record is looked at.
    for (int32_t slot = 0; slot < std::clamp<int32_t>(encounter.count(), 0, kEncounterSlots); ++slot)
      count += encounter.enemy(slot) != 0 ? 1 : 0;
  }
  count_var.set_int(count);
  return kScriptDoneGoOn;
}

// Leaves 2 in local word 9 for item 187, otherwise 1 or 0 by type flag 0x80. The range is tested
// before the table is read, so an id outside 0 to 0xFFFF gives 0 without a load.
int32_t GetItemTypeFlag80(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t item = args.next_int();
  int32_t result = 2;
  if (item < 0 || item > kLastItemId) {
    result = 0;  // names no record of the item table
  } else if (item != kSpecialItem) {
    const auto flags =
        guest::load<uint16_t>(rdram, data::kItemTable + kItemRecordSize * static_cast<uint32_t>(item) + kItemTypeFlags);
    result = (flags & kTypeFlag80) != 0 ? 1 : 0;
  }
  script.localWords(9) = result;
  return kScriptDoneGoOn;
}

}  // namespace game
