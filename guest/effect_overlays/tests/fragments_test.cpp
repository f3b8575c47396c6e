// Effects 0x08 and 0x09, the fragments that keep their own matrices, spawned through the
// effect system from their overlays on a test cartridge: the star of five scattering
// fragments and the sliding fragment, their motion, their ends and their draws.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/fragments.h"
#include "game_data/effect_spawn.h"
#include "player_movement/player_record.h"

namespace game {
namespace fragments_test {
namespace {

using guest::addr_t;

// The translation row of a fixed-point matrix.
struct Place {
  float x, y, z;
};
Place translation_of(guest::Rdram rdram, addr_t fixed) {
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, fixed));
  return {m.m(3, 0), m.m(3, 1), m.m(3, 2)};
}
std::vector<uint32_t> words_of(guest::Rdram rdram, addr_t at) {
  std::vector<uint32_t> words;
  for (uint32_t k = 0; k < 64; k += 4)
    words.push_back(guest::load<uint32_t>(rdram, at + k));
  return words;
}

class ScatteringFragments : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kScatteringFragmentsEffectId, kScatteringFragmentsSection.value, 0xE0010000,
                  call::effect_08_main.address);
    overlay_double(data::scattering_fragments_drag.address, 0.5);
  }
  EffectObject spawn(float angle) {
    effects::spawn_effect_08(rdram, 1.0f, 2.0f, 3.0f, angle);
    return spawned();
  }
  Effect08Data fragment(EffectObject effect, int32_t i) const { return effect_part<Effect08Data>(rdram, effect, i); }
};

// Five fragments 72 degrees apart from the start angle, each at the point, leaving at
// -3.9 and rising at 1.75 under a pull of 0.08, over a cleared block.
TEST_F(ScatteringFragments, TheEntryThrowsAStarOfFive) {
  const EffectObject effect = spawn(10.0f);
  EXPECT_EQ(effect.effect_id(), kScatteringFragmentsEffectId);
  ASSERT_EQ(effect.part_count(), 5);
  const float angles[] = {10.0f, 82.0f, 154.0f, 226.0f, 298.0f};
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Effect08Data p = fragment(effect, i);
    EXPECT_EQ(p.alive(), 1);
    EXPECT_EQ(p.life(), 60);
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.rotation_y(), angles[i]);
    EXPECT_EQ(p.x(), 1.0f);
    EXPECT_EQ(p.y(), 2.0f);
    EXPECT_EQ(p.z(), 3.0f);
    EXPECT_EQ(p.scale_x(), 1.0f);
    EXPECT_EQ(p.speed(), -3.9f);
    EXPECT_EQ(p.vertical_speed(), 1.75f);
    EXPECT_EQ(p.vertical_acceleration(), -0.08f);
    EXPECT_EQ(p.unused_a(), 0.3f);
    EXPECT_EQ(p.direction_x(), sin_deg(angles[i]));
    EXPECT_EQ(p.direction_z(), cos_deg(angles[i]));
    EXPECT_EQ(words_of(rdram, p.matrix()), std::vector<uint32_t>(16, 0u)) << "no matrix before the first update";
  }
  EXPECT_NEAR(fragment(effect, 0).direction_x(), 0.173648f, 0.01f);
  EXPECT_NEAR(fragment(effect, 0).direction_z(), 0.984808f, 0.01f);
}

// One move with the drag 0.5: speed 2 to 1, the position along the direction (13, 17),
// the vertical chain 3, 5, 7, 11 to 26, 23, 18, the tumble 5 to 4.
TEST_F(ScatteringFragments, AMoveDragsTheSpeedAndRunsTheVerticalChain) {
  const EffectObject effect = spawn(0.0f);
  const Effect08Data p = fragment(effect, 0);
  p.x() = 10.0f;
  p.y() = 20.0f;
  p.z() = 30.0f;
  p.speed() = 2.0f;
  p.direction_x() = 13.0f;
  p.direction_z() = 17.0f;
  p.vertical_speed() = 3.0f;
  p.vertical_acceleration() = 5.0f;
  p.acceleration_change() = 7.0f;
  p.acceleration_change2() = 11.0f;
  p.rotation_x() = 5.0f;
  call::effect_08_move(rdram, p);
  EXPECT_EQ(p.speed(), 1.0f);
  EXPECT_EQ(p.x(), 23.0f);
  EXPECT_EQ(p.y(), 46.0f);
  EXPECT_EQ(p.z(), 47.0f);
  EXPECT_EQ(p.vertical_speed(), 26.0f);
  EXPECT_EQ(p.vertical_acceleration(), 23.0f);
  EXPECT_EQ(p.acceleration_change(), 18.0f);
  EXPECT_EQ(p.rotation_x(), 4.0f);
  // A move that turns the rise into a fall sets the chain's change to 0.004; the tumble
  // stops at -100.
  p.vertical_speed() = 0.0f;
  p.vertical_acceleration() = -1.0f;
  p.acceleration_change() = 0.0f;
  p.acceleration_change2() = 0.0f;
  p.rotation_x() = -100.0f;
  call::effect_08_move(rdram, p);
  EXPECT_EQ(std::bit_cast<uint32_t>(p.acceleration_change().get()), 0x3B83126Fu);
  EXPECT_EQ(p.rotation_x(), -100.0f);
}

// 59 moves; the 60th update clears every flag and, no fragment having moved, ends the
// instance in the same call. The matrix the update rebuilds places the fragment where it is.
TEST_F(ScatteringFragments, TheyFlySixtyFramesAndEnd) {
  const EffectObject effect = spawn(0.0f);
  const Effect08Data p = fragment(effect, 0);  // direction (0, 1)
  request_end(effect);
  step();
  EXPECT_EQ(p.life(), 59);
  EXPECT_NEAR(p.speed(), -1.95f, 1e-6f);
  EXPECT_NEAR(p.z(), 3.0f - 1.95f, 1e-6f);
  EXPECT_NEAR(p.vertical_speed(), 1.67f, 1e-6f);
  EXPECT_NEAR(p.y(), 3.67f, 1e-6f);
  EXPECT_EQ(p.rotation_x(), -1.0f);
  const Place at = translation_of(rdram, p.matrix());
  EXPECT_NEAR(at.x, p.x(), 1e-3f);
  EXPECT_NEAR(at.y, p.y(), 1e-3f);
  EXPECT_NEAR(at.z, p.z(), 1e-3f);
  step(58);
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  EXPECT_EQ(p.life(), 1);
  EXPECT_EQ(p.alive(), 1);
  EXPECT_EQ(p.rotation_x(), -59.0f);
  ASSERT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// Each live fragment's own matrix copied into the next slot, in the fixed colour.
TEST_F(ScatteringFragments, TheDrawCopiesEachFragmentsMatrix) {
  const EffectObject effect = spawn(0.0f);
  step();
  fragment(effect, 2).alive() = 0;
  fragment(effect, 3).alpha() = 0x40;
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  uint32_t slot = 0;
  for (int32_t i = 0; i < 5; ++i) {
    if (i == 2)
      continue;
    const gbi::Command drawn[] = {{0xFA000000, i == 3 ? 0x70601840u : 0x706018FFu},
                                  {0xDA380000, matrix_slot(slot)},
                                  {0xDE000000, 0x09000E08},
                                  {0xD8380002, 0x40}};
    expected.insert(expected.end(), std::begin(drawn), std::end(drawn));
    EXPECT_EQ(words_of(rdram, matrix_slot(slot)), words_of(rdram, fragment(effect, i).matrix())) << i;
    ++slot;
  }
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(list, expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);
}

class SlidingFragment : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kSlidingFragmentEffectId, kSlidingFragmentSection.value, 0xE0012000, call::effect_09_main.address);
    player_record(rdram).action_flag() = 0;
  }
  EffectObject spawn(int32_t type, float angle, float side) {
    effects::spawn_effect_09(rdram, type, 1.0f, 2.0f, 3.0f, angle, side);
    return spawned();
  }
  Effect09Data slide(EffectObject effect) const { return effect_part<Effect09Data>(rdram, effect, 0); }
};

// The side turns the slide by +90 (B = 0.0) or -90 degrees and picks the spin; the
// engine's random integer of 0..100 (its scripted 50) sets the second list.
TEST_F(SlidingFragment, TheSideTurnsTheSlideAndTheSpin) {
  const struct { float side, spin, slide_angle; } cases[] = {{0.0f, 10.0f, 130.0f}, {50.0f, -10.0f, 310.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.side);
    const Effect09Data p = slide(spawn(1, 40.0f, c.side));
    EXPECT_EQ(p.alive(), 1);
    EXPECT_EQ(p.type(), 1);
    EXPECT_EQ(p.life(), 15);
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.rotation_y(), 40.0f);
    EXPECT_EQ(p.spin_factor(), c.spin);
    EXPECT_EQ(p.slide_factor(), 5.4f);
    EXPECT_EQ(p.hold(), 1.0f);
    EXPECT_EQ(p.slide_speed(), 0.5f);
    EXPECT_EQ(p.slide_change(), -0.07f);
    EXPECT_EQ(p.slide_change2(), 0.003f);
    EXPECT_EQ(p.direction_x(), sin_deg(c.slide_angle));
    EXPECT_EQ(p.direction_z(), cos_deg(c.slide_angle));
    EXPECT_NEAR(p.direction_x(), c.side == 0.0f ? 0.766044f : -0.766044f, 0.01f);
    EXPECT_EQ(p.second_list(), 1) << "50 has bit 4 set";
    fxlib::destroy_instance(rdram, spawned());
  }
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{100, 100}));
}

// One move of a type-1 fragment with chosen terms: the chain 3, 5, 7, 11 gives the slide
// speed 26, the spin 6 + 2 x 26, the position less 26 x 3 along (13, 17), alpha 188.
TEST_F(SlidingFragment, AMoveSlidesSpinsAndFades) {
  const Effect09Data p = slide(spawn(1, 0.0f, 0.0f));
  p.spin_factor() = 2.0f;
  p.slide_factor() = 3.0f;
  p.slide_speed() = 3.0f;
  p.slide_change() = 5.0f;
  p.slide_change2() = 7.0f;
  p.slide_change3() = 11.0f;
  p.direction_x() = 13.0f;
  p.direction_z() = 17.0f;
  p.x() = 10.0f;
  p.y() = 20.0f;
  p.z() = 30.0f;
  p.rotation_z() = 6.0f;
  p.alpha() = 200;
  call::effect_09_move(rdram, p);
  EXPECT_EQ(p.slide_change2(), 18.0f);
  EXPECT_EQ(p.slide_change(), 23.0f);
  EXPECT_EQ(p.slide_speed(), 26.0f);
  EXPECT_EQ(p.rotation_z(), 58.0f);
  EXPECT_EQ(p.x(), -1004.0f);
  EXPECT_EQ(p.y(), 20.0f);
  EXPECT_EQ(p.z(), -1296.0f);
  EXPECT_EQ(p.alpha(), 188);
  EXPECT_EQ(p.hold(), 1.0f);
}

// Without a hold: the slide runs 0.433, 0.369, 0.308, ..., turns back at the tenth move
// (which drops the hold); the 15th update, which moves nothing, ends the instance.
TEST_F(SlidingFragment, ItSlidesOutAndBackOverFifteenFrames) {
  const EffectObject effect = spawn(1, 0.0f, 0.0f);
  const Effect09Data p = slide(effect);
  request_end(effect);
  const float speeds[] = {0.433f, 0.369f, 0.308f};
  for (const float v : speeds) {
    step();
    EXPECT_NEAR(p.slide_speed(), v, 1e-6f);
  }
  EXPECT_EQ(p.alpha(), 255 - 36);
  step(6);
  EXPECT_GT(p.slide_speed(), 0.0f);
  EXPECT_EQ(p.hold(), 1.0f);
  step();
  EXPECT_LT(p.slide_speed(), 0.0f) << "the tenth move turns it back";
  EXPECT_EQ(p.hold(), 0.0f);
  step(4);
  EXPECT_EQ(p.life(), 1);
  EXPECT_EQ(p.alpha(), 255 - 12 * 14);
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  ASSERT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// Type 0 waits unmoved at life 15, its matrix still rebuilt and drawn, until the
// player's action flag is set; then it runs its 14 moves.
TEST_F(SlidingFragment, TypeZeroWaitsForThePlayersActionFlag) {
  const EffectObject effect = spawn(0, 0.0f, 0.0f);
  const Effect09Data p = slide(effect);
  step(30);
  EXPECT_EQ(p.life(), 15);
  EXPECT_EQ(p.slide_speed(), 0.5f);
  EXPECT_EQ(p.alpha(), 255);
  const Place at = translation_of(rdram, p.matrix());
  EXPECT_NEAR(at.x, 1.0f, 1e-3f);
  EXPECT_NEAR(at.z, 3.0f, 1e-3f);
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  const std::vector<gbi::Command> rest = {
      {0xE7000000, 0},          {0xFA000000, 0x706018FF}, {0xDA380000, matrix_slot(0)},
      {0xDE000000, 0x09000E20}, {0xD8380002, 0x40},       {0xE7000000, 0}};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(list, expected);
  EXPECT_EQ(words_of(rdram, matrix_slot(0)), words_of(rdram, p.matrix()));

  player_record(rdram).action_flag() = 1;
  step();
  EXPECT_EQ(p.life(), 14);
  EXPECT_NEAR(p.slide_speed(), 0.433f, 1e-6f);
  step(13);
  EXPECT_EQ(p.life(), 1);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

}  // namespace
}  // namespace fragments_test
}  // namespace game
