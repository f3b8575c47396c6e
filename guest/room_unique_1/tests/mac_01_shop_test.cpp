// Room mac_01's shop with its section resident: the display slots' item entities hidden,
// shown and moved, and the special offers rolled from the candidates, saved, rebuilt and
// sold. Stand-ins answer the heap, the random draws, the item entities and the script
// variables.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "calls/room_unique_1.h"
#include "game_data/game_status.h"
#include "game_data/item_table.h"
#include "room_test.h"
#include "room_unique_1/mac_01.h"
#include "script_api/shops.h"

namespace game {
namespace mac_01_shop_test {
namespace {

using guest::addr_t;
using testing::room_var;
using testing::save_byte;
using testing::save_flag;
using testing::script_words;

// The two lists sit 0x100 bytes apart, far more than the 48 and 12 bytes the roll asks for, so
// neither can run into the other.
constexpr addr_t kStatus = 0x80322000, kMarkers = 0x80323000, kOffers = 0x80330000, kSold = 0x80330100;
// Slot i shows entity 7 + i, so a logged entity number tells which slot was touched: 8 is slot 1.
constexpr int32_t kEntities[] = {7, 8, 9};

struct Shop {
  std::vector<std::string> calls;
  std::deque<int32_t> draws;         // what random_number answers, in order
  std::vector<int32_t> draw_limits;  // the n of each draw
  int allocations = 0;
};
Shop shop;

// Answers by call order, not by size: the first request gets the offer list's address and later
// ones the sold-flag list's. A roll that asked for the two in the other order would fail the tests
// that read the lists. Setting shop back to Shop{} restarts the count.
addr_t alloc(guest::Rdram, uint32_t size) {
  shop.calls.push_back("alloc " + std::to_string(size));
  return shop.allocations++ == 0 ? kOffers : kSold;
}
// Answers are taken from the queue without being checked against n, so a test must queue exactly
// one in-range value for each draw it expects; the queue must not be empty when a draw comes.
int32_t draw(guest::Rdram, int32_t n) {
  shop.draw_limits.push_back(n);
  const int32_t v = shop.draws.front();
  shop.draws.pop_front();
  return v;
}
void add_flags(guest::Rdram, int32_t entity, uint32_t bits) {
  shop.calls.push_back("hide " + std::to_string(entity) + " " + std::to_string(bits));
}
void clear_flags(guest::Rdram, int32_t entity, uint32_t bits) {
  shop.calls.push_back("show " + std::to_string(entity) + " " + std::to_string(bits));
}
void move_to(guest::Rdram, int32_t entity, float x, float y, float z) {
  shop.calls.push_back("move " + std::to_string(entity) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                       std::to_string(z));
}

class Mac01Shop : public testing::RoomTest {
 protected:
  void SetUp() override {
    RoomTest::SetUp();
    enter_room(kMac01Section.value);
    shop = Shop{};
    game_status.pointer(rdram) = kStatus;
    game_status(rdram).shop_markers() = kMarkers;
    for (uint32_t i = 0; i < 3; ++i)
      ShopMarker(rdram, kMarkers + ShopMarker::kSize * i).itemEntity() = kEntities[i];
    // Candidate k: item 0x80 + k, value word 1000 + k; the item's coin halfword 10 + k.
    for (int32_t k = 0; k < kOfferCandidates; ++k) {
      offer_candidate(rdram, k).item() = 0x80 + k;
      // No expected offer contains -1, so a roll that copied this word in place of the value word
      // would be noticed.
      offer_candidate(rdram, k).unused() = -1;
      offer_candidate(rdram, k).value() = 1000 + k;
      // The coin value is planted in the item table, not in the candidate, and each field has its
      // own base. Candidate 5 must therefore come out as {0x85, 15, 1005}, which shows where each
      // part of an offer was read.
      item_record(rdram, 0x80 + k).coin_value() = static_cast<int16_t>(10 + k);
    }
    fresh_roll();
    using recomp::overlays::replace_function;
    replace_function(call::game_alloc.address, &guest::entry<&alloc>);
    replace_function(call::random_number.address, &guest::entry<&draw>);
    replace_function(call::item_entity_add_flags.address, &guest::entry<&add_flags>);
    replace_function(call::item_entity_clear_flags.address, &guest::entry<&clear_flags>);
    replace_function(call::item_entity_move_to.address, &guest::entry<&move_to>);
  }
  // The lists' memory filled with a pattern, no variable set, no call made yet.
  void fresh_roll() {
    // Covers both lists and one word beyond the 12-byte sold list. As the pattern is not zero, a
    // zero found later as an end mark or an empty sold word must have been written by the function
    // under test.
    for (addr_t a = kOffers; a < kSold + 16; a += 4)
      guest::store<uint32_t>(rdram, a, 0xDEADBEEF);
    script_words = testing::ScriptWords{};
    shop = Shop{};
    // The roll leaves 0 here after drawing and 1 after rebuilding, so -1 makes either answer
    // visible as a real write.
    script.localWords(3) = -1;
  }
  // A candidate qualifies when its flag, 133 + k, is exactly 1. The flags add up over calls until
  // fresh_roll clears the script variables.
  void allow(std::initializer_list<int32_t> candidates) {
    for (const int32_t k : candidates)
      script_words.values[save_flag(133 + k)] = 1;
  }
  // Offer j as {item, coin value, value word}; the sold-flag word j.
  std::vector<int32_t> offer(uint32_t j) const {
    const SpecialOfferEntry e(rdram, kOffers + SpecialOfferEntry::kSize * j);
    return {e.item(), e.coin_value(), e.value()};
  }
  int32_t sold_word(uint32_t j) const { return guest::load<int32_t>(rdram, kSold + 4 * j); }
};

// Five candidates are allowed, one of them is sold, and one more has a flag of the wrong value, so
// four remain for three draws. Each draw removes its candidate from the list, which is why an
// offer cannot appear twice.
TEST_F(Mac01Shop, ARollDrawsThreeOffersFromTheQualifyingCandidatesAndSavesThem) {
  allow({2, 5, 9, 14, 6});
  script_words.values[save_flag(1664 + 6)] = 1;  // sold: out of the roll
  script_words.values[save_flag(133 + 11)] = 2;  // not exactly 1: out of the roll
  // The list is 2, 5, 9, 14. Draw 1 of 0..3 takes 5 (list 2, 9, 14), draw 2 of 0..2 takes
  // 14 (list 2, 9), draw 0 of 0..1 takes 2.
  shop.draws = {1, 2, 0};
  EXPECT_EQ(run_native(call::mac_01_RollSpecialOffers.address), 2);
  // The limit is the highest index allowed, one less than the candidates left: four candidates
  // give 3, then 2, then 1.
  EXPECT_EQ(shop.draw_limits, (std::vector<int32_t>{3, 2, 1}));
  EXPECT_EQ(offer(0), (std::vector<int32_t>{0x85, 15, 1005}));
  EXPECT_EQ(offer(1), (std::vector<int32_t>{0x8E, 24, 1014}));
  EXPECT_EQ(offer(2), (std::vector<int32_t>{0x82, 12, 1002}));
  EXPECT_EQ(offer(3)[0], 0);  // the list's end
  // A sold word is not a state but the script variable word of the candidate's sold flag, save
  // flag 1664 + k. With 0xF8406200 for candidate 0, candidate 5 gives 0xF8406205 and candidate 14
  // gives 0xF840620E.
  EXPECT_EQ(sold_word(0), static_cast<int32_t>(0xF8406205));
  EXPECT_EQ(sold_word(1), static_cast<int32_t>(0xF840620E));
  EXPECT_EQ(sold_word(2), static_cast<int32_t>(0xF8406202));
  // Save bytes 41 to 43 receive candidate numbers rather than item ids, byte 44 the count, and
  // flag 263 marks the roll as done. The comparison is ordered, so the flag has to be the last
  // store.
  EXPECT_EQ(script_words.stores, (std::vector<std::pair<int32_t, int32_t>>{{static_cast<int32_t>(0xF5DE01A9), 5},
                                                                           {static_cast<int32_t>(0xF5DE01AA), 14},
                                                                           {static_cast<int32_t>(0xF5DE01AB), 2},
                                                                           {static_cast<int32_t>(0xF5DE01AC), 3},
                                                                           {static_cast<int32_t>(0xF8405C87), 1}}));
  for (const addr_t by : script_words.store_scripts)
    EXPECT_EQ(by, testing::kTestScript);
  // The script gets back the count, the sold list, the offer list, and 0 for a roll made just now.
  EXPECT_EQ(script.localWords(0), 3);
  EXPECT_EQ(script.localWords(1), static_cast<int32_t>(kSold));
  EXPECT_EQ(script.localWords(2), static_cast<int32_t>(kOffers));
  EXPECT_EQ(script.localWords(3), 0);
  EXPECT_EQ(shop.calls, (std::vector<std::string>{"alloc 48", "alloc 12"}));
}

TEST_F(Mac01Shop, FewerCandidatesThanThreeEndTheRollEarly) {
  struct Case {
    std::vector<int32_t> allowed;
    std::deque<int32_t> draws;
    std::vector<int32_t> limits, items;
  };
  // In the last case draw 1 of 0..1 takes candidate 4, then draw 0 of 0..0 takes 3. A lone
  // candidate still costs a draw, with limit 0, while an empty list makes none.
  const Case cases[] = {
      {{}, {}, {}, {}},
      {{12}, {0}, {0}, {0x8C}},
      {{3, 4}, {1, 0}, {1, 0}, {0x84, 0x83}},
  };
  for (const Case& c : cases) {
    // Clears the flags of the case before and restarts the allocation count, so the offers land at
    // kOffers again. The draws must be queued after this, since it also empties the queue.
    fresh_roll();
    for (const int32_t k : c.allowed)
      allow({k});
    shop.draws = c.draws;
    EXPECT_EQ(run_native(call::mac_01_RollSpecialOffers.address), 2);
    EXPECT_EQ(shop.draw_limits, c.limits);
    const auto n = static_cast<uint32_t>(c.items.size());
    EXPECT_EQ(script.localWords(0), static_cast<int32_t>(n));
    for (uint32_t j = 0; j < n; ++j)
      EXPECT_EQ(offer(j)[0], c.items[j]);
    // All unused entries up to the fourth must have item 0, not just the first one after the
    // offers.
    for (uint32_t j = n; j < 4; ++j)
      EXPECT_EQ(offer(j)[0], 0) << n;
    for (uint32_t j = n; j < 3; ++j)
      EXPECT_EQ(sold_word(j), 0) << n;
    EXPECT_EQ(script_words.values[save_byte(44)], static_cast<int32_t>(n));
    // Set even when nothing qualified, so an empty roll also counts as done.
    EXPECT_EQ(script_words.values[save_flag(263)], 1);
    EXPECT_EQ(script.localWords(3), 0);
  }
}

TEST_F(Mac01Shop, OnceRolledTheOffersAreRebuiltFromTheSaveBytes) {
  script_words.values[save_flag(263)] = 1;
  script_words.values[save_byte(44)] = 2;
  script_words.values[save_byte(41)] = 7;
  // Candidate 0 is a valid saved choice; only the count in byte 44 tells how many bytes are in
  // use.
  script_words.values[save_byte(42)] = 0;
  script_words.values[save_byte(43)] = 3;  // beyond the count: not read
  // None of these is a saved candidate, and the saved 7 and 0 are not allowed. The rebuild must
  // trust the save bytes and not test the flags again.
  allow({1, 2, 3});
  EXPECT_EQ(run_native(call::mac_01_RollSpecialOffers.address), 2);
  EXPECT_TRUE(shop.draw_limits.empty());
  EXPECT_TRUE(script_words.stores.empty());
  EXPECT_EQ(offer(0), (std::vector<int32_t>{0x87, 17, 1007}));
  EXPECT_EQ(offer(1), (std::vector<int32_t>{0x80, 10, 1000}));
  EXPECT_EQ(offer(2)[0], 0);
  EXPECT_EQ(sold_word(0), static_cast<int32_t>(0xF8406207));
  EXPECT_EQ(sold_word(1), static_cast<int32_t>(0xF8406200));
  EXPECT_EQ(sold_word(2), 0);
  EXPECT_EQ(script.localWords(0), 2);
  EXPECT_EQ(script.localWords(3), 1);
}

TEST_F(Mac01Shop, SellingAnOfferHidesItsSlotAndSetsItsSoldFlag) {
  // The second sold word names the sold flag of candidate 11 (1664 + 11), so offer number and
  // candidate number differ and cannot be mixed up unnoticed.
  guest::store<int32_t>(rdram, kSold + 4, static_cast<int32_t>(0xF840620B));
  // The sale finds the sold list through room variable 2, not through the local words the roll
  // filled.
  script_words.values[room_var(2)] = static_cast<int32_t>(kSold);
  // One index serves twice: it picks slot 1, whose entity is 8, and the sold word at kSold + 4.
  args({1});
  EXPECT_EQ(run_native(call::mac_01_MarkOfferSold.address), 2);
  EXPECT_EQ(shop.calls, (std::vector<std::string>{"hide 8 64"}));
  EXPECT_EQ(script_words.stores, (std::vector<std::pair<int32_t, int32_t>>{{static_cast<int32_t>(0xF840620B), 1}}));
  EXPECT_EQ(script_words.store_scripts, (std::vector<addr_t>{0}));  // no script
}

// Three sold flags leave 16 - 3 = 13. No candidate is allowed here, so the count depends on the
// sold flags alone.
TEST_F(Mac01Shop, UnsoldOffersAreCountedOverAllSixteenCandidates) {
  for (const int32_t k : {0, 9, 15})
    script_words.values[save_flag(1664 + k)] = 1;
  EXPECT_EQ(run_native(call::mac_01_CountUnsoldOffers.address), 2);
  EXPECT_EQ(script.localWords(0), 13);
}

TEST_F(Mac01Shop, TheSlotsAreHiddenShownAndMovedExceptThoseTheirFlagsKeep) {
  script_words.values[save_flag(261)] = 1;  // slot 1 is left alone
  EXPECT_EQ(run_native(call::mac_01_ShowRemainingShopItems.address), 2);
  EXPECT_EQ(run_native(call::mac_01_HideRemainingShopItems_80244D68.address), 2);
  EXPECT_EQ(run_native(call::mac_01_HideRemainingShopItems_802463E0.address), 2);
  args({2});
  EXPECT_EQ(run_native(call::mac_01_HideShopItem.address), 2);
  // Whole-number coordinates x, y and z are read from the local words. The logged move has z 36,
  // so the item is placed 6 above the given 30.
  script.localWords(0) = 10;
  script.localWords(1) = -20;
  script.localWords(2) = 30;
  args({0});
  EXPECT_EQ(run_native(call::mac_01_MoveShopItem.address), 2);
  EXPECT_EQ(run_native(call::mac_01_DoNothing.address), 2);
  // The three calls for all slots log entities 7 and 9 but never 8. Then come the single hide of
  // slot 2 and the move of slot 0; DoNothing adds no line.
  EXPECT_EQ(shop.calls, (std::vector<std::string>{"show 7 64", "show 9 64", "hide 7 64", "hide 9 64", "hide 7 64",
                                                  "hide 9 64", "hide 9 64", "move 7 10.000000 -20.000000 36.000000"}));
}

}  // namespace
}  // namespace mac_01_shop_test
}  // namespace game
