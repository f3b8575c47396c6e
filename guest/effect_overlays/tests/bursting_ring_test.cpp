// The bursting ring (effect 0x73) spawned through the effect system from its overlay on a
// test cartridge: the start delays half a cycle apart, a sprite's restarts on the circle,
// its outward steps on alternate frames with the decaying speed, its cycle of scale and
// alpha, the fade and the end, and the draw: the ring facing the camera and each started
// sprite rolled and scaled in its plane.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/bursting_ring.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace bursting_ring_test {
namespace {

// The overlay's data on this cartridge.
constexpr int32_t kCycles[2] = {24, 16};
constexpr double kHalfStep = 0.5;
constexpr uint32_t kSpriteLists[2] = {0x09000200, 0x09000300}, kSetupLists[2] = {0x09000000, 0x09000100};
constexpr guest::addr_t kFacing = 0x80430000;
float scale_of(int32_t kind, int32_t i) {
  return kind == 0 ? 1.0f + 0.125f * static_cast<float>(i) : 2.0f + 0.25f * static_cast<float>(i);
}
uint8_t alpha_of(int32_t kind, int32_t i) { return static_cast<uint8_t>(kind == 0 ? 250 - 10 * i : 240 - 8 * i); }
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

class BurstingRing : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kBurstingRingEffectId, kBurstingRingSection.value, 0xE00E6000, call::effect_73_main.address);
    for (uint32_t k = 0; k < 2; ++k) {
      overlay_word(data::bursting_ring_sprite_lists.address + 4 * k, kSpriteLists[k]);
      overlay_word(data::bursting_ring_setup_lists.address + 4 * k, kSetupLists[k]);
      overlay_word(data::bursting_ring_cycles.address + 4 * k, static_cast<uint32_t>(kCycles[k]));
    }
    std::vector<uint8_t> a0, a1;
    for (int32_t i = 0; i < kBurstingRingLongestCycle; ++i) {
      overlay_float(data::bursting_ring_scales_0.address + 4 * static_cast<uint32_t>(i), scale_of(0, i));
      overlay_float(data::bursting_ring_scales_1.address + 4 * static_cast<uint32_t>(i), scale_of(1, i));
      a0.push_back(alpha_of(0, i));
      a1.push_back(alpha_of(1, i));
    }
    overlay_bytes(data::bursting_ring_alphas_0.address, a0);
    overlay_bytes(data::bursting_ring_alphas_1.address, a1);
    overlay_double(data::bursting_ring_half_step.address, kHalfStep);
    cameras(rdram, 0).billboard_matrix() = kFacing;
  }
  EffectObject spawn(int32_t kind, int32_t sprites, int32_t duration, float scale = 1.0f) {
    return EffectObject(rdram, effects::spawn_effect_73(rdram, kind, kX, kY, kZ, scale, sprites, duration));
  }
  Effect73Part part(EffectObject effect, int32_t i) const { return effect_part<Effect73Part>(rdram, effect, i); }
};

TEST_F(BurstingRing, TheEntryStartsOddSpritesHalfACycleLater) {
  const struct {
    int32_t kind, sprites, duration, life;
    std::vector<int32_t> timers;
  } cases[] = {
      {0, 4, 20, 20, {-13, -1, -13, -1}},
      {1, 3, 0, 1000, {-9, -1, -9}},
      {1, 0, -4, 1000, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, c.sprites, c.duration, 1.5f);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kBurstingRingEffectId);
    ASSERT_EQ(effect.part_count(), c.sprites + 1);
    const Effect73Part h = part(effect, 0);
    EXPECT_EQ(h.kind(), c.kind);
    EXPECT_EQ(h.x(), kX);
    EXPECT_EQ(h.y(), kY);
    EXPECT_EQ(h.z(), kZ);
    EXPECT_EQ(h.life(), c.life);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(h.alpha(), 255);
    EXPECT_EQ(h.scale(), 1.5f);
    for (size_t i = 0; i < c.timers.size(); ++i)
      EXPECT_EQ(part(effect, static_cast<int32_t>(i + 1)).timer(), c.timers[i]) << i;
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_73_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_73_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// A sprite as the update moves it, worked out on the side: restarted on the circle at
// i x 360 / sprites, the full step when the age's parity is the sprite's, else half of
// it, then the speed decays by a fifth.
struct RingSpriteModel {
  int32_t kind, i, sprites;
  float x = 0, y = 0, vx = 0, vy = 0, roll = 0;
  void frame(int32_t age, int32_t timer, float sin_t, float cos_t, float angle) {
    if (timer == 0) {
      const float outward = kind == 0 ? 0.1f : 0.2f;
      x = sin_t * 16.0f;
      y = cos_t * 16.0f;
      vx = x * outward;
      vy = y * outward;
      roll = -angle - 45.0f;
    }
    if ((age & 1) == (i & 1)) {
      x += vx;
      y += vy;
    } else {
      x = static_cast<float>(x + static_cast<double>(vx) * kHalfStep);
      y = static_cast<float>(y + static_cast<double>(vy) * kHalfStep);
    }
    vx -= vx * 0.2f;
    vy -= vy * 0.2f;
  }
};

// With 8 sprites, sprite 2 (even) restarts at once at 90 degrees; sprite 3 (odd) half a
// cycle later at 135; both through a whole cycle and the next restart.
TEST_F(BurstingRing, SpritesBurstOutwardsFromTheCircleAndStartAgain) {
  for (const int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind, 8, 0);
    const int32_t cycle = kCycles[kind];
    RingSpriteModel two{kind, 2, 8}, three{kind, 3, 8};
    for (int32_t age = 1; age <= 2 * cycle + 3; ++age) {
      SCOPED_TRACE(age);
      step();
      const int32_t t2 = (age - 1) % cycle, raw3 = age - 1 - cycle / 2;
      two.frame(age, t2, sin_deg(90.0f), cos_deg(90.0f), 90.0f);
      const Effect73Part s2 = part(effect, 2);
      ASSERT_EQ(s2.timer(), t2);
      ASSERT_EQ(s2.x(), two.x);
      ASSERT_EQ(s2.y(), two.y);
      ASSERT_EQ(s2.speed_x(), two.vx);
      ASSERT_EQ(s2.roll(), -135.0f);
      ASSERT_EQ(s2.scale(), scale_of(kind, t2));
      ASSERT_EQ(s2.alpha(), alpha_of(kind, t2));
      const Effect73Part s3 = part(effect, 3);
      if (raw3 < 0) {
        ASSERT_EQ(s3.timer(), raw3);
        continue;
      }
      const int32_t t3 = raw3 % cycle;
      three.frame(age, t3, sin_deg(135.0f), cos_deg(135.0f), 135.0f);
      ASSERT_EQ(s3.timer(), t3);
      ASSERT_EQ(s3.x(), three.x);
      ASSERT_EQ(s3.y(), three.y);
      ASSERT_EQ(s3.roll(), -180.0f);
      ASSERT_EQ(s3.alpha(), alpha_of(kind, t3));
    }
    fxlib::destroy_instance(rdram, effect);
  }
}

// By hand, sprite 2 of 8 of kind 0: out at 16 (x), a half step at age 1, a full one at 2.
TEST_F(BurstingRing, TheFirstStepsOfASpriteByHand) {
  const EffectObject effect = spawn(0, 8, 0);
  const Effect73Part s = part(effect, 2);
  step();
  EXPECT_NEAR(s.x(), 16.8f, 1e-4f);
  EXPECT_NEAR(s.speed_x(), 1.28f, 1e-5f);
  step();
  EXPECT_NEAR(s.x(), 18.08f, 1e-4f);
  EXPECT_NEAR(s.speed_x(), 1.024f, 1e-5f);
  EXPECT_EQ(s.scale(), 1.125f);
  EXPECT_EQ(s.alpha(), 240);
}

// One sprite sits at 360 degrees, straight up.
TEST_F(BurstingRing, ALoneSpriteStartsAtTheTop) {
  const EffectObject effect = spawn(1, 1, 0);
  step(9);
  const Effect73Part s = part(effect, 1);
  EXPECT_EQ(s.timer(), 0);
  EXPECT_EQ(s.roll(), -405.0f);
  EXPECT_NEAR(s.y(), 16.0f * (1.0f + 0.2f), 1e-3f) << "the full step on an odd age";
}

TEST_F(BurstingRing, ItFadesOverItsLastSixteenFramesAndEnds) {
  const EffectObject effect = spawn(0, 2, 20);
  const Effect73Part h = part(effect, 0);
  step(4);
  EXPECT_EQ(h.alpha(), 255);
  step();
  EXPECT_EQ(h.life(), 15);
  EXPECT_EQ(h.alpha(), 240);
  step(15);
  EXPECT_EQ(h.alpha(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(BurstingRing, TheEndRequestLeavesSixteenFrames) {
  const EffectObject effect = spawn(0, 2, 0);
  step(40);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(part(effect, 0).life(), 15);
  step(15);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(BurstingRing, ItsRenderQueuesInModeOneMarkedForTheMirror) {
  const EffectObject effect = spawn(0, 2, 0);
  const DrawQueueEntry entry = call::effect_73_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_73_appendGfx.address);
  const DrawQueueEntry same = queue_effect_draw(rdram, effect, {1, 10, 0});
  EXPECT_EQ(entry.depth_key(), same.depth_key()) << "render mode 1, distance 10";
}

// One frame of kind 1: the ring's matrix and the camera's, the kind's set-up list, then
// each started sprite rolled and scaled with the two alphas' product.
TEST_F(BurstingRing, TheDrawRollsEachStartedSpriteInTheRingsPlane) {
  const EffectObject effect = spawn(1, 2, 0, 3.0f);
  const Effect73Part s = part(effect, 1);
  s.timer() = 3;
  s.roll() = -60.0f;
  s.scale() = 2.0f;
  s.x() = 5.0f;
  s.y() = 6.0f;
  s.alpha() = 255;
  part(effect, 2).timer() = -1;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_73_appendGfx(rdram, effect);

  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xDA380001, kFacing});
  expected.push_back({0xDE000000, kSetupLists[1]});
  expected.push_back({0xDA380000, matrix_slot(1)});
  expected.push_back({0xFA000000, 0x000000FE});  // (255 x 255) >> 8
  expected.push_back({0xDE000000, kSpriteLists[1]});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);

  const FixedMatrix ring(rdram, matrix_slot(0));
  EXPECT_NEAR(ring.element(0, 0), 3.0f, 1e-3f);
  EXPECT_NEAR(ring.element(1, 1), 3.0f, 1e-3f);
  EXPECT_NEAR(ring.element(2, 2), 3.0f, 1e-3f);
  EXPECT_EQ(ring.element(3, 0), kX);
  EXPECT_EQ(ring.element(3, 1), kY);
  EXPECT_EQ(ring.element(3, 2), kZ);
  const FixedMatrix sprite(rdram, matrix_slot(1));
  EXPECT_NEAR(sprite.element(0, 0), 1.0f, 2e-3f);  // 2 cos 60
  EXPECT_NEAR(std::fabs(sprite.element(0, 1)), 2.0f * std::sin(60.0 * M_PI / 180.0), 2e-3);
  EXPECT_NEAR(sprite.element(2, 2), 2.0f, 2e-3f);
  EXPECT_EQ(sprite.element(3, 0), 5.0f);
  EXPECT_EQ(sprite.element(3, 1), 6.0f);
  EXPECT_EQ(sprite.element(3, 2), 0.0f);

  // The overall alpha, read once, scales every sprite's.
  part(effect, 0).alpha() = 128;
  s.alpha() = 200;
  data::display_list_head(rdram) = testing::kEffectList;
  call::effect_73_appendGfx(rdram, effect);
  EXPECT_EQ(commands()[6], (gbi::Command{0xFA000000, 100}));
}

// A ring without sprites: its matrices, its list and the last pop.
TEST_F(BurstingRing, AHeaderAloneDrawsOnlyTheRingsOwnCommands) {
  const EffectObject effect = spawn(0, 0, 0);
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_73_appendGfx(rdram, effect);
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xDA380001, kFacing});
  expected.push_back({0xDE000000, kSetupLists[0]});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);
}

TEST_F(BurstingRing, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(0, 4, 0);
  EXPECT_TRUE(draw_frame().empty());
  step();
  size_t sprites = 0;
  for (const gbi::Command& c : draw_frame())
    sprites += c == gbi::Command{0xDE000000, kSpriteLists[0]} ? 1 : 0;
  EXPECT_EQ(sprites, 2u) << "the even sprites start at once";
}

}  // namespace
}  // namespace bursting_ring_test
}  // namespace game
