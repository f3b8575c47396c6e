// The player data record: the new game's values, the item, badge and stored-item lists
// and the counters, over tables of adds, removes, full and empty cases.

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "boot_core_testing/game_data.h"
#include "data/game_data.h"
#include "data/player_data.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"
#include "player_data/player_data_reset.h"
#include "player_data/player_stats.h"

namespace game {
namespace inventory_test {
namespace {

// Checks the new game reset, the item, badge, key item and stored item lists and the clamped
// counters on the player record in guest memory. The set-up runs the reset over a filled record
// and then gives these five ids their type flags in the item table, because the add and locate
// routines choose a list by type and not by id. The tests then write lists or counters directly,
// call one routine and compare both its answer and the record.
constexpr int16_t kBadge = 0x100, kKeyItem = 0x50, kItemA = 0x80, kItemB = 0x81, kItemC = 0x82;

class Inventory : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    // The fill has to come before the reset: a byte the reset skips then shows up as 0xA5 instead
    // of passing for a cleared one.
    for (uint32_t i = 0; i < PlayerStatsRecord::kSize; i += 4)
      guest::store<uint32_t>(rdram, player_stats.address + i, 0xA5A5A5A5u);
    player_data_reset(rdram);
    type(kBadge, kItemTypeBadge);
    type(kKeyItem, kItemTypeKey);
    for (const int16_t item : {kItemA, kItemB, kItemC})
      type(item, 0);
  }
  void type(int16_t item, uint16_t flags) {
    guest::store<uint16_t>(rdram, data::kItemTable + kItemRecordSize * static_cast<uint32_t>(item) + kItemTypeFlags,
                           flags);
  }
  std::array<int16_t, 10> items() const {
    std::array<int16_t, 10> list{};
    for (int32_t i = 0; i < 10; ++i)
      list[static_cast<size_t>(i)] = player_stats(rdram).items(i);
    return list;
  }
  void set_items(const std::array<int16_t, 10>& list) {
    for (int32_t i = 0; i < 10; ++i)
      player_stats(rdram).items(i) = list[static_cast<size_t>(i)];
  }
};

TEST_F(Inventory, ANewGameHasItsValuesAndEveryOtherByteIsCleared) {
  const PlayerStatsRecord stats = player_stats(rdram);
  // Written apart from the reset: every named value, all else 0 up to +0x33E.
  struct Value {
    uint32_t offset;
    int32_t size;
    int32_t value;
  };
  const Value values[] = {{0x001, 1, -1}, {0x002, 1, 10}, {0x003, 1, 10}, {0x004, 1, 10}, {0x005, 1, 5},
                          {0x006, 1, 5},  {0x007, 1, 5},  {0x008, 1, 3},  {0x009, 1, 1},  {0x28C, 2, -1}};
  std::vector<int32_t> expected(0x33E, 0);
  for (const Value& v : values) {
    // Guest memory is big-endian, so the highest byte comes first: a value of size 2 is shifted by
    // 8 for its first byte and by 0 for its second.
    for (int32_t b = 0; b < v.size; ++b)
      expected[v.offset + static_cast<uint32_t>(b)] =
          static_cast<uint8_t>(static_cast<uint32_t>(v.value) >> (8 * (v.size - 1 - b)));
  }
  // Bytes the record gives no value to and the reset leaves as they were.
  const std::vector<uint32_t> untouched = {0x00B, 0x013, 0x28B, 0x28F, 0x293, 0x2BA, 0x2BB, 0x324, 0x325, 0x326, 0x327};
  for (uint32_t offset = 0; offset < 0x33E; ++offset) {
    if (std::find(untouched.begin(), untouched.end(), offset) != untouched.end())
      continue;
    EXPECT_EQ(guest::load<uint8_t>(rdram, stats.address() + offset), expected[offset]) << std::hex << offset;
  }
  EXPECT_EQ(player_data_ptr(rdram), player_stats.address);
}

TEST_F(Inventory, TheItemListCompactsTowardItsEndAndTakesNewItemsFirst) {
  set_items({kItemA, 0, kItemB, 0, 0, 0, 0, 0, 0, 0});
  player_item_list_compact(rdram);
  // Compaction keeps the order of the items and gathers the empty slots at the front, which is
  // where an add looks first.
  EXPECT_EQ(items(), (std::array<int16_t, 10>{0, 0, 0, 0, 0, 0, 0, 0, kItemA, kItemB}));
  EXPECT_EQ(player_item_list_add(rdram, kItemC), 0);
  EXPECT_EQ(items(), (std::array<int16_t, 10>{kItemC, 0, 0, 0, 0, 0, 0, 0, kItemA, kItemB}));
  player_item_list_compact(rdram);
  EXPECT_EQ(items(), (std::array<int16_t, 10>{0, 0, 0, 0, 0, 0, 0, kItemC, kItemA, kItemB}));
  EXPECT_EQ(player_count_item_slots_used(rdram), 3);
  EXPECT_EQ(player_count_item_slots_free(rdram), 7);
  set_items({kItemA, kItemB, kItemC, kItemA, kItemB, kItemC, kItemA, kItemB, kItemC, kItemA});
  EXPECT_EQ(player_item_list_add(rdram, kItemB), -1) << "a full list";
  EXPECT_EQ(items(),
            (std::array<int16_t, 10>{kItemA, kItemB, kItemC, kItemA, kItemB, kItemC, kItemA, kItemB, kItemC, kItemA}));
  EXPECT_EQ(player_count_item_slots_free(rdram), 0);
  // Removing slot 1 takes out the first kItemB and then compacts: the kItemA of slot 0 moves to
  // slot 1 and slot 0 becomes the gap.
  data::used_item_index(rdram) = 1;
  player_remove_used_item(rdram);
  EXPECT_EQ(items(),
            (std::array<int16_t, 10>{0, kItemA, kItemC, kItemA, kItemB, kItemC, kItemA, kItemB, kItemC, kItemA}));
  // The list has ten slots, 0 to 9, so 10 is the first index outside it.
  data::used_item_index(rdram) = 10;
  player_remove_used_item(rdram);
  EXPECT_EQ(player_count_item_slots_used(rdram), 9) << "an index past the list removes nothing";
}

TEST_F(Inventory, BadgesKeyItemsAndStoredItemsGoToTheirOwnLists) {
  const PlayerStatsRecord stats = player_stats(rdram);
  EXPECT_EQ(player_add_item_or_badge(rdram, kBadge), 0);
  EXPECT_EQ(player_add_item_or_badge(rdram, kBadge), 1);
  EXPECT_EQ(stats.badges(1), kBadge);
  EXPECT_EQ(player_count_item_slots_used(rdram), 0);
  for (int32_t i = 0; i < 128; ++i)
    stats.badges(i) = kBadge;
  EXPECT_EQ(player_add_item_or_badge(rdram, kBadge), 0) << "a full badge list answers 0 too";
  EXPECT_EQ(player_add_item_or_badge(rdram, kItemA), 0) << "items go through the item list";
  EXPECT_EQ(stats.items(0), kItemA);
  stats.key_items(3) = kKeyItem;
  // The same id is planted in the item list at 5, so an answer of 3 proves which list was
  // searched.
  stats.items(5) = kKeyItem;
  EXPECT_EQ(player_locate_item(rdram, kKeyItem), 3) << "key items are found among the key items only";
  stats.key_items(4) = kItemB;
  EXPECT_EQ(player_locate_item(rdram, kItemB), -1) << "and the others among the items only";
  EXPECT_EQ(player_locate_item(rdram, kItemA), 0);
  // Each add answers the slot it filled, so the 32 slots fill in order from 0 and the next add
  // gets -1.
  for (int32_t i = 0; i < 32; ++i)
    EXPECT_EQ(player_stored_item_list_add(rdram, kItemC), i);
  EXPECT_EQ(player_stored_item_list_add(rdram, kItemC), -1);
}

TEST_F(Inventory, TheCountersClampAndCount) {
  const PlayerStatsRecord stats = player_stats(rdram);
  struct Coins {
    int16_t coins;
    int32_t total, delta;
    int16_t coins_after;
    int32_t total_after;
  };
  // The balance is held to 0 to 999, while the total takes the full positive amount up to 99999:
  // adding 2000 to nothing gives 999 and 2000. Spending leaves the total alone, as the 7 in the
  // last case shows.
  for (const Coins c : {Coins{3, 0, -5, 0, 0}, Coins{0, 0, 2000, 999, 2000}, Coins{10, 99990, 20, 30, 99999},
                        Coins{998, 5, 1, 999, 6}, Coins{500, 7, -100, 400, 7}}) {
    stats.coins() = c.coins;
    stats.coins_total() = c.total;
    EXPECT_EQ(player_coins_add(rdram, c.delta), c.coins_after);
    EXPECT_EQ(stats.coins_total(), c.total_after);
  }
  struct Points {
    int8_t points;
    int32_t delta, after;
  };
  for (const Points c : {Points{0, 150, 100}, Points{50, -150, 0}, Points{99, 1, 100}, Points{10, -3, 7}}) {
    stats.star_points() = c.points;
    EXPECT_EQ(player_star_points_add(rdram, c.delta), c.after);
  }
  struct Restore {
    int8_t value, maximum;
    int32_t amount;
    int8_t value_after, maximum_after;
  };
  // Negative amounts are commands: -1 fills to the maximum, -2 raises the maximum by one and
  // fills, and -3 changes nothing here. Other amounts are added and cut to the maximum, so even 0
  // brings 25 down to 20.
  for (const Restore c : {Restore{5, 20, -2, 21, 21}, Restore{5, 20, -1, 20, 20}, Restore{5, 20, 3, 8, 20},
                          Restore{18, 20, 5, 20, 20}, Restore{25, 20, 0, 20, 20}, Restore{5, 20, -3, 5, 20}}) {
    stats.hp() = c.value;
    stats.max_hp() = c.maximum;
    const int32_t result = player_restore_hp(rdram, c.amount);
    EXPECT_EQ(stats.hp(), c.value_after) << c.amount;
    EXPECT_EQ(stats.max_hp(), c.maximum_after) << c.amount;
    EXPECT_EQ(result, c.amount == -2 ? c.maximum_after : c.value_after);
    stats.fp() = c.value;
    stats.max_fp() = c.maximum;
    player_restore_fp(rdram, c.amount);
    EXPECT_EQ(stats.fp(), c.value_after);
  }
  stats.hp() = 4;
  stats.max_hp() = 4;
  EXPECT_EQ(player_hp_is_full(rdram), 1);
  stats.hp() = 3;
  EXPECT_EQ(player_hp_is_full(rdram), 0);
  // The bar count is the high byte of the star power halfword: 2 bars read as 0x200, and one more
  // gives 0x300.
  player_star_power_bars_set(rdram, 2);
  EXPECT_EQ(stats.star_power(), 0x200);
  player_star_power_bar_add(rdram);
  EXPECT_EQ(stats.star_power_bars(), 3);
  EXPECT_EQ(stats.star_power(), 0x300);
  player_star_power_bars_set(rdram, 0x80);
  EXPECT_EQ(stats.star_power(), static_cast<int16_t>(0x8000)) << "the byte shifted, as a signed halfword";
  stats.spend_counter() = 120;
  // 120 + 10 is 130, which a signed byte holds as 130 - 256 = -126.
  EXPECT_EQ(player_spend_counter_add(rdram, 10), -126) << "no limit: the byte wraps";
}

}  // namespace
}  // namespace inventory_test
}  // namespace game
