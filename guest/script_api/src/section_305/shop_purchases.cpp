/*
 * Starts the shopkeeper's talk scripts, prices items and runs the purchase of a shelf item as a
 * state machine that is called again until it reports done. The talk functions look up a message
 * in the current shopkeeper's table, launch a script and return its id, which the caller polls to
 * learn when the talk has ended. PurchaseShelfItem keeps its state, the awaited script's id and
 * the question's done word in scratch words 0 to 2, so each call resumes where the last one
 * stopped. Text variables are stored before the talk that follows them is launched.
 */
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "data/script_api.h"
#include "game_data/game_status.h"
#include "game_data/message_printer.h"
#include "game_data/player_stats.h"
#include "item_table_entry.h"
#include "script_api/shops.h"

namespace game {

namespace {

// The message the shopkeeper says at index n of its table.
int32_t shopkeeper_message(guest::Rdram rdram, int32_t n) {
  // The table holds 4-byte entries, so n = 22 reads at offset 88. There is no bounds check on n;
  // without a shopkeeper the result is 0.
  const Shopkeeper keeper = current_shop(rdram).shopkeeper();
  return keeper ? guest::load<int32_t>(rdram, keeper.messages() + 4 * static_cast<guest::addr_t>(n)) : 0;
}
int32_t shopkeeper_word(guest::Rdram rdram, int32_t i) {
  const Shopkeeper keeper = current_shop(rdram).shopkeeper();
  return keeper ? keeper.talkWords(i).get() : 0;
}
// Exactly 1 selects the first address; 0, negative numbers and 2 upwards all select kUnitTextMany.
guest::addr_t unit_text(int32_t number) {
  return number == 1 ? data::message_text_buffer_index.address : data::kUnitTextMany;
}

// Starts a talk script with the message in local word 0 and the shopkeeper's words after
// it; the B and C scripts also get the second word in scratch word 3.
ScriptInstance start_talk(guest::Rdram rdram, guest::addr_t bytecode, int32_t n) {
  const ScriptInstance script = call::launch_script(rdram, bytecode, 1, 0);
  script.localWords(0) = shopkeeper_message(rdram, n);
  // The words do not go over in order: local words 1, 2 and 3 receive shopkeeper words 0, 2 and 1.
  script.localWords(1) = shopkeeper_word(rdram, 0);
  script.localWords(2) = shopkeeper_word(rdram, 2);
  script.localWords(3) = shopkeeper_word(rdram, 1);
  if (bytecode != data::kShopTalkScript)
    script.scratch(3) = static_cast<uint32_t>(shopkeeper_word(rdram, 1));
  return script;
}

}  // namespace

// Looks the shop up through the game status each time, so SetUpShop must have stored its address
// there first.
Shop current_shop(guest::Rdram rdram) { return Shop(rdram, game_status(rdram).shop()); }

int32_t shop_talk(guest::Rdram rdram, int32_t n) { return start_talk(rdram, data::kShopTalkScript, n).scriptId(); }
GUEST_FUNCTION(kRoomOverlaySection, 0x80280000, shop_talk)

// Text variable 0 the text, 1 the number, 2 the second number when it is 1 or more, else
// the unit word of the first.
int32_t shop_talk_with_values(guest::Rdram rdram, int32_t n, int32_t text, int32_t number, int32_t second) {
  call::msg_var_store_text(rdram, text, 0);
  call::msg_var_store_number(rdram, number, 1);
  // A second number of 0 or -1 counts as absent. With number 1 and second -1, variable 2 gets the
  // text for one; with second 3 it gets the number 3.
  if (second >= 1)
    call::msg_var_store_number(rdram, second, 2);
  else
    call::msg_var_store_text(rdram, static_cast<int32_t>(unit_text(number)), 2);
  return call::shop_talk(rdram, n);
}
GUEST_FUNCTION(kRoomOverlaySection, 0x80280088, shop_talk_with_values)

int32_t shop_talk_b(guest::Rdram rdram, int32_t n) { return start_talk(rdram, data::kShopTalkScriptB, n).scriptId(); }
GUEST_FUNCTION(kRoomOverlaySection, 0x8028017C, shop_talk_b)

int32_t shop_talk_b_with_count(guest::Rdram rdram, int32_t n, int32_t number) {
  call::msg_var_store_number(rdram, number, 0);
  call::msg_var_store_text(rdram, static_cast<int32_t>(unit_text(number)), 1);
  return call::shop_talk_b(rdram, n);
}
GUEST_FUNCTION(kRoomOverlaySection, 0x80280208, shop_talk_b_with_count)

int32_t shop_talk_c(guest::Rdram rdram, int32_t n) { return start_talk(rdram, data::kShopTalkScriptC, n).scriptId(); }
GUEST_FUNCTION(kRoomOverlaySection, 0x802802D0, shop_talk_c)

int32_t shop_talk_plain(guest::Rdram rdram) {
  // This script takes no message, so the shopkeeper's words start at local word 0 instead of 1.
  const ScriptInstance script = call::launch_script(rdram, data::kShopTalkScriptPlain, 1, 0);
  script.localWords(0) = shopkeeper_word(rdram, 0);
  script.localWords(1) = shopkeeper_word(rdram, 2);
  script.localWords(2) = shopkeeper_word(rdram, 1);
  script.scratch(3) = static_cast<uint32_t>(shopkeeper_word(rdram, 1));
  return script.scriptId();
}
GUEST_FUNCTION(kRoomOverlaySection, 0x8028035C, shop_talk_plain)

// What the shop pays for an item: its entry of the price list, else the item's own price.
int32_t shop_price_for_item(guest::Rdram rdram, int32_t item) {
  const Shop shop = current_shop(rdram);
  // The first matching entry wins if an item is listed twice. A shop set up without a price list
  // has a count of 0 and goes straight to the item's own price.
  for (int32_t i = 0; i < shop.priceCount(); ++i)
    if (shop.price(i).itemId() == item)
      return shop.price(i).price();
  return item_table_entry(rdram, item).price();
}
GUEST_FUNCTION(kRoomOverlaySection, 0x80280B78, shop_price_for_item)

namespace {

// The states of a purchase (scratch word 0); scratch word 1 holds the talk script's id,
// scratch word 2 the done word of the question's printer.
enum PurchaseState : uint32_t {
  // A purchase goes from 0 to 100, then to one of 1, 4, 5 or 6 by the answer, and from there
  // through 10 to 11.
  kOffer = 0,
  kTooFewCoins = 1,
  kNoRoom = 4,
  kBought = 5,
  kDeclined = 6,
  kStartPurchaseScript = 10,
  kAwaitPurchaseScript = 11,
  kAnswer = 100,
};

// Pairs a state that waits for the closing talk with the result handed to the purchase script.
struct PurchaseEnd {
  uint32_t state;
  int32_t result;
};
// The default case of PurchaseShelfItem searches this table. A closing state without a row here
// would block its script for good.
constexpr PurchaseEnd kPurchaseEnds[] = {{kTooFewCoins, kPurchaseTooFewCoins},
                                         {kNoRoom, kPurchaseNoRoom},
                                         {kBought, kPurchaseBought},
                                         {kDeclined, kPurchaseDeclined}};

// Scratch word 1 is later overwritten with the purchase script's id, so the same test serves for
// waiting on that script too.
bool talk_running(guest::Rdram rdram, ScriptInstance script) {
  return call::is_script_id_live(rdram, static_cast<int32_t>(script.scratch(1))) != 0;
}

// The player's answer to the purchase question: declined, refused, or bought.
void answer_purchase(guest::Rdram rdram, ScriptInstance script, ShopItem item) {
  const MessagePrinter printer(rdram, data::purchase_printer(rdram));
  const PlayerStatsRecord stats = player_stats(rdram);
  const int32_t id = item.itemId();
  // Items in this range, both ends included, skip the room test and are handed over by a different
  // call below.
  const bool list_free = id >= kFirstListFreeItem && id <= kLastListFreeItem;
  // Records the talk's id along with the state that waits for it; the two must change together, or
  // the next call would poll the wrong script.
  auto talk = [&](int32_t id_of_talk, uint32_t state) {
    script.scratch(1) = static_cast<uint32_t>(id_of_talk);
    script.scratch(0) = state;
  };
  // Option 0 is yes. The tests run in order: refusal, then coins, then room, so a player short of
  // both coins and room hears about the coins.
  if (printer.selected_option() != 0) {
    talk(call::shop_talk_c(rdram, 22), kDeclined);
  } else if (stats.coins() < item.price()) {
    talk(call::shop_talk_b(rdram, 1), kTooFewCoins);
  } else if (!list_free && call::player_item_list_add(rdram, 0) == -1) {
    // The trial add of item 0 returned -1, which is taken as no room. It comes before the payment,
    // so the coins are untouched here.
    talk(call::shop_talk_b(rdram, 2), kNoRoom);
  } else {
    // The coin test above has passed, so the balance does not drop below zero: 50 coins and a
    // price of 20 leave 30.
    stats.coins() = static_cast<int16_t>(stats.coins() - (item.price() & 0xFFFF));
    if (list_free) {
      call::player_add_item_or_badge(rdram, id);
      call::save_flag_set(rdram, kListFreePurchaseFlag);
    } else {
      call::player_item_list_add(rdram, id);
    }
    talk(call::shop_talk_b(rdram, 3), kBought);
  }
}

}  // namespace

// Sells the player the item of the shelf slot in local word 0: offers it, asks, takes the
// coins and gives the item (or says why not), then runs the shopkeeper's purchase script
// with the result, the item and the slot.
int32_t PurchaseShelfItem(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const Shop shop = current_shop(rdram);
  // Slot and item are read afresh on each call, so local word 0 must keep its value until the
  // purchase is done.
  const int32_t slot = script.localWords(0);
  const ShopItem item = shop.item(slot);
  // Repeated on each call, so the price display is switched off again for as long as the purchase
  // runs.
  shop.flags() &= static_cast<uint16_t>(~Shop::kPriceDisplayOn);
  call::status_bar_force_show_off(rdram);
  if (isInitialCall) {
    data::purchase_item(rdram) = 0;
    data::purchase_result(rdram) = 0;
    const ItemTableEntry entry = item_table_entry(rdram, item.itemId());
    // Badge costs are single signed bytes 20 bytes apart: badge index 3 reads at offset 60. Other
    // items pass -1, which makes the talk use the unit word instead of a second number.
    const int32_t cost =
        (entry.typeFlags() & kItemTypeBadge) != 0
            ? guest::load<int8_t>(rdram, data::kBadgeCosts + 20 * static_cast<guest::addr_t>(entry.badgeIndex()))
            : -1;
    script.scratch(1) = static_cast<uint32_t>(
        call::shop_talk_with_values(rdram, 0, static_cast<int32_t>(entry.nameMsg()), item.price(), cost));
    script.scratch(0) = kOffer;
    // Suspending the status bar and opening the coin counter are undone in kAwaitPurchaseScript,
    // so each path has to end there.
    call::status_bar_suspend(rdram);
    call::status_bar_force_show_off(rdram);
    call::coin_counter_open(rdram);
  }
  switch (script.scratch(0)) {
    case kOffer:
      if (talk_running(rdram, script))
        return kScriptBlocked;
      // Cleared before the printer receives its address, so that a leftover 1 cannot pass for an
      // answer.
      script.scratch(2) = 0;
      data::purchase_printer(rdram) = call::msg_open_printer(rdram, kPurchaseQuestion, script.scratch(2).address());
      script.scratch(0) = kAnswer;
      return kScriptBlocked;
    case kAnswer:
      // Until the done word is 1 the selected option is not read. After the answer the state has
      // changed, and the next call waits for the closing talk.
      if (script.scratch(2) == 1)
        answer_purchase(rdram, script, item);
      return kScriptBlocked;
    case kStartPurchaseScript: {
      const Shopkeeper keeper = shop.shopkeeper();
      // Zero marks that no script was launched; the awaiting state relies on it.
      data::purchase_script(rdram) = 0;
      if (keeper && keeper.purchaseScript() != 0) {
        const ScriptInstance purchase = call::launch_script(rdram, keeper.purchaseScript(), 1, 0);
        // The script receives the result, the item and the slot in local words 0 to 2.
        purchase.localWords(0) = data::purchase_result(rdram);
        purchase.localWords(1) = data::purchase_item(rdram);
        purchase.localWords(2) = slot;
        data::purchase_script(rdram) = purchase.address();
        script.scratch(1) = static_cast<uint32_t>(purchase.scriptId());
      }
      script.scratch(0) = kAwaitPurchaseScript;
      return kScriptBlocked;
    }
    case kAwaitPurchaseScript:
      // Without a purchase script, scratch word 1 still holds the id of the closing talk, so the
      // stored address is tested before the id is polled.
      if (data::purchase_script(rdram) != 0 && talk_running(rdram, script))
        return kScriptBlocked;
      call::status_bar_resume(rdram);
      call::coin_counter_close_now(rdram);
      return kScriptDone;
    default:
      for (const PurchaseEnd& end : kPurchaseEnds) {
        if (script.scratch(0) != end.state)
          continue;
        if (talk_running(rdram, script))
          return kScriptBlocked;
        // Result and item are published only once the closing talk has ended, ready for the next
        // call to pass them on.
        data::purchase_result(rdram) = end.result;
        data::purchase_item(rdram) = item.itemId();
        script.scratch(0) = kStartPurchaseScript;
      }
      return kScriptBlocked;
  }
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x8028051C, PurchaseShelfItem)

}  // namespace game
