#pragma once

// One integer handed from one script of a room to another: the poster writes it into the
// room's value word and raises the room's ready word; the waiter blocks until a value is
// posted after its wait began, then lowers the word and takes the value. A room can hold
// several instances, each with its own two words.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The two words of an instance, in its room's data.
struct PostedValueCopy {
  guest::addr_t ready;  // non-zero while a value waits
  guest::addr_t value;
};

// (variable): blocks (0) on its first call and until a value is posted, then stores it.
// Returns 2 when done.
int32_t WaitForPostedValue(guest::Rdram rdram, const PostedValueCopy& copy, ScriptInstance script, bool isInitialCall);
// (value as an integer): posted, the ready word raised after it. Returns 2.
int32_t PostValue(guest::Rdram rdram, const PostedValueCopy& copy, ScriptInstance script, bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ready, value) {section, address, {ready, value}},
inline constexpr guest::CopyRow<PostedValueCopy> kWaitForPostedValueCopies[] = {
#include "copies/WaitForPostedValue.inc"
};
inline constexpr guest::CopyRow<PostedValueCopy> kPostValueCopies[] = {
#include "copies/PostValue.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kWaitForPostedValueCounts[] = {
#include "copies/WaitForPostedValue.inc"
};
inline constexpr guest::CopyCount kPostValueCounts[] = {
#include "copies/PostValue.inc"
};
#undef COPY_COUNT

}  // namespace game
