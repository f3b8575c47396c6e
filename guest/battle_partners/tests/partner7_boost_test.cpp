// The seventh partner overlay's power levels, the best boost count with its effect on
// the player, and the burst of random effects at the partner.

#include "game_data/turn_effect_counts.h"
#include "partner7_fixture.h"

namespace game::battle_testing {
namespace partner7_boost_test {
namespace {

class Partner7BoostTest : public Partner7Test {
 protected:
  // The overlay's functions take their input from this local and leave results in other locals of
  // the same instance, so the caller keeps the returned script to read them.
  ScriptInstance with_value(int32_t value) {
    const ScriptInstance script = script_with({});
    script.localWords(kPartner7ValueLocal) = value;
    return script;
  }
};

TEST_F(Partner7BoostTest, TheMeterGivesALevelByThePartnersRank) {
  // The level is one more than the number of thresholds reached: 100 for rank 0, 71 and 100 for
  // rank 1, and 41, 71 and 100 for rank 2. Ranks from 3 up give level 0, yet the full mark still
  // follows the value alone, as the case of 3 and 100 shows. A negative value counts as the lowest
  // level.
  const struct {
    uint8_t rank;
    int32_t value, full, level;
  } cases[] = {{0, 0, 0, 1},  {0, 99, 0, 1},  {0, 100, 1, 2}, {0, 250, 1, 2}, {1, 70, 0, 1},  {1, 71, 0, 2},
               {1, 99, 0, 2}, {1, 100, 1, 3}, {2, -5, 0, 1},  {2, 40, 0, 1},  {2, 41, 0, 2},  {2, 70, 0, 2},
               {2, 71, 0, 3}, {2, 99, 0, 3},  {2, 100, 1, 4}, {3, 100, 1, 0}, {200, 10, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.rank} << " " << c.value);
    partner_actor.blueprint().level() = c.rank;
    const ScriptInstance script = with_value(c.value);
    EXPECT_EQ(call::battle_partner7_PowerFromMeter(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(kPartner7FullLocal), c.full);
    EXPECT_EQ(script.localWords(kPartner7LevelLocal), c.level);
  }
}

TEST_F(Partner7BoostTest, OnlyAHigherCountRaisesTheBestAndItsDisplay) {
  // The display is an effect whose data block the test reads through its own view, so a write by
  // the function shows up in the second count.
  const addr_t display = make_effect(rdram);
  const TurnEffectCounts shown(rdram, EffectObject(rdram, display).data());
  battle().player_effects_display() = display;
  // An equal count does not raise the best, while 0 does beat -1. The value 130 is compared at
  // full width and wins over 2, but it is stored in a signed byte and reads back as 130 - 256 =
  // -126.
  const struct {
    int8_t best;
    int32_t value;
    int8_t after;
    bool raised;
  } cases[] = {{0, 3, 3, true}, {3, 3, 3, false}, {4, 2, 4, false}, {-1, 0, 0, true}, {2, 130, -126, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    battle().player_follow_b_turns() = c.best;
    // The 7 here and the 99 below are markers that survive when the count is not raised; a raise
    // replaces them with 50 and the new best.
    battle().player_evade_chance() = 7;
    shown.second() = 99;
    EXPECT_EQ(call::battle_partner7_RecordBestCount(rdram, with_value(c.value), true), kScriptDoneGoOn);
    EXPECT_EQ(battle().player_follow_b_turns(), c.after);
    EXPECT_EQ(battle().player_evade_chance(), c.raised ? 50 : 7);
    EXPECT_EQ(shown.second(), c.raised ? c.after : 99);
  }
  // Before the display exists, only the battle record changes.
  battle().player_effects_display() = 0;
  battle().player_follow_b_turns() = 0;
  call::battle_partner7_RecordBestCount(rdram, with_value(5), true);
  EXPECT_EQ(battle().player_follow_b_turns(), 5);
}

TEST_F(Partner7BoostTest, TheGrowingEffectIsMadeOnThePlayerAndGrowsToFullSize) {
  player_actor.position().set(-130.0f, 2.5f, 4.0f);
  const ScriptInstance script = script_with({});
  // The first call makes the effect and does not grow it yet, so the model below starts from 0.1.
  EXPECT_EQ(call::battle_partner7_GrowEffectStep(rdram, script, true), kScriptBlocked);
  const auto spawned = calls_to(effects::spawn_effect_34.address);
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0].arg(0), 0);
  EXPECT_EQ(spawned[0].farg(1), -130.0f);
  EXPECT_EQ(spawned[0].farg(2), 2.5f);
  EXPECT_EQ(spawned[0].farg(3), 4.0f);
  EXPECT_FLOAT_EQ(spawned[0].farg(4), 0.1f);
  // The spawn is handed the address of the battle record's own field and stores the instance
  // there, which is why the field can be read right after the call.
  EXPECT_EQ(spawned[0].word[5], battle().player_follow_b().address());
  const addr_t effect = battle().player_follow_b();
  ASSERT_NE(effect, 0u);
  const FollowingEffectData data(rdram, EffectObject(rdram, effect).data());

  // Both sizes grow by the step of the overlay's data until the size word reaches 1.
  double size = 0.1f, effect_size = 0.1f;
  int32_t growing = 0;
  // The call stands first in the condition, so each pass is one growth step, and the call that
  // finds the size at 1 or more ends the loop uncounted. After 7 steps the size is 0.975, so an
  // eighth is still taken, to 1.1.
  while (call::battle_partner7_GrowEffectStep(rdram, script, false) == kScriptBlocked && growing < 100) {
    // Narrowed to float after each addition, because both sizes are kept in float words and the
    // rounding has to build up in the same way.
    size = static_cast<float>(size + tuning7.growth_step);
    effect_size = static_cast<float>(effect_size + tuning7.growth_step);
    ++growing;
    EXPECT_FLOAT_EQ(data::partner7_growth_size(rdram), static_cast<float>(size));
    EXPECT_FLOAT_EQ(data.follow_scale(), static_cast<float>(effect_size));
  }
  EXPECT_EQ(growing, 8);  // 0.1 + 8 × 0.125 passes 1
  // Calling again after the end stays finished and makes no second effect.
  EXPECT_EQ(call::battle_partner7_GrowEffectStep(rdram, script, false), kScriptDoneGoOn);
  EXPECT_EQ(calls_to(effects::spawn_effect_34.address).size(), 1u);
}

TEST_F(Partner7BoostTest, FreeingTheEffectEndsTheBoostOnlyWhenThereIsOne) {
  // A running count with no effect instance must stay at 4, since both the freeing and the reset
  // depend on the instance.
  battle().player_follow_b_turns() = 4;
  call::battle_partner7_FreeBattleEffect(rdram, script_with({}), true);
  EXPECT_TRUE(calls_to(call::free_effect_instance.address).empty());
  EXPECT_EQ(battle().player_follow_b_turns(), 4);

  const addr_t effect = make_effect(rdram);
  battle().player_follow_b() = effect;
  EXPECT_EQ(call::battle_partner7_FreeBattleEffect(rdram, script_with({}), true), kScriptDoneGoOn);
  EXPECT_EQ(arg_of(call::free_effect_instance.address, 0), std::vector<int32_t>{static_cast<int32_t>(effect)});
  // Clearing the field along with the freeing keeps a later call from freeing the same instance
  // twice.
  EXPECT_EQ(battle().player_follow_b(), 0u);
  EXPECT_EQ(battle().player_follow_b_turns(), 0);
}

TEST_F(Partner7BoostTest, TheRandomBurstSpreadsFromAboveThePartner) {
  partner_actor.position().set(-90.0f, 3.0f, -12.0f);
  partner_actor.size_y() = 37;
  EXPECT_EQ(call::battle_partner7_SpawnRandomEffect(rdram, script_with({}), true), kScriptDoneGoOn);
  // The order of the two draws matters, as each takes the next number of the fixed sequence that
  // the set-up restarts.
  EXPECT_EQ(partner7_random().ranges, (std::vector<int32_t>{140, 80}));
  // The first draw is 3 % 141 = 3 and the second 7922 % 81 = 65, so the burst gets 13 and 75 after
  // the 10 added to each.
  const int32_t r1 = 3 % 141, r2 = (7919 + 3) % 81;
  const auto burst = calls_to(effects::spawn_effect_64.address);
  ASSERT_EQ(burst.size(), 1u);
  EXPECT_EQ(burst[0].arg(0), 0);
  // The burst starts 5 to the right of the partner and 20 above its top: x is -90 + 5, and the
  // height 3 + 37 + 20 = 60.
  EXPECT_EQ(burst[0].farg(1), -85.0f);
  EXPECT_EQ(burst[0].farg(2), 3.0f + 37.0f + 20.0f);
  EXPECT_EQ(burst[0].farg(3), -12.0f);
  EXPECT_EQ(burst[0].farg(4), static_cast<float>(r1 + 10));
  EXPECT_EQ(burst[0].farg(5), static_cast<float>(r2 + 10));
  EXPECT_EQ(burst[0].farg(6), 20.0f);
  EXPECT_EQ(burst[0].farg(7), 1.5f);
}

}  // namespace
}  // namespace partner7_boost_test
}  // namespace game::battle_testing
