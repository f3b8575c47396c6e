// Item overlay 239: the parade's set-up, its march with the dust each marcher raises
// (placed by the rule from where it walks), its end, and the two spins of the player's
// targets with the targets each passes over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle_unique/item_parade.h"
#include "calls/battle_unique.h"
#include "data/battle_unique.h"
#include "game_data/game_status.h"
#include "move_overlay_fixture.h"

namespace game {
namespace item_parade_test {
namespace {

using namespace testing;

constexpr addr_t kModels = 0x80388000;
constexpr addr_t kSecondEnemy = 0x80389000, kSecondEnemyPart = 0x80389800;

class ItemParade : public MoveOverlayTest {
 protected:
  // Marcher i at (10 i, 5 + i, -i), of scale 1 + i, with model kModels + i.
  void SetUp() override {
    MoveOverlayTest::SetUp();
    load(kItemOverlay239);
    for (int32_t i = 0; i < 10; ++i) {
      const addr_t place = data::kParadePlaces + 12 * static_cast<addr_t>(i);
      guest::store<int32_t>(rdram, place, 10 * i);
      guest::store<int32_t>(rdram, place + 4, 5 + i);
      guest::store<int32_t>(rdram, place + 8, -i);
      guest::store<float>(rdram, data::kParadeScales + 4 * static_cast<addr_t>(i), 1.0f + static_cast<float>(i));
      guest::store<uint32_t>(rdram, data::kParadeModels + 4 * static_cast<addr_t>(i), kModels + static_cast<addr_t>(i));
      guest::store<int32_t>(rdram, data::kParadeEntities + 4 * static_cast<addr_t>(i), i);
    }
  }
  int32_t parade(bool initial = false) { return call_script(call::battle_move_s239_RunItemParade, initial); }
  void frame(uint16_t counter) { game_status(rdram).step_counter() = counter; }
};

TEST_F(ItemParade, TheSetUpMakesTenMarchersTwoHundredToTheLeft) {
  frame(27);
  EXPECT_EQ(parade(true), kScriptBlocked);
  std::vector<std::string> want;
  for (int32_t i = 0; i < 10; ++i) {
    want.push_back("ventity_make " + hex(kModels + static_cast<addr_t>(i)));
    want.push_back("ventity_place " + std::to_string(i) + " " + std::to_string(10 * i - 200) + " " +
                   std::to_string(5 + i) + " " + std::to_string(10 - i));
    want.push_back("ventity_resize " + std::to_string(i) + " " + std::to_string(1 + i) + " " + std::to_string(1 + i) +
                   " 1");
  }
  EXPECT_EQ(calls, want);
  EXPECT_EQ(script().scratch(0), 1u);
  EXPECT_EQ(script().scratch(1), 7u);  // the frame counter mod 10
  EXPECT_EQ(data::parade_march_offset(rdram), -200.0f);
  EXPECT_EQ(data::parade_depth_offset(rdram), 10.0f);
}

TEST_F(ItemParade, TheMarcherAtTheDustIndexRaisesDustWhereItWalks) {
  struct Case {
    float offset;  // before the frame's step of 6
    uint32_t marcher;
    std::vector<std::string> dust;
  };
  const Case cases[] = {
      {-106.0f, 3, {"fx_dust 3 -70 8 7 0"}},               // X -70: at its own height
      {-6.0f, 2, {"random 20", "fx_dust 3 20 3 8 0"}},     // X 20: a height below 20, at X
      {44.0f, 0, {"random 50", "fx_dust 3 -10 3 10 0"}},   // X 50: below 50, at 40 - X
      {94.0f, 5, {"random 100", "fx_dust 3 -110 3 5 0"}},  // X 150: below 150 - 50
  };
  for (const Case& c : cases) {
    script().scratch(0) = 1;
    script().scratch(1) = c.marcher;
    data::parade_march_offset(rdram) = c.offset;
    data::parade_depth_offset(rdram) = 10.0f;
    frame(10);  // dust this frame, the index stays, no step dust
    randoms = {3};
    calls.clear();
    EXPECT_EQ(parade(), kScriptBlocked);
    std::vector<std::string> dust;
    for (const std::string& s : calls)
      if (s.rfind("ventity", 0) != 0)
        dust.push_back(s);
    EXPECT_EQ(dust, c.dust) << c.offset;
    EXPECT_EQ(data::parade_march_offset(rdram), c.offset + 6.0f);
    // Every marcher moved to its place plus the offset.
    EXPECT_EQ(calls.front(), "ventity_place 0 " + std::to_string(static_cast<int32_t>(c.offset + 6.0f)) + " 5 10");
  }
}

TEST_F(ItemParade, OddFramesRaiseStepDustAndTheIndexMovesEveryThirdFrame) {
  script().scratch(0) = 1;
  script().scratch(1) = 9;
  data::parade_march_offset(rdram) = -6.0f;
  data::parade_depth_offset(rdram) = 10.0f;
  frame(33);  // a multiple of 3, odd, not of 5
  randoms = {9};
  EXPECT_EQ(parade(), kScriptBlocked);
  EXPECT_EQ(script().scratch(1), 0u);
  // random(9) may pick the last marcher: at (90 + 0, 14, -9 + 10).
  EXPECT_EQ(calls[calls.size() - 2], "random 9");
  EXPECT_EQ(calls.back(), "fx_dust 2 90 14 1 0");
}

TEST_F(ItemParade, TheMarchEndsPast320AndTheMarchersAreDeleted) {
  frame(2);  // no dust of either kind
  int32_t status = kScriptBlocked, n = 0;
  while (status == kScriptBlocked && n < 200) {
    calls.clear();
    status = parade(++n == 1);
  }
  // The set-up, 87 steps of 6 from -200 to 322, the deletion.
  EXPECT_EQ(n, 89);
  EXPECT_EQ(status, kScriptDoneGoOn);
  std::vector<std::string> want;
  for (int32_t i = 0; i < 10; ++i)
    want.push_back("ventity_remove " + std::to_string(i));
  EXPECT_EQ(calls, want);
}

class TargetSpins : public MoveOverlayTest {
 protected:
  // The player's targets, in the order 1, 0: the enemy of slot 1, then that of slot 0.
  void SetUp() override {
    MoveOverlayTest::SetUp();
    load(kItemOverlay239);
    battle_record(rdram).enemy_actors(1) = kSecondEnemy;
    second().id() = static_cast<int16_t>(kEnemyId + 1);
    second().first_part_ptr() = kSecondEnemyPart;
    player().target_count() = 2;
    player().target_order(0) = 1;
    player().target_order(1) = 0;
    player().target(0).actor() = static_cast<int16_t>(kEnemyId);
    player().target(1).actor() = static_cast<int16_t>(kEnemyId + 1);
  }
  BattleActor second() const { return BattleActor(rdram, kSecondEnemy); }
};

TEST_F(TargetSpins, SpinTargetedEnemiesTurnsBy33WrappedFor91Calls) {
  enemy().yaw() = 350.0f;
  second().yaw() = 10.0f;
  EXPECT_EQ(call_script(call::SpinTargetedEnemies, true), kScriptBlocked);
  EXPECT_EQ(enemy().yaw(), 23.0f);
  EXPECT_EQ(second().yaw(), 43.0f);
  // One that is see-through, or whose part does not turn, stays.
  enemy().transparency_key() = 14;
  ActorPartRecord(rdram, kSecondEnemyPart).flags3() = 0x20;
  int32_t n = 1;
  while (call_script(call::SpinTargetedEnemies, false) == kScriptBlocked && n < 200)
    ++n;
  EXPECT_EQ(n + 1, 91);
  EXPECT_EQ(enemy().yaw(), 23.0f);
  EXPECT_EQ(second().yaw(), 43.0f);
  // With no targets it still counts its 91 calls.
  player().target_count() = 0;
  EXPECT_EQ(calls_until_done(call::SpinTargetedEnemies, 200), 91);
}

TEST_F(TargetSpins, SpinTargetsTurnsEachUpTo360AndEndsWhenNoneTurns) {
  enemy().yaw() = 0.0f;
  second().yaw() = 300.0f;
  std::vector<float> first, second_yaws;
  int32_t status = kScriptBlocked, n = 0;
  while (status == kScriptBlocked && n < 50) {
    status = call_script(call::battle_move_s239_SpinTargets, ++n == 1);
    first.push_back(enemy().yaw());
    second_yaws.push_back(second().yaw());
  }
  // 0 to 330 in ten calls, 360 on the eleventh; the twelfth turns nothing.
  EXPECT_EQ(n, 12);
  EXPECT_EQ(first[9], 330.0f);
  EXPECT_EQ(first[10], 360.0f);
  EXPECT_EQ(second_yaws[0], 333.0f);
  EXPECT_EQ(second_yaws[1], 360.0f);
  // A target whose actor is gone is passed over.
  enemy().yaw() = 0.0f;
  player().target(1).actor() = static_cast<int16_t>(kEnemyId + 5);
  EXPECT_EQ(call_script(call::battle_move_s239_SpinTargets, true), kScriptBlocked);
  EXPECT_EQ(enemy().yaw(), 33.0f);
}

}  // namespace
}  // namespace item_parade_test
}  // namespace game
