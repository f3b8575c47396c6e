// Room kkj_x508's menu of up to five items, each offered while its first save flag is
// set and its second is clear.

#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/item_table.h"
#include "game_data/popup_menu.h"
#include "room_unique_2/kkj_x508_x517.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace kkj_x508_room {

// Runs a popup menu over many script calls. The initial call allocates the menu record, picks the
// save flag rows for the mode, packs the offered items into the record and opens it; later calls
// poll for a result and then wait out a closing delay. The record's address, the delay counter and
// the result live in scratch words between calls. Local word 0 carries the mode in and the outcome
// out: an item id, -1 when cancelled, or 0 when there was nothing to offer.
constexpr int32_t kItems = 5;
constexpr int32_t kCloseCalls = 15;
constexpr int32_t kModeLocal = 10;
enum Scratch : int32_t { kCloseCounter = 0, kResult = 1, kMenu = 2 };

struct FlagPair {
  int32_t first_flag, second_flag, menu_type;
};
// Mode 0, and every other mode.
constexpr FlagPair kPairs[] = {{484, 489, 12}, {489, 494, 9}};

constexpr int32_t save_flag(int32_t n) { return ScriptArgWord::variable(VarSpace::SaveFlags, n).word; }

// Packs the offered items into rows 0 to n - 1 and keeps each one's original index in
// entry_numbers. If only items 1 and 3 qualify, rows 0 and 1 hold 1 and 3, so result 2 leads back
// to item 3.
int32_t fill(guest::Rdram rdram, ScriptInstance script, PopupMenuRecord menu) {
  const ScriptInstance none(rdram, 0);
  int32_t n = 0;
  for (int32_t i = 0; i < kItems; ++i) {
    const int32_t first = call::evt_resolve_int(rdram, none, script.localWords(1).get() + i);
    const int32_t second = call::evt_resolve_int(rdram, none, script.localWords(2).get() + i);
    if (first == 0 || second != 0)
      continue;
    const ItemRecord item = item_record(rdram, data::kkj_x508_offer_items(rdram, i).get());
    menu.icon_scripts(n) = item_icon(rdram, item.icon().get()).script();
    menu.name_msgs(n) = item.name_msg();
    menu.entry_numbers(n) = i;
    menu.enabled(n) = 1;
    menu.desc_msgs(n) = item.battle_desc_msg();
    ++n;
  }
  return n;
}

}  // namespace kkj_x508_room

int32_t kkj_x508_ChooseItemPopup(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace kkj_x508_room;
  if (isInitialCall) {
    const PopupMenuRecord menu(rdram, call::game_alloc(rdram, PopupMenuRecord::kSize));
    script.scratch(kMenu) = menu.address();
    const int32_t mode = script.localWords(0).get();
    // The mode is copied because local word 0 is overwritten with the chosen item before the mode
    // is tested again at the end.
    script.localWords(kModeLocal) = mode;
    // Mode 0 offers item i when flag 484 + i is set and 489 + i is clear. Every other mode tests
    // 489 + i and 494 + i, so a choice stored in mode 0 makes that item eligible there.
    const FlagPair& pair = kPairs[mode == 0 ? 0 : 1];
    script.localWords(1) = save_flag(pair.first_flag);
    script.localWords(2) = save_flag(pair.second_flag);
    menu.menu_type() = pair.menu_type;
    const int32_t n = fill(rdram, script, menu);
    if (n == 0) {
      script.localWords(0) = 0;
      call::game_free(rdram, menu.address());
      return kScriptDone;
    }
    menu.entry_count() = n;
    menu.initial_index() = 0;
    call::popup_menu_open(rdram, menu);
    script.scratch(kCloseCounter) = 0;
  }
  const PopupMenuRecord menu(rdram, script.scratch(kMenu));
  int32_t counter = static_cast<int32_t>(script.scratch(kCloseCounter));
  // Zero means no result has been seen yet. The result is saved in scratch because the closing
  // calls skip this read.
  if (counter == 0) {
    const int32_t result = menu.result();
    script.scratch(kResult) = static_cast<uint32_t>(result);
    if (result == PopupMenuRecord::kUndecided)
      return kScriptBlocked;
    call::hide_popup_menu(rdram);
  }
  script.scratch(kCloseCounter) = static_cast<uint32_t>(++counter);
  // The call that sees the result counts as the first of the 15, so the menu is freed 14 calls
  // later.
  if (counter < kCloseCalls)
    return kScriptBlocked;
  call::popup_menu_free(rdram);
  const auto result = static_cast<int32_t>(script.scratch(kResult));
  if (result == PopupMenuRecord::kCancelled) {
    script.localWords(0) = -1;
  } else {
    // Results count rows from 1. The record must still be allocated here, so it is freed last.
    const int32_t i = menu.entry_numbers(result - 1);
    script.localWords(0) = data::kkj_x508_offer_items(rdram, i).get();
    if (script.localWords(kModeLocal).get() == 0)
      call::evt_store_int(rdram, ScriptInstance(rdram, 0), script.localWords(2).get() + i, 1);
  }
  call::game_free(rdram, menu.address());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKkjX508Section, 0x802402BC, kkj_x508_ChooseItemPopup)

}  // namespace game
