// Effect 0x13 spawned through the effect system from its overlay on a test cartridge:
// the record by mode, the fades, the pulse round the base size, the projection through the
// camera, the tiles' scrolling, the end and the draw under its own perspective.

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/projected_model.h"
#include "game_data/effect_spawn.h"
#include "system_library/projection.h"

namespace game {
namespace projected_model_test {
namespace {

// The overlay's data on this cartridge: colour byte k is 0x40 + k.
constexpr double kBaseFactor = 2.0, kShrink = 0.5, kWideDepth = 0.5, kWideRate = 0.5, kDepth = 0.25, kRate = 0.5;
constexpr uint32_t kModel[2] = {0x09000100, 0x09000180}, kSetup[2] = {0x09000000, 0x09000080};

class ProjectedModel : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kProjectedModelEffectId, kProjectedModelSection.value, 0xE0026000, call::effect_13_main.address);
    for (uint32_t k = 0; k < 2; ++k) {
      overlay_word(data::effect_13_model_lists.address + 4 * k, kModel[k]);
      overlay_word(data::effect_13_setup_lists.address + 4 * k, kSetup[k]);
    }
    std::vector<uint8_t> colours;
    for (uint8_t k = 0; k < 24; ++k)
      colours.push_back(0x40 + k);
    overlay_bytes(data::effect_13_colours.address, colours);
    overlay_double(data::effect_13_base_factor.address, kBaseFactor);
    overlay_double(data::effect_13_shrink.address, kShrink);
    overlay_double(data::effect_13_wide_pulse_depth.address, kWideDepth);
    overlay_double(data::effect_13_wide_pulse_rate.address, kWideRate);
    overlay_double(data::effect_13_pulse_depth.address, kDepth);
    overlay_double(data::effect_13_pulse_rate.address, kRate);
    // The engine's perspective reads its normalisation constants.
    kFloatPerspective.threshold(rdram) = 2.0;
    kFloatPerspective.numerator(rdram) = 131072.0;
    kFloatPerspective.bound(rdram) = 2147483648.0;
    // The camera carries a point to itself with w = 2 on a 320 x 240 screen.
    const CameraRecord camera = cameras(rdram, 0);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c)
        camera.projection().m(r, c) = r == c ? 1.0f : 0.0f;
    camera.projection().m(3, 3) = 2.0f;
    camera.screen_width() = 320;
    camera.screen_height() = 240;
  }
  Effect13Data spawn(int32_t mode, float size, int32_t duration) {
    effects::spawn_effect_13(rdram, mode, 10.0f, 20.0f, 30.0f, size, duration);
    return effect_part<Effect13Data>(rdram, spawned(), 0);
  }
};

// Mode 1 keeps its base size and scrolls tile 1 across; the other modes double it (the
// factor 2) and scroll both tiles down; the angle starts at the library's draw of 360.
TEST_F(ProjectedModel, TheModeSetsTheBaseAndTheScrolls) {
  const struct {
    int32_t mode;
    float base;
    int32_t s1, t0, t1;
  } cases[] = {{0, 10.0f, 0, -2, -4}, {1, 5.0f, 96, 0, 0}, {4, 10.0f, 0, -2, -4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    uint32_t state = data::fxlib_rand_state(rdram);
    const Effect13Data p = spawn(c.mode, 5.0f, 20);
    EXPECT_EQ(spawned().part_count(), 1);
    EXPECT_EQ(p.mode(), c.mode);
    EXPECT_EQ(p.x(), 10.0f);
    EXPECT_EQ(p.screen_x(), 10.0f);
    EXPECT_EQ(p.screen_y(), 20.0f);
    EXPECT_EQ(p.screen_z(), 30.0f);
    EXPECT_EQ(p.size(), 10.0f);
    EXPECT_EQ(p.base_size(), c.base);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.frames_left(), 20);
    EXPECT_EQ(p.elapsed(), 0);
    EXPECT_EQ(p.tile0_s_step(), 0);
    EXPECT_EQ(p.tile1_s_step(), c.s1);
    EXPECT_EQ(p.tile0_t_step(), c.t0);
    EXPECT_EQ(p.tile1_t_step(), c.t1);
    EXPECT_EQ(p.tile0_t(), 0);
    EXPECT_EQ(p.drift(), 0.0f);
    EXPECT_EQ(p.drift_step(), 0.0f);
    EXPECT_EQ(p.angle(), static_cast<float>(testing::next_local_rand(state, 360)));
    EXPECT_EQ(p.angle_step(), 4.0f);
    fxlib::destroy_instance(rdram, spawned());
  }
}

// The alpha rises by a tenth of 255 an update to 255 at the tenth, holds, and falls by a
// sixth over the last six; a 20-frame model ends in its 21st update, the end request left
// as it was.
TEST_F(ProjectedModel, ItFadesInAndOutAndEndsAfterItsDuration) {
  const Effect13Data p = spawn(1, 10.0f, 20);
  const EffectObject effect = spawned();
  request_end(effect);
  const int32_t alpha[20] = {25,  51,  76,  102, 127, 153, 178, 204, 229, 255,
                             255, 255, 255, 255, 212, 170, 127, 85,  42,  0};
  for (int32_t n = 1; n <= 20; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(p.alpha(), alpha[n - 1]);
    EXPECT_EQ(p.elapsed(), n);
    EXPECT_EQ(p.frames_left(), 20 - n);
  }
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(ProjectedModel, AShortModelNeverReachesFullAlpha) {
  const Effect13Data p = spawn(0, 5.0f, 5);
  step();
  EXPECT_EQ(p.alpha(), 170) << "4 x 255 / 6 from the first update";
}

// Update 1 of 20 leaves 19 frames: sin 190 = -0.17365; in mode 1 the size moves half way
// from 10 towards 10 (1 - 0.5 x 0.17365); the point projects to (x / 2, y / 2, 0). Mode 0
// halves its size in each of its last 10 frames before the pulse. The t offsets wrap by
// 256 below 0, the s offsets keep on.
TEST_F(ProjectedModel, ThePulseTheProjectionAndTheScrolls) {
  const Effect13Data wide = spawn(1, 10.0f, 20);
  step();
  // The engine's sine comes from a table, good to a few parts in a thousand.
  EXPECT_NEAR(wide.size(), 10.0f - 0.5f * 10.0f * 0.5f * 0.173648f, 5e-3f);
  EXPECT_EQ(wide.screen_x(), 5.0f);
  EXPECT_EQ(wide.screen_y(), 10.0f);
  EXPECT_EQ(wide.screen_z(), 0.0f);
  step(2);
  EXPECT_EQ(wide.tile1_s(), 288);
  EXPECT_EQ(wide.tile0_t(), 0);
  fxlib::destroy_instance(rdram, spawned());

  const Effect13Data narrow = spawn(0, 5.0f, 10);
  const float angle = narrow.angle();
  step();
  // Life 9: halved to 5, then half way to 10 (1 + 0.25 sin 90) = 12.5.
  EXPECT_NEAR(narrow.size(), 5.0f + (12.5f - 5.0f) * 0.5f, 2e-3f);
  EXPECT_EQ(narrow.tile0_t(), 254);
  EXPECT_EQ(narrow.tile1_t(), 252);
  step();
  EXPECT_EQ(narrow.tile0_t(), 252);
  EXPECT_EQ(narrow.tile1_t(), 248);
  EXPECT_EQ(narrow.tile0_s(), 0);
  EXPECT_EQ(narrow.angle(), angle + 8.0f);
}

// The draw: the mode's set-up, the model's perspective loaded as the projection, the
// stand-back translation, the colour row (3 e + 30) mod 24 in red and blue with half the
// alpha in the environment, the two tiles, the model, then the camera's projection again.
TEST_F(ProjectedModel, TheDrawPlacesTheModelUnderItsOwnPerspective) {
  const struct {
    int32_t mode;
    gbi::Command tile1;
    float distance;
  } cases[] = {{0, {0xF20000FC, 0x011001FC}, -80.0f}, {1, {0xF2060000, 0x01160100}, -70.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const Effect13Data p = spawn(c.mode, 5.0f, 20);
    const EffectObject effect = spawned();
    step();
    const std::vector<gbi::Command> list = draw_frame();
    std::vector<gbi::Command> expected = opening(effect);
    const std::vector<gbi::Command> rest = {
        {0xDE000000, kSetup[c.mode]},
        {0xDA380007, matrix_slot(0)},
        {0xDA380002, matrix_slot(1)},
        {0xFB000000, 0x0C},
        {0xFA000000, 0x49004B19},  // row 9: red 0x49, blue 0x4B; alpha 25
        c.mode == 0 ? gbi::Command{0xF20000FE, 0x001001FE} : gbi::Command{0xF2000000, 0x00100100},
        c.tile1,
        {0xDE000000, kModel[c.mode]},
        {0xD8380002, 0x40},
        {0xDA380007, testing::kEffectPool + 0x30},
        {0xE7000000, 0}};
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(list, expected);

    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>();
    call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(0)));
    const float cot = c.mode == 0 ? 3.7320508f : 0.4663077f;  // of 15 and 65 degrees
    // The engine's perspective takes its cotangent from the sine table: within 1 percent.
    EXPECT_NEAR(m.m(0, 0), cot * 0.75f * p.size(), 1e-2f * cot * p.size()) << "the aspect 4 / 3";
    EXPECT_NEAR(m.m(1, 1), cot * p.size(), 1e-2f * cot * p.size());
    EXPECT_NEAR(m.m(2, 0), -5.0f, 2e-3f) << "the screen point, carried by w";
    EXPECT_NEAR(m.m(2, 1), -10.0f, 2e-3f);
    EXPECT_NEAR(m.m(2, 3), -1.0f, 2e-3f);
    call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(1)));
    EXPECT_NEAR(m.m(3, 2), c.distance, 2e-3f);
    EXPECT_NEAR(m.m(0, 0), 1.0f, 2e-3f);
    fxlib::destroy_instance(rdram, effect);
  }
}

// A mode other than 0 and 1 loads its perspective's matrix twice and uses mode 0's lists.
TEST_F(ProjectedModel, AnotherModeLoadsThePerspectiveTwice) {
  spawn(3, 5.0f, 20);
  const EffectObject effect = spawned();
  step();
  const std::vector<gbi::Command> list = draw_frame();
  ASSERT_GE(list.size(), 5u);
  EXPECT_EQ(list[2], (gbi::Command{0xDE000000, kSetup[0]}));
  for (uint32_t k = 0; k < 64; k += 4)
    EXPECT_EQ(guest::load<uint32_t>(rdram, matrix_slot(1) + k), guest::load<uint32_t>(rdram, matrix_slot(0) + k));
  const DrawQueueEntry entry = call::effect_13_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.draw_function(), call::effect_13_appendGfx.address);
}

}  // namespace
}  // namespace projected_model_test
}  // namespace game
