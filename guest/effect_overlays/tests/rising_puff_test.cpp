// The rising puff (effect 0x0b) spawned through the effect system from its overlay on a
// test cartridge: one puff with random base sizes, wobble phase and roll, rising until
// its speed would turn negative, growing, fading and wobbling frame by frame as a model
// of the game's motion says, held by kind 0 while the player's action is 0,
// ending after 15 frames, and drawn under one rolled, scaled, camera-facing matrix.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/rising_puff.h"
#include "game_data/effect_spawn.h"
#include "player_movement/player_record.h"

namespace game {
namespace rising_puff_test {
namespace {

constexpr double kSpread = 0.1, kWidthBase = 0.8, kWobble = 0.25, kHeightFactor = 0.9, kWidthGrowth = 0.2;

class RisingPuff : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kRisingPuffEffectId, kRisingPuffSection.value, 0xE0016000, call::effect_0b_main.address);
    overlay_double(data::rising_puff_size_spread.address, kSpread);
    overlay_double(data::rising_puff_width_base.address, kWidthBase);
    overlay_double(data::rising_puff_wobble.address, kWobble);
    overlay_double(data::rising_puff_height_factor.address, kHeightFactor);
    overlay_double(data::rising_puff_width_growth.address, kWidthGrowth);
    player_record(rdram).action_state() = 0;
  }
  Effect0BData puff(EffectObject effect) const { return Effect0BData(rdram, effect.data()); }
  EffectObject spawn(int32_t kind) {
    effects::spawn_effect_0b(rdram, kind, 10.0f, 20.0f, 30.0f);
    return spawned();
  }
};

TEST_F(RisingPuff, TheEntryDrawsItsSizesPhaseAndRoll) {
  const EffectObject effect = spawn(0x10007);
  EXPECT_EQ(effect.effect_id(), kRisingPuffEffectId);
  EXPECT_EQ(effect.part_count(), 1);
  const Effect0BData p = puff(effect);
  EXPECT_EQ(p.live(), 1);
  EXPECT_EQ(p.kind(), 7) << "kept as a halfword";
  EXPECT_EQ(p.frames_left(), 15);
  EXPECT_EQ(p.alpha(), 255);
  EXPECT_EQ(p.x(), 10.0f);
  EXPECT_EQ(p.y(), 20.0f);
  EXPECT_EQ(p.z(), 30.0f);
  EXPECT_EQ(p.width(), 1.0f);
  EXPECT_EQ(p.height(), 1.0f);
  EXPECT_EQ(p.depth(), 1.0f);
  EXPECT_EQ(p.base_width(), static_cast<float>(5 * kSpread + kWidthBase));
  EXPECT_EQ(p.base_height(), static_cast<float>(6 * kSpread + 1.5));
  uint32_t state = kRandStart;
  EXPECT_EQ(p.phase(), static_cast<float>(testing::next_local_rand(state, 60)));
  EXPECT_EQ(p.roll(), static_cast<float>(testing::next_local_rand(state, 360)));
  EXPECT_EQ(p.vertical_speed(), 2.0f);
  EXPECT_EQ(p.vertical_acceleration(), -0.5f);
  EXPECT_EQ(p.acceleration_change(), 0.0f);
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{10, 10}));
}

// The model of one frame of the game's.
struct Model {
  float y, base_width, base_height, phase, speed = 2.0f, accel = -0.5f;
  uint8_t alpha = 255;
  int16_t left = 15;
  float width = 1.0f, height = 1.0f;
};

class Stepper {
 public:
  explicit Stepper(Effect0BData p) : p_(p), m_{p.y(), p.base_width(), p.base_height(), p.phase()} {}
  // One update of the model; `held` when the update holds.
  void advance(float sine, float cosine, bool held) {
    m_.left = static_cast<int16_t>(m_.left - 1);
    m_.width = static_cast<float>(m_.base_width + sine * kWobble);
    m_.height = static_cast<float>(m_.base_height + cosine * kWobble);
    if (held) {
      m_.left = 6;
      return;
    }
    m_.base_height = static_cast<float>(m_.base_height * kHeightFactor);
    m_.alpha = static_cast<uint8_t>(m_.alpha - 15);
    m_.speed += m_.accel;
    m_.y += m_.speed;
    m_.base_width = static_cast<float>(m_.base_width + kWidthGrowth);
    if (m_.speed < 0.0f)
      m_.speed = m_.accel = 0.0f;
  }
  void expect_same() const {
    EXPECT_EQ(p_.frames_left(), m_.left);
    EXPECT_EQ(p_.width(), m_.width);
    EXPECT_EQ(p_.height(), m_.height);
    EXPECT_EQ(p_.base_width(), m_.base_width);
    EXPECT_EQ(p_.base_height(), m_.base_height);
    EXPECT_EQ(p_.alpha(), m_.alpha);
    EXPECT_EQ(p_.y(), m_.y);
    EXPECT_EQ(p_.vertical_speed(), m_.speed);
    EXPECT_EQ(p_.vertical_acceleration(), m_.accel);
  }
  Model& model() { return m_; }

 private:
  Effect0BData p_;
  Model m_;
};

TEST_F(RisingPuff, ItRisesThreeUnitsSinksHalfAndFadesOverFifteenFrames) {
  const EffectObject effect = spawn(1);
  const Effect0BData p = puff(effect);
  Stepper model(p);
  const float rises[] = {1.5f, 1.0f, 0.5f, 0.0f, -0.5f, 0.0f};
  for (int n = 1; n <= 14; ++n) {
    SCOPED_TRACE(n);
    const float y = p.y();
    step(1);
    ASSERT_TRUE(live(effect));
    const float phase = std::fmod(model.model().phase + 12.0f, 360.0f);
    EXPECT_FLOAT_EQ(p.phase(), phase);
    model.model().phase = p.phase();
    model.advance(sin_deg(p.phase()), cos_deg(p.phase()), false);
    model.expect_same();
    EXPECT_EQ(p.y() - y, rises[std::min(n, 6) - 1]);
  }
  EXPECT_EQ(p.alpha(), 45);
  EXPECT_EQ(p.y(), 22.5f);
  step(1);
  EXPECT_FALSE(live(effect));
}

// Kind 0 holds at five frames left while the player's action is 0: only the wobble goes
// on, and the instance is not ended; once the action is nonzero it runs out its life.
TEST_F(RisingPuff, KindZeroHoldsWhileThePlayerActionIsZero) {
  const EffectObject effect = spawn(0);
  const Effect0BData p = puff(effect);
  Stepper model(p);
  const auto update = [&](bool held) {
    step(1);
    model.model().phase = p.phase();
    model.advance(sin_deg(p.phase()), cos_deg(p.phase()), held);
    model.expect_same();
  };
  for (int n = 1; n <= 9; ++n)
    update(false);
  for (int n = 0; n < 20; ++n) {
    SCOPED_TRACE(n);
    update(true);
    ASSERT_TRUE(live(effect));
  }
  EXPECT_EQ(p.alpha(), 120);
  player_record(rdram).action_state() = 3;
  for (int n = 1; n <= 5; ++n) {  // the first counts down to 5 again, then 4 to 1
    update(false);
    ASSERT_TRUE(live(effect)) << n;
  }
  step(1);
  EXPECT_FALSE(live(effect)) << "the fifth update after the first without the hold";
}

TEST_F(RisingPuff, NoHoldForOtherKindsOrWhileThePlayerActs) {
  for (const auto& [kind, action] : {std::pair{1, 0}, std::pair{0, 2}}) {
    SCOPED_TRACE(kind);
    player_record(rdram).action_state() = static_cast<int8_t>(action);
    const EffectObject effect = spawn(kind);
    step(10);
    EXPECT_EQ(puff(effect).frames_left(), 5);
    EXPECT_EQ(puff(effect).alpha(), 105);
    step(5);
    EXPECT_FALSE(live(effect));
  }
}

TEST_F(RisingPuff, ARenderQueuesItsDrawAsASubList) {
  const EffectObject effect = spawn(1);
  const DrawQueueEntry entry = call::effect_0b_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_0b_appendGfx.address);
}

TEST_F(RisingPuff, TheDrawRollsAndScalesThePuffFacingTheCamera) {
  const EffectObject effect = spawn(1);
  const Effect0BData p = puff(effect);
  p.roll() = 90.0f;
  p.width() = 2.0f;
  p.height() = 3.0f;
  p.alpha() = 0x5A;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_0b_appendGfx(rdram, effect);
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back(gbi::call_list(0x090000E0));
  expected.push_back(gbi::set_prim_color(0x7060185A));
  expected.push_back(gbi::matrix(0, matrix_slot(0)));
  expected.push_back(gbi::call_list(0x090001B8));
  expected.push_back(gbi::pop_matrix(1));
  expected.push_back(gbi::pipe_sync());
  EXPECT_EQ(commands(), expected);
  // Rolled a quarter turn first, then scaled: x takes the height, y the width.
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 0.0f, 5e-3f);
  EXPECT_NEAR(std::fabs(m.element(0, 1)), 3.0f, 5e-3f);
  EXPECT_NEAR(std::fabs(m.element(1, 0)), 2.0f, 5e-3f);
  EXPECT_NEAR(m.element(2, 2), 1.0f, 5e-3f);
  EXPECT_EQ(m.element(3, 0), 10.0f);
  EXPECT_EQ(m.element(3, 1), 20.0f);
  EXPECT_EQ(m.element(3, 2), 30.0f);

  p.live() = 0;
  data::display_list_head(rdram) = testing::kEffectList;
  call::effect_0b_appendGfx(rdram, effect);
  EXPECT_EQ(commands().size(), 4u) << "the opening and the closing sync alone";
}

}  // namespace
}  // namespace rising_puff_test
}  // namespace game
