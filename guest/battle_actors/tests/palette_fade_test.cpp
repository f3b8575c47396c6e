// Palette fades drawn frame by frame through the dispatcher: the colours the sprite
// renderer is handed, compared with blends worked out here from the channel rule
// (F (255 - w) + T w) / 255 with T's alpha bit, at the weights the fade steps reach.

#include <gtest/gtest.h>

#include <vector>

#include "battle_actors/palette_adjust.h"
#include "part_fixture.h"

namespace game {
namespace palette_fade_test {
namespace {

using testing::Palette;
using guest::addr_t;
using testing::PartWorld;
using testing::rgb;

uint16_t fade_colour(int32_t palette, int32_t c) {
  return rgb(static_cast<uint32_t>(palette * 5 + c) % 32, static_cast<uint32_t>(palette * 11 + 2 * c) % 32,
             static_cast<uint32_t>(31 - palette - c) & 31, static_cast<uint32_t>(palette + c) & 1);
}

uint16_t model_blend(uint16_t from, uint16_t to, int w) {
  uint16_t out = to & 1;
  for (const int shift : {11, 6, 1}) {
    const int f = from >> shift & 31, t = to >> shift & 31;
    out = static_cast<uint16_t>(out | ((f * (255 - w) + t * w) / 255) << shift);
  }
  return out;
}
Palette model_blend(const Palette& from, const Palette& to, int w) {
  Palette out{};
  for (int c = 0; c < 16; ++c)
    out[c] = model_blend(from[c], to[c], w);
  return out;
}

class PaletteFadeTest : public testing::PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    set_palettes(9, fade_colour);
  }
  // The colours of palette slot `slot` at the last draw.
  Palette drawn(int32_t slot) const {
    EXPECT_FALSE(PartWorld::renders.empty());
    return PartWorld::renders.back().colours.at(static_cast<size_t>(slot));
  }
  void set_cycle(int16_t a, int16_t b, std::initializer_list<int16_t> durations) {
    render().palette_params(kPaletteParamA) = a;
    render().palette_params(kPaletteParamB) = b;
    int32_t phase = 0;
    for (const int16_t d : durations)
      render().palette_params(kPaletteParamPhase0 + phase++) = d;
  }
};

// Mode 12 on an NPC sprite of three palettes a set: ten draws of the base set, ten
// blends toward set 2, then set 2; the palettes past the first set keep their copies.
TEST_F(PaletteFadeTest, TheBaseSetFadesIntoSetTwoAfterTenDraws) {
  const std::vector<int> weights = {25, 51, 76, 102, 128, 153, 179, 204, 230, 255};
  set_palette_mode(palette_mode::kFadeBaseToSet2);
  for (int frame = 0; frame < 24; ++frame) {
    draw();
    const int w = frame < 10 ? 0 : frame < 20 ? weights[static_cast<size_t>(frame - 10)] : 255;
    for (int32_t i = 0; i < 3; ++i) {
      const Palette expected = frame < 10 ? sprite_palette(i) : model_blend(sprite_palette(i), sprite_palette(6 + i), w);
      ASSERT_EQ(drawn(i), expected) << "frame " << frame << " palette " << i;
    }
    for (int32_t i = 3; i < 9; ++i)
      ASSERT_EQ(drawn(i), sprite_palette(i)) << "frame " << frame << " palette " << i;
    const testing::RenderCall& call = PartWorld::renders.back();
    EXPECT_EQ(call.sprite, 0x20000000u | testing::kSpriteInstance);
    EXPECT_EQ(call.palettes, render().draw_palettes(0).address());
    EXPECT_EQ(call.alpha, 255);
  }
  EXPECT_EQ(render().palette_step(), 1) << "the fade ends in its second phase";
}

TEST_F(PaletteFadeTest, SetOneFadesIntoSetTwoWithTheAlphaBitsOfSetTwo) {
  set_palette_mode(palette_mode::kFadeSet1ToSet2);
  for (int frame = 0; frame < 10; ++frame) {
    draw();
    ASSERT_EQ(drawn(1), sprite_palette(4)) << frame;
  }
  draw();
  EXPECT_EQ(drawn(1), model_blend(sprite_palette(4), sprite_palette(7), 25));
}

// The player sprite takes six palettes a set, four in a special-mode battle.
TEST_F(PaletteFadeTest, ThePlayerSpriteTakesSixPalettesASetOrFourInASpecialModeBattle) {
  set_palettes(18, fade_colour);
  for (const bool special : {false, true}) {
    battle_record(rdram).flags2() = special ? BattleRecord::kSpecialMode : 0;
    set_palette_mode(palette_mode::kNone);
    set_palette_mode(palette_mode::kFadeBaseToSet2);
    for (int frame = 0; frame < 20; ++frame)
      draw(0);
    const int32_t n = special ? 4 : 6;
    EXPECT_TRUE(PartWorld::renders.back().player);
    EXPECT_EQ(drawn(0), sprite_palette(2 * n)) << special;
    EXPECT_EQ(drawn(n - 1), sprite_palette(3 * n - 1)) << special;
    EXPECT_EQ(drawn(n), sprite_palette(n)) << "the next set keeps its copy";
  }
}

// A player sprite whose list ends after its base set: the fade toward set 2 finds set 2
// missing and keeps the base colours, and never takes the words after the list's end
// (here an instruction word, no address of guest memory) for palettes.
TEST_F(PaletteFadeTest, APlayerListWithoutSetTwoKeepsItsBaseSetInTheFade) {
  set_palettes(6, fade_colour);
  for (uint32_t i = 7; i < 18; ++i)
    guest::store<uint32_t>(rdram, testing::kPaletteList + 4 * i, 0x24002002);
  set_palette_mode(palette_mode::kFadeBaseToSet2);
  for (int frame = 0; frame < 20; ++frame)
    draw(0);
  for (int32_t i = 0; i < 6; ++i)
    EXPECT_EQ(drawn(i), sprite_palette(i)) << "palette " << i;
}

// A draw that does not advance shows the current weight (0 during the delay: the
// starting colours with set 2's alpha bits) and never moves the timer.
TEST_F(PaletteFadeTest, NonAdvancingDrawsHoldTheFade) {
  set_palette_mode(palette_mode::kFadeBaseToSet2);
  for (int frame = 0; frame < 5; ++frame)
    draw(1, 1);
  EXPECT_EQ(drawn(0), model_blend(sprite_palette(0), sprite_palette(6), 0));
  EXPECT_EQ(render().palette_timer(), 10);
  for (int frame = 0; frame < 10; ++frame)
    draw();
  draw(1, 1);
  EXPECT_EQ(drawn(2), model_blend(sprite_palette(2), sprite_palette(8), 0)) << "the delay still runs";
  draw();
  EXPECT_EQ(drawn(2), model_blend(sprite_palette(2), sprite_palette(8), 25));
}

// Mode 15 with durations of one: hold, fade to B, hold B, fade back, each complete in a
// draw; only slot 0 changes.
TEST_F(PaletteFadeTest, TheTimedPairCyclesSlotZeroBetweenTwoPalettes) {
  set_cycle(3, 5, {1, 1, 1, 1});
  set_palette_mode(palette_mode::kCyclePairTimed);
  const Palette a = sprite_palette(3), b = sprite_palette(5);
  const std::vector<Palette> expected = {sprite_palette(0), model_blend(a, b, 255), model_blend(b, a, 255),
                                         model_blend(b, a, 255), model_blend(a, b, 255), model_blend(b, a, 255)};
  for (size_t frame = 0; frame < expected.size(); ++frame) {
    draw();
    ASSERT_EQ(drawn(0), expected[frame]) << frame;
    ASSERT_EQ(drawn(1), sprite_palette(1)) << frame;
  }
}

// Mode 14 moves its one duration into the other three phases and holds phase 0 for none.
TEST_F(PaletteFadeTest, ThePairWithOneDurationFadesOverItAndHoldsForIt) {
  set_cycle(3, 5, {2});
  set_palette_mode(palette_mode::kCyclePair);
  const Palette a = sprite_palette(3), b = sprite_palette(5);
  const std::vector<Palette> expected = {model_blend(a, b, 128), model_blend(a, b, 255), model_blend(a, b, 255),
                                         model_blend(b, a, 128), model_blend(b, a, 255), model_blend(a, b, 128)};
  for (size_t frame = 0; frame < expected.size(); ++frame) {
    draw();
    ASSERT_EQ(drawn(0), expected[frame]) << frame;
  }
  EXPECT_EQ(render().palette_params(kPaletteParamPhase0), 0);
  EXPECT_EQ(render().palette_params(kPaletteParamPhase0 + 3), 2);
}

// A fade over three draws steps by 25600 / 3 and reaches full weight on the third.
TEST_F(PaletteFadeTest, AStepThatOvershootsIsLimitedToFullWeight) {
  set_cycle(3, 5, {0, 3, 9, 9});
  set_palette_mode(palette_mode::kCyclePairTimed);
  const Palette a = sprite_palette(3), b = sprite_palette(5);
  for (const int w : {85, 170, 255}) {
    draw();
    ASSERT_EQ(drawn(0), model_blend(a, b, w)) << w;
  }
  EXPECT_EQ(render().palette_counter(), 25500);
  EXPECT_EQ(render().palette_step(), 2);
}

// Mode 16 fades the first set from set A toward set B in both fades.
TEST_F(PaletteFadeTest, TheSetPairFadesTowardSetBInBothFades) {
  set_cycle(0, 1, {1, 2, 1, 2});
  set_palette_mode(palette_mode::kCycleSetPair);
  const std::vector<int> weights = {-1, 128, 255, 128, 255};
  for (size_t frame = 0; frame < weights.size(); ++frame) {
    draw();
    for (int32_t i = 0; i < 3; ++i) {
      const Palette expected =
          weights[frame] < 0 ? sprite_palette(i) : model_blend(sprite_palette(i), sprite_palette(3 + i), weights[frame]);
      ASSERT_EQ(drawn(i), expected) << frame << " " << i;
    }
  }
}

// A fade with no duration completes at once rather than dividing by zero; a cycle whose
// palettes are missing keeps its buffer instead of reading address 0.
TEST_F(PaletteFadeTest, AZeroDurationAndMissingPalettesAreHarmless) {
  set_cycle(3, 5, {0, 0, 0, 0});
  set_palette_mode(palette_mode::kCyclePairTimed);
  draw();
  EXPECT_EQ(drawn(0), model_blend(sprite_palette(5), sprite_palette(3), 255)) << "both fades complete in the draw";
  EXPECT_EQ(render().palette_step(), 0);
  set_palettes(9, fade_colour, {5});
  set_palette_mode(palette_mode::kNone);
  set_palette_mode(palette_mode::kCyclePairTimed);
  draw();
  EXPECT_EQ(drawn(0), sprite_palette(0)) << "the restart's copy stays";
}

}  // namespace
}  // namespace palette_fade_test
}  // namespace game
