// The shockwave (effect 0x25) spawned through the effect system from its overlay on a test
// cartridge: the style, rings, life and colours each type gives, the rings starting
// three frames apart with their style's shape and scrolling, the alpha's decay from the
// eighth frame, the end, and the draw's sub-list of rings called in two passes.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/shockwave.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace shockwave_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kFade = 0.5, kSpread = 1.25, kNarrowHeight = 0.5, kScroll1Slowing = 0.5, kNarrowScroll1Slowing = 0.25,
                 kDrawnScale = 0.125;
constexpr uint32_t kSetupList[kShockwaveStyles] = {0, 0, 0x09000020, 0x09000030, 0x09000040, 0x09000050};
constexpr float kX = 4.0f, kY = 8.0f, kZ = -12.0f;

class Shockwave : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kShockwaveEffectId, kShockwaveSection.value, call::shockwave_main.address);
    for (uint32_t k = 0; k < kShockwaveStyles; ++k)
      overlay_word(data::shockwave_setup_lists.address + 4 * k, kSetupList[k]);
    overlay_double(data::shockwave_fade.address, kFade);
    overlay_double(data::shockwave_spread.address, kSpread);
    overlay_double(data::shockwave_narrow_height.address, kNarrowHeight);
    overlay_double(data::shockwave_scroll1_slowing.address, kScroll1Slowing);
    overlay_double(data::shockwave_narrow_scroll1_slowing.address, kNarrowScroll1Slowing);
    overlay_double(data::shockwave_drawn_scale.address, kDrawnScale);
  }
  EffectObject spawn(int32_t type) {
    effects::spawn_shockwave(rdram, type, kX, kY, kZ);
    return spawned();
  }
  ShockwaveData part(EffectObject effect, int32_t i) const { return effect_part<ShockwaveData>(rdram, effect, i); }
  std::vector<gbi::Command> draw(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::shockwave_appendGfx(rdram, effect);
    return commands();
  }
};

TEST_F(Shockwave, EachTypeGivesItsStyleRingsLifeAndColours) {
  const struct {
    int32_t type;
    uint16_t style;
    int32_t parts, life;
    std::array<uint8_t, 6> colours;
  } cases[] = {
      {0, 3, 3, 60, {220, 210, 200, 255, 255, 250}}, {1, 2, 4, 60, {125, 120, 100, 255, 255, 240}},
      {2, 4, 3, 50, {208, 136, 40, 216, 169, 65}},   {3, 5, 4, 60, {225, 204, 93, 232, 231, 171}},
      {-1, 5, 4, 60, {225, 204, 93, 232, 231, 171}}, {100, 5, 4, 60, {225, 204, 93, 232, 231, 171}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const EffectObject effect = spawn(c.type);
    EXPECT_EQ(effect.effect_id(), kShockwaveEffectId);
    ASSERT_EQ(effect.part_count(), c.parts);
    const ShockwaveData h = part(effect, 0);
    EXPECT_EQ(h.style(), c.style);
    EXPECT_EQ(h.x(), kX);
    EXPECT_EQ(h.y(), kY);
    EXPECT_EQ(h.z(), kZ);
    EXPECT_EQ(h.frames_left(), c.life);
    EXPECT_EQ(h.counter(), 0);
    EXPECT_EQ(h.alpha(), 255);
    const std::array<uint8_t, 6> colours = {h.prim_r(), h.prim_g(), h.prim_b(), h.env_r(), h.env_g(), h.env_b()};
    EXPECT_EQ(colours, c.colours);
    EXPECT_EQ(h.turn(), 0.0f);
    EXPECT_EQ(h.start_delay(), 0);
    EXPECT_EQ(guest::load<uint32_t>(rdram, h.address() + 0x10), 0u) << "the block is cleared";
    for (int32_t i = 1; i < c.parts; ++i) {
      SCOPED_TRACE(i);
      const ShockwaveData ring = part(effect, i);
      EXPECT_EQ(ring.turn(), 30.0f * static_cast<float>(i));
      EXPECT_EQ(ring.roll(), 0.0f);
      EXPECT_EQ(ring.start_delay(), 2 - 3 * i);
      EXPECT_EQ(ring.scale_x(), 0.0f);
      EXPECT_EQ(ring.scroll0(), 0.0f);
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::shockwave_update.address);
    EXPECT_EQ(slot.render_world(), call::shockwave_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Ring 1 after the first update: its start shape, then one frame of spreading (x 1.25)
// and scrolling (tile 0 slowing by 0.75, tile 1 by its style's factor).
TEST_F(Shockwave, ARingStartsInItsStylesShapeAndScrollsFromItsFirstFrame) {
  const struct {
    int32_t type;
    float sx, sy, sz, scroll0, speed0, scroll1, speed1;
  } cases[] = {
      {1, 3.75f, 7.0f, 1.875f, 64.0f, 24.0f, 64.0f, 16.0f},  // style 2
      {7, 3.75f, 7.0f, 1.875f, 64.0f, 24.0f, 64.0f, 16.0f},  // style 5
      {0, 5.0f, 7.0f, 2.5f, 32.0f, 12.0f, 48.0f, 4.0f},      // style 3
      {2, 2.5f, 3.5f, 1.25f, 32.0f, 12.0f, 48.0f, 4.0f},     // style 4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const EffectObject effect = spawn(c.type);
    const ShockwaveData ring = part(effect, 1);
    ring.x() = 5.0f;
    step();
    EXPECT_EQ(ring.start_delay(), 0);
    EXPECT_EQ(ring.x(), 0.0f) << "the offset is cleared on the start frame";
    EXPECT_EQ(ring.scale_x(), c.sx);
    EXPECT_EQ(ring.scale_y(), c.sy);
    EXPECT_EQ(ring.scale_z(), c.sz);
    EXPECT_EQ(ring.scroll0(), c.scroll0);
    EXPECT_EQ(ring.scroll0_speed(), c.speed0);
    EXPECT_EQ(ring.scroll1(), c.scroll1);
    EXPECT_EQ(ring.scroll1_speed(), c.speed1);
    EXPECT_EQ(part(effect, 2).start_delay(), -3);
    EXPECT_EQ(part(effect, 2).scale_x(), 0.0f) << "a waiting ring is left alone";
    fxlib::destroy_instance(rdram, effect);
  }
}

// Type 1 (style 2): ring 2 starts in update 4 and ring 3 in update 7; tile 0's offset stops
// at 128; the alpha halves from update 8 on; update 61 ends the wave.
TEST_F(Shockwave, TheRingsStartThreeFramesApartAndTheWaveFadesAndEnds) {
  const EffectObject effect = spawn(1);
  const ShockwaveData h = part(effect, 0), first = part(effect, 1), second = part(effect, 2), third = part(effect, 3);
  const float scroll0[] = {64.0f, 88.0f, 106.0f, 119.5f, 128.0f};
  const float scroll1[] = {64.0f, 80.0f, 88.0f, 92.0f, 94.0f};
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    step();
    EXPECT_EQ(first.scroll0(), scroll0[n - 1]);
    EXPECT_EQ(first.scroll1(), scroll1[n - 1]);
    EXPECT_EQ(second.start_delay(), n - 4);
    EXPECT_EQ(h.counter(), n);
    EXPECT_EQ(h.frames_left(), 60 - n);
  }
  EXPECT_EQ(second.scroll0(), 88.0f);
  EXPECT_EQ(second.scale_x(), 4.0f * 1.25f * 1.25f);
  EXPECT_EQ(third.scroll0(), 0.0f);
  step(2);
  EXPECT_EQ(third.start_delay(), 0);
  EXPECT_EQ(third.scale_y(), 5.0f);
  EXPECT_EQ(third.scale_x(), 5.0f * 1.25f);
  EXPECT_EQ(h.alpha(), 255) << "seven updates at full alpha";
  const int32_t alphas[] = {127, 63, 31, 15};
  for (const int32_t alpha : alphas) {
    step();
    EXPECT_EQ(h.alpha(), alpha);
  }
  EXPECT_EQ(first.scroll0(), 128.0f);
  step(60 - 11);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(h.frames_left(), 0);
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(Shockwave, StyleFourEndsAfterFiftyFrames) {
  const EffectObject effect = spawn(2);
  step(50);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(Shockwave, ARenderQueuesItsDrawInTheWorldsOrderAsASubList) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::shockwave_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::shockwave_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {40, 0, 0}).depth_key());
}

// The closing passes: the quarter colours culling front faces, the full ones culling back
// faces, each calling the rings' sub-list at `rings`; the dither restored; the pop.
std::vector<gbi::Command> passes(uint32_t quarter_prim, uint32_t quarter_env, uint32_t prim, uint32_t env,
                                 uint32_t rings) {
  return {{0xFA000000, quarter_prim}, {0xFB000000, quarter_env}, {0xD9FFF9FF, 0},    {0xD9FFFFFF, 0x200},
          {0xDE000000, rings},        {0xFA000000, prim},        {0xFB000000, env},  {0xD9FFF9FF, 0},
          {0xD9FFFFFF, 0x400},        {0xDE000000, rings},       {0xE3001801, 0xC0}, {0xE3001A01, 0x30},
          {0xD8380002, 0x40}};
}

// Type 1 after four updates: rings 1 and 2 drawn, ring 3 still waiting.
TEST_F(Shockwave, TheDrawBranchesOverItsRingsAndCallsThemInTwoPasses) {
  const EffectObject effect = spawn(1);
  step(4);
  const std::vector<gbi::Command> list = draw_frame();
  const uint32_t rings = testing::kEffectList + 5 * 8, after = testing::kEffectList + 16 * 8;
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, kSetupList[2]});
  expected.push_back({0xDA380000, matrix_slot(0)});
  expected.push_back({0xDE010000, after});
  // Ring 1: offsets 119.5 and 92; ring 2: 64 and 64.
  expected.insert(expected.end(), {{0xF2000077, 0x000FC0F3},
                                   {0xF200005C, 0x0107C0D8},
                                   {0xDA380000, matrix_slot(1)},
                                   {0xDE000000, 0x09000940},
                                   {0xD8380002, 0x40},
                                   {0xF2000040, 0x000FC0BC},
                                   {0xF2000040, 0x0107C0BC},
                                   {0xDA380000, matrix_slot(2)},
                                   {0xDE000000, 0x09000940},
                                   {0xD8380002, 0x40},
                                   {0xDF000000, 0}});
  const std::vector<gbi::Command> tail = passes(0x1F1E19FF, 0x3F3F3C00, 0x7D7864FF, 0xFFFFF000, rings);
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(list, expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 3);

  // The centre faces the camera at the wave's point; ring 1 is turned 30 degrees about y
  // and scaled to 3 x 1.25^4, 7 and 1.5 x 1.25^4, times the drawn scale.
  const FixedMatrix centre(rdram, matrix_slot(0));
  EXPECT_NEAR(centre.element(0, 0), 1.0f, 1e-3f);
  EXPECT_EQ(centre.element(3, 0), kX);
  EXPECT_EQ(centre.element(3, 1), kY);
  EXPECT_EQ(centre.element(3, 2), kZ);
  const FixedMatrix ring(rdram, matrix_slot(1));
  const float sx = 3.0f * 2.44140625f * 0.125f, sz = 1.5f * 2.44140625f * 0.125f;
  EXPECT_NEAR(ring.element(0, 0), 0.8660254f * sx, 1e-3f);
  EXPECT_NEAR(ring.element(1, 1), 7.0f * 0.125f, 1e-3f);
  EXPECT_NEAR(ring.element(2, 2), 0.8660254f * sz, 1e-3f);
  EXPECT_NEAR(std::abs(ring.element(0, 2)), 0.5f * sz, 1e-3f);
  EXPECT_NEAR(ring.element(3, 0), 0.0f, 1e-4f);
}

// Before any ring has started the sub-list holds its end alone and both passes call it;
// the alpha word goes into the primitive colour whole, unmasked.
TEST_F(Shockwave, WithNoRingStartedBothPassesCallAnEmptySubList) {
  const EffectObject effect = spawn(0);
  part(effect, 0).alpha() = 0x1FF;
  const std::vector<gbi::Command> list = draw(effect);
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, kSetupList[3]});
  expected.push_back({0xDA380000, matrix_slot(0)});
  expected.push_back({0xDE010000, testing::kEffectList + 6 * 8});
  expected.push_back({0xDF000000, 0});
  // Style 3: 220, 210, 200 and 255, 255, 250; quarters 55, 52, 50 and 63, 63, 62.
  const std::vector<gbi::Command> tail =
      passes(0x373432FF | 0x100, 0x3F3F3E00, 0xDCD2C8FF | 0x100, 0xFFFFFA00, testing::kEffectList + 5 * 8);
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(list, expected);
}

}  // namespace
}  // namespace shockwave_test
}  // namespace game
