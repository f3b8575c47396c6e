// The trailing screen patch (effect 0x51) spawned through the effect system from its
// overlay on a test cartridge: the record as the entry sets it, the fades, the held life
// and the end request, the point the update follows, and the draw: the probe of the
// point, the patch's colours and strips at the screen place it answers, the trail of the
// three frames before and the patch's edges on the screen.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/trailing_screen_patch.h"
#include "game_data/effect_spawn.h"
#include "system_library/frame_buffers.h"

namespace game {
namespace trailing_screen_patch_test {
namespace {

constexpr guest::addr_t kFrameBuffer = 0x80200000;
constexpr uint32_t kKindList[3] = {0x09000100, 0x09000200, 0x09000300};
constexpr int32_t kStrengths[4] = {100, 75, 50, 25};
// Kind 0's look: a 64 by 2 window, factors 0.5 and 0.25, half size 16, strips of 8 rows.
struct Look {
  int32_t w, h;
  float s, t;
  int32_t r, d;
};
constexpr Look kLooks[3] = {{64, 2, 0.5f, 0.25f, 16, 8}, {32, 4, 1.0f, 0.5f, 8, 4}, {16, 1, 0.0f, 1.0f, 4, 0}};

// One strip's commands, word by word: the tile-0 window, then twice the load of
// the picture's rows and the rectangle.
std::vector<uint32_t> strip_words(const Look& k, int32_t left, int32_t x0, int32_t right, int32_t y, int32_t strip) {
  const int32_t o = k.d * strip;
  const int32_t uls = static_cast<int32_t>(static_cast<float>(left) * k.s);
  const int32_t ult = static_cast<int32_t>(static_cast<float>(20 * k.h) - static_cast<float>(o) * k.t);
  const int32_t lrs = static_cast<int32_t>(static_cast<float>(left) * k.s + static_cast<float>(k.w));
  const int32_t lrt = static_cast<int32_t>(static_cast<float>(21 * k.h) - static_cast<float>(o) * k.t);
  const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
  std::vector<uint32_t> w = {0xF2000000 | (u(uls * 4) & 0xFFF) << 12 | (u(ult) & 0x3FF) << 2,
                             (u(lrs * 4) & 0xFFF) << 12 | (u(lrt) & 0x3FF) << 2};
  const uint32_t line = (((u(right - x0) * 2 + 7) >> 3) & 0x1FF) << 9;
  const uint32_t load = ((u(right * 4 - 4) & 0xFFF) << 12) | (u(k.d * 4 - 4) & 0xFFF);
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<uint32_t> words = {0xFD10013F,
                                         kFrameBuffer - 0x80000000u + 640 * u(y),
                                         0xF5100100 | line,
                                         0x07020090,
                                         0xE6000000,
                                         0,
                                         0xF4000000 | (u(x0 * 4) & 0xFFF) << 12,
                                         0x07000000 | load,
                                         0xE7000000,
                                         0,
                                         0xF5100100 | line,
                                         0x01020090,
                                         0xF2000000 | (u(x0 * 4) & 0xFFF) << 12,
                                         0x01000000 | load,
                                         0xE4000000 | (u(right * 4) & 0xFFF) << 12 | (u(y + k.d) & 0x3FF) << 2,
                                         (u(x0 * 4) & 0xFFF) << 12 | (u(y * 4) & 0xFFF),
                                         0xE1000000,
                                         (u(x0) & 0x1FF) << 21,
                                         0xF1000000,
                                         0x04000400,
                                         0xE7000000,
                                         0};
    w.insert(w.end(), words.begin(), words.end());
  }
  return w;
}

class TrailingScreenPatch : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kTrailingScreenPatchEffectId, kTrailingScreenPatchSection.value, call::effect_51_main.address);
    for (int32_t k = 0; k < 3; ++k) {
      const guest::addr_t row = effect_51_looks.address + 24 * static_cast<uint32_t>(k);
      overlay_word(data::effect_51_kind_lists.address + 4 * static_cast<uint32_t>(k), kKindList[k]);
      overlay_word(row, static_cast<uint32_t>(kLooks[k].w));
      overlay_word(row + 4, static_cast<uint32_t>(kLooks[k].h));
      overlay_float(row + 8, kLooks[k].s);
      overlay_float(row + 12, kLooks[k].t);
      overlay_word(row + 16, static_cast<uint32_t>(kLooks[k].r));
      overlay_word(row + 20, static_cast<uint32_t>(kLooks[k].d));
    }
    for (int32_t j = 0; j < 4; ++j)
      overlay_word(data::effect_51_trail_strengths.address + 4 * static_cast<uint32_t>(j),
                   static_cast<uint32_t>(kStrengths[j]));
    data::drawn_frame_buffer(rdram) = kFrameBuffer;
  }
  EffectObject spawn(int32_t kind, int32_t life) {
    return EffectObject(rdram, effects::spawn_effect_51(rdram, kind, 10.0f, 20.0f, 30.0f, 5, life));
  }
  Effect51Data patch(EffectObject effect) const { return effect_part<Effect51Data>(rdram, effect, 0); }
  std::vector<uint32_t> draw_words() {
    draw_frame();
    return list_words();
  }
  std::vector<uint32_t> opening_words(EffectObject effect, int32_t kind) const {
    std::vector<uint32_t> w;
    for (const gbi::Command& c : opening(effect)) {
      w.push_back(c.w0);
      w.push_back(c.w1);
    }
    w.push_back(0xDE000000);
    w.push_back(kKindList[kind]);
    return w;
  }
};

TEST_F(TrailingScreenPatch, TheEntrySetsTheRecord) {
  const struct {
    int32_t kind, life, stored;
  } cases[] = {{0, -1, 1000}, {2, -40, 1000}, {1, 0, 0}, {0, 30, 30}, {1, 1000, 1000}};
  bool first = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    const EffectObject effect = spawn(c.kind, c.life);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kTrailingScreenPatchEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect51Data p = patch(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), 10.0f);
    EXPECT_EQ(p.y(), 20.0f);
    EXPECT_EQ(p.z(), 30.0f);
    EXPECT_EQ(p.offset_x(), 0.0f);
    EXPECT_EQ(p.offset_y(), 0.0f);
    EXPECT_EQ(p.offset_z(), 0.0f);
    for (int32_t j = 1; j < 4; ++j)
      EXPECT_EQ(p.trail_shown(j), 0.0f) << j;
    EXPECT_EQ(p.alpha(), 127);
    EXPECT_EQ(p.life(), c.stored);
    EXPECT_EQ(p.age(), 0);
    for (int32_t k = 0; k < 3; ++k)
      EXPECT_EQ(p.tint(k), 255) << k;
    if (first) {
      EXPECT_EQ(std::bit_cast<uint32_t>(p.trail_x(0).get()), 0xABABABABu) << "slot 0 waits for the update";
      first = false;
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_51_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_51_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Life 20: the alpha rises 7, 15, 23, 31, then the fade-out (8 x life) wins from life 15
// on, down to 0 at the 20th update; the 21st ends the instance.
TEST_F(TrailingScreenPatch, ItFadesInAndOutAndEndsAfterItsLife) {
  const EffectObject effect = spawn(0, 20);
  const Effect51Data p = patch(effect);
  for (int32_t n = 1; n <= 20; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(p.age(), n);
    EXPECT_EQ(p.life(), 20 - n);
    EXPECT_EQ(p.alpha(), n <= 4 ? 8 * n - 1 : 8 * (20 - n));
  }
  step();
  EXPECT_FALSE(live(effect));
  // A life of 10: age 1 and life 9 at the first update, the fade-in's 7 then the fade-out's 72.
  const EffectObject short_lived = spawn(0, 10);
  step();
  EXPECT_EQ(patch(short_lived).alpha(), 72);
}

// A held patch keeps 127 after the fade-in and its life of 1000; the end request gives
// 30, lowered in the same update; the point follows the base and the offset every frame.
TEST_F(TrailingScreenPatch, AHeldPatchFollowsItsPointUntilTheEndRequest) {
  const EffectObject effect = spawn(0, -1);
  const Effect51Data p = patch(effect);
  step(20);
  EXPECT_EQ(p.alpha(), 127);
  EXPECT_EQ(p.life(), 1000);
  EXPECT_EQ(p.trail_x(0), 10.0f);
  EXPECT_EQ(p.trail_y(0), 20.0f);
  EXPECT_EQ(p.trail_shown(0), 30.0f);
  p.offset_x() = 1.5f;
  p.offset_y() = -2.0f;
  p.y() = 40.0f;
  p.offset_z() = 0.25f;
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(p.life(), 29);
  EXPECT_EQ(p.trail_x(0), 11.5f);
  EXPECT_EQ(p.trail_y(0), 38.0f);
  EXPECT_EQ(p.trail_shown(0), 30.25f);
  step(14);
  EXPECT_EQ(p.alpha(), 120);
  step(15);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(p.alpha(), 0);
  step();
  EXPECT_FALSE(live(effect));
}

// The first frame: the probe gets the point and -1; at (160.5, 100.25) with alpha 100 and
// strength 100 the colours are 19 a channel and 81 in the environment; the patch's 32
// rows from (144, 84) to (176, 116) are four strips of eight. The slots before have not
// been filled yet. The frame after, slot 1 draws the kept place with strength 75.
TEST_F(TrailingScreenPatch, TheDrawProbesThePointAndDrawsThePatchAndItsTrail) {
  const EffectObject effect = spawn(0, -1);
  step();
  const Effect51Data p = patch(effect);
  p.alpha() = 100;
  testing::screen_point() = {160.5f, 100.25f, 1};
  std::vector<uint32_t> expected = opening_words(effect, 0);
  const std::vector<uint32_t> colours = {0xFA000000, 0x131313FF, 0xFB000000, 0x51515100};
  expected.insert(expected.end(), colours.begin(), colours.end());
  for (int32_t strip = 0; strip < 4; ++strip) {
    const std::vector<uint32_t> s = strip_words(kLooks[0], 144, 144, 176, 84 + 8 * strip, strip);
    expected.insert(expected.end(), s.begin(), s.end());
  }
  const std::vector<uint32_t> words = draw_words();
  EXPECT_EQ(words, expected);
  EXPECT_EQ(testing::screen_point().points, (std::vector<std::array<float, 3>>{{10.0f, 20.0f, 30.0f}}));
  EXPECT_EQ(testing::screen_point().words, std::vector<int32_t>{-1});
  // The first strip as words: the window (72, 40)-(136, 42), the 144..175 columns of row 84.
  ASSERT_GE(words.size(), 54u);
  EXPECT_EQ(words[10], 0xF21200A0u);
  EXPECT_EQ(words[11], 0x002200A8u);
  EXPECT_EQ(words[13], kFrameBuffer - 0x80000000u + 640 * 84);
  EXPECT_EQ(words[14], 0xF5101100u);
  EXPECT_EQ(words[18], 0xF4240000u);
  EXPECT_EQ(words[19], 0x072BC01Cu);
  EXPECT_EQ(words[26], 0xE42C0170u);
  EXPECT_EQ(words[27], 0x00240150u);
  EXPECT_EQ(words[29], 144u << 21);
  EXPECT_EQ(p.trail_x(1), 160.5f);
  EXPECT_EQ(p.trail_y(1), 100.25f);
  EXPECT_EQ(p.trail_shown(1), 1.0f);
  EXPECT_EQ(p.trail_shown(2), 0.0f);

  // The point now hides; slot 1 draws at the kept place: strength 75, colours 10 and 69.
  testing::screen_point() = {160.5f, 100.25f, 0};
  step();
  p.alpha() = 100;
  expected = opening_words(effect, 0);
  const std::vector<uint32_t> weaker = {0xFA000000, 0x0A0A0AFF, 0xFB000000, 0x45454500};
  expected.insert(expected.end(), weaker.begin(), weaker.end());
  for (int32_t strip = 0; strip < 4; ++strip) {
    const std::vector<uint32_t> s = strip_words(kLooks[0], 144, 144, 176, 84 + 8 * strip, strip);
    expected.insert(expected.end(), s.begin(), s.end());
  }
  EXPECT_EQ(draw_words(), expected);
  EXPECT_EQ(p.trail_shown(1), 0.0f) << "the hidden point travels down the trail";
  EXPECT_EQ(p.trail_shown(2), 1.0f);
  EXPECT_EQ(p.trail_x(2), 160.5f);
}

// A hidden point draws nothing, and neither does any trail slot after it.
TEST_F(TrailingScreenPatch, AHiddenPointLeavesNoTrail) {
  const EffectObject effect = spawn(1, -1);
  step();
  testing::screen_point() = {100.0f, 100.0f, 0};
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(draw_words(), opening_words(effect, 1));
  }
  // Off the screen counts as hidden too.
  for (const auto& [x, y] : {std::pair{-0.5f, 10.0f}, std::pair{320.0f, 10.0f}, std::pair{10.0f, 240.0f}}) {
    testing::screen_point() = {x, y, 1};
    EXPECT_EQ(draw_words(), opening_words(effect, 1)) << x << " " << y;
  }
}

// The patch's edges: one over the top-left corner starts at column 0 and at the first
// whole strip below the top; a right edge of 320 stays, one past it becomes 319; one
// reaching row 240 exactly stops before its last strip; alpha 0 still draws, black with
// an environment of 32.
TEST_F(TrailingScreenPatch, APatchOverTheScreensEdgesKeepsToIt) {
  const EffectObject effect = spawn(0, -1);
  step();
  const Effect51Data p = patch(effect);
  const struct {
    float x, y;
    int32_t left, x0, right, top, first, strips;
  } cases[] = {
      {10.0f, 5.0f, -6, 0, 26, -11, 1, 3},        // rows -11..21: strips from -3, 5, 13
      {304.0f, 100.0f, 288, 288, 320, 84, 0, 4},  // right edge 320 exactly
      {305.0f, 100.0f, 289, 289, 319, 84, 0, 4},  // 321 becomes 319
      {100.0f, 224.0f, 84, 84, 116, 208, 0, 3},   // rows 208..240: the strip at 232 would reach 240
      {100.0f, 230.0f, 84, 84, 116, 214, 0, 3},   // bottom 246 becomes 239: (239 - 214) / 8 strips
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << " " << c.y);
    p.alpha() = 0;
    for (int32_t j = 1; j < 4; ++j)
      p.trail_shown(j) = 0.0f;
    testing::screen_point() = {c.x, c.y, 1};
    std::vector<uint32_t> expected = opening_words(effect, 0);
    const std::vector<uint32_t> colours = {0xFA000000, 0x000000FF, 0xFB000000, 0x20202000};
    expected.insert(expected.end(), colours.begin(), colours.end());
    for (int32_t k = 0; k < c.strips; ++k) {
      const int32_t strip = c.first + k;
      const std::vector<uint32_t> s = strip_words(kLooks[0], c.left, c.x0, c.right, c.top + 8 * strip, strip);
      expected.insert(expected.end(), s.begin(), s.end());
    }
    EXPECT_EQ(draw_words(), expected);
  }
}

// A kind whose strips have no height draws its colours and no strips.
TEST_F(TrailingScreenPatch, StripsOfNoHeightDrawNoPatch) {
  const EffectObject effect = spawn(2, -1);
  step();
  patch(effect).alpha() = 127;
  testing::screen_point() = {100.0f, 100.0f, 1};
  std::vector<uint32_t> expected = opening_words(effect, 2);
  const std::vector<uint32_t> colours = {0xFA000000, 0x1F1F1FFF, 0xFB000000, 0x5F5F5F00};
  expected.insert(expected.end(), colours.begin(), colours.end());
  EXPECT_EQ(draw_words(), expected);
}

TEST_F(TrailingScreenPatch, ARenderQueuesItsDrawMarkedForTheMirror) {
  const EffectObject effect = spawn(0, 10);
  const DrawQueueEntry entry = call::effect_51_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_51_appendGfx.address);
}

}  // namespace
}  // namespace trailing_screen_patch_test
}  // namespace game
