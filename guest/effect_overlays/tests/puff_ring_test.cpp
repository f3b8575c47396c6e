// Effect 0x1d spawned through the effect system from its overlay on a test cartridge:
// the ring's puffs at their angles, the radius easing to its target, the puffs' rise,
// the animation's phase over the life, the end and the draw's cells and kinds.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/puff_ring.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace puff_ring_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kEasing = 0.5, kSpeedStep = 1.0, kSpeedFactor = 0.5;
constexpr uint32_t kPuff[3] = {0x09000700, 0x09000740, 0x09000780}, kSetup[3] = {0x09000600, 0x09000640, 0x09000680};
constexpr float kX = 8.0f, kY = -4.0f, kZ = 16.0f;

class PuffRing : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kPuffRingEffectId, kPuffRingSection.value, 0xE003A000, call::effect_1d_main.address);
    for (uint32_t k = 0; k < 3; ++k) {
      overlay_word(data::effect_1d_puff_lists.address + 4 * k, kPuff[k]);
      overlay_word(data::effect_1d_setup_lists.address + 4 * k, kSetup[k]);
    }
    overlay_double(data::effect_1d_radius_easing.address, kEasing);
    overlay_double(data::effect_1d_speed_step.address, kSpeedStep);
    overlay_double(data::effect_1d_speed_factor.address, kSpeedFactor);
  }
  EffectObject spawn(int32_t kind, int32_t puffs, float angle, int32_t duration) {
    effects::spawn_effect_1d(rdram, kind, kX, kY, kZ, 50.0f, puffs, angle, duration);
    return spawned();
  }
  Effect1DData part(EffectObject effect, int32_t i) const { return effect_part<Effect1DData>(rdram, effect, i); }
};

// Seven puffs take the truncated angles 0, 51, 102, 154, 205, 257 and 308 plus the start.
TEST_F(PuffRing, ThePuffsTakeTheirAnglesRoundTheRing) {
  const EffectObject effect = spawn(1, 7, 10.0f, 16);
  EXPECT_EQ(effect.part_count(), 8);
  const Effect1DData header = part(effect, 0);
  EXPECT_EQ(header.kind(), 1);
  EXPECT_EQ(header.x(), kX);
  EXPECT_EQ(header.y(), kY);
  EXPECT_EQ(header.z(), kZ);
  EXPECT_EQ(header.radius(), 10.0f);
  EXPECT_EQ(header.target_radius(), 50.0f);
  EXPECT_EQ(header.frames_left(), 16);
  EXPECT_EQ(header.elapsed(), 0);
  EXPECT_EQ(header.duration(), 16);
  EXPECT_EQ(header.phase(), 0.0f);
  EXPECT_EQ(header.direction_x(), 0.0f) << "the block is cleared";
  const float angles[7] = {0, 51, 102, 154, 205, 257, 308};
  for (int32_t i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    const Effect1DData p = part(effect, i);
    EXPECT_EQ(p.direction_x(), sin_deg(angles[i - 1] + 10.0f));
    EXPECT_EQ(p.direction_z(), cos_deg(angles[i - 1] + 10.0f));
    EXPECT_EQ(p.x(), 0.0f);
    EXPECT_EQ(p.y(), 0.0f);
    EXPECT_EQ(p.z(), 0.0f);
    EXPECT_EQ(p.speed_y(), 0.0f);
  }
}

TEST_F(PuffRing, NoPuffsOrACountBelowZeroKeepTheHeaderAlone) {
  for (const int32_t puffs : {0, -3}) {
    SCOPED_TRACE(puffs);
    const EffectObject effect = spawn(0, puffs, 0.0f, 4);
    EXPECT_EQ(effect.part_count(), 1);
    step();
    const std::vector<gbi::Command> list = draw_frame();
    ASSERT_EQ(list.size(), 10u) << "sync, segment, set-up, ring matrix, two colours, two tiles, pop, sync";
    EXPECT_EQ(list[8], (gbi::Command{0xD8380002, 0x40}));
    fxlib::destroy_instance(rdram, effect);
  }
}

// The radius halves its distance to 50 each update (30, 40, 45); the speed gains 1 and
// halves (0.5, 0.75, 0.875), the puffs rising by it; the phase is 8 e / D from the
// elapsed count before the update, and the (D + 1)-th update ends it.
TEST_F(PuffRing, TheRingEasesOutThePuffsRiseAndThePhaseRunsOverTheLife) {
  const EffectObject effect = spawn(0, 4, 0.0f, 16);
  request_end(effect);
  const Effect1DData header = part(effect, 0), p = part(effect, 2);  // at 90 degrees
  const struct {
    float radius, speed, height;
  } frames[3] = {{30.0f, 0.5f, 0.5f}, {40.0f, 0.75f, 1.25f}, {45.0f, 0.875f, 2.125f}};
  for (int32_t n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    step();
    const auto& f = frames[n - 1];
    EXPECT_EQ(header.radius(), f.radius);
    EXPECT_EQ(header.phase(), 0.5f * static_cast<float>(n - 1));
    EXPECT_EQ(header.frames_left(), 16 - n);
    EXPECT_EQ(p.speed_y(), f.speed);
    EXPECT_EQ(p.y(), f.height);
    EXPECT_EQ(p.x(), p.direction_x() * f.radius);
    EXPECT_EQ(p.z(), p.direction_z() * f.radius);
    EXPECT_NEAR(p.x(), f.radius, 0.05f);
  }
  step(13);
  ASSERT_TRUE(live(effect));
  EXPECT_EQ(header.phase(), 7.5f);
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(PuffRing, ShortLivesEndAtTheirEnd) {
  const EffectObject one = spawn(0, 2, 0.0f, 1);
  step();
  ASSERT_TRUE(live(one));
  EXPECT_EQ(part(one, 0).phase(), 0.0f);
  step();
  EXPECT_FALSE(live(one));
  const EffectObject none = spawn(0, 2, 0.0f, 0);
  step();
  EXPECT_FALSE(live(none)) << "a duration of 0 ends in the first update";
}

// The draw: the kind's set-up, the ring facing the camera, the kind's colour (kind 2 with
// the alpha dithered, undone at the end), the blend of the phase's fraction, the frame's
// cell and the next, then each puff at its offset.
TEST_F(PuffRing, TheDrawShowsThePhasesCellsForTheKind) {
  const struct {
    int32_t kind, updates;
    float phase;
    uint32_t blend;
    gbi::Command tile0, tile1;
  } cases[] = {
      {0, 16, 7.5f, 128, {0xF2380000, 0x00400080}, {0xF2400080, 0x01480100}},
      {1, 6, 2.5f, 128, {0xF2100000, 0x00180080}, {0xF2180000, 0x01200080}},
      {2, 1, 0.0f, 0, {0xF2000000, 0x00080080}, {0xF2080000, 0x01100080}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 3, 0.0f, 16);
    step(c.updates);
    ASSERT_EQ(part(effect, 0).phase(), c.phase);
    const std::vector<gbi::Command> list = draw_frame();
    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDE000000, kSetup[c.kind]});
    expected.push_back({0xDA380000, matrix_slot(0)});
    expected.push_back({0xFA000000, c.kind == 2 ? 0xFF280AA0 : 0xE6DEDE82});
    if (c.kind == 2)
      expected.push_back({0xE2001E01, 3});
    expected.push_back({0xFB000000, c.blend});
    expected.push_back(c.tile0);
    expected.push_back(c.tile1);
    for (uint32_t i = 1; i <= 3; ++i) {
      expected.push_back({0xDA380000, matrix_slot(i)});
      expected.push_back({0xDE000000, kPuff[c.kind]});
      expected.push_back({0xD8380002, 0x40});
    }
    expected.push_back({0xD8380002, 0x40});
    if (c.kind == 2)
      expected.push_back({0xE2001E01, 0});
    expected.push_back({0xE7000000, 0});
    EXPECT_EQ(list, expected);
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>();
    const Effect1DData p = part(effect, 1);
    call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(1)));
    EXPECT_NEAR(m.m(3, 0), p.x(), 2e-3f);
    EXPECT_NEAR(m.m(3, 1), p.y(), 2e-3f);
    EXPECT_NEAR(m.m(3, 2), p.z(), 2e-3f);
    fxlib::destroy_instance(rdram, effect);
  }
}

// A phase of 2.999 draws frame 2 with the blend 255: the fraction is truncated.
TEST_F(PuffRing, TheBlendIsTruncated) {
  const EffectObject effect = spawn(0, 1, 0.0f, 16);
  step();
  part(effect, 0).phase() = 2.999f;
  const std::vector<gbi::Command> list = draw_frame();
  ASSERT_GE(list.size(), 8u);
  EXPECT_EQ(list[5], (gbi::Command{0xFB000000, 255}));
  EXPECT_EQ(list[6], (gbi::Command{0xF2100000, 0x00180080}));
  const DrawQueueEntry entry = call::effect_1d_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.draw_function(), call::effect_1d_appendGfx.address);
}

}  // namespace
}  // namespace puff_ring_test
}  // namespace game
