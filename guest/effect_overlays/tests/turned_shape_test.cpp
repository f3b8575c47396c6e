// Effect 0x0c spawned through the effect system from its overlay on a test cartridge:
// the shape placed and turned by its angle and parameter, its fade over 100 frames, its
// removal and its draw of the kept matrix.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/turned_shape.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace turned_shape_test {
namespace {

class TurnedShape : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kTurnedShapeEffectId, kTurnedShapeSection.value, 0xE0018000, call::effect_0c_main.address);
  }
  EffectObject spawn(float angle, float t) {
    effects::spawn_effect_0c(rdram, 10.0f, 20.0f, 30.0f, angle, t);
    return spawned();
  }
  Effect0CData shape(EffectObject effect) const { return effect_part<Effect0CData>(rdram, effect, 0); }
};

// t = 0 and angle 0 stand the shape at 45 degrees, 5 from the centre, turned by -15; the
// parameter turns it by 30 a unit and swings its direction back by 180.
TEST_F(TurnedShape, TheAngleAndParameterPlaceAndTurnTheShape) {
  const struct {
    float angle, t, direction, yaw;
  } cases[] = {{0.0f, 0.0f, 45.0f, -15.0f}, {90.0f, 0.5f, 45.0f, 90.0f}, {400.0f, 0.0f, 85.0f, 385.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.angle << ", " << c.t);
    const EffectObject effect = spawn(c.angle, c.t);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect0CData p = shape(effect);
    EXPECT_EQ(p.live(), 1);
    EXPECT_EQ(p.frames_left(), 100);
    EXPECT_EQ(p.alpha(), 200);
    EXPECT_EQ(p.yaw(), c.yaw);
    EXPECT_EQ(p.x(), 10.0f + 5.0f * sin_deg(c.direction));
    EXPECT_EQ(p.y(), 20.0f);
    EXPECT_EQ(p.z(), 30.0f + 5.0f * cos_deg(c.direction));
    EXPECT_EQ(p.unit(0), 1.0f);
    fxlib::destroy_instance(rdram, effect);
  }
  const Effect0CData p = shape(spawn(0.0f, 0.0f));
  EXPECT_NEAR(p.x(), 10.0f + 3.535534f, 0.01f);
  EXPECT_NEAR(p.z(), 30.0f + 3.535534f, 0.01f);
}

// Updates 1 to 99 keep the shape, fading from 198 to 2; the 100th ends it.
TEST_F(TurnedShape, ItFadesOverItsLifeAndEnds) {
  const EffectObject effect = spawn(0.0f, 0.0f);
  const Effect0CData p = shape(effect);
  request_end(effect);
  step();
  EXPECT_EQ(p.frames_left(), 99);
  EXPECT_EQ(p.alpha(), 198);
  step(49);
  EXPECT_EQ(p.alpha(), 100);
  step(49);
  EXPECT_EQ(p.frames_left(), 1);
  EXPECT_EQ(p.alpha(), 2);
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  ASSERT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(TurnedShape, TheRemovalEndsItAtOnce) {
  const EffectObject effect = spawn(0.0f, 0.0f);
  step(3);
  call::effect_0c_remove(rdram, effect);
  EXPECT_FALSE(live(effect));
}

// The draw copies the matrix the update built (the shape placed at its point, turned by
// its yaw) and calls the shape in the brown of its alpha; no set-up list.
TEST_F(TurnedShape, TheDrawCopiesTheKeptMatrix) {
  const EffectObject effect = spawn(0.0f, 0.0f);
  step();
  const Effect0CData p = shape(effect);
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  const std::vector<gbi::Command> rest = {{0xFA000000, 0x706018C6},
                                          {0xDA380000, matrix_slot(0)},
                                          {0xDE000000, 0x09000240},
                                          {0xD8380002, 0x40},
                                          {0xE7000000, 0}};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(list, expected);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(0)));
  EXPECT_NEAR(m.m(3, 0), p.x(), 1e-3f);
  EXPECT_NEAR(m.m(3, 2), p.z(), 1e-3f);
  EXPECT_NEAR(m.m(0, 0), cos_deg(-15.0f), 1e-3f) << "turned by the yaw about the vertical";
  EXPECT_NEAR(m.m(0, 2), -sin_deg(-15.0f), 1e-3f);
}

}  // namespace
}  // namespace turned_shape_test
}  // namespace game
