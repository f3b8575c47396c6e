/*
 * Checks how damage reaches the player, along with the small script functions that read or change
 * player and battle values. Delivery starts from the HP in the player data, adds any pending
 * change, writes the result back to both the data and the battle actor, and then sends an event
 * that depends on whether the player survived. The tests seed these fields with recognisable
 * values before a call, so that a field left untouched shows up. Script functions are called
 * directly with a prepared argument list.
 */
#include <gtest/gtest.h>

#include "attack_fixture.h"

namespace game::attack_testing {
namespace player_damage_test {
namespace {

namespace ev = battle_event;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class PlayerDamageTest : public AttackTest {};

// Amount, pending change, HP before, the caller's event, battle flags: HP after, damage
// taken, the event the player's script gets and the result.
struct PlayerDelivery {
  // amount and pending are summed before HP is reduced.
  int32_t amount, pending, hp, event;
  uint32_t flags;
  // taken stops at the HP that was there, so 5 against 3 HP takes 3. result is 1 when the flags
  // hold 0x40 or 0x200, and 0 otherwise.
  int32_t hp_after, taken, sent, result;
};
// A lethal delivery turns the caller's event into a matching death event, and 4 against exactly 4
// HP counts as lethal. If the player survives, kHit and kZeroDamage become their last-hit forms,
// while kReact44 goes through unchanged.
const PlayerDelivery kPlayerDeliveries[] = {
    {5, 0, 3, ev::kHit, 0, 0, 3, ev::kDeath, 0},
    {5, 0, 3, ev::kReact42, 0, 0, 3, ev::kDeath39, 0},
    {5, 0, 3, ev::kReact44, 0x40, 0, 3, ev::kDeath36, 1},
    {5, 0, 3, ev::kContactRecoil, 0x200, 0, 3, ev::kDeath38, 1},
    {5, 0, 3, ev::kReact17, 0, 0, 3, ev::kDeath, 0},
    {1, 2, 10, ev::kHit, 0, 7, 3, ev::kHitLast, 0},
    {0, 0, 10, ev::kHit, 0, 10, 0, ev::kHitLast, 0},
    {0, 0, 10, ev::kZeroDamage, 0x80, 10, 0, ev::kZeroDamageLast, 0},
    {4, 0, 4, ev::kReact42, 0, 0, 4, ev::kDeath39, 0},
    {2, 0, 9, ev::kReact44, 0, 7, 2, ev::kReact44, 0},
};

// Runs every delivery on one fixture, so both HP copies, the pending change and the counters are
// written anew each time.
TEST_F(PlayerDamageTest, DeliveryTakesHpFromThePlayerDataAndSendsTheRemappedEvent) {
  for (const PlayerDelivery& c : kPlayerDeliveries) {
    SCOPED_TRACE(::testing::Message() << "amount " << c.amount << " event " << c.event << " hp " << c.hp);
    attack_log() = AttackLog{.next_script = attack_log().next_script};
    player_stats(rdram).hp() = static_cast<int8_t>(c.hp);
    player().hp() = 99;  // the working copy is refreshed from the player data first
    player().damage_sums(kPendingHpChange) = static_cast<int16_t>(c.pending);
    player().damage_sums(kDamageCounter) = 4;
    battle().coin_bonus() = 1;
    battle().flags1() = c.flags;
    // This and the byte below start nonzero to show that the delivery clears them.
    battle().attack_flags() = 0x1234;
    battle().script_byte() = 7;

    EXPECT_EQ(call::deliver_player_damage_event_default(rdram, c.amount, c.event), c.result);
    // The coin bonus and the damage counter grow by this uncapped sum: 5 against 3 HP adds 5 to
    // each, although 3 is reported as the damage.
    const int32_t total = c.amount + c.pending;
    EXPECT_EQ(player_stats(rdram).hp(), c.hp_after);
    EXPECT_EQ(player().hp(), c.hp_after);
    EXPECT_EQ(battle().hit_damage(), c.taken);
    EXPECT_EQ(battle().attack_power(), c.amount);
    EXPECT_EQ(battle().coin_bonus(), 1 + total);
    EXPECT_EQ(player().damage_sums(kDamageCounter), 4 + total);
    EXPECT_EQ(player().damage_sums(kPendingHpChange), 0);
    EXPECT_EQ(battle().attack_flags(), 0);
    EXPECT_EQ(battle().script_byte(), 0);
    EXPECT_EQ(attack_log().player_events, std::vector<int32_t>{c.sent});
    EXPECT_EQ(attack_log().aims, std::vector<int32_t>{actor_id::kPlayer});
    EXPECT_EQ(attack_log().sounds, std::vector<int32_t>{0xE9});
    EXPECT_EQ(attack_log().counts, (std::vector<std::vector<int32_t>>{{0, c.taken, 1}}));
    // Asserted before the first element is read.
    ASSERT_EQ(attack_log().hit_effects.size(), 1u);
    EXPECT_EQ(attack_log().hit_effects[0].second, c.taken);
    EXPECT_EQ(attack_log().flashes.size(), c.taken > 0 ? 1u : 0u);
  }
}

// The other entry applies the same HP loss, 10 to 9, but leaves the goal, the sounds and the
// attack's element word to its caller.
TEST_F(PlayerDamageTest, KeepGoalEntryNeitherAimsNorPlaysNorClearsTheElements) {
  player_stats(rdram).hp() = 10;
  battle().attack_flags() = 0x80;
  EXPECT_EQ(call::deliver_player_damage_event_keep_goal(rdram, 1, ev::kReact42), 0);
  EXPECT_TRUE(attack_log().aims.empty());
  EXPECT_TRUE(attack_log().sounds.empty());
  EXPECT_EQ(battle().attack_flags(), 0x80);
  EXPECT_EQ(player_stats(rdram).hp(), 9);
  EXPECT_EQ(attack_log().player_events, std::vector<int32_t>{ev::kReact42});
}

// The amount is a reference to a local word holding 4 and is looked up, while the event is used as
// written. HP falls from 10 to 6 and kHit is sent as kHitLast.
TEST_F(PlayerDamageTest, HurtPlayerReadsAResolvedAmountAndARawEvent) {
  player_stats(rdram).hp() = 10;
  const ScriptInstance script = script_with_args({testing::LW(2), ev::kHit});
  script.localWords(2) = 4;
  EXPECT_EQ(HurtPlayer(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(player_stats(rdram).hp(), 6);
  EXPECT_EQ(attack_log().player_events, std::vector<int32_t>{ev::kHitLast});
}

// The event stops the very script that asked for it.
ScriptInstance& doomed() {
  static ScriptInstance script{nullptr, 0};
  return script;
}
void stop_doomed(guest::Rdram rdram, int32_t) { call::stop_scripts_with_id(rdram, doomed().scriptId()); }

// Starting the player's event script is replaced by stopping the caller, so HurtPlayer returns to
// a script that has ended and must answer kScriptBlocked rather than let it go on.
TEST_F(PlayerDamageTest, HurtPlayerFromAScriptTheEventEndedAnswers0) {
  player_stats(rdram).hp() = 10;
  doomed() = script_with_args({1, ev::kHit});
  stand_in(call::start_player_event_script.address, guest::entry<&stop_doomed>);
  EXPECT_EQ(HurtPlayer(rdram, doomed(), true), kScriptBlocked);
}

// The result words are the arguments themselves, so a fresh argument list is built for each
// function that stores something.
TEST_F(PlayerDamageTest, SmallFunctionsReadTheBattleValues) {
  battle().action_kind() = 3;
  battle().selected_item() = -2;
  battle().selected_move() = 0x1F;
  ScriptInstance script = script_with_args({testing::LW(0), testing::LW(1), testing::LW(2)});
  EXPECT_EQ(ReadMenuChoice(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(script.localWords(0), 3);
  EXPECT_EQ(script.localWords(1), -2);
  EXPECT_EQ(script.localWords(2), 0x1F);

  player_stats(rdram).hp() = 17;
  script = script_with_args({testing::LW(3)});
  EXPECT_EQ(ReadPlayerHealth(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(script.localWords(3), 17);

  // A negative value reads as 0; 5 and 0 are passed on unchanged.
  for (const auto& [value, read] : {std::pair{5, 5}, {0, 0}, {-1, 0}}) {
    battle().action_result() = static_cast<int8_t>(value);
    script = script_with_args({testing::LW(4)});
    // Without this, a function that stored nothing could pass the cases that expect 0.
    script.localWords(4) = 99;
    EXPECT_EQ(ReadBattleByte81(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(4), read);
  }

  // The bit already set must remain when the new one is added.
  battle().flags1() = 0x1;
  EXPECT_EQ(RaiseBattleFlag200000(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(battle().flags1(), 0x200001u);
}

TEST_F(PlayerDamageTest, AfterimageFunctionsPickTheTrailCall) {
  struct Case {
    int32_t mode;  // the one argument word (ignored by the last two)
    ScriptNative native;
    addr_t expected;
  };
  // 0 stops the trail and 1 starts it; other modes, shown by 2 and -1, stop it at once.
  const Case cases[] = {
      {0, TogglePlayerAfterimage, call::player_trail_stop.address},
      {1, TogglePlayerAfterimage, call::player_trail_start.address},
      {2, TogglePlayerAfterimage, call::player_trail_stop_now.address},
      {-1, TogglePlayerAfterimage, call::player_trail_stop_now.address},
      {0, StopPlayerAfterimage, call::player_trail_cancel.address},
      {0, ClearPlayerAfterimage, call::player_trail_cancel_now.address},
  };
  // All five calls are recorded, so a wrong choice or an additional call shows up in the record.
  stand_in(call::player_trail_stop.address, battle_testing::record_only<call::player_trail_stop.address>);
  stand_in(call::player_trail_start.address, battle_testing::record_only<call::player_trail_start.address>);
  stand_in(call::player_trail_stop_now.address, battle_testing::record_only<call::player_trail_stop_now.address>);
  stand_in(call::player_trail_cancel.address, battle_testing::record_only<call::player_trail_cancel.address>);
  stand_in(call::player_trail_cancel_now.address, battle_testing::record_only<call::player_trail_cancel_now.address>);
  for (const Case& c : cases) {
    // The record is shared by the cases, and the check below expects exactly one call per case.
    battle_testing::recorded().clear();
    EXPECT_EQ(c.native(rdram, script_with_args({c.mode}), true), kScriptDoneGoOn);
    ASSERT_EQ(battle_testing::recorded().size(), 1u);
    EXPECT_EQ(battle_testing::recorded()[0].address, c.expected);
  }
}

}  // namespace
}  // namespace player_damage_test
}  // namespace game::attack_testing
