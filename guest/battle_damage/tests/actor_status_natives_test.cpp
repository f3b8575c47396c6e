// The status, trail and defeated-enemy functions: the status-table key by kind, statuses
// copied slot by slot, the clearing order with its icon groups, the trail calls by mode,
// the enemy's removal from the turn list with its rewards, and the star points scattered
// over a table of levels worked out by hand.

#include "battle_damage/actor_status_natives.h"

#include "battle_actors/actor_drawing.h"
#include "battle_script_fixture.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/game_states.h"
#include "calls/messages_items.h"
#include "game_data/effects.h"
#include "game_data/encounter_records.h"
#include "game_data/player_stats.h"

namespace game::battle_testing {
namespace actor_status_natives_test {
namespace {

using testing::LW;

// The natives run for real, but the battle functions they hand work to are recorded instead, so
// the tests check which function was called, in what order and with which arguments.
class ActorStatusNativesTest : public BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    // Because inflicting is only recorded, a copy leaves the status slots of both actors as the
    // test set them.
    stand_in(call::inflict_status.address, record_only<call::inflict_status.address>);
    stand_in(call::inflict_status_if_susceptible.address, record_only<call::inflict_status_if_susceptible.address>);
    stand_in(call::status_icon_end_group_a.address, record_only<call::status_icon_end_group_a.address>);
    stand_in(call::status_icon_end_group_b.address, record_only<call::status_icon_end_group_b.address>);
    stand_in(call::status_icon_end_group_c.address, record_only<call::status_icon_end_group_c.address>);
    stand_in(call::actor_trail_start.address, record_only<call::actor_trail_start.address>);
    stand_in(call::actor_trail_stop.address, record_only<call::actor_trail_stop.address>);
    stand_in(call::actor_trail_stop_now.address, record_only<call::actor_trail_stop_now.address>);
    stand_in(call::actor_trail_cancel.address, record_only<call::actor_trail_cancel.address>);
    // The delete call does not run, so the actor's record can still be used after the enemy is
    // dismissed, and clearing its place in the battle must be the native's own work.
    stand_in(call::btl_delete_actor.address, record_only<call::btl_delete_actor.address>);
    stand_in(call::item_entity_spawn_ex.address, record_only<call::item_entity_spawn_ex.address>);
  }
  static constexpr int32_t kOther = actor_id::enemy(4);
};

TEST_F(ActorStatusNativesTest, AStatusIsInflictedWithTheKeyOfItsKind) {
  const BattleActor actor = add_actor(kOther);
  // Kind 4 has key 36 and kind 6 has key 32; the other kinds tried, 0 and 14 among them, share key
  // 38.
  const struct { int32_t kind, key; } cases[] = {{4, 36}, {6, 32}, {5, 38}, {3, 38}, {7, 38}, {0, 38}, {14, 38}};
  for (const auto& c : cases) {
    recorded().clear();
    run(call::InflictActorStatus.address, {kOther, c.kind, 3});
    ASSERT_EQ(recorded().size(), 1u);
    const Recorded& r = recorded()[0];
    EXPECT_EQ(r.address, call::inflict_status_if_susceptible.address);
    // The native passes on the actor's guest address, found from the id in the script word, and
    // not the id itself.
    EXPECT_EQ(r.word[0], actor.address());
    EXPECT_EQ(r.arg(1), c.kind);
    EXPECT_EQ(r.arg(2), c.key) << c.kind;
    EXPECT_EQ(r.arg(3), 3);
  }
}

TEST_F(ActorStatusNativesTest, StatusesAreCopiedSlotBySlotAndBothForgetTheirLast) {
  const BattleActor own = add_actor(kOwner);
  const BattleActor other = add_actor(kOther);
  own.status_key() = 9;
  own.status_turns() = 2;
  own.status_key_12() = 4;
  own.status_turns_12() = 1;
  own.transparency_key() = 14;
  own.transparency_turns() = 3;
  own.last_status_key() = 9;
  other.last_status_key() = 6;
  // Slot order is the plain status, 11, 12, 13 and then transparency. Empty slots are handed on
  // too, as key 0 with 0 turns, so there are five calls whatever the source holds.
  const std::pair<int32_t, int32_t> expected[] = {{9, 2}, {0, 0}, {4, 1}, {0, 0}, {14, 3}};
  // The second pass copies the actor onto itself. Its slots still hold the same values, because
  // the recorded calls change nothing, so the same five calls are expected.
  for (const int32_t destination : {kOther, actor_id::kSelf}) {
    recorded().clear();
    run(call::CopyActorStatuses.address, {actor_id::kSelf, destination});
    ASSERT_EQ(recorded().size(), 5u);
    const BattleActor to = destination == kOther ? other : own;
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(recorded()[i].address, call::inflict_status.address);
      EXPECT_EQ(recorded()[i].word[0], to.address());
      EXPECT_EQ(recorded()[i].arg(1), expected[i].first) << i;
      EXPECT_EQ(recorded()[i].arg(2), expected[i].second) << i;
    }
    // Both actors are cleared, the source as well as the destination: the first pass takes them
    // from 9 and 6 to 0.
    EXPECT_EQ(own.last_status_key(), 0);
    EXPECT_EQ(other.last_status_key(), 0);
  }
}

TEST_F(ActorStatusNativesTest, ClearingEndsTheIconGroupsOfTheSlotsThatHeldAStatus) {
  const BattleActor actor = add_actor(kOther);
  const addr_t display = make_effect(rdram);
  actor.status_display() = display;
  actor.status_icons() = 41;
  // The turn count shown with the icons lies in the effect's data, reached from the actor through
  // the effect object, so a view of it is kept to check that it is cleared.
  const StatusDisplayData data(rdram, EffectObject(rdram, display).data());
  // Which of the first, second, fifth and third slots hold a status.
  for (int mask = 0; mask < 16; ++mask) {
    recorded().clear();
    // The shift is done before the mask, so this picks a single bit. A mask of 5 fills the first
    // and fifth slots, for example, and must end groups a and c in that order.
    const auto held = [&](int bit) { return (mask >> bit & 1) != 0; };
    actor.status_key() = held(0) ? 9 : 0;
    // The turns are set even when the slot is empty, so a slot that was skipped can be told from
    // one that was cleared.
    actor.status_turns() = 2;
    actor.status_key_11() = held(1) ? 11 : 0;
    actor.status_turns_11() = 2;
    actor.transparency_key() = held(2) ? 14 : 0;
    actor.transparency_turns() = 2;
    actor.status_key_12() = held(3) ? 12 : 0;
    actor.status_turns_12() = 2;
    // This slot is filled in every round and must be cleared each time, yet no icon group is
    // expected for it.
    actor.status_key_13() = 13;
    actor.status_turns_13() = 2;
    data.turn_count() = 5;
    actor.attack_bonus() = 2;
    actor.defence_bonus() = -1;
    actor.boost_mark() = 1;
    run(call::ClearActorStatuses.address, {kOther});
    std::vector<addr_t> ends;
    for (const Recorded& r : recorded()) {
      EXPECT_EQ(r.arg(0), 41);
      ends.push_back(r.address);
    }
    // The groups end in the order a, b, c. Bit 3, the third slot, has no group of its own, so a
    // mask of 8 expects no calls although that status is cleared.
    std::vector<addr_t> expected;
    if (held(0))
      expected.push_back(call::status_icon_end_group_a.address);
    if (held(1))
      expected.push_back(call::status_icon_end_group_b.address);
    if (held(2))
      expected.push_back(call::status_icon_end_group_c.address);
    EXPECT_EQ(ends, expected) << mask;
    // A slot left empty keeps its turns.
    EXPECT_EQ(actor.status_turns(), held(0) ? 0 : 2) << mask;
    EXPECT_EQ(actor.status_turns_11(), held(1) ? 0 : 2) << mask;
    EXPECT_EQ(actor.transparency_turns(), held(2) ? 0 : 2) << mask;
    EXPECT_EQ(actor.status_turns_12(), held(3) ? 0 : 2) << mask;
    // get() turns each field accessor into its plain value, so the five can share one list.
    for (const int8_t kind : {actor.status_key().get(), actor.status_key_11().get(), actor.status_key_12().get(),
                              actor.status_key_13().get(), actor.transparency_key().get()})
      EXPECT_EQ(kind, 0);
    EXPECT_EQ(actor.status_turns_13(), 0);
    // The turn count and both bonuses go to zero for every mask, including 0, so this part of the
    // clearing does not depend on which slots held a status.
    EXPECT_EQ(data.turn_count(), 0);
    EXPECT_EQ(actor.attack_bonus(), 0);
    EXPECT_EQ(actor.defence_bonus(), 0);
    EXPECT_EQ(actor.boost_mark(), 0);
  }
}

TEST_F(ActorStatusNativesTest, TheTrailIsStartedOrStoppedByMode) {
  const BattleActor actor = add_actor(kOwner);
  // Mode 0 stops the trail and 1 starts it; the other values tried, 2 and -1, stop it at once. The
  // cancel call has a native of its own, which takes no mode.
  const struct {
    addr_t native;
    std::vector<int32_t> words;
    addr_t called;
  } cases[] = {
      {call::ToggleActorAfterimage.address, {actor_id::kSelf, 0}, call::actor_trail_stop.address},
      {call::ToggleActorAfterimage.address, {actor_id::kSelf, 1}, call::actor_trail_start.address},
      {call::ToggleActorAfterimage.address, {actor_id::kSelf, 2}, call::actor_trail_stop_now.address},
      {call::ToggleActorAfterimage.address, {actor_id::kSelf, -1}, call::actor_trail_stop_now.address},
      {call::StopActorAfterimage.address, {actor_id::kSelf}, call::actor_trail_cancel.address},
  };
  for (const auto& c : cases) {
    recorded().clear();
    // The script instance is kept so that the word after the call can be checked: the native must
    // finish in the frame in which it was called.
    const ScriptInstance s = call_script(c.native, c.words);
    frames(1);
    EXPECT_EQ(s.localWords(kAfterCall), 1);
    ASSERT_EQ(recorded().size(), 1u);
    EXPECT_EQ(recorded()[0].address, c.called);
    EXPECT_EQ(recorded()[0].word[0], actor.address());
  }
}

TEST_F(ActorStatusNativesTest, ADismissedEnemyLeavesTheTurnListAndAddsItsRewards) {
  const BattleActor gone = add_actor(kOther);
  add_actor(actor_id::enemy(1));
  const ActorBlueprint blueprint(rdram, alloc(ActorBlueprint::kSize));
  gone.blueprint_ptr() = blueprint.address();
  // 200 does not fit a signed byte and must be added as 200, while the actor's own byte holds -3
  // and must be read with its sign. From 10 coins this gives 10 - 3 + 200 = 207.
  blueprint.reward_bonus() = 200;
  gone.spare_207() = static_cast<uint8_t>(-3);
  encounter_status(rdram).coins_added() = 10;
  // The enemy appears twice inside the list and once after its end, with another enemy between, so
  // the test covers repeated entries, entries to keep and the limit of the search.
  const int16_t order[] = {actor_id::enemy(1), actor_id::enemy(4), actor_id::enemy(1), actor_id::enemy(4),
                           actor_id::enemy(4)};
  for (int32_t i = 0; i < 5; ++i)
    battle().turn_order(i) = order[i];
  battle().turn_count() = 4;  // the last entry lies beyond the list
  run(call::DismissEnemyActor.address, {kOther});
  // Removed entries become -1 where they stand. The list is not closed up and its count stays 4,
  // so the positions of the other actors do not move.
  const int16_t after[] = {actor_id::enemy(1), -1, actor_id::enemy(1), -1, actor_id::enemy(4)};
  for (int32_t i = 0; i < 5; ++i)
    EXPECT_EQ(battle().turn_order(i), after[i]) << i;
  EXPECT_EQ(battle().turn_count(), 4);
  EXPECT_EQ(encounter_status(rdram).coins_added(), 10 - 3 + 200);
  const std::vector<Recorded> freed = calls_to(call::btl_delete_actor.address);
  ASSERT_EQ(freed.size(), 1u);
  EXPECT_EQ(freed[0].word[0], gone.address());
  // The enemy's place in the battle is emptied, while enemy 1 keeps its own.
  EXPECT_EQ(battle().enemy_actors(4), 0u);
  EXPECT_NE(battle().enemy_actors(1), 0u);
}

TEST_F(ActorStatusNativesTest, StarPointsAreScatteredByTheLevelsAndTheRewardRow) {
  const BattleActor actor = add_actor(kOwner);
  const ActorBlueprint blueprint(rdram, alloc(ActorBlueprint::kSize));
  actor.blueprint_ptr() = blueprint.address();
  actor.position().x() = 12.5f;
  actor.position().y() = -3.0f;
  actor.position().z() = 40.0f;
  // The number of counted enemies chooses the reward row, so each case writes its reward to row 3.
  battle().counted_enemies() = 3;
  // (reward × (enemy - player) / 2 + 50) / 100, worked out by hand; a level of 0 counts as 1.
  const struct {
    uint8_t enemy;
    int8_t player;
    int32_t reward;
    // Levels 30 and 10 with a reward of 20 give (20 × 20 / 2 + 50) / 100 = 2. Levels 4 and 10 with
    // 30 give (-90 + 50) / 100, which truncates to 0 and not -1. Players at 27 and 30 have -1:
    // unlike a count of 0, it leaves the timer alone.
    int32_t count;  // -1: no items and no tally
  } cases[] = {{10, 4, 30, 1}, {4, 10, 30, 0}, {10, 10, 30, 0},  {30, 10, 20, 2}, {20, 2, 10, 1}, {0, 1, 100, 0},
               {9, 0, 25, 1},  {26, 1, 8, 1},  {40, 27, 99, -1}, {50, 30, 0, -1}, {12, 2, 40, 2}, {25, 5, 15, 2}};
  for (const auto& c : cases) {
    recorded().clear();
    blueprint.level() = c.enemy;
    player_stats(rdram).level() = c.player;
    data::star_point_rewards(rdram, 3) = c.reward;
    battle().points_pending() = 5;
    battle().tally_timer() = 0;
    battle().flags1() = 0;
    // Each case runs both ways up, so the pending points and the recorded calls are set back here
    // for the second run as well as the first.
    for (const bool upside_down : {false, true}) {
      recorded().clear();
      battle().points_pending() = 5;
      actor.flags() = upside_down ? BattleActor::kUpsideDown : 0u;
      run(call::ScatterStarPointItems.address, {actor_id::kSelf});
      const std::vector<Recorded> items = calls_to(call::item_entity_spawn_ex.address);
      const int32_t n = c.count < 0 ? 0 : c.count;
      ASSERT_EQ(items.size(), static_cast<size_t>(n)) << int(c.enemy) << " " << int(c.player);
      for (int32_t i = 0; i < n; ++i) {
        const Recorded& r = items[static_cast<size_t>(i)];
        EXPECT_EQ(r.arg(0), 345);
        EXPECT_EQ(r.farg(1), 12.5f);
        EXPECT_EQ(r.farg(2), -3.0f);
        EXPECT_EQ(r.farg(3), 40.0f);
        // The way the actor hangs changes only this argument; the item, its position and the
        // number of items stay the same.
        EXPECT_EQ(r.arg(4), upside_down ? 25 : 23);
        // Items are numbered from 0 in the order they are spawned.
        EXPECT_EQ(r.arg(5), i);
        EXPECT_EQ(r.arg(6), 0);
      }
      // The points grow by the number of items, starting from 5, so a native that stored the count
      // instead of adding it would be caught.
      EXPECT_EQ(battle().points_pending(), 5 + n);
      // The timer is set to 40 even when the count works out as 0, and stays 0 only in the rows
      // marked -1.
      EXPECT_EQ(battle().tally_timer(), c.count < 0 ? 0 : 40);
      // The flag is raised in every row, including those that give no items and no tally.
      EXPECT_EQ(battle().flags1(), 0x1000000u);
    }
  }
}

}  // namespace
}  // namespace actor_status_natives_test
}  // namespace game::battle_testing
