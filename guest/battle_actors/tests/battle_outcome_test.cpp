// The outcome checks over a table of enemy sides and player HP, the reset of every
// actor's turn counters, and the player part's animation table by the kind of battle.
// The state machine's entry and the part animation are stood in for and recorded.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle_actors/actor_creation.h"
#include "battle_actors/battle_outcome.h"
#include "calls/battle_core.h"
#include "data/battle_actors.h"
#include "game_data/battle_launch.h"
#include "game_data/player_stats.h"
#include "target_list_fixture.h"

namespace game::battle_testing {
namespace battle_outcome_test {
namespace {

struct OutcomeWorld {
  static inline std::vector<int32_t> entered;
  static inline std::vector<std::vector<int32_t>> anims;
};
void stand_in_enter_state(guest::Rdram, int32_t state) { OutcomeWorld::entered.push_back(state); }
void stand_in_part_anim(guest::Rdram, int32_t id, int32_t index, int32_t anim) {
  OutcomeWorld::anims.push_back({id, index, anim});
}

class BattleOutcomeTest : public TargetListTest {
 protected:
  void SetUp() override {
    TargetListTest::SetUp();
    OutcomeWorld::entered.clear();
    OutcomeWorld::anims.clear();
    stand_in(call::btl_enter_state.address, guest::entry<&stand_in_enter_state>);
    stand_in(call::change_actor_part_anim.address, guest::entry<&stand_in_part_anim>);
    // The battle actor fixture clears the battle record, test data and shadows, but leaves the
    // player stats to this one.
    clear(player_stats.address, PlayerStatsRecord::kSize);
  }
};

TEST_F(BattleOutcomeTest, TheEnemySideIsClearedWhenNoCountingEnemyIsLeft) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, uint32_t>> enemies;  // slot, actor flags
    int32_t cleared;
  };
  // The flags 0x4000 and 0x400000 take an enemy out of the count, alone or together as 0x404000.
  // The last row sets every bit but those two (0xFFBFBFFF is the complement of 0x00404000), and
  // that enemy still keeps the side from being cleared.
  const Case cases[] = {
      {"no enemies", {}, 1},
      {"one plain enemy", {{3, 0}}, 0},
      {"intangible and uncounted ones are gone", {{0, 0x4000}, {23, 0x400000}, {7, 0x404000}}, 1},
      {"one that counts among them", {{0, 0x4000}, {23, 0x400000}, {12, 0x800}}, 0},
      {"other flags do not matter", {{5, 0xFFBFBFFF}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    new_formation();
    for (const auto& [slot, flags] : c.enemies)
      add_enemy({slot, flags, {}});
    OutcomeWorld::entered.clear();
    // The query must enter no state: for a cleared side the list has to hold 26 once, from the
    // finishing call alone.
    EXPECT_EQ(call::btl_enemy_side_cleared(rdram), c.cleared);
    EXPECT_EQ(call::btl_finish_if_enemies_gone(rdram), c.cleared);
    EXPECT_EQ(OutcomeWorld::entered, c.cleared ? std::vector<int32_t>{26} : std::vector<int32_t>{});
  }
}

TEST_F(BattleOutcomeTest, APlayerWithoutHpEndsTheFlowAndKeepsTheInterruptedState) {
  struct Case {
    int8_t hp;
    int32_t down;
  };
  // HP is a signed byte, and zero is already down. Read as unsigned, -1 would be 255 and -128
  // would be 128, so both would pass for a living player.
  const Case cases[] = {{1, 0}, {10, 0}, {0, 1}, {-1, 1}, {-128, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.hp});
    OutcomeWorld::entered.clear();
    player_stats(rdram).hp() = c.hp;
    data::battle_state(rdram) = 14;
    data::battle_substate(rdram) = 6;
    // The value -5 marks the saved words as untouched. At HP 1 both stay -5; at HP 0 they take the
    // running state 14 and substate 6, and state 27 is entered.
    data::battle_state_before_down(rdram) = -5;
    data::battle_substate_before_down(rdram) = -5;
    EXPECT_EQ(call::btl_finish_if_player_down(rdram), c.down);
    EXPECT_EQ(data::battle_state_before_down(rdram).get(), c.down ? 14 : -5);
    EXPECT_EQ(data::battle_substate_before_down(rdram).get(), c.down ? 6 : -5);
    EXPECT_EQ(OutcomeWorld::entered, c.down ? std::vector<int32_t>{27} : std::vector<int32_t>{});
  }
}

TEST_F(BattleOutcomeTest, TurnCountersAreClearedOnEveryActorPresent) {
  for (const bool with_partner : {false, true}) {
    SCOPED_TRACE(with_partner);
    new_formation();
    // The enemy flagged 0x4000 does not count for the cleared check, yet its counters must be
    // reset too. The player goes last so that back() finds it before a partner is added.
    std::vector<BattleActor> actors = {add_enemy({0, 0, {}}), add_enemy({9, 0x4000, {}}), add_enemy({23, 0, {}}),
                                       bare_actor(actor_id::kPlayer)};
    battle().player_actor() = actors.back().address();
    if (with_partner) {
      actors.push_back(bare_actor(actor_id::kPartner));
      battle().partner_actor() = actors.back().address();
    }
    // Having the partner's id is not enough to be reset: no pointer in the record leads here, so
    // its 7 must survive.
    const BattleActor outside = bare_actor(actor_id::kPartner);  // not in the battle record
    for (BattleActor a : actors) {
      a.damage_sums(0) = 7;
      a.damage_sums(1) = -3;
      a.rating_streak() = 4;
      a.rating_timer() = 9;
    }
    outside.damage_sums(0) = 7;
    call::btl_clear_actor_turn_counters(rdram);
    for (BattleActor a : actors) {
      EXPECT_EQ(a.damage_sums(0), 0);
      EXPECT_EQ(a.damage_sums(1), 0);
      EXPECT_EQ(a.rating_streak(), 0);
      EXPECT_EQ(a.rating_timer(), 9) << "only the three counters";
    }
    EXPECT_EQ(outside.damage_sums(0), 7);
  }
}

TEST_F(BattleOutcomeTest, ThePlayerPartTakesTheTableOfTheKindOfBattle) {
  struct Case {
    uint32_t flags2;
    int8_t dimmed;
    uint32_t table;
    bool anim;
  };
  constexpr uint32_t kOld = 0x80123450;
  // Special mode wins over dimming: both of its rows take the special table and start an
  // animation. Without it, the normal table is written when the player is not dimmed, and a dimmed
  // player keeps the old pointer.
  const Case cases[] = {
      {0, 0, data::kPlayerAnimTable, false},
      {0, 1, kOld, false},
      {BattleRecord::kSpecialMode, 0, data::kPlayerSpecialAnimTable, true},
      {BattleRecord::kSpecialMode, 1, data::kPlayerSpecialAnimTable, true},
  };
  const BattleActor player = bare_actor(actor_id::kPlayer);
  battle().player_actor() = player.address();
  const ActorPartRecord first = add_part(player, 1);
  const ActorPartRecord second = add_part(player, 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.flags2 << " " << int{c.dimmed});
    OutcomeWorld::anims.clear();
    first.anim_table() = kOld;
    second.anim_table() = kOld;
    battle().flags2() = c.flags2;
    battle().player_dimmed() = c.dimmed;
    call::btl_refresh_player_anim_table(rdram);
    EXPECT_EQ(first.anim_table(), c.table);
    EXPECT_EQ(second.anim_table(), kOld);
    using Anims = std::vector<std::vector<int32_t>>;
    EXPECT_EQ(OutcomeWorld::anims, (c.anim ? Anims{{0, 0, 0xA0002}} : Anims{}));
  }
}

}  // namespace
}  // namespace battle_outcome_test
}  // namespace game::battle_testing
