// The item potency readers and the HP and FP items, from tables worked out by the
// rules: which potencies count as hurting in each overlay, and the caps on HP and FP.

#include <gtest/gtest.h>

#include "battle_unique/item_values.h"
#include "calls/battle_unique.h"
#include "game_data/item_table.h"
#include "game_data/player_stats.h"
#include "move_overlay_fixture.h"

namespace game {
namespace item_values_test {
namespace {

using namespace testing;

class ItemValues : public MoveOverlayTest {};

TEST_F(ItemValues, PotencyReadersFillTheLocalsAndTellWhetherTheItemHurts) {
  struct Case {
    int8_t hp, fp;
    uint16_t type;
    int32_t hurts229, hurts, kind259;
  };
  const Case cases[] = {
      {1, 0, 0, 1, 0, 0},        // exactly 1 HP: hurting for section 229 only
      {2, 5, 0x100, 0, 0, 1},    // healing, kind flag
      {-3, 0, 0x101, 0, 1, 1},   // negative HP
      {0, -2, 0, 0, 1, 0},       // no HP, negative FP
      {0, 0, 0, 0, 0, 0},        // nothing
      {5, -2, 0xFEFF, 0, 0, 0},  // positive HP, negative FP; every flag but the kind's
  };
  constexpr int32_t kItem = 0x55;
  for (const Case& c : cases) {
    const ItemRecord item = item_record(rdram, kItem);
    item.hp_value() = c.hp;
    item.fp_value() = c.fp;
    item.type_flags() = c.type;
    const auto run = [&](guest::SectionNumber section, const auto& function) {
      load(section);
      for (int32_t i = 0; i < 16; ++i)
        script().localWords(i) = 99;
      args({local_word(2)});
      script().localWords(2) = kItem;
      EXPECT_EQ(call_script(function, true), kScriptDoneGoOn);
      EXPECT_EQ(script().localWords(11), c.hp);
      EXPECT_EQ(script().localWords(12), c.fp);
    };
    run(kItemOverlay229, call::battle_move_s229_ReadItemPotency);
    EXPECT_EQ(script().localWords(15), c.hurts229) << int{c.hp} << " " << int{c.fp};
    EXPECT_EQ(script().localWords(13), 99);
    run(kItemOverlay255, call::battle_move_s255_ReadItemPotency);
    EXPECT_EQ(script().localWords(15), c.hurts) << int{c.hp} << " " << int{c.fp};
    EXPECT_EQ(script().localWords(13), 99);
    run(kItemOverlay259, call::battle_move_s259_ReadItemPotency);
    EXPECT_EQ(script().localWords(15), c.hurts) << int{c.hp} << " " << int{c.fp};
    EXPECT_EQ(script().localWords(13), c.kind259) << c.type;
  }
}

TEST_F(ItemValues, AddOneHpStopsAtTheMaximum) {
  load(kItemOverlay237);
  struct Case {
    int8_t hp, max, want;
  };
  // At 127 the byte wraps to -128, which no maximum is below.
  for (const Case c : {Case{5, 10, 6}, {10, 10, 10}, {12, 10, 10}, {0, 1, 1}, {127, 127, -128}}) {
    player_stats(rdram).hp() = c.hp;
    player_stats(rdram).max_hp() = c.max;
    EXPECT_EQ(call_script(call::battle_move_s237_AddOneHp, true), kScriptDoneGoOn);
    EXPECT_EQ(player_stats(rdram).hp(), c.want) << int{c.hp} << "/" << int{c.max};
  }
}

TEST_F(ItemValues, RestoreFpFromItemAddsItem204sValueUpToTheMaximum) {
  load(kItemOverlay257);
  item_record(rdram, 204).hp_value() = 5;
  item_record(rdram, 204).fp_value() = -3;
  struct Case {
    int8_t fp, max, want;
  };
  for (const Case c : {Case{3, 10, 8}, {8, 10, 10}, {10, 10, 10}, {0, 5, 5}}) {
    player_stats(rdram).fp() = c.fp;
    player_stats(rdram).max_fp() = c.max;
    script().localWords(3) = 0;
    EXPECT_EQ(call_script(call::battle_move_s257_RestoreFpFromItem, true), kScriptDoneGoOn);
    EXPECT_EQ(player_stats(rdram).fp(), c.want) << int{c.fp} << "/" << int{c.max};
    EXPECT_EQ(script().localWords(3), -3);
  }
}

}  // namespace
}  // namespace item_values_test
}  // namespace game
