// The room overlay's shops: purchases of shelf items driven through their conversation
// (talk scripts written at the overlay's addresses, the question answered by the test),
// the inventory and coins they leave, the shelf focus and the ready test.

#include "script_api/shops.h"
#include "data/game_data.h"

#include <gtest/gtest.h>

#include "data/player_data.h"
#include "data/script_api.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "messages_items/message_printer.h"
#include "room_overlay_fixture.h"
#include "script_interpreter/save_vars.h"

namespace game::testing {
namespace shops_test {
namespace {

// Addresses written out apart from the code.
constexpr addr_t kPurchaseShelfItem = 0x8028051C, kSetShopkeeper = 0x80281BD8, kFocusShelfItem = 0x80280410;
constexpr addr_t kTestReadyToShop = 0x802803C8;
constexpr addr_t kTalkScripts[] = {0x80283E80, 0x80283EB0, 0x80283EE0, 0x80283F2C};
constexpr addr_t kShopAt = 0x80760000, kItemsAt = 0x80761000, kKeeperAt = 0x80762000, kMessagesAt = 0x80762100;

// The fixture leaves one shop with three items at kShopAt and a filled shopkeeper record at
// kKeeperAt, but does not join the two. A test that needs the shopkeeper attaches it, through the
// kSetShopkeeper call or by storing shopkeeper_ptr itself.
class ShopsTest : public RoomOverlayTest {
 protected:
  void SetUp() override {
    RoomOverlayTest::SetUp();
    zero(player_stats.address, PlayerStatsRecord::kSize);
    zero(kShopAt, Shop::kSize);
    // Each talk script notes its message in context word 5 and talks for two frames.
    for (const addr_t talk : kTalkScripts)
      Bytecode(rdram, talk).op(op::ASSIGN, CW(5), LW(0)).op(op::PAUSE_FRAMES, 2).op(op::FINISH).end();
    // The shopkeeper's purchase script notes what it was given.
    purchase_code = bytecode(0x3000)
                        .op(op::ASSIGN, CW(0), LW(0))
                        .op(op::ASSIGN, CW(1), LW(1))
                        .op(op::ASSIGN, CW(2), LW(2))
                        .op(op::PAUSE_FRAMES, 3)
                        .op(op::FINISH)
                        .end()
                        .start();
    const Shopkeeper keeper(rdram, kKeeperAt);
    // The zeroing has to come before the two pointers are stored, or it would wipe them.
    zero(kKeeperAt, Shopkeeper::kSize);
    keeper.purchaseScript() = purchase_code;
    keeper.messages() = kMessagesAt;
    // Message n gets the value 0x5000 + n, so a value noted by a talk script gives its index back:
    // 0x5016 is message 22, the last of the 23.
    for (int n = 0; n < 23; ++n)
      guest::store<int32_t>(rdram, kMessagesAt + 4 * static_cast<addr_t>(n), 0x5000 + n);
    // Three shelves: an ordinary item, an item bought even with a full list (a badge
    // here), and the id just below that range.
    const int32_t items[][2] = {{130, 15}, {224, 30}, {223, 5}};
    // Items lie 12 bytes apart in the shop's list, while their table entries are found by item id
    // at 0x20 bytes each. The name word also carries the id: item 130 gets 0x7082.
    for (int i = 0; i < 3; ++i) {
      const ShopItem item(rdram, kItemsAt + 12 * static_cast<addr_t>(i));
      item.itemId() = items[i][0];
      item.price() = items[i][1];
      const addr_t entry = data::kItemTable + 0x20 * static_cast<addr_t>(items[i][0]);
      zero(entry, 0x20);
      guest::store<uint32_t>(rdram, entry, 0x7000 + static_cast<uint32_t>(items[i][0]));  // its name
    }
    // A zero word follows the third item, at 3 * 12 = 36.
    guest::store<int32_t>(rdram, kItemsAt + 36, 0);
    // These stores make item 224 the badge. They must follow the loop, which zeroes the same table
    // entry, and the 3 stored last is the cost the offer test expects for slot 1.
    guest::store<uint16_t>(rdram, data::kItemTable + 0x20 * 224 + 0x18, 0x40);
    guest::store<uint8_t>(rdram, data::kItemTable + 0x20 * 224 + 0x1A, 2);
    guest::store<int8_t>(rdram, data::kBadgeCosts + 40, 3);
    const Shop shop(rdram, kShopAt);
    shop.items() = kItemsAt;
    shop.itemCount() = 3;
    // The flag starts out set so that a purchase can be seen to clear it.
    shop.flags() = Shop::kPriceDisplayOn;
    status.shop() = kShopAt;
  }

  addr_t purchase_code = 0;
};

TEST_F(ShopsTest, PurchasesChangeTheInventoryOnlyWhenTheyAreBought) {
  // The results the purchase script receives are 1 for bought, 0 for too few coins, 3 for declined
  // and 5 for no room. Option 0 accepts the offer and option 1 declines it.
  struct Case {
    const char* what;
    int32_t slot, coins;
    bool full;
    uint8_t option;
    int32_t result, coins_after, last_message;
    int16_t carried_after;  // the item now carried, or 0
    int16_t badge_after;
  };
  // Slot 0 costs 15, so 20 coins leave 5 and 14 are one too few. Slot 1 costs 30 and takes the
  // last coin. With the list full, id 223 is refused although 99 coins would pay for it, while id
  // 224 goes to the badges.
  const Case cases[] = {
      {"bought", 0, 20, false, 0, 1, 5, 0x5003, 130, 0},
      {"too few coins", 0, 14, false, 0, 0, 14, 0x5001, 0, 0},
      {"declined", 0, 20, false, 1, 3, 20, 0x5016, 0, 0},
      {"no room", 0, 99, true, 0, 5, 99, 0x5002, 0, 0},
      {"no room below the range", 2, 99, true, 0, 5, 99, 0x5002, 0, 0},
      {"in the range with a full list, for exactly its price", 1, 30, true, 0, 1, 0, 0x5003, 0, 224},
  };
  for (const Case& c : cases) {
    reset_game_state();
    // Stored again after the reset, so that no case depends on what the reset leaves in the
    // status.
    status.shop() = kShopAt;
    // The call counts checked below are for one case, so earlier calls have to go.
    recorded().clear();
    zero(player_stats.address, PlayerStatsRecord::kSize);
    const PlayerStatsRecord stats = player_stats(rdram);
    stats.coins() = static_cast<int16_t>(c.coins);
    // The ten fillers have ids 1 to 10, none of them sold here, so the count of carried items
    // below cannot match one by accident.
    if (c.full)
      for (int i = 0; i < 10; ++i)
        stats.items(i) = static_cast<int16_t>(1 + i);
    // Cleared so that the shopkeeper comes from this case's kSetShopkeeper call and not from the
    // case before.
    current_shop(rdram).shopkeeper_ptr() = 0;
    Bytecode code = bytecode();
    // LW(0) hands the slot to the purchase. LW(5) turns 1 only once the purchase call has
    // finished, and the long pause keeps the script alive while its words are read.
    code.op(op::CALL_NATIVE, ADDR(kSetShopkeeper), ADDR(kKeeperAt))
        .op(op::ASSIGN, LW(0), c.slot)
        .op(op::CALL_NATIVE, ADDR(kPurchaseShelfItem))
        .op(op::ASSIGN, LW(5), 1)
        .op(op::PAUSE_FRAMES, 99)
        .end();
    const ScriptInstance script = start(code);
    // Both waiting loops share this count: the question has to open within 20 frames, and the rest
    // gets what is left of 60.
    int frame = 0;
    while (calls_to(at::msg_open_printer).empty() && frame++ < 20)
      frames(1);
    ASSERT_EQ(calls_to(at::msg_open_printer).size(), 1u) << c.what;
    EXPECT_EQ(calls_to(at::msg_open_printer)[0].arg(0), 0x1E0001) << c.what;
    EXPECT_EQ(stats.coins(), c.coins) << c.what;  // nothing happens before the answer
    MessagePrinter(rdram, kPrinters).selected_option() = c.option;
    // The option is stored before this word reports the answer as done, and no frame runs between
    // the two, so the script sees both together.
    guest::store<int32_t>(rdram, answers().done_word, 1);
    while (script.localWords(5) == 0 && frame++ < 60)
      frames(1);
    ASSERT_EQ(script.localWords(5), 1) << c.what;

    EXPECT_EQ(stats.coins(), c.coins_after) << c.what;
    // Counting over the ten slots also catches an item that was added twice.
    int carried = 0;
    for (int i = 0; i < 10; ++i)
      carried += stats.items(i) == current_shop(rdram).item(c.slot).itemId() ? 1 : 0;
    EXPECT_EQ(carried, c.carried_after != 0 ? 1 : 0) << c.what;
    EXPECT_EQ(stats.badges(0), c.badge_after) << c.what;
    // Save flag 368 goes with the badge: set when it was bought, clear in the other cases.
    EXPECT_EQ(save_flag_test(rdram, 368), c.badge_after != 0 ? 1 : 0) << c.what;
    // A purchase with a full list must not push out or move a carried item.
    for (int i = 0; c.full && i < 10; ++i)
      EXPECT_EQ(stats.items(i), 1 + i) << c.what;
    // Each talk overwrites context word 5, so what remains is the message of the last one.
    EXPECT_EQ(evt_resolve_int(rdram, script, CW(5)), c.last_message) << c.what;
    // The shopkeeper's purchase script got the result, the item and the slot.
    EXPECT_EQ(evt_resolve_int(rdram, script, CW(0)), c.result) << c.what;
    EXPECT_EQ(evt_resolve_int(rdram, script, CW(1)), current_shop(rdram).item(c.slot).itemId()) << c.what;
    EXPECT_EQ(evt_resolve_int(rdram, script, CW(2)), c.slot) << c.what;
    // The coin counter opens and closes once whatever the outcome, even when the offer is
    // declined.
    EXPECT_EQ(calls_to(at::coin_counter_open).size(), 1u) << c.what;
    EXPECT_EQ(calls_to(at::coin_counter_close_now).size(), 1u) << c.what;
    EXPECT_EQ(current_shop(rdram).flags() & Shop::kPriceDisplayOn, 0) << c.what;
  }
}

TEST_F(ShopsTest, TheOfferNamesTheItemThePriceAndABadgesCost) {
  struct Case {
    int32_t slot;
    uint32_t second;  // text variable 2: a badge's cost, else the unit word of the price
    bool as_number;
  };
  // Slot 1 is the badge: its price 30 goes to variable 1 as a number and its cost 3 to variable 2,
  // also as a number. Slot 0 has the price 15 in variable 1 and a text address in variable 2.
  for (const Case& c : {Case{1, 3, true}, Case{0, 0x8014C290, false}}) {
    reset_game_state();
    status.shop() = kShopAt;
    recorded().clear();
    Bytecode code = bytecode();
    code.op(op::ASSIGN, LW(0), c.slot).op(op::CALL_NATIVE, ADDR(kPurchaseShelfItem)).end();
    start(code);
    // One frame is enough, since the variables are filled before the question is answered.
    frames(1);
    const auto texts = calls_to(at::msg_var_store_text);
    const auto numbers = calls_to(at::msg_var_store_number);
    ASSERT_FALSE(texts.empty());
    ASSERT_FALSE(numbers.empty());
    EXPECT_EQ(texts[0].arg(0), 0x7000 + current_shop(rdram).item(c.slot).itemId());
    EXPECT_EQ(texts[0].arg(1), 0);
    EXPECT_EQ(numbers[0].arg(0), current_shop(rdram).item(c.slot).price());
    EXPECT_EQ(numbers[0].arg(1), 1);
    // The second entry comes from the number calls for a badge and from the text calls otherwise.
    // A missing one makes at() throw instead of reading past the end.
    const Recorded second = c.as_number ? numbers.at(1) : texts.at(1);
    EXPECT_EQ(second.word[0], c.second);
    EXPECT_EQ(second.arg(1), 2);
  }
}

TEST_F(ShopsTest, AFocusedShelfStartsOneShelfItemScriptAndBlocksUntilItEnds) {
  // The pause keeps this script running over several frames, so the second focus call has
  // something to wait for.
  Bytecode(rdram, data::kShelfItemScript).op(op::ASSIGN, CW(3), LW(0)).op(op::PAUSE_FRAMES, 3).op(op::FINISH).end();
  status.buttons_pressed(0) = 0x8000;
  Bytecode code = bytecode();
  // The first call focuses slot 2 and the second asks for slot 1. LW(5) and LW(6) show which of
  // them has returned.
  code.op(op::CALL_NATIVE, ADDR(kFocusShelfItem), 2)
      .op(op::ASSIGN, LW(5), 1)
      .op(op::CALL_NATIVE, ADDR(kFocusShelfItem), 1)
      .op(op::ASSIGN, LW(6), 1)
      .op(op::PAUSE_FRAMES, 99)
      .end();
  const ScriptInstance script = start(code);
  frames(1);
  const Shop shop = current_shop(rdram);
  EXPECT_EQ(shop.selectedSlot(), 2);
  EXPECT_EQ(shop.displayCountdown(), 5);
  EXPECT_EQ(shop.flags(), Shop::kPriceDisplayOn | Shop::kShelfItemScriptRuns);
  // After one frame the first call is through and the second still holds the script.
  EXPECT_EQ(script.localWords(5), 1);
  EXPECT_EQ(script.localWords(6), 0);
  EXPECT_EQ(calls_to(at::player_begin_input_lock).size(), 1u);
  // Starts at 1 for the frame already run, so it counts the frames run in total.
  int frame = 1;
  while (script.localWords(6) == 0 && frame++ < 20)
    frames(1);
  // The shelf-item script pauses for 3 frames, so an earlier end would mean that the second call
  // did not wait for it.
  EXPECT_GE(frame, 4);
  EXPECT_EQ(script.localWords(6), 1);
  EXPECT_EQ(shop.flags(), Shop::kPriceDisplayOn);
  EXPECT_EQ(shop.selectedSlot(), 2);                    // the blocked focus only waited
  EXPECT_EQ(evt_resolve_int(rdram, script, CW(3)), 2);  // the shelf-item script had the slot
  EXPECT_EQ(calls_to(at::player_end_input_lock).size(), 1u);
  EXPECT_EQ(calls_to(at::player_end_action_lock).size(), 1u);
}

// The shopkeeper's menu: sell one item for the shop's price, decline another sale and
// say goodbye; the popup lists the carried items with their prices.
TEST_F(ShopsTest, SellingThroughTheShopkeepersMenu) {
  constexpr addr_t kOpenMenu = 0x80280BD0, kPricesAt = 0x80763000;
  constexpr addr_t kPopupPending[] = {0x800F4FC4, 0x800F13B0, 0x800F1538, 0x800E978C, 0x800E9698};
  // The recorder takes the address as a template argument, so the addresses are expanded from an
  // index sequence; a run-time loop index could not supply them.
  [&]<size_t... I>(std::index_sequence<I...>) {
    (recomp::overlays::replace_function(kPopupPending[I], &recorder<kPopupPending[I]>), ...);
  }
  (std::make_index_sequence<std::size(kPopupPending)>{});
  const ShopPrice price(rdram, kPricesAt);
  // Item 130 sells for 12, and the zero word after this entry closes the list.
  price.itemId() = 130;
  price.price() = 12;
  guest::store<int32_t>(rdram, kPricesAt + 12, 0);
  const Shop shop = current_shop(rdram);
  shop.prices() = kPricesAt;
  shop.priceCount() = 1;
  shop.shopkeeper_ptr() = kKeeperAt;
  const addr_t farewell = bytecode(0x3800).op(op::ASSIGN, CW(6), 1).op(op::FINISH).end().start();
  Shopkeeper(rdram, kKeeperAt).farewellScript() = farewell;
  // Item 131 is missing from the shop's price list, so its popup price comes from this field of
  // its table entry: 7.
  guest::store<int16_t>(rdram, data::kItemTable + 0x20 * 131 + 0x0C, 7);
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.coins() = 50;
  // The gaps are deliberate test data: the popup packs its entries together, yet each must keep
  // the number of its inventory slot.
  stats.items(4) = 130;
  stats.items(6) = 131;

  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(kOpenMenu)).op(op::ASSIGN, LW(5), 1).op(op::PAUSE_FRAMES, 99).end();
  const ScriptInstance script = start(code);
  int frame = 0;
  // Answers the n-th question (0x1E000q) with an option once it is open.
  const auto answer = [&](size_t n, int32_t question, uint8_t option) {
    // Here n counts the questions opened since the test began, so a skipped or extra question
    // fails the size check. The frame count carries over from one answer to the next.
    while (calls_to(at::msg_open_printer).size() < n && frame++ < 200)
      frames(1);
    ASSERT_EQ(calls_to(at::msg_open_printer).size(), n);
    EXPECT_EQ(calls_to(at::msg_open_printer).back().arg(0), question);
    MessagePrinter(rdram, kPrinters).selected_option() = option;
    guest::store<int32_t>(rdram, answers().done_word, 1);
  };
  answer(1, 0x1E0003, 1);  // sell
  while (calls_to(kPopupPending[0]).empty() && frame++ < 200)
    frames(1);
  const PopupMenuRecord menu = shop.popupMenu();
  EXPECT_EQ(menu.menu_type(), 5);
  EXPECT_EQ(menu.entry_count(), 2);
  // Entry 0 is slot 4 at 12 coins and entry 1 is slot 6 at 7 coins.
  EXPECT_EQ((std::array<int32_t, 4>{menu.entry_numbers(0), menu.entry_values(0), menu.entry_numbers(1),
                                    menu.entry_values(1)}),
            (std::array<int32_t, 4>{4, 12, 6, 7}));
  // The popup's result counts from 1, while its entries are indexed from 0.
  menu.result() = 1;       // the first entry: slot 4
  answer(2, 0x1E0002, 0);  // sell it
  answer(3, 0x1E0004, 1);  // no more
  while (script.localWords(5) == 0 && frame++ < 200)
    frames(1);
  EXPECT_EQ(script.localWords(5), 1);
  // The 50 coins at the start plus the listed price of 12.
  EXPECT_EQ(stats.coins(), 62);
  EXPECT_EQ(stats.items(4), 0);
  EXPECT_EQ(stats.items(6), 131);
  // The choice is kept as the inventory slot, not as the popup's result of 1.
  EXPECT_EQ(shop.popupChoice(), 4);
  EXPECT_EQ(evt_resolve_int(rdram, script, CW(5)), 0x5016);  // the last talk: message 22
  // The farewell script is checked a frame after the menu call has returned.
  frames(1);
  EXPECT_EQ(evt_resolve_int(rdram, script, CW(6)), 1);  // the farewell script ran
  EXPECT_EQ(calls_to(kPopupPending[2]).size(), 1u);     // the popup was freed
}

// Storing a carried item and taking it back, each with its popup and its "another?".
TEST_F(ShopsTest, StoringAndTakingBackThroughTheShopkeepersMenu) {
  constexpr addr_t kOpenMenu = 0x80280BD0;
  constexpr addr_t kPopupPending[] = {0x800F4FC4, 0x800F13B0, 0x800F1538};
  [&]<size_t... I>(std::index_sequence<I...>) {
    (recomp::overlays::replace_function(kPopupPending[I], &recorder<kPopupPending[I]>), ...);
  }
  (std::make_index_sequence<std::size(kPopupPending)>{});
  const Shop shop = current_shop(rdram);
  shop.shopkeeper_ptr() = kKeeperAt;
  const PlayerStatsRecord stats = player_stats(rdram);
  // Slots 0 to 3 stay empty, which shows later where an item taken back is put.
  stats.items(4) = 130;
  stats.items(6) = 131;
  int frame = 0;
  const auto answer = [&](size_t n, int32_t question, uint8_t option) {
    while (calls_to(at::msg_open_printer).size() < n && frame++ < 400)
      frames(1);
    ASSERT_EQ(calls_to(at::msg_open_printer).size(), n);
    EXPECT_EQ(calls_to(at::msg_open_printer).back().arg(0), question);
    MessagePrinter(rdram, kPrinters).selected_option() = option;
    guest::store<int32_t>(rdram, answers().done_word, 1);
  };
  // One visit: the menu's option, the first entry of the popup, then "no more".
  const auto visit = [&](size_t first_question, uint8_t option, int32_t last_talk) {
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(kOpenMenu)).op(op::ASSIGN, LW(5), 1).op(op::PAUSE_FRAMES, 99).end();
    const ScriptInstance script = start(code);
    // Taken before the menu is answered, so the second visit waits for a popup of its own and is
    // not satisfied by the first visit's call.
    const size_t popups = calls_to(kPopupPending[0]).size();
    answer(first_question, 0x1E0003, option);
    while (calls_to(kPopupPending[0]).size() == popups && frame++ < 400)
      frames(1);
    shop.popupMenu().result() = 1;
    // A visit opens two questions, the menu and "another?", so the second visit starts at question
    // 3.
    answer(first_question + 1, 0x1E0005, 1);
    // No frame has run since the answer, so context word 5 still holds the message spoken before
    // "another?".
    EXPECT_EQ(evt_resolve_int(rdram, script, CW(5)), last_talk);
    while (script.localWords(5) == 0 && frame++ < 400)
      frames(1);
    EXPECT_EQ(script.localWords(5), 1);
    EXPECT_EQ(evt_resolve_int(rdram, script, CW(5)), 0x5016);  // "no more": message 22
  };
  // Option 2 stores an item. The popup's first entry is slot 4, so item 130 moves from there to
  // the first storage slot.
  visit(1, 2, 0x5010);  // stored: message 16
  EXPECT_EQ(stats.items(4), 0);
  EXPECT_EQ(stats.stored_items(0), 130);
  EXPECT_EQ(stats.items(6), 131);
  stats.stored_items(1) = 140;  // so that one is left to take: "another?" again
  // Option 3 takes an item back. Item 130 lands in the first empty slot, 0, not in its old slot 4,
  // and item 140 stays in storage slot 1 without moving up.
  visit(3, 3, 0x5015);          // taken back: message 21
  EXPECT_EQ(stats.stored_items(0), 0);
  EXPECT_EQ(stats.stored_items(1), 140);
  EXPECT_EQ(stats.items(0), 130);
  EXPECT_EQ(calls_to(kPopupPending[2]).size(), 2u);  // each popup was freed
}

TEST_F(ShopsTest, ThePlayerIsReadyToShopOutsideTwoStatesAndWithoutTheFlag) {
  struct Case {
    int8_t state;
    uint32_t flags;
    int32_t ready;
  };
  // States 4 and 8 block shopping by themselves, and flag 0x100 blocks it in state 3. The last
  // case shows that another state with a different flag set does not.
  for (const Case& c : {Case{0, 0, 1}, Case{4, 0, 0}, Case{8, 0, 0}, Case{3, 0x100, 0}, Case{20, 0x200, 1}}) {
    player_record(rdram).action_state() = c.state;
    player_record(rdram).flags() = c.flags;
    Bytecode code = bytecode();
    // LW(2) starts at 7, which is neither answer, so a call that stored nothing would fail the
    // check.
    code.op(op::ASSIGN, LW(2), 7).op(op::CALL_NATIVE, ADDR(kTestReadyToShop)).op(op::PAUSE_FRAMES, 9).end();
    const ScriptInstance script = start(code);
    frames(1);
    // The state is widened to int so that a failure prints it as a number and not as a character.
    EXPECT_EQ(script.localWords(2), c.ready) << int{c.state};
  }
}

}  // namespace
}  // namespace shops_test
}  // namespace game::testing
