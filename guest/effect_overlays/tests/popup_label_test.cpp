// The pop-up label (effect 0x48) spawned through the effect system from its overlay at
// its own cartridge range: the world and screen layouts by kind, the opening scale
// sequence and its rest, the second stage a stage request starts, the braking drift, the
// end, and the interface pass drawing it: the world label turned to the camera, the
// screen image as a rectangle clipped at the screen's edges, nothing in the world pass.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/effect_library.h"
#include "effect_overlays/popup_label.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace popup_label_test {
namespace {

// The overlay's data on this cartridge.
constexpr uint32_t kFirstLists[5] = {0x09000100, 0x09000110, 0x09000120, 0x09000130, 0x09000140};
constexpr uint32_t kSecondLists[5] = {0x09000200, 0x09000210, 0x09000220, 0x09000230, 0x09000240};
const std::vector<uint8_t> kOpening = {2, 4, 8, 12, 14, 13, 12, 10};
const std::vector<uint8_t> kSecond = {12, 16, 20, 18, 16, 14, 11};
constexpr double kOpeningScale = 0.125, kSecondScale = 0.0625, kLastBraking = 0.5, kScreenBraking = 0.875,
                 kScreenLastBraking = 0.25;

class PopupLabel : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kPopupLabelEffectId, kPopupLabelSection.value, call::effect_48_main.address);
    for (uint32_t v = 0; v < 5; ++v) {
      overlay_word(data::popup_label_first_lists.address + 4 * v, kFirstLists[v]);
      overlay_word(data::popup_label_second_lists.address + 4 * v, kSecondLists[v]);
    }
    overlay_bytes(data::popup_label_opening_scales.address, kOpening);
    overlay_bytes(data::popup_label_second_scales.address, kSecond);
    std::vector<uint8_t> rows;
    for (uint8_t k = 0; k < 36; ++k)
      rows.push_back(static_cast<uint8_t>(0x11 * (k % 6 + 1) + k / 6));
    overlay_bytes(data::popup_label_screen_colours.address, rows);
    overlay_double(data::popup_label_opening_scale.address, kOpeningScale);
    overlay_double(data::popup_label_second_scale.address, kSecondScale);
    overlay_double(data::popup_label_last_braking.address, kLastBraking);
    overlay_double(data::popup_label_screen_braking.address, kScreenBraking);
    overlay_double(data::popup_label_screen_last_braking.address, kScreenLastBraking);
  }
  EffectObject spawn(int32_t kind, float speed, int32_t duration, int32_t index = 0) {
    const guest::addr_t v0 = effects::spawn_effect_48(rdram, kind, 10.0f, 20.0f, 30.0f, speed, duration);
    const EffectObject effect(rdram, data::effect_instances(rdram, index));
    EXPECT_EQ(v0, effect.address()) << "the instance comes back in v0";
    return effect;
  }
  Effect48Data label(EffectObject effect) const { return effect_part<Effect48Data>(rdram, effect, 0); }
  // One interface pass from an empty list: the commands after the pass's own set-up.
  std::vector<gbi::Command> draw_ui(size_t ours) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    draw_effects_ui(rdram);
    const std::vector<gbi::Command> list = commands();
    EXPECT_GE(list.size(), ours);
    return {list.end() - static_cast<std::ptrdiff_t>(std::min(ours, list.size())), list.end()};
  }
};

TEST_F(PopupLabel, TheEntryPlacesWorldKindsAtThePointAndScreenKindsAtTheLeftEdge) {
  const struct {
    int32_t kind, duration;
    int32_t variant, time_left;
    bool screen;
  } cases[] = {{0, 90, 0, 90, false}, {3, 0, 3, 100, false}, {4, -5, 4, 100, false},
               {5, 30, 0, 30, true},  {7, 1, 2, 1, true},    {-1, 2, -1, 2, false}};
  int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 12.0f, c.duration, index++);
    EXPECT_EQ(effect.effect_id(), kPopupLabelEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect48Data l = label(effect);
    EXPECT_EQ(l.kind(), c.kind);
    EXPECT_EQ(l.variant(), c.variant);
    EXPECT_EQ(l.alpha(), 255);
    EXPECT_EQ(l.time_left(), c.time_left);
    EXPECT_EQ(l.phase(), 0);
    EXPECT_EQ(l.stage_request(), 0);
    EXPECT_EQ(l.visible(), 1);
    if (c.screen) {
      EXPECT_EQ(l.x(), -100.0f);
      EXPECT_EQ(l.y(), 40.0f);
      EXPECT_EQ(l.z(), 0.0f);
      EXPECT_EQ(l.velocity_x(), 115.0f);
      EXPECT_EQ(l.velocity_y(), 0.0f);
    } else {
      EXPECT_EQ(l.x(), 10.0f);
      EXPECT_EQ(l.y(), 20.0f);
      EXPECT_EQ(l.z(), 30.0f);
      EXPECT_EQ(l.velocity_x(), -sin_deg(30.0f) * 12.0f * 2.0f);
      EXPECT_EQ(l.velocity_y(), cos_deg(30.0f) * 12.0f * 2.0f);
    }
  }
  const EffectCodeSlot slot(rdram, EffectObject(rdram, data::effect_instances(rdram, 0)).code_slot());
  EXPECT_EQ(slot.update(), call::effect_48_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_48_render.address);
  EXPECT_EQ(slot.render_ui(), call::effect_48_render_ui.address);
}

// Duration 20: the scale steps through the opening bytes on phases 1 to 8 and the phase
// rests at 9; the drift brakes by 0.75 while 6 or more frames are left, not at 5, by the
// last factor below; the 21st update hides and ends the label.
TEST_F(PopupLabel, AWorldLabelSwellsInRestsAndDriftsToAStop) {
  const EffectObject effect = spawn(1, 12.0f, 20);
  const Effect48Data l = label(effect);
  float x = l.x(), y = l.y(), vx = l.velocity_x(), vy = l.velocity_y(), scale = 0.0f;
  for (int32_t update = 1; update <= 20; ++update) {
    SCOPED_TRACE(update);
    step(1);
    ASSERT_TRUE(live(effect));
    const int32_t left = 20 - update;
    EXPECT_EQ(l.time_left(), left);
    EXPECT_EQ(l.phase(), update < 9 ? update : 9);
    if (update <= 8)
      scale = static_cast<float>(kOpening[static_cast<size_t>(update - 1)] * kOpeningScale);
    EXPECT_EQ(l.scale(), scale);
    if (left != 5) {
      const double f = left >= 6 ? 0.75 : kLastBraking;
      vx = static_cast<float>(vx * f);
      vy = static_cast<float>(vy * f);
    }
    x += vx;
    y += vy;
    EXPECT_EQ(l.velocity_x(), vx);
    EXPECT_EQ(l.velocity_y(), vy);
    EXPECT_EQ(l.x(), x);
    EXPECT_EQ(l.y(), y);
    EXPECT_EQ(l.z(), 30.0f);
  }
  step(1);
  EXPECT_FALSE(live(effect));
}

// A stage request restarts the phase at 100 with the next label (at most the third);
// phases 101 to 107 step through the second bytes and the phase rests at 108.
TEST_F(PopupLabel, AStageRequestRunsTheSecondSequenceWithTheNextLabel) {
  const EffectObject effect = spawn(1, 0.0f, 0);
  const Effect48Data l = label(effect);
  step(12);
  EXPECT_EQ(l.phase(), 9);
  l.stage_request() = 1;
  step(1);
  EXPECT_EQ(l.stage_request(), 0);
  EXPECT_EQ(l.phase(), 100);
  EXPECT_EQ(l.variant(), 2);
  const float rested = static_cast<float>(kOpening[7] * kOpeningScale);
  EXPECT_EQ(l.scale(), rested);
  for (int32_t k = 0; k < 7; ++k) {
    step(1);
    EXPECT_EQ(l.phase(), 101 + k);
    EXPECT_EQ(l.scale(), static_cast<float>(kSecond[static_cast<size_t>(k)] * kSecondScale)) << k;
  }
  step(1);
  EXPECT_EQ(l.phase(), 108);
  step(5);
  EXPECT_EQ(l.phase(), 108);
  EXPECT_EQ(l.scale(), static_cast<float>(kSecond[6] * kSecondScale));
  l.stage_request() = 1;
  step(1);
  EXPECT_EQ(l.variant(), 2) << "the third label is the last";
  EXPECT_EQ(l.time_left(), 100) << "an endless label never counts down";

  l.phase() = 1000;
  step(1);
  EXPECT_EQ(l.phase(), 1000) << "the phase stops at 1000";
}

// A screen label counts its phase on and brakes by its own factors; its owner ends it by
// lowering the time left.
TEST_F(PopupLabel, AScreenLabelSlidesInBrakingAndEndsWhenItsOwnerLowersItsTime) {
  const EffectObject effect = spawn(6, 12.0f, 0);
  const Effect48Data l = label(effect);
  float x = -100.0f, vx = 115.0f;
  for (int32_t update = 1; update <= 12; ++update) {
    step(1);
    vx = static_cast<float>(vx * kScreenBraking);
    x += vx;
    EXPECT_EQ(l.x(), x) << update;
    EXPECT_EQ(l.y(), 40.0f);
    EXPECT_EQ(l.phase(), update);
  }
  l.time_left() = 6;
  step(1);  // 5 left: no braking
  EXPECT_EQ(l.velocity_x(), vx);
  step(1);  // 4 left
  EXPECT_EQ(l.velocity_x(), static_cast<float>(vx * kScreenLastBraking));
  l.stage_request() = 1;
  step(1);
  EXPECT_EQ(l.phase(), 100);
  l.time_left() = 0;
  step(1);
  EXPECT_FALSE(live(effect));
}

// The world pass queues nothing; the interface pass draws the world label loaded at its
// point, turned to the camera and scaled across and up, at the phase's depth.
TEST_F(PopupLabel, TheInterfacePassDrawsAWorldLabelTurnedToTheCamera) {
  const EffectObject effect = spawn(2, 0.0f, 0);
  step(3);
  EXPECT_TRUE(draw_frame().empty()) << "nothing in the world pass";
  const Effect48Data l = label(effect);
  l.alpha() = 0x180;  // the low byte
  cameras(rdram, 0).yaw() = 90.0f;
  const std::vector<gbi::Command> expected = {
      {0xE7000000, 0},
      {0xDB060024, EffectCodeSlot(rdram, effect.code_slot()).graphics() - 0x80000000u},
      {0xE2001D00, 0x00000004},
      {0xEE000000, 197u << 16},
      {0xDA380002, matrix_slot(0)},
      {0xFA000000, 0xFFFFFF80},
      {0xDE000000, 0x090015A8},
      {0xDE000000, kFirstLists[2]},
      {0xDE000000, kSecondLists[2]},
      {0xD8380002, 0x40},
      {0xE7000000, 0},
      {0xE2001D00, 0},
      {0xE7000000, 0},
  };
  EXPECT_EQ(draw_ui(expected.size()), expected);
  const FixedMatrix m(rdram, matrix_slot(0));
  const float s = static_cast<float>(kOpening[2] * kOpeningScale);
  EXPECT_NEAR(m.element(0, 0), 0.0f, 1e-3f) << "turned a quarter round";
  EXPECT_NEAR(m.element(0, 2), s, 1e-3f) << "scaled across";
  EXPECT_NEAR(m.element(1, 1), s, 1e-4f) << "and up";
  EXPECT_NEAR(m.element(2, 0), -1.0f, 1e-3f) << "not in depth";
  EXPECT_EQ(m.element(3, 0), 10.0f);
  EXPECT_EQ(m.element(3, 1), 20.0f);
  EXPECT_EQ(m.element(3, 2), 30.0f);

  l.phase() = 250;
  EXPECT_EQ(draw_ui(expected.size())[3], gbi::Command({0xEE000000, 0})) << "the depth stops at 0";
  l.visible() = 0;
  EXPECT_EQ(draw_ui(0).size(), 0u);
  data::display_list_head(rdram) = testing::kEffectList;
  call::effect_48_appendGfx(rdram, effect);
  EXPECT_TRUE(commands().empty()) << "a hidden label appends nothing";
}

// The screen label's rectangle: corners in quarter pixels, nothing left of or above the
// edges, the texture coordinate moved on by the part cut off (4 x the quarters left of
// the edge across, t from 0x400 less them down).
TEST_F(PopupLabel, TheInterfacePassDrawsAScreenLabelClippedAtTheScreensEdges) {
  const EffectObject effect = spawn(7, 0.0f, 0);
  step(1);
  const Effect48Data l = label(effect);
  const struct {
    float x, y;
    uint32_t w0, w1, st;
  } cases[] = {
      {-100.0f, 40.0f, 0xE4000000 | 112u << 12 | 416u, 160u, 1600u << 16 | 0x400u},
      {10.0f, -8.0f, 0xE4000000 | 552u << 12 | 224u, 40u << 12, 0x380u},
      {-200.0f, -70.0f, 0xE4000000, 0, 3200u << 16 | ((0x400u - 1120u) & 0xFFFF)},
      {0.0f, 0.0f, 0xE4000000 | 512u << 12 | 256u, 0, 0x400u},
      {100.5f, 2.25f, 0xE4000000 | 914u << 12 | 265u, 402u << 12 | 9u, 0x400u},
  };
  // Row 2 (kind 7): primitive bytes 0x13, 0x24, 0x35, environment 0x46, 0x57, 0x68.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << " " << c.y);
    l.x() = c.x;
    l.y() = c.y;
    const std::vector<gbi::Command> expected = {
        {0xE7000000, 0},
        {0xDB060024, EffectCodeSlot(rdram, effect.code_slot()).graphics() - 0x80000000u},
        {0xE2001D00, 0x00000004},
        {0xEE000000, 199u << 16},
        {0xFA000000, 0x132435FF},
        {0xFB000000, 0x46576800},
        {0xDE000000, 0x09001500},
        {0xDE000000, kFirstLists[2]},
        {c.w0, c.w1},
        {0xE1000000, c.st},
        {0xF1000000, 0x0200FE00},
        {0xE7000000, 0},
        {0xE2001D00, 0},
        {0xE7000000, 0},
    };
    EXPECT_EQ(draw_ui(expected.size()), expected);
  }
}

// A kind without a row takes the last: a screen kind past the colour table draws in the
// last row's colours (row 5: 0x16, 0x27, 0x38 and 0x49, 0x5A, 0x6B), and a negative
// kind's label (its remainder, negative) calls the last label's lists.
TEST_F(PopupLabel, AKindWithoutARowDrawsWithTheLastRow) {
  const struct {
    int32_t kind;
    std::vector<gbi::Command> drawn;
  } cases[] = {
      {kPopupLabelKinds,
       {{0xFA000000, 0x162738FF}, {0xFB000000, 0x495A6B00}, {0xDE000000, kFirstLists[kPopupLabelKinds % 5]}}},
      {100000, {{0xFA000000, 0x162738FF}, {0xFB000000, 0x495A6B00}, {0xDE000000, kFirstLists[0]}}},
      {-3, {{0xFA000000, 0xFFFFFFFF}, {0xDE000000, kFirstLists[4]}, {0xDE000000, kSecondLists[4]}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 0.0f, 0);
    step(1);
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_48_appendGfx(rdram, effect);
    std::vector<gbi::Command> drawn;
    for (const gbi::Command& command : commands()) {
      const uint32_t op = command.w0 >> 24;
      if (op == 0xFA || op == 0xFB || (op == 0xDE && (command.w1 & 0xFFFFF000) == 0x09000000))
        drawn.push_back(command);
    }
    EXPECT_EQ(drawn, c.drawn);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Two labels append their commands one after the other in one interface pass.
TEST_F(PopupLabel, TwoLabelsDrawOneAfterTheOtherInOnePass) {
  const EffectObject first = spawn(0, 0.0f, 0, 0);
  const EffectObject second = spawn(4, 0.0f, 0, 1);
  step(1);
  const std::vector<gbi::Command> list = draw_ui(26);
  EXPECT_EQ(list[1].w1, EffectCodeSlot(rdram, first.code_slot()).graphics() - 0x80000000u);
  EXPECT_EQ(list[7], gbi::Command({0xDE000000, kFirstLists[0]}));
  EXPECT_EQ(list[14].w1, EffectCodeSlot(rdram, second.code_slot()).graphics() - 0x80000000u);
  EXPECT_EQ(list[13 + 7], gbi::Command({0xDE000000, kFirstLists[4]}));
  EXPECT_EQ(list[13 + 4], gbi::Command({0xDA380002, matrix_slot(1)}));
}

}  // namespace
}  // namespace popup_label_test
}  // namespace game
