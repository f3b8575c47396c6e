// Points moved along a heading on the ground plane, the rhythm of the step dust and the
// landing dust, and the star-power loader's payment and overlay copy.

#include <gtest/gtest.h>

#include <cmath>

#include "battle_actor_fixture.h"
#include "battle_actors/star_power_loader.h"
#include "battle_actors/step_dust.h"
#include "calls/battle_actors.h"
#include "data/battle_actors.h"
#include "data/game_data.h"

namespace game::battle_testing {
namespace step_dust_test {
namespace {

using StepDustTest = BattleActorTest;

// Heading is in degrees: x gains distance * sin(heading) and z loses distance * cos(heading), so 0
// points down -z and 90 along +x. For 45 and 2 that gives +1.41421 and -1.41421. The three entry
// points must agree on this.
TEST_F(StepDustTest, HeadingsMoveXAndZOnly) {
  const auto offsets = {call::offset_xz_by_heading, call::offset_xz_by_heading_2, call::offset_xz_by_heading_3};
  for (const auto& offset : offsets) {
    const struct {
      float heading, distance, dx, dz;
    } cases[] = {{90.0f, 10.0f, 10.0f, 0.0f},
                 {0.0f, 10.0f, 0.0f, -10.0f},
                 {180.0f, 4.0f, 0.0f, 4.0f},
                 {270.0f, 2.0f, -2.0f, 0.0f},
                 {45.0f, 2.0f, 1.41421f, -1.41421f}};
    for (const auto& c : cases) {
      const Vec3f at(rdram, alloc(12));
      // A start away from the origin shows that the offset is added to the point and does not
      // replace it.
      at.set(1.0f, 7.0f, -3.0f);
      offset(rdram, at.address(), c.distance, c.heading);
      // The guest's sine and cosine come from its table: a few thousandths per unit.
      EXPECT_NEAR(at.x(), 1.0f + c.dx, 5e-3f) << c.heading;
      EXPECT_FLOAT_EQ(at.y(), 7.0f);
      EXPECT_NEAR(at.z(), -3.0f + c.dz, 5e-3f) << c.heading;
    }
  }
}

TEST_F(StepDustTest, AWalkPuffsOnItsFirstStepAndThenEveryFifth) {
  // Starting a walk loads the counter with 4, one short of the puff, so the next step raises dust.
  call::emit_step_dust(rdram, kStepDustStartWalk, 0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(data::step_dust_counter(rdram), 4);
  std::vector<int16_t> counters;
  std::vector<size_t> puffs;
  // The steps count 4 to 0 with a puff, then 1, 2, 3, 4, then 0 with the second puff. The recorded
  // calls accumulate, so puffs holds running totals.
  for (int step = 1; step <= 6; ++step) {
    call::emit_step_dust(rdram, 0, 10.0f, 20.0f, 30.0f, 90.0f);
    counters.push_back(data::step_dust_counter(rdram));
    puffs.push_back(calls_to(effects::spawn_effect_07.address).size());
  }
  EXPECT_EQ(counters, (std::vector<int16_t>{0, 1, 2, 3, 4, 0}));
  EXPECT_EQ(puffs, (std::vector<size_t>{1, 1, 1, 1, 1, 2}));
  // The puff lies 24 * 0.2 along the heading turned back: sin(-90) and cos(-90) as -1, 0.
  const Recorded puff = calls_to(effects::spawn_effect_07.address)[0];
  // 270 degrees is -90 brought into positive range. The puff lands behind the walker: x is 10 -
  // 4.8 = 5.2 and z stays near 30, while a step at heading 90 moves towards +x.
  const float s = std::sin(270.0f * 6.28318f / 360.0f), c = std::cos(270.0f * 6.28318f / 360.0f);
  EXPECT_EQ(puff.arg(0), 0);
  EXPECT_NEAR(puff.farg(1), 10.0f + s * 24.0f * 0.2f, 5e-3f);
  EXPECT_FLOAT_EQ(puff.farg(2), 21.5f);
  EXPECT_NEAR(puff.farg(3), 30.0f + c * 24.0f * 0.2f, 5e-3f);
  EXPECT_NEAR(puff.farg(4), s, 2e-3f);
  EXPECT_NEAR(puff.farg(5), c, 2e-3f);

  // A counter left high from before puffs at once and starts again.
  data::step_dust_counter(rdram) = 100;
  // The reset is a threshold and not a remainder: 101 modulo 5 would leave 1 here, but the counter
  // must be 0.
  call::emit_step_dust(rdram, 0, 0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(data::step_dust_counter(rdram), 0);
  EXPECT_EQ(calls_to(effects::spawn_effect_07.address).size(), 3u);
}

TEST_F(StepDustTest, ALandingRaisesDustWithoutCountingSteps) {
  data::step_dust_counter(rdram) = 2;
  // The dust's fourth float comes from this stored angle, 12.5, and not from the heading of 45
  // passed in the call.
  data::landing_dust_angle(rdram) = 12.5f;
  call::emit_step_dust(rdram, kStepDustLanding, 1.0f, 2.0f, 3.0f, 45.0f);
  EXPECT_EQ(data::step_dust_counter(rdram), 2);
  const auto dust = calls_to(effects::spawn_landing_dust.address);
  ASSERT_EQ(dust.size(), 1u);
  EXPECT_EQ(dust[0].arg(0), 0);
  EXPECT_FLOAT_EQ(dust[0].farg(1), 1.0f);
  EXPECT_FLOAT_EQ(dust[0].farg(3), 3.0f);
  EXPECT_FLOAT_EQ(dust[0].farg(4), 12.5f);
  EXPECT_TRUE(calls_to(effects::spawn_effect_07.address).empty());
}

TEST_F(StepDustTest, AStarPowerPaysItsCostAndHandsOverItsScript) {
  // The selected move picks the row that gives the cost, and the selected item picks the overlay
  // row. Different numbers keep a mix-up of the two from passing.
  battle().selected_move() = 5;
  battle().selected_item() = 2;
  MoveTableEntry(rdram, data::kMoveTable).at(5).cost() = 2;
  const StarPowerOverlayEntry row = StarPowerOverlayEntry(rdram, data::kStarPowerOverlayTable).at(2);
  row.rom_start() = 0x00800000;
  row.rom_end() = 0x00801000;
  row.load_address() = 0x802A1000;
  row.main_script() = 0x802A1234;
  // One point of cost is 0x100 in this field, so cost 2 takes 0x0300 to 0x0100, and a second
  // payment wraps the 16 bits to 0xFF00.
  player_stats(rdram).star_power() = 0x0300;
  const ScriptInstance script = start(bytecode().op(op::PAUSE_FRAMES, 10).end());
  EXPECT_EQ(call::load_star_power_overlay(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(static_cast<uint16_t>(player_stats(rdram).star_power()), 0x0100);
  EXPECT_EQ(static_cast<uint32_t>(script.localWords(0)), 0x802A1234u);
  // Twice: paid twice, wrapping below zero, and copied twice.
  EXPECT_EQ(call::load_star_power_overlay(rdram, script, false), kScriptDoneGoOn);
  EXPECT_EQ(static_cast<uint16_t>(player_stats(rdram).star_power()), 0xFF00);
  const auto loads = calls_to(call::load_rom_range.address);
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[1].word[0], 0x00800000u);
  EXPECT_EQ(loads[1].word[1], 0x00801000u);
  EXPECT_EQ(loads[1].word[2], 0x802A1000u);
}

}  // namespace
}  // namespace step_dust_test
}  // namespace game::battle_testing
