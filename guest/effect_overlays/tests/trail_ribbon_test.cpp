// The trail ribbon (effect 0x65) spawned through the effect system from its overlay on a
// test cartridge: the colours by kind, the ring of points recorded only when the head has
// moved, with the trail's running length, wrapping after 30, kind 3's random walk, the fade
// and the end, and the draw: the vertex block inside the list, two vertices a point pushed
// across the trail, their width, texture, colour ramp and end alphas, and the quads between
// neighbouring points.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/trail_ribbon.h"
#include "game_data/effect_spawn.h"
#include "hud_sprites/sprites.h"

namespace game {
namespace trail_ribbon_test {
namespace {

using guest::addr_t;

// The overlay's data on this cartridge: green = blue / 2 + 255, red = green / 2 + 255.
constexpr uint32_t kSetupLists[4] = {0x09000000, 0x09000100, 0x09000200, 0x09000300};
constexpr double kGreenFactor = 0.5, kGreenBase = 255.0, kRedFactor = 0.5, kRedBase = 255.0;

class TrailRibbon : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kTrailRibbonEffectId, kTrailRibbonSection.value, 0xE00CA000, call::effect_65_main.address);
    for (uint32_t k = 0; k < 4; ++k)
      overlay_word(data::effect_65_setup_lists.address + 4 * k, kSetupLists[k]);
    overlay_double(data::effect_65_green_factor.address, kGreenFactor);
    overlay_double(data::effect_65_green_base.address, kGreenBase);
    overlay_double(data::effect_65_red_factor.address, kRedFactor);
    overlay_double(data::effect_65_red_base.address, kRedBase);
  }
  EffectObject spawn(int32_t kind, float x, float y, float z, float width, int32_t duration) {
    return EffectObject(rdram, effects::spawn_effect_65(rdram, kind, x, y, z, width, duration));
  }
  Effect65Part part(EffectObject effect) const { return effect_part<Effect65Part>(rdram, effect, 0); }
  void move_head(const Effect65Part& p, float x, float y, float z) const {
    p.head_x() = x;
    p.head_y() = y;
    p.head_z() = z;
  }
};

TEST_F(TrailRibbon, TheEntryColoursTheRibbonByKindAndRecordsTheFirstPoint) {
  const struct {
    int32_t kind;
    int32_t prim[3], env[3];
  } cases[] = {
      {0, {255, 255, 255}, {225, 225, 225}},
      {1, {255, 245, 230}, {45, 35, 15}},
      {2, {255, 0, 0}, {155, 125, 125}},
      {3, {255, 255, 255}, {255, 65, 20}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    testing::rand_asked().clear();
    const EffectObject effect = spawn(c.kind, 1.0f, 2.0f, 3.0f, 1.5f, 40);
    ASSERT_EQ(effect.address(), spawned().address());
    EXPECT_EQ(effect.effect_id(), kTrailRibbonEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect65Part p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.time_left(), 40);
    EXPECT_EQ(p.age(), 0);
    for (uint32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(p.prim_rgb(k), c.prim[k]) << k;
      EXPECT_EQ(p.env_rgb(k), c.env[k]) << k;
    }
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.width_scale(), 1.5f);
    EXPECT_EQ(p.head_x(), 1.0f);
    EXPECT_EQ(p.head_y(), 2.0f);
    EXPECT_EQ(p.head_z(), 3.0f);
    EXPECT_EQ(testing::rand_asked(), std::vector<int32_t>{30});
    EXPECT_EQ(p.head_speed_x(), 25.0f) << "30 / 2 + 10";
    EXPECT_EQ(p.head_speed_y(), 0.0f);
    EXPECT_EQ(p.head_speed_z(), 0.0f);
    EXPECT_EQ(p.point_x(0), 1.0f);
    EXPECT_EQ(p.point_y(0), 2.0f);
    EXPECT_EQ(p.point_z(0), 3.0f);
    EXPECT_EQ(p.point_age(0), 0);
    EXPECT_EQ(p.point_used(0), 1);
    EXPECT_EQ(p.point_length(0), 0.0f);
    for (uint32_t i = 1; i < kTrailRibbonPoints; ++i)
      EXPECT_EQ(p.point_used(i), 0) << i;
    EXPECT_EQ(p.newest(), 0);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_65_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_65_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Past the four kinds the entry leaves the colours and the alpha as the heap had them.
TEST_F(TrailRibbon, PastTheFourKindsTheEntrySetsNoColour) {
  const Effect65Part other = part(spawn(4, 0, 0, 0, 1.0f, 0));
  EXPECT_EQ(other.time_left(), 1000);
  EXPECT_EQ(static_cast<uint32_t>(other.prim_rgb(0)), 0xABABABABu);
  EXPECT_EQ(static_cast<uint32_t>(other.alpha()), 0xABABABABu);
  EXPECT_EQ(static_cast<uint32_t>(other.env_rgb(2)), 0xABABABABu);
  EXPECT_EQ(other.width_scale(), 1.0f);
}

TEST_F(TrailRibbon, APointIsRecordedOnlyWhenTheHeadHasMovedWithTheTrailsLength) {
  const EffectObject effect = spawn(0, 0, 0, 0, 1.0f, 0);
  const Effect65Part p = part(effect);
  step();
  EXPECT_EQ(p.newest(), 0) << "a head that stays adds nothing";
  EXPECT_EQ(p.point_used(1), 0);
  move_head(p, 3.0f, 4.0f, 0.0f);
  step();
  EXPECT_EQ(p.newest(), 1);
  EXPECT_EQ(p.point_used(1), 1);
  EXPECT_EQ(p.point_x(1), 3.0f);
  EXPECT_EQ(p.point_y(1), 4.0f);
  EXPECT_EQ(p.point_age(1), 2);
  EXPECT_EQ(p.point_length(1), 5.0f);
  move_head(p, 3.0f, 4.0f, 12.0f);
  step();
  EXPECT_EQ(p.newest(), 2);
  EXPECT_EQ(p.point_length(2), 17.0f);
  EXPECT_EQ(p.point_age(2), 3);
  // 28 moves of 1 along x fill the ring; the 29th replaces point 0.
  for (int32_t m = 1; m <= 29; ++m) {
    move_head(p, 3.0f + static_cast<float>(m), 4.0f, 12.0f);
    step();
  }
  EXPECT_EQ(p.newest(), 1);
  EXPECT_EQ(p.point_x(0), 31.0f);
  EXPECT_EQ(p.point_length(0), 45.0f);
  EXPECT_EQ(p.point_x(1), 32.0f);
  EXPECT_EQ(p.point_length(1), 46.0f);
  EXPECT_EQ(p.point_age(1), 32);
  for (uint32_t i = 0; i < kTrailRibbonPoints; ++i)
    EXPECT_EQ(p.point_used(i), 1) << i;
}

// Kind 3 walks: each update two draws of 10 (scripted 5 + draws so far) less 5 go into
// the x and y speeds, and the head moves by its speeds.
TEST_F(TrailRibbon, KindThreeWalksItsHeadAtRandom) {
  const EffectObject effect = spawn(3, 100.0f, 50.0f, 10.0f, 1.0f, 0);
  const Effect65Part p = part(effect);
  step();
  EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{30, 10, 10}));
  // Draws 1 and 2 of the fixture: 6 and 7.
  EXPECT_EQ(p.head_speed_x(), 26.0f);
  EXPECT_EQ(p.head_speed_y(), 2.0f);
  EXPECT_EQ(p.head_x(), 126.0f);
  EXPECT_EQ(p.head_y(), 52.0f);
  EXPECT_EQ(p.head_z(), 10.0f);
  EXPECT_EQ(p.newest(), 1);
  EXPECT_EQ(p.point_x(1), 126.0f);
  step();
  EXPECT_EQ(p.head_speed_x(), 29.0f) << "draws 3 and 4: 8 and 9";
  EXPECT_EQ(p.head_speed_y(), 6.0f);
  EXPECT_EQ(p.head_x(), 155.0f);
  EXPECT_EQ(p.head_y(), 58.0f);
}

TEST_F(TrailRibbon, ItFadesOverItsLastSixteenFramesAndEnds) {
  const EffectObject effect = spawn(1, 0, 0, 0, 1.0f, 20);
  const Effect65Part p = part(effect);
  step(4);
  EXPECT_EQ(p.alpha(), 255);
  step();
  EXPECT_EQ(p.time_left(), 15);
  EXPECT_EQ(p.alpha(), 240);
  step(15);
  EXPECT_EQ(p.alpha(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the 21st update ends it";

  const EffectObject held = spawn(1, 0, 0, 0, 1.0f, 0);
  step(3);
  request_end(held);
  step();
  EXPECT_EQ(part(held).time_left(), 15);
  step(15);
  EXPECT_TRUE(live(held));
  step();
  EXPECT_FALSE(live(held));
}

TEST_F(TrailRibbon, ARenderQueuesItsDrawMirrored) {
  const EffectObject effect = spawn(0, 0, 0, 0, 1.0f, 0);
  const DrawQueueEntry entry = call::effect_65_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.draw_function(), call::effect_65_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

class TrailRibbonDraw : public TrailRibbon {
 protected:
  std::vector<gbi::Command> draw(EffectObject effect) {
    for (addr_t a = testing::kEffectList; a < testing::kEffectList + 0x800; a += 4)
      guest::store<uint32_t>(rdram, a, 0xCDCDCDCD);
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_65_appendGfx(rdram, effect);
    return commands();
  }
  // The opening up to the colours.
  std::vector<gbi::Command> head_of_list(EffectObject effect, int32_t kind) const {
    std::vector<gbi::Command> out = opening(effect);
    out.push_back({0xDA380002, matrix_slot(0)});
    out.push_back({0xDE000000, kSetupLists[kind]});
    if (kind >= 2)
      out.push_back({0xFC4099FF, 0x5F0EFE3F});
    return out;
  }
  gbi::Command at(addr_t a) const { return {guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)}; }
};

TEST_F(TrailRibbonDraw, WithOnePointTheListJumpsOverAnEmptyBlockAndPops) {
  const EffectObject effect = spawn(1, 0, 0, 0, 1.0f, 0);
  const Effect65Part p = part(effect);
  p.alpha() = 0x180;
  draw(effect);
  const std::vector<gbi::Command> list = commands();
  const std::vector<gbi::Command> front = head_of_list(effect, 1);
  ASSERT_EQ(list.size(), front.size() + 3 + 120 + 1);
  for (size_t i = 0; i < front.size(); ++i)
    EXPECT_EQ(list[i], front[i]) << i;
  const addr_t jump = testing::kEffectList + 8 * static_cast<addr_t>(front.size() + 2);
  EXPECT_EQ(list[front.size()], (gbi::Command{0xFA000000, 0xFFF5E680}));
  EXPECT_EQ(list[front.size() + 1], (gbi::Command{0xFB000000, 0x2D230F00}));
  EXPECT_EQ(at(jump), (gbi::Command{0xDE010000, jump + 8 + 960}));
  EXPECT_EQ(at(jump + 8), (gbi::Command{0xCDCDCDCD, 0xCDCDCDCD})) << "the block is left as it was";
  EXPECT_EQ(list.back(), (gbi::Command{0xD8380002, 0x40}));
  EXPECT_EQ(data::display_list_head(rdram), jump + 8 + 960 + 8);
}

// Three points with the newest in entry 2: the oldest (entry 0) at slot 27, the middle at
// 28, the newest at 29. The trail runs along +x, then turns to +y at entry 1.
TEST_F(TrailRibbonDraw, ThreePointsMakeTwoQuadsAcrossTheTrail) {
  const EffectObject effect = spawn(2, 0, 0, 0, 1.0f, 0);
  const Effect65Part p = part(effect);
  p.age() = 10;
  p.alpha() = 0xFF;
  const float xs[3] = {0.0f, 10.0f, 10.0f}, ys[3] = {0.0f, 0.0f, 10.0f}, zs[3] = {0.0f, -3.5f, 7.9f};
  const int32_t recorded[3] = {2, 5, 10};
  for (uint32_t i = 0; i < 3; ++i) {
    p.point_x(i) = xs[i];
    p.point_y(i) = ys[i];
    p.point_z(i) = zs[i];
    p.point_age(i) = recorded[i];
    p.point_used(i) = 1;
    p.point_length(i) = 10.0f * static_cast<float>(i);
  }
  p.newest() = 2;
  draw(effect);

  const std::vector<gbi::Command> front = head_of_list(effect, 2);
  const std::vector<gbi::Command> list = commands();
  for (size_t i = 0; i < front.size(); ++i)
    EXPECT_EQ(list[i], front[i]) << i;
  const addr_t jump = testing::kEffectList + 8 * static_cast<addr_t>(front.size() + 2);
  const addr_t v = jump + 8;
  EXPECT_EQ(at(jump), (gbi::Command{0xDE010000, v + 960}));
  for (uint32_t s = 0; s < 27; ++s)
    EXPECT_EQ(at(v + 32 * s), (gbi::Command{0xCDCDCDCD, 0xCDCDCDCD})) << "slot " << s << " unused";
  const std::vector<gbi::Command> tail(list.end() - 5, list.end());
  EXPECT_EQ(tail, (std::vector<gbi::Command>{{0x01004008, v + 32 * 27},
                                             {0x06000402, 0x00020406},
                                             {0x01004008, v + 32 * 28},
                                             {0x06000402, 0x00020406},
                                             {0xD8380002, 0x40}}));

  // The directions by hand: along +x the heading is 180, so -180; at the corner the next
  // leg's -270 and the last leg's -180 average to -225; the newest keeps -225.
  const float theta[3] = {-180.0f, -225.0f, -225.0f};
  // Wobble angles (10 - 80 r) x 4: -600, -1560, -3160; ages 8, 5 and 0 frames.
  const float wobble[3] = {-600.0f, -1560.0f, -3160.0f};
  const int32_t d[3] = {8, 5, 0};
  // Colours: blue 255 - 100 d; 55 below 0 is -245 -> green 132; -545 -> green -17 -> red 246.
  const uint8_t rgb[3][3] = {{246, 0, 0}, {255, 132, 0}, {255, 255, 255}};
  // Alphas: sine of 0, 90 (255, kept at 200) and 180 degrees.
  const uint8_t alpha[3] = {0, 200, 0};
  // Texture s: 320 (age x 32 within 0x7E0) + 24 x the length.
  const int16_t u[3] = {320, 560, 800};
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const float w = sin_deg(wobble[i]) * 3.0f + 16.0f + static_cast<float>(d[i]);
    const float sn = sin_deg(theta[i]), cs = cos_deg(theta[i]);
    const SpriteVertex a(rdram, v + 32 * (27 + i)), b(rdram, v + 32 * (27 + i) + 16);
    EXPECT_EQ(a.x(), static_cast<int16_t>(xs[i] + w * sn));
    EXPECT_EQ(a.y(), static_cast<int16_t>(ys[i] + w * cs));
    EXPECT_EQ(b.x(), static_cast<int16_t>(xs[i] - w * sn));
    EXPECT_EQ(b.y(), static_cast<int16_t>(ys[i] - w * cs));
    EXPECT_EQ(a.z(), static_cast<int16_t>(zs[i]));
    EXPECT_EQ(b.z(), static_cast<int16_t>(zs[i]));
    EXPECT_EQ(a.flag(), 0xCDCD) << "the flag is not written";
    EXPECT_EQ(a.s(), u[i]);
    EXPECT_EQ(b.s(), u[i]);
    EXPECT_EQ(a.t(), 1024);
    EXPECT_EQ(b.t(), 0);
    for (uint32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(a.color(k), rgb[i][k]) << k;
      EXPECT_EQ(b.color(k), rgb[i][k]) << k;
    }
    EXPECT_EQ(a.color(3), alpha[i]);
    EXPECT_EQ(b.color(3), alpha[i]);
  }
  // By hand for the oldest: width 16 + 8 + 3 sin 120 = 26.6, straight across in y.
  EXPECT_EQ(SpriteVertex(rdram, v + 32 * 27).y(), -26);
  EXPECT_EQ(SpriteVertex(rdram, v + 32 * 27 + 16).y(), 26);
  EXPECT_EQ(SpriteVertex(rdram, v + 32 * 28).z(), -3);
  EXPECT_EQ(SpriteVertex(rdram, v + 32 * 29).z(), 7);
}

TEST_F(TrailRibbonDraw, TheWorldPassDrawsTheTrailOfAMovingHead) {
  const EffectObject effect = spawn(0, 0, 0, 0, 1.0f, 0);
  const Effect65Part p = part(effect);
  move_head(p, 5.0f, 0.0f, 0.0f);
  step();
  size_t quads = 0;
  for (const gbi::Command& c : draw_frame())
    quads += c == gbi::Command{0x06000402, 0x00020406} ? 1 : 0;
  EXPECT_EQ(quads, 1u);
}

}  // namespace
}  // namespace trail_ribbon_test
}  // namespace game
