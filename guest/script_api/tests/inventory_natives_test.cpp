// The inventory and counter natives against a small model of the player's lists, and the
// item choice popups driven frame by frame with the popup's result set by the test.

#include "data/game_data.h"
#include "script_api/inventory_natives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "data/player_data.h"
#include "game_data/display_list.h"
#include "game_data/player_stats.h"
#include "script_api/item_choice.h"
#include "script_api_fixture.h"
#include "script_interpreter/event_trigger.h"

namespace game::testing {
namespace inventory_natives_test {
namespace {

// Native addresses, written out apart from the code.
constexpr addr_t kGiveKeyItem = 0x802D68C8, kClearKeyItemSlot = 0x802D6858, kTestKeyItemOwned = 0x802D699C;
constexpr addr_t kLocateKeyItem = 0x802D6A14, kGiveCarriedItem = 0x802D6A98, kClearCarriedItemSlot = 0x802D688C;
constexpr addr_t kLocateCarriedItem = 0x802D6B18, kTakeCarriedItem = 0x802D6B9C, kGiveBadgeOrItem = 0x802D6FF8;
constexpr addr_t kPurgeBadge = 0x802D7050, kReadTally = 0x802D6C4C, kSpendTally = 0x802D6C94;
constexpr addr_t kGrantCoins = 0x802D7278, kGrantPoints = 0x802D72B4, kGrantCollectibles = 0x802D72F0;
constexpr addr_t kReadItemTableBytes = 0x802D732C;
constexpr addr_t kOfferKeyItem = 0x802D6420, kOfferCarriedItem = 0x802D663C, kEndItemChoice = 0x802D6954;

// Where the offer natives build the popup's menu record; the open call receives this address as
// its first argument.
constexpr addr_t kMenuAt = 0x802DB830;
constexpr addr_t kPopupOpen = 0x800F4E40, kPopupHide = 0x800F13B0, kPopupFree = 0x800F1538;
constexpr addr_t kCollectiblesAdd = 0x800EA170;
// Scratch guest memory for the choice tests: a trigger record, and the list of accepted items that
// its extra word points to.
constexpr addr_t kTrigger = 0x80720000, kAccepted = 0x80720100;

// Returns the argument plus 100, so a script that ends up with 105 after granting 5 must have
// received the service's return value and not its own argument.
void collectibles_stand_in(uint8_t* rdram, recomp_context* ctx) {
  const Recorded call = record(rdram, ctx, kCollectiblesAdd);
  ctx->r2 = static_cast<uint64_t>(call.arg(0) + 100);
}

class InventoryNativesTest : public ScriptApiTest {
 protected:
  void SetUp() override {
    ScriptApiTest::SetUp();
    // Zero means an empty slot, so this starts the lists empty, in step with the zero-initialised
    // arrays of the model.
    zero(player_stats.address, PlayerStatsRecord::kSize);
    // Stand-ins for the popup service and the collectibles counter; they have no code here.
    recomp::overlays::replace_function(kPopupOpen, &recorder<kPopupOpen>);
    recomp::overlays::replace_function(kPopupHide, &recorder<kPopupHide>);
    recomp::overlays::replace_function(kPopupFree, &recorder<kPopupFree>);
    recomp::overlays::replace_function(kCollectiblesAdd, collectibles_stand_in);
  }

  // Runs one native call with the given argument words; returns the script.
  template <class... Words>
  ScriptInstance call_native(addr_t native, Words... args) {
    // The trailing pause keeps the script live after its one frame, so callers can read the local
    // words that the native wrote.
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(native), args...).op(op::PAUSE_FRAMES, 99).end();
    const ScriptInstance script = start(code);
    frames(1);
    return script;
  }

  // A view onto guest memory, not a snapshot: assigning through the returned record changes what
  // the natives see, and a fresh view reads the same bytes.
  PlayerStatsRecord stats() { return player_stats(rdram); }
};

// The lists as the natives should leave them.
struct ListsModel {
  // Key items stay in their slots, so clearing one leaves a hole that the next gift can fill. The
  // carried list below is repacked instead.
  std::array<int16_t, 32> key{};
  std::array<int16_t, 10> carried{};
  // Gives the lowest matching index, or -1 when there is none. Asking for item 0 finds the first
  // empty slot.
  int first(auto& list, int16_t item) {
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i] == item)
        return static_cast<int>(i);
    return -1;
  }
  // The player-data service packs the carried items toward the end of the list.
  void compact() {
    // The partition has to be stable so that items keep their order while the zeros move to the
    // front: 5, 0, 7, 0 becomes 0, 0, 5, 7.
    std::stable_partition(carried.begin(), carried.end(), [](int16_t v) { return v == 0; });
  }
  // Packing first puts the free slots at the start, so the answer is 0 while there is room and -1
  // when the list is full. Adding 9 to 0, 0, 5, 7 gives 9, 0, 5, 7, and the gap behind the 9 stays
  // until the next packing.
  int add_carried(int16_t item) {
    compact();
    const int slot = first(carried, 0);
    if (slot >= 0)
      carried[static_cast<size_t>(slot)] = item;
    return slot;
  }
};

// Each step applies one random operation to the model and to guest memory, then compares both
// lists slot by slot. The model is updated before the native runs, so the expected answer comes
// from the lists as they stood before the step.
TEST_F(InventoryNativesTest, KeyAndCarriedItemsFollowAModelOfTheLists) {
  ListsModel model;
  // The fixed seed repeats the same sequence on each run, so a step number in a failure message
  // can be reproduced.
  std::mt19937 random(58);
  for (int step = 0; step < 300; ++step) {
    // The model carries over from step to step, so this reset has to leave the player's lists
    // alone; clearing them would make the comparison below fail.
    reset_game_state();
    const int16_t item = static_cast<int16_t>(1 + random() % 12);  // few ids, so that they repeat
    const int32_t kind = static_cast<int32_t>(random() % 8);
    int32_t expected = 0;
    ScriptInstance script{nullptr, 0};
    switch (kind) {
      // The first hole takes the item; with no hole left the model stays as it is, and the native
      // must drop the gift too.
      case 0: {
        const int slot = model.first(model.key, 0);
        if (item != kTallyKeyItem && slot >= 0)
          model.key[static_cast<size_t>(slot)] = item;
        script = call_native(kGiveKeyItem, item);
        break;
      }
      case 1: {
        const int slot = static_cast<int>(random() % 32);
        model.key[static_cast<size_t>(slot)] = 0;
        script = call_native(kClearKeyItemSlot, slot);
        break;
      }
      case 2:
        expected = model.first(model.key, item) >= 0 ? 1 : 0;
        script = call_native(kTestKeyItemOwned, item, LW(3));
        break;
      case 3:
        expected = model.first(model.key, item);
        script = call_native(kLocateKeyItem, item, LW(3));
        break;
      case 4:
        expected = model.add_carried(item);
        script = call_native(kGiveCarriedItem, item, LW(3));
        break;
      // Unlike clearing a key slot, this repacks the list, so the items in front of the cleared
      // slot move one place toward the end.
      case 5: {
        const int slot = static_cast<int>(random() % 10);
        model.carried[static_cast<size_t>(slot)] = 0;
        model.compact();
        script = call_native(kClearCarriedItemSlot, slot);
        break;
      }
      case 6:
        expected = model.first(model.carried, item);
        script = call_native(kLocateCarriedItem, item, LW(3));
        break;
      // The reported slot is where the item was found before repacking. With 5 and 7 in slots 8
      // and 9, taking 7 answers 9, and the 5 then moves into slot 9.
      case 7:
        expected = model.first(model.carried, item);
        if (expected >= 0)
          model.carried[static_cast<size_t>(expected)] = 0;
        model.compact();
        script = call_native(kTakeCarriedItem, item, LW(3));
        break;
    }
    // These three kinds are called without an output variable, so local word 3 carries no answer
    // to check.
    if (kind != 0 && kind != 1 && kind != 5) {
      EXPECT_EQ(script.localWords(3), expected) << "step " << step << " kind " << kind;
    }
    // Both lists are compared after lookups too, which catches a query that changes them. The
    // assertion stops at the first difference, because later steps would build on lists that no
    // longer agree.
    for (int i = 0; i < 32; ++i)
      ASSERT_EQ(stats().key_items(i), model.key[static_cast<size_t>(i)]) << "step " << step << " key " << i;
    for (int i = 0; i < 10; ++i)
      ASSERT_EQ(stats().items(i), model.carried[static_cast<size_t>(i)]) << "step " << step << " item " << i;
  }
}

TEST_F(InventoryNativesTest, KeyItemEdgesTallyBadgesAndCounters) {
  // Item 16 goes to the tally; a hole is filled first; a full list takes nothing.
  call_native(kGiveKeyItem, kTallyKeyItem);
  EXPECT_EQ(stats().spend_counter(), 1);
  EXPECT_EQ(stats().key_items(0), 0);
  for (int i = 0; i < 32; ++i)
    stats().key_items(i) = static_cast<int16_t>(100 + i);
  // All 32 slots are taken here, so 77 must not replace anything. Once slot 3 is cleared, the same
  // call puts it there.
  call_native(kGiveKeyItem, 77);
  for (int i = 0; i < 32; ++i)
    EXPECT_EQ(stats().key_items(i), 100 + i);
  call_native(kClearKeyItemSlot, 3);
  call_native(kGiveKeyItem, 77);
  EXPECT_EQ(stats().key_items(3), 77);

  // Tally: read, spent below zero.
  stats().spend_counter() = 3;
  EXPECT_EQ(call_native(kReadTally, LW(4)).localWords(4), 3);
  // 3 - 5 would be -2, but the counter stops at 0.
  call_native(kSpendTally, 5);
  EXPECT_EQ(stats().spend_counter(), 0);

  // Badges: the owned slot, 0 when all 128 are taken; purging clears owned and equipped.
  const addr_t badge = data::kItemTable + 0x20 * 300, plain = data::kItemTable + 0x20 * 140;
  // Table entries are 0x20 bytes apart, indexed by item id. Bit 0x40 in the halfword at 0x18 sends
  // item 300 to the badge list; item 140 has it clear and goes to the carried items.
  guest::store<uint16_t>(rdram, badge + 0x18, 0x40);
  guest::store<uint16_t>(rdram, plain + 0x18, 0);
  // With slot 0 occupied, the first free badge slot is 1, so the answer can't be mistaken for a
  // plain 0.
  stats().badges(0) = 12;
  EXPECT_EQ(call_native(kGiveBadgeOrItem, 300, LW(3)).localWords(3), 1);
  EXPECT_EQ(stats().badges(1), 300);
  EXPECT_EQ(call_native(kGiveBadgeOrItem, 140, LW(3)).localWords(3), 0);  // the first carried slot
  EXPECT_EQ(stats().items(0), 140);
  // Together with the copy given above, badge 300 is now owned in slots 1 and 7 and equipped in
  // slot 5. The purge must clear all three and leave badge 12 alone.
  stats().equipped_badges(5) = 300;
  stats().badges(7) = 300;
  call_native(kPurgeBadge, 300);
  EXPECT_EQ(stats().badges(1), 0);
  EXPECT_EQ(stats().badges(7), 0);
  EXPECT_EQ(stats().equipped_badges(5), 0);
  EXPECT_EQ(stats().badges(0), 12);
  for (int i = 0; i < 128; ++i)
    stats().badges(i) = 1;
  EXPECT_EQ(call_native(kGiveBadgeOrItem, 300, LW(3)).localWords(3), 0);

  // Counters report through local word 0.
  stats().coins() = 20;
  stats().coins_total() = 500;
  // 20 - 50 stops at 0, and the running total stays at 500 because a loss doesn't count toward it.
  // The next grant starts from that stored 0 and reaches 995.
  EXPECT_EQ(call_native(kGrantCoins, -50).localWords(0), 0);
  EXPECT_EQ(stats().coins_total(), 500);
  EXPECT_EQ(call_native(kGrantCoins, 995).localWords(0), 995);
  stats().star_points() = 90;
  // 90 + 30 would be 120; the points stop at 100.
  EXPECT_EQ(call_native(kGrantPoints, 30).localWords(0), 100);
  EXPECT_EQ(call_native(kGrantCollectibles, 5).localWords(0), 105);
  EXPECT_EQ(calls_to(kCollectiblesAdd).at(0).arg(0), 5);

  // The bytes are read as signed, so -3 must come back as -3 and not as 253.
  guest::store<int8_t>(rdram, plain + 0x1B, -3);
  guest::store<int8_t>(rdram, plain + 0x1C, 44);
  const ScriptInstance bytes = call_native(kReadItemTableBytes, 140, LW(5), LW(6));
  EXPECT_EQ(bytes.localWords(5), -3);
  EXPECT_EQ(bytes.localWords(6), 44);
}

// Adds what an item offer needs: a script tied to a trigger, a list of accepted items, table
// entries for names and icons, and a view of the menu through which the test plays the part of the
// popup.
class ItemChoiceTest : public InventoryNativesTest {
 protected:
  // An offer run by a script that a trigger accepting `accepted` started.
  ScriptInstance offer(addr_t native, std::vector<int32_t> accepted) {
    for (size_t i = 0; i < accepted.size(); ++i)
      guest::store<int32_t>(rdram, kAccepted + 4 * static_cast<addr_t>(i), accepted[i]);
    // The native reaches the list in two hops: the script's owner word holds the trigger's
    // address, and the trigger's extra word holds the list's.
    EventTrigger(rdram, kTrigger).extraWord() = static_cast<int32_t>(kAccepted);
    Bytecode code = bytecode();
    // Word 1 starts at 99 to show whether the offer wrote a slot there. Word 2 stays 0 until the
    // offer has finished and the script has moved on to the end native.
    code.op(op::ASSIGN, LW(1), 99)
        .op(op::CALL_NATIVE, ADDR(native))
        .op(op::ASSIGN, LW(2), 1)
        .op(op::CALL_NATIVE, ADDR(kEndItemChoice))
        .op(op::PAUSE_FRAMES, 99)
        .end();
    const ScriptInstance script = start(code);
    // Has to be set before the first frame runs, since that is when the offer looks for its
    // trigger.
    script.ownerNpcId() = static_cast<int32_t>(kTrigger);
    return script;
  }
  // Gives each item values that can be told apart. Item 7 gets name 0x1007, description 0x2007 and
  // icon index 8, whose script is 0x3007. As the index differs from the id, an icon looked up by
  // item id would come out wrong.
  void name_items(std::initializer_list<int32_t> items) {
    for (const int32_t item : items) {
      const addr_t entry = data::kItemTable + 0x20 * static_cast<addr_t>(item);
      guest::store<uint32_t>(rdram, entry + 0x00, 0x1000 + item);
      guest::store<int16_t>(rdram, entry + 0x04, static_cast<int16_t>(item + 1));
      guest::store<uint32_t>(rdram, entry + 0x14, 0x2000 + item);
      guest::store<uint32_t>(rdram, data::kItemIconScripts + 8 * static_cast<addr_t>(item + 1), 0x3000 + item);
    }
  }
  PopupMenuRecord menu() { return PopupMenuRecord(rdram, kMenuAt); }
};

TEST_F(ItemChoiceTest, TheChosenKeyItemArrivesFourteenCallsAfterTheChoice) {
  const int16_t keys[] = {5, 0, 7, 9, 7, 3};
  for (int i = 0; i < 6; ++i)
    stats().key_items(i) = keys[i];
  name_items({3, 5, 7, 9});
  data::game_flags(rdram) = 0;
  // The -2 ends the list, so the 3 held in slot 5 is not offered, and neither is the 5 in slot 0.
  // Listing 7 twice must not double its entries.
  const ScriptInstance script = offer(kOfferKeyItem, {7, 7, 9, -2, 3});  // 3 lies past the end
  frames(1);

  // Slots 2, 3 and 4 hold accepted items: one entry each, in slot order.
  ASSERT_EQ(calls_to(kPopupOpen).size(), 1u);
  EXPECT_EQ(calls_to(kPopupOpen)[0].word[0], kMenuAt);
  EXPECT_EQ(menu().menu_type(), 12);
  EXPECT_EQ(menu().entry_count(), 3);
  EXPECT_EQ(menu().initial_index(), 0);
  // An entry's number is its inventory slot and not its item, which keeps the two 7s in slots 2
  // and 4 apart.
  const int32_t slots[] = {2, 3, 4};
  for (int n = 0; n < 3; ++n) {
    const int32_t item = keys[slots[n]];
    EXPECT_EQ(menu().entry_numbers(n), slots[n]) << n;
    EXPECT_EQ(menu().enabled(n), 1) << n;
    EXPECT_EQ(menu().name_msgs(n), 0x1000 + item) << n;
    EXPECT_EQ(menu().desc_msgs(n), 0x2000 + item) << n;
    EXPECT_EQ(menu().icon_scripts(n), static_cast<uint32_t>(0x3000 + item)) << n;
  }
  EXPECT_EQ(data::game_flags(rdram) & 0x40, 0x40u);
  EXPECT_EQ(recorded_addresses().front(), at::player_begin_input_lock);

  // A result of 0 means the player is still choosing. Choices count from 1, so 2 picks entry index
  // 1.
  menu().result() = 0;
  frames(3);  // nothing chosen yet
  EXPECT_TRUE(calls_to(kPopupHide).empty());
  menu().result() = 2;        // the second entry: slot 3
  stats().key_items(3) = 19;  // read when the outcome is written, not when it was chosen
  // The popup is hidden during these frames but not yet freed; freeing it and writing the outcome
  // both fall on the frame after.
  frames(14);
  EXPECT_EQ(calls_to(kPopupHide).size(), 1u);
  EXPECT_TRUE(calls_to(kPopupFree).empty());
  EXPECT_EQ(script.localWords(2), 0);
  frames(1);
  EXPECT_EQ(calls_to(kPopupFree).size(), 1u);
  // Word 0 gets the item and word 1 its slot. The item is 19 and not the 9 that was offered,
  // because the slot is read again at this point.
  EXPECT_EQ(script.localWords(0), 19);
  EXPECT_EQ(script.localWords(1), 3);
  EXPECT_EQ(script.localWords(2), 0);  // status 1: the step ended with the native
  frames(1);
  EXPECT_EQ(script.localWords(2), 1);
  // The end releases the locks and the flag.
  EXPECT_EQ(data::game_flags(rdram) & 0x40, 0u);
  EXPECT_EQ(calls_to(at::player_end_input_lock).size(), 1u);
  EXPECT_EQ(calls_to(at::partner_action_unlock).size(), 1u);
}

TEST_F(ItemChoiceTest, CancelledAndEmptyOffers) {
  for (int i = 0; i < 10; ++i)
    stats().items(i) = static_cast<int16_t>(i == 6 ? 40 : 0);
  name_items({40});
  {
    const ScriptInstance script = offer(kOfferCarriedItem, {40, 0});
    frames(1);
    EXPECT_EQ(menu().entry_count(), 1);
    EXPECT_EQ(menu().entry_numbers(0), 6);
    // 255 stands for a cancelled popup. The wait is as long as after a choice, but word 0 becomes
    // -1 and word 1 is left alone.
    menu().result() = 255;
    frames(15);
    EXPECT_EQ(script.localWords(0), -1);
    EXPECT_EQ(script.localWords(1), 99);  // as it was
  }
  // No accepted item: no popup, local word 0 := 0 at once, and the locks stay taken
  // until the end.
  for (const std::vector<int32_t>& list : {std::vector<int32_t>{41, 0}, std::vector<int32_t>{0, 40}}) {
    reset_game_state();
    // The log still holds the cancelled offer's calls, which would upset the checks for no popup
    // and exactly one action lock.
    recorded().clear();
    data::game_flags(rdram) = 0;
    const ScriptInstance script = offer(kOfferCarriedItem, list);
    // A nonzero start shows that the 0 read below was written by the native. In the second list
    // the leading 0 ends it at once, so item 40 is not offered although the player has it.
    script.localWords(0) = 5;
    frames(1);
    EXPECT_TRUE(calls_to(kPopupOpen).empty());
    EXPECT_EQ(script.localWords(0), 0);
    EXPECT_EQ(script.localWords(2), 0);  // status 1: the step ended with the native
    EXPECT_EQ(data::game_flags(rdram) & 0x40, 0x40u);
    EXPECT_EQ(calls_to(at::player_begin_action_lock).size(), 1u);
    frames(1);
    EXPECT_EQ(script.localWords(2), 1);
    EXPECT_EQ(data::game_flags(rdram) & 0x40, 0u);
  }
}

}  // namespace
}  // namespace inventory_natives_test
}  // namespace game::testing
