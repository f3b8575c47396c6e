// The radial shimmer (effect 0x33) spawned through the effect system from its overlay on
// a test cartridge: every kind's look (an unsigned test: any other value looks as kind
// 14), the fades, the end by its duration and on request, the projection of its point
// through the camera, the tiles' scrolling and wrap, and the draw under its own
// perspective with the camera's projection loaded again after it.

#include <gtest/gtest.h>

#include <cstdint>
#include <numbers>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/radial_shimmer.h"
#include "game_data/effect_spawn.h"
#include "system_library/projection.h"

namespace game {
namespace radial_shimmer_test {
namespace {

constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;
uint32_t part_list(int32_t kind) { return 0x09000400 + 0x10 * static_cast<uint32_t>(kind); }
uint32_t setup_list(int32_t kind) { return 0x09000000 + 0x10 * static_cast<uint32_t>(kind); }

class RadialShimmer : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kRadialShimmerEffectId, kRadialShimmerSection.value, call::radial_shimmer_main.address);
    for (int32_t k = 0; k < kRadialShimmerKinds; ++k) {
      overlay_word(data::radial_shimmer_part_lists.address + 4 * static_cast<uint32_t>(k), part_list(k));
      overlay_word(data::radial_shimmer_setup_lists.address + 4 * static_cast<uint32_t>(k), setup_list(k));
    }
    // The engine's perspective reads its normalisation constants.
    kFloatPerspective.threshold(rdram) = 2.0;
    kFloatPerspective.numerator(rdram) = 131072.0;
    kFloatPerspective.bound(rdram) = 2147483648.0;
    // Cameras 0 and 1 carry a point to itself with w = 2 (camera 1: w = 4) on a 320 x 240 screen.
    for (int32_t c = 0; c < 2; ++c) {
      const CameraRecord camera = cameras(rdram, c);
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
          camera.projection().m(r, k) = r == k ? 1.0f : 0.0f;
      camera.projection().m(3, 3) = c == 0 ? 2.0f : 4.0f;
      camera.screen_width() = 320;
      camera.screen_height() = 240;
    }
  }
  EffectObject spawn(int32_t kind, float size, int32_t duration) {
    return EffectObject(rdram, effects::spawn_radial_shimmer(rdram, kind, kX, kY, kZ, size, duration));
  }
  RadialShimmerData record(EffectObject effect) const { return effect_part<RadialShimmerData>(rdram, effect, 0); }
};

// Each kind's row, written out by hand; a duration of 20 makes 128 / d 6.4.
TEST_F(RadialShimmer, EachKindSetsItsTilesViewAndColours) {
  struct Row {
    int32_t kind;
    float s0_speed, s1_speed, t0, t0_speed, t1, t1_speed, fov, depth;
    uint8_t prim[3], env[3];
  };
  const float per_life = 128.0f / 20.0f;
  const Row rows[] = {
      {0, 0, 0, 128, per_life, 0, 0, 70, -100, {255, 255, 0}, {255, 255, 255}},
      {1, 0, 0, 128, per_life, 0, 0, 70, -100, {255, 255, 0}, {255, 255, 255}},
      {2, 7, 3, 0, -3, 0, -7, 50, 0, {255, 255, 0}, {255, 255, 255}},
      {3, 7, -3, 256, -3, 256, -4, 50, 0, {235, 235, 235}, {255, 255, 255}},
      {4, 7, -3, 0, -3, 0, -5, 50, 0, {20, 200, 32}, {255, 255, 255}},
      {5, 7, 3, 0, 3, 0, 5, 50, 0, {255, 255, 0}, {255, 255, 255}},
      {6, 7, -3, 0, 3, 0, 4, 50, 0, {235, 235, 235}, {255, 255, 255}},
      {7, 7, -3, 0, 3, 0, 5, 50, 0, {255, 100, 32}, {255, 255, 255}},
      {8, 7, -3, 0, -3, 0, -2, 50, 0, {215, 208, 0}, {215, 255, 0}},
      {9, 0, 0, 128, per_life, 0, 0, 50, -100, {255, 255, 0}, {255, 255, 255}},
      {10, 7, -3, 0, -3, 0, -2, 50, 0, {7, 0, 216}, {228, 255, 0}},
      {11, 7, -3, 0, 8, 0, 6, 50, 0, {7, 0, 216}, {228, 255, 0}},
      {12, 7, -5, 0, -3, 0, -4, 50, 0, {255, 255, 0}, {255, 255, 255}},
      {13, 7, -5, 0, -3, 0, -4, 50, 0, {255, 255, 0}, {255, 255, 255}},
      {14, 7, 0, 4, 0, 0, 3.5f, 20, -106, {255, 255, 0}, {255, 255, 255}},
      {15, 7, 0, 4, 0, 0, 3.5f, 20, -106, {255, 255, 0}, {255, 255, 255}},
      {-1, 7, 0, 4, 0, 0, 3.5f, 20, -106, {255, 255, 0}, {255, 255, 255}},
      {1000, 7, 0, 4, 0, 0, 3.5f, 20, -106, {255, 255, 0}, {255, 255, 255}},
  };
  bool first = true;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    const EffectObject effect = spawn(r.kind, 1.5f, 20);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kRadialShimmerEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const RadialShimmerData p = record(effect);
    EXPECT_EQ(p.kind(), r.kind);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.screen_x(), kX);
    EXPECT_EQ(p.screen_y(), kY);
    EXPECT_EQ(p.screen_z(), kZ);
    EXPECT_EQ(p.drawn_size(), 10.0f);
    EXPECT_EQ(p.size(), 1.5f);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.life(), 20);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.tile0_s(), 0.0f);
    EXPECT_EQ(p.tile1_s(), 0.0f);
    EXPECT_EQ(p.tile0_s_speed(), r.s0_speed);
    EXPECT_EQ(p.tile1_s_speed(), r.s1_speed);
    EXPECT_EQ(p.tile0_t(), r.t0);
    EXPECT_EQ(p.tile0_t_speed(), r.t0_speed);
    EXPECT_EQ(p.tile1_t(), r.t1);
    EXPECT_EQ(p.tile1_t_speed(), r.t1_speed);
    EXPECT_EQ(p.fov(), r.fov);
    EXPECT_EQ(p.depth(), r.depth);
    for (uint32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(p.prim_rgb(k), r.prim[k]) << k;
      EXPECT_EQ(p.env_rgb(k), r.env[k]) << k;
    }
    if (first) {
      EXPECT_EQ(guest::load<uint32_t>(rdram, p.address() + 0x50), 0xABABABABu) << "the block is not cleared";
      first = false;
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::radial_shimmer_update.address);
    EXPECT_EQ(slot.render_world(), call::radial_shimmer_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// The alpha rises by a tenth of 255 an update to 255 at the tenth, holds, and falls by a
// sixth over the last six; a 20-frame shimmer ends in its 21st update.
TEST_F(RadialShimmer, ItFadesInAndOutAndEndsAfterItsDuration) {
  const EffectObject effect = spawn(2, 1.0f, 20);
  const RadialShimmerData p = record(effect);
  const int32_t alpha[20] = {25,  51,  76,  102, 127, 153, 178, 204, 229, 255,
                             255, 255, 255, 255, 212, 170, 127, 85,  42,  0};
  for (int32_t n = 1; n <= 20; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(p.alpha(), alpha[n - 1]);
    EXPECT_EQ(p.age(), n);
    EXPECT_EQ(p.life(), 20 - n);
  }
  step();
  EXPECT_FALSE(live(effect));
}

// A life shorter than the fade-in: the fade-out wins from the first update; none at all
// ends in the first update.
TEST_F(RadialShimmer, AShortLifeFadesOutAtOnceAndNoneEndsAtOnce) {
  const EffectObject shortened = spawn(4, 1.0f, 3);
  step();
  EXPECT_EQ(record(shortened).alpha(), 85) << "2 x 255 / 6";
  fxlib::destroy_instance(rdram, shortened);
  const EffectObject none = spawn(4, 1.0f, 0);
  step();
  EXPECT_FALSE(live(none));
}

// The end request gives 16 more frames, also when fewer were left; it is taken once.
TEST_F(RadialShimmer, TheEndRequestLeavesSixteenFrames) {
  for (const int32_t duration : {100, 5}) {
    SCOPED_TRACE(duration);
    const EffectObject effect = spawn(3, 1.0f, duration);
    const RadialShimmerData p = record(effect);
    step(2);
    request_end(effect);
    step();
    EXPECT_FALSE(end_requested(effect));
    EXPECT_EQ(p.life(), 16);
    EXPECT_EQ(p.alpha(), 76) << "the fade-in goes on";
    step(16);
    EXPECT_TRUE(live(effect));
    EXPECT_EQ(p.life(), 0);
    EXPECT_EQ(p.alpha(), 0);
    step();
    EXPECT_FALSE(live(effect));
  }
}

// The point goes through the current camera's matrix: (x / w, y / w, 0), with w 2 for
// camera 0 and 4 for camera 1; the size is taken up; the t offsets wrap by 512 below 0
// and only there.
TEST_F(RadialShimmer, TheUpdateProjectsThePointAndScrollsTheTiles) {
  const EffectObject effect = spawn(2, 1.5f, 30);
  const RadialShimmerData p = record(effect);
  step();
  EXPECT_EQ(p.screen_x(), 5.0f);
  EXPECT_EQ(p.screen_y(), 10.0f);
  EXPECT_EQ(p.screen_z(), 0.0f);
  EXPECT_EQ(p.drawn_size(), 1.5f);
  EXPECT_EQ(p.tile0_s(), 7.0f);
  EXPECT_EQ(p.tile1_s(), 3.0f);
  EXPECT_EQ(p.tile0_t(), 509.0f);
  EXPECT_EQ(p.tile1_t(), 505.0f);
  data::current_camera_id(rdram) = 1;
  p.tile1_s_speed() = -20.0f;
  step();
  EXPECT_EQ(p.screen_x(), 2.5f);
  EXPECT_EQ(p.screen_y(), 5.0f);
  EXPECT_EQ(p.tile0_s(), 14.0f);
  EXPECT_EQ(p.tile1_s(), -17.0f) << "the s offsets do not wrap";
  EXPECT_EQ(p.tile0_t(), 506.0f);
  EXPECT_EQ(p.tile1_t(), 498.0f);
  fxlib::destroy_instance(rdram, effect);

  const EffectObject rising = spawn(0, 1.0f, 20);
  float t = 128.0f;
  for (int n = 0; n < 20; ++n)
    t += 128.0f / 20.0f;
  step(20);
  EXPECT_EQ(record(rising).tile0_t(), t) << "128 over the life, never wrapped";
  EXPECT_NEAR(t, 256.0f, 1e-3f);
}

TEST_F(RadialShimmer, ARenderQueuesItsCameraFacingDrawAsASubList) {
  const EffectObject effect = spawn(2, 1.0f, 20);
  const DrawQueueEntry entry = call::radial_shimmer_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::radial_shimmer_appendGfx.address);
  const DrawQueueEntry same = queue_effect_draw(rdram, effect, {45, 0, 0});
  EXPECT_EQ(entry.depth_key(), same.depth_key()) << "render mode 45, no depth offset";
}

// Kind 8 after one update through camera 1: its own perspective loaded as the projection,
// the depth, the colours, the two tiles (t extent 0x1FC), the lists, then camera 1's own
// projection again.
TEST_F(RadialShimmer, TheDrawPlacesTheOverlayUnderItsOwnPerspective) {
  data::current_camera_id(rdram) = 1;
  const EffectObject effect = spawn(8, 2.0f, 20);
  const RadialShimmerData p = record(effect);
  step();
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::radial_shimmer_appendGfx(rdram, effect);
  std::vector<gbi::Command> expected = opening(effect);
  const std::vector<gbi::Command> rest = {{0xDA380007, matrix_slot(0)},
                                          {0xDA380002, matrix_slot(1)},
                                          {0xFB000000, 0xD7FF007F},
                                          {0xDE000000, setup_list(8)},
                                          {0xFA000000, 0xD7D00019},
                                          {0xF20071FD, 0x001033F9},  // tile 0: s 7 to 259, t 509 to 1017
                                          {0xF2FFD1FE, 0x010F93FA},  // tile 1: s -3 to 249, t 510 to 1018
                                          {0xDE000000, part_list(8)},
                                          {0xD8380002, 0x40},
                                          {0xDA380007, testing::kEffectPool + 0x30 + 64},
                                          {0xE7000000, 0}};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(commands(), expected);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(0)));
  const float cot = 2.1445069f;  // of 25 degrees
  // The engine's perspective takes its cotangent from the sine table: within 1 percent.
  EXPECT_NEAR(m.m(0, 0), cot * 0.75f * 2.0f, 2e-2f * cot) << "the aspect 4 / 3, the size 2";
  EXPECT_NEAR(m.m(1, 1), cot * 2.0f, 2e-2f * cot);
  EXPECT_NEAR(m.m(2, 0), -p.screen_x(), 2e-3f) << "the screen point, carried by w";
  EXPECT_NEAR(m.m(2, 1), -p.screen_y(), 2e-3f);
  EXPECT_NEAR(m.m(2, 3), -1.0f, 2e-3f);
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(1)));
  EXPECT_NEAR(m.m(3, 2), 0.0f, 2e-3f) << "kind 8 stands at depth 0";
  EXPECT_NEAR(m.m(0, 0), 1.0f, 2e-3f);
}

// Before the first update the world point and the start size stand in; kind 0 stands
// back at -100 under 70 degrees; kind 11 takes the t extent 0x3FC.
TEST_F(RadialShimmer, TheDrawBeforeTheFirstUpdateAndTheKindsOwnExtents) {
  const EffectObject effect = spawn(0, 2.0f, 20);
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::radial_shimmer_appendGfx(rdram, effect);
  std::vector<gbi::Command> list = commands();
  ASSERT_EQ(list.size(), 13u);
  EXPECT_EQ(list[6], (gbi::Command{0xFA000000, 0xFFFF0000}));
  EXPECT_EQ(list[7], (gbi::Command{0xF2000080, 0x000FC87C})) << "t 128 to 128 + 0x7FC";
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(0)));
  const float cot = 1.4281480f;  // of 35 degrees
  EXPECT_NEAR(m.m(1, 1), cot * 10.0f, 2e-2f * cot * 10.0f) << "the start size";
  EXPECT_NEAR(m.m(2, 0), -kX, 2e-2f);
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(1)));
  EXPECT_NEAR(m.m(3, 2), -100.0f, 2e-2f);
  fxlib::destroy_instance(rdram, effect);

  const RadialShimmerData eleven = record(spawn(11, 1.0f, 20));
  eleven.tile1_t() = 0.0f;
  data::display_list_head(rdram) = testing::kEffectList;
  call::radial_shimmer_appendGfx(rdram, spawned());
  list = commands();
  ASSERT_EQ(list.size(), 13u);
  EXPECT_EQ(list[8], (gbi::Command{0xF2000000, 0x010FC3FC}));
}

// A kind outside the tables draws with kind 14's lists, as it took kind 14's look.
TEST_F(RadialShimmer, AKindOutsideTheTablesDrawsAsKindFourteen) {
  for (const int32_t kind : {-1, 15}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind, 1.0f, 20);
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::radial_shimmer_appendGfx(rdram, effect);
    const std::vector<gbi::Command> list = commands();
    ASSERT_EQ(list.size(), 13u);
    EXPECT_EQ(list[5], (gbi::Command{0xDE000000, setup_list(14)}));
    EXPECT_EQ(list[7], (gbi::Command{0xF2000004, 0x000FC800})) << "t 4 to 4 + 0x7FC";
    EXPECT_EQ(list[9], (gbi::Command{0xDE000000, part_list(14)}));
    fxlib::destroy_instance(rdram, effect);
  }
}

// Through the world pass, once updated.
TEST_F(RadialShimmer, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(5, 1.0f, 20);
  EXPECT_TRUE(draw_frame().empty()) << "nothing before the first update";
  step();
  const std::vector<gbi::Command> list = draw_frame();
  size_t parts = 0;
  for (const gbi::Command& c : list)
    parts += c == gbi::Command{0xDE000000, part_list(5)} ? 1 : 0;
  EXPECT_EQ(parts, 1u);
}

}  // namespace
}  // namespace radial_shimmer_test
}  // namespace game
