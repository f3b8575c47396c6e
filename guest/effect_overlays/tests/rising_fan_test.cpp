// Effect 0x1c spawned through the effect system from its overlay on a test cartridge:
// the fan's five launches and tilts, the fade in with the scale following it, the still
// frame at life 5, the fade out and swell, the end and the draw of each sprite.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/rising_fan.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace rising_fan_test {
namespace {

// The overlay's constants on this cartridge.
constexpr double kSpread = 0.5, kSlowing = 0.5, kEndSlowing = 0.25, kFadeIn = 0.5, kFadeOut = 0.5;
constexpr float kX = 5.0f, kY = 0.0f, kZ = 70.0f;

class RisingFan : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kRisingFanEffectId, kRisingFanSection.value, 0xE0038000, call::effect_1c_main.address);
    overlay_double(data::effect_1c_launch_spread.address, kSpread);
    overlay_double(data::effect_1c_slowing.address, kSlowing);
    overlay_double(data::effect_1c_end_slowing.address, kEndSlowing);
    overlay_double(data::effect_1c_fade_in.address, kFadeIn);
    overlay_double(data::effect_1c_fade_out.address, kFadeOut);
  }
  EffectObject spawn(int32_t life) {
    effects::spawn_effect_1c(rdram, 77, kX, kY, kZ, life);
    return spawned();
  }
  Effect1CData part(EffectObject effect, int32_t i) const { return effect_part<Effect1CData>(rdram, effect, i); }
};

// With the camera looking along z the fan turns in the x-y plane: sprite i leaves at
// -50 + 25i degrees from straight up at 18 (towards -x first), its sideways speed halved by the spread;
// its tilt is the opposite angle. Sprite 2 leaves straight up at (0, 18, 0).
TEST_F(RisingFan, TheFanLeavesAtFiveAnglesTiltedAgainstThem) {
  const EffectObject effect = spawn(20);
  EXPECT_EQ(effect.part_count(), 5);
  EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), 240u);
  for (int32_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Effect1CData p = part(effect, i);
    const float a = -50.0f + 25.0f * static_cast<float>(i);
    EXPECT_EQ(p.word(), 77);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_NEAR(p.velocity_x(), 18.0f * sin_deg(a) * 0.5f, 2e-2f);
    EXPECT_NEAR(p.velocity_y(), 18.0f * cos_deg(a), 2e-2f);
    EXPECT_NEAR(p.velocity_z(), 0.0f, 1e-4f);
    EXPECT_EQ(p.tilt(), -a);
    EXPECT_EQ(p.scale(), 0.5f);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.life(), 20);
    EXPECT_EQ(p.age(), 0);
  }
  EXPECT_EQ(part(effect, 2).velocity_x(), 0.0f);
  EXPECT_EQ(part(effect, 2).velocity_y(), 18.0f);
  EXPECT_EQ(part(effect, 2).velocity_z(), 0.0f);
}

// Life 10: updates 1 to 4 (life 9 to 6) halve the speed and halve the alpha's distance to
// 255, the scale 3 sin(alpha / 2) + sin(30 age); update 5 (life 5) only moves; updates 6
// to 10 halve the alpha, quarter the speed and swell the scale by (255 - alpha) / 30. The
// 11th update ends it, the end request left as it was.
TEST_F(RisingFan, TheSpritesFadeInHoldThenFadeOutAndSwell) {
  const EffectObject effect = spawn(10);
  request_end(effect);
  const Effect1CData first = part(effect, 0), up = part(effect, 2), other = part(effect, 4);
  const struct {
    int32_t alpha;
    float scale, speed, height;
  } frames[10] = {
      {127, 3.0f * 0.891007f + 0.5f, 9.0f, 9.0f},            // sin 63, sin 30
      {191, 3.0f * 0.996195f + 0.866025f, 4.5f, 13.5f},      // sin 95, sin 60
      {223, 3.0f * 0.933580f + 1.0f, 2.25f, 15.75f},         // sin 111, sin 90
      {239, 3.0f * 0.874620f + 0.866025f, 1.125f, 16.875f},  // sin 119, sin 120
      {239, 3.0f * 0.874620f + 0.866025f, 1.125f, 18.0f},    // held
      {119, 136.0f / 30.0f + 0.0f + 3.0f * 0.857167f, 0.28125f, 18.28125f},
      {59, 196.0f / 30.0f - 0.5f + 3.0f * 0.484810f, 0.0703125f, 18.3515625f},
      {29, 226.0f / 30.0f - 0.866025f + 3.0f * 0.241922f, 0.017578125f, 18.369140625f},
      {14, 241.0f / 30.0f - 1.0f + 3.0f * 0.121869f, 0.00439453125f, 18.37353515625f},
      {7, 248.0f / 30.0f - 0.866025f + 3.0f * 0.052336f, 0.0010986328125f, 18.3746337890625f},
  };
  for (int32_t n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    const auto& f = frames[n - 1];
    EXPECT_EQ(first.life(), 10 - n);
    EXPECT_EQ(first.age(), n);
    EXPECT_EQ(up.alpha(), f.alpha);
    EXPECT_EQ(other.alpha(), f.alpha);
    EXPECT_NEAR(up.scale(), f.scale, 5e-3f);
    EXPECT_EQ(up.velocity_y(), f.speed);
    EXPECT_EQ(up.y(), kY + f.height);
    EXPECT_EQ(other.life(), 10) << "only part 0 counts";
  }
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(RisingFan, ALifeOfZeroEndsInTheFirstUpdate) {
  const EffectObject effect = spawn(0);
  step();
  EXPECT_FALSE(live(effect));
}

// The draw opens with the segment, the set-up list and part 0's alpha; each sprite's
// matrix follows a pipe sync, facing the camera, tilted and scaled in the view plane.
TEST_F(RisingFan, TheDrawPlacesEachSpriteAfterAPipeSync) {
  const EffectObject effect = spawn(10);
  step();
  const EffectCodeSlot slot(rdram, effect.code_slot());
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = {
      {0xDB060024, slot.graphics() - 0x80000000u}, {0xDE000000, 0x09000440}, {0xFA000000, 0xFFFFFF7F}};
  for (uint32_t i = 0; i < 5; ++i) {
    expected.push_back({0xE7000000, 0});
    expected.push_back({0xDA380000, matrix_slot(i)});
    expected.push_back({0xDE000000, 0x090004E8});
    expected.push_back({0xD8380002, 0x40});
  }
  EXPECT_EQ(list, expected);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  const Effect1CData up = part(effect, 2);
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(2)));
  EXPECT_NEAR(m.m(0, 0), up.scale(), 2e-3f) << "no tilt: scaled in x and y, not in depth";
  EXPECT_NEAR(m.m(1, 1), up.scale(), 2e-3f);
  EXPECT_NEAR(m.m(2, 2), 1.0f, 2e-3f);
  EXPECT_NEAR(m.m(3, 0), kX, 2e-3f);
  EXPECT_NEAR(m.m(3, 1), kY + 9.0f, 2e-3f);
  EXPECT_NEAR(m.m(3, 2), kZ, 2e-3f);
  const DrawQueueEntry entry = call::effect_1c_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.draw_function(), call::effect_1c_appendGfx.address);
}

}  // namespace
}  // namespace rising_fan_test
}  // namespace game
