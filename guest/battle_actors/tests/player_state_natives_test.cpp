// The player-state and battle-flag script functions run from scripts: what hinders the
// player (and which status slots count), the rating shown at the player's position, the
// flag bits, the partner, gear and byte checks, the chance roll against the player's
// first actor variable, the popup, the status on the script's own actor and the weighted
// answers by the player's health share. Every one lets its script go on in the same step.

#include "battle_actors/player_state_natives.h"
#include "battle_native_fixture.h"
#include "calls/audio_engine.h"
#include "calls/battle_core.h"
#include "game_data/player_stats.h"

namespace game::battle_testing {
namespace player_state_natives_test {
namespace {

using testing::LW;

// Records the four arguments in order under the real function's address and answers 1, so a test
// can read which actor was given which key and turns while no status slot changes.
int32_t stand_in_inflict(guest::Rdram, BattleActor actor, int32_t key, int32_t ignored, int32_t turns) {
  recorded().push_back(
      {call::inflict_status_if_susceptible.address,
       {actor.address(), static_cast<uint32_t>(key), static_cast<uint32_t>(ignored), static_cast<uint32_t>(turns)}});
  return 1;
}

// All these recorders append to the one list behind recorded(), so a test can compare the order of
// calls to different functions as well as their arguments.
class PlayerStateNativesTest : public BattleNativeTest {
 protected:
  void SetUp() override {
    BattleNativeTest::SetUp();
    stand_in(call::show_action_rating.address, record_only<call::show_action_rating.address>);
    stand_in(call::sound_start.address, record_only<call::sound_start.address>);
    stand_in(call::btl_open_message_popup.address, record_only<call::btl_open_message_popup.address>);
    stand_in(call::inflict_status_if_susceptible.address, guest::entry<&stand_in_inflict>);
    stand_in(call::btl_refresh_status_turn_counters.address,
             record_only<call::btl_refresh_status_turn_counters.address>);
  }

  // Runs `native` from a script whose local 0 holds `before`; the local afterwards.
  int32_t local0_after(addr_t native, int32_t before = 77) {
    // Local 0 is filled after the script exists but before its only frame runs. Getting 77 back
    // therefore means that the native wrote no answer, which differs from an answer of 0.
    const ScriptInstance script = call_script(native);
    script.localWords(0) = before;
    frames(1);
    EXPECT_TRUE(passed(script));
    return script.localWords(0);
  }
};

TEST_F(PlayerStateNativesTest, HinderedByFirstSlotKeysThreeToEightAndForOneOfThemTheThirdSlotsTwelve) {
  // Either the first key in 3 to 8 or a third key of exactly 12 hinders; the rating function looks
  // at the first key alone. Keys 9 and 12 show the difference: 9 is out of range, so the answer is
  // 1 from the third slot and 0 at the rating. Keys 2 and 11 each miss by one.
  const struct {
    int8_t first, third;
    int32_t hindered, hindered_at_rating;
  } cases[] = {
      {9, 12, 1, 0}, {2, 0, 0, 0},  {3, 0, 1, 1},  {8, 0, 1, 1},  {9, 0, 0, 0},
      {0, 12, 1, 0}, {2, 11, 0, 0}, {5, 12, 1, 1}, {-3, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "keys " << int{c.first} << ", " << int{c.third});
    player().status_key() = c.first;
    player().status_key_12() = c.third;
    EXPECT_EQ(local0_after(call::FetchPlayerHindered.address), c.hindered);
    EXPECT_EQ(local0_after(call::ShowPlayerRatingAndCheckHindered.address), c.hindered_at_rating);
  }
}

TEST_F(PlayerStateNativesTest, RatingIsShownTwentyUnitsAboveThePlayerWithItsSound) {
  player().position().x() = 12.5f;
  player().position().y() = -3.0f;
  player().position().z() = 40.25f;
  local0_after(call::ShowPlayerRatingAndCheckHindered.address);
  const auto ratings = calls_to(call::show_action_rating.address);
  ASSERT_EQ(ratings.size(), 1u);
  // The integer arguments come first, so under the MIPS o32 convention the floats after them
  // travel in a2, a3 and on the stack. farg counts argument words from 0, not floats, which is why
  // the position starts at 2.
  EXPECT_EQ(ratings[0].arg(0), 2);
  EXPECT_EQ(static_cast<addr_t>(ratings[0].arg(1)), player().address());
  EXPECT_EQ(ratings[0].farg(2), 12.5f);   // a2
  // The height is -3 + 20 = 17; x and z are passed on unchanged.
  EXPECT_EQ(ratings[0].farg(3), 17.0f);   // a3
  EXPECT_EQ(ratings[0].farg(4), 40.25f);  // the first stack word
  const auto sounds = calls_to(call::sound_start.address);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].arg(0), 0x3FC);
}

TEST_F(PlayerStateNativesTest, FlagFunctionsTouchOnlyTheirBits) {
  // The seeds are no bits, all bits, a mixed word and two of the three bits that the second
  // function clears. 0x12345678 already holds 0x40000, so setting it changes nothing, while
  // clearing 0xE000 leaves 0x12341678.
  for (const uint32_t before : {0u, 0xFFFFFFFFu, 0x12345678u, 0x0000A000u}) {
    battle().flags1() = before;
    run_once(call::SetBattleFlags1Bit40000.address);
    EXPECT_EQ(battle().flags1(), before | 0x40000u) << before;
    // Seeded again because the first function has just changed the word.
    battle().flags1() = before;
    const ScriptInstance script = run_once(call::ClearBattleFlags1BitsE000.address);
    EXPECT_EQ(battle().flags1(), before & 0xFFFF1FFFu) << before;
    EXPECT_TRUE(passed(script));
  }
}

TEST_F(PlayerStateNativesTest, PartnerByteAndGearAnswers) {
  EXPECT_EQ(local0_after(call::FetchPartnerPresent.address), 0);
  battle().partner_actor() = alloc(BattleActor::kSize);
  // The answer follows from the pointer being set; nothing is written into the new actor block.
  EXPECT_EQ(local0_after(call::FetchPartnerPresent.address), 1);

  // The byte is read as signed and must be above 0. That is why -1 and -128 answer 0: a test for
  // nonzero would answer 1 for both.
  for (const auto& [byte, expected] : {std::pair{-1, 0}, {0, 0}, {1, 1}, {127, 1}, {-128, 0}}) {
    player_stats(rdram).coinless_victories() = static_cast<int8_t>(byte);
    EXPECT_EQ(local0_after(call::CheckPlayerByte28A.address), expected) << byte;
  }

  player_stats(rdram).boots_level() = 2;
  player_stats(rdram).hammer_level() = -1;
  // The two levels land in locals 11 and 12, so local0_after, which returns just local 0, is no
  // help here. Local 0 is seeded to show that it stays untouched.
  const ScriptInstance script = call_script(call::FetchPlayerGearLevels.address);
  script.localWords(0) = 77;
  frames(1);
  EXPECT_EQ(script.localWords(11), 2);
  EXPECT_EQ(script.localWords(12), -1);  // sign-extended
  EXPECT_EQ(script.localWords(0), 77);
  EXPECT_TRUE(passed(script));
}

TEST_F(PlayerStateNativesTest, ChanceRollComparesTheFirstActorVariableWithADrawUpToHundred) {
  // The answer is 1 when the draw is not above the variable: with 50, a draw of 50 succeeds and 51
  // fails. A variable of -1 fails even on a draw of 0. Any nonzero suppress byte, negative ones
  // too, leaves the local at 77.
  const struct {
    int8_t suppress;
    int32_t variable, draw, expected;
  } cases[] = {
      {0, 100, 100, 1}, {0, 100, 0, 1},  {0, -1, 0, 0},    {0, 50, 50, 1},
      {0, 50, 51, 0},   {1, 100, 0, 77}, {-2, 100, 0, 77},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.suppress} << " " << c.variable << " " << c.draw);
    recorded().clear();
    // The queue is replaced, not added to, because a suppressed case leaves its draw unused and
    // the next case would otherwise receive it.
    queued_draws() = {c.draw};
    player_stats(rdram).ability_6_granted() = c.suppress;
    player().variables(0) = c.variable;
    EXPECT_EQ(local0_after(call::RollChanceFromPlayerVar0.address), c.expected);
    const auto draws = calls_to(call::random_number.address);
    if (c.suppress != 0) {
      // The byte is checked before the draw, so a suppressed roll does not advance the random
      // sequence.
      EXPECT_TRUE(draws.empty());
    } else {
      ASSERT_EQ(draws.size(), 1u);
      EXPECT_EQ(draws[0].arg(0), 100);
    }
  }
}

TEST_F(PlayerStateNativesTest, PopupAndSelfStatus) {
  run_once(call::ShowBattlePopup49.address);
  const auto popups = calls_to(call::btl_open_message_popup.address);
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0].arg(0), 49);
  EXPECT_EQ(popups[0].arg(1), 60);

  // The script belongs to enemy 2: the status goes to that actor, then the counters.
  const addr_t enemy = alloc(BattleActor::kSize);
  // The actor's place 2 must match the owner id given to the script below, since the native finds
  // its actor through that id.
  battle().enemy_actors(2) = enemy;
  recorded().clear();
  const ScriptInstance script = call_script(call::InflictStatus4OnSelf.address);
  // Set before the frame runs, because the native reads the owner while it executes.
  script.ownerActorId() = actor_id::enemy(2);
  frames(1);
  EXPECT_TRUE(passed(script));
  // The raw list is indexed instead of filtering by function because order matters: the refresh
  // copies the primary slot's turns into the counter, so the status has to be in place first.
  ASSERT_EQ(recorded().size(), 2u);
  EXPECT_EQ(recorded()[0].address, call::inflict_status_if_susceptible.address);
  EXPECT_EQ(recorded()[0].word[0], enemy);
  EXPECT_EQ(recorded()[0].arg(1), 4);
  EXPECT_EQ(recorded()[0].arg(2), 0);
  EXPECT_EQ(recorded()[0].arg(3), 1);
  EXPECT_EQ(recorded()[1].address, call::btl_refresh_status_turn_counters.address);
}

class WeightedResponseTest : public PlayerStateNativesTest {
 protected:
  void SetUp() override {
    PlayerStateNativesTest::SetUp();
    // Every value names its list and entry: 100 * list + entry.
    for (int32_t list = 0; list < ResponseTable::kLists; ++list)
      for (int32_t i = 0; i < ResponseList::kEntries; ++i) {
        // Equal weights of 1 make the eight entries add up to 8, and a second draw of 0 then lands
        // on entry 0.
        table().lists(list).entries(i).weight() = 1;
        table().lists(list).entries(i).value() = 100 * list + i;
      }
  }
  // The table object is a view on guest memory, so writes through a fresh one reach the table that
  // the native reads.
  ResponseTable table() { return btl_response_table(rdram); }
};

TEST_F(WeightedResponseTest, TheFixedWeightOrTheHealthSharePicksTheList) {
  // A first draw below the fixed weight takes list 0, any other takes a list by health: up to a
  // quarter 1, up to a half 2, up to three quarters 3, above that 4. With weights 10 and 5, draw 9
  // gives list 0 and draw 10 at full health gives list 4. With hp 6 of 20, 30 percent, the list is
  // 2.
  const struct {
    int16_t fixed, health;
    int8_t hp, max_hp;
    int32_t first_draw, list;
  } cases[] = {
      {0, 0, 5, 20, 0, 1},                         // a quarter exactly
      {0, 0, 6, 20, 0, 2},  {0, 0, 10, 20, 0, 2},  // a half exactly
      {0, 0, 15, 20, 0, 3},                        // three quarters exactly
      {0, 0, 16, 20, 0, 4}, {0, 0, 0, 20, 0, 1},  {10, 5, 20, 20, 9, 0}, {10, 5, 20, 20, 10, 4}, {10, 5, 1, 20, 14, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.fixed << "/" << c.health << " hp " << int{c.hp} << " draw " << c.first_draw);
    recorded().clear();
    table().fixed_weight() = c.fixed;
    table().health_weight() = c.health;
    player_stats(rdram).hp() = c.hp;
    player_stats(rdram).max_hp() = c.max_hp;
    // The first value picks the list and the second the entry. Entry 0 makes the answer exactly
    // 100 times the list.
    queued_draws() = {c.first_draw, 0};
    EXPECT_EQ(local0_after(call::PickWeightedResponse.address), 100 * c.list);
    const auto draws = calls_to(call::random_number.address);
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].arg(0), c.fixed + c.health);
    EXPECT_EQ(draws[1].arg(0), 8);  // the list's weights, one each
  }
}

TEST_F(WeightedResponseTest, TheDrawWalksTheWeightsOfTheList) {
  const ResponseList list = table().lists(0);
  const int32_t weights[ResponseList::kEntries] = {5, 0, 3, 0, 0, 2, 0, 0};
  for (int32_t i = 0; i < ResponseList::kEntries; ++i)
    list.entries(i).weight() = weights[i];
  // With weights 1 and 0, the first draw of 0 is below the fixed weight, so list 0 is used
  // throughout.
  table().fixed_weight() = 1;
  table().health_weight() = 0;
  // Entry i covers the draws above the weights before it, up to their sum with its own;
  // draw 0 takes the first entry.
  const struct { int32_t draw, entry; } cases[] = {{0, 0}, {5, 0}, {6, 2}, {8, 2}, {9, 5}, {10, 5}};
  for (const auto& c : cases) {
    recorded().clear();
    queued_draws() = {0, c.draw};
    EXPECT_EQ(local0_after(call::PickWeightedResponse.address), c.entry) << c.draw;
    EXPECT_EQ(calls_to(call::random_number.address).at(1).arg(0), 10);
  }
}

TEST_F(WeightedResponseTest, NegativeWeightsNeverLeadPastTheLastEntry) {
  const ResponseList list = table().lists(0);
  for (int32_t i = 0; i < ResponseList::kEntries; ++i)
    list.entries(i).weight() = -1;
  table().lists(1).entries(0).value() = 999;  // what lies just past list 0
  table().fixed_weight() = 1;
  table().health_weight() = 0;
  // The running sum falls from -1 to -8 and cannot reach 20, so the walk has to be stopped by the
  // entry count. It ends on entry 7, whose value is 7, and not on the 999 beyond it.
  queued_draws() = {0, 20};
  EXPECT_EQ(local0_after(call::PickWeightedResponse.address), 7);
}

}  // namespace
}  // namespace player_state_natives_test
}  // namespace game::battle_testing
