// The palette dispatcher, the white copies, the tints and twitches and the set
// switching, drawn frame by frame: the renderer's arguments and the colours it is handed,
// against colours and offsets worked out here from the channel rules.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle_actors/palette_adjust.h"
#include "part_fixture.h"

namespace game {
namespace palette_modes_test {
namespace {

using testing::Palette;
using guest::addr_t;
using testing::PartWorld;
using testing::rgb;

// Checks the colours and arguments the sprite renderers receive when a part is drawn through the
// palette dispatcher. SetUp installs 21 palettes, seven sets of three; a test usually enters a
// mode with set_palette_mode, calls draw once per frame and compares the last recorded call with
// colours recomputed from the source palettes by each_channel. Counters, timers and steps live in
// the part's render record and carry over from draw to draw, so the number and order of draws
// matter. Twitch offsets are read from the part itself, and the mode tables are written into guest
// memory by the tests that need them.
uint16_t mode_colour(int32_t palette, int32_t c) {
  // 0 and 31 are the ends of a 5-bit channel; under the +4 of mode 7, 27 just reaches 31 while 31
  // itself needs the clamp. Entry 0 of palette 0 takes channels[0], [3] and [5], so r 0, g 27, b
  // 15.
  const uint32_t channels[] = {0, 1, 26, 27, 31, 15, 16, 30};
  return rgb(channels[static_cast<size_t>(c + palette) % 8], channels[static_cast<size_t>(c + 3) % 8],
             channels[static_cast<size_t>(2 * c + palette + 5) % 8], static_cast<uint32_t>(c) & 1);
}

// Each 5-bit channel through `rule`, placed back with its low 8 bits (spilling upward),
// the alpha bit kept.
template <class Rule>
Palette each_channel(const Palette& p, Rule rule) {
  Palette out{};
  for (int c = 0; c < 16; ++c) {
    const uint32_t r = p[c] >> 11, g = p[c] >> 6 & 31, b = p[c] >> 1 & 31;
    // The parts are joined by OR and cut to 16 bits, so an oversized green runs into red: 38 is
    // 100110 in binary and its top bit lands on bit 11, the lowest of red. Blue starts at bit 1
    // and cannot reach the alpha bit.
    out[c] = static_cast<uint16_t>((rule(r, 0) & 0xFF) << 11 | (rule(g, 1) & 0xFF) << 6 | (rule(b, 2) & 0xFF) << 1 |
                                   (p[c] & 1));
  }
  return out;
}

class PaletteModeTest : public testing::PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    set_palettes(21, mode_colour);
  }
  // Looks at the latest renderer call only. A call that was handed no palette list has no colours,
  // and at() then throws instead of reading past the end.
  Palette drawn(int32_t slot) const { return PartWorld::renders.back().colours.at(static_cast<size_t>(slot)); }
  void write_table(guest::addr_t at, std::initializer_list<int16_t> values) {
    for (const int16_t v : values) {
      guest::store<int16_t>(rdram, at, v);
      at += 2;
    }
  }
  void write_bytes(guest::addr_t at, std::initializer_list<uint8_t> values) {
    for (const uint8_t v : values)
      guest::store<uint8_t>(rdram, at++, v);
  }
};

TEST_F(PaletteModeTest, APartWithoutARenderRecordIsDrawnWithItsOwnPalettesAndOpacity) {
  part().flags() = ActorPartRecord::kNoRender;
  // The translucent rows fit opacity * 120 / 255 truncated, 100 giving 47 and 255 giving 120;
  // without that flag 80 passes through unchanged. The player's rows name sprite 0, the others the
  // part's instance, and the top bit goes with a nonzero alpha.
  const struct {
    int16_t opacity;
    uint32_t flags;
    int32_t npc;
    uint32_t sprite;
    int32_t alpha;
  } cases[] = {
      {255, 0, 1, testing::kSpriteInstance, 0},                                // opaque: no opacity flag, alpha 0
      {100, ActorPartRecord::kTranslucent, 1, 0x80000000u | testing::kSpriteInstance, 47},
      {255, ActorPartRecord::kTranslucent, 0, 0x80000000u, 120},
      {80, 0, 0, 0x80000000u, 80},
  };
  for (const auto& c : cases) {
    part().opacity() = c.opacity;
    part().flags() = ActorPartRecord::kNoRender | c.flags;
    PartWorld::renders.clear();
    draw(c.npc);
    ASSERT_EQ(PartWorld::renders.size(), 1u);
    const testing::RenderCall& call = PartWorld::renders.back();
    EXPECT_EQ(call.player, c.npc == 0);
    EXPECT_EQ(call.sprite, c.sprite) << c.opacity;
    EXPECT_EQ(call.alpha, c.alpha) << c.opacity;
    EXPECT_EQ(call.palettes, 0u);
    EXPECT_EQ(call.yaw, 30);
    EXPECT_EQ(call.matrix, testing::kMatrix);
  }
}

TEST_F(PaletteModeTest, ModesThatDrawNothingStillReturnZero) {
  for (const int8_t mode : {1, 2, 11, 17, 100, -1, -128}) {
    render().palette_mode() = mode;
    PartWorld::renders.clear();
    // Called directly because draw drops the return value, which has to be 0 here even though no
    // renderer runs.
    EXPECT_EQ(call::render_with_adjusted_palettes(rdram, 1, part(), 0, testing::kMatrix, 0), 0) << int{mode};
    EXPECT_TRUE(PartWorld::renders.empty()) << int{mode};
  }
}

TEST_F(PaletteModeTest, ModeZeroDrawsTheOwnPalettesOrTheirWhiteCopies) {
  draw();
  EXPECT_EQ(PartWorld::renders.back().sprite, static_cast<uint32_t>(testing::kSpriteInstance));
  EXPECT_EQ(PartWorld::renders.back().palettes, 0u);
  // With a render record full opacity is handed on as 255, where the path without a record hands
  // 0.
  EXPECT_EQ(PartWorld::renders.back().alpha, 255);
  render().white() = 255;
  for (const int32_t npc : {1, 0}) {
    draw(npc);
    const testing::RenderCall& call = PartWorld::renders.back();
    EXPECT_EQ(call.sprite & 0x20000000u, 0x20000000u);
    EXPECT_EQ(call.palettes, render().white_palettes(0).address());
    for (int32_t i = 0; i < 21; ++i) {
      const Palette own = sprite_palette(i);
      // A white copy raises all three channels to 31 and keeps the alpha bit, hence 0xFFFF for an
      // entry with alpha and 0xFFFE for one without.
      for (int c = 0; c < 16; ++c)
        ASSERT_EQ(call.colours[static_cast<size_t>(i)][c], (own[c] & 1) != 0 ? 0xFFFF : 0xFFFE) << i << " " << c;
    }
  }
}

TEST_F(PaletteModeTest, RestartingModeZeroPutsTheTwitchOffsetsBack) {
  part().draw_offset(0) = 5;
  part().draw_offset(1) = -4;
  part().vertical_scale() = -1;
  draw();
  EXPECT_EQ(part().draw_offset(0), 5) << "no restart yet";
  // Going through another mode makes the next draw a restart of mode zero. Mode 5 is never drawn
  // here, so the zeros below cannot come from its twitch table.
  set_palette_mode(palette_mode::kHalveShiftX);
  set_palette_mode(palette_mode::kNone);
  draw();
  EXPECT_EQ(part().draw_offset(0), 0);
  EXPECT_EQ(part().draw_offset(1), 0);
  EXPECT_EQ(part().vertical_scale(), 1);
}

TEST_F(PaletteModeTest, AnEmptyPaletteListWritesNoBuffer) {
  guest::store<uint32_t>(rdram, testing::kPaletteList, 0xFFFFFFFF);
  PartWorld::palette_list_count = 0;
  render().adjusted_palette(0) = 0x1234;
  render().draw_palettes(0) = 0x5678;
  set_palette_mode(palette_mode::kScaleB);
  draw();
  EXPECT_EQ(render().palette_count(), 0);
  EXPECT_EQ(render().adjusted_palette(0), 0x1234);
  EXPECT_EQ(render().draw_palettes(0), 0x5678u);
}

// Modes 3 and 8 scale each channel by their factors, truncated, without a clamp.
TEST_F(PaletteModeTest, TheScaleModesMultiplyEveryChannelByTheirFactors) {
  // Red, green and blue in that order. 31 * 1.25 = 38.75 shows the truncation to 38, and 38, like
  // 31 * 2 = 62, no longer fits five bits, so the spill into the neighbouring channel is covered
  // too.
  const double a[] = {0.5, 1.25, 2.0}, b[] = {0.75, 0.3, 1.0};
  for (int32_t i = 0; i < 3; ++i) {
    data::palette_scale_a_factors(rdram, i) = a[i];
    data::palette_scale_b_factors(rdram, i) = b[i];
  }
  for (const auto& [mode, factors] : {std::pair{palette_mode::kScaleA, a}, std::pair{palette_mode::kScaleB, b}}) {
    set_palette_mode(mode);
    draw();
    for (int32_t i = 0; i < 21; ++i) {
      const Palette expected = each_channel(sprite_palette(i), [&](uint32_t ch, int k) {
        return static_cast<uint32_t>(std::trunc(ch * factors[k]));
      });
      ASSERT_EQ(drawn(i), expected) << int{mode} << " palette " << i;
    }
  }
}

TEST_F(PaletteModeTest, ModeFiveHalvesTheChannelsAndTwitchesSideways) {
  write_table(data::palette_shift_x_table.address, {3, -3, 2, 255});
  PartWorld::random_result = 5;
  set_palette_mode(palette_mode::kHalveShiftX);
  std::vector<int16_t> offsets;
  for (int frame = 0; frame < 40; ++frame) {
    draw();
    offsets.push_back(part().draw_offset(0));
  }
  EXPECT_EQ(drawn(4), each_channel(sprite_palette(4), [](uint32_t ch, int) { return ch >> 1; }));
  std::vector<int16_t> expected = {3, -3, 2};
  // Resizing to 38 fills indexes 3 to 37, which is 35 zeros, so the table starts over on draw 38
  // and the 40 draws end with 3, -3.
  expected.resize(38, 0);  // the terminator, then a pause of 5 + 30 draws
  expected.insert(expected.end(), {3, -3});
  EXPECT_EQ(offsets, expected);
  // One request only, since the table's end is met once within the 40 draws.
  EXPECT_EQ(PartWorld::random_requests, (std::vector<int32_t>{60}));
}

// The table holds no offset to apply, so its 255 must never show up in draw_offset(1). Seventy
// draws cover two cycles of 31 and part of a third, hence three requests for a random pause.
TEST_F(PaletteModeTest, ATwitchTableThatStartsWithItsEndOnlyReloadsThePause) {
  write_table(data::palette_shift_y_table.address, {255});
  PartWorld::random_result = 0;
  set_palette_mode(palette_mode::kBlinkShiftY);
  for (int frame = 0; frame < 70; ++frame) {
    draw();
    ASSERT_EQ(part().draw_offset(1), 0) << frame;
  }
  EXPECT_EQ(PartWorld::random_requests.size(), 3u) << "every 31 advancing draws";
}

// Mode 7 brightens on the draws where its counter is 10 or 12: the first and third after
// a restart, then two of every thirteen; the other draws show the own palettes.
TEST_F(PaletteModeTest, ModeSevenBlinksBrighterTwoDrawsInThirteen) {
  write_table(data::palette_shift_y_table.address, {1, 2, 255});
  set_palette_mode(palette_mode::kBlinkShiftY);
  std::vector<int> bright;
  for (int frame = 0; frame < 30; ++frame) {
    draw();
    if (PartWorld::renders.back().palettes != 0)
      bright.push_back(frame);
  }
  // The counter runs 10, 11, 12 on draws 0 to 2 and is back at 0 on draw 3, so 10 returns on draw
  // 13 and 12 on draw 15.
  EXPECT_EQ(bright, (std::vector<int>{0, 2, 13, 15, 26, 28}));
  // Ten more draws end on draw 39, three periods of 13 after the first, so the last one is bright.
  for (int frame = 30; frame < 40; ++frame)
    draw();
  ASSERT_NE(PartWorld::renders.back().palettes, 0u) << "counter 10 again";
  for (int32_t i = 0; i < 21; ++i)
    ASSERT_EQ(drawn(i), each_channel(sprite_palette(i), [](uint32_t ch, int) { return ch + 4 >= 32 ? 31 : ch + 4; }))
        << "26, 27 and 31 become 30, 31 and 31";
}

TEST_F(PaletteModeTest, ModeSevenWithoutAdvancingKeepsItsCounter) {
  set_palette_mode(palette_mode::kBlinkShiftY);
  write_table(data::palette_shift_y_table.address, {255});
  for (int frame = 0; frame < 5; ++frame) {
    draw(1, 1);
    ASSERT_NE(PartWorld::renders.back().palettes, 0u) << "counter 10 stays brightened";
  }
  // 13 is one past the last value of the cycle. The wrap to 0 happens even on a draw that does not
  // advance, and at 0 the own palettes are shown.
  render().palette_counter() = 13;
  for (int frame = 0; frame < 3; ++frame) {
    draw(1, 1);
    ASSERT_EQ(PartWorld::renders.back().palettes, 0u);
    ASSERT_EQ(render().palette_counter(), 0);
  }
}

TEST_F(PaletteModeTest, ModeSixShowsSetOneInPlaceOfTheBaseSet) {
  set_palette_mode(palette_mode::kUseSet1);
  draw();
  for (int32_t i = 0; i < 21; ++i)
    ASSERT_EQ(drawn(i), sprite_palette(i < 3 ? 3 + i : i)) << i;
  // With no palettes per set, set 1 has nothing to put over the base set. Passing through mode
  // zero makes mode 6 start afresh under the new count.
  PartWorld::palettes_per_set = 0;
  set_palette_mode(palette_mode::kNone);
  set_palette_mode(palette_mode::kUseSet1);
  draw();
  EXPECT_EQ(drawn(0), sprite_palette(0)) << "no sets: the plain copies";
}

// Mode 9 steps through {selector, duration}: a step lasts duration >> 1 advancing draws;
// selectors 1 and 2 show sets 5 and 6, another keeps the previous step's set.
TEST_F(PaletteModeTest, SequencesStepThroughTheirTables) {
  write_bytes(data::palette_sequence_b_table.address, {0, 4, 1, 5, 2, 2, 7, 2, 0xFF, 9});
  set_palette_mode(palette_mode::kSequenceB);
  // Durations 4, 5, 2 and 2 halve to 2, 2, 1 and 1 draws. Selector 7 keeps set 6 for its draw, and
  // 0xFF leads back to the first step without using up a draw, so draws 6 and 7 show the base set
  // again and draw 8 shows set 5.
  const std::vector<int32_t> sets = {0, 0, 5, 5, 6, 6, 0, 0, 5};
  for (size_t frame = 0; frame < sets.size(); ++frame) {
    draw();
    for (int32_t i = 0; i < 3; ++i)
      ASSERT_EQ(drawn(i), sprite_palette(sets[frame] * 3 + i)) << frame << " " << i;
    ASSERT_EQ(drawn(3), sprite_palette(3)) << "past the first set, the restart's copies";
  }
}

TEST_F(PaletteModeTest, SequenceAShowsSetThreeAndTheScaledBaseSet) {
  data::palette_sequence_a_factor(rdram) = 0.5;
  // A duration of 2 gives one advancing draw, so each plain draw below shows the next step.
  write_bytes(data::palette_sequence_a_table.address, {1, 2, 2, 2, 0, 2, 0xFF, 0});
  set_palette_mode(palette_mode::kSequenceA);
  draw();
  // Selector 1 means set 3 in this sequence, and 3 * 3 + 1 = 10.
  EXPECT_EQ(drawn(1), sprite_palette(10));
  draw();
  EXPECT_EQ(drawn(1), each_channel(sprite_palette(1), [](uint32_t ch, int) { return ch / 2; }));
  draw(1, 1);
  EXPECT_EQ(drawn(1), each_channel(sprite_palette(1), [](uint32_t ch, int) { return ch / 2; }))
      << "a draw that does not advance keeps the step";
  draw();
  EXPECT_EQ(drawn(1), sprite_palette(1));
}

// A duration byte of 0 or 1 holds its step until the 16-bit timer comes round.
TEST_F(PaletteModeTest, AShortDurationHoldsItsStep) {
  write_bytes(data::palette_sequence_c_table.address, {1, 1, 2, 4, 0xFF, 0});
  set_palette_mode(palette_mode::kSequenceC);
  for (int frame = 0; frame < 50; ++frame)
    draw();
  EXPECT_EQ(drawn(0), sprite_palette(15));
  EXPECT_EQ(render().palette_step(), 0);
  // A duration of 1 halves to 0, which the timer leaves downwards, one per draw, so after 50 draws
  // it stands at -50 and the step for selector 2 has not been reached.
  EXPECT_EQ(render().palette_timer(), -50);
}

}  // namespace
}  // namespace palette_modes_test
}  // namespace game
