#pragma once

// The item name reader: the script function that turns the item id in a script
// variable into the message id of the item's name, in place. It shares its source with
// the local-variable stash, whose copy it follows in every room, 0xB4 bytes on.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Script argument: the variable, read as the item id (bits 16 to 19 ignored) and
// written with the first word of the item's record in the item table; returns 2. A
// literal argument changes nothing. An id whose index lies outside 0 to 0xFFFF names no
// record: the variable keeps its value.
int32_t GetBaseRecordWord(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetBaseRecordWordCopies[] = {
#include "copies/GetBaseRecordWord.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kGetBaseRecordWordCounts[] = {
#include "copies/GetBaseRecordWord.inc"
};
#undef COPY_COUNT

}  // namespace game
