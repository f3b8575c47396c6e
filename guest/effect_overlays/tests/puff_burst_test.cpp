// The puff burst (effect 0x0a) spawned through the effect system from its overlay on a
// test cartridge: eight puffs with random base sizes and wobble phases along directions
// 45 degrees apart, moving, easing, shrinking and fading frame by frame as a model of
// the game's motion written apart from the code says, dying together after 30 frames,
// and drawn each under one camera-facing, scaled matrix.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/puff_burst.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace puff_burst_test {
namespace {

// The fixture writes these into the overlay's data, and the tests compute with the same doubles
// before narrowing to float. Since most comparisons are exact, a changed order of operations or an
// extra rounding shows up as a mismatch.
constexpr double kSpread = 0.1, kHeightBase = 0.5, kWobble = 0.2, kDrag = 0.9, kEasing = 0.1, kShrink = 0.95,
                 kLateShrink = 0.8;

class PuffBurst : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kPuffBurstEffectId, kPuffBurstSection.value, 0xE0014000, call::effect_0a_main.address);
    overlay_double(data::puff_burst_size_spread.address, kSpread);
    overlay_double(data::puff_burst_height_base.address, kHeightBase);
    overlay_double(data::puff_burst_wobble.address, kWobble);
    overlay_double(data::puff_burst_drag.address, kDrag);
    overlay_double(data::puff_burst_width_easing.address, kEasing);
    overlay_double(data::puff_burst_shrink.address, kShrink);
    overlay_double(data::puff_burst_late_shrink.address, kLateShrink);
  }
  // Puffs lie one after another in the effect's data, kSize bytes apart. The result is a view of
  // guest memory, so it shows the values left by later updates, and a test can write through it.
  Effect0AData puff(EffectObject effect, int32_t i) const {
    return Effect0AData(rdram, effect.data() + static_cast<uint32_t>(i) * Effect0AData::kSize);
  }
  EffectObject burst(float angle) {
    effects::spawn_effect_0a(rdram, 10.0f, 20.0f, 30.0f, angle);
    return spawned();
  }
};

TEST_F(PuffBurst, TheEntryThrowsEightPuffsFortyFiveDegreesApartFromTheBaseAngle) {
  const EffectObject effect = burst(10.0f);
  EXPECT_EQ(effect.effect_id(), kPuffBurstEffectId);
  EXPECT_EQ(effect.part_count(), kPuffBurstPuffs);
  // The phases come from a generator with its own state, advanced here once per puff, so the loop
  // has to visit the puffs in spawn order.
  uint32_t state = kRandStart;
  for (int32_t i = 0; i < kPuffBurstPuffs; ++i) {
    SCOPED_TRACE(i);
    const Effect0AData p = puff(effect, i);
    EXPECT_EQ(p.live(), 1);
    EXPECT_EQ(p.frames_left(), 30);
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.x(), 10.0f);
    EXPECT_EQ(p.y(), 20.0f);
    EXPECT_EQ(p.z(), 30.0f);
    EXPECT_EQ(p.width(), 1.0f);
    EXPECT_EQ(p.height(), 1.0f);
    EXPECT_EQ(p.depth(), 1.0f);
    // The scripted engine draws: two per puff, in order.
    const auto r1 = testing::scripted_answer(10, 2 * static_cast<size_t>(i));
    const auto r2 = testing::scripted_answer(10, 2 * static_cast<size_t>(i) + 1);
    EXPECT_EQ(p.base_width(), static_cast<float>(r1 * kSpread + 1.0));
    EXPECT_EQ(p.base_height(), static_cast<float>(r2 * kSpread + kHeightBase));
    EXPECT_EQ(p.phase(), static_cast<float>(testing::next_local_rand(state, 60)));
    // The three bit patterns are -3.9f here, then -0.02f and 0.00005f below: the values the motion
    // model in the next test starts from.
    EXPECT_EQ(std::bit_cast<uint32_t>(p.speed().get()), 0xC079999Au);
    EXPECT_EQ(p.vertical_speed(), 0.5f);
    EXPECT_EQ(std::bit_cast<uint32_t>(p.vertical_acceleration().get()), 0xBCA3D70Au);
    EXPECT_EQ(std::bit_cast<uint32_t>(p.acceleration_change().get()), 0x3851B717u);
    // Puff 2, for instance, lies at 2 x 45 + 10 = 100 degrees. The tolerance is needed because the
    // engine's sine and cosine only approximate the library's.
    const double a = (45.0 * i + 10.0) * std::numbers::pi / 180.0;
    EXPECT_NEAR(p.direction_sine(), std::sin(a), 5e-3);
    EXPECT_NEAR(p.direction_cosine(), std::cos(a), 5e-3);
  }
  // Two size draws for each of eight puffs make 16 requests; the phase draws, with their range of
  // 60, do not appear in this record.
  EXPECT_EQ(testing::rand_asked(), std::vector<int32_t>(16, 10));
  for (uint32_t at = 0; at < 8 * Effect0AData::kSize; at += 76)
    EXPECT_EQ(guest::load<uint16_t>(rdram, effect.data() + at + 4), 0u) << "the block is cleared";
}

// Every update against a model of the game's: the speed's drag, the width easing
// towards 7.5, the height shrinking (more in the last nine frames), the wobble round the
// sizes, the weakening pull and the fade of the last fourteen frames; update 30 ends it.
TEST_F(PuffBurst, EachUpdateMovesEasesShrinksAndFadesThePuffsUntilTheyDieTogether) {
  const EffectObject effect = burst(0.0f);
  struct Model {
    float x, y, z, base_width, base_height, phase, speed, vspeed, accel, sine, cosine;
    uint8_t alpha;
  };
  std::vector<Model> models;
  // The random and direction values are copied from the puffs, as the entry test already checks
  // them. The others are literals, so a wrong start shows in the first update.
  for (int32_t i = 0; i < kPuffBurstPuffs; ++i) {
    const Effect0AData p = puff(effect, i);
    models.push_back({10.0f, 20.0f, 30.0f, p.base_width(), p.base_height(), p.phase(), -3.9f, 0.5f, -0.02f,
                      p.direction_sine(), p.direction_cosine(), 255});
  }
  for (int16_t n = 1; n <= 29; ++n) {
    step(1);
    ASSERT_TRUE(live(effect)) << "ended at update " << n;
    const int16_t left = static_cast<int16_t>(30 - n);
    for (int32_t i = 0; i < kPuffBurstPuffs; ++i) {
      SCOPED_TRACE(::testing::Message() << "update " << n << ", puff " << i);
      Model& m = models[static_cast<size_t>(i)];
      const Effect0AData p = puff(effect, i);
      // The phase turns first, and the sizes below combine the new phase with the base sizes from
      // before this update's easing. Moving the base-size lines above them would put width and
      // height one update ahead.
      m.phase = std::fmod(m.phase + 12.0f, 360.0f);
      const float width = static_cast<float>(m.base_width + sin_deg(m.phase) * kWobble);
      const float height = static_cast<float>(m.base_height + cos_deg(m.phase) * kWobble);
      m.speed = static_cast<float>(m.speed * kDrag);
      // The base width covers a tenth of the remaining way: 1.0 would become 1.0 + 6.5 x 0.1 =
      // 1.65.
      m.base_width = static_cast<float>(m.base_width + (7.5 - m.base_width) * kEasing);
      m.base_height = static_cast<float>(m.base_height * kShrink);
      // From update 21 on the height shrinks twice, by about 0.95 x 0.8 = 0.76 together. The steps
      // stay separate because each result is rounded to float.
      if (left < 10)
        m.base_height = static_cast<float>(m.base_height * kLateShrink);
      // Acceleration, speed and height change in this order: update 1 gives about -0.01995, then
      // 0.48005, then y = 20.48005. Moving before the speed changes would leave y an update
      // behind.
      m.accel += 0.00005f;
      m.vspeed += m.accel;
      m.y += m.vspeed;
      m.z += m.speed * m.cosine;
      m.x += m.speed * m.sine;
      // Updates 16 to 29 take off 14 x 16 = 224 in total, so the alpha ends at 255 - 224 = 31 and
      // does not wrap below 0.
      if (left < 15)
        m.alpha = static_cast<uint8_t>(m.alpha - 16);
      EXPECT_EQ(p.frames_left(), left);
      EXPECT_FLOAT_EQ(p.phase(), m.phase);
      EXPECT_EQ(p.width(), width);
      EXPECT_EQ(p.height(), height);
      EXPECT_EQ(p.speed(), m.speed);
      EXPECT_EQ(p.base_width(), m.base_width);
      EXPECT_EQ(p.base_height(), m.base_height);
      EXPECT_EQ(p.vertical_speed(), m.vspeed);
      EXPECT_EQ(p.x(), m.x);
      EXPECT_EQ(p.y(), m.y);
      EXPECT_EQ(p.z(), m.z);
      EXPECT_EQ(p.alpha(), m.alpha);
    }
  }
  EXPECT_EQ(puff(effect, 0).alpha(), 31) << "the last drawn frame";
  // Its cosine is near 1 and its speed stays negative under the drag, starting with -3.9 x 0.9 =
  // -3.51 in the first update.
  EXPECT_LT(puff(effect, 0).z(), 30.0f) << "direction 0 first moves back along z";
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(PuffBurst, APuffThatIsNotLiveIsNeitherCountedNorDrawn) {
  const EffectObject effect = burst(0.0f);
  for (int32_t i = 1; i < kPuffBurstPuffs; ++i)
    puff(effect, i).live() = 0;
  puff(effect, 0).frames_left() = 1;
  step(1);
  EXPECT_EQ(puff(effect, 0).live(), 0) << "one frame left dies in the next update";
  // The untouched count shows that the update passes over a puff that is not live.
  EXPECT_EQ(puff(effect, 1).frames_left(), 30);
  EXPECT_FALSE(live(effect)) << "no puff left: the same update ends the burst";
}

TEST_F(PuffBurst, ARenderQueuesItsDrawAsASubList) {
  const EffectObject effect = burst(0.0f);
  const DrawQueueEntry entry = call::effect_0a_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_0a_appendGfx.address);
}

TEST_F(PuffBurst, TheDrawScalesEachLivePuffFacingTheCameraInItsBrown) {
  const EffectObject effect = burst(0.0f);
  // A different alpha for each puff makes the low byte of its colour command tell which puff was
  // drawn.
  for (int32_t i = 0; i < kPuffBurstPuffs; ++i)
    puff(effect, i).alpha() = static_cast<uint8_t>(0x10 * i);
  // A gap in the middle shows that the draw skips the puff instead of stopping there, and that it
  // spends no matrix slot on it: puff 4 uses slot 3.
  puff(effect, 3).live() = 0;
  const Effect0AData first = puff(effect, 0);
  first.width() = 2.0f;
  first.height() = 3.0f;
  first.depth() = 0.5f;
  first.x() = -4.0f;
  cameras(rdram, 0).yaw() = 90.0f;
  // The draw function is called directly here, so the test itself rewinds the list and the slot
  // count; the expected matrices are numbered from slot 0.
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_0a_appendGfx(rdram, effect);
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back(gbi::call_list(0x090000E0));
  uint32_t slot = 0;
  for (uint32_t i = 0; i < kPuffBurstPuffs; ++i) {
    if (i == 3)
      continue;
    expected.push_back(gbi::set_prim_color(0x70601800 | 0x10 * i));
    expected.push_back(gbi::matrix(0, matrix_slot(slot++)));
    expected.push_back(gbi::call_list(0x090001B8));
    expected.push_back(gbi::pop_matrix(1));
  }
  expected.push_back(gbi::pipe_sync());
  EXPECT_EQ(commands(), expected);
  // Scaled first, then turned by -90 degrees about y and placed at the puff.
  const FixedMatrix m(rdram, matrix_slot(0));
  // The scales 2, 3 and 0.5 each fill their own row, which shows that scaling precedes the turn.
  // The position in row 3 stays unscaled and is compared exactly.
  EXPECT_NEAR(m.element(0, 2), 2.0f, 5e-3f);
  EXPECT_NEAR(m.element(1, 1), 3.0f, 5e-3f);
  EXPECT_NEAR(m.element(2, 0), -0.5f, 5e-3f);
  EXPECT_NEAR(m.element(0, 0), 0.0f, 5e-3f);
  EXPECT_EQ(m.element(3, 0), -4.0f);
  EXPECT_EQ(m.element(3, 1), 20.0f);
  EXPECT_EQ(m.element(3, 2), 30.0f);

  // With no live puff the draw still writes its opening, set-up list and closing sync.
  for (int32_t i = 0; i < kPuffBurstPuffs; ++i)
    puff(effect, i).live() = 0;
  data::display_list_head(rdram) = testing::kEffectList;
  call::effect_0a_appendGfx(rdram, effect);
  std::vector<gbi::Command> empty = opening(effect);
  empty.push_back(gbi::call_list(0x090000E0));
  empty.push_back(gbi::pipe_sync());
  EXPECT_EQ(commands(), empty);
}

}  // namespace
}  // namespace puff_burst_test
}  // namespace game
