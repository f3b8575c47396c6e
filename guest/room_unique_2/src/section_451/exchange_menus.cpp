// Room hos_x451's exchange menus and coin prices.

#include <span>

#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/item_table.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"
#include "game_data/popup_menu.h"
#include "room_unique_2/hos_x451.h"
#include "script_interpreter/native.h"
#include "script_interpreter/script_arg_word.h"

namespace game {

namespace hos_x451_menus {

// Runs two popup menus and the coin bookkeeping for the room's scripts. Both menu calls build a
// record on their initial call, open it, then block and poll until a result has been held for some
// calls, and hand the choice back in local words. Save flags decide which rows are listed, and the
// record must be freed on each way out. The coin calls share one price table, read by index.
constexpr int32_t kExchangeFlagFirst = 1771;
constexpr int32_t kExchangeMenuType = 3, kFlaggedMenuTypeFirst = 12, kFlaggedMenuTypeOther = 9;
constexpr uint32_t kExchangeHold = 20, kFlaggedHold = 15;  // calls from the result to its use
constexpr int32_t kFlaggedItems = 5;
// Three adjoining runs of five flags, one flag per item: 484 to 488, 489 to 493 and 494 to 498.
constexpr int32_t kOfferedFlagFirst = 484, kTakenFlagFirst = 489, kOtherTakenFlagFirst = 494;
constexpr int kModeVar = 10;

int32_t save_flag_word(int32_t flag) { return ScriptArgWord::variable(VarSpace::SaveFlags, flag).word; }
// Script address 0 is passed here and in store, so use them only for words that do not belong to a
// script, such as the save flags.
int32_t resolve(guest::Rdram rdram, int32_t word) { return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), word); }
void store(guest::Rdram rdram, int32_t word, int32_t value) {
  call::evt_store_int(rdram, ScriptInstance(rdram, 0), word, value);
}

HosX451ExchangeRow exchange_row(guest::Rdram rdram, int32_t i) {
  return HosX451ExchangeRow(rdram, data::hos_x451_exchange_list + HosX451ExchangeRow::kSize * static_cast<uint32_t>(i));
}

// The menu calls keep their state in scratch words: 0 counts calls since the result was seen, 1
// holds that result and 2 the address of the menu record.
guest::Field<uint32_t> frames(ScriptInstance script) { return script.scratch(0); }
guest::Field<uint32_t> result(ScriptInstance script) { return script.scratch(1); }
PopupMenuRecord menu(ScriptInstance script) { return PopupMenuRecord(script.rdram(), script.scratch(2)); }

PopupMenuRecord new_menu(guest::Rdram rdram, ScriptInstance script) {
  // The caller owns this allocation and has to free it on cancel, on a choice and when there is
  // nothing to list.
  script.scratch(2) = call::game_alloc(rdram, PopupMenuRecord::kSize);
  return menu(script);
}

void open(guest::Rdram rdram, ScriptInstance script, PopupMenuRecord m, int32_t count) {
  m.entry_count() = count;
  m.initial_index() = 0;
  call::popup_menu_open(rdram, m);
  // Zero puts held_result back into polling; any other count would make it use an old result.
  frames(script) = 0;
}

// The menu's result, once chosen and held for `hold` calls (counting the call that
// saw it); 0 until then.
int32_t held_result(guest::Rdram rdram, ScriptInstance script, uint32_t hold) {
  const PopupMenuRecord m = menu(script);
  // The menu is read only while the count is 0. Once a result is in, it is kept in scratch and the
  // popup is hidden a single time.
  if (frames(script) == 0) {
    result(script) = static_cast<uint32_t>(static_cast<int32_t>(m.result()));
    if (result(script) == 0)
      return 0;
    call::hide_popup_menu(rdram);
  }
  frames(script) += 1;
  // With a hold of 20, the call that sees the result makes the count 1, and the result is returned
  // 19 calls later.
  if (frames(script) != hold)
    return 0;
  return static_cast<int32_t>(result(script));
}

void release(guest::Rdram rdram, ScriptInstance script) {
  // The popup is closed down before its record is freed.
  call::popup_menu_free(rdram);
  call::game_free(rdram, menu(script).address());
}

}  // namespace hos_x451_menus

int32_t hos_x451_ChooseExchangeItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_x451_menus;
  // The script gets the item in local word 0, or -1 on cancel; words 1, 2, 4 and 5 are written
  // only for a real choice.
  if (isInitialCall) {
    const PopupMenuRecord m = new_menu(rdram, script);
    const int32_t trade_count = player_stats(rdram).pickup_counter();
    int32_t n = 0;
    for (int32_t i = 0; i < kHosX451ExchangeRows; ++i) {
      // Taken rows leave no gap: if row 0 is taken, row 1 becomes entry 0, and entry_numbers(0)
      // holds 1 to lead back to the row.
      if (resolve(rdram, save_flag_word(kExchangeFlagFirst + i)) != 0)
        continue;
      const HosX451ExchangeRow row = exchange_row(rdram, i);
      const ItemRecord item = item_record(rdram, row.item());
      // A count equal to the price is enough. Rows that cost more stay listed, but greyed and
      // disabled.
      const bool affordable = trade_count >= row.price();
      const ItemIconRecord icon = item_icon(rdram, item.icon());
      m.icon_scripts(n) = affordable ? icon.script() : icon.greyed_script();
      m.name_msgs(n) = item.name_msg();
      m.entry_numbers(n) = i;
      m.enabled(n) = affordable ? 1 : 0;
      m.entry_values(n) = row.price();
      m.desc_msgs(n) = row.description_msg();
      ++n;
    }
    m.menu_type() = kExchangeMenuType;
    open(rdram, script, m, n);
  }
  const int32_t chosen = held_result(rdram, script, kExchangeHold);
  if (chosen == 0)
    return kScriptBlocked;
  const PopupMenuRecord m = menu(script);
  // Only the popup goes here; the record is still read below, so game_free has to come last.
  call::popup_menu_free(rdram);
  if (chosen == PopupMenuRecord::kCancelled) {
    script.localWords(0) = -1;
  } else {
    // Results count from 1, so result 1 is entry 0.
    const int32_t i = m.entry_numbers(chosen - 1);
    const HosX451ExchangeRow row = exchange_row(rdram, i);
    const ItemRecord item = item_record(rdram, row.item());
    script.localWords(0) = row.item();
    script.localWords(1) = row.price();
    script.localWords(2) = i;
    script.localWords(4) = item.name_msg();
    script.localWords(5) = move_table(rdram, item.move_id()).bp_cost();
  }
  call::game_free(rdram, m.address());
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kHosX451Section, 0x80240AD0, hos_x451_ChooseExchangeItem)

int32_t hos_x451_ChooseFlaggedItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  using namespace hos_x451_menus;
  if (isInitialCall) {
    const PopupMenuRecord m = new_menu(rdram, script);
    const int32_t mode = script.localWords(0);
    // Local word 0 is both the mode coming in and the item going out, so the mode is copied for
    // use after the choice.
    script.localWords(kModeVar) = mode;
    // Mode 0 lists item i when flag 484 + i is set and 489 + i is clear; other modes need 489 + i
    // set and 494 + i clear. The words are kept so that adding i reaches the item's flag.
    script.localWords(1) = save_flag_word(mode == 0 ? kOfferedFlagFirst : kTakenFlagFirst);
    script.localWords(2) = save_flag_word(mode == 0 ? kTakenFlagFirst : kOtherTakenFlagFirst);
    m.menu_type() = mode == 0 ? kFlaggedMenuTypeFirst : kFlaggedMenuTypeOther;
    int32_t n = 0;
    for (int32_t i = 0; i < kFlaggedItems; ++i) {
      const int32_t unlocked = resolve(rdram, script.localWords(1) + i);
      const int32_t taken = resolve(rdram, script.localWords(2) + i);
      if (unlocked == 0 || taken != 0)
        continue;
      const ItemRecord item = item_record(rdram, data::hos_x451_flagged_items(rdram, i));
      m.entry_numbers(n) = i;
      m.enabled(n) = 1;
      m.icon_scripts(n) = item_icon(rdram, item.icon()).script();
      m.name_msgs(n) = item.name_msg();
      m.desc_msgs(n) = item.battle_desc_msg();
      ++n;
    }
    // With nothing to list, the menu was never opened, so only the record is freed. The script
    // sees 0 here, as against -1 for a cancel.
    if (n == 0) {
      script.localWords(0) = 0;
      call::game_free(rdram, m.address());
      return kScriptDone;
    }
    open(rdram, script, m, n);
  }
  const int32_t chosen = held_result(rdram, script, kFlaggedHold);
  if (chosen == 0)
    return kScriptBlocked;
  if (chosen == PopupMenuRecord::kCancelled) {
    script.localWords(0) = -1;
  } else {
    const int32_t i = menu(script).entry_numbers(chosen - 1);
    script.localWords(0) = data::hos_x451_flagged_items(rdram, i);
    // Only mode 0 marks the choice here: picking item 2 sets flag 491, which drops it from this
    // list and lets the other mode list it. In other modes the flag stays as it was.
    if (script.localWords(kModeVar) == 0)
      store(rdram, script.localWords(2) + i, 1);
  }
  release(rdram, script);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kHosX451Section, 0x8024228C, hos_x451_ChooseFlaggedItem)

int32_t hos_x451_GetTradeCount(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(player_stats(rdram).pickup_counter());
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kHosX451Section, 0x80240A68, hos_x451_GetTradeCount)

int32_t hos_x451_MarkExchangeTaken(guest::Rdram rdram, ScriptInstance script, bool) {
  using namespace hos_x451_menus;
  const int32_t i = ScriptArgs(script).next_int();
  // Setting flag 1771 + i keeps row i out of the next exchange menu.
  store(rdram, save_flag_word(kExchangeFlagFirst + i), 1);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kHosX451Section, 0x80240A94, hos_x451_MarkExchangeTaken)

namespace hos_x451_menus {
// Prices are single unsigned bytes, so they run from 0 to 255.
int32_t coin_price(guest::Rdram rdram, int32_t index) { return guest::load<uint8_t>(rdram, data::hos_x451_coin_prices + static_cast<uint32_t>(index));
}
}  // namespace hos_x451_menus

int32_t hos_x451_CheckCoinsShort(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t price = hos_x451_menus::coin_price(rdram, args.next_int());
  // Gives 1 only when the player has too few; coins equal to the price give 0.
  args.next_var().set_int(player_stats(rdram).coins() < price ? 1 : 0);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kHosX451Section, 0x802417EC, hos_x451_CheckCoinsShort)

int32_t hos_x451_PayCoins(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t price = hos_x451_menus::coin_price(rdram, ScriptArgs(script).next_int());
  // The balance is not compared here, so a script has to ask hos_x451_CheckCoinsShort first to
  // keep it from going below zero.
  player_stats(rdram).coins() = static_cast<int16_t>(player_stats(rdram).coins() - price);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kHosX451Section, 0x80241860, hos_x451_PayCoins)

int32_t hos_x451_RefundCoins(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t price = hos_x451_menus::coin_price(rdram, ScriptArgs(script).next_int());
  // Given the same index as hos_x451_PayCoins, this adds back the amount that call took.
  player_stats(rdram).coins() = static_cast<int16_t>(player_stats(rdram).coins() + price);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kHosX451Section, 0x802418A4, hos_x451_RefundCoins)

}  // namespace game
