// The HP, FP, item and revival script functions run from scripts: the capped single
// points, the revival item's heal and removal, the return to the interrupted battle
// state with the danger marks of the low-HP abilities, the paid move's animations, and
// the coin bonus with its icon, by the item's value and the player's ability.

#include <vector>

#include "battle_actors/player_resource_natives.h"
#include "battle_native_fixture.h"
#include "calls/messages_items.h"
#include "game_data/battle_launch.h"
#include "game_data/item_table.h"
#include "game_data/player_stats.h"

namespace game::battle_testing {
namespace player_resource_natives_test {
namespace {

struct ResourceWorld {
  static inline std::vector<std::vector<int16_t>> lists_at_compact;
};

void stand_in_compact(guest::Rdram rdram) {
  std::vector<int16_t> items;
  // Copies the list as it is at the moment of the call and does not compact it, so a slot zeroed
  // just before stays visible as a gap.
  for (int32_t i = 0; i < kItemSlots; ++i)
    items.push_back(player_stats(rdram).items(i));
  ResourceWorld::lists_at_compact.push_back(items);
}

class PlayerResourceNativesTest : public BattleNativeTest {
 protected:
  void SetUp() override {
    BattleNativeTest::SetUp();
    ResourceWorld::lists_at_compact.clear();
    stand_in(call::player_item_list_compact.address, guest::entry<&stand_in_compact>);
    stand_in(call::deduct_move_fp_cost.address, record_only<call::deduct_move_fp_cost.address>);
    stand_in(call::change_actor_part_anim.address, record_only<call::change_actor_part_anim.address>);
    stand_in(call::make_item_entity.address, record_only<call::make_item_entity.address>);
    stand_in(call::player_coins_add.address, record_only<call::player_coins_add.address>);
    // The slots start empty, so a list holds just what a test puts in it.
    for (int32_t i = 0; i < kItemSlots; ++i)
      stats().items(i) = 0;
  }
  PlayerStatsRecord stats() { return player_stats(rdram); }
};

TEST_F(PlayerResourceNativesTest, SinglePointsStopAtTheMaximum) {
  const struct {
    int8_t value, maximum, expected;
  } cases[] = {{4, 10, 5}, {9, 10, 10}, {10, 10, 10}, {12, 10, 10}, {0, 1, 1}, {-5, 10, -4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.value} << " of " << int{c.maximum});
    stats().hp() = c.value;
    stats().max_hp() = c.maximum;
    stats().fp() = 3;
    stats().max_fp() = 3;
    EXPECT_TRUE(passed(run_once(call::AddOnePlayerHp.address)));
    EXPECT_EQ(stats().hp(), c.expected);
    EXPECT_EQ(stats().fp(), 3);
    stats().fp() = c.value;
    stats().max_fp() = c.maximum;
    EXPECT_TRUE(passed(run_once(call::AddOnePlayerFp.address)));
    EXPECT_EQ(stats().fp(), c.expected);
    EXPECT_EQ(stats().hp(), c.expected);  // from the first call
  }
}

TEST_F(PlayerResourceNativesTest, RevivalHealsByTheItemsValueAndGivesUpOneRevivalItem) {
  item_record(rdram, kReviveItem).type_flags() = 0;
  item_record(rdram, kReviveItem).hp_value() = 10;
  // In the first case 0x95 is held twice and the first one is zeroed, while the second stays. In
  // the second case 3 + 10 = 13 is cut to the maximum of 8. In the third the player is healed by
  // 10 although no revival item is held, and the list is neither changed nor compacted.
  const struct {
    const char* name;
    int8_t hp, max_hp, expected_hp;
    std::vector<int16_t> items, at_compact;  // empty: no compaction
  } cases[] = {
      {"room for the whole gain", 0, 20, 10, {0x80, 0x95, 0x81, 0x95}, {0x80, 0, 0x81, 0x95}},
      {"more than the missing HP", 3, 8, 8, {0x95}, {0}},
      {"none held", 0, 20, 10, {0x80, 0x81}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResourceWorld::lists_at_compact.clear();
    for (int32_t i = 0; i < kItemSlots; ++i)
      stats().items(i) = i < static_cast<int32_t>(c.items.size()) ? c.items[static_cast<size_t>(i)] : 0;
    stats().hp() = c.hp;
    stats().max_hp() = c.max_hp;
    const ScriptInstance script = run_once(call::ConsumeReviveItem.address);
    EXPECT_TRUE(passed(script));
    EXPECT_EQ(stats().hp(), c.expected_hp);
    EXPECT_EQ(script.localWords(3), 10);  // the whole gain
    if (c.at_compact.empty()) {
      EXPECT_TRUE(ResourceWorld::lists_at_compact.empty());
      for (int32_t i = 0; i < static_cast<int32_t>(c.items.size()); ++i)
        EXPECT_EQ(stats().items(i), c.items[static_cast<size_t>(i)]);
    } else {
      ASSERT_EQ(ResourceWorld::lists_at_compact.size(), 1u);
      std::vector<int16_t> expected = c.at_compact;
      // The snapshot covers all the slots, so the short expected list is padded with zeros to the
      // same length.
      expected.resize(kItemSlots, 0);
      EXPECT_EQ(ResourceWorld::lists_at_compact[0], expected);
    }
  }
  EXPECT_TRUE(passed(run_once(call::SelectReviveItem.address)));
  EXPECT_EQ(battle().selected_item(), kReviveItem);
}

TEST_F(PlayerResourceNativesTest, ResumingPutsBackTheInterruptedStateAndTheDangerMarks) {
  constexpr uint32_t kInDanger = 0x08000000;
  // Ability 20 gives mark 1 at 1 HP, and ability 30 gives mark 2 at 1 or 4 HP; where both apply,
  // mark 1 wins. At 6 HP, or in special mode, neither counts, and a danger bit that was set is
  // taken away.
  const struct {
    const char* name;
    int8_t hp;
    std::set<int32_t> abilities;
    uint32_t flags2;
    uint8_t marks;
    bool in_danger;
  } cases[] = {
      {"one HP, both abilities: the first mark alone", 1, {20, 30}, 0, 1, true},
      {"four HP, both abilities: the second mark", 4, {20, 30}, 0, 2, true},
      {"one HP, the second ability only", 1, {30}, 0, 2, true},
      {"four HP, the first ability only", 4, {20}, kInDanger, 0, false},
      {"six HP", 6, {20, 30}, kInDanger, 0, false},
      {"special mode", 1, {20, 30}, BattleRecord::kSpecialMode | kInDanger, 0, false},
      {"no abilities", 1, {}, kInDanger | 0x5, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    stand_ins().active_abilities = c.abilities;
    data::battle_state(rdram) = 27;
    data::battle_substate(rdram) = 4;
    data::battle_state_before_down(rdram) = 13;
    data::battle_substate_before_down(rdram) = 2;
    battle().flags1() = 0x10;
    battle().flags2() = c.flags2;
    // The old marks must be replaced whole, not merged: the results are 0, 1 or 2, with none of
    // the bits of 0xF4 kept.
    battle().danger_marks() = 0xF4;
    stats().hp() = c.hp;
    EXPECT_TRUE(passed(run_once(call::ResumeAfterRevive.address)));
    EXPECT_EQ(data::battle_state(rdram), 13);
    EXPECT_EQ(data::battle_substate(rdram), 2);
    // The bit 0x8 is added and the 0x10 that was already there stays.
    EXPECT_EQ(battle().flags1(), 0x18u);
    EXPECT_EQ(battle().danger_marks(), c.marks);
    // Just the danger bit may change. In the last case 0x08000005 becomes 0x5.
    EXPECT_EQ(battle().flags2(), (c.flags2 & ~kInDanger) | (c.in_danger ? kInDanger : 0u));
  }
}

TEST_F(PlayerResourceNativesTest, PayingAMoveSwitchesThePlayersAnimationTable) {
  const addr_t part = alloc(ActorPartRecord::kSize);
  player().first_part_ptr() = part;
  battle().flags1() = 0x1;
  EXPECT_TRUE(passed(run_once(call::PayMoveAndSwapPlayerAnims.address)));
  // The order matters here: the cost is deducted first, and the part's animation is changed after
  // it.
  ASSERT_EQ(recorded().size(), 2u);
  EXPECT_EQ(recorded()[0].address, call::deduct_move_fp_cost.address);
  EXPECT_EQ(recorded()[1].address, call::change_actor_part_anim.address);
  EXPECT_EQ(recorded()[1].arg(0), 0);
  EXPECT_EQ(recorded()[1].arg(1), 0);
  EXPECT_EQ(recorded()[1].arg(2), 0x10014);
  EXPECT_EQ(ActorPartRecord(rdram, part).anim_table(), 0x802832D4u);
  // Bit 0x400000 is added to the 0x1 set before the call, which must survive.
  EXPECT_EQ(battle().flags1(), 0x400001u);
}

TEST_F(PlayerResourceNativesTest, TheCoinBonusDropsThreeQuartersOfTheItemsValueRoundedUp) {
  constexpr int16_t kItem = 0x90;
  // The coins are three quarters of the value, rounded up: value 5 gives 15 / 4 = 3.75, so 4
  // coins, and value 1 gives 0.75, so 1. A zero or negative value gives none, and neither does a
  // missing ability or special mode, whatever the value.
  const struct {
    const char* name;
    int16_t value;
    bool ability;
    bool special_mode;
    int32_t coins;
  } cases[] = {
      {"value 1", 1, true, false, 1},     {"value 4", 4, true, false, 3},     {"value 5", 5, true, false, 4},
      {"value 8", 8, true, false, 6},     {"value 0", 0, true, false, 0},     {"negative", -4, true, false, 0},
      {"no ability", 5, false, false, 0}, {"special mode", 5, true, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    recorded().clear();
    battle().selected_item() = kItem;
    battle().flags2() = c.special_mode ? BattleRecord::kSpecialMode : 0u;
    item_record(rdram, kItem).coin_value() = c.value;
    stand_ins().active_abilities = c.ability ? std::set<int32_t>{0x1D} : std::set<int32_t>{};
    data::current_camera_id(rdram) = 2;
    player().position().x() = 30.0f;
    player().position().y() = 4.0f;
    player().position().z() = -8.0f;
    player().size_y() = 26;
    const ScriptInstance script = call_script(call::GrantItemCoinBonus.address);
    // The script is started without running it, so that local 0 can be filled before its first
    // frame. The old 77 shows that a 0 is really written when there are no coins; four coins give
    // 3 x 4 + 30 = 42.
    script.localWords(0) = 77;
    frames(1);
    EXPECT_TRUE(passed(script));
    EXPECT_EQ(script.localWords(0), c.coins == 0 ? 0 : 3 * c.coins + 30);

    // A coin and a coin counted, one after the other.
    std::vector<Recorded> drops;
    // The filter keeps the order of the calls, so even positions must hold the coin entities and
    // odd positions the coins counted for them.
    for (const Recorded& r : recorded())
      if (r.address == call::make_item_entity.address || r.address == call::player_coins_add.address)
        drops.push_back(r);
    ASSERT_EQ(drops.size(), 2u * static_cast<size_t>(c.coins));
    for (int32_t i = 0; i < c.coins; ++i) {
      const Recorded& coin = drops[2 * static_cast<size_t>(i)];
      EXPECT_EQ(coin.address, call::make_item_entity.address);
      EXPECT_EQ(coin.arg(0), 0x157);
      EXPECT_EQ(coin.farg(1), 30.0f);
      EXPECT_EQ(coin.farg(2), 30.0f);  // the player's top: y + size
      EXPECT_EQ(coin.farg(3), -8.0f);
      EXPECT_EQ(coin.arg(4), 0x17);
      // For four coins this argument runs 1, 4, 7, 10 and the next one 0, 30, 60, 90.
      EXPECT_EQ(coin.arg(5), 1 + 3 * i);
      EXPECT_EQ(coin.arg(6), 30 * i);
      EXPECT_EQ(coin.arg(7), 0);
      EXPECT_EQ(drops[2 * static_cast<size_t>(i) + 1].address, call::player_coins_add.address);
      EXPECT_EQ(drops[2 * static_cast<size_t>(i) + 1].arg(0), 1);
    }

    const auto projections = calls_to(call::project_to_screen.address);
    const auto icons = calls_to(call::hud_element_set_screen_pos.address);
    if (c.coins == 0) {
      EXPECT_TRUE(projections.empty());
      EXPECT_TRUE(icons.empty());
      EXPECT_TRUE(calls_to(call::hud_element_alloc.address).empty());
    } else {
      ASSERT_EQ(projections.size(), 1u);
      EXPECT_EQ(projections[0].arg(0), 2);
      EXPECT_EQ(projections[0].farg(1), 30.0f);
      EXPECT_EQ(projections[0].farg(2), 4.0f);  // the feet, not the top
      EXPECT_EQ(projections[0].farg(3), -8.0f);
      ASSERT_EQ(calls_to(call::hud_element_alloc.address).size(), 1u);
      EXPECT_EQ(calls_to(call::hud_element_alloc.address)[0].word[0], 0x80108A64u);
      ASSERT_EQ(icons.size(), 1u);
      // The icon that is moved must be the one whose id is stored in the game's data, since the
      // removal below is checked against that same id.
      EXPECT_EQ(icons[0].arg(0), data::btl_coin_bonus_icon(rdram).get());
      EXPECT_EQ(icons[0].arg(1), kProjectedX + 36);
      EXPECT_EQ(icons[0].arg(2), kProjectedY - 63);
    }

    // The removal with the same item selected takes down the icon that was shown.
    const int32_t icon = data::btl_coin_bonus_icon(rdram);
    recorded().clear();
    EXPECT_TRUE(passed(run_once(call::RemoveItemCoinBonusIcon.address)));
    const auto destroyed = calls_to(call::hud_element_destroy.address);
    if (c.coins == 0) {
      EXPECT_TRUE(destroyed.empty());
    } else {
      ASSERT_EQ(destroyed.size(), 1u);
      EXPECT_EQ(destroyed[0].arg(0), icon);
    }
  }
}

}  // namespace
}  // namespace player_resource_natives_test
}  // namespace game::battle_testing
