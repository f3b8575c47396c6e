// The nested shells (effect 0x68) spawned through the effect system from its overlay on a
// test cartridge: seven shells for kind 0 and three for the others, started two frames
// apart with their sizes by kind, their scrolls and spread each frame with tile 0's held
// at 128, the alpha's fall after the seventh frame, the fixed life that no end request
// shortens, and the draw: the shell list skipped where it stands and called twice, culling
// front and then back faces, under the group turned with the camera.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/nested_shells.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace nested_shells_test {
namespace {

using guest::addr_t;

// The overlay's data on this cartridge.
constexpr uint32_t kSetupLists[4] = {0x09000000, 0x09000010, 0x09000020, 0x09000030};
constexpr double kFade = 0.5, kSpread = 1.25, kHeight = 0.5, kScrollEasing = 0.75, kDrawScale = 0.1;

class NestedShells : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kNestedShellsEffectId, kNestedShellsSection.value, 0xE00D0000, call::effect_68_main.address);
    for (uint32_t k = 0; k < 4; ++k)
      overlay_word(data::effect_68_setup_lists.address + 4 * k, kSetupLists[k]);
    overlay_double(data::effect_68_fade.address, kFade);
    overlay_double(data::effect_68_spread.address, kSpread);
    overlay_double(data::effect_68_height.address, kHeight);
    overlay_double(data::effect_68_scroll_easing.address, kScrollEasing);
    overlay_double(data::effect_68_draw_scale.address, kDrawScale);
  }
  EffectObject spawn(int32_t kind, float scale = 2.0f) {
    return EffectObject(rdram, effects::spawn_effect_68(rdram, kind, 1.0f, 2.0f, 3.0f, scale, 77));
  }
  Effect68Part part(EffectObject effect, int32_t i) const { return effect_part<Effect68Part>(rdram, effect, i); }
  gbi::Command at(addr_t a) const { return {guest::load<uint32_t>(rdram, a), guest::load<uint32_t>(rdram, a + 4)}; }
};

TEST_F(NestedShells, TheEntryMakesSevenShellsForKindZeroAndThreeForTheOthers) {
  const struct { int32_t kind, parts; } cases[] = {{0, 8}, {1, 4}, {3, 4}, {7, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind);
    ASSERT_EQ(effect.address(), spawned().address());
    EXPECT_EQ(effect.effect_id(), kNestedShellsEffectId);
    EXPECT_EQ(effect.part_count(), c.parts);
    const Effect68Part h = part(effect, 0);
    EXPECT_EQ(h.kind(), c.kind);
    EXPECT_EQ(h.x(), 1.0f);
    EXPECT_EQ(h.y(), 2.0f);
    EXPECT_EQ(h.z(), 3.0f);
    EXPECT_EQ(h.scale_x(), 2.0f);
    EXPECT_EQ(h.scale_y(), 2.0f);
    EXPECT_EQ(h.scale_z(), 2.0f);
    EXPECT_EQ(h.time_left(), 60);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(h.alpha(), 255);
    const uint8_t prim[3] = {255, 0, 0}, env[3] = {255, 200, 100};
    for (uint32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(h.prim_rgb(k), prim[k]);
      EXPECT_EQ(h.env_rgb(k), env[k]);
    }
    for (int32_t i = 1; i < c.parts; ++i) {
      const Effect68Part s = part(effect, i);
      EXPECT_EQ(s.start(), 1 - 2 * i) << i;
      EXPECT_EQ(s.turn_y(), 30.0f * static_cast<float>(i)) << i;
      EXPECT_EQ(s.turn_z(), 0.0f) << i;
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_68_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_68_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(NestedShells, ShellsStartTwoFramesApartScrollAndSpread) {
  const EffectObject effect = spawn(0);
  const Effect68Part one = part(effect, 1), two = part(effect, 2), seven = part(effect, 7);
  step();  // shell 1 starts, stepped once already
  EXPECT_EQ(one.start(), 0);
  EXPECT_EQ(one.x(), 0.0f);
  EXPECT_EQ(one.scroll0(), 64.0f);
  EXPECT_EQ(one.scroll0_growth(), 24.0f);
  EXPECT_EQ(one.scroll1(), 64.0f);
  EXPECT_EQ(one.scroll1_growth(), 32.0f);
  EXPECT_EQ(one.scale_x(), 5.0f) << "2 + 2, spread once";
  EXPECT_EQ(one.scale_y(), 7.0f);
  EXPECT_EQ(one.scale_z(), 2.5f);
  EXPECT_EQ(two.start(), -2);
  step(2);  // update 3: shell 2 starts
  EXPECT_EQ(two.start(), 0);
  EXPECT_EQ(two.scale_x(), 7.5f) << "2 x 2 + 2, spread once";
  EXPECT_EQ(two.scale_y(), 6.0f);
  EXPECT_EQ(two.scale_z(), 3.75f);
  // Tile 0 of shell 1: 64, 88, 106, 119.5, then 129.6 held at 128; tile 1 by 32 a frame.
  EXPECT_EQ(one.scroll0(), 106.0f);
  step();
  EXPECT_EQ(one.scroll0(), 119.5f);
  step();
  EXPECT_EQ(one.scroll0(), 128.0f);
  EXPECT_EQ(one.scroll1(), 192.0f);
  EXPECT_EQ(one.scale_y(), 7.0f) << "the height never changes";
  EXPECT_EQ(one.scale_x(), static_cast<float>(4.0 * std::pow(1.25, 5)));
  step(7);  // update 12
  EXPECT_LT(seven.start(), 0);
  step();  // update 13: shell 7 starts
  EXPECT_EQ(seven.start(), 0);
  EXPECT_EQ(seven.scale_x(), static_cast<float>(16.0 * 1.25));
  EXPECT_EQ(seven.scale_y(), 1.0f);
  EXPECT_EQ(seven.scale_z(), 10.0f);
  EXPECT_EQ(one.scroll1(), 64.0f + 32.0f * 12) << "tile 1 grows without limit";
}

TEST_F(NestedShells, OtherKindsStartNarrowerFlatterShells) {
  const EffectObject effect = spawn(2);
  step();
  const Effect68Part one = part(effect, 1);
  EXPECT_EQ(one.scale_x(), static_cast<float>(1.5 * kSpread));
  EXPECT_EQ(one.scale_y(), static_cast<float>(7 * kHeight));
  EXPECT_EQ(one.scale_z(), static_cast<float>(0.75 * kSpread));
  step(4);
  EXPECT_EQ(part(effect, 3).start(), 0);
  EXPECT_EQ(part(effect, 3).scale_y(), static_cast<float>(5 * kHeight));
}

TEST_F(NestedShells, TheAlphaFallsAfterTheSeventhFrameAndItLastsSixtyFramesWhateverIsAsked) {
  const EffectObject effect = spawn(1);
  const Effect68Part h = part(effect, 0);
  step(7);
  EXPECT_EQ(h.alpha(), 255);
  step();
  EXPECT_EQ(h.alpha(), 127);
  step();
  EXPECT_EQ(h.alpha(), 63);
  request_end(effect);
  step(51);
  EXPECT_EQ(h.time_left(), 0);
  EXPECT_TRUE(end_requested(effect)) << "the request is not taken";
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the 61st update ends it";
}

TEST_F(NestedShells, ARenderQueuesItsDrawInTheWorldsOrderMirrored) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::effect_68_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.draw_function(), call::effect_68_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {40, 0, 0}).depth_key());
}

// After three updates shells 1 and 2 are drawn: the list of both, skipped where it stands,
// then called twice.
TEST_F(NestedShells, TheDrawCallsTheShellListTwiceCullingEachSideInTurn) {
  const EffectObject effect = spawn(0);
  step(3);
  part(effect, 2).scroll1() = 5000.0f;  // only the low 12 bits reach the tile
  cameras(rdram, 0).yaw() = 90.0f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_68_appendGfx(rdram, effect);

  const addr_t base = testing::kEffectList;
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, kSetupLists[0]});
  expected.push_back({0xDA380000, matrix_slot(0)});
  const addr_t reserved = base + 8 * static_cast<addr_t>(expected.size());
  const addr_t shells = reserved + 8;
  expected.push_back({0xDE010000, shells + 8 * 11});
  // Shell 1: tile 0 at 106, tile 1 at 128; shell 2: 64, and 5000 -> 0x388 (+124 -> 0x404).
  expected.push_back({0xF200006A, 0x000FC0E6});
  expected.push_back({0xF2000080, 0x0107C0FC});
  expected.push_back({0xDA380000, matrix_slot(1)});
  expected.push_back({0xDE000000, 0x09000940});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xF2000040, 0x000FC0BC});
  expected.push_back({0xF2000388, 0x0107C404});
  expected.push_back({0xDA380000, matrix_slot(2)});
  expected.push_back({0xDE000000, 0x09000940});
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xDF000000, 0});
  for (const uint32_t cull : {0x200u, 0x400u}) {
    expected.push_back({0xFA000000, 0xFF0000FF});
    expected.push_back({0xFB000000, 0xFFC86400});
    expected.push_back({0xD9FFF9FF, 0});
    expected.push_back({0xD9FFFFFF, cull});
    expected.push_back({0xDE000000, shells});
  }
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(commands(), expected);
  EXPECT_EQ(at(reserved), (gbi::Command{0xDE010000, shells + 88}));

  // The group: a quarter turn back about y at the point.
  const FixedMatrix group(rdram, matrix_slot(0));
  EXPECT_NEAR(group.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(std::fabs(group.element(0, 2)), 1.0f, 1e-3f);
  EXPECT_EQ(group.element(3, 0), 1.0f);
  EXPECT_EQ(group.element(3, 1), 2.0f);
  EXPECT_EQ(group.element(3, 2), 3.0f);
  // Shell 1: turned 30 degrees about y, then scaled by 0.2 x (7.8125, 7, 3.90625).
  const FixedMatrix one(rdram, matrix_slot(1));
  EXPECT_NEAR(one.element(1, 1), 1.4f, 1e-3f);
  EXPECT_NEAR(one.element(0, 0), std::cos(std::numbers::pi / 6.0) * 1.5625, 1e-3f);
  EXPECT_NEAR(std::fabs(one.element(0, 2)), 0.5 * 0.78125, 1e-3f);
  EXPECT_NEAR(one.element(3, 0), 0.0f, 1e-3f);
}

// A kind past the table of four (up to the largest its halfword holds) calls the last
// kind's set-up list.
TEST_F(NestedShells, AKindPastTheTableCallsTheLastKindsSetUpList) {
  for (const int32_t kind : {4, 0xFFFF}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind);
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_68_appendGfx(rdram, effect);
    const std::vector<gbi::Command> list = commands();
    ASSERT_GE(list.size(), 4u);
    EXPECT_EQ(list[2], (gbi::Command{0xDE000000, kSetupLists[3]}));
    EXPECT_EQ(list[3], (gbi::Command{0xDA380000, matrix_slot(0)}));
  }
}

TEST_F(NestedShells, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(0);
  EXPECT_TRUE(draw_frame().empty());
  step();
  size_t models = 0;
  for (const gbi::Command& c : draw_frame())
    models += c == gbi::Command{0xDE000000, 0x09000940} ? 1 : 0;
  EXPECT_EQ(models, 1u) << "shell 1, written once in its list";
}

}  // namespace
}  // namespace nested_shells_test
}  // namespace game
