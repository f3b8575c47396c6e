// The settling sprite (effect 0x23) spawned through the effect system from its overlay on
// a test cartridge: its start scale and scroll frame, the rise of 2 a frame up to the top
// height, the 32 settled frames with the alpha easing towards 120 and stepping down over
// the last five, the scrolling tile and the growth, the end in the 33rd settled update;
// the rising sprite drawn facing the camera through four lists, the settled one flat with
// its tile scrolled.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/settling_sprite.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace settling_sprite_test {
namespace {

// The overlay's constants as this test's image carries them.
constexpr double kScaleStep = 0.1, kScaleBase = 0.5, kScaleFactor = 2.0, kEasing = 0.25, kGrowth = 0.05;
constexpr uint32_t kSettledList = 0x09000500, kRisingList = 0x09000600;
constexpr uint32_t kSettledSetup = 0x09000700, kRisingSetup = 0x09000800;

class SettlingSprite : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kSettlingSpriteEffectId, kSettlingSpriteSection.value, 0xE0046000, call::effect_23_main.address);
    overlay_word(data::settling_sprite_settled_list.address, kSettledList);
    for (uint32_t k = 0; k < kSettlingSpriteRisingLists; ++k)
      overlay_word(data::settling_sprite_rising_lists.address + 4 * k, kRisingList + 0x40 * k);
    overlay_word(data::settling_sprite_settled_setup.address, kSettledSetup);
    overlay_word(data::settling_sprite_rising_setup.address, kRisingSetup);
    overlay_double(data::settling_sprite_scale_step.address, kScaleStep);
    overlay_double(data::settling_sprite_scale_base.address, kScaleBase);
    overlay_double(data::settling_sprite_scale_factor.address, kScaleFactor);
    overlay_double(data::settling_sprite_alpha_easing.address, kEasing);
    overlay_double(data::settling_sprite_growth.address, kGrowth);
  }
  Effect23Data sprite(EffectObject effect) const { return Effect23Data(rdram, effect.data()); }
  EffectObject spawn(float y, float rise) {
    effects::spawn_effect_23(rdram, 3, 10.0f, y, 30.0f, rise);
    return spawned();
  }
  std::vector<gbi::Command> draw_alone(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_23_appendGfx(rdram, effect);
    return commands();
  }
};

// Without a rise the scale is 1.0 and only the scroll frame is drawn; with one the start
// scale is (r 0.1 + 0.5) 2 for the first draw r of 0..3 (the scripted answer 1: 1.2).
TEST_F(SettlingSprite, TheEntrysScaleAndDrawsFollowTheRiseHeight) {
  const struct {
    float y, rise;
    std::vector<int32_t> asked;
    float scale;
    int32_t scroll;
    float top;
  } cases[] = {
      {0.0f, 0.0f, {31}, 1.0f, 15, 0.0f},        {0.0f, 5.0f, {3, 31}, 1.2f, 16, 5.0f},
      {-4.5f, 12.25f, {3, 31}, 1.2f, 16, 7.75f}, {20.0f, -3.0f, {3, 31}, 1.2f, 16, 17.0f},
      {1.0f, 0.0f, {31}, 1.0f, 15, 1.0f},
  };
  int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.y << " " << c.rise);
    testing::rand_asked().clear();
    effects::spawn_effect_23(rdram, 3, 10.0f, c.y, 30.0f, c.rise);
    const EffectObject effect(rdram, data::effect_instances(rdram, index++));
    EXPECT_EQ(effect.effect_id(), kSettlingSpriteEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    EXPECT_EQ(testing::rand_asked(), c.asked);
    const Effect23Data p = sprite(effect);
    EXPECT_EQ(p.kind(), 3);
    EXPECT_EQ(p.x(), 10.0f);
    EXPECT_EQ(p.y(), c.y);
    EXPECT_EQ(p.z(), 30.0f);
    EXPECT_EQ(p.scale(), c.scale);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.countdown(), 32);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.scroll_frame(), c.scroll);
    EXPECT_EQ(p.top(), c.top);
  }
}

// Rise 5 from 0: the updates see 0, 2 and 4 (rising at alpha 255), then 6 settles it.
TEST_F(SettlingSprite, ItRisesTwoAFrameUntilItReachesTheTopHeight) {
  const EffectObject effect = spawn(0.0f, 5.0f);
  const Effect23Data p = sprite(effect);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    step(1);
    EXPECT_EQ(p.y(), 2.0f * static_cast<float>(n));
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.age(), n);
    EXPECT_EQ(p.countdown(), 32) << "the countdown waits";
    EXPECT_EQ(p.scroll_frame(), 16);
    EXPECT_EQ(p.scale(), 1.2f);
  }
  step(1);
  EXPECT_EQ(p.y(), 6.0f);
  EXPECT_EQ(p.countdown(), 31);
  EXPECT_EQ(p.age(), 4);
  EXPECT_EQ(p.alpha(), 221) << "255 eased a quarter of the way towards 120";
  EXPECT_EQ(p.scroll_frame(), 17);
  EXPECT_EQ(p.scale(), static_cast<float>(1.2f + kGrowth));
}

// No rise: settled from the first update, the alpha easing up from 0 towards 120 while
// the countdown read is 6 or more, then 100, 80, 60, 40, 20; 32 updates, the 33rd ends.
TEST_F(SettlingSprite, SettledItEasesScrollsGrowsAndFadesForThirtyTwoFrames) {
  const EffectObject effect = spawn(0.0f, 0.0f);
  const Effect23Data p = sprite(effect);
  int32_t alpha = 0, frame = 15;
  float scale = 1.0f;
  for (int32_t c = 32; c >= 1; --c) {
    SCOPED_TRACE(c);
    step(1);
    alpha = c < 6 ? 20 * c : static_cast<int32_t>(alpha + (120 - alpha) * kEasing);
    frame = (frame + 1) % 32;
    scale = static_cast<float>(scale + kGrowth);
    EXPECT_EQ(p.countdown(), c - 1);
    EXPECT_EQ(p.age(), 33 - c);
    EXPECT_EQ(p.alpha(), alpha);
    EXPECT_EQ(p.scroll_frame(), frame);
    EXPECT_EQ(p.scale(), scale);
    EXPECT_EQ(p.y(), 0.0f);
    EXPECT_TRUE(live(effect));
  }
  EXPECT_EQ(p.alpha(), 20);
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(SettlingSprite, TheScrollFrameWrapsFromThirtyOneToZero) {
  const EffectObject effect = spawn(0.0f, 0.0f);
  sprite(effect).scroll_frame() = 31;
  step(1);
  EXPECT_EQ(sprite(effect).scroll_frame(), 0);
}

TEST_F(SettlingSprite, ARenderQueuesItsDrawAsASubList) {
  const EffectObject effect = spawn(0.0f, 5.0f);
  const DrawQueueEntry entry = call::effect_23_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_23_appendGfx.address);
}

// Rising: the rising set-up, white with the alpha, the blue-white environment, one matrix
// facing the camera, the rising list of (age >> 1) & 3, the pop and a closing sync.
TEST_F(SettlingSprite, TheRisingSpriteFacesTheCameraAndCyclesItsFourLists) {
  const EffectObject effect = spawn(0.0f, 100.0f);
  step(1);
  const Effect23Data p = sprite(effect);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  const uint32_t lists[] = {0, 0, 1, 1, 2, 2, 3, 3, 0, 0};
  for (uint32_t age = 0; age < std::size(lists); ++age) {
    SCOPED_TRACE(age);
    p.age() = static_cast<int32_t>(age);
    p.alpha() = 0x1F0 + static_cast<int32_t>(age);
    const uint32_t a = (0xF0 + age) & 0xFF;
    const std::vector<gbi::Command> expected = {
        {0xE7000000, 0},
        {0xDB060024, slot.graphics() - 0x80000000u},
        {0xDE000000, kRisingSetup},
        {0xFA000000, 0xFFFFFF00 | a},
        {0xFB000000, 0x8080FF00 | a},
        {0xDA380000, matrix_slot(0)},
        {0xDE000000, kRisingList + 0x40 * lists[age]},
        {0xD8380002, 0x40},
        {0xE7000000, 0},
    };
    EXPECT_EQ(draw_frame(), expected);
  }
  // The scale 1.2 at its place; the camera's yaw of 90 turned back: x goes to z.
  for (const float yaw : {0.0f, 90.0f}) {
    SCOPED_TRACE(yaw);
    cameras(rdram, 0).yaw() = yaw;
    draw_alone(effect);
    const FixedMatrix m(rdram, matrix_slot(0));
    EXPECT_NEAR(m.element(0, 0), yaw == 0.0f ? 1.2f : 0.0f, 2e-3f);
    EXPECT_NEAR(m.element(0, 2), yaw == 0.0f ? 0.0f : 1.2f, 2e-3f);
    EXPECT_NEAR(m.element(1, 1), 1.2f, 2e-3f);
    EXPECT_NEAR(m.element(3, 0), 10.0f, 1e-3f);
    EXPECT_NEAR(m.element(3, 1), 2.0f, 1e-3f);
    EXPECT_NEAR(m.element(3, 2), 30.0f, 1e-3f);
  }
}

// Settled: the settled set-up, grey with the alpha, tile 1 from (0, frame) to (32, frame
// + 32) texels, the flat matrix scaled in x and z, the settled list, the pop, a sync.
TEST_F(SettlingSprite, TheSettledSpriteScrollsItsTileUnderAFlatScale) {
  const EffectObject effect = spawn(0.0f, 0.0f);
  step(1);
  const Effect23Data p = sprite(effect);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  const struct {
    int32_t frame;
    uint32_t w0, w1;
  } tiles[] = {{0, 0xF2000000, 0x01080080}, {1, 0xF2000004, 0x01080084}, {31, 0xF200007C, 0x010800FC}};
  for (const auto& t : tiles) {
    SCOPED_TRACE(t.frame);
    p.scroll_frame() = t.frame;
    p.alpha() = 0x42;
    const std::vector<gbi::Command> expected = {
        {0xE7000000, 0},
        {0xDB060024, slot.graphics() - 0x80000000u},
        {0xDE000000, kSettledSetup},
        {0xFA000000, 0x7F7F7F42},
        {t.w0, t.w1},
        {0xDA380000, matrix_slot(0)},
        {0xDE000000, kSettledList},
        {0xD8380002, 0x40},
        {0xE7000000, 0},
    };
    EXPECT_EQ(draw_frame(), expected);
  }
  p.scale() = 2.5f;
  cameras(rdram, 0).yaw() = 90.0f;  // no camera turn once settled
  draw_alone(effect);
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 2.5f, 1e-3f);
  EXPECT_NEAR(m.element(1, 1), 1.0f, 1e-3f);
  EXPECT_NEAR(m.element(2, 2), 2.5f, 1e-3f);
  EXPECT_NEAR(m.element(0, 2), 0.0f, 1e-3f);
  EXPECT_NEAR(m.element(3, 0), 10.0f, 1e-3f);
  EXPECT_NEAR(m.element(3, 1), 0.0f, 1e-3f);
  EXPECT_NEAR(m.element(3, 2), 30.0f, 1e-3f);
}

}  // namespace
}  // namespace settling_sprite_test
}  // namespace game
