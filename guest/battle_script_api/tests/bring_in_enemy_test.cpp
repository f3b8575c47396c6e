// Bringing in an enemy from a battle script: the creation call, the wait for the init
// script, and the enemy's place in the turn order with and without a cycle of enemy
// turns under way, checked against orders written out by hand.

#include "battle_script_api/bring_in_enemy.h"

#include <set>
#include <string>

#include "battle_script_fixture.h"
#include "calls/battle_actors.h"
#include "calls/battle_script_api.h"
#include "calls/script_interpreter.h"

namespace game::battle_testing {
namespace bring_in_enemy_test {
namespace {

using testing::ADDR;

struct Arrival {
  addr_t actor = 0;   // what the creation hands back
  int live_calls = 0;  // answers of 1 from the script test
};
Arrival& arrival() {
  static Arrival state;
  return state;
}
void spawn_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::spawn_enemy_actor.address);
  ctx->r2 = recomp::sign_extend32(arrival().actor);
}
void live_stand_in(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::is_script_id_live.address);
  ctx->r2 = arrival().live_calls-- > 0 ? 1 : 0;
}

constexpr int16_t e(int32_t slot) { return static_cast<int16_t>(actor_id::enemy(slot)); }
constexpr int16_t kDropped = -1;

class BringInEnemyTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    arrival() = Arrival{};
    stand_in(call::spawn_enemy_actor.address, spawn_stand_in);
    stand_in(call::is_script_id_live.address, live_stand_in);
  }

  // Enemies in slots 0, 1, ... with the priorities given, and the newcomer in `slot`.
  BattleActor lay_out(std::initializer_list<int8_t> priorities, int32_t slot, int8_t priority) {
    int32_t s = 0;
    for (const int8_t p : priorities)
      add_actor(actor_id::enemy(s++)).turn_priority() = p;
    const BattleActor newcomer = add_actor(actor_id::enemy(slot));
    newcomer.turn_priority() = priority;
    newcomer.script_id(1) = 321;
    arrival().actor = newcomer.address();
    return newcomer;
  }

  void set_order(std::vector<int16_t> entries, int8_t cursor) {
    for (size_t i = 0; i < entries.size(); ++i)
      battle().turn_order(static_cast<int32_t>(i)) = entries[i];
    battle().turn_count() = static_cast<int8_t>(entries.size());
    battle().turn_cursor() = cursor;
  }
  std::vector<int16_t> order() {
    std::vector<int16_t> out;
    for (int32_t i = 0; i < battle().turn_count(); ++i)
      out.push_back(battle().turn_order(i));
    return out;
  }

  // Runs the call until the script's next command has run; the frame it did.
  int bring_in(int32_t placement, uint32_t at = 0) {
    script = call_script(call::BringInEnemy.address, {ADDR(kEntry), placement}, kOwner, at);
    for (int frame = 1; frame <= 10; ++frame) {
      frames(1);
      if (script.localWords(kAfterCall) == 1)
        return frame;
    }
    return 0;
  }

  static constexpr addr_t kEntry = 0x80123400;
  ScriptInstance script{nullptr, 0};
};

TEST_F(BringInEnemyTest, TheEnemyIsCreatedOnceAndItsIdHandedOverWhenItsInitScriptHasEnded) {
  for (const int live : {0, 2}) {
    SCOPED_TRACE(live);
    recorded().clear();
    arrival().live_calls = live;
    lay_out({}, 3, 0);
    ASSERT_EQ(bring_in(1, live == 0 ? 0 : 0x200), 2 + live);
    const std::vector<Recorded> spawns = calls_to(call::spawn_enemy_actor.address);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].word[0], kEntry);
    const std::vector<Recorded> tests = calls_to(call::is_script_id_live.address);
    ASSERT_EQ(tests.size(), static_cast<size_t>(live + 1));
    for (const Recorded& t : tests)
      EXPECT_EQ(t.arg(0), 321);
    EXPECT_EQ(script.localWords(0), 0x203);
  }
}

TEST_F(BringInEnemyTest, NoEnemyMadeEndsTheCallWithTheOrderAndLocalWordUntouched) {
  arrival().actor = 0;
  set_order({e(0), e(1)}, 1);
  script = call_script(call::BringInEnemy.address, {ADDR(kEntry), 0});
  script.localWords(0) = 5;
  frames(1);
  EXPECT_EQ(script.localWords(kAfterCall), 1);
  EXPECT_EQ(script.localWords(0), 5);
  EXPECT_EQ(order(), (std::vector<int16_t>{e(0), e(1)}));
  EXPECT_TRUE(calls_to(call::is_script_id_live.address).empty());
}

TEST_F(BringInEnemyTest, WithNoCycleTheOrderIsRebuiltByPriorityWithTheNewcomerFirstOrLast) {
  const struct {
    int32_t placement;
    std::vector<int16_t> order;
  } cases[] = {
      {0, {e(3), e(1), e(0), e(2)}},
      {1, {e(1), e(0), e(2), e(3)}},
      {-4, {e(1), e(0), e(2), e(3)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    set_order({e(2)}, 0);  // a stale list from an earlier cycle
    lay_out({5, 9, 1}, 3, 0);
    ASSERT_EQ(bring_in(c.placement, 0x100 * static_cast<uint32_t>(c.placement + 5)), 2);
    EXPECT_EQ(order(), c.order);
    EXPECT_EQ(battle().turn_cursor(), 0);
  }
}

TEST_F(BringInEnemyTest, TheExchangeSortPutsTheNewcomerAheadAndMayReorderEqualPriorities) {
  // Keys 100, 7, 7 and 950 for the newcomer ahead: the exchanges give 950, 100, then the
  // two sevens in the order the last exchange leaves them.
  lay_out({100, 7, 7}, 4, -50);
  ASSERT_EQ(bring_in(0), 2);
  EXPECT_EQ(order(), (std::vector<int16_t>{e(4), e(0), e(2), e(1)}));
}

TEST_F(BringInEnemyTest, DuringACycleTheNewcomerStandsBeforeTheCursorOrAtTheEnd) {
  const struct {
    int32_t placement;
    std::vector<int16_t> order;
    int8_t cursor;
  } cases[] = {
      {0, {e(0), e(3), e(1), e(2)}, 3},
      {1, {e(0), e(1), e(2), e(3)}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.placement);
    lay_out({1, 2, 3}, 3, 0);
    set_order({e(0), e(1), e(2)}, 2);
    ASSERT_EQ(bring_in(c.placement, 0x100 * static_cast<uint32_t>(c.placement + 1)), 2);
    EXPECT_EQ(order(), c.order);
    EXPECT_EQ(battle().turn_cursor(), c.cursor);
  }
}

TEST_F(BringInEnemyTest, AnEntryOfTheSlotTheNewcomerTookIsDroppedFirst) {
  lay_out({1, 2}, 2, 0);
  set_order({e(0), e(2), e(1)}, 1);
  ASSERT_EQ(bring_in(1), 2);
  EXPECT_EQ(order(), (std::vector<int16_t>{e(0), kDropped, e(1), e(2)}));
  EXPECT_EQ(battle().turn_cursor(), 1);
}

TEST_F(BringInEnemyTest, AFullListLosesItsDroppedEntriesAndKeepsTheOrderOfTheLiveOnes) {
  const struct {
    int32_t placement;
    int8_t cursor;
    std::set<int32_t> dropped;  // entries of the full list that are -1
  } cases[] = {
      {0, 5, {1, 3, 10, 20}}, {1, 5, {1, 3, 10, 20}}, {0, 1, {1, 3, 10, 20}},
      {1, 12, {1, 3, 10}},    {0, 12, {1, 3, 10}},    {0, 1, {0}},
  };
  uint32_t at = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.dropped) + " cursor " + std::to_string(c.cursor));
    lay_out({}, 23, 0);
    std::vector<int16_t> full;
    int32_t slot = 0;
    for (int32_t i = 0; i < BattleRecord::kEnemySlots; ++i)
      full.push_back(c.dropped.contains(i) ? kDropped : e(slot++));
    set_order(full, c.cursor);
    ASSERT_EQ(bring_in(c.placement, at += 0x100), 2);
    // The list as it would be with room to spare; the enemy-turn state must meet the
    // same live entries before and after the cursor in the same order.
    std::vector<int16_t> model = full;
    int32_t model_cursor = c.cursor;
    if (c.placement == 0) {
      model.insert(model.begin() + (c.cursor - 1), e(23));
      ++model_cursor;
    } else {
      model.push_back(e(23));
    }
    const auto live_split = [](const std::vector<int16_t>& list, int32_t cursor) {
      std::pair<std::vector<int16_t>, std::vector<int16_t>> out;
      for (int32_t i = 0; i < static_cast<int32_t>(list.size()); ++i)
        if (list[static_cast<size_t>(i)] != kDropped)
          (i < cursor ? out.first : out.second).push_back(list[static_cast<size_t>(i)]);
      return out;
    };
    const int32_t cursor = battle().turn_cursor();
    ASSERT_GE(cursor, 1);
    EXPECT_EQ(live_split(order(), cursor), live_split(model, model_cursor));
    EXPECT_LE(order().size(), static_cast<size_t>(BattleRecord::kEnemySlots));
  }
}

}  // namespace
}  // namespace bring_in_enemy_test
}  // namespace game::battle_testing
