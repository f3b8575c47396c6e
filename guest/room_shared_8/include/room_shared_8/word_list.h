#pragma once

// The room word lists: two script functions that fill a zero-terminated list of words
// in their room's statics in one call, either from a zero-terminated list the script
// names or, given 0, with a run of default values. Each copy owns its list;
// FillRoomWordList's lists hold 112 values (default 16 to 127), FillRoomHighWordList's
// 91 (default 128 to 218). In the rooms that carry both, the high list's copy follows
// one copy of the other, and its list follows that copy's list.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: the first word of its list.
struct WordListCopy {
  guest::addr_t list;
};

// Script argument: 0, or the address of a zero-terminated source list. Fills the
// copy's list and ends it with a 0 word; returns 2. A source longer than the list
// holds fills it and is cut there (the terminator takes the list's last word), so a
// fill never writes past its list.
int32_t FillRoomWordList(guest::Rdram rdram, const WordListCopy& copy, ScriptInstance script, bool isInitialCall);
int32_t FillRoomHighWordList(guest::Rdram rdram, const WordListCopy& copy, ScriptInstance script, bool isInitialCall);

// The values each list holds before its terminator, and its first default value.
inline constexpr uint32_t kRoomWordListValues = 112;
inline constexpr int32_t kRoomWordListFirstDefault = 16;
inline constexpr uint32_t kRoomHighWordListValues = 91;
inline constexpr int32_t kRoomHighWordListFirstDefault = 128;

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address, list) {section, address, {list}},
inline constexpr guest::CopyRow<WordListCopy> kFillRoomWordListCopies[] = {
#include "copies/FillRoomWordList.inc"
};
inline constexpr guest::CopyRow<WordListCopy> kFillRoomHighWordListCopies[] = {
#include "copies/FillRoomHighWordList.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kFillRoomWordListCounts[] = {
#include "copies/FillRoomWordList.inc"
};
inline constexpr guest::CopyCount kFillRoomHighWordListCounts[] = {
#include "copies/FillRoomHighWordList.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kFillRoomWordListSize =
#include "copies/FillRoomWordList.inc"
    ;
inline constexpr uint32_t kFillRoomHighWordListSize =
#include "copies/FillRoomHighWordList.inc"
    ;
#undef COPY_SIZE

}  // namespace game
