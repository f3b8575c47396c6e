// Effect 0x1f spawned through the effect system from its overlay on a test cartridge:
// the shape's frame from its direction, no instance for a zero one, the fade in, the hold,
// the fade out, the end after 17 updates and the draw's scrolled tile.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/directed_shape.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace directed_shape_test {
namespace {

// The overlay's constants on this cartridge.
constexpr double kStartScale = 0.5, kFadeIn = 0.5, kSlowing = 0.5, kFadeOut = 0.5, kEndSlowing = 0.25, kGrowth = 1.5;
constexpr float kX = 1.0f, kY = 2.0f, kZ = 3.0f;

class DirectedShape : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kDirectedShapeEffectId, kDirectedShapeSection.value, 0xE003E000, call::effect_1f_main.address);
    overlay_double(data::effect_1f_start_scale.address, kStartScale);
    overlay_double(data::effect_1f_fade_in.address, kFadeIn);
    overlay_double(data::effect_1f_slowing.address, kSlowing);
    overlay_double(data::effect_1f_fade_out.address, kFadeOut);
    overlay_double(data::effect_1f_end_slowing.address, kEndSlowing);
    overlay_double(data::effect_1f_growth.address, kGrowth);
  }
  EffectObject spawn(float dx, float dy, float dz) {
    return EffectObject(rdram, effects::spawn_effect_1f(rdram, 9, kX, kY, kZ, dx, dy, dz, 4.0f));
  }
  Effect1FData record(EffectObject effect) const { return effect_part<Effect1FData>(rdram, effect, 0); }
};

// The direction made unit, the side u = (d.z, 0, -d.x) made unit ((1, 0, 0) straight up
// or down) and w = u x d are the orientation's rows; the shape sets out back along d at 4.
TEST_F(DirectedShape, TheDirectionSetsTheShapesFrame) {
  const struct {
    float dx, dy, dz;
    float d[3], u[3], w[3];
  } cases[] = {
      {0.0f, 5.0f, 0.0f, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
      {3.0f, 0.0f, 4.0f, {0.6f, 0, 0.8f}, {0.8f, 0, -0.6f}, {0, -1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    const EffectObject effect = spawn(c.dx, c.dy, c.dz);
    ASSERT_NE(effect.address(), 0u);
    EXPECT_EQ(effect.address(), spawned().address());
    EXPECT_EQ(effect.part_count(), 1);
    const Effect1FData p = record(effect);
    EXPECT_EQ(p.kind(), 9);
    EXPECT_EQ(p.x(), kX);
    const FloatMatrix m(rdram, p.orientation());
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m.m(0, k), c.u[k], 1e-6f);
      EXPECT_NEAR(m.m(1, k), c.w[k], 1e-6f);
      EXPECT_NEAR(m.m(2, k), c.d[k], 1e-6f);
      EXPECT_EQ(m.m(k, 3), 0.0f);
      EXPECT_EQ(m.m(3, k), 0.0f);
    }
    EXPECT_EQ(m.m(3, 3), 1.0f);
    EXPECT_NEAR(p.velocity_x(), -4.0f * c.d[0], 1e-6f);
    EXPECT_NEAR(p.velocity_y(), -4.0f * c.d[1], 1e-6f);
    EXPECT_NEAR(p.velocity_z(), -4.0f * c.d[2], 1e-6f);
    EXPECT_EQ(p.scroll(), 278.0f);
    EXPECT_EQ(p.scroll_step(), 32.0f);
    EXPECT_EQ(p.scale(), 2.0f) << "the size 4 times the start factor";
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.countdown(), 16);
    EXPECT_EQ(p.age(), 0);
    const uint8_t colour[3] = {248, 92, 229};
    for (int32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(p.colour(k), colour[k]);
      EXPECT_EQ(p.second_colour(k), p.colour(k));
    }
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(DirectedShape, AZeroDirectionMakesNoInstance) {
  EXPECT_EQ(spawn(0.0f, 0.0f, 0.0f).address(), 0u);
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u);
}

// Updates 1 to 10 (countdown 15 to 6) halve the speed and the alpha's distance to 255;
// update 11 (countdown 5) only moves, grows and scrolls; updates 12 to 16 halve the alpha
// and quarter the speed; the 17th ends it, the end request left as it was.
TEST_F(DirectedShape, ItFadesInHoldsFadesOutAndEndsAfterSeventeenUpdates) {
  const EffectObject effect = spawn(0.0f, 5.0f, 0.0f);
  request_end(effect);
  const Effect1FData p = record(effect);
  const int32_t alpha[16] = {127, 191, 223, 239, 247, 251, 253, 254, 254, 254, 254, 127, 63, 31, 15, 7};
  float speed = -4.0f, y = kY, scale = 2.0f;
  for (int32_t n = 1; n <= 16; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    speed *= n <= 10 ? 0.5f : n == 11 ? 1.0f : 0.25f;
    y += speed;
    scale *= 1.5f;
    EXPECT_EQ(p.countdown(), 16 - n);
    EXPECT_EQ(p.age(), n);
    EXPECT_EQ(p.alpha(), alpha[n - 1]);
    EXPECT_EQ(p.velocity_y(), speed);
    EXPECT_EQ(p.y(), y);
    EXPECT_EQ(p.scale(), scale);
    EXPECT_EQ(p.scroll(), 278.0f + 32.0f * static_cast<float>(n));
  }
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  step();
  EXPECT_FALSE(live(effect));
}

// The draw: the set-up, the colour with the alpha, the shape placed, turned to its
// direction and scaled, the tile from the scroll's quarter texels, the shape's list.
TEST_F(DirectedShape, TheDrawScrollsTheTileAlongTheShape) {
  const EffectObject effect = spawn(3.0f, 0.0f, 4.0f);
  step();
  const Effect1FData p = record(effect);
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  const std::vector<gbi::Command> rest = {
      {0xDE000000, 0x09000200}, {0xFA000000, 0xF85CE57F}, {0xDA380000, matrix_slot(0)},
      {0xF2000136, 0x00100176}, {0xDE000000, 0x090004E8}, {0xD8380002, 0x40},
      {0xE7000000, 0}};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(list, expected) << "scroll 310";
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(0)));
  // The shape's z axis along the direction (0.6, 0, 0.8), scaled by 3; placed at its point.
  EXPECT_NEAR(m.m(2, 0), 3.0f * 0.6f, 2e-3f);
  EXPECT_NEAR(m.m(2, 2), 3.0f * 0.8f, 2e-3f);
  EXPECT_NEAR(m.m(1, 1), -3.0f, 2e-3f);
  EXPECT_NEAR(m.m(3, 0), p.x(), 2e-3f);
  EXPECT_NEAR(m.m(3, 2), p.z(), 2e-3f);

  p.scroll() = 4070.0f;
  const std::vector<gbi::Command> wrapped = draw_frame();
  ASSERT_EQ(wrapped.size(), expected.size());
  EXPECT_EQ(wrapped[5], (gbi::Command{0xF2000FE6, 0x00100026})) << "the second field wraps at 4096";
  const DrawQueueEntry entry = call::effect_1f_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.draw_function(), call::effect_1f_appendGfx.address);
}

}  // namespace
}  // namespace directed_shape_test
}  // namespace game
