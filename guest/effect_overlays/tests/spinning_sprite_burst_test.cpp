// The spinning sprite burst (effect 0x2d) spawned through the effect system from its
// overlay on a test cartridge: the sprites' directions evenly spread (truncated to whole
// degrees), their flight, slowing, spin-down and shrink frame by frame over the duration,
// the end after it, and the draw of the camera-facing burst, sprite by sprite.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/spinning_sprite_burst.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace spinning_sprite_burst_test {
namespace {

// The overlay's factors, values of the test's own choosing.
constexpr double kEarly = 0.875, kLate = 0.5, kShrink = 0.25;

// Puts the overlay in place with known damping and shrink factors, so that the flight can be
// worked out by hand. Tests spawn a burst, advance it with step and read its records back through
// part.
class SpinningSpriteBurst : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kSpinningSpriteBurstEffectId, kSpinningSpriteBurstSection.value, call::effect_2d_main.address);
    overlay_double(data::spinning_sprite_burst_early_damping.address, kEarly);
    overlay_double(data::spinning_sprite_burst_late_damping.address, kLate);
    overlay_double(data::spinning_sprite_burst_shrink.address, kShrink);
  }
  // The spawn's instance, the `index`th of the table.
  EffectObject spawn(int32_t kind, int32_t sprites, int32_t duration, int32_t index = 0) {
    // The point is the same for every test, with three different coordinates so that a swapped
    // axis would show.
    effects::spawn_effect_2d(rdram, kind, 10.0f, 20.0f, 30.0f, sprites, duration);
    const EffectObject effect(rdram, data::effect_instances(rdram, index));
    // A gtest ASSERT cannot be used in a function that returns a value, so a failed spawn is
    // reported here and the test runs on.
    EXPECT_NE(effect.address(), 0u);
    return effect;
  }
  // Record 0 is the burst itself, with the position and the countdown; the sprites follow from 1.
  Effect2DData part(EffectObject effect, int32_t i) const {
    return Effect2DData(rdram, effect.data() + static_cast<uint32_t>(i) * Effect2DData::kSize);
  }
};

TEST_F(SpinningSpriteBurst, TheEntrySpreadsTheSpritesEvenlyInWholeDegrees) {
  // The 7 sprites show that each angle is truncated by itself: 6 * 360 / 7 = 308.57 becomes 308,
  // where adding up a truncated 51 would give 306. The kind 0x12345 does not fit in 16 bits and
  // must be stored as 0x2345. Zero sprites leave the burst's record alone.
  const struct {
    int32_t kind, sprites, duration;
    std::vector<int32_t> degrees;
  } cases[] = {
      {0, 3, 10, {0, 120, 240}},
      {0x12345, 7, 20, {0, 51, 102, 154, 205, 257, 308}},
      {2, 1, 4, {0}},
      {1, 0, 5, {}},
  };
  int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sprites);
    // The earlier bursts are not updated and stay in the table, so the next one is found one slot
    // further on.
    const EffectObject effect = spawn(c.kind, c.sprites, c.duration, index++);
    EXPECT_EQ(effect.effect_id(), kSpinningSpriteBurstEffectId);
    EXPECT_EQ(effect.part_count(), c.sprites + 1);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_2d_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_2d_render.address);
    EXPECT_EQ(slot.render_ui(), call::effect_noop.address);
    const Effect2DData burst = part(effect, 0);
    EXPECT_EQ(burst.kind(), static_cast<uint16_t>(c.kind)) << "the low half";
    EXPECT_EQ(burst.x(), 10.0f);
    EXPECT_EQ(burst.y(), 20.0f);
    EXPECT_EQ(burst.z(), 30.0f);
    EXPECT_EQ(burst.frames_left(), c.duration);
    EXPECT_EQ(burst.elapsed(), 0);
    EXPECT_EQ(burst.duration(), c.duration);
    EXPECT_EQ(burst.velocity_x(), 0.0f) << "the block is cleared";
    for (int32_t i = 1; i <= c.sprites; ++i) {
      SCOPED_TRACE(i);
      const Effect2DData s = part(effect, i);
      const auto a = static_cast<float>(c.degrees[static_cast<size_t>(i - 1)]);
      EXPECT_EQ(s.x(), 0.0f);
      EXPECT_EQ(s.y(), 0.0f);
      EXPECT_EQ(s.z(), 0.0f);
      // The sine goes to x and the cosine to y, so 0 degrees points straight up with a velocity of
      // (0, 8). The product is taken in double and then narrowed, which the exact comparison
      // depends on.
      EXPECT_EQ(s.velocity_x(), static_cast<float>(static_cast<double>(sin_deg(a)) * 8.0));
      EXPECT_EQ(s.velocity_y(), static_cast<float>(static_cast<double>(cos_deg(a)) * 8.0));
      EXPECT_EQ(s.velocity_z(), 0.0f);
      EXPECT_EQ(s.spin(), 0.0f);
      EXPECT_EQ(s.spin_speed(), 20.0f);
      EXPECT_EQ(s.scale(), 1.0f);
      // The sprites keep no time of their own: these fields stay zero, and the burst's record
      // holds the countdown for them.
      EXPECT_EQ(s.frames_left(), 0);
      EXPECT_EQ(s.elapsed(), 0);
      EXPECT_EQ(s.duration(), 0);
    }
  }
}

// A sprite as the game's update moves it, frame by frame, for a duration of 10:
// left = frames left after the frame's count-down.
struct SpriteModel {
  float x = 0, y = 0, vx, vy, vz = 0, spin = 0, spin_speed = 20.0f, scale = 1.0f;
  // The order matters: damping and shrinking come first, then the position and the spin move by
  // the new speeds.
  void frame(int32_t left, int32_t duration) {
    // Multiplies in double and narrows once, so that the model's rounding agrees with the update's
    // bit for bit.
    const auto times = [](float v, double k) { return static_cast<float>(static_cast<double>(v) * k); };
    // This range and the one below do not meet: with 5 frames left neither applies, and the sprite
    // keeps its speed for that frame.
    if (left >= 6) {
      vx = times(vx, kEarly);
      vy = times(vy, kEarly);
      vz = times(vz, kEarly);
    }
    if (left < 5) {
      spin_speed = times(spin_speed, kEarly);
      vx = times(vx, kLate);
      vy = times(vy, kLate);
      vz = times(vz, kLate);
    }
    // Doubling the count avoids a halved odd duration. For a duration of 10 the shrink starts at 4
    // left, since 2 * 5 is not below 10, and it takes a quarter of the current scale each time.
    if (2 * left < duration)
      scale = static_cast<float>(static_cast<double>(scale) - static_cast<double>(scale) * kShrink);
    // z is left out on purpose: its velocity is damped like the others but never moves the sprite.
    x += vx;
    y += vy;
    spin += spin_speed;
  }
};

TEST_F(SpinningSpriteBurst, TheSpritesSlowSpinDownAndShrinkOverTheDurationAndTheBurstEnds) {
  const EffectObject effect = spawn(0, 3, 10);
  std::vector<SpriteModel> model;
  for (int32_t i = 1; i <= 3; ++i)
    model.push_back({.vx = part(effect, i).velocity_x(), .vy = part(effect, i).velocity_y()});
  // The entry leaves this velocity at zero, where damping could not be seen. With 4 in it, the
  // test can follow the damping and still expect z to stay 0.
  part(effect, 2).velocity_z() = 4.0f;  // only x and y move
  model[1].vz = 4.0f;
  for (int32_t frame = 1; frame <= 10; ++frame) {
    SCOPED_TRACE(frame);
    step(1);
    // The count goes down before the sprites move, so the first frame already runs with 9 left.
    const int32_t left = 10 - frame;
    EXPECT_EQ(part(effect, 0).frames_left(), left);
    EXPECT_EQ(part(effect, 0).elapsed(), frame);
    for (int32_t i = 1; i <= 3; ++i) {
      SCOPED_TRACE(i);
      SpriteModel& m = model[static_cast<size_t>(i - 1)];
      m.frame(left, 10);
      const Effect2DData s = part(effect, i);
      EXPECT_EQ(s.x(), m.x);
      EXPECT_EQ(s.y(), m.y);
      EXPECT_EQ(s.z(), 0.0f);
      EXPECT_EQ(s.velocity_x(), m.vx);
      EXPECT_EQ(s.velocity_y(), m.vy);
      EXPECT_EQ(s.velocity_z(), m.vz);
      EXPECT_EQ(s.spin(), m.spin);
      EXPECT_EQ(s.spin_speed(), m.spin_speed);
      EXPECT_EQ(s.scale(), m.scale);
    }
  }
  // The burst lives through the frame that leaves 0 and ends in the eleventh, when the count drops
  // below zero.
  step(1);
  EXPECT_FALSE(live(effect));
}

// One sprite flying straight up, by hand: damped by 0.875 while 9 to 6 frames are left,
// left alone at 5, then halved and spun down by 0.875 a frame, shrinking by a quarter a
// frame from 4 left (8 below 10).
TEST_F(SpinningSpriteBurst, FiveFramesLeftIsTheOneFrameWithoutDamping) {
  const EffectObject again = spawn(0, 1, 10);
  const float v0 = part(again, 1).velocity_y();
  EXPECT_NEAR(v0, 8.0f, 1e-4f);
  EXPECT_NEAR(part(again, 1).velocity_x(), 0.0f, 1e-4f);
  // These four frames run with 9, 8, 7 and 6 left, so the speed falls from 8 to about 4.69 while
  // the spin gains a full 20 in each.
  step(4);
  EXPECT_EQ(part(again, 1).velocity_y(), v0 * 0.875f * 0.875f * 0.875f * 0.875f);
  EXPECT_EQ(part(again, 1).spin(), 80.0f);
  step(1);
  EXPECT_EQ(part(again, 1).velocity_y(), v0 * 0.875f * 0.875f * 0.875f * 0.875f) << "5 left: no damping";
  EXPECT_EQ(part(again, 1).scale(), 1.0f);
  EXPECT_EQ(part(again, 1).spin_speed(), 20.0f);
  step(1);
  EXPECT_EQ(part(again, 1).scale(), 0.75f) << "4 left: 8 below 10";
  EXPECT_EQ(part(again, 1).spin_speed(), 17.5f);
  EXPECT_EQ(part(again, 1).velocity_y(), v0 * 0.875f * 0.875f * 0.875f * 0.875f * 0.5f);
  // With 3, 2, 1 and 0 left there are four more shrinks, five in all, which brings the scale to
  // about 0.24.
  step(4);
  EXPECT_TRUE(live(again));
  EXPECT_EQ(part(again, 1).scale(), 0.75f * 0.75f * 0.75f * 0.75f * 0.75f);
  step(1);
  EXPECT_FALSE(live(again)) << "the update that leaves -1 ends it";
}

TEST_F(SpinningSpriteBurst, ADurationOfZeroEndsAtTheFirstUpdate) {
  // The first update takes the count from 0 to -1, which ends the burst under the same rule as a
  // longer one.
  const EffectObject effect = spawn(0, 2, 0);
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(SpinningSpriteBurst, ARenderQueuesItsDrawAsASubList) {
  const EffectObject effect = spawn(0, 2, 10);
  const DrawQueueEntry entry = call::effect_2d_render(rdram, effect);
  // The two bits are checked apart: the render has to set the first without clearing the second,
  // which was there already.
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_NE(entry.flags() & 0x1u, 0u) << "its other bits kept";
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_2d_appendGfx.address);
}

// The burst's frame faces the camera at the point; each sprite is scaled, turned about
// the view axis by its spin and set at its offset.
TEST_F(SpinningSpriteBurst, TheDrawPlacesEachSpriteInTheFacingFrame) {
  const EffectObject effect = spawn(0, 2, 10);
  step(1);
  cameras(rdram, 0).yaw() = 90.0f;
  const Effect2DData first = part(effect, 1), second = part(effect, 2);
  // The values are written after the step, because another update would move them on. They differ
  // between the sprites and the axes, so a mix-up cannot pass.
  first.x() = 3.0f;
  first.y() = 4.0f;
  first.spin() = 90.0f;
  first.scale() = 2.0f;
  second.x() = -1.0f;
  second.y() = 0.5f;
  second.spin() = 0.0f;
  second.scale() = 0.5f;
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, 0x09000440});
  expected.push_back({0xDA380000, matrix_slot(0)});
  expected.push_back({0xFA000000, 0xDCDC28E6});
  // A sprite's matrix command is closed by its own 0xD8380002 before the next one starts, while
  // the burst's is closed after the last sprite. The sprites are thus placed within the burst's
  // frame.
  for (uint32_t i = 1; i <= 2; ++i) {
    expected.push_back({0xDA380000, matrix_slot(i)});
    expected.push_back({0xDE000000, 0x090004F0});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(list, expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 3);

  const FixedMatrix frame(rdram, matrix_slot(0));
  // With the camera's yaw at 90 degrees the frame's x axis lies along z and its z axis along
  // negative x. The burst's point in the last row is not turned.
  EXPECT_NEAR(frame.element(0, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(frame.element(2, 0), -1.0f, 1e-3f);
  EXPECT_NEAR(frame.element(0, 0), 0.0f, 1e-3f);
  EXPECT_EQ(frame.element(3, 0), 10.0f);
  EXPECT_EQ(frame.element(3, 1), 20.0f);
  EXPECT_EQ(frame.element(3, 2), 30.0f);
  const FixedMatrix a(rdram, matrix_slot(1));
  // A spin of 90 degrees takes the sprite's x axis onto y and its y axis onto negative x, both at
  // length 2.
  EXPECT_NEAR(a.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(a.element(0, 1), 2.0f, 1e-3f) << "x turned onto y, scaled by 2";
  EXPECT_NEAR(a.element(1, 0), -2.0f, 1e-3f);
  EXPECT_NEAR(a.element(2, 2), 1.0f, 1e-3f) << "no scale along the view axis";
  // The offset is 3 and not 10 + 3, because the burst's own matrix already supplies the point.
  EXPECT_EQ(a.element(3, 0), 3.0f);
  EXPECT_EQ(a.element(3, 1), 4.0f);
  EXPECT_EQ(a.element(3, 2), 0.0f);
  const FixedMatrix b(rdram, matrix_slot(2));
  EXPECT_NEAR(b.element(0, 0), 0.5f, 1e-3f);
  EXPECT_NEAR(b.element(1, 1), 0.5f, 1e-3f);
  EXPECT_EQ(b.element(3, 0), -1.0f);
  EXPECT_EQ(b.element(3, 1), 0.5f);
}

TEST_F(SpinningSpriteBurst, NoSpritesDrawOnlyTheBurstsSixCommands) {
  // Without sprites the loop has nothing to add, but the burst still takes matrix slot 0 and
  // closes it again.
  const EffectObject effect = spawn(0, 0, 10);
  step(1);
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, 0x09000440});
  expected.push_back({0xDA380000, matrix_slot(0)});
  expected.push_back({0xFA000000, 0xDCDC28E6});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(list, expected);
}

}  // namespace
}  // namespace spinning_sprite_burst_test
}  // namespace game
