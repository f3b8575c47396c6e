// The player's counter routines over tables of adds and bounds, each compared with a
// plain model of its rule.

#include <gtest/gtest.h>

#include <algorithm>

#include "boot_core_testing/game_data.h"
#include "calls/player_data.h"
#include "game_data/player_stats.h"
#include "game_data/status_bar.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace player_counters_test {
namespace {

// Runs the player's counter routines against emulated memory and checks both what they return and
// what they leave there. Each test stores its inputs as raw bytes at offsets from these two base
// addresses, makes the call and loads the result back the same way, so a wrong offset, width or
// sign in a routine shows. The rows of a table share that memory, so each row stores its own
// starting values first.
constexpr guest::addr_t kStats = 0x8010F290, kBar = 0x8010EF58;

class PlayerCountersTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    test_data::install_game_status(rdram);
  }
};

TEST_F(PlayerCountersTest, CollectiblesStayWithinTheirBoundsAndOnlyGainsCountIntoTheTotal) {
  struct Case {
    uint8_t counter;
    uint16_t total;
    int32_t amount;
  } cases[] = {{10, 0, 300},     {20, 7, -50}, {0, 0, 222}, {221, 5, 1},   {222, 5, 1},
               {100, 65530, 10}, {5, 0, -5},   {5, 9, 0},   {200, 0, -300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    guest::store<uint8_t>(rdram, kStats + 0x0F, c.counter);
    guest::store<uint16_t>(rdram, kStats + 0x32C, c.total);
    const int32_t expected = std::clamp<int32_t>(c.counter + c.amount, 0, 222);
    EXPECT_EQ(call::player_collectibles_add(rdram, c.amount), expected);
    EXPECT_EQ(guest::load<uint8_t>(rdram, kStats + 0x0F), expected);
    // The total takes the whole amount asked for, even what the clamp cut off: 222 plus 1 stays at
    // 222, yet the total goes from 5 to 6. It wraps at 16 bits, so 65530 plus 10 gives 4.
    const uint16_t total = c.amount > 0 ? static_cast<uint16_t>(c.total + c.amount) : c.total;
    EXPECT_EQ(guest::load<uint16_t>(rdram, kStats + 0x32C), total);
  }
}

TEST_F(PlayerCountersTest, StarPowerGainsStopAtTheBarsAndStartTheBarsFlash) {
  struct Case {
    int8_t bars;
    int16_t value;
    int32_t amount;
    // The ceiling is 256 per bar, so 2 bars stop 600 at 512. There is no floor at zero: 200 less
    // 300 is -100.
    int16_t expected;
  } cases[] = {{2, 0, 600, 512},     {3, 300, 100, 400}, {7, 1790, 10, 1792},
               {1, 200, -300, -100}, {0, 0, 50, 0},      {2, -40, 10, -30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    guest::store<int8_t>(rdram, kStats + 0x28E, c.bars);
    guest::store<int16_t>(rdram, kStats + 0x290, c.value);
    // Cleared for each row, so the 1 read back below comes from this call, even where 0 bars let
    // nothing be gained.
    guest::store<uint8_t>(rdram, kBar + 0x57, 0);
    call::player_gauge_add(rdram, c.amount);
    EXPECT_EQ(guest::load<int16_t>(rdram, kStats + 0x290), c.expected);
    EXPECT_EQ(guest::load<int16_t>(rdram, kBar + 0x48), c.expected);
    EXPECT_EQ(guest::load<int8_t>(rdram, kBar + 0x57), 1);
    EXPECT_EQ(guest::load<int8_t>(rdram, kBar + 0x58), 60);
    // Taken from the value before the add, and the division truncates toward zero: 300 gives 9,
    // -40 gives -1.
    EXPECT_EQ(guest::load<int8_t>(rdram, kBar + 0x59), static_cast<int8_t>(c.value / 32));
  }
}

TEST_F(PlayerCountersTest, LosingHpNeverGoesBelowOne) {
  struct Case {
    int8_t hp;
    int32_t amount;
    // A negative amount does not heal: 7 with -3 ends at 1.
    int8_t expected;
  } cases[] = {{0, 0, 1}, {7, -3, 1}, {4, 10, 1}, {10, 3, 7}, {10, 9, 1}, {10, 0, 10}, {5, 5, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    guest::store<int8_t>(rdram, kStats + 0x02, c.hp);
    call::player_lose_hp(rdram, c.amount);
    EXPECT_EQ(guest::load<int8_t>(rdram, kStats + 0x02), c.expected);
  }
}

TEST_F(PlayerCountersTest, TheSpendCounterTakesDownToZeroAndReadsSigned) {
  struct Case {
    uint8_t counter;
    int32_t amount;
    // The difference is narrowed to a signed byte before the floor at zero: 200 reads as -56 and
    // 127 plus 1 as -128, so both end at 0.
    int8_t expected;
  } cases[] = {{3, 5, 0}, {200, 0, 0}, {50, 20, 30}, {127, -1, 0}, {10, -5, 15}, {0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.amount);
    guest::store<uint8_t>(rdram, kStats + 0x0E, c.counter);
    EXPECT_EQ(call::player_special_count_sub(rdram, c.amount), c.expected);
    EXPECT_EQ(call::player_special_count_get(rdram), c.expected);
  }
  // Stored directly, a negative byte comes back as it is, since the getter has no floor.
  guest::store<uint8_t>(rdram, kStats + 0x0E, 0xF0);
  EXPECT_EQ(call::player_special_count_get(rdram), -16);
}

TEST_F(PlayerCountersTest, TheSecondItemListCountsEverySlotAndTheFpTestComparesSigned) {
  for (uint32_t i = 0; i < 32; ++i)
    guest::store<uint16_t>(rdram, kStats + 0x1C8 + 2 * i, 0);
  guest::store<uint16_t>(rdram, kStats + 0x1C8 + 2 * 5, 0x80);
  // The last of the 32 slots, so a count that stops early misses it.
  guest::store<uint16_t>(rdram, kStats + 0x1C8 + 2 * 31, 0x81);
  EXPECT_EQ(call::player_count_item_list2_used(rdram), 2);
  EXPECT_EQ(call::player_count_item_list2_free(rdram), 30);

  // The last pair tells the signs apart: as unsigned bytes, 255 against 127 would pass for full.
  const int8_t pairs[][3] = {{5, 5, 1}, {4, 5, 0}, {-1, -1, 1}, {-1, 127, 0}};
  for (const auto& p : pairs) {
    guest::store<int8_t>(rdram, kStats + 0x05, p[0]);
    guest::store<int8_t>(rdram, kStats + 0x06, p[1]);
    EXPECT_EQ(call::player_fp_is_full(rdram), p[2]);
  }
}

}  // namespace
}  // namespace player_counters_test
}  // namespace game
