// The ray burst (effect 0x31) spawned through the effect system from its overlay on a test
// cartridge: the colour by kind, the rays at their truncated angles, the first stage's
// easing, the hold at age 10, the second stage's easing and fade, the end after 31
// updates, and the draw: the centre facing the camera and each ray turned and scaled.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/ray_burst.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace ray_burst_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kFade = 0.75, kEase = 0.5, kEarlyEase = 0.25, kLateRadius = 0.5, kLateRadiusScale = 0.2,
                 kEarlyRadiusScale = 0.5;
constexpr uint32_t kRayList = 0x09000200, kSetupList = 0x09000000;
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

class RayBurst : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kRayBurstEffectId, kRayBurstSection.value, call::effect_31_main.address);
    overlay_word(data::ray_burst_ray_list.address, kRayList);
    overlay_word(data::ray_burst_setup_list.address, kSetupList);
    overlay_double(data::ray_burst_fade.address, kFade);
    overlay_double(data::ray_burst_ease.address, kEase);
    overlay_double(data::ray_burst_early_ease.address, kEarlyEase);
    overlay_double(data::ray_burst_late_radius.address, kLateRadius);
    overlay_double(data::ray_burst_late_radius_scale.address, kLateRadiusScale);
    overlay_double(data::ray_burst_early_radius_scale.address, kEarlyRadiusScale);
  }
  EffectObject spawn(int32_t kind) { return EffectObject(rdram, effects::spawn_effect_31(rdram, kind, kX, kY, kZ)); }
  Effect31Data part(EffectObject effect, int32_t i) const { return effect_part<Effect31Data>(rdram, effect, i); }
};

// Blue for kind 0, magenta for any other; the seven rays at 360 (i - 1) / 7 whole degrees,
// one unit out at a tenth of their size.
TEST_F(RayBurst, TheEntryColoursTheBurstByKindAndSetsTheRaysRoundTheCentre) {
  const struct {
    int32_t kind;
    uint8_t r, g, b;
  } cases[] = {{0, 20, 21, 242}, {1, 200, 21, 212}, {2, 200, 21, 212}, {-1, 200, 21, 212}};
  const float angles[7] = {0, 51, 102, 154, 205, 257, 308};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kRayBurstEffectId);
    EXPECT_EQ(effect.part_count(), 8);
    const Effect31Data h = part(effect, 0);
    EXPECT_EQ(h.kind(), static_cast<int16_t>(c.kind));
    EXPECT_EQ(h.x(), kX);
    EXPECT_EQ(h.y(), kY);
    EXPECT_EQ(h.z(), kZ);
    EXPECT_EQ(h.life(), 30);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(h.alpha(), 255);
    for (uint32_t k = 0; k < 3; ++k) {
      const uint8_t want = k == 0 ? c.r : k == 1 ? c.g : c.b;
      EXPECT_EQ(h.prim_rgb(k), want) << k;
      EXPECT_EQ(h.env_rgb(k), want) << k;
    }
    EXPECT_EQ(h.length(), 0.0f) << "the header's own fields stay cleared";
    EXPECT_EQ(guest::load<uint16_t>(rdram, h.address() + 0x3E), 0u);
    for (int32_t i = 1; i <= 7; ++i) {
      SCOPED_TRACE(i);
      const Effect31Data ray = part(effect, i);
      const float a = angles[i - 1];
      EXPECT_EQ(ray.angle(), a);
      EXPECT_EQ(ray.x(), cos_deg(a + 90.0f));
      EXPECT_EQ(ray.y(), sin_deg(a + 90.0f));
      EXPECT_EQ(ray.z(), 0.0f);
      EXPECT_EQ(ray.length(), 0.1f);
      EXPECT_EQ(ray.width(), 0.1f);
      EXPECT_EQ(ray.radius(), 1.0f);
      EXPECT_EQ(ray.life(), 0);
      EXPECT_EQ(ray.alpha(), 0);
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_31_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_31_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
  // Ray 2, at 51 degrees: its offset points along 141 degrees.
  const Effect31Data ray = part(spawn(0), 2);
  EXPECT_NEAR(ray.x(), -0.777146f, 5e-3f);
  EXPECT_NEAR(ray.y(), 0.629320f, 5e-3f);
}

// The rays' sizes as the update eases them, worked out on the side: below age 10 towards
// (7, 1, 10), at 10 held, from 11 towards (1, 2.4, 100), each step rounded to single.
struct RayModel {
  float length = 0.1f, width = 0.1f, radius = 1.0f;
  void step(int32_t age) {
    if (age >= 11) {
      length = static_cast<float>(length + (1.0 - length) * kEase);
      width = static_cast<float>(width + static_cast<double>(2.4f - width) * kEase);
      radius = static_cast<float>(radius + static_cast<double>(100.0f - radius) * kLateRadius * kLateRadiusScale);
    } else if (age < 10) {
      length = static_cast<float>(length + static_cast<double>(7.0f - length) * kEarlyEase);
      width = static_cast<float>(width + static_cast<double>(1.0f - width) * kEase);
      radius = static_cast<float>(radius + static_cast<double>(10.0f - radius) * kEarlyEase * kEarlyRadiusScale);
    }
  }
};

TEST_F(RayBurst, TheRaysEaseOutwardsInTwoStagesAndTheBurstFadesFromAgeEleven) {
  const EffectObject effect = spawn(0);
  const Effect31Data h = part(effect, 0);
  // By hand, the first update: 0.1 + 6.9 / 4, 0.1 + 0.9 / 2, 1 + 9 / 8.
  step();
  for (int32_t i = 1; i <= 7; ++i) {
    const Effect31Data ray = part(effect, i);
    EXPECT_FLOAT_EQ(ray.length(), 1.825f) << i;
    EXPECT_FLOAT_EQ(ray.width(), 0.55f) << i;
    EXPECT_FLOAT_EQ(ray.radius(), 2.125f) << i;
  }
  EXPECT_NEAR(part(effect, 1).x(), 0.0f, 1e-2f) << "ray 1 points straight up";
  EXPECT_NEAR(part(effect, 1).y(), 2.125f, 1e-2f);

  RayModel model;
  model.step(1);
  int32_t alpha = 255;
  for (int32_t age = 2; age <= 30; ++age) {
    SCOPED_TRACE(age);
    step();
    model.step(age);
    if (age >= 11)
      alpha = static_cast<int32_t>(alpha * kFade);
    EXPECT_EQ(h.age(), age);
    EXPECT_EQ(h.life(), 30 - age);
    EXPECT_EQ(h.alpha(), alpha);
    for (int32_t i = 1; i <= 7; ++i) {
      const Effect31Data ray = part(effect, i);
      ASSERT_EQ(ray.length(), model.length) << i;
      ASSERT_EQ(ray.width(), model.width) << i;
      ASSERT_EQ(ray.radius(), model.radius) << i;
      ASSERT_EQ(ray.x(), cos_deg(ray.angle() + 90.0f) * model.radius) << i;
      ASSERT_EQ(ray.y(), sin_deg(ray.angle() + 90.0f) * model.radius) << i;
    }
    if (age == 10) {
      EXPECT_EQ(h.alpha(), 255) << "no fade before age 11";
    }
    if (age == 11) {
      EXPECT_EQ(h.alpha(), 191);
    }
  }
  EXPECT_GT(model.radius, 80.0f) << "the second stage takes the rays far out";
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the 31st update ends it";
}

// At age 10 the sizes hold while the offsets follow the radius again.
TEST_F(RayBurst, AgeTenHoldsTheSizesButPlacesTheRaysAgain) {
  const EffectObject effect = spawn(1);
  step(9);
  const Effect31Data ray = part(effect, 3);
  const float length = ray.length(), width = ray.width();
  ray.radius() = 4.0f;
  ray.x() = 0.0f;
  ray.y() = 0.0f;
  step();
  EXPECT_EQ(ray.length(), length);
  EXPECT_EQ(ray.width(), width);
  EXPECT_EQ(ray.radius(), 4.0f);
  EXPECT_EQ(ray.x(), cos_deg(102.0f + 90.0f) * 4.0f);
  EXPECT_EQ(ray.y(), sin_deg(102.0f + 90.0f) * 4.0f);
}

TEST_F(RayBurst, ARenderQueuesItsDrawAsASubListInTheWorldsOrder) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::effect_31_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_31_appendGfx.address);
  const DrawQueueEntry same = queue_effect_draw(rdram, effect, {40, 0, 0});
  EXPECT_EQ(entry.depth_key(), same.depth_key()) << "render mode 40, no depth offset";
}

// One frame: the set-up list, the centre turned to face the camera, the colours with the
// alpha's low byte, one matrix and the ray list for each ray, the pops and the sync.
TEST_F(RayBurst, TheDrawTurnsAndScalesEachRayAboutTheCameraFacingCentre) {
  const EffectObject effect = spawn(0);
  const Effect31Data h = part(effect, 0);
  h.alpha() = 0x1C8;  // the low byte 0xC8 is drawn
  const Effect31Data ray = part(effect, 1);
  ray.x() = 4.0f;
  ray.y() = 5.0f;
  ray.z() = 0.5f;
  ray.angle() = 90.0f;
  ray.width() = 2.0f;
  ray.length() = 3.0f;
  cameras(rdram, 0).yaw() = 90.0f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_31_appendGfx(rdram, effect);

  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, kSetupList});
  expected.push_back({0xDA380000, matrix_slot(0)});
  expected.push_back({0xFA000000, 0x1415F200 | (static_cast<uint32_t>(h.alpha()) & 0xFF)});
  expected.push_back({0xFB000000, 0x1415F200});
  for (uint32_t i = 1; i <= 7; ++i) {
    expected.push_back({0xDA380000, matrix_slot(i)});
    expected.push_back({0xDE000000, kRayList});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(commands(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 8);

  // The centre: turned by -90 degrees about y, at the centre.
  const FixedMatrix centre(rdram, matrix_slot(0));
  EXPECT_NEAR(centre.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(centre.element(0, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(centre.element(2, 0), -1.0f, 1e-3f);
  EXPECT_EQ(centre.element(3, 0), kX);
  EXPECT_EQ(centre.element(3, 1), kY);
  EXPECT_EQ(centre.element(3, 2), kZ);
  // Ray 1: scaled (2 across, 3 along), then a quarter turn about z, then at its offset.
  const FixedMatrix first(rdram, matrix_slot(1));
  EXPECT_NEAR(first.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(first.element(0, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(first.element(1, 0), -3.0f, 1e-3f);
  EXPECT_NEAR(first.element(1, 1), 0.0f, 1e-3f);
  EXPECT_NEAR(first.element(2, 2), 1.0f, 1e-3f);
  EXPECT_EQ(first.element(3, 0), 4.0f);
  EXPECT_EQ(first.element(3, 1), 5.0f);
  EXPECT_EQ(first.element(3, 2), 0.5f);
}

// Through the world pass the draw's commands sit in the executor's sub-list.
TEST_F(RayBurst, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(0);
  EXPECT_TRUE(draw_frame().empty()) << "nothing before the first update";
  step();
  const std::vector<gbi::Command> list = draw_frame();
  size_t rays = 0;
  for (const gbi::Command& c : list)
    rays += c == gbi::Command{0xDE000000, kRayList} ? 1 : 0;
  EXPECT_EQ(rays, 7u);
}

}  // namespace
}  // namespace ray_burst_test
}  // namespace game
