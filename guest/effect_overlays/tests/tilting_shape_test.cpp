// The tilting shape (effect 0x0d) spawned through the effect system from its overlay on
// a test cartridge: kind 0 alternating its spin from spawn to spawn, the other kinds
// drawing tilt, spin and counter; the accelerating rise while 150 or more frames are
// left, then the steady rise, drift, swinging tilt and spin; the end after its life; and
// the draw's alpha lowered by the models' blend colour in tint mode 1.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/tilting_shape.h"
#include "entities_models/model_colors.h"
#include "game_data/effect_spawn.h"
#include "game_data/models.h"

namespace game {
namespace tilting_shape_test {
namespace {

constexpr double kDriftStep = 0.01, kRiseStep = 0.001;
constexpr guest::addr_t kTintByte = 0x80480000;

class TiltingShape : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kTiltingShapeEffectId, kTiltingShapeSection.value, 0xE001A000, call::effect_0d_main.address);
    overlay_word(data::tilting_shape_alternation.address, 0);
    overlay_double(data::tilting_shape_drift_step.address, kDriftStep);
    overlay_double(data::tilting_shape_rise_step.address, kRiseStep);
    data::current_model_byte(rdram) = kTintByte;
    guest::store<uint8_t>(rdram, kTintByte, 0);
  }
  Effect0DData shape(EffectObject effect) const { return Effect0DData(rdram, effect.data()); }
  EffectObject spawn(int32_t kind, int32_t life, int32_t index = 0) {
    effects::spawn_effect_0d(rdram, kind, 10.0f, 20.0f, 30.0f, life);
    const EffectObject effect(rdram, data::effect_instances(rdram, index));
    EXPECT_NE(effect.address(), 0u);
    return effect;
  }
};

TEST_F(TiltingShape, KindZeroAlternatesItsSpinAndEverySpawnAdvancesTheCounter) {
  const EffectObject first = spawn(0, 200, 0);
  const Effect0DData s = shape(first);
  EXPECT_EQ(s.kind(), 0);
  EXPECT_EQ(s.x(), 10.0f);
  EXPECT_EQ(s.y(), 30.0f) << "10 above the point";
  EXPECT_EQ(s.z(), 30.0f);
  EXPECT_EQ(s.x_speed(), 0.0f);
  EXPECT_EQ(s.vertical_speed(), 0.0f);
  EXPECT_EQ(std::bit_cast<uint32_t>(s.vertical_acceleration().get()), 0x3DF5C28Fu);
  EXPECT_EQ(std::bit_cast<uint32_t>(s.acceleration_change().get()), 0xBC79096Cu);
  EXPECT_EQ(s.tilt(), 0.0f);
  EXPECT_EQ(s.tilt_speed(), 3.0f);
  EXPECT_EQ(s.spin_speed(), 10.0f);
  EXPECT_EQ(s.frames_left(), 200);
  EXPECT_EQ(shape(spawn(0, 5, 1)).spin_speed(), -10.0f);
  spawn(1, 5, 2);
  EXPECT_EQ(data::tilting_shape_alternation(rdram), 1) << "another kind advances it too";
  EXPECT_EQ(shape(spawn(0, 5, 3)).spin_speed(), -10.0f);
  EXPECT_EQ(data::tilting_shape_alternation(rdram), 0);
  EXPECT_TRUE(testing::rand_asked().size() == 6u) << "only the kind-1 spawn draws";
}

TEST_F(TiltingShape, OtherKindsDrawTiltSpinAndCounterInOrder) {
  const EffectObject effect = spawn(2, 40);
  const Effect0DData s = shape(effect);
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{1, 360, 1, 10, 20, 1}));
  const auto r = [](int32_t n, size_t draw) { return testing::scripted_answer(n, draw); };
  EXPECT_EQ(s.tilt(), static_cast<float>(30 * r(1, 0) - 15));
  EXPECT_EQ(s.spin(), static_cast<float>(r(360, 1)));
  EXPECT_EQ(s.tilt_speed(), 0.0f);
  EXPECT_EQ(s.spin_speed(), static_cast<float>(8 * r(1, 2) - 4));
  EXPECT_EQ(s.unread(), r(10, 3));
  EXPECT_EQ(s.counter(), r(20, 4));
  EXPECT_EQ(s.counter_step(), 2 * r(1, 5) - 1);
  EXPECT_EQ(s.age(), 0);
  EXPECT_EQ(s.frames_left(), 40);
  EXPECT_EQ(std::bit_cast<uint32_t>(s.vertical_acceleration().get()), 0x3DF5C28Fu);
}

// Life 152: three updates (152 to 150 frames left) of the accelerating rise (capped at 1.0), then the steady
// phase: the drift, the tilt swinging between 10 and 45 and the spin; update 153 ends.
TEST_F(TiltingShape, ItRisesFasterThenSteadilyWhileItsTiltSwings) {
  const EffectObject effect = spawn(0, 152);
  const Effect0DData s = shape(effect);
  const int32_t age = s.age();  // kind 0 leaves it as allocated
  float change = -0.0152f, accel = 0.12f, speed = 0.0f, y = 30.0f;
  for (int n = 1; n <= 3; ++n) {
    step(1);
    change = static_cast<float>(change + kRiseStep);
    accel += change;
    speed = std::min(speed + accel, 1.0f);
    y += speed;
    EXPECT_EQ(s.vertical_speed(), speed) << n;
    EXPECT_EQ(s.y(), y) << n;
    EXPECT_EQ(s.tilt(), 0.0f);
  }
  const float tilts[] = {10, 10, 13, 16, 19, 22, 25, 28, 31, 34, 37, 40, 43, 45, 42};
  const float tilt_speeds[] = {-3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, -3, -3};
  float x_speed = 0.0f, x = 10.0f;
  for (size_t k = 0; k < std::size(tilts); ++k) {
    SCOPED_TRACE(k);
    step(1);
    x_speed = static_cast<float>(x_speed - kDriftStep);
    x += x_speed;
    y += 1.4f;
    EXPECT_EQ(s.tilt(), tilts[k]);
    EXPECT_EQ(s.tilt_speed(), tilt_speeds[k]);
    EXPECT_EQ(s.x(), x);
    EXPECT_EQ(s.y(), y);
    EXPECT_EQ(s.spin(), 10.0f * static_cast<float>(k + 1));
    EXPECT_EQ(std::bit_cast<uint32_t>(s.vertical_speed().get()), 0x3FB33333u);
  }
  step(152 - 3 - static_cast<int>(std::size(tilts)));
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(s.frames_left(), 0);
  EXPECT_EQ(s.age(), static_cast<int32_t>(static_cast<uint32_t>(age) + 152));
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(TiltingShape, LifeZeroMovesOnceAndEnds) {
  const EffectObject effect = spawn(1, 0);
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(TiltingShape, KindOneBouncesItsCounterBetweenZeroAndTwenty) {
  const EffectObject effect = spawn(1, 100);
  const Effect0DData s = shape(effect);
  s.counter() = 19;
  s.counter_step() = 1;
  step(1);
  EXPECT_EQ(s.counter(), 20);
  EXPECT_EQ(s.counter_step(), -1);
  s.counter() = 1;
  step(1);
  EXPECT_EQ(s.counter(), 0);
  EXPECT_EQ(s.counter_step(), 1);
  step(1);
  EXPECT_EQ(s.counter(), 1);
}

TEST_F(TiltingShape, ARenderQueuesItsDrawAsASubList) {
  const EffectObject effect = spawn(0, 10);
  const DrawQueueEntry entry = call::effect_0d_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_0d_appendGfx.address);
}

// The alpha is 255, or 255 less the blend colour's alpha in tint mode 1; at 0 the colour
// and the shape are left out. No closing sync follows the pop.
TEST_F(TiltingShape, TheDrawsAlphaFollowsTheBlendColourInTintModeOne) {
  const EffectObject effect = spawn(0, 10);
  const Effect0DData s = shape(effect);
  s.tilt() = 90.0f;
  set_model_blend_color(rdram, 1, 2, 3, 0x40);
  const struct {
    uint8_t mode, blend;
    bool drawn;
    uint32_t alpha;
  } cases[] = {{0, 0x40, true, 0xFF}, {2, 0x40, true, 0xFF}, {1, 0x40, true, 0xBF}, {1, 0xFF, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.mode} << " " << int{c.blend});
    guest::store<uint8_t>(rdram, kTintByte, c.mode);
    set_model_blend_color(rdram, 1, 2, 3, c.blend);
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_0d_appendGfx(rdram, effect);
    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back(gbi::matrix(0, matrix_slot(0)));
    if (c.drawn) {
      expected.push_back(gbi::set_prim_color(c.alpha));
      expected.push_back(gbi::call_list(0x090002F0));
    }
    expected.push_back(gbi::pop_matrix(1));
    EXPECT_EQ(commands(), expected);
  }
  // Tilted a quarter turn about x: y goes to z, at the shape's place.
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 1.0f, 5e-3f);
  EXPECT_NEAR(m.element(1, 1), 0.0f, 5e-3f);
  EXPECT_NEAR(m.element(1, 2), 1.0f, 5e-3f);
  EXPECT_EQ(m.element(3, 1), 30.0f);
}

}  // namespace
}  // namespace tilting_shape_test
}  // namespace game
