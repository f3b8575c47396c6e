// The palette modes: the setters, the fade machine's timing, the palette cycle, the
// colour blend and what reaches the sprite renderer.

#include <gtest/gtest.h>

#include <random>

#include "calls/hud_sprites.h"
#include "data/game_states.h"
#include "game_states/npc_palswap.h"
#include "npc_fixture.h"

namespace game::npc_testing {
namespace npc_palswap_test {
namespace {

// Drives the palette modes of one NPC on a hand-made sprite 5, whose colours are computed from the
// palette and colour numbers so that a mixed-up index shows. A test sets the timing first, then
// the mode, and then calls npc_draw_with_palswap once for each draw it wants to simulate; a
// running fade or cycle moves on by one step per call. Results are read back from the NPC's
// palette copies and state fields, and from the renderer calls the base fixture records.
class NpcPalswap : public NpcTest {
 protected:
  static constexpr int32_t kPalettes = 14;

  void SetUp() override {
    NpcTest::SetUp();
    // Sprite 5's data: 14 palettes, two to a group; palette p's colour c is
    // colour_of(p, c).
    const SpriteData data(rdram, alloc(SpriteData::kSize));
    list = alloc(4 * (kPalettes + 1));
    for (int32_t p = 0; p < kPalettes; ++p) {
      const addr_t palette = alloc(32);
      for (int32_t c = 0; c < 16; ++c)
        guest::store<uint16_t>(rdram, palette + 2u * static_cast<uint32_t>(c), colour_of(p, c));
      guest::store<uint32_t>(rdram, list + 4u * static_cast<uint32_t>(p), palette);
    }
    // The end mark takes the extra word of the allocation; the entries before it give the palette
    // count of 14.
    guest::store<uint32_t>(rdram, list + 4 * kPalettes, 0xFFFFFFFF);
    data.palettes() = list;
    data.palettes_per_set() = 2;
    data::npc_sprite_table(rdram, 5) = data.address();
    npc = make_npc();
  }
  // Red is 2p, green 31 - p, blue c and coverage the low bit of p. Palette 3, colour 5 gives red
  // 6, green 28, blue 5, coverage 1, which is 0x370B. With 14 palettes red reaches 26 at most, so
  // no channel wraps.
  static uint16_t colour_of(int32_t p, int32_t c) {
    return static_cast<uint16_t>((((p * 2) & 0x1F) << 11) | (((31 - p) & 0x1F) << 6) | ((c & 0x1F) << 1) | (p & 1));
  }
  uint16_t copy_colour(int32_t copy, int32_t c) { return npc.palette_copy_colour(16 * copy + c); }
  std::vector<RecordedCall> renders() { return calls_to(call::npc_sprite_render.address); }

  addr_t list = 0;
  NpcRecord npc{nullptr, 0};
};

TEST_F(NpcPalswap, TheBlendMovesEachChannelFromAToBAndKeepsBsCoverage) {
  // A is red 31, green 0, blue 31 without coverage; B is green 31 alone with coverage. The two
  // ends of the weight therefore tell every channel apart.
  EXPECT_EQ(npc_blend_rgba5551(rdram, 0xF83E, 0x07C1, 0), 0xF83F) << "weight 0: A's colour, B's coverage bit";
  EXPECT_EQ(npc_blend_rgba5551(rdram, 0xF83E, 0x07C1, 255), 0x07C1);
  std::mt19937 random(31);
  // The fixed seed repeats the same 2000 pairs in each run, so a failure can be reproduced.
  for (int i = 0; i < 2000; ++i) {
    const auto a = static_cast<uint16_t>(random()), b = static_cast<uint16_t>(random());
    const int32_t t = static_cast<int32_t>(random() % 256);
    const uint16_t blended = npc_blend_rgba5551(rdram, a, b, t);
    EXPECT_EQ(blended & 1, b & 1);
    for (const int shift : {11, 6, 1}) {
      const int ca = (a >> shift) & 0x1F, cb = (b >> shift) & 0x1F, c = (blended >> shift) & 0x1F;
      // The exact linear blend, rounded down.
      const double exact = ca + (cb - ca) * (t / 255.0);
      // Together the two bounds demand the floor, for rising and falling channels alike. From 0 to
      // 31 at weight 128 the exact value is 15.56 and from 31 to 0 it is 15.44; both must give 15.
      // The small tolerance absorbs the error of the double.
      ASSERT_LE(c, exact + 1e-9) << a << " " << b << " " << t;
      ASSERT_GT(c, exact - 1.0 - 1e-9) << a << " " << b << " " << t;
    }
  }
}

TEST_F(NpcPalswap, ModeTwoFadesUpHoldsAndFadesDownOverItsOneDuration) {
  npc_set_palswap_timing(rdram, npc, 1, 2, 10, 99);  // A = palette 1, B = palette 2, duration 10
  npc_set_palswap_mode(rdram, npc, kPalswapFade);
  EXPECT_EQ(npc.palswap_previous_mode(), 0);
  struct Step {
    int call;
    int8_t state;
    int32_t t;  // the weight of copy 0, A toward B (or B toward A while fading down)
    bool up;
  };
  // The weight grows by 25.6 a draw and is cut to a whole number: 25 at draw 1, 102 at draw 4, and
  // at draw 10 the clamp turns 256 into 255. The state already reads 2 on the draw that completes
  // the fade.
  std::vector<Step> expected;
  for (int k = 1; k <= 10; ++k)
    expected.push_back({k, static_cast<int8_t>(k < 10 ? 1 : 2), std::min(2560 * k, 25500) / 100, true});
  for (int k = 11; k <= 19; ++k)
    expected.push_back({k, 2, 255, true});
  // The hold entered at draw 10 runs out on draw 20, and that same draw already shows the first
  // step down, so nine draws lie between the fades, not ten.
  for (int k = 20; k <= 29; ++k)
    expected.push_back({k, static_cast<int8_t>(k < 29 ? 3 : 0), std::min(2560 * (k - 19), 25500) / 100, false});
  expected.push_back({30, 1, 25, true});  // no rest: the next fade starts at once
  for (const Step& step : expected) {
    SCOPED_TRACE(step.call);
    npc_draw_with_palswap(rdram, npc, 0, 0);
    EXPECT_EQ(npc.palswap_state(), step.state);
    // Fading down swaps the ends instead of lowering the weight, so 255 then means A is fully
    // back, with A's coverage bit.
    const int32_t from = step.up ? 1 : 2, to = step.up ? 2 : 1;
    for (const int c : {0, 7, 15})
      EXPECT_EQ(copy_colour(0, c), npc_blend_rgba5551(rdram, colour_of(from, c), colour_of(to, c), step.t));
  }
  EXPECT_EQ(npc.palswap_rest_time(), 0);
  EXPECT_EQ(npc.palswap_hold_time(), 10);
  EXPECT_EQ(npc.palswap_fade_down_time(), 10);
  EXPECT_EQ(copy_colour(1, 3), colour_of(1, 3)) << "the other copies keep the restart's colours";
  EXPECT_EQ(renders().size(), 30u);
}

TEST_F(NpcPalswap, ModeThreeWithoutRestOrHoldTurnsAroundInTheSameCall) {
  // The first call gives the two palettes, the rest and the fade up; the second gives the hold and
  // the fade down. Here that is rest 0, up 5, hold 0, down 5.
  npc_set_palswap_timing(rdram, npc, 3, 4, 0, 5);
  npc_set_palswap_timing_2(rdram, npc, 0, 5, 0, 0);
  npc_set_palswap_mode(rdram, npc, kPalswapTimed);
  for (int k = 1; k <= 4; ++k)
    npc_draw_with_palswap(rdram, npc, 0, 0);
  EXPECT_EQ(npc.palswap_state(), 1);
  npc_draw_with_palswap(rdram, npc, 0, 0);
  EXPECT_EQ(npc.palswap_state(), 3) << "the fade up completed, the hold of 0 passed, the fade down began";
  // One step of five has weight 51, and the ends are already swapped to run from palette 4 back to
  // 3.
  EXPECT_EQ(copy_colour(0, 9), npc_blend_rgba5551(rdram, colour_of(4, 9), colour_of(3, 9), 51));
  // Setting the same mode again does not restart the fade.
  npc_set_palswap_mode(rdram, npc, kPalswapTimed);
  EXPECT_EQ(npc.palswap_restart(), 0);
  npc_draw_with_palswap(rdram, npc, 0, 0);
  EXPECT_EQ(npc.palswap_state(), 3);
}

TEST_F(NpcPalswap, ModeFourFadesPalettesZeroAndThreeTogether) {
  npc_set_palswap_timing(rdram, npc, 1, 2, 0, 4);
  npc_set_palswap_timing_2(rdram, npc, 3, 4, 5, 6);
  npc_set_palswap_mode(rdram, npc, kPalswapFadePair);
  npc_draw_with_palswap(rdram, npc, 0, 0);
  npc_draw_with_palswap(rdram, npc, 0, 0);
  for (const int c : {0, 15}) {
    // Two of four draws give 128, since 25600 / 4 * 2 / 100 is 128; halving 255 would give 127.
    EXPECT_EQ(copy_colour(0, c), npc_blend_rgba5551(rdram, colour_of(1, c), colour_of(2, c), 128));
    EXPECT_EQ(copy_colour(3, c), npc_blend_rgba5551(rdram, colour_of(5, c), colour_of(6, c), 128));
  }
  EXPECT_EQ(npc.palette_pointer(3), npc.palette_copy(3));
}

TEST_F(NpcPalswap, TheRendererGetsTheCopiesTheAlphaAndTheTranslucentBit) {
  npc_set_palswap_timing(rdram, npc, 1, 2, 10, 10);
  npc_set_palswap_mode(rdram, npc, kPalswapTimed);
  npc.base_alpha() = 128;
  npc.frame_alpha() = 255;
  npc_draw_with_palswap(rdram, npc, 77, 0x80405000);
  ASSERT_EQ(renders().size(), 1u);
  const RecordedCall call = renders()[0];
  // Two flag bits sit above the instance index, for the palettes handed in and for translucency.
  // The opaque draw in mode 0 further down must have neither.
  EXPECT_EQ(call.word[0], static_cast<uint32_t>(npc.sprite_instance()) | 0xA0000000u);
  EXPECT_EQ(call.arg(1), 77);
  EXPECT_EQ(call.arg(2), 128);
  EXPECT_EQ(call.word[3], npc.palette_pointer(0).address());
  EXPECT_EQ(call.word[4], 0x80405000u);
  for (int i = 0; i < kPalettes; ++i)
    EXPECT_EQ(npc.palette_pointer(i), npc.palette_copy(i));
  EXPECT_EQ(npc.palette_count(), kPalettes);
  // Mode 0: the sprite's own palettes; opaque at full alpha.
  npc.base_alpha() = 255;
  // npc_set_palswap_mode kept no previous mode, so restoring falls back to mode 0.
  npc_restore_palswap_mode(rdram, npc);
  EXPECT_EQ(npc.palswap_mode(), kPalswapPlain);
  npc_draw_with_palswap(rdram, npc, 5, 0);
  ASSERT_EQ(renders().size(), 2u);
  EXPECT_EQ(renders()[1].word[0], static_cast<uint32_t>(npc.sprite_instance()));
  EXPECT_EQ(renders()[1].word[3], 0u);
}

TEST_F(NpcPalswap, ModeBytesOutsideTheModesDrawNothing) {
  // These are the nearest values on either side of the modes 0 to 4; the byte is signed.
  for (const int8_t mode : {int8_t{5}, int8_t{-1}}) {
    npc.palswap_mode() = mode;
    npc_draw_with_palswap(rdram, npc, 0, 0);
  }
  EXPECT_TRUE(renders().empty());
}

TEST_F(NpcPalswap, RestoringReturnsToThePreviousModeAndForgetsIt) {
  npc_set_palswap_mode(rdram, npc, kPalswapCycle);
  npc_draw_with_palswap(rdram, npc, 0, 0);
  // Unlike npc_set_palswap_mode, this setter remembers the mode it replaces.
  npc_set_palswap_mode_2(rdram, npc, kPalswapTimed);
  EXPECT_EQ(npc.palswap_restart(), -1);
  EXPECT_EQ(npc.palswap_previous_mode(), kPalswapCycle);
  npc_restore_palswap_mode(rdram, npc);
  EXPECT_EQ(npc.palswap_mode(), kPalswapCycle);
  EXPECT_EQ(npc.palswap_previous_mode(), 0);
  EXPECT_EQ(npc.palswap_restart(), 1);
  // Cleared by hand so that a restart requested by the second restore would show.
  npc.palswap_restart() = 0;
  npc_restore_palswap_mode(rdram, npc);
  EXPECT_EQ(npc.palswap_mode(), kPalswapPlain);
  EXPECT_EQ(npc.palswap_restart(), 0) << "no previous mode: mode 0 without a restart";
}

TEST_F(NpcPalswap, ThePlainModesSetUpResetsTheExtraOffsets) {
  npc.draw_offset_x2() = 4.0f;
  npc.draw_scale_y() = 3.0f;
  // Starts from another mode, because setting the mode an NPC already has asks for no restart, and
  // the set-up would not run.
  npc.palswap_mode() = 1;
  npc_set_palswap_mode(rdram, npc, kPalswapPlain);
  npc_draw_with_palswap(rdram, npc, 0, 0);
  EXPECT_EQ(npc.draw_offset_x2(), 0.0f);
  EXPECT_EQ(npc.draw_scale_y(), 1.0f);
  EXPECT_EQ(npc.palswap_restart(), 0);
}

TEST_F(NpcPalswap, TheCycleFollowsTheTimetableOfGroups) {
  // {group 0 for 4 / 2 draws}, {group 1 for 2 / 2}, {group 2 for 6 / 2}, end.
  const uint8_t table[] = {0, 4, 1, 2, 2, 6, 0xFF};
  for (size_t i = 0; i < sizeof table; ++i)
    guest::store<uint8_t>(rdram, data::kPaletteCycleTable + static_cast<addr_t>(i), table[i]);
  npc_set_palswap_mode(rdram, npc, kPalswapCycle);
  // The first palette of the group shown at each draw: group 0 shows palettes 0 and 1,
  // group 1 palettes 10 and 11 (5n), group 2 palettes 12 and 13 (6n).
  const int32_t shown[] = {0, 0, 10, 12, 12, 12, 0, 0, 10};
  // One round takes 2 + 1 + 3 = 6 draws, so draws 6 to 8 check that the end byte leads back to the
  // first entry.
  for (size_t k = 0; k < std::size(shown); ++k) {
    SCOPED_TRACE(k);
    npc_draw_with_palswap(rdram, npc, 0, 0);
    EXPECT_EQ(copy_colour(0, 4), colour_of(shown[k], 4));
    EXPECT_EQ(copy_colour(1, 4), colour_of(shown[k] + 1, 4));
  }
  EXPECT_EQ(npc.palettes_per_group(), 2);
  EXPECT_EQ(renders().size(), std::size(shown));
  EXPECT_EQ(renders()[0].word[0] & kSpriteOwnPalettes, kSpriteOwnPalettes);
}

TEST_F(NpcPalswap, AListEntryOfZeroLeavesItsCopyAlone) {
  // A marker in copy 2, colour 5, planted before the first draw fills the copies. The list word
  // cleared next, at byte 8, is the entry for that same palette 2.
  npc.palette_copy_colour(16 * 2 + 5) = 0x1234;
  guest::store<uint32_t>(rdram, list + 8, 0);
  npc_set_palswap_timing(rdram, npc, 0, 1, 10, 10);
  npc_set_palswap_mode(rdram, npc, kPalswapTimed);
  npc_draw_with_palswap(rdram, npc, 0, 0);
  EXPECT_EQ(copy_colour(2, 5), 0x1234);
  EXPECT_EQ(copy_colour(3, 5), colour_of(3, 5));
}

TEST_F(NpcPalswap, AZeroDurationCompletesTheFadeAtOnce) {
  npc_set_palswap_timing(rdram, npc, 1, 2, 3, 0);
  // The hold of 3 keeps the machine in state 2 long enough to be seen; with no hold it would run
  // on within the same draw.
  npc_set_palswap_timing_2(rdram, npc, 3, 0, 0, 0);
  npc_set_palswap_mode(rdram, npc, kPalswapTimed);
  for (int k = 0; k < 4; ++k)
    npc_draw_with_palswap(rdram, npc, 0, 0);  // rest 3
  EXPECT_EQ(npc.palswap_state(), 2);
  EXPECT_EQ(copy_colour(0, 1), colour_of(2, 1));
}

}  // namespace
}  // namespace npc_palswap_test
}  // namespace game::npc_testing
