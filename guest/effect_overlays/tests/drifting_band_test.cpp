// The drifting band (effect 0x70) spawned through the effect system from its overlay on a
// test cartridge: the header and the staggered timers the entry sets, a sprite's
// appearance from the random draws in order and its flight with the easing velocity and
// the scrolling window, the fades, the age's wrap, the end by life and by request, and the
// draw: the shared matrix facing the camera and each flying sprite's matrix, sub-image and
// scrolled window.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/drifting_band.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace drifting_band_test {
namespace {

constexpr double kUnit = 0.5, kEase = 0.25, kStepS = 0.5, kStepT = 0.25;
constexpr uint32_t kSpriteList = 0x09000400, kSetupList = 0x09000300;
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;
constexpr guest::addr_t kFacing = 0x80170000;
// One appearance's draws: x and y in the band, the velocity, the target, the window.
const std::vector<int32_t> kAppearance = {20, 10, 20, 40, 20, 30, 15, 15};

class DriftingBand : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kDriftingBandEffectId, kDriftingBandSection.value, 0xE00E0000, call::effect_70_main.address);
    overlay_word(data::drifting_band_sprite_list.address, kSpriteList);
    overlay_word(data::drifting_band_setup_list.address, kSetupList);
    overlay_double(data::drifting_band_velocity_unit.address, kUnit);
    overlay_double(data::drifting_band_ease.address, kEase);
    overlay_double(data::drifting_band_scroll_steps.address, kStepS);
    overlay_double(data::drifting_band_scroll_steps.address + 8, kStepT);
    cameras(rdram, 0).billboard_matrix() = kFacing;
  }
  EffectObject spawn(int32_t count, int32_t life) {
    return EffectObject(rdram,
                        effects::spawn_effect_70(rdram, 3, kX, kY, kZ, 20.5f, 10.0f, 2.0f, count, life, 2.0f, 0.5f));
  }
  Effect70Part header(EffectObject effect) const { return effect_part<Effect70Part>(rdram, effect, 0); }
  Effect70Sprite sprite(EffectObject effect, int32_t i) const { return effect_part<Effect70Sprite>(rdram, effect, i); }
};

TEST_F(DriftingBand, TheEntryFillsTheHeaderAndStaggersTheFirstFlights) {
  const EffectObject effect = spawn(4, 100);
  EXPECT_EQ(effect.effect_id(), kDriftingBandEffectId);
  EXPECT_EQ(effect.part_count(), 5);
  const Effect70Part h = header(effect);
  EXPECT_EQ(h.kind(), 3);
  EXPECT_EQ(h.x(), kX);
  EXPECT_EQ(h.y(), kY);
  EXPECT_EQ(h.z(), kZ);
  EXPECT_EQ(h.width(), 20.5f);
  EXPECT_EQ(h.height(), 10.0f);
  EXPECT_EQ(h.life(), 100);
  EXPECT_EQ(h.age(), 0);
  const int32_t prim[3] = {127, 0, 0}, env[4] = {127, 127, 0, 255};
  for (uint32_t c = 0; c < 3; ++c)
    EXPECT_EQ(h.prim_rgb(c), prim[c]);
  EXPECT_EQ(h.alpha(), 0);
  for (uint32_t c = 0; c < 4; ++c)
    EXPECT_EQ(h.env_rgba(c), env[c]);
  EXPECT_EQ(h.scale(), 2.0f);
  EXPECT_EQ(h.rise(), 2.0f);
  EXPECT_EQ(h.rise_target(), 0.5f);
  EXPECT_TRUE(testing::rand_asked().empty());
  // The step 30 / count / 2; timer i = trunc(-i step) - 1.
  const struct {
    int32_t count;
    std::vector<int32_t> timers;
  } cases[] = {{4, {-4, -8, -12, -16}}, {3, {-6, -11, -16}}, {1, {-16}}, {0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const EffectObject e = spawn(c.count, 0);
    ASSERT_EQ(e.part_count(), c.count + 1);
    EXPECT_EQ(header(e).life(), 1000);
    for (int32_t i = 1; i <= c.count; ++i)
      EXPECT_EQ(sprite(e, i).timer(), c.timers[static_cast<size_t>(i - 1)]) << i;
    fxlib::destroy_instance(rdram, e);
  }
}

// Sprite 1 appears at update 4. Its draws (answers n / 2 + the draws before): 10 of 20
// (x 10 - 10.25), 6 of 10 (y), 12 of 20 (velocity x (12 - 10) 0.5 = 1), 23 of 40 (velocity
// y 22 x 2 x 0.5 = 22), 14 of 20 (target x 2), 20 of 30 (target y 19 x 0.5 x 0.5 = 4.75),
// 13 and 14 of 15 (the window).
TEST_F(DriftingBand, ASpriteAppearsFromTheDrawsAndFliesWithAnEasingVelocity) {
  const EffectObject effect = spawn(4, 100);
  const Effect70Sprite s = sprite(effect, 1);
  step(3);
  EXPECT_EQ(s.timer(), -1);
  EXPECT_TRUE(testing::rand_asked().empty());
  step();
  EXPECT_EQ(s.timer(), 0);
  EXPECT_EQ(testing::rand_asked(), kAppearance);
  // Moved by the new velocity in the same update, then eased.
  EXPECT_EQ(s.offset(0), 0.75f);
  EXPECT_EQ(s.offset(1), 28.0f);
  EXPECT_EQ(s.offset(2), 0.0f);
  EXPECT_EQ(s.velocity(0), 1.25f);
  EXPECT_EQ(s.velocity(1), 17.6875f);
  EXPECT_EQ(s.velocity(2), 0.0f);
  EXPECT_EQ(s.target(0), 2.0f);
  EXPECT_EQ(s.target(1), 4.75f);
  EXPECT_EQ(s.target(2), 0.0f);
  EXPECT_EQ(s.scroll_s(), 13.5f);
  EXPECT_EQ(s.scroll_t(), 14.25f);
  step();
  EXPECT_EQ(s.offset(0), 2.0f);
  EXPECT_EQ(s.offset(1), 45.6875f);
  EXPECT_EQ(s.velocity(0), 1.4375f);
  EXPECT_EQ(s.velocity(1), 14.453125f);
  EXPECT_EQ(s.scroll_s(), 14.0f);
  EXPECT_EQ(s.scroll_t(), 14.5f);
  EXPECT_EQ(sprite(effect, 2).timer(), -3) << "still waiting";

  // The sprites appear at updates 8, 12 and 16; sprite 1 flies again from update 34.
  step(28);  // update 33
  EXPECT_EQ(s.timer(), 29);
  EXPECT_EQ(testing::rand_asked().size(), 4 * kAppearance.size());
  step();
  EXPECT_EQ(s.timer(), 0);
  EXPECT_EQ(testing::rand_asked().size(), 5 * kAppearance.size());
  // Its draws from the 33rd on are all held at their bound: x 20 - 10.25, y 10, velocity
  // (5, 39 x 2 x 0.5), target (5, 29 x 0.5 x 0.5), window 15 and 15; then the flight.
  EXPECT_EQ(s.target(0), 5.0f);
  EXPECT_EQ(s.target(1), 7.25f);
  EXPECT_EQ(s.offset(0), 14.75f);
  EXPECT_EQ(s.offset(1), 49.0f);
  EXPECT_EQ(s.velocity(0), 5.0f);
  EXPECT_EQ(s.velocity(1), 31.0625f);
  EXPECT_EQ(s.scroll_s(), 15.5f);
  EXPECT_EQ(s.scroll_t(), 15.25f);
}

TEST_F(DriftingBand, ItFadesInAndOutAndItsAgeWrapsPastTheFadeIn) {
  const EffectObject effect = spawn(0, 40);
  const Effect70Part h = header(effect);
  for (int32_t age = 1; age <= 15; ++age) {
    step();
    EXPECT_EQ(h.alpha(), age * 16 + 15) << age;
  }
  step(10);
  EXPECT_EQ(h.life(), 15);
  EXPECT_EQ(h.alpha(), 240);
  step(15);
  EXPECT_EQ(h.alpha(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));

  const EffectObject held = spawn(0, 0);
  const Effect70Part g = header(held);
  g.age() = 324000;
  g.alpha() = 255;
  step();
  EXPECT_EQ(g.age(), 256);
  EXPECT_EQ(g.alpha(), 255) << "no new fade-in";
  step();
  EXPECT_EQ(g.age(), 257);
  EXPECT_EQ(g.life(), 1000);
  request_end(held);
  step();
  EXPECT_FALSE(end_requested(held));
  EXPECT_EQ(g.life(), 15);
  step(15);
  EXPECT_TRUE(live(held));
  step();
  EXPECT_FALSE(live(held));
}

TEST_F(DriftingBand, ABandTooNarrowAsksTheDrawForZero) {
  const EffectObject effect =
      EffectObject(rdram, effects::spawn_effect_70(rdram, 0, kX, kY, kZ, 0.5f, 0.75f, 1.0f, 1, 50, 1.0f, 1.0f));
  step(16);
  EXPECT_EQ(sprite(effect, 1).timer(), 0);
  ASSERT_GE(testing::rand_asked().size(), 2u);
  EXPECT_EQ(testing::rand_asked()[0], 0);
  EXPECT_EQ(testing::rand_asked()[1], 0);
  // x 0 - 0.25 and y 0, then a frame at velocity ((12 - 10) 0.5, 22 x 1 x 0.5).
  EXPECT_EQ(sprite(effect, 1).offset(0), 0.75f);
  EXPECT_EQ(sprite(effect, 1).offset(1), 11.0f);
}

TEST_F(DriftingBand, ARenderQueuesItsDrawMarkedForTheMirror) {
  const EffectObject effect = spawn(2, 30);
  const DrawQueueEntry entry = call::effect_70_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_70_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// Sprites in record order, waiting ones skipped; sprite i shows sub-image i mod 4 (16
// texels square from row 16 k) and its window at the truncated scroll, 10 bits of each
// corner before the quarters.
TEST_F(DriftingBand, TheDrawHangsEachFlyingSpriteBelowTheFacingMatrix) {
  const EffectObject effect = spawn(4, 30);
  const Effect70Part h = header(effect);
  h.alpha() = 0x1C8;
  const int32_t timers[4] = {0, -1, 5, 10};
  for (int32_t i = 1; i <= 4; ++i) {
    const Effect70Sprite s = sprite(effect, i);
    s.timer() = timers[i - 1];
    s.offset(0) = static_cast<float>(i);
    s.offset(1) = 2.0f * static_cast<float>(i);
    s.offset(2) = -1.0f;
    s.scroll_s() = 13.7f;
    s.scroll_t() = 1030.2f;
  }
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_70_appendGfx(rdram, effect);

  // The window: S 13 and T 1030 (6 in 10 bits): (52, 24) to (52 + 60, (4120 + 60) & 0xFFF).
  const gbi::Command window{0xF2000000 | 52 << 12 | 24, 0x01000000 | 112 << 12 | 84};
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xDA380001, kFacing});
  expected.push_back({0xFA000000, 0x7F0000C8});
  expected.push_back({0xFB000000, 0x7F7F00FF});
  expected.push_back({0xDE000000, kSetupList});
  const struct {
    uint32_t slot, w0, w1;
  } drawn[] = {{1, 0xF2000040, 0x0003C07C}, {2, 0xF20000C0, 0x0003C0FC}, {3, 0xF2000000, 0x0003C03C}};
  for (const auto& d : drawn) {
    expected.push_back({0xDA380000, matrix_slot(d.slot)});
    expected.push_back({d.w0, d.w1});
    expected.push_back(window);
    expected.push_back({0xDE000000, kSpriteList});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);

  const FixedMatrix shared(rdram, matrix_slot(0));
  EXPECT_NEAR(shared.element(0, 0), 2.0f, 1e-3f);
  EXPECT_NEAR(shared.element(1, 1), 2.0f, 1e-3f);
  EXPECT_EQ(shared.element(3, 0), kX);
  EXPECT_EQ(shared.element(3, 1), kY);
  EXPECT_EQ(shared.element(3, 2), kZ);
  const float at[3][3] = {{1.0f, 2.0f, -1.0f}, {3.0f, 6.0f, -1.0f}, {4.0f, 8.0f, -1.0f}};
  for (uint32_t k = 0; k < 3; ++k) {
    const FixedMatrix m(rdram, matrix_slot(k + 1));
    EXPECT_NEAR(m.element(0, 0), 1.0f, 1e-3f) << k;
    for (int c = 0; c < 3; ++c)
      EXPECT_EQ(m.element(3, c), at[k][c]) << k;
  }
}

TEST_F(DriftingBand, AHeaderAloneDrawsTheSharedMatrixColoursAndSetUp) {
  const EffectObject effect = spawn(0, 30);
  step();
  const std::vector<gbi::Command> list = draw_frame();
  size_t setups = 0, sprites = 0;
  for (const gbi::Command& c : list) {
    setups += c == gbi::Command{0xDE000000, kSetupList} ? 1 : 0;
    sprites += c == gbi::Command{0xDE000000, kSpriteList} ? 1 : 0;
  }
  EXPECT_EQ(setups, 1u);
  EXPECT_EQ(sprites, 0u);
  EXPECT_TRUE(live(effect));
}

}  // namespace
}  // namespace drifting_band_test
}  // namespace game
