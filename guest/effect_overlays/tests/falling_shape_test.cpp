// Effect 0x0e spawned through the effect system from its overlay on a test cartridge:
// the fall, the swinging tilt and the spin, the alternation of the spin between spawns,
// the window round the player, its life and its draw.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/falling_shape.h"
#include "game_data/effect_spawn.h"
#include "player_movement/player_record.h"

namespace game {
namespace falling_shape_test {
namespace {

class FallingShape : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kFallingShapeEffectId, kFallingShapeSection.value, 0xE001C000, call::effect_0e_main.address);
    overlay_word(data::falling_shape_alternation.address, 0);
    player_record(rdram).pos_x() = 0.0f;
    player_record(rdram).pos_z() = 0.0f;
  }
  Effect0EData spawn(int32_t life) {
    effects::spawn_effect_0e(rdram, 1.0f, 2.0f, 3.0f, life);
    return effect_part<Effect0EData>(rdram, spawned(), 0);
  }
};

// The spin's side alternates from spawn to spawn, the overlay's word counting 0, 1, 0.
TEST_F(FallingShape, ConsecutiveSpawnsAlternateTheirSpin) {
  const Effect0EData first = spawn(10);
  EXPECT_EQ(first.x(), 1.0f);
  EXPECT_EQ(first.speed_y(), -3.0f);
  EXPECT_EQ(first.tilt_speed(), 3.0f);
  EXPECT_EQ(first.frames_left(), 10);
  EXPECT_EQ(first.spin_speed(), 10.0f);
  EXPECT_EQ(data::falling_shape_alternation(rdram), 1);
  effects::spawn_effect_0e(rdram, 1.0f, 2.0f, 3.0f, 10);
  EXPECT_EQ(effect_part<Effect0EData>(rdram, EffectObject(rdram, data::effect_instances(rdram, 1)), 0).spin_speed(),
            -10.0f);
  EXPECT_EQ(data::falling_shape_alternation(rdram), 0);
}

// It falls 3 a frame; the tilt runs 3 -> 10 (turned), 7 -> 10 (turned), 13, ..., 46 -> 45.
TEST_F(FallingShape, ItFallsAndSwingsItsTiltBetweenTenAndFortyFive) {
  const Effect0EData p = spawn(100);
  const float tilts[] = {10.0f, 10.0f, 13.0f, 16.0f};
  for (const float t : tilts) {
    step();
    EXPECT_EQ(p.tilt(), t);
  }
  EXPECT_EQ(p.tilt_speed(), 3.0f);
  EXPECT_EQ(p.y(), 2.0f - 12.0f);
  EXPECT_EQ(p.spin(), 40.0f);
  step(10);
  EXPECT_EQ(p.tilt(), 45.0f) << "46 held at 45";
  EXPECT_EQ(p.tilt_speed(), -3.0f);
  step();
  EXPECT_EQ(p.tilt(), 42.0f);
}

// A life of N: N updates move it, the next ends it unmoved; a life of 0 ends at once.
TEST_F(FallingShape, ItLivesItsFrames) {
  const Effect0EData p = spawn(2);
  const EffectObject effect = spawned();
  request_end(effect);
  step(2);
  EXPECT_EQ(p.frames_left(), 0);
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  ASSERT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
  spawn(0);
  const EffectObject at_once = spawned();
  step();
  EXPECT_FALSE(live(at_once));
}

// The render pulls x and z into the 400-unit window round the player, one step a
// render; exactly 200 away stays.
TEST_F(FallingShape, TheRenderKeepsItRoundThePlayer) {
  const Effect0EData p = spawn(100);
  const EffectObject effect = spawned();
  const struct {
    float x, z, x_after, z_after;
  } cases[] = {{200.0f, -200.0f, 200.0f, -200.0f},
               {200.5f, 0.0f, -199.5f, 0.0f},
               {0.0f, -250.0f, 0.0f, 150.0f},
               {-700.0f, 0.0f, -300.0f, 0.0f}};
  for (const auto& c : cases) {
    p.x() = c.x;
    p.z() = c.z;
    call::effect_0e_render(rdram, effect);
    EXPECT_EQ(p.x(), c.x_after) << c.x;
    EXPECT_EQ(p.z(), c.z_after) << c.z;
  }
}

// Black at full alpha under the camera-facing matrix and the tilt-and-spin one, popped twice.
TEST_F(FallingShape, TheDrawFacesTheCameraThenTiltsAndSpins) {
  const Effect0EData p = spawn(100);
  const EffectObject effect = spawned();
  step();
  std::vector<gbi::Command> expected = opening(effect);
  const std::vector<gbi::Command> rest = {
      {0xDE000000, 0x09000900}, {0xDA380000, matrix_slot(0)}, {0xFA000000, 0x000000FF}, {0xDA380000, matrix_slot(1)},
      {0xDE000000, 0x090009E8}, {0xD8380002, 0x40},           {0xD8380002, 0x40}};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(draw_frame(), expected);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(0)));
  EXPECT_NEAR(m.m(3, 1), p.y(), 1e-3f);
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(1)));
  EXPECT_NEAR(m.m(3, 0), 0.0f, 1e-4f) << "the second matrix only turns";
  EXPECT_NEAR(m.m(1, 1), cos_deg(p.tilt()), 2e-3f);
}

}  // namespace
}  // namespace falling_shape_test
}  // namespace game
