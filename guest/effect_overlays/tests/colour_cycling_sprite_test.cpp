// Effect 0x26 spawned through the effect system from its overlay on a test cartridge: the
// shape and start velocity each type draws from the random integer, the easing of alpha,
// scale and velocity, the fade over the last ten frames, the end after 65 updates, and
// the draw's colour cycle, alpha byte and flattened camera-facing matrix.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/colour_cycling_sprite.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace colour_cycling_sprite_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kTypeOneSpread = 0.5, kSpread = 0.25, kFadeIn = 0.5, kSlowing = 0.5;
constexpr uint32_t kShapeList = 0x09000400;  // + 0x40 a shape
constexpr float kX = 1.0f, kY = 2.0f, kZ = 3.0f;

class ColourCyclingSprite : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kColourCyclingSpriteEffectId, kColourCyclingSpriteSection.value, call::effect_26_main.address);
    for (uint32_t k = 0; k < kColourCyclingShapes; ++k)
      overlay_word(data::effect_26_shape_lists.address + 4 * k, kShapeList + 0x40 * k);
    std::vector<uint8_t> colours;
    for (uint8_t j = 0; j < 3 * kColourCyclingColours; ++j)
      colours.push_back(static_cast<uint8_t>(10 + j));
    overlay_bytes(data::effect_26_colours.address, colours);
    overlay_double(data::effect_26_type_one_spread.address, kTypeOneSpread);
    overlay_double(data::effect_26_spread.address, kSpread);
    overlay_double(data::effect_26_fade_in.address, kFadeIn);
    overlay_double(data::effect_26_slowing.address, kSlowing);
  }
  EffectObject spawn(int32_t type) {
    effects::spawn_effect_26(rdram, type, kX, kY, kZ);
    return spawned();
  }
  Effect26Data sprite(EffectObject effect) const { return effect_part<Effect26Data>(rdram, effect, 0); }
};

// The scripted random integer answers 3 for the shape (6), then 6 and 7 (10, 10).
TEST_F(ColourCyclingSprite, EachTypeDrawsItsShapeAndStartVelocity) {
  const struct {
    int32_t type;
    std::vector<int32_t> asked;
    float vx, vy, ty;
  } cases[] = {
      {0, {6}, 0.0f, 1.0f, 1.0f},
      {1, {6, 10, 10}, 6 * 0.5f - 5.0f, 7 * 0.5f + 0.5f, 0.0f},
      {2, {6, 10, 10}, 5.0f - 6 * 0.25f, 7 * 0.25f + 1.0f, 0.0f},
      {-1, {6, 10, 10}, 5.0f - 6 * 0.25f, 7 * 0.25f + 1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    testing::rand_asked().clear();
    const EffectObject effect = spawn(c.type);
    EXPECT_EQ(testing::rand_asked(), c.asked);
    EXPECT_EQ(effect.effect_id(), kColourCyclingSpriteEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect26Data s = sprite(effect);
    EXPECT_EQ(s.type(), c.type);
    EXPECT_EQ(s.x(), kX);
    EXPECT_EQ(s.y(), kY);
    EXPECT_EQ(s.z(), kZ);
    EXPECT_EQ(s.scale(), 0.0f);
    EXPECT_EQ(s.alpha(), 0);
    EXPECT_EQ(s.frames_left(), 64);
    EXPECT_EQ(s.counter(), 0);
    EXPECT_EQ(s.shape(), 3);
    EXPECT_EQ(s.velocity_x(), c.vx);
    EXPECT_EQ(s.velocity_y(), c.vy);
    EXPECT_EQ(s.target_x(), 0.0f);
    EXPECT_EQ(s.target_y(), c.ty);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_26_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_26_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Type 0 rises by exactly 1 a frame; alpha and scale take half the rest each frame while 6
// or more frames are left; the last ten frames set the alpha to 25 a frame left.
TEST_F(ColourCyclingSprite, ItEasesInRisesAndFadesOverItsLastTenFrames) {
  const EffectObject effect = spawn(0);
  const Effect26Data s = sprite(effect);
  const int32_t alphas[] = {127, 191, 223, 239, 247, 251, 253, 254, 254};
  const float scales[] = {0.5f, 0.75f, 0.875f, 0.9375f};
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    step();
    EXPECT_EQ(s.frames_left(), 64 - n);
    EXPECT_EQ(s.counter(), n);
    EXPECT_EQ(s.alpha(), alphas[n - 1]);
    if (n <= 4) {
      EXPECT_EQ(s.scale(), scales[n - 1]);
    }
    EXPECT_EQ(s.y(), kY + static_cast<float>(n));
    EXPECT_EQ(s.x(), kX);
    EXPECT_EQ(s.velocity_y(), 1.0f);
  }
  step(54 - 9);
  EXPECT_EQ(s.frames_left(), 10);
  EXPECT_EQ(s.alpha(), 254);
  const int32_t fading[] = {225, 200, 175, 150, 125, 100, 75, 50, 25, 0};
  for (const int32_t alpha : fading) {
    step();
    EXPECT_EQ(s.alpha(), alpha);
  }
  EXPECT_EQ(s.frames_left(), 0);
  EXPECT_EQ(s.y(), kY + 64.0f);
  ASSERT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the 65th update ends it";
}

// The scale eases for the last time at 6 frames left; the alpha there is the fade's.
TEST_F(ColourCyclingSprite, TheScaleStopsEasingBelowSixFramesLeft) {
  const EffectObject effect = spawn(0);
  const Effect26Data s = sprite(effect);
  s.frames_left() = 7;
  s.scale() = 0.5f;
  s.alpha() = 250;
  step();
  EXPECT_EQ(s.frames_left(), 6);
  EXPECT_EQ(s.scale(), 0.75f);
  EXPECT_EQ(s.alpha(), 150);
  step();
  EXPECT_EQ(s.scale(), 0.75f);
  EXPECT_EQ(s.alpha(), 125);
}

TEST_F(ColourCyclingSprite, AStartVelocitySlowsTowardsRest) {
  const EffectObject effect = spawn(1);  // velocity (-2, 4)
  const Effect26Data s = sprite(effect);
  step();
  EXPECT_EQ(s.x(), kX - 2.0f);
  EXPECT_EQ(s.y(), kY + 4.0f);
  EXPECT_EQ(s.velocity_x(), -1.0f);
  EXPECT_EQ(s.velocity_y(), 2.0f);
  step();
  EXPECT_EQ(s.x(), kX - 3.0f);
  EXPECT_EQ(s.y(), kY + 6.0f);
  EXPECT_EQ(s.velocity_x(), -0.5f);
  EXPECT_EQ(s.z(), kZ);
}

TEST_F(ColourCyclingSprite, ARenderQueuesItsDrawAmongTheCameraFacingPicturesAsASubList) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::effect_26_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_26_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 0, 0}).depth_key());
}

// The colour table's bytes are 10, 11, 12, ...: colour k starts at byte 3k.
TEST_F(ColourCyclingSprite, TheDrawCyclesTwelveColoursWithTheAlphasLowByte) {
  const EffectObject effect = spawn(0);
  step();
  const Effect26Data s = sprite(effect);
  const struct {
    int32_t counter, alpha, shape;
    uint32_t prim;
  } cases[] = {{0, 0x80, 0, 0x0A0B0C80}, {11, 0x1FF, 6, 0x2B2C2DFF}, {12, 7, 2, 0x0A0B0C07}, {5, 0, 3, 0x191A1B00}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counter);
    s.counter() = c.counter;
    s.alpha() = c.alpha;
    s.shape() = c.shape;
    std::vector<gbi::Command> expected = opening(effect);
    expected.insert(expected.end(), {{0xDE000000, 0x09000FC0},
                                     {0xFA000000, c.prim},
                                     {0xDA380000, matrix_slot(0)},
                                     {0xDE000000, kShapeList + 0x40 * static_cast<uint32_t>(c.shape)},
                                     {0xD8380002, 0x40},
                                     {0xE7000000, 0}});
    EXPECT_EQ(draw_frame(), expected);
    EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  }
}

// Scaled across and up, flattened in depth, turned to face the camera, at the point.
TEST_F(ColourCyclingSprite, TheShapeIsFlatAndFacesTheCamera) {
  const EffectObject effect = spawn(0);
  step();
  const Effect26Data s = sprite(effect);
  s.scale() = 0.5f;
  draw_frame();
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 0.5f, 1e-4f);
  EXPECT_NEAR(m.element(1, 1), 0.5f, 1e-4f);
  EXPECT_EQ(m.element(2, 2), 0.0f);
  EXPECT_EQ(m.element(3, 0), kX);
  EXPECT_EQ(m.element(3, 1), s.y());
  EXPECT_EQ(m.element(3, 2), kZ);
  cameras(rdram, 0).yaw() = 90.0f;
  draw_frame();
  const FixedMatrix turned(rdram, matrix_slot(0));
  EXPECT_NEAR(turned.element(0, 2), 0.5f, 1e-3f) << "turned by -90 degrees about y";
  EXPECT_NEAR(turned.element(0, 0), 0.0f, 1e-3f);
  EXPECT_EQ(turned.element(2, 0), 0.0f);
}

}  // namespace
}  // namespace colour_cycling_sprite_test
}  // namespace game
