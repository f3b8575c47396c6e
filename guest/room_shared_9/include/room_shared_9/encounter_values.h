#pragma once

// Encounter, flag and item script values: native script functions with which rooms turn
// what they find in their encounters, in a room table or in the item table into a script
// variable, a save flag or an encounter's battle. Each returns 2.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: its room's table.
struct RoomTableCopy {
  guest::addr_t table;
};

// Save flag 494 + i := 1 for the first word i of the room's five that equals local word 0.
int32_t SetFlagForMatchingLocal0(guest::Rdram rdram, const RoomTableCopy& copy, ScriptInstance script,
                                 bool isInitialCall);
// Argument: an entry of the room's table, whose first halfword becomes the battle of the
// encounter of the script's owner enemy.
int32_t SetEncounterBattleFromTable(guest::Rdram rdram, const RoomTableCopy& copy, ScriptInstance script,
                                    bool isInitialCall);
// Argument: a variable that receives the number of enemies left over all encounters.
int32_t CountLiveEnemies(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
// Argument: an item id. Local word 9 := 2 for item 187, else bit 0x80 of its type flags.
int32_t GetItemTypeFlag80(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, table) {section, address, {table}},
inline constexpr guest::CopyRow<RoomTableCopy> kSetFlagForMatchingLocal0Copies[] = {
#include "copies/SetFlagForMatchingLocal0.inc"
};
inline constexpr guest::CopyRow<RoomTableCopy> kSetEncounterBattleFromTableCopies[] = {
#include "copies/SetEncounterBattleFromTable.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kCountLiveEnemiesCopies[] = {
#include "copies/CountLiveEnemies.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetItemTypeFlag80Copies[] = {
#include "copies/GetItemTypeFlag80.inc"
};
#undef COPY_ROW

}  // namespace game
