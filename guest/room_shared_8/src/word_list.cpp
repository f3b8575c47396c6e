// The room word lists, one list filler run with each list's own constants.

#include "room_shared_8/word_list.h"

#include "script_interpreter/native.h"

namespace game {

namespace {

// Fills `list` (room for `values` words and the terminator) from the script's argument.
void fill_word_list(guest::Rdram rdram, ScriptInstance script, guest::addr_t list, uint32_t values,
                    int32_t first_default) {
  const guest::addr_t source = ScriptArgs(script).next_address();
  uint32_t n = 0;
  if (source == 0) {
    for (; n < values; ++n)
      guest::store<int32_t>(rdram, list + 4 * n, first_default + static_cast<int32_t>(n));
  } else {
    for (; n < values; ++n) {
      const int32_t word = guest::load<int32_t>(rdram, source + 4 * n);
      if (word == 0)
        break;
      guest::store<int32_t>(rdram, list + 4 * n, word);
    }
  }
  guest::store<int32_t>(rdram, list + 4 * n, 0);
}

}  // namespace

int32_t FillRoomWordList(guest::Rdram rdram, const WordListCopy& copy, ScriptInstance script, bool) {
  fill_word_list(rdram, script, copy.list, kRoomWordListValues, kRoomWordListFirstDefault);
  return kScriptDoneGoOn;
}

int32_t FillRoomHighWordList(guest::Rdram rdram, const WordListCopy& copy, ScriptInstance script, bool) {
  fill_word_list(rdram, script, copy.list, kRoomHighWordListValues, kRoomHighWordListFirstDefault);
  return kScriptDoneGoOn;
}

}  // namespace game
