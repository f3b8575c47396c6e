// The frame-buffer copy (effect 0x3c) spawned through the effect system from its overlay
// on a test cartridge: the kind word, the sequence numbers and the tint, the held and the
// timed life and the end request, kind 0's flickering fade-in, the render pass by kind,
// and the draw: the point's place on the screen, the tint scaled by the alpha, the square
// cut to the screen and each strip's window, copy and rectangle word by word.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/frame_buffer_copy.h"
#include "game_data/effect_spawn.h"
#include "platform/testing/child_process.h"
#include "system_library/frame_buffers.h"

namespace game {
namespace frame_buffer_copy_test {
namespace {

using guest::addr_t;

constexpr double kFlicker = 0.5;  // on this cartridge
constexpr addr_t kOwnerWord = 0x80480000;
constexpr addr_t kFrame = 0x80200000;  // the frame being drawn
constexpr float kX = -120.0f, kY = 189.0f, kZ = 77.0f;
uint32_t setup_list(int32_t kind) { return 0x09000300 + 0x20 * static_cast<uint32_t>(kind); }

struct Geometry {
  int32_t width, height;
  float left, strip_factor;
  int32_t half, strip;
};

class FrameBufferCopy : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kFrameBufferCopyEffectId, kFrameBufferCopySection.value, call::effect_3c_main.address);
    for (int32_t k = 0; k < kFrameBufferCopyKinds; ++k) {
      overlay_word(data::frame_buffer_copy_setup_lists.address + 4 * static_cast<uint32_t>(k), setup_list(k));
      geometry(k, {16, 2, 0.5f, 0.25f, 20, 10});
    }
    const std::vector<uint8_t> tints = {10, 20, 30, 40, 50, 60, 70, 80, 90, 255, 128, 0,
                                        1,  2,  3,  4,  5,  6,  7,  8,  9,  11,  12,  13};
    overlay_bytes(data::frame_buffer_copy_tints.address, tints);
    overlay_double(data::frame_buffer_copy_flicker.address, kFlicker);
    overlay_word(data::frame_buffer_copy_next_sequence.address, 0);
    data::drawn_frame_buffer(rdram) = kFrame;
  }
  void geometry(int32_t kind, const Geometry& g) const {
    const addr_t at = frame_buffer_copy_geometry.address + FrameBufferCopyGeometry::kSize * static_cast<uint32_t>(kind);
    overlay_word(at + 0x00, static_cast<uint32_t>(g.width));
    overlay_word(at + 0x04, static_cast<uint32_t>(g.height));
    overlay_float(at + 0x08, g.left);
    overlay_float(at + 0x0C, g.strip_factor);
    overlay_word(at + 0x10, static_cast<uint32_t>(g.half));
    overlay_word(at + 0x14, static_cast<uint32_t>(g.strip));
  }
  EffectObject spawn(int32_t kind_word) {
    guest::store<uint32_t>(rdram, kOwnerWord, 0);
    effects::spawn_effect_3c(rdram, kind_word, kX, kY, kZ, 1.0f, kOwnerWord);
    return EffectObject(rdram, guest::load<uint32_t>(rdram, kOwnerWord));
  }
  Effect3CData copy(EffectObject effect) const { return effect_part<Effect3CData>(rdram, effect, 0); }
  std::vector<gbi::Command> draw(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_3c_appendGfx(rdram, effect);
    return commands();
  }
};

// The kind is the word's low byte; a word of 256 or more is timed. Each instance takes the
// overlay's next sequence number, 15 wrapping to 0, and a tint drawn from 0 to 7.
TEST_F(FrameBufferCopy, TheEntryTakesTheKindWordTheSequenceAndATint) {
  const struct {
    int32_t word, kind, life, sequence;
  } cases[] = {{0, 0, 100, 14}, {5, 5, 100, 15}, {0x103, 3, 80, 0}, {0x1FF, 0xFF, 80, 1}, {-1, 0xFF, 100, 2}};
  overlay_word(data::frame_buffer_copy_next_sequence.address, 14);  // the overlay comes in with the first spawn
  int32_t draw = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const EffectObject effect = spawn(c.word);
    ASSERT_EQ(effect.address(), spawned().address()) << "the owner's word holds the instance";
    EXPECT_EQ(effect.effect_id(), kFrameBufferCopyEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect3CData d = copy(effect);
    EXPECT_EQ(d.kind(), c.kind);
    EXPECT_EQ(d.life(), c.life);
    EXPECT_EQ(d.age(), 0);
    EXPECT_EQ(d.alpha(), 127);
    EXPECT_EQ(d.x(), kX);
    EXPECT_EQ(d.y(), kY);
    EXPECT_EQ(d.z(), kZ);
    EXPECT_EQ(d.sequence(), c.sequence);
    EXPECT_EQ(d.tint(), testing::scripted_answer(7, static_cast<size_t>(draw++)));
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_3c_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_3c_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
  EXPECT_EQ(testing::rand_asked(), std::vector<int32_t>(5, 7));
  EXPECT_EQ(data::frame_buffer_copy_next_sequence(rdram), 3);
}

// Kind 0 flickers in: 6n + 4 up to update 10, then 64, the odd updates times the
// overlay's factor; from update 15 it is kind 4 at 127. Its life holds at 100.
TEST_F(FrameBufferCopy, KindZeroFlickersInAndGoesOnAsKindFour) {
  const EffectObject effect = spawn(0);
  const Effect3CData d = copy(effect);
  const int32_t alphas[16] = {5, 16, 11, 28, 17, 40, 23, 52, 29, 64, 32, 64, 32, 64, 127, 127};
  for (int32_t n = 1; n <= 16; ++n) {
    step();
    EXPECT_EQ(d.age(), n);
    EXPECT_EQ(d.alpha(), alphas[n - 1]) << n;
    EXPECT_EQ(d.kind(), n >= 15 ? 4 : 0) << n;
    EXPECT_EQ(d.life(), 100);
  }
  const EffectObject other = spawn(2);
  copy(other).alpha() = 300;
  step(3);
  EXPECT_EQ(copy(other).alpha(), 300) << "the other kinds leave the alpha alone";
}

// Held: the request sets 10 and counts it at once, so the 11th update from it ends the
// copy; timed: 80 counted down, the 81st update ends it. No fade either way.
TEST_F(FrameBufferCopy, ItEndsElevenUpdatesAfterTheRequestOrAfterEightyOneWhenTimed) {
  const EffectObject held = spawn(1);
  step(200);
  EXPECT_EQ(copy(held).life(), 100);
  request_end(held);
  step();
  EXPECT_FALSE(end_requested(held));
  EXPECT_EQ(copy(held).life(), 9);
  step(9);
  EXPECT_TRUE(live(held));
  EXPECT_EQ(copy(held).alpha(), 127);
  step();
  EXPECT_FALSE(live(held));

  const EffectObject timed = spawn(0x101);
  step(80);
  EXPECT_EQ(copy(timed).life(), 0);
  EXPECT_TRUE(live(timed));
  step();
  EXPECT_FALSE(live(timed));
}

// Kind 5 is drawn in render mode 1 without a depth offset, every other kind in the facing
// pass 100 behind; both as the executor's sub-lists.
TEST_F(FrameBufferCopy, TheRenderPassDependsOnTheKind) {
  for (const auto& [kind, mode, depth] : {std::tuple{5, 1, 0}, std::tuple{4, 45, -100}, std::tuple{0, 45, -100}}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind);
    const DrawQueueEntry entry = call::effect_3c_render(rdram, effect);
    EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
    EXPECT_EQ(entry.argument(), effect.address());
    EXPECT_EQ(entry.draw_function(), call::effect_3c_appendGfx.address);
    EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {mode, depth, 0}).depth_key());
    fxlib::destroy_instance(rdram, effect);
  }
}

// The strip's twelve commands as their words, for a square of strips `h` high whose left
// edge is `left` (cut to x0) and right edge `right`, at screen row `y`, strip j, with the
// geometry's window terms.
std::vector<gbi::Command> strip_words(const Geometry& g, int32_t j, int32_t y, int32_t left, int32_t x0,
                                      int32_t right) {
  const int32_t h = g.strip;
  const float d = static_cast<float>(j * h) * g.strip_factor;
  const auto t = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(v)); };
  const uint32_t s0 = t(static_cast<float>(left) * g.left);
  const uint32_t s1 = t(static_cast<float>(left) * g.left + static_cast<float>(g.width));
  const uint32_t t0 = t(static_cast<float>(20 * g.height) - d), t1 = t(static_cast<float>(21 * g.height) - d);
  const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
  const uint32_t line = (u(2 * (right - x0)) + 7) >> 3 & 0x1FF;
  return {
      {0xF2000000 | (s0 & 0x3FF) << 14 | (t0 & 0x3FF) << 2, (s1 & 0x3FF) << 14 | (t1 & 0x3FF) << 2},
      {0xFD10013F, kFrame - 0x80000000u + 640 * u(y)},
      {0xF5100100 | line << 9, 0x07020090},
      {0xE6000000, 0},
      {0xF4000000 | (u(4 * x0) & 0xFFF) << 12, 0x07000000 | (u(4 * (right - 1)) & 0xFFF) << 12 | u(4 * (h - 1))},
      {0xE7000000, 0},
      {0xF5100100 | line << 9, 0x01020090},
      {0xF2000000 | (u(4 * x0) & 0xFFF) << 12, 0x01000000 | (u(4 * (right - 1)) & 0xFFF) << 12 | u(4 * (h - 1))},
      {0xE4000000 | (u(4 * right) & 0xFFF) << 12 | u(4 * (y + h)), (u(4 * x0) & 0xFFF) << 12 | u(4 * y)},
      {0xE1000000, (u(x0) & 0x1FF) << 21},
      {0xF1000000, 0x04000400},
      {0xE7000000, 0},
  };
}

// The point at (100, 80) on the screen: a square of 40 from (80, 60) in four strips of 10,
// tinted by entry 3 (255, 128, 0) at the full 127: 254, 127, 0.
TEST_F(FrameBufferCopy, TheDrawCopiesTheSquareRoundThePointStripByStrip) {
  const EffectObject effect = spawn(1);
  ASSERT_EQ(copy(effect).tint(), 3);
  testing::screen_point().x = 100.0f;
  testing::screen_point().y = 80.0f;
  const std::vector<gbi::Command> list = draw(effect);
  ASSERT_EQ(testing::screen_point().points.size(), 1u);
  EXPECT_EQ(testing::screen_point().points[0], (std::array<float, 3>{kX, kY, kZ}));
  EXPECT_EQ(testing::screen_point().words[0], copy(effect).sequence());

  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, setup_list(1)});
  expected.push_back({0xFA000000, 0xFE7F007F});
  const Geometry g{16, 2, 0.5f, 0.25f, 20, 10};
  for (int32_t j = 0; j < 4; ++j) {
    const std::vector<gbi::Command> s = strip_words(g, j, 60 + 10 * j, 80, 80, 120);
    expected.insert(expected.end(), s.begin(), s.end());
  }
  EXPECT_EQ(list, expected);
  // Strip 1 by hand: its window from (40, 37) to (56, 39) texels, its rows from line 70.
  EXPECT_EQ(expected[4 + 12], (gbi::Command{0xF2000000 | 40u << 14 | 37u << 2, 56u << 14 | 39u << 2}));
  EXPECT_EQ(expected[5 + 12], (gbi::Command{0xFD10013F, 0x00200000u + 640 * 70}));
  EXPECT_EQ(expected[6 + 12], (gbi::Command{0xF5101500, 0x07020090}));
}

// The alpha above 127 is drawn as 127; below it the tint scales down.
TEST_F(FrameBufferCopy, TheTintIsScaledByTheAlphaUpTo127) {
  const EffectObject effect = spawn(1);
  const struct {
    int32_t alpha;
    uint32_t prim;
  } cases[] = {{200, 0xFE7F007F}, {127, 0xFE7F007F}, {64, 0x8040007F}, {0, 0x0000007F}};
  for (const auto& c : cases) {
    copy(effect).alpha() = c.alpha;
    EXPECT_EQ(draw(effect)[3], (gbi::Command{0xFA000000, c.prim})) << c.alpha;
  }
}

// Nothing but the opening when the point is not shown (kind 5 ignores that) or lies off the
// 320 x 240 screen.
TEST_F(FrameBufferCopy, APointOffTheScreenDrawsNothing) {
  const struct {
    int32_t kind;
    float x, y;
    int32_t result;
    bool drawn;
  } cases[] = {
      {1, -0.5f, 100.0f, 1, false},  {1, 320.0f, 100.0f, 1, false}, {1, 100.0f, 240.0f, 1, false},
      {1, 100.0f, -1.0f, 1, false},  {1, 0.0f, 0.0f, 1, true},      {1, 319.5f, 239.5f, 1, true},
      {1, 100.0f, 100.0f, 0, false}, {5, 100.0f, 100.0f, 0, true},  {5, 320.0f, 100.0f, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.x << "," << c.y << " " << c.result);
    const EffectObject effect = spawn(c.kind);
    testing::screen_point().x = c.x;
    testing::screen_point().y = c.y;
    testing::screen_point().result = c.result;
    const std::vector<gbi::Command> list = draw(effect);
    EXPECT_EQ(list.size() > 2, c.drawn);
    EXPECT_EQ(std::vector<gbi::Command>(list.begin(), list.begin() + 2), opening(effect));
    fxlib::destroy_instance(rdram, effect);
  }
}

// The square cut to the screen: above it by two strips it starts with the third at row 0;
// by a part of a strip the strip above the screen is left out; the right edge 320 stays,
// 321 becomes 319; the bottom 241 or more becomes 239.
TEST_F(FrameBufferCopy, TheSquareIsCutToTheScreen) {
  const auto rectangles = [](const std::vector<gbi::Command>& list) {
    std::vector<gbi::Command> out;
    for (const gbi::Command& c : list)
      if (c.w0 >> 24 == 0xE4)
        out.push_back(c);
    return out;
  };
  const auto rect = [](int32_t x0, int32_t y, int32_t right, int32_t h) {
    const auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
    return gbi::Command{0xE4000000 | u(4 * right) << 12 | u(4 * (y + h)), u(4 * x0) << 12 | u(4 * y)};
  };
  geometry(3, {16, 2, 0.5f, 0.25f, 25, 10});
  const EffectObject effect = spawn(2), wider = spawn(3);

  testing::screen_point().x = 10.0f;  // left -10, cut to 0
  testing::screen_point().y = 0.0f;   // top -20: strips 2 and 3
  std::vector<gbi::Command> list = draw(effect);
  EXPECT_EQ(rectangles(list), (std::vector<gbi::Command>{rect(0, 0, 30, 10), rect(0, 10, 30, 10)}));
  // The window's left edge follows the square's uncut edge: -10 x 0.5 = -5, as 10 bits.
  EXPECT_EQ(list[4].w0, 0xF2000000 | (static_cast<uint32_t>(-5) & 0x3FF) << 14 | 35u << 2);

  // Half size 25: top -25, strip 2 would start at -5 and is left out.
  list = draw(wider);
  EXPECT_EQ(rectangles(list), (std::vector<gbi::Command>{rect(0, 5, 35, 10), rect(0, 15, 35, 10)}));

  testing::screen_point().x = 300.0f;
  testing::screen_point().y = 100.0f;
  EXPECT_EQ(rectangles(draw(effect)).front(), rect(280, 80, 320, 10));
  testing::screen_point().x = 301.0f;
  EXPECT_EQ(rectangles(draw(effect)).front(), rect(281, 80, 319, 10));
  testing::screen_point().y = 230.0f;  // bottom 250 becomes 239: 29 / 10 = two strips
  EXPECT_EQ(rectangles(draw(effect)), (std::vector<gbi::Command>{rect(281, 210, 319, 10), rect(281, 220, 319, 10)}));
}

// A strip height of 0 reaches the break of the strips' divide.
TEST_F(FrameBufferCopy, AStripHeightOfNothingBreaks) {
  geometry(1, {16, 2, 0.5f, 0.25f, 20, 0});
  const EffectObject effect = spawn(1);
  const auto result = platform::testing::run_in_child([&] { draw(effect); });
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, "Encountered break at original vram 0xE007827C\n");
}

// The empty functions change nothing; the world pass draws the copy after its first update.
TEST_F(FrameBufferCopy, TheEmptyFunctionsChangeNothingAndTheWorldPassDrawsIt) {
  const EffectObject effect = spawn(1);
  const Effect3CData d = copy(effect);
  call::effect_3c_init(rdram, effect);
  call::effect_3c_empty(rdram);
  EXPECT_EQ(d.kind(), 1);
  EXPECT_EQ(d.alpha(), 127);
  EXPECT_EQ(call::effect_3c_empty.address, 0xE0078274u);
  EXPECT_TRUE(draw_frame().empty());
  step();
  size_t rectangles = 0;
  for (const gbi::Command& c : draw_frame())
    rectangles += c.w0 >> 24 == 0xE4 ? 1 : 0;
  EXPECT_EQ(rectangles, 4u);
}

}  // namespace
}  // namespace frame_buffer_copy_test
}  // namespace game
