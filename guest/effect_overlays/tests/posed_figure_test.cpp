// The posed figure (effect 0x4e) spawned through the effect system from its overlay on a
// test cartridge: its part, the life held at 100 until the end request and the 30 frames
// after it, darkening over the last 16, a caller's life below 100 counting down, the
// texture scroll by its step and period and the break on a period of 0, and the draw of
// the figure's pieces with their joints' turns, or of the base alone when it is hidden.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "boot_core/heap.h"
#include "calls/effect_overlays.h"
#include "calls/system_library.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/posed_figure.h"
#include "game_data/effect_spawn.h"
#include "platform/testing/child_process.h"

namespace game {
namespace posed_figure_test {
namespace {

constexpr float kX = 3.0f, kY = 14.0f, kZ = -25.0f;
constexpr guest::addr_t kScratchFloat = 0x80700000, kScratchFixed = 0x80700040;

class PosedFigure : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kPosedFigureEffectId, kPosedFigureSection.value, call::effect_4e_main.address);
  }
  EffectObject spawn() {
    const EffectObject effect(rdram, effects::spawn_effect_4e(rdram, 9, kX, kY, kZ));
    EXPECT_EQ(effect.address(), spawned().address()) << "the entry hands back its instance";
    return effect;
  }
  Effect4EData figure(EffectObject effect) const { return Effect4EData(rdram, effect.data()); }
  std::vector<gbi::Command> draw_alone(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_4e_appendGfx(rdram, effect);
    return commands();
  }
  // The engine's turn by `angle` about the axis, as the fixed-point matrix it converts to.
  std::vector<uint32_t> turn(float angle, float x, float y, float z) {
    call::mtx_f_rotate_axis(rdram, FloatMatrix(rdram, kScratchFloat), angle, x, y, z);
    call::mtx_f_to_fixed(rdram, FloatMatrix(rdram, kScratchFloat), FixedMatrix(rdram, kScratchFixed));
    return words(kScratchFixed);
  }
  std::vector<uint32_t> words(guest::addr_t fixed) const {
    std::vector<uint32_t> out;
    for (guest::addr_t a = fixed; a < fixed + 64; a += 4)
      out.push_back(guest::load<uint32_t>(rdram, a));
    return out;
  }
};

TEST_F(PosedFigure, TheEntryStartsItUnlimitedAndFullyOpen) {
  const EffectObject effect = spawn();
  EXPECT_EQ(effect.effect_id(), kPosedFigureEffectId);
  EXPECT_EQ(effect.part_count(), 1);
  EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), 80u);
  const Effect4EData s = figure(effect);
  EXPECT_EQ(s.first_argument(), 9);
  EXPECT_EQ(s.frames_left(), 100);
  EXPECT_EQ(s.age(), 0);
  EXPECT_EQ(s.x(), kX);
  EXPECT_EQ(s.y(), kY);
  EXPECT_EQ(s.z(), kZ);
  EXPECT_EQ(s.brightness(), 255);
  for (int32_t k = 0; k < kPosedFigureJoints; ++k)
    EXPECT_EQ(s.joint(k), 255);
  EXPECT_EQ(s.scroll(), 0);
  EXPECT_EQ(s.scroll_step(), 64);
  EXPECT_EQ(s.scroll_period(), 15);
  EXPECT_EQ(s.unread(), 0);
  EXPECT_NE(s.figure_switch(), kPosedFigureHidden) << "shown";
  EXPECT_EQ(guest::load<uint32_t>(rdram, effect.data() + 0x40), 0xABABABABu) << "the last word as allocated";
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::effect_4e_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_4e_render.address);
}

// Life 100 stands still; the request makes it 30, the same update lowers it to 29; 29
// more updates bring it to 0, the brightness 16 x life below 16 (240 down to 0), and the
// next ends it. The scroll meanwhile steps 64 every 15th frame.
TEST_F(PosedFigure, ItLivesUntilTheEndRequestThenDarkensAndEnds) {
  const EffectObject effect = spawn();
  const Effect4EData s = figure(effect);
  step(14);
  EXPECT_EQ(s.scroll(), 0);
  step();
  EXPECT_EQ(s.scroll(), 64) << "age 15";
  step(35);
  EXPECT_EQ(s.frames_left(), 100);
  EXPECT_EQ(s.age(), 50);
  EXPECT_EQ(s.scroll(), 192);
  EXPECT_EQ(s.brightness(), 255);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect)) << "taken";
  EXPECT_EQ(s.frames_left(), 29);
  step(13);
  EXPECT_EQ(s.frames_left(), 16);
  EXPECT_EQ(s.brightness(), 255);
  for (int32_t life = 15; life >= 0; --life) {
    step();
    EXPECT_EQ(s.frames_left(), life);
    EXPECT_EQ(s.brightness(), 16 * life);
  }
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// A caller's life below 100 counts down by itself; a request with less than 30 left
// raises it to 30.
TEST_F(PosedFigure, ALifeBelowAHundredCountsAndTheRequestRaisesItToThirty) {
  const EffectObject effect = spawn();
  const Effect4EData s = figure(effect);
  s.frames_left() = 99;
  step(3);
  EXPECT_EQ(s.frames_left(), 96);
  s.frames_left() = 5;
  request_end(effect);
  step();
  EXPECT_EQ(s.frames_left(), 29);
  EXPECT_EQ(s.brightness(), 255);
}

// The scroll from 0 by 64: 64, 128, ..., 1024 (a sum of 1024 stays), then 64 again; a sum
// of 1025 or more is lowered by 1024.
TEST_F(PosedFigure, TheScrollWrapsPast1024) {
  const EffectObject effect = spawn();
  const Effect4EData s = figure(effect);
  s.scroll_period() = 1;
  for (int k = 1; k <= 16; ++k) {
    step();
    EXPECT_EQ(s.scroll(), 64 * k);
  }
  step();
  EXPECT_EQ(s.scroll(), 64);
  const struct {
    int32_t scroll, step, after;
  } cases[] = {{1000, 24, 1024}, {1000, 25, 1}, {1000, 100, 76}, {10, -20, -10}};
  for (const auto& c : cases) {
    s.scroll() = c.scroll;
    s.scroll_step() = c.step;
    step();
    EXPECT_EQ(s.scroll(), c.after) << c.scroll << " + " << c.step;
  }
}

// The remainder by the period breaks on a period of 0, and on -1 with the smallest age.
TEST_F(PosedFigure, APeriodOfZeroBreaks) {
  const EffectObject effect = spawn();
  const Effect4EData s = figure(effect);
  const auto zero = platform::testing::run_in_child([&] {
    s.scroll_period() = 0;
    step();
  });
  EXPECT_EQ(zero.exit_code, 1);
  EXPECT_EQ(zero.out, "Encountered break at original vram 0xE009C1A4\n");
  const auto overflow = platform::testing::run_in_child([&] {
    s.scroll_period() = -1;
    s.age() = INT_MAX;
    step();
  });
  EXPECT_EQ(overflow.exit_code, 1);
  EXPECT_EQ(overflow.out, "Encountered break at original vram 0xE009C1BC\n");
  s.scroll_period() = -1;
  s.age() = 5;
  step();
  EXPECT_EQ(s.scroll(), 64) << "any other age divides by -1 with no remainder";
}

// One frame through the render queue, every joint at 128 (turns of -90 about x, 45 and -45
// about z, 45 about x), the brightness 0x1A0: the billboard loaded, the grey, the combiner,
// the base list, the pieces and the pops.
TEST_F(PosedFigure, OneFrameOfTheFigureDecoded) {
  const EffectObject effect = spawn();
  const Effect4EData s = figure(effect);
  step();
  for (int32_t k = 0; k < kPosedFigureJoints; ++k)
    s.joint(k) = 128;
  s.brightness() = 0x1A0;
  s.scroll() = 0xFC0;
  const gbi::Command tile{0xF2FC0000, 0x000BC03C};  // 0xFC0 to (0xFC0 + 252) & 0xFFF = 0xBC, 16 high
  std::vector<gbi::Command> expected = opening(effect);
  expected.insert(expected.end(), {{0xDA380002, matrix_slot(0)},
                                   {0xFA000000, 0xA0A0A0FF},
                                   {0xFC121803, 0xFFFFFFF8},
                                   {0xDE000000, 0x09007230},
                                   {0xDA380000, 0x090041C8},
                                   {0xDA380001, matrix_slot(1)},
                                   {0xDE000000, 0x09006E28},
                                   {0xDE000000, 0x09001518},
                                   tile,
                                   {0xDE000000, 0x09006DA0},
                                   {0xD8380002, 0x40},
                                   {0xDA380000, 0x09004148},
                                   {0xDA380001, matrix_slot(2)},
                                   {0xDE000000, 0x09006FB0},
                                   {0xD8380002, 0x40},
                                   {0xDA380000, 0x09004188},
                                   {0xDA380001, matrix_slot(3)},
                                   {0xDE000000, 0x09006F20},
                                   {0xD8380002, 0x40},
                                   {0xDE000000, 0x090070E8},
                                   {0xDE000000, 0x09007030},
                                   {0xDE000000, 0x09001518},
                                   tile,
                                   {0xDE000000, 0x09006FD8},
                                   {0xDA380000, 0x09004208},
                                   {0xDA380001, matrix_slot(4)},
                                   {0xDE000000, 0x09006D48},
                                   {0xD8380002, 0x40},
                                   {0xDE000000, 0x09000218},
                                   {0xDE000000, 0x09007090},
                                   {0xD8380002, 0x40},
                                   {0xE7000000, 0}});
  EXPECT_EQ(draw_frame(), expected);
  EXPECT_EQ(words(matrix_slot(1)), turn(-90.0f, 1, 0, 0));
  EXPECT_EQ(words(matrix_slot(2)), turn(45.0f, 0, 0, 1));
  EXPECT_EQ(words(matrix_slot(3)), turn(-45.0f, 0, 0, 1));
  EXPECT_EQ(words(matrix_slot(4)), turn(45.0f, 1, 0, 0));
  const FixedMatrix placed(rdram, matrix_slot(0));
  EXPECT_EQ(placed.element(3, 0), kX);
  EXPECT_EQ(placed.element(3, 1), kY);
  EXPECT_EQ(placed.element(3, 2), kZ);

  const DrawQueueEntry entry = call::effect_4e_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.depth_key(), data::render_mode_depth_base(rdram, 1));
  EXPECT_EQ(entry.draw_function(), call::effect_4e_appendGfx.address);
}

// The joints' turns at the ends of their values and between: 0 and 255 by hand from each
// joint's rule, 200 truncated (200 x 180 / 255 = 141, 200 x 90 / 255 = 70).
TEST_F(PosedFigure, EachJointTurnsByItsOwnRule) {
  const EffectObject effect = spawn();
  const Effect4EData s = figure(effect);
  const struct {
    int32_t value;
    float angles[kPosedFigureJoints];
  } cases[] = {{0, {-180, 90, -90, 90}}, {255, {0, 0, 0, 0}}, {200, {-39, 20, -20, 20}}};
  const float axes[kPosedFigureJoints][3] = {{1, 0, 0}, {0, 0, 1}, {0, 0, 1}, {1, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    for (int32_t k = 0; k < kPosedFigureJoints; ++k)
      s.joint(k) = c.value;
    draw_alone(effect);
    for (uint32_t k = 0; k < kPosedFigureJoints; ++k)
      EXPECT_EQ(words(matrix_slot(1 + k)), turn(c.angles[k], axes[k][0], axes[k][1], axes[k][2])) << k;
  }
}

// Hidden, only the base: pipe sync, segment, matrix, colour, combiner, the base list, the
// pop and the pipe sync.
TEST_F(PosedFigure, AHiddenFigureDrawsOnlyTheBase) {
  const EffectObject effect = spawn();
  const Effect4EData s = figure(effect);
  s.figure_switch() = kPosedFigureHidden;
  std::vector<gbi::Command> expected = opening(effect);
  expected.insert(expected.end(), {{0xDA380002, matrix_slot(0)},
                                   {0xFA000000, 0xFFFFFFFF},
                                   {0xFC121803, 0xFFFFFFF8},
                                   {0xDE000000, 0x09007230},
                                   {0xD8380002, 0x40},
                                   {0xE7000000, 0}});
  EXPECT_EQ(draw_alone(effect), expected);
  s.figure_switch() = 254;
  EXPECT_EQ(draw_alone(effect).size(), 34u) << "any other value shows it";
}

}  // namespace
}  // namespace posed_figure_test
}  // namespace game
