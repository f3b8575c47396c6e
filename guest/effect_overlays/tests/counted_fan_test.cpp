// The counted fan (effect 0x1e) spawned through the effect system from its overlay on a
// test cartridge: the piece count from the number, the pieces' directions spread about
// the fan's, the instance handed to its owner; the pieces slowing while held, their
// trails, their sizes over 40 frames, the fade once the owner writes a lower life and the
// end; drawn in the UI pass (the world pass draws nothing), the last piece first and the
// lead piece last with its two trail shapes and the number's digits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/counted_fan.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace counted_fan_test {
namespace {

// The overlay's constants as this test's image carries them.
constexpr double kFade = 0.5, kEndingDrag = 0.8, kSizeScale = 0.01;
constexpr uint32_t kDigitList = 0x09003000;
constexpr guest::addr_t kOwnerWord = 0x80470000;

uint8_t size_step(int32_t age) { return static_cast<uint8_t>(3 * age + 1); }
float trail_factor(int32_t age) { return 0.125f * static_cast<float>(age + 1); }
uint32_t palette_rgb(int32_t row) {
  const auto r = static_cast<uint32_t>(row);
  return (10 * r + 1) << 24 | (10 * r + 2) << 16 | (10 * r + 3) << 8;
}

class CountedFan : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kCountedFanEffectId, kCountedFanSection.value, 0xE003C000, call::effect_1e_main.address);
    for (uint32_t d = 0; d < 10; ++d)
      overlay_word(data::counted_fan_digit_lists.address + 4 * d, kDigitList + 0x20 * d);
    std::vector<uint8_t> steps, palette;
    for (int32_t g = 0; g < kCountedFanSizeSteps; ++g)
      steps.push_back(size_step(g));
    for (int32_t k = 0; k < kCountedFanPaletteColours; ++k) {
      for (int32_t c = 1; c <= 3; ++c)
        palette.push_back(static_cast<uint8_t>(10 * k + c));
    }
    overlay_bytes(data::counted_fan_size_steps.address, steps);
    overlay_bytes(data::counted_fan_palette.address, palette);
    for (int32_t g = 0; g < kCountedFanTrailSteps; ++g)
      overlay_float(data::counted_fan_trail_factors.address + 4 * static_cast<uint32_t>(g), trail_factor(g));
    overlay_double(data::counted_fan_fade.address, kFade);
    overlay_double(data::counted_fan_ending_drag.address, kEndingDrag);
    overlay_double(data::counted_fan_size_scale.address, kSizeScale);
    guest::store<uint32_t>(rdram, kOwnerWord, 0);
  }
  Effect1EData part(EffectObject effect, int32_t i) const {
    return Effect1EData(rdram, effect.data() + static_cast<uint32_t>(i) * Effect1EData::kSize);
  }
  EffectObject spawn(int32_t number, float speed = 4.0f, float direction = 55.0f) {
    effects::spawn_effect_1e(rdram, 2, 10.0f, 20.0f, 30.0f, speed, direction, number, kOwnerWord);
    return EffectObject(rdram, guest::load<uint32_t>(rdram, kOwnerWord));
  }
};

// The piece count is the number, at most 20, plus the header; the spacing 30 - count.
TEST_F(CountedFan, ThePiecesSpreadAboutTheFanDirectionByTheirCount) {
  const struct {
    int32_t number, parts;
    std::vector<float> directions;
  } cases[] = {
      {0, 1, {}},
      {1, 2, {55}},
      {5, 6, {55, 31, 79, 7, 103}},
      {20, 21, {55, 46, 64, 37, 73}},
      {25, 21, {55, 46, 64, 37, 73}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    const EffectObject effect = spawn(c.number);
    ASSERT_NE(effect.address(), 0u) << "the owner's word receives the instance";
    EXPECT_EQ(effect.effect_id(), kCountedFanEffectId);
    ASSERT_EQ(effect.part_count(), c.parts);
    const Effect1EData h = part(effect, 0);
    EXPECT_EQ(h.kind(), 2);
    EXPECT_EQ(h.x(), 10.0f);
    EXPECT_EQ(h.y(), 20.0f);
    EXPECT_EQ(h.z(), 30.0f);
    EXPECT_EQ(h.speed(), 4.0f);
    EXPECT_EQ(h.life(), 100);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(h.number(), c.number) << "not clamped";
    for (size_t k = 0; k < c.directions.size(); ++k) {
      SCOPED_TRACE(k);
      const Effect1EData p = part(effect, static_cast<int32_t>(k) + 1);
      const float a = c.directions[k];
      EXPECT_EQ(p.velocity_x(), static_cast<float>(-sin_deg(a) * 4.0f * 1.5));
      EXPECT_EQ(p.velocity_y(), static_cast<float>(cos_deg(a) * 4.0f * 1.5));
      EXPECT_EQ(p.velocity_z(), 0.0f);
      EXPECT_EQ(p.x(), 0.0f);
      EXPECT_EQ(p.y(), 0.0f);
      EXPECT_EQ(p.z(), 0.0f);
      EXPECT_EQ(p.trail_x(), 0.0f);
      EXPECT_EQ(p.trail_y(), 0.0f);
      EXPECT_EQ(p.trail_z(), 0.0f);
      EXPECT_EQ(p.alpha(), 255);
      EXPECT_EQ(p.size(), 0.2f);
    }
    EXPECT_EQ(EffectCodeSlot(rdram, effect.code_slot()).render_ui(), call::effect_1e_render_ui.address);
  }
  // Straight up: the lead piece of a fan at 0 rises at 1.5 times the speed.
  const EffectObject up = spawn(1, 2.0f, 0.0f);
  EXPECT_EQ(part(up, 1).velocity_x(), -0.0f);
  EXPECT_EQ(part(up, 1).velocity_y(), 3.0f);
}

// Held, each frame: the velocity slows by 0.75, the trail is the offset before the move
// times the age's factor (1.0 from age 9), the offset moves, the size follows the step
// of the age before the update, and is 0.0 from age 40 on.
TEST_F(CountedFan, HeldThePiecesSlowTrailAndSizeByTheirAge) {
  const EffectObject effect = spawn(3);
  const Effect1EData h = part(effect, 0);
  std::vector<std::array<float, 2>> v, o;
  for (int32_t i = 1; i <= 3; ++i) {
    v.push_back({part(effect, i).velocity_x(), part(effect, i).velocity_y()});
    o.push_back({0.0f, 0.0f});
  }
  for (int32_t g = 0; g < 45; ++g) {
    SCOPED_TRACE(g);
    step(1);
    EXPECT_EQ(h.age(), g + 1);
    EXPECT_EQ(h.life(), 100);
    for (int32_t i = 1; i <= 3; ++i) {
      auto& vi = v[static_cast<size_t>(i - 1)];
      auto& oi = o[static_cast<size_t>(i - 1)];
      const float f = g < 9 ? trail_factor(g) : 1.0f;
      const float tx = f * oi[0], ty = f * oi[1];
      for (int c = 0; c < 2; ++c) {
        vi[static_cast<size_t>(c)] = static_cast<float>(vi[static_cast<size_t>(c)] * 0.75);
        oi[static_cast<size_t>(c)] += vi[static_cast<size_t>(c)];
      }
      const Effect1EData p = part(effect, i);
      EXPECT_EQ(p.velocity_x(), vi[0]) << i;
      EXPECT_EQ(p.velocity_y(), vi[1]) << i;
      EXPECT_EQ(p.trail_x(), tx) << i;
      EXPECT_EQ(p.trail_y(), ty) << i;
      EXPECT_EQ(p.x(), oi[0]) << i;
      EXPECT_EQ(p.y(), oi[1]) << i;
      EXPECT_EQ(p.z(), 0.0f) << i;
      EXPECT_EQ(p.size(), g < 40 ? static_cast<float>(static_cast<float>(size_step(g)) * kSizeScale) : 0.0f) << i;
      EXPECT_EQ(p.alpha(), 255) << i;
    }
  }
  EXPECT_TRUE(live(effect));
}

// The owner's lower life: the counter after each update, whether that update slowed
// (life 6 or more) or faded and slowed by the ending factor (below 5), and the end.
TEST_F(CountedFan, AWrittenLifeFadesThePiecesAndEndsTheFan) {
  const struct {
    int32_t written;
    std::vector<int32_t> lives;  // after each update until the end
  } cases[] = {{5, {4, 3, 2, 1, 0}}, {6, {5, 4, 3, 2, 1, 0}}, {8, {7, 6, 5, 4, 3, 2, 1, 0}}, {0, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const EffectObject effect = spawn(2);
    const Effect1EData h = part(effect, 0);
    const Effect1EData p = part(effect, 2);
    h.life() = c.written;
    int32_t alpha = 255;
    float vy = p.velocity_y();
    for (const int32_t life : c.lives) {
      SCOPED_TRACE(life);
      call::effect_1e_update(rdram, effect);
      EXPECT_EQ(h.life(), life);
      if (life >= 6)
        vy = static_cast<float>(vy * 0.75);
      if (life < 5) {
        alpha = static_cast<int32_t>(alpha * kFade);
        vy = static_cast<float>(vy * kEndingDrag);
      }
      EXPECT_EQ(p.alpha(), alpha);
      EXPECT_EQ(p.velocity_y(), vy);
    }
    call::effect_1e_update(rdram, effect);
    EXPECT_FALSE(live(effect));
  }
}

TEST_F(CountedFan, ItsWorldRenderQueuesNothing) {
  const EffectObject effect = spawn(3);
  step(1);
  EXPECT_TRUE(draw_frame().empty());
  EXPECT_EQ(data::render_task_count(rdram), 0);
  EXPECT_TRUE(live(effect));
}

// One piece besides the lead, then the lead: palette rows from the age, the trail shape,
// the half-way shape, the piece, and the number's digits; seven matrices in order.
// alpha2 and alpha1 are the two pieces' alphas' low bytes; opaque, whether the last
// piece's alpha is 255.
std::vector<gbi::Command> expected_fan(uint32_t graphics, int32_t age, uint32_t alpha2, uint32_t alpha1, bool opaque,
                                       std::vector<gbi::Command> number) {
  const auto slot = [](uint32_t i) { return testing::kEffectPool + kPoolMatrixSlots + 64 * i; };
  std::vector<gbi::Command> e = {
      {0xE7000000, 0},
      {0xDB060024, graphics - 0x80000000u},
      {0xDA380000, slot(0)},
      {0xE200001C, opaque ? 0x00553048u : 0x00504340u},
      {0xFC6232C4, 0xFF65FEFF},
      {0xFA000000, palette_rgb(age % 12) | alpha2},
      {0xDE000000, 0x09001D40},
      {0xDE000000, 0x09001D40},
      {0xDA380000, slot(1)},
      {0xDA380000, slot(2)},
      {0xDE000000, 0x09002180},
      {0xDE000000, 0x09002190},
      {0xD8380002, 0x40},
      {0xD8380002, 0x40},
      {0xFA000000, palette_rgb((age + 1) % 12) | alpha1},
      {0xDE000000, 0x09001D40},
      {0xDA380000, slot(3)},
      {0xDE000000, 0x09002150},
      {0xD8380002, 0x40},
      {0xDA380000, slot(4)},
      {0xDE000000, 0x09002160},
      {0xD8380002, 0x40},
      {0xDE000000, 0x09001D40},
      {0xDA380000, slot(5)},
      {0xDA380000, slot(6)},
      {0xDE000000, 0x09002170},
      {0xDE000000, 0x090021A8},
      {0xD8380002, 0x40},
      {0xDE000000, 0x09001DE0},
  };
  e.insert(e.end(), number.begin(), number.end());
  e.push_back({0xD8380002, 0x40});
  e.push_back({0xD8380002, 0x40});
  return e;
}

std::vector<gbi::Command> tail(const std::vector<gbi::Command>& list, size_t n) {
  return list.size() < n ? list : std::vector<gbi::Command>(list.end() - static_cast<long>(n), list.end());
}

TEST_F(CountedFan, TheUiPassDrawsTheLastPieceFirstAndTheLeadPieceWithItsNumber) {
  const std::vector<gbi::Command> kNinetyNine = {{0xDE000000, kDigitList + 0x120},
                                                 {0xDE000000, 0x09002200},
                                                 {0xDE000000, kDigitList + 0x120},
                                                 {0xDE000000, 0x090021E0}};
  const std::vector<gbi::Command> kZero = {{0xDE000000, kDigitList}, {0xDE000000, 0x090021C0}};
  const struct {
    int32_t shown;
    std::vector<gbi::Command> number;
  } cases[] = {
      {2, {{0xDE000000, kDigitList + 0x40}, {0xDE000000, 0x090021C0}}},
      {7, {{0xDE000000, kDigitList + 0xE0}, {0xDE000000, 0x090021C0}}},
      {10,
       {{0xDE000000, kDigitList}, {0xDE000000, 0x09002200}, {0xDE000000, kDigitList + 0x20}, {0xDE000000, 0x090021E0}}},
      {25,
       {{0xDE000000, kDigitList + 0xA0},
        {0xDE000000, 0x09002200},
        {0xDE000000, kDigitList + 0x40},
        {0xDE000000, 0x090021E0}}},
      {99, kNinetyNine},
      // Past the two digits the number shown is the nearest they show: the digits' table
      // holds ten lists and no more.
      {100, kNinetyNine},
      {100000, kNinetyNine},
      {std::numeric_limits<int32_t>::max(), kNinetyNine},
      {-1, kZero},
      {std::numeric_limits<int32_t>::min(), kZero},
  };
  const EffectObject effect = spawn(2);
  step(1);
  const Effect1EData h = part(effect, 0);
  const uint32_t graphics = EffectCodeSlot(rdram, effect.code_slot()).graphics();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    h.number() = c.shown;
    const auto expected = expected_fan(graphics, 1, 0xFF, 0xFF, true, c.number);
    const auto list = draw_ui_frame();
    EXPECT_GT(list.size(), expected.size()) << "the pass's camera set-up comes first";
    EXPECT_EQ(tail(list, expected.size()), expected);
  }
  // Palette rows from j + age - 1; each piece its own alpha; the other-mode word by the
  // last piece's alpha.
  h.number() = 2;
  h.age() = 23;
  part(effect, 2).alpha() = 0x180;
  part(effect, 1).alpha() = 0x33;
  const auto expected =
      expected_fan(graphics, 23, 0x80, 0x33, false, {{0xDE000000, kDigitList + 0x40}, {0xDE000000, 0x090021C0}});
  EXPECT_EQ(tail(draw_ui_frame(), expected.size()), expected);
  part(effect, 2).alpha() = 255;
  const auto opaque = draw_ui_frame();
  EXPECT_EQ(opaque[opaque.size() - expected.size() + 3], (gbi::Command{0xE200001C, 0x00553048}));
}

// The base matrix turns back the camera's yaw at the centre; the lead piece's shapes lie
// at its trail point and half-way from there to its offset, at its size.
TEST_F(CountedFan, TheLeadPiecesShapesLieOnItsTrail) {
  const EffectObject effect = spawn(1);
  step(1);
  const Effect1EData p = part(effect, 1);
  p.x() = 3.0f;
  p.y() = 8.0f;
  p.z() = 0.0f;
  p.trail_x() = 1.0f;
  p.trail_y() = 2.0f;
  p.trail_z() = 0.0f;
  p.size() = 0.5f;
  cameras(rdram, 0).yaw() = 90.0f;
  draw_ui_frame();
  const FixedMatrix base(rdram, matrix_slot(0)), trail(rdram, matrix_slot(1)), mid(rdram, matrix_slot(2));
  const FixedMatrix offset(rdram, matrix_slot(3)), size(rdram, matrix_slot(4));
  EXPECT_NEAR(base.element(0, 2), 1.0f, 2e-3f) << "x turned to z";
  EXPECT_NEAR(base.element(3, 0), 10.0f, 1e-3f);
  EXPECT_NEAR(base.element(3, 1), 20.0f, 1e-3f);
  EXPECT_NEAR(base.element(3, 2), 30.0f, 1e-3f);
  EXPECT_NEAR(trail.element(0, 0), 0.5f, 1e-3f);
  EXPECT_NEAR(trail.element(3, 0), 1.0f, 1e-3f);
  EXPECT_NEAR(trail.element(3, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(mid.element(1, 1), 0.5f, 1e-3f);
  EXPECT_NEAR(mid.element(3, 0), 2.0f, 1e-3f);
  EXPECT_NEAR(mid.element(3, 1), 5.0f, 1e-3f);
  EXPECT_NEAR(offset.element(3, 0), 3.0f, 1e-3f);
  EXPECT_NEAR(offset.element(3, 1), 8.0f, 1e-3f);
  EXPECT_NEAR(size.element(0, 0), 0.5f, 1e-3f);
  EXPECT_NEAR(size.element(1, 1), 0.5f, 1e-3f);
  EXPECT_NEAR(size.element(2, 2), 1.0f, 1e-3f);
}

// No number, no piece: the opening, the base matrix, the two mode words and its pop; the
// header's unset alpha word (the heap's filler here) chooses the blended mode.
TEST_F(CountedFan, ANumberOfZeroDrawsNoPiece) {
  const EffectObject effect = spawn(0);
  step(1);
  const uint32_t graphics = EffectCodeSlot(rdram, effect.code_slot()).graphics();
  const std::vector<gbi::Command> expected = {
      {0xE7000000, 0},
      {0xDB060024, graphics - 0x80000000u},
      {0xDA380000, matrix_slot(0)},
      {0xE200001C, 0x00504340},
      {0xFC6232C4, 0xFF65FEFF},
      {0xD8380002, 0x40},
  };
  EXPECT_EQ(tail(draw_ui_frame(), expected.size()), expected);
}

}  // namespace
}  // namespace counted_fan_test
}  // namespace game
