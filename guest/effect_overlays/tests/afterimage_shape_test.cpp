// The afterimage shape (effect 0x85) spawned through the effect system from its overlay on
// a test cartridge: the record, kind 1's turning, pulsing and colour swings on the sines
// of the age, the previous frame's angles and size kept for the afterimage, the fade of
// the last 16 frames, and the draw: the afterimage at half the outer alpha, the shape,
// the core, each render mode by the depth flag and the colours limited to 0..255.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/afterimage_shape.h"
#include "game_data/camera.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace afterimage_shape_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kCoreList = 0x09000400, kShapeList = 0x09000300, kSetupList = 0x09000010;
// By index: 0 swings the outer alpha, 1 and 2 scale the second and third angles, 3 to 5 swing the
// first colour and 6 to 8 the second, 9 is the pulse's speed, 10 its depth and 11 the size it
// swings about. All twelve differ, so reading the wrong entry shows up as a wrong value.
constexpr double kRates[12] = {3.0, 0.5, 2.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 0.25, 1.0};
// Two different factors, so a draw that mixed up the two matrices would fail the length checks.
constexpr double kTrailSize = 1.2, kShapeSize = 0.9;
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

class AfterimageShape : public testing::EffectTest {
 protected:
  // The base fixture is set up first, then the overlay is placed and its words and doubles are
  // filled in, before a test spawns anything from it.
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kAfterimageShapeEffectId, kAfterimageShapeSection.value, 0xE0126000, call::effect_85_main.address);
    overlay_word(data::afterimage_shape_core_list.address, kCoreList);
    overlay_word(data::afterimage_shape_list.address, kShapeList);
    overlay_word(data::afterimage_shape_setup_list.address, kSetupList);
    for (uint32_t i = 0; i < 12; ++i)
      overlay_double(data::afterimage_shape_animation.address + 8 * i, kRates[i]);
    overlay_double(data::afterimage_shape_trail_size.address, kTrailSize);
    overlay_double(data::afterimage_shape_shape_size.address, kShapeSize);
  }
  // Spawns through the effect system's call, not the entry itself, so the loading of the overlay
  // is tested too. A duration of 0 asks for the default life.
  EffectObject spawn(int32_t kind, int32_t duration = 0, float size = 2.0f) {
    return EffectObject(rdram, effects::spawn_effect_85(rdram, kind, kX, kY, kZ, size, duration));
  }
  Effect85Part shape(EffectObject effect) const { return effect_part<Effect85Part>(rdram, effect, 0); }
};

TEST_F(AfterimageShape, TheEntryFillsAStillShapeInItsTwoColours) {
  const struct {
    int32_t kind, duration;
    float size;
    int32_t life;
  } cases[] = {{0, 0, 2.0f, 1000}, {1, 25, 0.5f, 25}, {3, -2, 1.0f, 1000}};
  // The cases cover both sides of the duration rule: 25 is kept as the life, while 0 and -2 both
  // give 1000.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, c.duration, c.size);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect85Part p = shape(effect);
    EXPECT_EQ(p.depth_tested(), 1);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    const int32_t prim[3] = {255, 255, 120}, env[3] = {255, 120, 0};
    for (uint32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(p.prim(k), prim[k]);
      EXPECT_EQ(p.env(k), env[k]);
      EXPECT_EQ(p.angle(k), 0.0f);
    }
    EXPECT_EQ(p.core_alpha(), 255);
    EXPECT_EQ(p.outer_alpha(), 255);
    EXPECT_EQ(p.size(), c.size);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_85_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_85_render.address);
    // Ends the effect so that the next case does not run beside it.
    fxlib::destroy_instance(rdram, effect);
  }
}

// Kind 1 frame by frame against a model of the game's, with the engine's sine (the
// library's).
TEST_F(AfterimageShape, KindOneTurnsPulsesAndSwingsItsColoursOnTheAge) {
  const EffectObject effect = spawn(1);
  const Effect85Part p = shape(effect);
  // The product and the sum stay in double and are cut to a whole number last. The comparisons
  // below are exact, so the model has to round where the game does.
  const auto swing = [&](int32_t a, double rate, double base) {
    return static_cast<int32_t>(sin_deg(static_cast<float>(a * rate)) * 127.0 + base);
  };
  float last[4] = {};
  for (int32_t a = 1; a <= 40; ++a) {
    SCOPED_TRACE(a);
    step();
    // The second and third angles multiply in different orders on purpose: the results are
    // compared for equality, and floating-point products can depend on the order.
    const float angles[3] = {static_cast<float>(4 * a), static_cast<float>(4.0 * a * kRates[1]),
                             static_cast<float>(kRates[2] * (4.0 * a))};
    for (uint32_t k = 0; k < 3; ++k) {
      ASSERT_EQ(p.angle(k), angles[k]) << k;
      // At age 1 there is no earlier frame, so the kept angles equal the new ones and the
      // afterimage starts on top of the shape. From age 2 they must be those of the step before.
      ASSERT_EQ(p.last_angle(k), a == 1 ? angles[k] : last[k]) << k;
    }
    ASSERT_EQ(p.core_alpha(), 255);
    // A swing of 127 about 128 stays within 1..255, which the range checks below confirm. The
    // colours swing about 215 and 188 and can leave the byte range.
    ASSERT_EQ(p.outer_alpha(), swing(a, kRates[0], 128.0));
    for (uint32_t k = 0; k < 3; ++k) {
      ASSERT_EQ(p.prim(k), swing(a, kRates[3 + k], 215.0)) << k;
      ASSERT_EQ(p.env(k), swing(a, kRates[6 + k], 188.0)) << k;
    }
    // With these rates the size pulses between 0.75 and 1.25 and does not depend on the size given
    // at the spawn.
    const auto size = static_cast<float>(kRates[11] + sin_deg(static_cast<float>(a * kRates[9])) * kRates[10]);
    ASSERT_EQ(p.size(), size);
    ASSERT_EQ(p.last_size(), a == 1 ? size : last[3]);
    ASSERT_GE(p.outer_alpha(), 1);
    ASSERT_LE(p.outer_alpha(), 255);
    for (uint32_t k = 0; k < 3; ++k)
      last[k] = angles[k];
    last[3] = size;
  }
  // Age 30: the red of colour A swings at 5 degrees a frame, sin 150 = 0.5: 278.
  EXPECT_EQ(swing(30, kRates[3], 215.0), 278);
}

// Other kinds stay still and fade both alphas to 16 times the frames left.
TEST_F(AfterimageShape, OtherKindsStayStillAndFadeOverTheirLastSixteenFrames) {
  const EffectObject effect = spawn(2);
  const Effect85Part p = shape(effect);
  step(5);
  EXPECT_EQ(p.angle(0), 0.0f);
  EXPECT_EQ(p.size(), 2.0f);
  EXPECT_EQ(p.last_size(), 2.0f) << "the afterimage coincides with the shape";
  EXPECT_EQ(p.outer_alpha(), 255);
  // A core alpha already below the first fade values shows that the fade lowers an alpha and does
  // not raise it. It stays at 100 while the fade gives 240 down to 112 and follows from 96 on, at
  // f = 9.
  p.core_alpha() = 100;
  request_end(effect);
  for (int32_t f = 0; f < 16; ++f) {
    step();
    // The first step after the request leaves 15 frames and so 240; the last gives 0.
    const int32_t v = 16 * (15 - f);
    ASSERT_EQ(p.life(), 15 - f);
    ASSERT_EQ(p.outer_alpha(), v < 255 ? v : 255) << f;
    ASSERT_EQ(p.core_alpha(), v < 100 ? v : 100) << f;
  }
  // A life of 0 is still alive with both alphas at zero; the step after it removes the effect.
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));

  // Kind 1 rewrites its alphas in the same update.
  const EffectObject animated = spawn(1, 5);
  step(5);
  EXPECT_EQ(shape(animated).life(), 0);
  EXPECT_EQ(shape(animated).core_alpha(), 255);
}

TEST_F(AfterimageShape, ARenderQueuesItsDrawMirrored) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::effect_85_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_85_appendGfx.address);
  // The expected key comes from queueing with mode 45 and depth 10, so the test does not depend on
  // how a key is packed.
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// One frame by depth flag and outer alpha: the afterimage, the shape and the core.
TEST_F(AfterimageShape, TheDrawWritesTheAfterimageTheShapeAndTheCore) {
  // The outer alphas lie above the range (0x1C9 is 457), inside it, at zero and below it. The
  // depth flag of 7 shows that any nonzero value, not just 1, picks the first pair of modes.
  const struct {
    int16_t depth;
    int32_t outer;
    uint32_t shape_mode, core_mode;
  } cases[] = {{1, 0x1C9, 0x00504B50, 0x005049D8},
               {0, 200, 0x00504340, 0x005041C8},
               {7, 0, 0x00504B50, 0x005049D8},
               {0, -5, 0x00504340, 0x005041C8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.outer);
    const EffectObject effect = spawn(0);
    const Effect85Part p = shape(effect);
    p.depth_tested() = c.depth;
    p.outer_alpha() = c.outer;
    p.core_alpha() = 0x80;
    // Each colour has a value past a limit: 342 and 256 must become 255 and -3 must become 0,
    // giving FF 20 00 and 40 FF 60. Without the limits their low bytes would be drawn.
    const int32_t prim[3] = {342, 0x20, -3}, env[3] = {0x40, 256, 0x60};
    for (uint32_t k = 0; k < 3; ++k) {
      p.prim(k) = prim[k];
      p.env(k) = env[k];
      p.angle(k) = 10.0f * static_cast<float>(k + 1);
      p.last_angle(k) = 5.0f * static_cast<float>(k + 1);
    }
    p.size() = 2.0f;
    p.last_size() = 3.0f;
    // The list head and slot count start afresh for each case, so the commands and slot numbers
    // expected below do not depend on the case before.
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_85_appendGfx(rdram, effect);

    const uint32_t a = 0xFF200000, b = 0x40FF6000;  // limited to 0..255
    const uint32_t h = c.outer < 0 ? 0 : c.outer > 255 ? 255 : static_cast<uint32_t>(c.outer);
    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDE000000, kSetupList});
    uint32_t slot = 0;
    // An outer alpha limited to 0 leaves out the afterimage with its matrix, and so the shape's
    // matrix moves to slot 0.
    if (h != 0) {
      expected.push_back({0xDA380002, matrix_slot(slot++)});
      expected.push_back({0xE200001C, c.shape_mode});
      // The shift binds tighter than the or, so this is half the outer alpha under the colour: 255
      // gives 127 and 200 gives 100.
      expected.push_back({0xFA000000, a | h >> 1});
      expected.push_back({0xFB000000, b | h >> 1});
      expected.push_back({0xDE000000, kShapeList});
      expected.push_back({0xD8380002, 0x40});
    }
    // Pushed in every case, because the core is drawn under it even when the outer shape is left
    // out.
    expected.push_back({0xDA380002, matrix_slot(slot++)});
    if (h != 0) {
      // No colour is expected here, so the shape is drawn with the colours already set for the
      // afterimage.
      expected.push_back({0xE200001C, c.shape_mode});
      expected.push_back({0xDE000000, kShapeList});
    }
    expected.push_back({0xE200001C, c.core_mode});
    expected.push_back({0xFA000000, a | 0x80});
    expected.push_back({0xFB000000, b | 0x80});
    expected.push_back({0xDE000000, kCoreList});
    expected.push_back({0xD8380002, 0x40});
    EXPECT_EQ(commands(), expected);
    EXPECT_EQ(data::matrix_slot_count(rdram), static_cast<int32_t>(slot));

    // The shape's matrix: at the point, its scale the size times the factor (the rows'
    // lengths, within the engine's table trigonometry).
    const FixedMatrix m(rdram, matrix_slot(slot - 1));
    EXPECT_EQ(m.element(3, 0), kX);
    EXPECT_EQ(m.element(3, 1), kY);
    EXPECT_EQ(m.element(3, 2), kZ);
    float length = 0.0f;
    for (int col = 0; col < 3; ++col)
      length += m.element(0, col) * m.element(0, col);
    // A rotation keeps a row's length, so the squared length shows the scale whatever the angles:
    // (2 x 0.9) squared is 3.24.
    EXPECT_NEAR(length, static_cast<float>(2.0 * kShapeSize * 2.0 * kShapeSize), 0.03f);
    if (h != 0) {
      const FixedMatrix trail(rdram, matrix_slot(0));
      float trail_length = 0.0f;
      for (int col = 0; col < 3; ++col)
        trail_length += trail.element(1, col) * trail.element(1, col);
      // The afterimage has to use the previous size of 3, not the current 2: (3 x 1.2) squared is
      // 12.96.
      EXPECT_NEAR(trail_length, static_cast<float>(3.0 * kTrailSize * 3.0 * kTrailSize), 0.05f);
    }
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(AfterimageShape, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(1);
  // A new effect is not drawn until it has been updated once, so this frame's list is empty.
  EXPECT_TRUE(draw_frame().empty());
  step();
  size_t cores = 0;
  // The core's list is counted because the draw calls it once whatever the outer alpha, so one
  // call means one drawn effect.
  for (const gbi::Command& c : draw_frame())
    cores += c == gbi::Command{0xDE000000, kCoreList} ? 1 : 0;
  EXPECT_EQ(cores, 1u);
}

}  // namespace
}  // namespace afterimage_shape_test
}  // namespace game
