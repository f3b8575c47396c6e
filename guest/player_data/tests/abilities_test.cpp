// The ability query: equipped badges counted by the move their item grants.

#include "data/game_data.h"
#include "player_data/abilities.h"

#include <gtest/gtest.h>

#include "boot_core/random.h"
#include "boot_core_testing/game_data.h"
#include "data/player_data.h"
#include "game_data/game_status.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "guest/testing/guest_test.h"

namespace game {
namespace abilities_test {
namespace {

// Checks the ability query and the refresh of maximum HP and FP against a player record filled by
// hand in guest memory. Equipping writes a move into the item's record and the item into a badge
// slot, so the code under test has to go from slot to item to move. The set-up zeroes all 64
// slots, the granted ability and the character flags, and the tests then change them step by step
// within one body.
class AbilitiesTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    load_section(guest::kSection1);
    status = test_data::install_game_status(rdram);
    status.character_flags() = 0;
    for (int32_t i = 0; i < 64; ++i)
      player_stats(rdram).equipped_badges(i) = 0;
    player_stats(rdram).ability_6_granted() = 0;
  }
  // Equips item `item`, which grants `move`.
  void equip(int32_t slot, int16_t item, uint8_t move) {
    guest::store<uint8_t>(rdram, data::kItemTable + kItemRecordSize * static_cast<uint32_t>(item) + kItemMoveId, move);
    player_stats(rdram).equipped_badges(slot) = item;
  }
  GameStatusRecord status{nullptr, 0};
};

TEST_F(AbilitiesTest, BadgesCountByTheirMoves) {
  EXPECT_EQ(is_ability_active(rdram, 4), 0);
  equip(0, 10, 0x52);
  equip(7, 11, 0x52);
  // A different move, so this badge counts for ability 3 and leaves the count of ability 4 at 2.
  equip(8, 12, 0x4D);
  EXPECT_EQ(is_ability_active(rdram, 4), 2) << "two badges of move 0x52";
  EXPECT_EQ(is_ability_active(rdram, 3), 1);
  EXPECT_EQ(is_ability_active(rdram, 45), 0);
  EXPECT_EQ(is_ability_active(rdram, 56), 0) << "past the abilities";
  EXPECT_EQ(is_ability_active(rdram, -1), 0);
  equip(9, 13, 0x00);
  EXPECT_EQ(is_ability_active(rdram, 1), 0) << "ability 1 is never active";
  // The two badges of move 0x52 are still equipped, so the 0 below comes from the flag and not
  // from empty slots.
  status.character_flags() = 1;
  EXPECT_EQ(is_ability_active(rdram, 4), 0) << "every ability off";
}

TEST_F(AbilitiesTest, TheGrantedAndTheRandomAbility) {
  player_stats(rdram).ability_6_granted() = 1;
  EXPECT_EQ(is_ability_active(rdram, 6), 64) << "granted: one for every slot";
  player_stats(rdram).ability_6_granted() = 0;
  EXPECT_EQ(is_ability_active(rdram, 6), 0);
  equip(0, 20, 0x56);
  EXPECT_EQ(is_ability_active(rdram, 15), 3);
  equip(1, 21, 0x54);
  equip(2, 22, 0x59);
  // Taking off the 0x56 badge leaves 0x54 and 0x59, so the 3 seen above can no longer be drawn.
  player_stats(rdram).equipped_badges(0) = 0;
  // The draw is random: twenty tries bound the result to 1 or 6 but do not demand that both turn
  // up.
  for (int i = 0; i < 20; ++i) {
    const int32_t drawn = is_ability_active(rdram, 15);
    EXPECT_TRUE(drawn == 1 || drawn == 6) << drawn;
  }
}

TEST_F(AbilitiesTest, TheBonusBadgesRaiseMaximumHpAndFpUpTo75) {
  struct Case {
    int8_t base_hp, hp;
    int32_t hp_badges;
    int8_t max_hp, hp_after;
    int8_t base_fp, fp;
    int32_t fp_badges;
    int8_t max_fp, fp_after;
  };
  const Case cases[] = {
      {10, 10, 0, 10, 10, 5, 5, 0, 5, 5},
      {10, 10, 2, 20, 10, 5, 1, 1, 10, 1},
      {20, 20, 0, 20, 20, 40, 40, 10, 75, 40},
      {60, 70, 4, 75, 70, 5, 9, 0, 5, 5},
  };
  // Each badge adds 5 and the sum stops at 75: 60 + 4 * 5 = 80 gives 75. Current points are only
  // lowered to a new maximum, as FP 9 falls to 5, and are not raised with it.
  for (const Case& c : cases) {
    for (int32_t i = 0; i < 64; ++i)
      player_stats(rdram).equipped_badges(i) = 0;
    int32_t slot = 0;
    for (int32_t i = 0; i < c.hp_badges; ++i)
      equip(slot++, 20, 0x52);
    for (int32_t i = 0; i < c.fp_badges; ++i)
      equip(slot++, 21, 0x5B);
    const PlayerStatsRecord stats = player_stats(rdram);
    stats.base_max_hp() = c.base_hp;
    stats.hp() = c.hp;
    stats.base_max_fp() = c.base_fp;
    stats.fp() = c.fp;
    player_refresh_max_hp_fp(rdram);
    EXPECT_EQ(stats.max_hp(), c.max_hp);
    EXPECT_EQ(stats.hp(), c.hp_after);
    EXPECT_EQ(stats.max_fp(), c.max_fp);
    EXPECT_EQ(stats.fp(), c.fp_after);
  }
  // The last case left four badges of move 0x52 on the player, and the partner's query does not
  // count them.
  EXPECT_EQ(partner_is_ability_active(rdram, 4), 0);
}

}  // namespace
}  // namespace abilities_test
}  // namespace game
