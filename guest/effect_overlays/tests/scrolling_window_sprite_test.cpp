// The scrolling window sprite (effect 0x6e) spawned through the effect system from its
// overlay on a test cartridge: the part as the entry fills it with its random window
// start, the fades, the window's scroll and wrap, the end by life and by request, and the
// draw: the sprite rolled, scaled and turned to the camera, its colours, its kind's lists
// and the window's tile size.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/scrolling_window_sprite.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace scrolling_window_sprite_test {
namespace {

// Runs the sprite's update and draw frame by frame and compares its part, queue entry and display
// list with values worked out by hand. The fixture first places the overlay and writes the list
// and matrix addresses that the draw commands must name, so it has to run before a spawn. Tests
// then step the effect, or write its fields directly to reach a case that plain stepping would not
// give. The display-list test calls the draw routine itself, while the last test goes through the
// whole world pass.
constexpr uint32_t kLists[2] = {0x09000500, 0x09000600}, kSetupLists[2] = {0x09000100, 0x09000200};
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;
// Only this address is compared in the draw's second matrix command; no matrix is written at it
// here.
constexpr guest::addr_t kFacing = 0x80170000;

class ScrollingWindowSprite : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kScrollingWindowSpriteEffectId, kScrollingWindowSpriteSection.value, 0xE00DC000,
                  call::effect_6e_main.address);
    // One word for each kind, 4 bytes apart, so kind 1 has to pick the second entry of both
    // tables.
    for (uint32_t k = 0; k < 2; ++k) {
      overlay_word(data::scrolling_window_sprite_lists.address + 4 * k, kLists[k]);
      overlay_word(data::scrolling_window_sprite_setup_lists.address + 4 * k, kSetupLists[k]);
    }
    cameras(rdram, 0).billboard_matrix() = kFacing;
  }
  // The spawn routine's typed form takes the roll as its word.
  EffectObject spawn(int32_t kind, int32_t life, float roll = 30.0f, float speed = -2.0f) {
    // The bits are passed, not the value: converting 30.0f to an integer would give 30, which read
    // back as a float is almost 0.
    return EffectObject(
        rdram, effects::spawn_effect_6e(rdram, kind, kX, kY, kZ, std::bit_cast<int32_t>(roll), speed, 0.6f, life));
  }
  // The part reads and writes guest memory, so one obtained before a step shows the values after
  // it.
  Effect6ePart part(EffectObject effect) const { return effect_part<Effect6ePart>(rdram, effect, 0); }
};

TEST_F(ScrollingWindowSprite, TheEntryFillsThePartAndStartsTheWindowAtRandom) {
  const EffectObject effect = spawn(1, 0);
  EXPECT_EQ(effect.effect_id(), kScrollingWindowSpriteEffectId);
  EXPECT_EQ(effect.part_count(), 1);
  const Effect6ePart p = part(effect);
  EXPECT_EQ(p.kind(), 1);
  EXPECT_EQ(p.x(), kX);
  EXPECT_EQ(p.y(), kY);
  EXPECT_EQ(p.z(), kZ);
  EXPECT_EQ(p.life(), 1000);
  EXPECT_EQ(p.age(), 0);
  EXPECT_EQ(p.prim_rgb(0), 255);
  EXPECT_EQ(p.prim_rgb(1), 255);
  EXPECT_EQ(p.prim_rgb(2), 150);
  EXPECT_EQ(p.alpha(), 0);
  const int32_t env[4] = {215, 210, 10, 255};
  for (uint32_t c = 0; c < 4; ++c)
    EXPECT_EQ(p.env_rgba(c), env[c]);
  // The draws in order, s first: 32 / 2, then 16 / 2 + 1.
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{32, 16}));
  EXPECT_EQ(p.scroll_s(), 16.0f);
  EXPECT_EQ(p.scroll_t(), 9.0f);
  // The spawn's one speed goes to s; t starts at rest.
  EXPECT_EQ(p.speed_s(), -2.0f);
  EXPECT_EQ(p.speed_t(), 0.0f);
  EXPECT_EQ(p.roll(), 30.0f);
  EXPECT_EQ(p.scale(), 0.6f);
  // A life of 12 is kept, where 0 became 1000. This spawn makes random draws of its own, so it
  // comes after the check of the draws asked for.
  EXPECT_EQ(part(spawn(0, 12)).life(), 12);
}

TEST_F(ScrollingWindowSprite, ItFadesInOverSixteenFramesHoldsAndFadesOutOverItsLastSixteen) {
  const EffectObject effect = spawn(0, 40);
  const Effect6ePart p = part(effect);
  for (int32_t age = 1; age <= 15; ++age) {
    step();
    EXPECT_EQ(p.alpha(), age * 16 + 15) << age;
  }
  // The last frame at full alpha: from life 15 on the alpha is 16 x life, so 240 next and 0 at
  // life 0, with the instance still live.
  step(9);  // age 24, life 16
  EXPECT_EQ(p.alpha(), 255);
  step();
  EXPECT_EQ(p.life(), 15);
  EXPECT_EQ(p.alpha(), 240);
  step(15);
  EXPECT_EQ(p.alpha(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the 41st update ends it";
}

// The fade-in wins while both would apply: at age 1 the life is 9, yet the alpha is 16 + 15 = 31.
// At age 10 it is 175, so the sprite ends without having faded out.
TEST_F(ScrollingWindowSprite, AShortLifeFadesInOverItsFadeOut) {
  const EffectObject effect = spawn(0, 10);
  const Effect6ePart p = part(effect);
  step();
  EXPECT_EQ(p.alpha(), 31) << "not 9 x 16";
  step(9);
  EXPECT_EQ(p.life(), 0);
  EXPECT_EQ(p.alpha(), 175);
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(ScrollingWindowSprite, AHeldSpriteEndsSixteenFramesAfterTheRequest) {
  const EffectObject effect = spawn(0, 0);
  step(30);
  // A spawn life of 0 holds: 30 updates have not counted it down from 1000.
  EXPECT_EQ(part(effect).life(), 1000);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  // 240 is 16 x 15, so the first update after the request already leaves a life of 15. Fifteen
  // more bring it to 0, and the one after that ends the sprite.
  EXPECT_EQ(part(effect).alpha(), 240);
  step(15);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// One subtraction of 256 when the sum reaches it, then one addition when below 0.
TEST_F(ScrollingWindowSprite, TheWindowScrollsAndWrapsOnceAt256) {
  const EffectObject effect = spawn(0, 0);
  const Effect6ePart p = part(effect);
  // The last two cases show that a single turn may not be enough: 500 + 20 - 256 stays at 264, and
  // -10 - 250 + 256 stays at -4.
  const struct {
    float at, speed, want;
  } cases[] = {
      {250.0f, 10.0f, 4.0f}, {255.0f, 1.0f, 0.0f},    {1.0f, -2.0f, 255.0f},    {16.0f, -2.0f, 14.0f},
      {0.0f, 0.0f, 0.0f},    {500.0f, 20.0f, 264.0f}, {-10.0f, -250.0f, -4.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at);
    p.scroll_s() = c.at;
    p.speed_s() = c.speed;
    // The same case goes to t, whose speed is 0 from the spawn, so both axes are held to one rule.
    p.scroll_t() = c.at;
    p.speed_t() = c.speed;
    step();
    EXPECT_EQ(p.scroll_s(), c.want);
    EXPECT_EQ(p.scroll_t(), c.want);
  }
}

TEST_F(ScrollingWindowSprite, ARenderQueuesItsDrawWithoutTheMirrorMark) {
  const EffectObject effect = spawn(0, 0);
  const DrawQueueEntry entry = call::effect_6e_render(rdram, effect);
  EXPECT_EQ(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_6e_appendGfx.address);
  // The key is compared with that of a draw queued with known settings, not with a fixed number.
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// The window's corners in quarter texels: (4 s, 4 t) truncated, and 31 by 15 texels on;
// 12 bits each.
TEST_F(ScrollingWindowSprite, TheDrawRollsScalesAndFacesTheSpriteAndSetsItsWindow) {
  // In the first case 4 x 10.3 gives 41 and 41 + 124 = 165. An s of -1 gives -4, kept as 0xFFC,
  // and its far corner is 120; 1023 gives 4092, also 0xFFC, and 4216 wraps to the same 120.
  const struct {
    int32_t kind;
    float s, t;
    uint32_t w0, w1;
  } cases[] = {
      {1, 10.3f, 3.75f, 0xF2000000 | 41 << 12 | 15, 165 << 12 | 75},
      {0, -1.0f, 0.0f, 0xF2000000 | 0xFFC << 12 | 0, 120 << 12 | 60},
      {0, 1023.0f, 0.5f, 0xF2000000 | 0xFFC << 12 | 2, 120 << 12 | 62},
  };
  const EffectObject effect = spawn(0, 0, 90.0f);
  const Effect6ePart p = part(effect);
  p.scale() = 2.0f;
  // Values above 255 show that the colour commands keep the low byte: 0x1C8 goes out as C8 and
  // 0x112 as 12.
  p.alpha() = 0x1C8;
  p.prim_rgb(0) = 0x112;
  p.env_rgba(3) = 0x80;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.s);
    p.kind() = c.kind;
    p.scroll_s() = c.s;
    p.scroll_t() = c.t;
    // Each case starts again at the head of the list and at matrix slot 0, or the expected
    // commands and slot address would not match.
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_6e_appendGfx(rdram, effect);
    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDA380002, matrix_slot(0)});
    // This multiplies the current matrix without a push, so the single pop at the end undoes both
    // matrix commands.
    expected.push_back({0xDA380001, kFacing});
    expected.push_back({0xFA000000, 0x12FF96C8});
    expected.push_back({0xFB000000, 0xD7D20A80});
    expected.push_back({0xDE000000, kSetupLists[c.kind]});
    expected.push_back({c.w0, c.w1});
    expected.push_back({0xDE000000, kLists[c.kind]});
    expected.push_back({0xD8380002, 0x40});
    EXPECT_EQ(commands(), expected);
  }
  // Scaled by 2, rolled a quarter turn about z, at the point.
  const FixedMatrix m(rdram, matrix_slot(0));
  // The quarter turn takes the x row to +y and the y row to -x, each with length 2.
  EXPECT_NEAR(m.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(m.element(0, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(m.element(1, 0), -2.0f, 1e-3f);
  EXPECT_NEAR(m.element(2, 2), 2.0f, 1e-3f);
  EXPECT_EQ(m.element(3, 0), kX);
  EXPECT_EQ(m.element(3, 1), kY);
  EXPECT_EQ(m.element(3, 2), kZ);
}

TEST_F(ScrollingWindowSprite, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(1, 0);
  // The alpha is still 0 here; the first update makes it 31.
  EXPECT_TRUE(draw_frame().empty());
  step();
  size_t lists = 0;
  // Only the list of kind 1 is counted, since the frame holds other commands too.
  for (const gbi::Command& c : draw_frame())
    lists += c == gbi::Command{0xDE000000, kLists[1]} ? 1 : 0;
  EXPECT_EQ(lists, 1u);
}

}  // namespace
}  // namespace scrolling_window_sprite_test
}  // namespace game
