// The scrolling strips (effect 0x82) spawned through the effect system from its overlay on
// a test cartridge: the record, the alpha easing towards its target and falling over the
// last 16 frames, the age's wrap, the strips' offsets driven by the two sines and wrapped
// at 256, and the draw: the layer's own projection (mirrored for kinds other than 0), the
// colours at half the alpha, each strip's tile window, and the camera's projection again.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/scrolling_strips.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace scrolling_strips_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kStripLists[5] = {0x09000800, 0x09000880, 0x09000900, 0x09000980, 0x09000A00};
constexpr uint32_t kSetupList = 0x09000700;
constexpr double kSwing = 0.6, kBase = 0.9;

class ScrollingStrips : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kScrollingStripsEffectId, kScrollingStripsSection.value, 0xE0120000, call::effect_82_main.address);
    for (uint32_t i = 0; i < 5; ++i)
      overlay_word(data::scrolling_strips_lists.address + 4 * i, kStripLists[i]);
    overlay_word(data::scrolling_strips_setup_list.address, kSetupList);
    overlay_double(data::scrolling_strips_speed_swing.address, kSwing);
    overlay_double(data::scrolling_strips_speed_base.address, kBase);
  }
  // The spawn routine's fifth argument is a word: the scale's bits.
  EffectObject spawn(int32_t kind = 0, int32_t duration = 0, float scale = 1.0f) {
    effects::spawn_effect_82(rdram, kind, 1.0f, 2.0f, 3.0f, std::bit_cast<int32_t>(scale), duration);
    return instances_of(kScrollingStripsEffectId).back();
  }
  Effect82Part strips(EffectObject effect) const { return effect_part<Effect82Part>(rdram, effect, 0); }
};

TEST_F(ScrollingStrips, TheEntryFillsTheRecordInvisibleWithFullTarget) {
  const struct {
    int32_t kind, duration;
    float scale;
    int32_t life;
  } cases[] = {{0, 0, 0.0f, 1000}, {1, 50, 2.0f, 50}, {7, -1, 1.5f, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, c.duration, c.scale);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect82Part p = strips(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), 1.0f);
    EXPECT_EQ(p.y(), 2.0f);
    EXPECT_EQ(p.z(), 3.0f);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    for (uint32_t k = 0; k < 3; ++k)
      EXPECT_EQ(p.prim(k), 255);
    for (uint32_t k = 0; k < 4; ++k)
      EXPECT_EQ(p.env(k), 255);
    for (uint32_t i = 0; i < 5; ++i)
      EXPECT_EQ(p.offset(i), 0.0f);
    EXPECT_EQ(p.scale(), c.scale);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.target_alpha(), 255);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_82_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_82_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(ScrollingStrips, TheAlphaEasesToItsClampedTargetAndFallsAfterTheEndRequest) {
  const EffectObject effect = spawn();
  const Effect82Part p = strips(effect);
  for (int32_t n = 1; n <= 32; ++n) {
    step();
    ASSERT_EQ(p.alpha(), n < 32 ? 8 * n : 255) << n;
  }
  step();
  EXPECT_EQ(p.alpha(), 255);
  p.target_alpha() = 300;
  step();
  EXPECT_EQ(p.target_alpha(), 255) << "clamped before the easing";
  EXPECT_EQ(p.alpha(), 255);
  p.target_alpha() = -20;
  step();
  EXPECT_EQ(p.target_alpha(), 0);
  EXPECT_EQ(p.alpha(), 247);
  p.target_alpha() = 100;
  p.alpha() = 96;
  step();
  EXPECT_EQ(p.alpha(), 100) << "up by 8, not past the target";

  // The end request: 16 frames, each 16 down and 8 back up while below the target.
  p.target_alpha() = 255;
  p.alpha() = 200;
  request_end(effect);
  const int32_t want[] = {192, 184, 176, 168, 160, 152, 144, 136, 128, 120, 112, 104, 96, 88, 80, 72};
  for (int32_t f = 0; f < 16; ++f) {
    step();
    ASSERT_EQ(p.life(), 15 - f);
    ASSERT_EQ(p.alpha(), want[f]) << f;
  }
  EXPECT_FALSE(end_requested(effect));
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the 17th update after the request ends it";
}

TEST_F(ScrollingStrips, ALimitedLifeEndsAfterItsLastFrame) {
  const EffectObject effect = spawn(0, 5);
  step(5);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(strips(effect).life(), 0);
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(ScrollingStrips, TheAgeStartsAgainAt256PastItsLimit) {
  const EffectObject effect = spawn();
  const Effect82Part p = strips(effect);
  p.age() = 323999;
  step();
  EXPECT_EQ(p.age(), 324000);
  step();
  EXPECT_EQ(p.age(), 256);
}

// The offsets as the update moves them, worked out on the side with the engine's sine.
TEST_F(ScrollingStrips, TheStripsDriftByTwoSinesAndWrapAt256) {
  const EffectObject effect = spawn();
  const Effect82Part p = strips(effect);
  float model[5] = {};
  for (int32_t age = 1; age <= 200; ++age) {
    step();
    for (int32_t i = 0; i < 5; ++i) {
      const double a = sin_deg(static_cast<float>(2 * age + 20 * i));
      const double b = sin_deg(static_cast<float>(age / 4.0 + 20.0 * i * i));
      float v = static_cast<float>(model[i] - (a * kSwing + kBase) * 4.0 * b);
      if (v < 0.0f)
        v += 256.0f;
      if (v > 256.0f)
        v -= 256.0f;
      model[i] = v;
      ASSERT_EQ(p.offset(static_cast<uint32_t>(i)), model[i]) << age << " " << i;
      ASSERT_GE(model[i], 0.0f);
      ASSERT_LE(model[i], 256.0f);
    }
  }
  // With no speed the wrap alone: 256 stays, above it wraps, below 0 comes round.
  data::scrolling_strips_speed_swing(rdram) = 0.0;
  data::scrolling_strips_speed_base(rdram) = 0.0;
  const float before[5] = {256.0f, 256.5f, -1.0f, 12.0f, 0.0f}, after[5] = {256.0f, 0.5f, 255.0f, 12.0f, 0.0f};
  for (uint32_t i = 0; i < 5; ++i)
    p.offset(i) = before[i];
  step();
  for (uint32_t i = 0; i < 5; ++i)
    EXPECT_EQ(p.offset(i), after[i]) << i;
}

TEST_F(ScrollingStrips, ARenderQueuesItsDrawMirrored) {
  const EffectObject effect = spawn();
  const DrawQueueEntry entry = call::effect_82_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_82_appendGfx.address);
  const DrawQueueEntry same = queue_effect_draw(rdram, effect, {45, 10, 0});
  EXPECT_EQ(entry.depth_key(), same.depth_key()) << "render mode 45, distance 10";
}

// One frame for kind 0 and for a mirrored kind: the layer's projection, the identity
// model matrix, the colours at half the alpha, the set-up list, each strip's tile window
// and list, the pop, the current camera's projection again and the sync.
TEST_F(ScrollingStrips, TheDrawWritesTheLayerUnderItsOwnProjection) {
  const float offsets[5] = {0.0f, 1.25f, 100.5f, 255.9f, 256.0f};
  const uint32_t u[5] = {0, 49, 490, 1155, 1200};  // 44 i + the offset in quarter texels
  for (const int32_t kind : {0, 2}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind);
    const Effect82Part p = strips(effect);
    p.alpha() = 201;
    const uint8_t prim[3] = {0x10, 0x20, 0x30}, env[4] = {0x40, 0x50, 0x60, 0x70};
    for (uint32_t k = 0; k < 3; ++k)
      p.prim(k) = prim[k];
    for (uint32_t k = 0; k < 4; ++k)
      p.env(k) = env[k];
    for (uint32_t i = 0; i < 5; ++i)
      p.offset(i) = offsets[i];
    data::current_camera_id(rdram) = 2;
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_82_appendGfx(rdram, effect);

    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDA380007, matrix_slot(0)});
    expected.push_back({0xDA380002, matrix_slot(1)});
    expected.push_back({0xFA000000, 0x10203064});
    expected.push_back({0xFB000000, 0x40506070});
    expected.push_back({0xDE000000, kSetupList});
    for (uint32_t i = 0; i < 5; ++i) {
      expected.push_back({0xF2000000 | u[i] << 12, 0x0100007C | ((u[i] + 0xFC) & 0xFFF) << 12});
      expected.push_back({0xDE000000, kStripLists[i]});
    }
    expected.push_back({0xD8380002, 0x40});
    expected.push_back({0xDA380007, testing::kEffectPool + 0x30 + 128});
    expected.push_back({0xE7000000, 0});
    EXPECT_EQ(commands(), expected);
    EXPECT_EQ(data::matrix_slot_count(rdram), 2);

    const FixedMatrix projection(rdram, matrix_slot(0));
    EXPECT_NEAR(projection.element(0, 0), kind == 0 ? 2.0f / 3200.0f : -2.0f / 3200.0f, 2e-5f);
    EXPECT_NEAR(projection.element(1, 1), 2.0f / 2400.0f, 2e-5f);
    EXPECT_NEAR(projection.element(2, 2), -0.01f, 2e-5f);
    EXPECT_EQ(projection.element(3, 0), 0.0f);
    EXPECT_EQ(projection.element(3, 3), 1.0f);
    const FixedMatrix model(rdram, matrix_slot(1));
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c)
        EXPECT_EQ(model.element(r, c), r == c ? 1.0f : 0.0f) << r << c;
    }
    data::current_camera_id(rdram) = 0;
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(ScrollingStrips, NothingIsDrawnWhileTheAlphaIsZero) {
  const EffectObject effect = spawn();
  data::display_list_head(rdram) = testing::kEffectList;
  call::effect_82_appendGfx(rdram, effect);
  EXPECT_TRUE(commands().empty());
  step();
  EXPECT_FALSE(draw_frame().empty()) << "visible from the first update";
}

}  // namespace
}  // namespace scrolling_strips_test
}  // namespace game
