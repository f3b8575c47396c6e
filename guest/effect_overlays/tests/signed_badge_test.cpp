// The signed number badge (effect 0x56) spawned through the effect system from its
// overlay at its own cartridge range: the kind's mode and number, the 33 steps of the
// mode's sequence and the hidden badge after them, the drift, the end by life, and the
// interface pass drawing it: the badge turned to the camera and scaled, the icon sized by
// the step, the sign and the last digit, opaque or translucent by the alpha; nothing in
// the world pass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/signed_badge.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace signed_badge_test {
namespace {

// The overlay's data on this cartridge.
constexpr int32_t kNumbers[10] = {1, -7, 12, 0, -23, 5, 9, -1, 40, 3};
constexpr uint32_t kIcons[3] = {0x09000100, 0x09000110, 0x09000120};
constexpr uint32_t kShades[3] = {0x09000200, 0x09000210, 0x09000220};
constexpr uint32_t kDigit0 = 0x09000300, kMinus = 0x09000400, kPlus = 0x09000410;
constexpr double kUprightFactor = 0.0625, kWideFactor = 1.0 / 128.0;
// Step i: (7i + 20, i + 100) in the wide sequence, (255 - 2i, 3i) in the upright one.
uint8_t wide_alpha(int32_t i) { return static_cast<uint8_t>(7 * i + 20); }
uint8_t upright_alpha(int32_t i) { return static_cast<uint8_t>(255 - 2 * i); }

class SignedBadge : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kSignedBadgeEffectId, kSignedBadgeSection.value, call::effect_56_main.address);
    for (uint32_t m = 0; m < 3; ++m) {
      overlay_word(data::signed_badge_icon_lists.address + 4 * m, kIcons[m]);
      overlay_word(data::signed_badge_icon_shade_lists.address + 4 * m, kShades[m]);
    }
    for (uint32_t n = 0; n < 10; ++n)
      overlay_word(data::signed_badge_digit_lists.address + 4 * n, kDigit0 + 8 * n);
    overlay_word(data::signed_badge_minus_list.address, kMinus);
    overlay_word(data::signed_badge_plus_list.address, kPlus);
    std::vector<uint8_t> wide, upright;
    for (int32_t i = 0; i < 33; ++i) {
      wide.insert(wide.end(), {wide_alpha(i), static_cast<uint8_t>(i + 100)});
      upright.insert(upright.end(), {upright_alpha(i), static_cast<uint8_t>(3 * i)});
    }
    overlay_bytes(data::signed_badge_wide_steps.address, wide);
    overlay_bytes(data::signed_badge_upright_steps.address, upright);
    for (uint32_t k = 0; k < 10; ++k) {
      overlay_word(signed_badge_kinds.address + 8 * k, k % 3);
      overlay_word(signed_badge_kinds.address + 8 * k + 4, static_cast<uint32_t>(kNumbers[k]));
    }
    overlay_double(data::signed_badge_upright_factor.address, kUprightFactor);
    overlay_double(data::signed_badge_wide_factor.address, kWideFactor);
  }
  EffectObject spawn(int32_t kind, int32_t life, int32_t index = 0) {
    effects::spawn_effect_56(rdram, kind, 10.0f, 20.0f, 30.0f, 2.0f, life);
    const EffectObject effect(rdram, data::effect_instances(rdram, index));
    EXPECT_EQ(static_cast<uint32_t>(ctx.r2), effect.address()) << "the instance comes back in v0";
    return effect;
  }
  Effect56Data record(EffectObject effect) const { return effect_part<Effect56Data>(rdram, effect, 0); }
  // One interface pass from an empty list: the commands after the pass's own set-up.
  std::vector<gbi::Command> draw_ui(size_t ours) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    draw_effects_ui(rdram);
    const std::vector<gbi::Command> list = commands();
    EXPECT_GE(list.size(), ours);
    return {list.end() - static_cast<std::ptrdiff_t>(std::min(ours, list.size())), list.end()};
  }
  // The draw's commands for a badge of this mode, alpha and number.
  std::vector<gbi::Command> badge(EffectObject effect, int32_t mode, uint32_t alpha, uint32_t digit, bool minus) {
    std::vector<gbi::Command> list = opening(effect);
    list.push_back({0xDA380000, matrix_slot(0)});
    if (alpha == 255)
      list.insert(list.end(), {{0xE200001C, 0x00551208}, {0xFC127E24, 0xFFFFF3F9}});
    else
      list.insert(list.end(), {{0xE200001C, 0x00504340}, {0xFC123224, 0xFF67FFFF}});
    list.insert(list.end(), {{0xDA380000, matrix_slot(1)},
                             {0xDE000000, kIcons[mode]},
                             {0xFA000000, alpha},
                             {0xDE000000, kShades[mode]},
                             {0xD8380002, 0x40},
                             {0xDE000000, 0x090028E0},
                             {0xDA380000, matrix_slot(2)},
                             {0xDE000000, kDigit0 + 8 * digit},
                             {0xDE000000, 0x090028C0},
                             {0xDE000000, minus ? kMinus : kPlus},
                             {0xDE000000, 0x090028A0},
                             {0xD8380002, 0x40},
                             {0xD8380002, 0x40},
                             {0xE7000000, 0}});
    return list;
  }
};

TEST_F(SignedBadge, TheEntryTakesTheModeAndNumberFromTheKindsRow) {
  const int32_t kinds[] = {0, 1, 2, 4, 8};
  int32_t index = 0;
  for (const int32_t kind : kinds) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind, 60, index++);
    EXPECT_EQ(effect.effect_id(), kSignedBadgeEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect56Data d = record(effect);
    EXPECT_EQ(d.kind(), kind);
    EXPECT_EQ(d.x(), 10.0f);
    EXPECT_EQ(d.y(), 20.0f);
    EXPECT_EQ(d.z(), 30.0f);
    EXPECT_EQ(d.scale(), 2.0f);
    EXPECT_EQ(d.life(), 60);
    EXPECT_EQ(d.age(), 0);
    EXPECT_EQ(d.mode(), kind % 3);
    EXPECT_EQ(d.number(), kNumbers[kind]);
    EXPECT_EQ(d.alpha(), 255);
    EXPECT_EQ(d.width(), 0.0f);
    EXPECT_EQ(d.height(), 0.0f);
    EXPECT_EQ(d.velocity_x(), 0.0f);
    EXPECT_EQ(d.velocity_y(), 0.0f);
    EXPECT_EQ(d.velocity_z(), 0.0f);
  }
  const EffectCodeSlot slot(rdram, EffectObject(rdram, data::effect_instances(rdram, 0)).code_slot());
  EXPECT_EQ(slot.update(), call::effect_56_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_56_render.address);
  EXPECT_EQ(slot.render_ui(), call::effect_56_render_ui.address);
}

// Update u takes step u - 1 of the sequence: its alpha, the leading size (the step's
// byte x the mode's factor) and 2 less that on the other axis; from update 34 on the
// badge is hidden; life 60 ends on the 61st update.
TEST_F(SignedBadge, EachModeRunsItsThirtyThreeStepsThenHidesAndTheLifeEndsIt) {
  const EffectObject wide = spawn(0, 60, 0), upright = spawn(1, 60, 1);
  for (int32_t update = 1; update <= 60; ++update) {
    SCOPED_TRACE(update);
    step(1);
    ASSERT_TRUE(live(wide));
    const Effect56Data w = record(wide), u = record(upright);
    EXPECT_EQ(w.life(), 60 - update);
    EXPECT_EQ(w.age(), update);
    const int32_t i = update - 1;
    if (i < 33) {
      const float wf = static_cast<float>(i + 100) / 128.0f, uf = static_cast<float>(3 * i) / 16.0f;
      EXPECT_EQ(w.alpha(), wide_alpha(i));
      EXPECT_EQ(w.width(), wf);
      EXPECT_EQ(w.height(), (1.0f - wf) + 1.0f);
      EXPECT_EQ(u.alpha(), upright_alpha(i));
      EXPECT_EQ(u.height(), uf);
      EXPECT_EQ(u.width(), (1.0f - uf) + 1.0f);
    } else {
      EXPECT_EQ(w.alpha(), 0);
      EXPECT_EQ(w.width(), 0.0f);
      EXPECT_EQ(w.height(), 0.0f);
      EXPECT_EQ(u.height(), 0.0f);
    }
  }
  step(1);
  EXPECT_FALSE(live(wide));
  EXPECT_FALSE(live(upright));
}

TEST_F(SignedBadge, ALifeOfZeroEndsOnTheFirstUpdateUndrawn) {
  const EffectObject effect = spawn(2, 0);
  step(1);
  EXPECT_FALSE(live(effect));
}

// A velocity set by the owner moves the badge every update (x, then y from +0x38 and z
// from +0x34); the offsets are zeroed every update.
TEST_F(SignedBadge, TheOwnersVelocityMovesTheBadgeAndTheOffsetsAreZeroedEveryFrame) {
  const EffectObject effect = spawn(3, 60);
  const Effect56Data d = record(effect);
  d.velocity_x() = 1.5f;
  d.velocity_y() = -2.0f;
  d.velocity_z() = 0.25f;
  d.number_offset() = 4.0f;
  d.icon_offset() = 6.0f;
  step(4);
  EXPECT_EQ(d.x(), 16.0f);
  EXPECT_EQ(d.y(), 12.0f);
  EXPECT_EQ(d.z(), 31.0f);
  EXPECT_EQ(d.number_offset(), 0.0f);
  EXPECT_EQ(d.icon_offset(), 0.0f);
}

// Kind 2 (mode 2, number 12) after one update: alpha 20, so the translucent pair; the
// badge turned to the camera at twice its size, the icon sized 100/128 across, the plus
// sign and the 2.
TEST_F(SignedBadge, TheInterfacePassDrawsTheBadgeWithItsSignAndLastDigit) {
  const EffectObject effect = spawn(2, 60);
  step(1);
  EXPECT_TRUE(draw_frame().empty()) << "nothing in the world pass";
  cameras(rdram, 0).yaw() = 90.0f;
  const std::vector<gbi::Command> expected = badge(effect, 2, 20, 2, false);
  const Effect56Data d = record(effect);
  d.number_offset() = -2.0f;
  d.icon_offset() = 3.0f;
  EXPECT_EQ(draw_ui(expected.size()), expected);

  const FixedMatrix placed(rdram, matrix_slot(0)), icon(rdram, matrix_slot(1)), number(rdram, matrix_slot(2));
  EXPECT_NEAR(placed.element(0, 0), 0.0f, 1e-3f) << "turned a quarter round";
  EXPECT_NEAR(std::fabs(placed.element(0, 2)), 2.0f, 1e-3f);
  EXPECT_NEAR(placed.element(1, 1), 2.0f, 1e-4f);
  EXPECT_EQ(placed.element(3, 0), 10.0f);
  EXPECT_EQ(placed.element(3, 1), 20.0f);
  EXPECT_EQ(placed.element(3, 2), 30.0f);
  EXPECT_NEAR(icon.element(0, 0), 0.78125f, 1e-4f);
  EXPECT_NEAR(icon.element(1, 1), 1.21875f, 1e-4f);
  EXPECT_EQ(icon.element(3, 1), 3.0f);
  EXPECT_EQ(number.element(0, 0), 1.0f);
  EXPECT_EQ(number.element(3, 1), -2.0f);
}

// The sign and the last decimal digit of the number, and the opaque pair at alpha 255.
TEST_F(SignedBadge, TheSignAndLastDigitFollowTheNumberAndAlpha255DrawsOpaque) {
  const EffectObject effect = spawn(1, 60);
  step(2);  // step 1: the upright mode's first height is 0
  const Effect56Data d = record(effect);
  d.alpha() = 255;
  const struct {
    int32_t number;
    uint32_t digit;
    bool minus;
  } cases[] = {{12, 2, false}, {-7, 7, true},    {0, 0, false},
               {-23, 3, true}, {1009, 9, false}, {std::numeric_limits<int32_t>::min(), 8, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    d.number() = c.number;
    const std::vector<gbi::Command> expected = badge(effect, 1, 255, c.digit, c.minus);
    EXPECT_EQ(draw_ui(expected.size()), expected);
  }
}

// Before the first update and after the 33 steps both sizes are 0, and a step whose size
// is 0 leaves one of them 0: nothing is appended.
TEST_F(SignedBadge, AHiddenBadgeAppendsNothing) {
  const EffectObject effect = spawn(0, 60);
  data::display_list_head(rdram) = testing::kEffectList;
  call::effect_56_appendGfx(rdram, effect);
  EXPECT_TRUE(commands().empty());
  step(1);
  record(effect).height() = 0.0f;
  call::effect_56_appendGfx(rdram, effect);
  EXPECT_TRUE(commands().empty()) << "one size of 0 is enough";
  const EffectObject upright = spawn(1, 60, 1);
  step(1);
  ASSERT_EQ(record(upright).height(), 0.0f) << "the upright mode's step 0";
  call::effect_56_appendGfx(rdram, upright);
  EXPECT_TRUE(commands().empty());
  step(40);
  ASSERT_TRUE(live(effect));
  call::effect_56_appendGfx(rdram, effect);
  EXPECT_TRUE(commands().empty());
}

}  // namespace
}  // namespace signed_badge_test
}  // namespace game
