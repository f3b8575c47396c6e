// Effect 0x15 spawned through the effect system from its overlay on a test cartridge:
// the sprites by mode from the engine's random integers, their sinking and stretching or
// even growth, the fade over the last 24 frames, the end and the draw's two matrices a
// sprite.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/stretching_sprites.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace stretching_sprites_test {
namespace {

using testing::rand_asked;
using testing::scripted_answer;

// The overlay's constants on this cartridge.
constexpr double kSpread = 0.5, kRateFactor = 0.25, kFade = 0.5, kGrowth = 0.125;
constexpr float kX = 40.0f, kY = 10.0f, kZ = -30.0f;

class StretchingSprites : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kStretchingSpritesEffectId, kStretchingSpritesSection.value, 0xE002A000,
                  call::effect_15_main.address);
    overlay_double(data::effect_15_spread.address, kSpread);
    overlay_double(data::effect_15_rate_factor.address, kRateFactor);
    overlay_double(data::effect_15_fade.address, kFade);
    overlay_double(data::effect_15_stretch_growth.address, kGrowth);
  }
  EffectObject spawn(int32_t mode, int32_t duration) {
    const EffectObject effect(rdram, effects::spawn_effect_15(rdram, mode, kX, kY, kZ, duration));
    EXPECT_EQ(effect.address(), spawned().address()) << "the entry hands back its instance";
    return effect;
  }
  Effect15Data part(EffectObject effect, int32_t i) const { return effect_part<Effect15Data>(rdram, effect, i); }
};

// Modes 0 and 1 spread four sprites by the draws of 200 and 50 (the draw of 10 over 200
// leaves both rates 0); another mode keeps three, placed by two more draws of 40 times the
// spread, growing at 0.4.
TEST_F(StretchingSprites, TheModeSetsTheSpritesAndTheirDraws) {
  const EffectObject spread = spawn(0, 30);
  EXPECT_EQ(spread.part_count(), 5);
  const Effect15Data header = part(spread, 0);
  EXPECT_EQ(header.mode(), 0);
  EXPECT_EQ(header.x(), kX);
  EXPECT_EQ(header.y(), kY);
  EXPECT_EQ(header.z(), kZ);
  EXPECT_EQ(header.alpha(), 255);
  EXPECT_EQ(header.frames_left(), 30);
  for (int32_t k = 0; k < 3; ++k) {
    EXPECT_EQ(header.primitive(k), k < 2 ? 160 : 140);
    EXPECT_EQ(header.environment(k), k < 2 ? 160 : 140);
  }
  for (int32_t i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const Effect15Data p = part(spread, i);
    const size_t d = 3 * static_cast<size_t>(i - 1);
    EXPECT_EQ(p.x(), static_cast<float>(scripted_answer(200, d) - 100));
    EXPECT_EQ(p.y(), static_cast<float>(scripted_answer(50, d + 1)));
    EXPECT_EQ(p.z(), 0.0f);
    EXPECT_EQ(p.speed_y(), -1.0f);
    EXPECT_EQ(p.acceleration_y(), 0.0f);
    EXPECT_EQ(p.scale_y(), 1.0f);
    EXPECT_EQ(p.scale_x(), 1.0f);
    EXPECT_EQ(p.rate_y(), 0.0f);
    EXPECT_EQ(p.rate_x(), 0.0f);
  }
  EXPECT_EQ(part(spread, 1).x(), 0.0f);
  EXPECT_EQ(part(spread, 4).y(), 35.0f);
  EXPECT_EQ(rand_asked(), (std::vector<int32_t>{200, 50, 10, 200, 50, 10, 200, 50, 10, 200, 50, 10}));
  fxlib::destroy_instance(rdram, spread);

  rand_asked().clear();
  const EffectObject grow = spawn(2, 30);
  EXPECT_EQ(grow.part_count(), 4);
  // The draws of 40 answer 23 and 24, 28 and 29, 33 and 34: 20 off, times 0.5.
  const float at[3][2] = {{1.5f, 2.0f}, {4.0f, 4.5f}, {6.5f, 7.0f}};
  for (int32_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    const Effect15Data p = part(grow, i);
    EXPECT_EQ(p.x(), at[i - 1][0]);
    EXPECT_EQ(p.y(), at[i - 1][1]);
    EXPECT_EQ(p.speed_y(), 0.0f);
    EXPECT_EQ(p.rate_y(), 0.4f);
    EXPECT_EQ(p.rate_x(), 0.4f);
  }
  EXPECT_EQ(rand_asked(), (std::vector<int32_t>{200, 50, 10, 40, 40, 200, 50, 10, 40, 40, 200, 50, 10, 40, 40}));
  fxlib::destroy_instance(rdram, grow);

  EXPECT_EQ(spawn(-1, 30).part_count(), 5) << "a mode below 2 keeps four sprites";
}

// A spread sprite sinks a unit a frame while its stretch rate grows by 0.125 an update:
// after n updates its height scale is 1 + 0.125 n (n + 1) / 2 and its width stays 1. The
// alpha holds 255 until fewer than 24 frames are left and then halves; a 30-frame effect
// ends in its 31st update, the end request left as it was.
TEST_F(StretchingSprites, SpreadSpritesSinkAndStretchThenFadeAndEnd) {
  const EffectObject effect = spawn(1, 30);
  const Effect15Data header = part(effect, 0);
  const Effect15Data p = part(effect, 3);
  const float y = p.y();
  request_end(effect);
  const struct { int32_t update, alpha; } frames[] = {{1, 255}, {6, 255}, {7, 127}, {8, 63}, {15, 0}, {30, 0}};
  int32_t done = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE(f.update);
    step(f.update - done);
    done = f.update;
    ASSERT_TRUE(live(effect));
    const float n = static_cast<float>(f.update);
    EXPECT_EQ(header.frames_left(), 30 - f.update);
    EXPECT_EQ(header.alpha(), f.alpha);
    EXPECT_EQ(p.speed_y(), -1.0f);
    EXPECT_EQ(p.y(), y - n);
    EXPECT_EQ(p.rate_y(), 0.125f * n);
    EXPECT_EQ(p.scale_y(), 1.0f + 0.125f * n * (n + 1.0f) / 2.0f);
    EXPECT_EQ(p.scale_x(), 1.0f);
  }
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  step();
  EXPECT_FALSE(live(effect));
}

// The other modes stay in place and grow evenly by 0.4 an update.
TEST_F(StretchingSprites, OtherModesGrowEvenlyInPlace) {
  const EffectObject effect = spawn(5, 30);
  const Effect15Data p = part(effect, 2);
  const float y = p.y();
  step(5);
  EXPECT_EQ(p.y(), y);
  EXPECT_NEAR(p.scale_y(), 3.0f, 1e-5f);
  EXPECT_NEAR(p.scale_x(), 3.0f, 1e-5f);
  EXPECT_EQ(p.rate_y(), 0.4f);
}

// A duration of 24 or less fades from the first update.
TEST_F(StretchingSprites, AShortEffectFadesFromItsFirstUpdate) {
  const EffectObject effect = spawn(0, 24);
  step();
  EXPECT_EQ(part(effect, 0).alpha(), 127);
}

// The draw binds the graphics without a pipe sync, calls the mode's set-up list, sets the
// two colours and, per sprite, loads its placement in the slot after its scale and
// multiplies the scale onto it without a push.
TEST_F(StretchingSprites, TheDrawPlacesThenScalesEachSprite) {
  const struct {
    int32_t mode;
    uint32_t setup, even, odd;
  } cases[] = {{0, 0x09000CC0, 0x09000E38, 0x09000E18},
               {1, 0x09000D68, 0x09000E38, 0x09000E18},
               {-1, 0x09000D68, 0x09000E38, 0x09000E18},
               {2, 0x09000D68, 0x09000E58, 0x09000E58}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const EffectObject effect = spawn(c.mode, 30);
    step();
    const EffectCodeSlot slot(rdram, effect.code_slot());
    const std::vector<gbi::Command> list = draw_frame();
    std::vector<gbi::Command> expected = {{0xDB060024, slot.graphics() - 0x80000000u},
                                          {0xDE000000, c.setup},
                                          {0xFA000000, 0xA0A08CFF},
                                          {0xFB000000, 0xA0A08C00}};
    for (int32_t i = 1; i < effect.part_count(); ++i) {
      const uint32_t s = 2 * static_cast<uint32_t>(i - 1);
      expected.push_back({0xDA380000, matrix_slot(s + 1)});
      expected.push_back({0xDA380001, matrix_slot(s)});
      expected.push_back({0xDE000000, i % 2 == 0 ? c.even : c.odd});
      expected.push_back({0xD8380002, 0x40});
    }
    EXPECT_EQ(list, expected);
    if (c.mode == 0) {
      guest::Frame frame(rdram);
      const FloatMatrix m = frame.alloc<FloatMatrix>();
      const Effect15Data p = part(effect, 2);
      call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(2)));
      EXPECT_NEAR(m.m(0, 0), 1.0f, 1e-4f);
      EXPECT_NEAR(m.m(1, 1), 1.125f, 1e-4f) << "the height scale after one update";
      EXPECT_NEAR(m.m(2, 2), 1.0f, 1e-4f);
      call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(3)));
      EXPECT_NEAR(m.m(3, 0), kX + p.x(), 2e-3f);
      EXPECT_NEAR(m.m(3, 1), kY + p.y(), 2e-3f);
      EXPECT_NEAR(m.m(3, 2), kZ, 2e-3f);
    }
    fxlib::destroy_instance(rdram, effect);
  }
  const EffectObject effect = spawn(0, 30);
  const DrawQueueEntry entry = call::effect_15_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.draw_function(), call::effect_15_appendGfx.address);
}

}  // namespace
}  // namespace stretching_sprites_test
}  // namespace game
