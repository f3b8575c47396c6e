/*
 * Runs the shopkeeper's conversation: a question with several options, and loops for selling,
 * storing and taking back items. OpenShopkeeperMenu is called repeatedly; each call looks up the
 * current state in kShopStates and runs one step, which may start a talk, a question or a popup
 * and name the state that waits for it. The state and what it waits for live in the script's
 * scratch words, the popup's choice in the shop record. The popup functions fill the menu from the
 * player's items and turn its result back into a slot number.
 */
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "calls/script_api.h"
#include "calls/script_interpreter.h"
#include "game_data/message_printer.h"
#include "game_data/player_stats.h"
#include "item_table_entry.h"
#include "script_api/shops.h"

namespace game {

namespace {

// The item lists the shop's popup offers: the carried items to sell or store, the
// stored items to take back.
constexpr int32_t kPopupSell = 0, kPopupStore = 1;
// Indexed by mode for selling and storing; the stored items use the last element.
constexpr int32_t kPopupTypes[] = {5, 6, 7};
// Calls between a popup's close and its release.
constexpr uint32_t kPopupLinger = 15;

}  // namespace

// Packs the occupied slots into consecutive popup entries: j walks the slots, k counts the
// entries. With items in slots 1 and 3 alone, entries 0 and 1 carry the entry numbers 1 and 3,
// which is how the poll finds the slot again.
void shop_open_item_popup(guest::Rdram rdram, int32_t mode) {
  const Shop shop = current_shop(rdram);
  const PopupMenuRecord menu = shop.popupMenu();
  const PlayerStatsRecord stats = player_stats(rdram);
  // A mode other than 0 or 1 counts as taking back, so callers pass 2 for it.
  const bool stored = mode != kPopupSell && mode != kPopupStore;
  const int32_t slots = stored ? kStoredItemSlots : kItemSlots;
  int32_t k = 0;
  for (int32_t j = 0; j < slots; ++j) {
    const int16_t item = stored ? stats.stored_items(j) : stats.items(j);
    if (item == 0)
      continue;
    const ItemTableEntry entry = item_table_entry(rdram, item);
    menu.icon_scripts(k) = item_icon_script(rdram, item);
    menu.name_msgs(k) = static_cast<int32_t>(entry.nameMsg());
    menu.entry_numbers(k) = j;
    menu.enabled(k) = 1;
    // The price is filled in for all three modes, not just for selling.
    menu.entry_values(k) = call::shop_price_for_item(rdram, item);
    menu.desc_msgs(k) = static_cast<int32_t>(entry.descriptionMsg());
    ++k;
  }
  menu.menu_type() = kPopupTypes[stored ? 2 : mode];
  menu.entry_count() = k;
  menu.initial_index() = 0;
  // The popup is opened only after its entries, type and count are written. The status bar is then
  // pinned and forced on, which shop_close_item_popup undoes.
  call::popup_menu_open_no_status_bar(rdram, menu);
  call::status_bar_pin(rdram);
  call::status_bar_force_show_on(rdram);
  call::status_bar_show_timed_short(rdram);
}
GUEST_FUNCTION(kRoomOverlaySection, 0x80280954, shop_open_item_popup)

// 1 once the popup has closed, with the chosen entry's list position (or -1 for a
// cancel) in the word; 0 while it is open.
int32_t shop_poll_item_popup(guest::Rdram rdram, guest::addr_t result) {
  const PopupMenuRecord menu = current_shop(rdram).popupMenu();
  const int16_t chosen = menu.result();
  // Nothing is written to the result word while the popup is undecided.
  if (chosen == PopupMenuRecord::kUndecided)
    return 0;
  call::hide_popup_menu(rdram);
  // Results count from 1, so 1 is taken off to index the entries: with items in slots 1 and 3, a
  // result of 2 reads entry 1 and yields slot 3. A cancel is tested first, as it has no entry to
  // look up.
  guest::store<int32_t>(rdram, result, chosen == PopupMenuRecord::kCancelled ? -1 : menu.entry_numbers(chosen - 1));
  return 1;
}
GUEST_FUNCTION(kRoomOverlaySection, 0x80280AC4, shop_poll_item_popup)

void shop_close_item_popup(guest::Rdram rdram) {
  // The second half of the closing: the poll has only hidden the popup, and here it is freed.
  call::popup_menu_free(rdram);
  call::status_bar_force_show_off(rdram);
  call::status_bar_unpin(rdram);
  call::status_bar_hide(rdram);
}
GUEST_FUNCTION(kRoomOverlaySection, 0x80280B44, shop_close_item_popup)

namespace {

// The conversation's state (scratch word 0), the talk script's id or a countdown
// (scratch word 1) and the open question's done word (scratch word 2).
class Conversation {
 public:
  // The object holds just handles; what must last between calls is in the scratch words, so a new
  // one can be built on each call.
  Conversation(guest::Rdram rdram, ScriptInstance script) : rdram_(rdram), script_(script) {}
  uint32_t state() const { return script_.scratch(0); }
  void go(uint32_t state) const { script_.scratch(0) = state; }
  // Meaningful only while scratch word 1 holds a script id. After linger it holds a countdown, so
  // those states use lingering instead.
  bool talking() const { return call::is_script_id_live(rdram_, static_cast<int32_t>(script_.scratch(1))) != 0; }
  // Enters the next state at once, while the talk is still running; the step of that state has to
  // wait for it to end.
  void talk(int32_t id, uint32_t next) const {
    script_.scratch(1) = static_cast<uint32_t>(id);
    go(next);
  }
  void ask(int32_t question, uint32_t next) const {
    // The word is reused by each question. Without this reset, the 1 left by the last answer would
    // make the new question look answered.
    script_.scratch(2) = 0;
    data::shopkeeper_printer(rdram_) = call::msg_open_printer(rdram_, question, script_.scratch(2).address());
    go(next);
  }
  bool answered() const { return script_.scratch(2) == 1; }
  uint8_t option() const { return MessagePrinter(rdram_, data::shopkeeper_printer(rdram_)).selected_option(); }
  void linger(uint32_t next) const {
    go(next);
    script_.scratch(1) = kPopupLinger;
  }
  // True while the popup lingers after its close.
  bool lingering() const {
    // Starting from 15, fifteen calls return true and the sixteenth returns false. The word is not
    // decremented below 0.
    if (script_.scratch(1) == 0)
      return false;
    script_.scratch(1) -= 1;
    return true;
  }

 private:
  guest::Rdram rdram_;
  ScriptInstance script_;
};

enum : uint32_t {
  // Selling runs 201, 2, 21, 3, 31, 32, 12 and back to 201. Storing runs 501, 5, 51, 52, 53 and
  // back, and taking runs 701, 7, 71, 72, 73 and back. States 0, 9 and 42 lead to the farewell.
  kTalkDone = 0,
  kSellChoose = 2,
  kSellOffer = 3,
  kMenuOpening = 4,
  kStoreChoose = 5,
  kTakeChoose = 7,
  kEnd = 9,
  kFarewell = 10,
  kSellAgainAnswer = 12,
  kSellPopupClosed = 21,
  kSellAnswer = 31,
  kSellAgain = 32,
  kMenuAnswer = 41,
  kPlainTalk = 42,
  kStorePopupClosed = 51,
  kStoreAgain = 52,
  kStoreAgainAnswer = 53,
  kTakePopupClosed = 71,
  kTakeAgain = 72,
  kTakeAgainAnswer = 73,
  kSellOpen = 201,
  kStoreOpen = 501,
  kTakeOpen = 701,
};

// Tests whether the chosen action is possible before a popup is opened, so that the popup has at
// least one entry. Refusals end the menu through kEnd.
void answer_menu(guest::Rdram rdram, const Conversation& c) {
  switch (c.option()) {
    case 0:
      c.talk(call::shop_talk_b(rdram, 5), kTalkDone);
      break;
    case 1:
      if (call::player_count_item_slots_used(rdram) == 0)
        c.talk(call::shop_talk_b(rdram, 6), kEnd);
      else
        c.talk(call::shop_talk_b(rdram, 7), kSellOpen);
      break;
    case 2:
      // Storing needs both an item to give and a free stored slot; the missing item is reported
      // first.
      if (call::player_count_item_slots_used(rdram) == 0)
        c.talk(call::shop_talk_b(rdram, 12), kEnd);
      else if (call::player_count_item_list2_free(rdram) == 0)
        c.talk(call::shop_talk_b(rdram, 13), kEnd);
      else
        c.talk(call::shop_talk_b_with_count(rdram, 14, call::player_count_item_list2_free(rdram)), kStoreOpen);
      break;
    case 3:
      // The reverse of storing: there must be a stored item and a free carried slot.
      if (call::player_count_item_list2_used(rdram) == 0)
        c.talk(call::shop_talk_b(rdram, 17), kEnd);
      else if (call::player_count_item_slots_free(rdram) == 0)
        c.talk(call::shop_talk_b(rdram, 18), kEnd);
      else
        c.talk(call::shop_talk_b(rdram, 19), kTakeOpen);
      break;
    default:
      c.talk(call::shop_talk_plain(rdram), kPlainTalk);
      break;
  }
}

// "Another?": yes goes back to the popup after a plain talk, no ends with message 22.
void answer_again(guest::Rdram rdram, const Conversation& c, uint32_t reopen) {
  if (c.option() == 0)
    c.talk(call::shop_talk_plain(rdram), reopen);
  else
    c.talk(call::shop_talk_c(rdram, 22), kEnd);
}

// What one call's step works on; `choice` is the popup's choice as the call began.
struct ShopTurn {
  guest::Rdram rdram;
  const Conversation& c;
  Shop shop;
  PlayerStatsRecord stats;
  // Polling writes the choice in one call and the popup-closed step runs in a later one, so this
  // copy already holds the new choice by then.
  int32_t choice;
};

// Each state's step answers whether the menu is over.
using ShopStep = bool (*)(const ShopTurn&);

// Waits for the greeting to end before the main question is opened.
bool shop_menu_opening(const ShopTurn& t) {
  if (!t.c.talking())
    t.c.ask(kShopkeeperQuestion, kMenuAnswer);
  return false;
}

bool shop_menu_answer(const ShopTurn& t) {
  if (t.c.answered())
    answer_menu(t.rdram, t.c);
  return false;
}

// Shared by the three states whose talk is the last one.
bool shop_talk_ends(const ShopTurn& t) {
  if (!t.c.talking())
    t.c.go(kFarewell);
  return false;
}

bool shop_farewell(const ShopTurn& t) {
  // The farewell script is optional and is launched without waiting for it. This is the one step
  // that returns true and so ends the menu.
  const Shopkeeper keeper = t.shop.shopkeeper();
  if (keeper && keeper.farewellScript() != 0)
    call::launch_script(t.rdram, keeper.farewellScript(), 1, 0);
  call::status_bar_show_timed_short(t.rdram);
  return true;
}

// After its talk, the popup of the carried items to sell or store, or of the stored ones.
bool shop_open_popup(const ShopTurn& t) {
  if (t.c.talking())
    return false;
  // The state is read before go changes it, since it decides both the popup's mode and the state
  // that polls it.
  const uint32_t state = t.c.state();
  call::shop_open_item_popup(t.rdram, state == kSellOpen ? 0 : state == kStoreOpen ? 1 : 2);
  t.c.go(state == kSellOpen ? kSellChoose : state == kStoreOpen ? kStoreChoose : kTakeChoose);
  return false;
}

bool shop_poll_popup(const ShopTurn& t) {
  // The choice is written straight into the shop record, as a slot number or -1; the state then
  // moves to the matching countdown.
  if (call::shop_poll_item_popup(t.rdram, t.shop.popupChoice().address()) == 1)
    t.c.linger(t.c.state() == kSellChoose    ? kSellPopupClosed
               : t.c.state() == kStoreChoose ? kStorePopupClosed
                                             : kTakePopupClosed);
  return false;
}

// The popup closed: nothing chosen ends the menu, an item is offered its price.
bool shop_sell_popup_closed(const ShopTurn& t) {
  if (t.c.lingering())
    return false;
  // Reached once, when the countdown is over, because both paths below leave this state.
  call::shop_close_item_popup(t.rdram);
  if (t.choice < 0) {
    t.c.talk(call::shop_talk(t.rdram, 22), kEnd);
    return false;
  }
  const int16_t item = t.stats.items(t.choice);
  // The last argument of -1 means there is no second number, so the unit word for the price is
  // stored instead.
  t.c.talk(call::shop_talk_with_values(t.rdram, 8, static_cast<int32_t>(item_table_entry(t.rdram, item).nameMsg()),
                                       call::shop_price_for_item(t.rdram, item), -1),
           kSellOffer);
  call::coin_counter_open(t.rdram);
  return false;
}

bool shop_sell_offer(const ShopTurn& t) {
  if (!t.c.talking())
    t.c.ask(kSaleQuestion, kSellAnswer);
  return false;
}

// Yes sells the item for its price; the coin counter closes once nothing is left to sell
// or the player says no.
bool shop_sell_answer(const ShopTurn& t) {
  if (!t.c.answered())
    return false;
  // Option 0 is yes. A refusal keeps the item and still asks whether to sell another.
  if (t.c.option() != 0) {
    t.c.talk(call::shop_talk_c(t.rdram, 9), kSellAgain);
    call::coin_counter_close_delayed(t.rdram);
    return false;
  }
  // The price is looked up from the slot's item, so the coins have to be added before the slot is
  // emptied. Item 0 marks an empty slot.
  call::player_coins_add(t.rdram, call::shop_price_for_item(t.rdram, t.stats.items(t.choice)));
  t.stats.items(t.choice) = 0;
  // Counted after the sale: selling the last item ends the menu, otherwise the player is asked
  // about another.
  if (call::player_count_item_slots_used(t.rdram) == 0) {
    t.c.talk(call::shop_talk_c(t.rdram, 11), kEnd);
    call::coin_counter_close_delayed(t.rdram);
  } else {
    t.c.talk(call::shop_talk_c(t.rdram, 10), kSellAgain);
  }
  return false;
}

bool shop_sell_again(const ShopTurn& t) {
  if (!t.c.talking())
    t.c.ask(kSellAnotherQuestion, kSellAgainAnswer);
  return false;
}

bool shop_sell_again_answer(const ShopTurn& t) {
  if (!t.c.answered())
    return false;
  // Closes the counter for either answer; on a yes, the next offer opens it again.
  call::coin_counter_close_now(t.rdram);
  answer_again(t.rdram, t.c, kSellOpen);
  return false;
}

bool shop_store_popup_closed(const ShopTurn& t) {
  if (t.c.lingering())
    return false;
  call::shop_close_item_popup(t.rdram);
  if (t.choice < 0) {
    t.c.talk(call::shop_talk(t.rdram, 22), kEnd);
    return false;
  }
  // The carried slot is emptied only if the store accepted the item; a negative result leaves the
  // item with the player.
  if (call::player_stored_item_list_add(t.rdram, t.stats.items(t.choice)) >= 0)
    t.stats.items(t.choice) = 0;
  // Goes on only while another item could be stored: with items left but the last stored slot just
  // filled, the menu ends.
  if (call::player_count_item_slots_used(t.rdram) == 0 || call::player_count_item_list2_free(t.rdram) == 0)
    t.c.talk(call::shop_talk(t.rdram, 15), kEnd);
  else
    t.c.talk(call::shop_talk(t.rdram, 16), kStoreAgain);
  return false;
}

bool shop_ask_again(const ShopTurn& t) {
  // Storing and taking share this question; the state tells which answer state comes next.
  if (!t.c.talking())
    t.c.ask(kStoreAnotherQuestion, t.c.state() == kStoreAgain ? kStoreAgainAnswer : kTakeAgainAnswer);
  return false;
}

bool shop_again_answer(const ShopTurn& t) {
  // A yes returns to the popup that belongs to the current loop, and a no ends the menu.
  if (t.c.answered())
    answer_again(t.rdram, t.c, t.c.state() == kStoreAgainAnswer ? kStoreOpen : kTakeOpen);
  return false;
}

bool shop_take_popup_closed(const ShopTurn& t) {
  if (t.c.lingering())
    return false;
  call::shop_close_item_popup(t.rdram);
  if (t.choice < 0) {
    t.c.talk(call::shop_talk(t.rdram, 22), kEnd);
    return false;
  }
  // Mirrors the storing step: the stored slot is emptied only after the item has found a carried
  // slot.
  if (call::player_item_list_add(t.rdram, t.stats.stored_items(t.choice)) >= 0)
    t.stats.stored_items(t.choice) = 0;
  // Another round needs a free carried slot and at least one stored item.
  if (call::player_count_item_slots_free(t.rdram) == 0 || call::player_count_item_list2_used(t.rdram) == 0)
    t.c.talk(call::shop_talk(t.rdram, 20), kEnd);
  else
    t.c.talk(call::shop_talk(t.rdram, 21), kTakeAgain);
  return false;
}

// The step of each state; a state not here waits.
struct ShopState {
  // Ties a state number to the function that handles it; several states may share one function.
  uint32_t state;
  ShopStep step;
};
// Each state has one row, and the order does not matter. A new state needs a row as well, or the
// menu would block in it without end.
constexpr ShopState kShopStates[] = {
    {kMenuOpening, shop_menu_opening},
    {kMenuAnswer, shop_menu_answer},
    {kTalkDone, shop_talk_ends},
    {kEnd, shop_talk_ends},
    {kPlainTalk, shop_talk_ends},
    {kFarewell, shop_farewell},
    {kSellOpen, shop_open_popup},
    {kStoreOpen, shop_open_popup},
    {kTakeOpen, shop_open_popup},
    {kSellChoose, shop_poll_popup},
    {kStoreChoose, shop_poll_popup},
    {kTakeChoose, shop_poll_popup},
    {kSellPopupClosed, shop_sell_popup_closed},
    {kSellOffer, shop_sell_offer},
    {kSellAnswer, shop_sell_answer},
    {kSellAgain, shop_sell_again},
    {kSellAgainAnswer, shop_sell_again_answer},
    {kStorePopupClosed, shop_store_popup_closed},
    {kStoreAgain, shop_ask_again},
    {kTakeAgain, shop_ask_again},
    {kStoreAgainAnswer, shop_again_answer},
    {kTakeAgainAnswer, shop_again_answer},
    {kTakePopupClosed, shop_take_popup_closed},
};

}  // namespace

// The shopkeeper's menu: selling carried items for the shop's price, storing carried
// items and taking stored ones back, each with its popup and its questions.
int32_t OpenShopkeeperMenu(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const Conversation c(rdram, script);
  const Shop shop = current_shop(rdram);
  // Sets the first state before the lookup below, so the first call already runs the step that
  // waits for the greeting.
  if (isInitialCall)
    c.talk(call::shop_talk(rdram, 4), kMenuOpening);
  const ShopTurn turn{rdram, c, shop, player_stats(rdram), shop.popupChoice()};
  // Read once, so a step that changes the state does not start another step in the same call; the
  // new state is handled on the next one.
  const uint32_t state = c.state();
  for (const ShopState& s : kShopStates)
    if (s.state == state)
      return s.step(turn) ? kScriptDone : kScriptBlocked;
  return kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kRoomOverlaySection, 0x80280BD0, OpenShopkeeperMenu)

}  // namespace game
