// The side image (effect 0x80) spawned through the effect system from its overlay on a test
// cartridge: the record as the entry fills it, the fade over the last 16 frames, the end by
// life and by the end request, and the draw: the image facing the camera 89.5 units to the
// side of its point at 5/7 size, grey by its alpha, chosen by frame mode and age.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/side_image.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace side_image_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kSetupList = 0x09000040;
// The lists lie 0x80 apart, so a wrong index shows in the drawn list as a different address: image
// 4 is at 0x09000300.
uint32_t image_list(int32_t k) { return 0x09000100u + 0x80u * static_cast<uint32_t>(k); }
// Both orders are shuffled so that a step taken directly as an image number is caught: step 2 of
// the five gives image 4, and step 0 of the four gives image 2.
constexpr int32_t kFiveSteps[5] = {3, 1, 4, 0, 2}, kFourSteps[4] = {2, 4, 1, 3};
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

class SideImage : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kSideImageEffectId, kSideImageSection.value, 0xE011C000, call::effect_80_main.address);
    // The image lists and the five-step order both have five entries and share this loop; the
    // four-step order is one shorter and needs its own.
    for (int32_t k = 0; k < 5; ++k) {
      overlay_word(data::effect_80_image_lists.address + 4u * static_cast<uint32_t>(k), image_list(k));
      overlay_word(data::effect_80_five_step_images.address + 4u * static_cast<uint32_t>(k),
                   static_cast<uint32_t>(kFiveSteps[k]));
    }
    for (int32_t k = 0; k < 4; ++k)
      overlay_word(data::effect_80_four_step_images.address + 4u * static_cast<uint32_t>(k),
                   static_cast<uint32_t>(kFourSteps[k]));
    overlay_word(data::effect_80_setup_list.address, kSetupList);
  }
  EffectObject spawn(int32_t kind, int32_t life) {
    return EffectObject(rdram, effects::spawn_effect_80(rdram, kind, kX, kY, kZ, 1.0f, life));
  }
  // The part reads the record in guest memory, so one taken before a step shows the values after
  // it.
  Effect80Part part(EffectObject effect) const { return effect_part<Effect80Part>(rdram, effect, 0); }
};

TEST_F(SideImage, TheEntryFillsTheRecord) {
  const struct {
    // A life above 0 is kept, down to 1; zero and negative lives both become 1000, the value for
    // an effect that is held.
    int32_t kind, life, want_life;
  } cases[] = {{0, 12, 12}, {4, 1, 1}, {0, 0, 1000}, {2, -5, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    const EffectObject effect = spawn(c.kind, c.life);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kSideImageEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect80Part p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.life(), c.want_life);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.frame_mode(), 0);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_80_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_80_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(SideImage, ItFadesOverItsLastSixteenFramesAndEnds) {
  const EffectObject effect = spawn(0, 20);
  const Effect80Part p = part(effect);
  for (int32_t n = 1; n <= 20; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(p.age(), n);
    EXPECT_EQ(p.life(), 20 - n);
    // The fade begins below 16 frames left: update 4 leaves 16 and full alpha, update 5 leaves 15
    // and 15 x 16 = 240, update 19 leaves 1 and 16.
    EXPECT_EQ(p.alpha(), 20 - n < 16 ? (20 - n) * 16 : 255);
  }
  // Life 0 is still a live frame, with the alpha at 0; the effect goes one update later.
  EXPECT_EQ(p.alpha(), 0);
  step();
  EXPECT_FALSE(live(effect)) << "the 21st update ends it";
}

TEST_F(SideImage, HeldItKeepsTheAlphaItsHolderGivesUntilTheEndRequest) {
  const EffectObject effect = spawn(0, 0);
  const Effect80Part p = part(effect);
  // 77 is neither 255 nor a multiple of 16, so an update that wrote the alpha while the effect is
  // held would show here.
  p.alpha() = 77;
  step(40);
  EXPECT_EQ(p.alpha(), 77);
  EXPECT_EQ(p.life(), 1000);
  request_end(effect);
  step();
  // The update that takes the request already leaves 15 frames, so the effect ends on the 17th
  // update counted from that one.
  EXPECT_EQ(p.life(), 15);
  EXPECT_EQ(p.alpha(), 240);
  EXPECT_FALSE(end_requested(effect));
  step(12);
  EXPECT_EQ(p.alpha(), 48) << "3 frames left";
  step(3);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(SideImage, TheDrawFacesTheCameraBesideThePointWithTheImageOfItsFrameMode) {
  const struct {
    int32_t mode, age, image;
  } cases[] = {
      {0, 7, 0},                 // still
      {1, 7, kFiveSteps[2]},     // 7 mod 5
      {10, 7, kFourSteps[3]},    // 7 mod 4
      {-1, 4, kFourSteps[0]},    // any other mode
      {1, 10, kFiveSteps[0]},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    SCOPED_TRACE(c.age);
    const EffectObject effect = spawn(0, 0);
    // The held life lets the age grow without a fade or an end. The mode is set after the last
    // update, so the image has to be chosen in the draw.
    step(c.age);
    const Effect80Part p = part(effect);
    p.frame_mode() = c.mode;
    p.alpha() = 0x130;  // the low byte, 0x30, is the grey
    const std::vector<gbi::Command> got = draw_frame();
    std::vector<gbi::Command> want = opening(effect);
    // The low bits push and load: this matrix replaces the current one instead of multiplying it,
    // and the pop below takes it off again.
    want.push_back({0xDA380002, matrix_slot(0)});
    // The grey fills red, green and blue while the colour's own alpha stays at FF.
    want.push_back({0xFA000000, 0x303030FF});
    want.push_back({0xDE000000, kSetupList});
    want.push_back({0xDE000000, image_list(c.image)});
    want.push_back({0xD8380002, 0x00000040});
    want.push_back({0xE7000000, 0});
    // The sizes must agree before the loop, which indexes both lists by the expected length.
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < want.size(); ++k) {
      EXPECT_EQ(got[k].w0, want[k].w0) << k;
      EXPECT_EQ(got[k].w1, want[k].w1) << k;
    }
    // The whole frame is compared, so an effect left from an earlier case would add its commands
    // to the next one.
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(SideImage, TheImageIsScaledToFiveSeventhsAndSetBesideThePointAsTheCameraTurns) {
  spawn(0, 0);
  step();
  draw_frame();
  const FixedMatrix straight(rdram, matrix_slot(0));
  EXPECT_NEAR(straight.element(0, 0), 5.0f / 7.0f, 1e-3f);
  EXPECT_NEAR(straight.element(1, 1), 5.0f / 7.0f, 1e-3f);
  EXPECT_NEAR(straight.element(2, 2), 5.0f / 7.0f, 1e-3f);
  // With the camera unturned the side offset lies along x, 10 + 89.5 = 99.5, and a further 2 units
  // lie along z, 30 + 2 = 32.
  EXPECT_NEAR(straight.element(3, 0), kX + 89.5f, 1e-3f);
  EXPECT_NEAR(straight.element(3, 1), kY, 1e-3f);
  EXPECT_NEAR(straight.element(3, 2), kZ + 2.0f, 1e-3f);
  // A quarter turn of the camera swings the side offset onto the z axis.
  cameras(rdram, 0).yaw() = 90.0f;
  // This draw fills slot 0 again, so the unturned matrix is checked before it.
  draw_frame();
  const FixedMatrix turned(rdram, matrix_slot(0));
  // The two offsets have changed axes; the absolute values leave the direction of the turn open.
  EXPECT_NEAR(std::fabs(turned.element(3, 0) - kX), 2.0f, 2e-2f);
  EXPECT_NEAR(turned.element(3, 1), kY, 1e-3f);
  EXPECT_NEAR(std::fabs(turned.element(3, 2) - kZ), 89.5f, 2e-2f);
  // The image's own x axis now lies along z at full 5/7 size, which shows that the image turns
  // with the camera and not just its offset.
  EXPECT_NEAR(std::fabs(turned.element(0, 2)), 5.0f / 7.0f, 1e-3f);
}

}  // namespace
}  // namespace side_image_test
}  // namespace game
