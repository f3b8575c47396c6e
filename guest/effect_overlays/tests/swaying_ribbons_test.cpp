// The swaying ribbons (effect 0x62) spawned through the effect system from its overlay on
// a test cartridge: the ten ribbons from the overlay's table, the group's fades, the sway
// dying away and the environment alpha rising at the end, each ribbon brightening after
// its delay, the end by life and by request, and the draw: the camera-facing group, the
// strip's vertices and its sub-list written inside the list, and the ten ribbons.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "game_data/list_vertex.h"
#include "effect_overlays/swaying_ribbons.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace swaying_ribbons_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kSwayDecay = 0.125, kSizeFactor = 0.5;
constexpr uint8_t kSizes[4] = {2, 3, 4, 5};
// The places, delays and colours differ from ribbon to ribbon, so a value read from the wrong row
// or colour table shows up. The x values run from -450 to 450, which also covers negative words.
int32_t place_x(int32_t k) { return 100 * k - 450; }
int32_t place_y(int32_t k) { return 30 * k; }
int32_t place_delay(int32_t k) { return k; }
uint8_t red(int32_t k) { return static_cast<uint8_t>(10 + k); }
uint8_t green(int32_t k) { return static_cast<uint8_t>(100 + k); }
uint8_t blue(int32_t k) { return static_cast<uint8_t>(200 + k); }
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

// The fixture fills the overlay's tables with the values of the functions above, and the tests
// compute their expectations from the same functions. The part returned by ribbons() is a view of
// guest memory: it follows later steps, and writes through it set up the draws.
class SwayingRibbons : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kSwayingRibbonsEffectId, kSwayingRibbonsSection.value, call::effect_62_main.address);
    overlay_bytes(data::swaying_ribbons_sizes.address, {kSizes[0], kSizes[1], kSizes[2], kSizes[3]});
    std::vector<uint8_t> r, g, b;
    for (int32_t k = 0; k < 10; ++k) {
      r.push_back(red(k));
      g.push_back(green(k));
      b.push_back(blue(k));
      // A row of the place table is three 32-bit words, x, y and delay, so ribbon k starts 12 x k
      // bytes in. The cast to unsigned keeps the bit pattern of a negative x.
      const guest::addr_t place = swaying_ribbons_places.address + 12 * static_cast<uint32_t>(k);
      overlay_word(place, static_cast<uint32_t>(place_x(k)));
      overlay_word(place + 4, static_cast<uint32_t>(place_y(k)));
      overlay_word(place + 8, static_cast<uint32_t>(place_delay(k)));
    }
    overlay_bytes(data::swaying_ribbons_red.address, r);
    overlay_bytes(data::swaying_ribbons_green.address, g);
    overlay_bytes(data::swaying_ribbons_blue.address, b);
    overlay_double(data::swaying_ribbons_sway_decay.address, kSwayDecay);
    overlay_double(data::swaying_ribbons_size_factor.address, kSizeFactor);
  }
  // The default duration of 0 gives a held group, so tests that look at the ribbons or the draw
  // are not disturbed by an ending.
  EffectObject spawn(int32_t duration = 0, float scale = 1.5f) {
    return EffectObject(rdram, effects::spawn_effect_62(rdram, 3, kX, kY, kZ, scale, duration));
  }
  Effect62Data ribbons(EffectObject effect) const { return effect_part<Effect62Data>(rdram, effect, 0); }
};

TEST_F(SwayingRibbons, TheEntryPlacesTheTenRibbonsFromTheTable) {
  // A duration of 0 or less is stored as a life of 1000, which marks a group that is held until
  // its end is requested.
  const struct { int32_t duration, life; } cases[] = {{100, 100}, {0, 1000}, {-1, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    const EffectObject effect = spawn(c.duration, 2.5f);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kSwayingRibbonsEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect62Data p = ribbons(effect);
    EXPECT_EQ(p.kind(), 3);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.scale(), 2.5f);
    EXPECT_EQ(p.env_alpha(), 0);
    EXPECT_EQ(p.sway(), 1.0f);
    for (int32_t k = 0; k < 10; ++k) {
      SCOPED_TRACE(k);
      const auto u = static_cast<uint32_t>(k);
      EXPECT_EQ(p.ribbon_x(u), static_cast<float>(place_x(k)));
      EXPECT_EQ(p.ribbon_y(u), static_cast<float>(place_y(k)));
      EXPECT_EQ(p.ribbon_z(u), 0.0f);
      EXPECT_EQ(p.ribbon_turn_x(u), 0.0f);
      EXPECT_EQ(p.ribbon_turn_y(u), 0.0f);
      EXPECT_EQ(p.ribbon_turn_z(u), 0.0f);
      EXPECT_EQ(p.brightness(u), 0);
      EXPECT_EQ(p.delay(u), place_delay(k));
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_62_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_62_render.address);
    // The effect is removed before the next case spawns its own.
    fxlib::destroy_instance(rdram, effect);
  }
}

// A life of 80: in over 15 updates, the sway dies from life 63 by 0.125 a frame, at life
// 31 it stops and the environment alpha goes 128, 255, out over the last 16; the 81st
// update ends it.
TEST_F(SwayingRibbons, TheGroupFadesInSwaysLessAndFadesOutAtTheEnd) {
  const EffectObject effect = spawn(80);
  const Effect62Data p = ribbons(effect);
  // The model carries sway, env and alpha from frame to frame, since there are stretches where an
  // update leaves them alone: alpha, for instance, stays at 255 from age 15 until the life falls
  // below 16.
  float sway = 1.0f;
  int32_t env = 0, alpha = 0;
  for (int32_t age = 1; age <= 80; ++age) {
    SCOPED_TRACE(age);
    step();
    // The limits below are compared with the life after this update's countdown, so the first
    // decay comes at age 17, when the life is 63.
    const int32_t life = 80 - age;
    if (life < 64) {
      sway = static_cast<float>(sway - kSwayDecay);
      // Without the floor the sway would turn negative at life 55, one frame after the eighth
      // decay has brought it to 0, and the strip would swing the other way.
      sway = sway < 0.0f ? 0.0f : sway;
    }
    if (life < 32) {
      // The second addition reaches 256, which would not fit a byte of colour, so it is held at
      // 255; later frames add to 255 and are held again.
      env = env + 128 >= 256 ? 255 : env + 128;
      sway = 0.0f;
    }
    if (life < 16)
      alpha = life * 16;
    if (age < 16)
      alpha = age * 16 + 15;
    ASSERT_EQ(p.life(), life);
    ASSERT_EQ(p.sway(), sway);
    ASSERT_EQ(p.env_alpha(), env);
    ASSERT_EQ(p.alpha(), alpha);
    if (age == 15) {
      EXPECT_EQ(p.alpha(), 255);
    }
    if (life == 56) {
      EXPECT_EQ(p.sway(), 0.0f) << "eight frames of decay take 1.0 to 0";
    }
    if (life == 31) {
      EXPECT_EQ(p.env_alpha(), 128);
    }
    if (life == 30) {
      EXPECT_EQ(p.env_alpha(), 255);
    }
  }
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// Ribbon k waits k frames (delay 1 brightens at once, as delay 0 does); then 8 a frame,
// 248 after 31 brightenings and 255 from the 32nd.
TEST_F(SwayingRibbons, EachRibbonBrightensAfterItsDelay) {
  // A held group stays at full life, so the 45 updates below are not cut short.
  const EffectObject effect = spawn();
  const Effect62Data p = ribbons(effect);
  for (int32_t n = 1; n <= 45; ++n) {
    step();
    for (int32_t k = 0; k < 10; ++k) {
      // A ribbon brightens in the same update that brings its delay to 0. Ribbon 1 therefore
      // starts in update 1 together with ribbon 0, and ribbon 9 starts in update 9.
      const int32_t from = k < 1 ? 1 : k;  // the update of its first brightening
      const int32_t times = n < from ? 0 : n - from + 1;
      // Thirty-one steps of 8 make 248; the next would make 256 and is held at 255.
      const int32_t want = times >= 32 ? 255 : 8 * times;
      ASSERT_EQ(p.brightness(static_cast<uint32_t>(k)), want) << n << " " << k;
      ASSERT_EQ(p.delay(static_cast<uint32_t>(k)), k > n ? k - n : 0) << n << " " << k;
    }
  }
  EXPECT_EQ(p.brightness(9), 255) << "ribbon 9, 37 brightenings";
}

TEST_F(SwayingRibbons, AHeldGroupPlaysItsSixtyFourFrameEndingAfterTheRequest) {
  const EffectObject effect = spawn();
  const Effect62Data p = ribbons(effect);
  // Twenty updates complete the fade-in, so that alpha follows the life once the ending starts.
  step(20);
  EXPECT_EQ(p.life(), 1000);
  EXPECT_EQ(p.sway(), 1.0f) << "a held group keeps swaying";
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  // The update that takes the request counts its own first frame. A life of 63 is already below
  // 64, so the sway loses its first 0.125 in that same update.
  EXPECT_EQ(p.life(), 63);
  EXPECT_EQ(p.sway(), 0.875f);
  // The other 63 frames bring the life to 0, where the group is invisible but still live; the next
  // update removes it.
  step(63);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(p.alpha(), 0);
  EXPECT_EQ(p.env_alpha(), 255);
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(SwayingRibbons, TheRenderQueuesTheDrawUnmirrored) {
  const EffectObject effect = spawn();
  const DrawQueueEntry entry = call::effect_62_render(rdram, effect);
  EXPECT_EQ(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_62_appendGfx.address);
  // The reference key is taken from queueing the same effect with the expected settings instead of
  // being written out as a number.
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

TEST_F(SwayingRibbons, TheDrawWritesTheStripAndItsSubListAndCallsItForEachRibbon) {
  const EffectObject effect = spawn();
  const Effect62Data p = ribbons(effect);
  p.age() = 7;
  p.sway() = 0.5f;
  p.alpha() = 200;
  // The environment colour command takes the low byte, so 0x180 must appear in it as 0x80.
  p.env_alpha() = 0x180;
  // A different brightness for each ribbon makes its alpha recognisable. Ribbon 0 gets 0, and its
  // commands are expected all the same.
  for (uint32_t k = 0; k < 10; ++k)
    p.brightness(k) = static_cast<int32_t>(25 * k);
  cameras(rdram, 0).billboard_matrix() = 0x80123400;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_62_appendGfx(rdram, effect);

  const std::vector<gbi::Command> list = commands();
  // The count is 6 commands, the vertex branch, 64 places of vertices, the list branch, 19
  // commands of sub-list, 4 for each of ten ribbons and the last pop. It is asserted first because
  // the checks below index the list directly.
  ASSERT_EQ(list.size(), 132u);
  const std::vector<gbi::Command> head = opening(effect);
  EXPECT_EQ(list[0], head[0]);
  EXPECT_EQ(list[1], head[1]);
  EXPECT_EQ(list[2], (gbi::Command{0xDA380002, matrix_slot(0)}));
  EXPECT_EQ(list[3], (gbi::Command{0xDA380001, 0x80123400}));
  EXPECT_EQ(list[4], (gbi::Command{0xDE000000, 0x09001000}));
  EXPECT_EQ(list[5], (gbi::Command{0xFB000000, 0x80}));
  const guest::addr_t vertex_branch = testing::kEffectList + 6 * 8;
  // The vertices stand in the middle of the list, so the branch has to jump over them: 8 bytes for
  // itself and 32 x 16 = 512 for the vertices.
  EXPECT_EQ(list[6], (gbi::Command{0xDE010000, vertex_branch + 520}));
  const guest::addr_t vertices = vertex_branch + 8;
  for (int32_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    // The sideways wave moves on 60 degrees per pair, a full turn in six pairs, while the vertical
    // one moves on 6 degrees. Both are cut towards zero before the whole-number offsets are added,
    // so the cast must stay around the product alone.
    const auto dx = static_cast<int32_t>(sin_deg(static_cast<float>(70 + 60 * i)) * 500.0f * 0.5f);
    const auto dy = static_cast<int32_t>(sin_deg(static_cast<float>(70 + 6 * i)) * 200.0f * 0.5f);
    // The left and right vertices of a pair are neighbours, 16 bytes each, and share their offset:
    // the strip bends but keeps its width of 6400.
    const ListVertex left(rdram, vertices + 32 * static_cast<uint32_t>(i)), right(rdram, left.address() + 16);
    EXPECT_EQ(left.x(), dx - 3200);
    EXPECT_EQ(right.x(), dx + 3200);
    EXPECT_EQ(left.y(), dy + 400 * i - 3000);
    EXPECT_EQ(right.y(), left.y());
    EXPECT_EQ(left.z(), 0);
    EXPECT_EQ(right.z(), 0);
    EXPECT_EQ(left.s(), 0);
    EXPECT_EQ(right.s(), 2048);
    EXPECT_EQ(left.t(), 128 * i);
    EXPECT_EQ(right.t(), 128 * i);
  }
  // By hand, pair 0 at age 7 with half the sway: 250 × sin 70 = 234.9 across and
  // 100 × sin 70 = 93.97 up, truncated.
  EXPECT_EQ(ListVertex(rdram, vertices).x(), 234 - 3200);
  EXPECT_EQ(ListVertex(rdram, vertices).y(), 93 - 3000);

  const size_t b = 7 + 64;
  const guest::addr_t list_branch = testing::kEffectList + 8 * b;
  // The sub-list is also written in place and skipped on the way through: 8 bytes of branch plus
  // 19 commands give 160. It runs when the ribbons below call it.
  EXPECT_EQ(list[b], (gbi::Command{0xDE010000, list_branch + 160}));
  const guest::addr_t sub_list = list_branch + 8;
  EXPECT_EQ(list[b + 1], (gbi::Command{0xDA380000, matrix_slot(1)}));
  // The load covers 32 vertices, indices 0 to 31. The triangle commands hold doubled indices, so k
  // = 1 draws (3, 2, 4) and (5, 3, 4), and fifteen such pairs join the sixteen rows.
  EXPECT_EQ(list[b + 2], (gbi::Command{0x01020040, vertices}));
  EXPECT_EQ(list[b + 3], (gbi::Command{0x06000402, 0x00020406}));
  for (uint32_t k = 1; k < 15; ++k) {
    const uint32_t w0 = 0x06000000 | (4 * k + 2) << 16 | (4 * k) << 8 | (4 * k + 4);
    const uint32_t w1 = (4 * k + 6) << 16 | (4 * k + 2) << 8 | (4 * k + 4);
    EXPECT_EQ(list[b + 3 + k], (gbi::Command{w0, w1})) << k;
  }
  // This pop undoes the push of the one-hundredth scale at the top of the sub-list, so that the
  // next ribbon starts from the group's matrix again.
  EXPECT_EQ(list[b + 18], (gbi::Command{0xD8380002, 0x40}));
  EXPECT_EQ(list[b + 19], (gbi::Command{0xDF000000, 0}));
  for (uint32_t k = 0; k < 10; ++k) {
    SCOPED_TRACE(k);
    const size_t at = b + 20 + 4 * k;
    const auto ki = static_cast<int32_t>(k);
    // The group's alpha and the ribbon's brightness are multiplied and divided by 255 in whole
    // numbers: ribbon 1 gives 5000 / 255 = 19 and ribbon 9 gives 45000 / 255 = 176.
    const uint32_t alpha = static_cast<uint32_t>(200 * 25 * ki / 255);
    EXPECT_EQ(list[at], (gbi::Command{0xDA380000, matrix_slot(2 + k)}));
    EXPECT_EQ(list[at + 1], (gbi::Command{0xFA000000, uint32_t{red(ki)} << 24 | uint32_t{green(ki)} << 16 |
                                                          uint32_t{blue(ki)} << 8 | alpha}));
    EXPECT_EQ(list[at + 2], (gbi::Command{0xDE000000, sub_list}));
    EXPECT_EQ(list[at + 3], (gbi::Command{0xD8380002, 0x40}));
    const FixedMatrix m(rdram, matrix_slot(2 + k));
    // The four sizes repeat over the ten ribbons, so ribbon 5 uses entry 1 and gets 3 x 0.5 = 1.5.
    const float size = static_cast<float>(kSizes[k % 4] * kSizeFactor);
    EXPECT_NEAR(m.element(0, 0), size, 1e-3f);
    EXPECT_NEAR(m.element(1, 1), size, 1e-3f);
    EXPECT_NEAR(m.element(3, 0), static_cast<float>(place_x(ki)), 1e-3f);
    EXPECT_NEAR(m.element(3, 1), static_cast<float>(place_y(ki)), 1e-3f);
  }
  EXPECT_EQ(list.back(), (gbi::Command{0xD8380002, 0x40}));
  // The draw takes one matrix for the group, one for the hundredth scale and one for each of the
  // ten ribbons.
  EXPECT_EQ(data::matrix_slot_count(rdram), 12);
  const FixedMatrix group(rdram, matrix_slot(0)), hundredth(rdram, matrix_slot(1));
  EXPECT_NEAR(group.element(0, 0), 1.5f, 1e-3f);
  EXPECT_EQ(group.element(3, 0), kX);
  EXPECT_EQ(group.element(3, 2), kZ);
  // A fixed-point matrix cannot hold 0.01 exactly, hence the tolerance.
  EXPECT_NEAR(hundredth.element(0, 0), 0.01f, 1e-4f);
}

// At rest (no sway) the strip is straight.
TEST_F(SwayingRibbons, WithoutSwayTheStripIsStraight) {
  const EffectObject effect = spawn();
  // The sway multiplies both waves, so at 0 the age drops out; the age of 33 is there to show that
  // it has no effect.
  ribbons(effect).sway() = 0.0f;
  ribbons(effect).age() = 33;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_62_appendGfx(rdram, effect);
  for (int32_t i = 0; i < 16; ++i) {
    // The vertices begin after six commands and the branch. Steps of 32 bytes visit the left
    // vertex of each pair.
    const ListVertex left(rdram, testing::kEffectList + 7 * 8 + 32 * static_cast<uint32_t>(i));
    EXPECT_EQ(left.x(), -3200) << i;
    EXPECT_EQ(left.y(), 400 * i - 3000) << i;
  }
}

TEST_F(SwayingRibbons, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn();
  EXPECT_TRUE(draw_frame().empty()) << "nothing before the first update";
  step();
  size_t ribbons_drawn = 0;
  // The draw sets the primitive colour once before each ribbon, so counting that command counts
  // ribbons. After one update ribbons 2 to 9 still have brightness 0, yet they are in the list
  // too.
  for (const gbi::Command& c : draw_frame())
    ribbons_drawn += c.w0 == 0xFA000000 ? 1 : 0;
  EXPECT_EQ(ribbons_drawn, 10u);
}

}  // namespace
}  // namespace swaying_ribbons_test
}  // namespace game
