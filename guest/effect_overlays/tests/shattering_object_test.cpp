// The shattering object (effect 0x16) spawned through the effect system from its overlay
// on a test cartridge: the object's tilt and spin speeds and each piece's upward speed
// from the engine's random integer; the fall with its spin until the ground height, the
// shattering in the landing update, the pieces' flight and fade and the end 21 updates
// after the landing; the whole object drawn facing the camera at 1.5 times its size,
// then the eight pieces, each at its place inside the object under the frozen x spin.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/shattering_object.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace shattering_object_test {
namespace {

// The overlay's constants as this test's image carries them.
constexpr double kLaunchUnit = 0.5, kFallStep = -0.25, kFade = 0.8, kPieceFall = -0.5, kDrag = 0.9;
constexpr uint32_t kObjectList = 0x09000D00, kPieceList = 0x09000E00;
constexpr int32_t kPieces = kShatteringObjectPieces;

float half_speed(int32_t piece) { return 0.5f + 0.25f * static_cast<float>(piece); }
float place_x(int32_t piece) { return static_cast<float>(piece) - 4.0f; }
float place_y(int32_t piece) { return 2.0f * static_cast<float>(piece); }

class ShatteringObject : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kShatteringObjectEffectId, kShatteringObjectSection.value, 0xE002C000, call::effect_16_main.address);
    overlay_word(data::shattering_object_list.address, kObjectList);
    for (int32_t k = 0; k < kPieces; ++k) {
      const auto at = static_cast<uint32_t>(k);
      overlay_word(data::shattering_piece_lists.address + 4 * at, kPieceList + 0x20 * at);
      overlay_float(data::shattering_piece_half_speeds.address + 4 * at, half_speed(k));
      overlay_float(data::shattering_piece_places.address + 8 * at, place_x(k));
      overlay_float(data::shattering_piece_places.address + 8 * at + 4, place_y(k));
    }
    overlay_double(data::shattering_launch_unit.address, kLaunchUnit);
    overlay_double(data::shattering_fall_step.address, kFallStep);
    overlay_double(data::shattering_fade.address, kFade);
    overlay_double(data::shattering_piece_fall_step.address, kPieceFall);
    overlay_double(data::shattering_piece_drag.address, kDrag);
  }
  Effect16Data part(EffectObject effect, int32_t i) const {
    return Effect16Data(rdram, effect.data() + static_cast<uint32_t>(i) * Effect16Data::kSize);
  }
  EffectObject drop(float y, float ground) {
    effects::spawn_effect_16(rdram, 7, 10.0f, y, 30.0f, ground);
    return spawned();
  }
  std::vector<gbi::Command> draw_alone(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_16_appendGfx(rdram, effect);
    return commands();
  }
};

TEST_F(ShatteringObject, TheEntryDrawsTheTiltAndSpinThenEachPiecesUpwardSpeed) {
  const EffectObject effect = drop(100.0f, 0.0f);
  EXPECT_EQ(effect.effect_id(), kShatteringObjectEffectId);
  ASSERT_EQ(effect.part_count(), 9);
  std::vector<int32_t> asked = {60, 60};
  asked.insert(asked.end(), kPieces, 10);
  EXPECT_EQ(testing::rand_asked(), asked);
  const auto r = [](int32_t n, size_t draw) { return testing::scripted_answer(n, draw); };
  const Effect16Data o = part(effect, 0);
  EXPECT_EQ(o.x(), 10.0f);
  EXPECT_EQ(o.y(), 100.0f);
  EXPECT_EQ(o.z(), 30.0f);
  EXPECT_EQ(o.ground(), 0.0f);
  EXPECT_EQ(o.vertical_speed(), -2.0f);
  EXPECT_EQ(o.frames_left(), 20);
  EXPECT_EQ(o.state(), 0);
  EXPECT_EQ(o.alpha(), 255);
  EXPECT_EQ(o.spin_x(), 0.0f);
  EXPECT_EQ(o.spin_y(), 0.0f);
  EXPECT_EQ(o.tilt(), static_cast<float>(r(60, 0) - 30));
  EXPECT_EQ(o.spin_speed_x(), static_cast<float>(r(60, 1) - 30));
  EXPECT_EQ(o.spin_speed_y(), static_cast<float>(r(60, 1) - 30) / 4.0f);
  for (int32_t j = 1; j <= kPieces; ++j) {
    SCOPED_TRACE(j);
    const Effect16Data p = part(effect, j);
    EXPECT_EQ(p.x(), 0.0f);
    EXPECT_EQ(p.y(), 0.0f);
    EXPECT_EQ(p.z(), 0.0f);
    EXPECT_EQ(p.velocity_x(), 2.0f * half_speed(j - 1));
    const int32_t g = r(10, static_cast<size_t>(j + 1));
    EXPECT_EQ(p.vertical_speed(), static_cast<float>(2.0 * g * kLaunchUnit + 1.0));
    EXPECT_EQ(p.inner_x(), place_x(j - 1));
    EXPECT_EQ(p.inner_y(), place_y(j - 1));
    EXPECT_EQ(p.spin_x(), 0.0f);
    EXPECT_EQ(p.tilt(), 0.0f);
  }
}

// Start height 10 over ground 0: speeds -2.25, -2.5, -2.75, -3.0 take y to 7.75, 5.25,
// 2.5, then -0.5 lands it in the fourth update, where the pieces already move once.
TEST_F(ShatteringObject, ItFallsSpinningUntilTheGroundAndShattersInThatUpdate) {
  const EffectObject effect = drop(10.0f, 0.0f);
  const Effect16Data o = part(effect, 0);
  const float spin_speed = o.spin_speed_x(), spin_speed_y = o.spin_speed_y();
  const float ys[] = {7.75f, 5.25f, 2.5f, -0.5f};
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE(n);
    step(1);
    EXPECT_EQ(o.y(), ys[n - 1]);
    EXPECT_EQ(o.x(), 10.0f);
    EXPECT_EQ(o.z(), 30.0f);
    EXPECT_EQ(o.spin_x(), spin_speed * static_cast<float>(n));
    EXPECT_EQ(o.spin_y(), spin_speed_y * static_cast<float>(n));
    EXPECT_EQ(o.state(), n == 4 ? 1 : 0);
    EXPECT_EQ(o.frames_left(), n == 4 ? 19 : 20);
    EXPECT_EQ(part(effect, 1).x(), n == 4 ? static_cast<float>(2.0f * half_speed(0) * kDrag) : 0.0f);
  }
  step(1);
  EXPECT_EQ(o.y(), -0.5f) << "the shattered object stays where it landed";
  EXPECT_EQ(o.spin_x(), spin_speed * 4.0f) << "and its spin stays frozen";
}

// The update that lands it, by start height and ground height (speeds -2.25, -2.5, ...,
// heights 7.75, 5.25, 2.5, -0.5 from 10): a ground at or above the height shatters.
TEST_F(ShatteringObject, TheLandingUpdateFollowsTheGroundHeight) {
  const struct {
    float y, ground;
    int landing;
  } cases[] = {{10, 0, 4}, {10, 10, 1}, {10, 25, 1}, {10, 7.75f, 1}, {10, 7.5f, 2}, {10, 2.5f, 3}, {10, -0.5f, 4}};
  int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.y << " " << c.ground);
    effects::spawn_effect_16(rdram, index, 10.0f, c.y, 30.0f, c.ground);
    const EffectObject effect(rdram, data::effect_instances(rdram, index++));
    const Effect16Data o = part(effect, 0);
    int landed = 0;
    for (int n = 1; n <= 6 && landed == 0; ++n) {
      call::effect_16_update(rdram, effect);
      if (o.state() == 1)
        landed = n;
    }
    EXPECT_EQ(landed, c.landing);
    EXPECT_EQ(o.frames_left(), 19);
  }
}

// The pieces from the landing: drag on x, the fall on y, z left at 0, the turns of 10 and
// 20 degrees; the alpha holds 255 until fewer than 10 frames are left, then fades.
TEST_F(ShatteringObject, ThePiecesFlyApartFallTumbleAndFadeUntilTheTwentyFirstUpdate) {
  const EffectObject effect = drop(10.0f, 10.0f);
  const Effect16Data o = part(effect, 0);
  std::vector<float> vx, vy, x, y;
  for (int32_t j = 1; j <= kPieces; ++j) {
    vx.push_back(part(effect, j).velocity_x());
    vy.push_back(part(effect, j).vertical_speed());
    x.push_back(0.0f);
    y.push_back(0.0f);
  }
  int32_t alpha = 255;
  for (int n = 1; n <= 21; ++n) {
    SCOPED_TRACE(n);
    step(1);
    if (n == 21)
      break;
    EXPECT_EQ(o.state(), 1);
    EXPECT_EQ(o.frames_left(), 20 - n);
    if (20 - n < 10)
      alpha = static_cast<int32_t>(alpha * kFade);
    EXPECT_EQ(o.alpha(), alpha);
    for (int32_t j = 1; j <= kPieces; ++j) {
      const auto k = static_cast<size_t>(j - 1);
      vx[k] = static_cast<float>(vx[k] * kDrag);
      vy[k] = static_cast<float>(vy[k] + kPieceFall);
      x[k] += vx[k];
      y[k] += vy[k];
      const Effect16Data p = part(effect, j);
      EXPECT_EQ(p.x(), x[k]) << j;
      EXPECT_EQ(p.y(), y[k]) << j;
      EXPECT_EQ(p.z(), 0.0f) << j;
      EXPECT_EQ(p.spin_x(), 10.0f * static_cast<float>(n)) << j;
      EXPECT_EQ(p.tilt(), 20.0f * static_cast<float>(n)) << j;
    }
    EXPECT_TRUE(live(effect));
  }
  EXPECT_FALSE(live(effect));
}

TEST_F(ShatteringObject, AnEndRequestDoesNotShortenIt) {
  const EffectObject effect = drop(10.0f, 10.0f);
  request_end(effect);
  step(20);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(part(effect, 0).frames_left(), 0);
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(ShatteringObject, ARenderQueuesItsDrawAsASubList) {
  const EffectObject effect = drop(10.0f, 0.0f);
  const DrawQueueEntry entry = call::effect_16_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_16_appendGfx.address);
}

// The falling object: no pipe sync, the segment and the set-up list, one matrix, the
// grey-blue colour, the object's list and the pop.
TEST_F(ShatteringObject, TheFallingObjectIsDrawnWholeAtOneAndAHalfTimesItsSize) {
  const EffectObject effect = drop(100.0f, 0.0f);
  step(1);
  const Effect16Data o = part(effect, 0);
  o.alpha() = 0x1C3;
  const std::vector<gbi::Command> drawn = draw_frame();
  const EffectCodeSlot slot(rdram, effect.code_slot());
  const std::vector<gbi::Command> expected = {
      gbi::segment(9, slot.graphics() - 0x80000000u),
      gbi::call_list(0x09000C00),
      gbi::matrix(0, matrix_slot(0)),
      gbi::set_prim_color(0x666D7BC3),
      gbi::call_list(kObjectList),
      gbi::pop_matrix(1),
  };
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 1u);

  // The matrices' order, one angle at a time: the tilt turns x towards y, the camera's
  // negated yaw of 90 turns x towards z, the y spin (applied first) turns z towards x.
  struct Case {
    float tilt, spin_x, spin_y, yaw;
    float row0[3];
  } cases[] = {
      {0, 0, 0, 0, {1.5f, 0, 0}},  {90, 0, 0, 0, {0, 1.5f, 0}},  {0, 90, 0, 0, {1.5f, 0, 0}},
      {0, 0, 0, 90, {0, 0, 1.5f}}, {0, 0, 90, 0, {0, 0, -1.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.tilt << " " << c.spin_x << " " << c.spin_y << " " << c.yaw);
    o.tilt() = c.tilt;
    o.spin_x() = c.spin_x;
    o.spin_y() = c.spin_y;
    cameras(rdram, 0).yaw() = c.yaw;
    draw_alone(effect);
    const FixedMatrix m(rdram, matrix_slot(0));
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(m.element(0, k), c.row0[k], 2e-3f) << k;
    EXPECT_NEAR(m.element(3, 0), 10.0f, 1e-3f);
    EXPECT_NEAR(m.element(3, 1), o.y(), 1e-3f);
    EXPECT_NEAR(m.element(3, 2), 30.0f, 1e-3f);
  }
}

// The shattered object: one matrix, the light blue colour, the piece's list and a pop
// for each piece in order.
TEST_F(ShatteringObject, TheShatteredObjectDrawsEachPieceAtItsPlaceUnderTheFrozenSpin) {
  const EffectObject effect = drop(10.0f, 10.0f);
  step(1);
  const Effect16Data o = part(effect, 0);
  o.alpha() = 0x80;
  const std::vector<gbi::Command> drawn = draw_alone(effect);
  std::vector<gbi::Command> expected = {
      gbi::segment(9, EffectCodeSlot(rdram, effect.code_slot()).graphics() - 0x80000000u), gbi::call_list(0x09000C00)};
  for (uint32_t j = 1; j <= kPieces; ++j) {
    expected.push_back(gbi::matrix(0, matrix_slot(j - 1)));
    expected.push_back(gbi::set_prim_color(0x9696C880));
    expected.push_back(gbi::call_list(kPieceList + 0x20 * (j - 1)));
    expected.push_back(gbi::pop_matrix(1));
  }
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 8u);

  // Piece 3, its own angles 0: its place, then the frozen x spin, then its flight, then
  // the object's scale of 1.5 and position. A spin of 90 turns its place's y into z.
  const Effect16Data p = part(effect, 3);
  p.spin_x() = 0.0f;
  p.tilt() = 0.0f;
  p.x() = 4.0f;
  p.y() = -2.0f;
  cameras(rdram, 0).yaw() = 0.0f;
  const float ix = place_x(2), iy = place_y(2);
  for (const float spin : {0.0f, 90.0f}) {
    SCOPED_TRACE(spin);
    o.spin_x() = spin;
    draw_alone(effect);
    const FixedMatrix m(rdram, matrix_slot(2));
    const float lx = ix + 4.0f, ly = spin == 0.0f ? iy - 2.0f : -2.0f, lz = spin == 0.0f ? 0.0f : iy;
    EXPECT_NEAR(m.element(3, 0), 1.5f * lx + 10.0f, 1e-3f);
    EXPECT_NEAR(m.element(3, 1), 1.5f * ly + o.y(), 1e-3f);
    EXPECT_NEAR(m.element(3, 2), 1.5f * lz + 30.0f, 1e-3f);
    EXPECT_NEAR(m.element(0, 0), 1.5f, 2e-3f);
  }
  // The piece's own first angle turns about x, its third about z.
  o.spin_x() = 0.0f;
  p.spin_x() = 90.0f;
  draw_alone(effect);
  EXPECT_NEAR(FixedMatrix(rdram, matrix_slot(2)).element(1, 2), 1.5f, 2e-3f);
  p.spin_x() = 0.0f;
  p.tilt() = 90.0f;
  draw_alone(effect);
  EXPECT_NEAR(FixedMatrix(rdram, matrix_slot(2)).element(0, 1), 1.5f, 2e-3f);
}

}  // namespace
}  // namespace shattering_object_test
}  // namespace game
