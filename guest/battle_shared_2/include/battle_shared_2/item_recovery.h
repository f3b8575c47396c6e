#pragma once

// The item overlays' recovery and status setters: native script functions that add the
// item table's amount for the overlay's item to the player's HP or FP, add a fixed number
// of HP, or give the player's battle actor status kind 11 for a number of turns.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy of RestorePlayerStatFromItem has of its own: its item, the offset of the
// amount byte in the item's record, and the stat it raises (0 HP, 1 FP).
struct RestorePlayerStatFromItemCopy {
  int32_t item;
  uint32_t amount_byte;
  uint32_t stat;
};
// What a copy of AddPlayerHpFixed has of its own: the HP it adds.
struct AddPlayerHpFixedCopy {
  int32_t amount;
};

// The item's amount added to the stat, capped at its maximum; local word 3 := the amount
// (signed byte). Returns 2.
int32_t RestorePlayerStatFromItem(guest::Rdram rdram, const RestorePlayerStatFromItemCopy& copy, ScriptInstance script,
                                  bool isInitialCall);
// The copy's amount added to the player's HP, capped at the maximum. Returns 2.
int32_t AddPlayerHpFixed(guest::Rdram rdram, const AddPlayerHpFixedCopy& copy, ScriptInstance script,
                         bool isInitialCall);
// Status kind 11 for local word 0 turns on the player's actor, whose last-status byte is
// then cleared. Returns 2.
int32_t ApplyPlayerStatusKind11(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);

// The copies and their code's size, from the game's data (guest/common/data/copies); the
// game's counts take in none of them.
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kRestorePlayerStatFromItemSize =
#include "copies/RestorePlayerStatFromItem.inc"
    ;
inline constexpr uint32_t kAddPlayerHpFixedSize =
#include "copies/AddPlayerHpFixed.inc"
    ;
inline constexpr uint32_t kApplyPlayerStatusKind11Size =
#include "copies/ApplyPlayerStatusKind11.inc"
    ;
#undef COPY_SIZE
#define COPY_ROW(section, address, item, amount_byte, stat) {section, address, {item, amount_byte, stat}},
inline constexpr guest::CopyRow<RestorePlayerStatFromItemCopy> kRestorePlayerStatFromItemCopies[] = {
#include "copies/RestorePlayerStatFromItem.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, amount) {section, address, {amount}},
inline constexpr guest::CopyRow<AddPlayerHpFixedCopy> kAddPlayerHpFixedCopies[] = {
#include "copies/AddPlayerHpFixed.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kApplyPlayerStatusKind11Copies[] = {
#include "copies/ApplyPlayerStatusKind11.inc"
};
#undef COPY_ROW

}  // namespace game
