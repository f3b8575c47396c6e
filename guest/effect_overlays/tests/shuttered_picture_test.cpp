// The shuttered picture (effect 0x6c) spawned through the effect system from its overlay
// on a test cartridge: the part as the entry fills it, the table played forwards while it
// appears, held at rest and played backwards as its life runs out or on the end request,
// and the interface pass: the picture drawn through the library's image service with the
// shutter bars appended by its callback, clamped to the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/shuttered_picture.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace shuttered_picture_test {
namespace {

// The table on this cartridge: step i lifts the picture by 40 - 4 i and closes the bars
// by 11 i across and 250 - 11 i down.
int16_t step_y(int32_t i) { return static_cast<int16_t>(40 - 4 * i); }
uint8_t step_across(int32_t i) { return static_cast<uint8_t>(11 * i); }
uint8_t step_down(int32_t i) { return static_cast<uint8_t>(250 - 11 * i); }

gbi::Command fill(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
  return {0xF6000000 | x1 << 14 | y1 << 2, x0 << 14 | y0 << 2};
}

// The shutter's set-up, before its four bars.
const std::vector<gbi::Command> kShutterSetup = {
    {0xE7000000, 0},      {0xD7000000, 0xFFFFFFFF}, {0xE3000A01, 0},          {0xE3000C00, 0},
    {0xE3000D01, 0},      {0xE3000F00, 0},          {0xE3001001, 0},          {0xE3001201, 0x3000},
    {0xE3001402, 0x0C00}, {0xE200001C, 0x00504340}, {0xFCFFFFFF, 0xFFFDF6FB}, {0xFA000000, 0x183060FF},
};

class ShutteredPicture : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kShutteredPictureEffectId, kShutteredPictureSection.value, 0xE00D8000, call::effect_6c_main.address);
    for (int32_t i = 0; i < kShutteredPictureSteps; ++i) {
      const guest::addr_t at = shuttered_picture_steps.address + 4 * static_cast<uint32_t>(i);
      overlay_word(at, static_cast<uint32_t>(static_cast<uint16_t>(step_y(i))) << 16 | uint32_t{step_across(i)} << 8 |
                           step_down(i));
    }
    // The image: a box style without background or frame images.
    for (uint32_t k = 0; k < 0x38; k += 4)
      overlay_word(kShutteredPictureImage + k, 0);
  }
  EffectObject spawn(int32_t life, float scale = 1.0f) {
    return EffectObject(rdram, effects::spawn_effect_6c(rdram, 0, 106.0f, 144.0f, 7.9f, scale, life));
  }
  Effect6cPart part(EffectObject effect) const { return effect_part<Effect6cPart>(rdram, effect, 0); }
  void expect_step(const Effect6cPart& p, int32_t i) const {
    EXPECT_EQ(p.y_offset(), static_cast<float>(step_y(i))) << "step " << i;
    EXPECT_EQ(p.across(), step_across(i)) << "step " << i;
    EXPECT_EQ(p.down(), step_down(i)) << "step " << i;
  }
  // The interface pass's commands from the effect's opening on (the pass's own set-up
  // comes first).
  std::vector<gbi::Command> draw_ui(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    draw_effects_ui(rdram);
    const std::vector<gbi::Command> all = commands(), open = opening(effect);
    const auto at = std::search(all.begin(), all.end(), open.begin(), open.end());
    EXPECT_NE(at, all.end()) << "the draw's opening";
    return {at, all.end()};
  }
};

TEST_F(ShutteredPicture, TheEntryClosesTheBarsAndHoldsTheScaleForTheUpdate) {
  for (const int32_t life : {0, -5, 40}) {
    SCOPED_TRACE(life);
    const EffectObject effect = spawn(life, 1.5f);
    EXPECT_EQ(effect.effect_id(), kShutteredPictureEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect6cPart p = part(effect);
    EXPECT_EQ(p.kind(), 0);
    EXPECT_EQ(p.x(), 106.0f);
    EXPECT_EQ(p.y(), 144.0f);
    EXPECT_EQ(p.z(), 7.9f);
    EXPECT_EQ(p.life(), life > 0 ? life : 1000);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.scale_asked(), 1.5f);
    EXPECT_EQ(p.scale(), 0.0f);
    for (uint32_t k = 0; k < 3; ++k)
      EXPECT_EQ(p.transform(k), 0.0f);
    EXPECT_EQ(p.x_offset(), 0.0f);
    EXPECT_EQ(p.y_offset(), 0.0f);
    EXPECT_EQ(p.across(), 255);
    EXPECT_EQ(p.down(), 255);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.render_world(), call::effect_6c_render.address);
    EXPECT_EQ(slot.render_ui(), call::effect_6c_render_ui.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(ShutteredPicture, ItAppearsByTheTableRestsOnItsLastStepAndClosesBackwardsOnTheEndRequest) {
  const EffectObject effect = spawn(0, 1.5f);
  const Effect6cPart p = part(effect);
  p.transform(2) = 5.0f;
  p.x_offset() = 3.0f;
  step();
  EXPECT_EQ(p.age(), 1);
  EXPECT_EQ(p.life(), 1000);
  EXPECT_EQ(p.scale(), 1.5f);
  EXPECT_EQ(p.transform(2), 0.0f);
  EXPECT_EQ(p.x_offset(), 0.0f);
  expect_step(p, 0);
  for (int32_t i = 1; i < 23; ++i) {
    step();
    expect_step(p, i);
    EXPECT_EQ(p.age(), i + 1);
  }
  step();
  expect_step(p, 22);
  EXPECT_EQ(p.age(), 24) << "held once past the table";
  step(10);
  expect_step(p, 22);
  EXPECT_EQ(p.age(), 24);

  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(p.life(), 22);
  expect_step(p, 22);
  for (int32_t life = 21; life >= 0; --life) {
    step();
    expect_step(p, life);
  }
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the update after the 23 closing frames ends it";
}

TEST_F(ShutteredPicture, AShortLifeShowsNoStepAboveItsLifeLeft) {
  const EffectObject effect = spawn(5);
  const Effect6cPart p = part(effect);
  step();
  expect_step(p, 4);
  step();
  expect_step(p, 3);
  step(3);
  expect_step(p, 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// The bars inside the picture's edge by 4: across by half the inner width times its
// closure, down by half the inner height times its own.
TEST_F(ShutteredPicture, TheCallbackDrawsTheFourBarsClampedToTheScreen) {
  const EffectObject effect = spawn(0);
  const Effect6cPart p = part(effect);
  const struct {
    uint8_t across, down;
    int32_t left, top, width, height;
    std::vector<gbi::Command> bars;
  } cases[] = {
      // inner (35, 84) to (177, 183): halves 71 and 49; 51 / 255 = 0.2 gives 9.8
      {255,
       51,
       31,
       80,
       150,
       107,
       {fill(35, 84, 106, 183), fill(106, 84, 177, 183), fill(35, 84, 177, 93), fill(35, 173, 177, 183)}},
      // inner (-16, -6) to (376, 286): halves 196 and 146, clamped to 0..319 and 0..239
      {255,
       0,
       -20,
       -10,
       400,
       300,
       {fill(0, 0, 180, 239), fill(180, 0, 319, 239), fill(0, 0, 319, 0), fill(0, 239, 319, 239)}},
      // open across: the side bars have no width but are drawn
      {0,
       255,
       31,
       80,
       150,
       107,
       {fill(35, 84, 35, 183), fill(177, 84, 177, 183), fill(35, 84, 177, 133), fill(35, 134, 177, 183)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.left);
    p.across() = c.across;
    p.down() = c.down;
    data::display_list_head(rdram) = testing::kEffectList;
    call::effect_6c_draw_shutter(rdram, p, c.left, c.top, c.width, c.height);
    std::vector<gbi::Command> expected = kShutterSetup;
    expected.insert(expected.end(), c.bars.begin(), c.bars.end());
    EXPECT_EQ(commands(), expected);
  }
  p.across() = 0;
  p.down() = 0;
  data::display_list_head(rdram) = testing::kEffectList;
  call::effect_6c_draw_shutter(rdram, p, 31, 80, 150, 107);
  EXPECT_TRUE(commands().empty()) << "open bars append nothing, not even the sync";
}

TEST_F(ShutteredPicture, OnlyTheInterfacePassDrawsThePictureWithItsBarsAtItsCorner) {
  const EffectObject effect = spawn(0);
  EXPECT_TRUE(draw_frame().empty()) << "the world render queues nothing";
  step();
  EXPECT_TRUE(draw_frame().empty());
  const Effect6cPart p = part(effect);
  p.y_offset() = -10.5f;  // the corner at (106 - 75, 144 - 10.5 - 53) = (31, 80)
  p.across() = 255;
  p.down() = 51;
  // The update wrote the table's step 0; the draw reads the record as it is now.
  const std::vector<gbi::Command> list = draw_ui(effect);
  ASSERT_GE(list.size(), 3u);
  EXPECT_EQ(list.back(), (gbi::Command{0xE7000000, 0}));
  std::vector<gbi::Command> shutter = kShutterSetup;
  for (const gbi::Command c :
       {fill(35, 84, 106, 183), fill(106, 84, 177, 183), fill(35, 84, 177, 93), fill(35, 173, 177, 183)})
    shutter.push_back(c);
  EXPECT_NE(std::search(list.begin(), list.end(), shutter.begin(), shutter.end()), list.end())
      << "the bars over the picture's rectangle (31, 80, 150, 107)";
  const auto matrices =
      std::count_if(list.begin(), list.end(), [](const gbi::Command& c) { return c.w0 >> 24 == 0xDA; });
  EXPECT_EQ(matrices, 0) << "scale 1 and no turn: the flat picture";
}

// Any scale but 1 or any turn draws the picture transformed (through matrices); a
// negative zero counts as no turn.
TEST_F(ShutteredPicture, TheModeIsFlatOnlyForScaleOneAndNoTurn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float scale, t0, t1, t2;
    bool flat;
  } cases[] = {
      {1.0f, 0.0f, 0.0f, 0.0f, true},   {1.0f, -0.0f, -0.0f, 0.0f, true}, {2.0f, 0.0f, 0.0f, 0.0f, false},
      {1.0f, 0.0f, 10.0f, 0.0f, false}, {1.0f, nan, 0.0f, 0.0f, false},
  };
  const EffectObject effect = spawn(0);
  step();
  const Effect6cPart p = part(effect);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scale + c.t1);
    p.scale() = c.scale;
    p.transform(0) = c.t0;
    p.transform(1) = c.t1;
    p.transform(2) = c.t2;
    const std::vector<gbi::Command> list = draw_ui(effect);
    const auto matrices =
        std::count_if(list.begin(), list.end(), [](const gbi::Command& k) { return k.w0 >> 24 == 0xDA; });
    EXPECT_EQ(matrices == 0, c.flat);
  }
}

}  // namespace
}  // namespace shuttered_picture_test
}  // namespace game
