// Room omo_05's item category query.

#include "calls/script_interpreter.h"
#include "game_data/item_table.h"
#include "room_unique_2/omo_small_functions.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace omo_05_items {

// Sorts the item number a script passes in into category 0, 1 or 2 and stores the result in that
// script's local word 9.
constexpr int32_t kCategoryWord = ScriptArgWord::variable(VarSpace::LocalWords, 9).word;
constexpr int32_t kSpecialItems[3] = {193, 210, 183};
constexpr uint16_t kCategoryFlag = 0x80;

}  // namespace omo_05_items

int32_t omo_05_GetItemCategory(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace omo_05_items;
  const int32_t item = ScriptArgs(script).next_int();
  int32_t category = (item_record(rdram, item).type_flags() & kCategoryFlag) != 0 ? 1 : 0;
  // This list is checked after the record's flag and overrides it, so item 193 gets category 2
  // whether or not its record has bit 0x80 set.
  for (const int32_t special : kSpecialItems)
    if (item == special)
      category = 2;
  call::evt_store_int(rdram, script, kCategoryWord, category);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kOmo05Section, 0x802422A0, omo_05_GetItemCategory)

}  // namespace game
