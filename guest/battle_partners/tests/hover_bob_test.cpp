// The ninth partner overlay: the special-battle test and the bob of the script's actor
// against the sine of the bob's angle; and the sixth, eighth and ninth overlays, loaded
// in turn, each reached at the shared address only while it is resident.

#include <cmath>
#include <numbers>

#include "battle_partners/hover_bob.h"
#include "battle_partners/player_support.h"
#include "battle_partners/ricochet_aim_and_size.h"
#include "partner_fixture.h"

namespace game::battle_testing {
namespace hover_bob_test {
namespace {

class HoverBobTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    load_overlay(9);
  }
};

TEST_F(HoverBobTest, TheSpecialBattleTestReadsItsFlag) {
  const struct {
    uint32_t flags2;
    int32_t special;
  } cases[] = {{0x40, 1}, {0xFFFFFFFFu, 1}, {0x0, 0}, {0xFFFFFFBFu, 0}};
  for (const auto& c : cases) {
    battle().flags2() = c.flags2;
    const ScriptInstance script = run(call::battle_partner9_IsSpecialBattle.address, {});
    EXPECT_EQ(script.localWords(0), c.special) << std::hex << c.flags2;
  }
}

TEST_F(HoverBobTest, TheBobGoesRoundInTwentyStepsAndTruncatesItsOffset) {
  const BattleActor partner = add_actor(actor_id::kPartner);
  const ScriptInstance script = script_with({});
  script.ownerActorId() = actor_id::kPartner;
  data::partner9_bob_angle(rdram) = 0;
  for (int step = 1; step <= 40; ++step) {
    SCOPED_TRACE(step);
    EXPECT_EQ(call::battle_partner9_BobStep(rdram, script, true), kScriptDoneGoOn);
    const int32_t angle = (18 * step) % 360;
    EXPECT_EQ(data::partner9_bob_angle(rdram), angle);
    const double lift = 2.0 * std::sin(angle * std::numbers::pi / 180.0);
    // At the quarter points the game's table sine is exactly 1 or -1.
    const int32_t expected = angle == 90 ? 2 : angle == 270 ? -2 : static_cast<int32_t>(std::trunc(lift));
    EXPECT_EQ(partner.extra_height(), expected);
  }
  // Four steps worked out by hand: 18 gives 0, 36 gives 1, 198 gives 0 and 216 gives -1.
  for (const auto& [angle, offset] : {std::pair{0, 0}, {18, 1}, {180, 0}, {198, -1}}) {
    data::partner9_bob_angle(rdram) = angle;
    call::battle_partner9_BobStep(rdram, script, true);
    EXPECT_EQ(partner.extra_height(), offset) << angle + 18;
  }
}

TEST_F(HoverBobTest, TheBobAngleIsWrappedFromWhereverItStarts) {
  const BattleActor enemy = add_actor(actor_id::enemy(4));
  const ScriptInstance script = script_with({});
  script.ownerActorId() = actor_id::enemy(4);
  const struct { int32_t from, to; } cases[] = {{350, 8}, {-30, 348}, {342, 0}, {720, 18}, {-400, 338}, {5000, 338}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from);
    data::partner9_bob_angle(rdram) = c.from;
    enemy.extra_height() = 99;
    EXPECT_EQ(call::battle_partner9_BobStep(rdram, script, false), kScriptDoneGoOn);
    EXPECT_EQ(data::partner9_bob_angle(rdram), c.to);
    EXPECT_NE(enemy.extra_height(), 99);
  }
  // A script whose owner names no actor moves the angle on and writes nothing.
  script.ownerActorId() = actor_id::enemy(7);
  data::partner9_bob_angle(rdram) = 0;
  EXPECT_EQ(call::battle_partner9_BobStep(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(data::partner9_bob_angle(rdram), 18);
}

TEST_F(HoverBobTest, OnlyTheResidentOverlayIsReachedAtTheSharedAddress) {
  // Entries that only one of the three overlays has.
  const struct {
    int32_t overlay;
    addr_t only;
  } owners[] = {{6, call::battle_partner6_ScaleFromMeter.address},
                {8, call::battle_partner8_AverageTargetChance.address},
                {9, call::battle_partner9_BobStep.address}};
  // The sixth overlay's aim then finds no target and leaves local 0 alone.
  add_actor(actor_id::kPartner).target_actor() = static_cast<int16_t>(actor_id::enemy(20));
  for (const int32_t k : {6, 8, 9, 8, 6}) {
    SCOPED_TRACE(k);
    load_overlay(k);
    for (const auto& o : owners)
      EXPECT_EQ(recomp::overlays::find_function(o.only) != nullptr, o.overlay == k) << std::hex << o.only;
    // What the call at the overlay's first address does tells which one answered.
    battle().flags2() = BattleRecord::kSpecialMode;
    battle().player_dimmed() = -1;
    const ScriptInstance script = call_script(kPartnerOverlayAddress, {});
    script.localWords(0) = 55;
    frames(1);
    EXPECT_EQ(script.localWords(kAfterCall), 1);
    EXPECT_EQ(script.localWords(0), k == 9 ? 1 : k == 8 ? -1 : 55);
  }
}

}  // namespace
}  // namespace hover_bob_test
}  // namespace game::battle_testing
