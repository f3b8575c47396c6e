// The moves' own functions: the effects about the player and at points (arguments worked
// from the rules), the move level, the use counter and its best, the back overlay's
// flash call by call, and two overlays' functions at one address, each found only while
// its own overlay is loaded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_unique/move_effects.h"
#include "calls/battle_unique.h"
#include "data/battle_unique.h"
#include "game_data/player_stats.h"
#include "move_overlay_fixture.h"

namespace game {
namespace move_effects_test {
namespace {

using namespace testing;

class MoveEffects : public MoveOverlayTest {};

TEST_F(MoveEffects, EffectsBesideThePlayerAndAtPoints) {
  player().position().set(10.0f, 20.0f, 30.0f);
  player().motion().goal().set(100.0f, 50.0f, 0.0f);
  struct Case {
    guest::SectionNumber section;
    const ScriptCall& function;
    int32_t local10;
    std::vector<std::string> want;
  };
  const Case cases[] = {
      {kMoveOverlay261, call::SpawnEffect2DNearPlayer, 0, {"fx_2d 0 30 35 35 6 20"}},
      {kMoveOverlay261, call::battle_move_s261_SpawnEffectNearPlayer, 0, {"fx_2e 0 30 35 35 1 20"}},
      // (10, 20, 30) with 30 right and 25 up; variant 1 exactly when local 10 is 0.
      {kMoveOverlay268, call::battle_move_s268_SpawnOffsetEffect, 0, {"fx_32 1 40 45 30 45"}},
      {kMoveOverlay268, call::battle_move_s268_SpawnOffsetEffect, -1, {"fx_32 0 40 45 30 45"}},
      {kMoveOverlay290, call::battle_move_s290_SpawnEffect, 0, {"fx_32 1 10 20 30 0"}},
      {kMoveOverlay290, call::battle_move_s290_SpawnEffect, 2, {"fx_32 0 10 20 30 0"}},
  };
  for (const Case& c : cases) {
    load(c.section);
    script().localWords(10) = c.local10;
    args({10, 20, 30});
    calls.clear();
    EXPECT_EQ(call_script(c.function, true), kScriptDoneGoOn);
    EXPECT_EQ(calls, c.want);
  }
  // Twenty sparkles, each from two draws (0 here) about where the player moves:
  // x 0 + 100 - 15, y 0 + 50 - 15, z 0 + 5.
  load(kMoveOverlay289);
  calls.clear();
  EXPECT_EQ(call_script(call::battle_move_s289_SpawnSparklesAroundPlayer, true), kScriptDoneGoOn);
  std::vector<std::string> want;
  for (int32_t i = 0; i < 20; ++i)
    want.insert(want.end(), {"random 30", "random 20", "fx_69 0 85 35 5 1 25"});
  EXPECT_EQ(calls, want);
}

TEST_F(MoveEffects, TheMoveLevelFollowsTheBoots) {
  load(kMoveOverlay263);
  struct Case {
    int8_t boots;
    int32_t level;
  };
  for (const Case c : {Case{0, 1}, {1, 2}, {2, 3}, {3, 1}, {-1, 1}}) {
    player_stats(rdram).boots_level() = c.boots;
    script().localWords(15) = 0;
    EXPECT_EQ(call_script(call::battle_move_s263_GetPlayerDataLevel, true), kScriptDoneGoOn);
    EXPECT_EQ(script().localWords(15), c.level) << int{c.boots};
  }
  load(kMoveOverlay292);
  EXPECT_EQ(call_script(call::battle_move_s292_SetLocalThree, true), kScriptDoneGoOn);
  EXPECT_EQ(script().localWords(0), 3);
}

TEST_F(MoveEffects, TheCounterCountsAndItsBestKeepsTheHighest) {
  load(kMoveOverlay265);
  data::move_counter(rdram) = 0;
  call_script(call::IncrementMoveCounter, true);
  call_script(call::IncrementMoveCounter, true);
  EXPECT_EQ(data::move_counter(rdram), 2);
  const auto best = [&] { return static_cast<uint16_t>(player_stats(rdram).stat_counters(6).get()); };
  struct Case {
    uint16_t best;
    int32_t counter;
    uint16_t want;
  };
  const Case cases[] = {
      {1, 2, 2},            // beaten
      {2, 2, 2},            // equal: kept
      {2, -5, 2},           // a negative counter never beats it
      {0xFFFF, 5, 0xFFFF},  // the best read unsigned
      {5, 70000, 4464},     // the counter's low 16 bits
  };
  for (const Case& c : cases) {
    player_stats(rdram).stat_counters(6) = static_cast<int16_t>(c.best);
    data::move_counter(rdram) = c.counter;
    EXPECT_EQ(call_script(call::RecordMoveCounterBest, true), kScriptDoneGoOn);
    EXPECT_EQ(best(), c.want) << c.best << " " << c.counter;
  }
}

TEST_F(MoveEffects, TheFlashCoversTheScreenFor31CallsAndClearsOnTheLast) {
  load(kMoveOverlay272);
  const std::vector<std::string> cover = {"overlay_point 1 0 0 0", "overlay_point 1 1 320 240"};
  int32_t status = kScriptBlocked, n = 0;
  while (status == kScriptBlocked && n < 100) {
    calls.clear();
    status = call_script(call::battle_move_s272_FlashBackOverlay, ++n == 1);
    std::vector<std::string> want = cover;
    want.push_back("overlay_back 12 160");
    if (status != kScriptBlocked) {
      want.insert(want.end(), cover.begin(), cover.end());
      want.push_back("overlay_back 12 0");
    }
    EXPECT_EQ(calls, want) << n;
  }
  EXPECT_EQ(n, 31);
  EXPECT_EQ(status, kScriptDoneGoOn);
}

TEST_F(MoveEffects, TwoOverlaysFunctionsAtOneAddressAreFoundOnlyWithTheirOverlay) {
  load(kMoveOverlay292);
  EXPECT_EQ(recomp::overlays::find_function(call::battle_move_s292_SetLocalThree.address),
            &guest::entry<&battle_move_s292_SetLocalThree>);
  load(kMoveOverlay290);
  EXPECT_EQ(call::battle_move_s290_SpawnEffect.address, call::battle_move_s292_SetLocalThree.address);
  EXPECT_EQ(recomp::overlays::find_function(call::battle_move_s292_SetLocalThree.address),
            &guest::entry<&battle_move_s290_SpawnEffect>);
  // The move's script reaches section 290's function there now.
  script().localWords(0) = 9;
  args({1, 2, 3});
  EXPECT_EQ(call_script(call::battle_move_s292_SetLocalThree, true), kScriptDoneGoOn);
  EXPECT_EQ(script().localWords(0), 9);
  EXPECT_EQ(calls, std::vector<std::string>{"fx_32 1 1 2 3 0"});
}

}  // namespace
}  // namespace move_effects_test
}  // namespace game
