// Effect 0x21 spawned through the effect system from its overlay on a test cartridge:
// the pieces' elevations, speeds and scales, no burst without pieces, the flight and the
// last ten frames' fade and growth, the end after 30 frames and the colour rows drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/colour_burst.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace colour_burst_test {
namespace {

using testing::rand_asked;
using testing::scripted_answer;

// The overlay's data on this cartridge: colour byte k is k.
constexpr double kFade = 0.5, kSlowing = 0.5;
constexpr float kX = 2.0f, kY = 4.0f, kZ = 6.0f, kHeading = 30.0f, kElevation = 10.0f;

class ColourBurst : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kColourBurstEffectId, kColourBurstSection.value, 0xE0042000, call::effect_21_main.address);
    std::vector<uint8_t> colours;
    for (uint8_t k = 0; k < 36; ++k)
      colours.push_back(k);
    overlay_bytes(data::effect_21_colours.address, colours);
    overlay_double(data::effect_21_fade.address, kFade);
    overlay_double(data::effect_21_slowing.address, kSlowing);
  }
  void spawn(int32_t pieces) { effects::spawn_effect_21(rdram, 3, kX, kY, kZ, kHeading, kElevation, pieces); }
  Effect21Data part(EffectObject effect, int32_t i) const { return effect_part<Effect21Data>(rdram, effect, i); }
};

TEST_F(ColourBurst, NoPiecesMakeNoBurst) {
  spawn(0);
  spawn(-2);
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u);
  EXPECT_TRUE(rand_asked().empty());
}

// Seven pieces: elevations 10 + 0, 8, 8, 0, 0, 24, 24 on the heading 30; the draws of 10
// answer 5 to 10, so speeds 6.25 to 7.5 and scales a tenth of them.
TEST_F(ColourBurst, ThePiecesLeaveAtTheirElevationsAndSpeeds) {
  spawn(7);
  const EffectObject effect = spawned();
  EXPECT_EQ(effect.part_count(), 8);
  const Effect21Data header = part(effect, 0);
  EXPECT_EQ(header.kind(), 3);
  EXPECT_EQ(header.x(), kX);
  EXPECT_EQ(header.alpha(), 255);
  EXPECT_EQ(header.life(), 30);
  EXPECT_EQ(header.age(), 0);
  const float rise[7] = {0, 8, 8, 0, 0, 24, 24};
  for (int32_t i = 1; i <= 7; ++i) {
    SCOPED_TRACE(i);
    const Effect21Data p = part(effect, i);
    const float a = kElevation + rise[i - 1];
    EXPECT_EQ(p.kind(), 3);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.direction_x(), cos_deg(a) * sin_deg(kHeading));
    EXPECT_EQ(p.direction_y(), sin_deg(a));
    EXPECT_EQ(p.direction_z(), cos_deg(a) * cos_deg(kHeading));
    const float speed = 5.0f + 0.25f * static_cast<float>(scripted_answer(10, static_cast<size_t>(i - 1)));
    EXPECT_EQ(p.speed(), speed);
    EXPECT_EQ(p.scale(), static_cast<float>(speed / 10.0));
  }
  EXPECT_EQ(part(effect, 1).speed(), 6.25f);
  EXPECT_EQ(part(effect, 6).speed(), 7.5f);
  EXPECT_EQ(part(effect, 6).scale(), 0.75f);
  EXPECT_EQ(rand_asked(), std::vector<int32_t>(7, 10));
}

// Each update moves a piece by its speed before halving it; the updates that leave life 9
// to 0 halve the alpha and add a tenth of the new speed to the scale; the 31st ends it,
// the end request left as it was.
TEST_F(ColourBurst, ThePiecesFlySlowFadeAndGrowThenEnd) {
  spawn(2);
  const EffectObject effect = spawned();
  request_end(effect);
  const Effect21Data header = part(effect, 0), p = part(effect, 1);
  const float dy = p.direction_y();
  step();
  EXPECT_EQ(p.y(), kY + dy * 6.25f);
  EXPECT_EQ(p.speed(), 3.125f);
  step();
  EXPECT_EQ(p.y(), kY + dy * 6.25f + dy * 3.125f);
  step(18);
  EXPECT_EQ(header.alpha(), 255);
  EXPECT_EQ(p.scale(), 0.625f);
  const int32_t alpha[10] = {127, 63, 31, 15, 7, 3, 1, 0, 0, 0};
  for (int32_t n = 21; n <= 30; ++n) {
    SCOPED_TRACE(n);
    const float scale = p.scale();
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(header.life(), 30 - n);
    EXPECT_EQ(header.age(), n);
    EXPECT_EQ(header.alpha(), alpha[n - 21]);
    EXPECT_EQ(p.speed(), 6.25f / static_cast<float>(1 << n));
    EXPECT_NEAR(p.scale(), scale + p.speed() / 10.0f, 1e-7f);
  }
  EXPECT_TRUE(end_requested(effect)) << "its update does not take the end request";
  step();
  EXPECT_FALSE(live(effect));
}

// At age 1 piece i takes colour row i (piece 12 row 0 again), at age 2 row i + 1; no
// closing command follows the last piece.
TEST_F(ColourBurst, EachPieceTakesTheNextColourRow) {
  spawn(12);
  const EffectObject effect = spawned();
  for (const int32_t age : {1, 2}) {
    SCOPED_TRACE(age);
    step();
    const std::vector<gbi::Command> list = draw_frame();
    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDE000000, 0x090004C0});
    for (int32_t i = 1; i <= 12; ++i) {
      const auto row = static_cast<uint32_t>((age - 1 + i) % 12);
      expected.push_back({0xFA000000, (3 * row) << 24 | (3 * row + 1) << 16 | (3 * row + 2) << 8 | 0xFF});
      expected.push_back({0xDA380000, matrix_slot(static_cast<uint32_t>(i - 1))});
      expected.push_back({0xDE000000, 0x090005E0});
      expected.push_back({0xD8380002, 0x40});
    }
    EXPECT_EQ(list, expected);
  }
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  const Effect21Data p = part(effect, 3);
  call::mtx_fixed_to_f(rdram, m, FixedMatrix(rdram, matrix_slot(2)));
  EXPECT_NEAR(m.m(0, 0), p.scale(), 2e-3f);
  EXPECT_NEAR(m.m(2, 2), 1.0f, 2e-3f);
  EXPECT_NEAR(m.m(3, 0), p.x(), 2e-3f);
  EXPECT_NEAR(m.m(3, 1), p.y(), 2e-3f);
  EXPECT_NEAR(m.m(3, 2), p.z(), 2e-3f);
  const DrawQueueEntry entry = call::effect_21_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.draw_function(), call::effect_21_appendGfx.address);
}

}  // namespace
}  // namespace colour_burst_test
}  // namespace game
