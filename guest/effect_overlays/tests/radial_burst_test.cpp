// The radial burst (effect 0x01) spawned through the effect system from its overlay on
// a test cartridge: ten sprites with lives from the library's generator and speeds along
// their directions, moving and slowing in the plane facing the camera, ending once every
// life has run out, and drawn with a frame and a fade that follow their lives.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/radial_burst.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace radial_burst_test {
namespace {

using guest::addr_t;

constexpr uint32_t kFrameList = 0x09000100;

class RadialBurst : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kRadialBurstEffectId, kRadialBurstSection.value, 0xE0002000, call::effect_01_main.address);
    for (int32_t i = 0; i < kRadialBurstSprites; ++i) {
      const auto at = 4u * static_cast<uint32_t>(i);
      overlay_float(data::radial_burst_directions.address + at, direction(i));
      overlay_float(data::radial_burst_speeds.address + at, speed(i));
      overlay_float(data::radial_burst_scales.address + at, 2.0f + static_cast<float>(i));
      overlay_float(data::radial_burst_turns.address + at, 10.0f * static_cast<float>(i));
    }
    for (uint32_t k = 0; k < kRadialBurstFrames; ++k)
      overlay_word(data::radial_burst_frame_lists.address + 4 * k, kFrameList + 0x10 * k);
  }
  static float direction(int32_t i) { return 36.0f * static_cast<float>(i); }
  static float speed(int32_t i) { return 1.0f + 0.5f * static_cast<float>(i); }
  Effect01Data sprite(EffectObject effect, int32_t i) const {
    return Effect01Data(rdram, effect.data() + static_cast<uint32_t>(i) * Effect01Data::kSize);
  }
  EffectObject burst() {
    effects::spawn_effect_01(rdram, 10.0f, 20.0f, 30.0f);
    return spawned();
  }
};

TEST_F(RadialBurst, TheEntryGivesEachSpriteItsLifeAndItsSpeedAlongItsDirection) {
  const EffectObject effect = burst();
  EXPECT_EQ(effect.effect_id(), kRadialBurstEffectId);
  EXPECT_EQ(effect.part_count(), kRadialBurstSprites);
  uint32_t state = kRandStart;
  for (int32_t i = 0; i < kRadialBurstSprites; ++i) {
    SCOPED_TRACE(i);
    const Effect01Data s = sprite(effect, i);
    const auto life = static_cast<int16_t>(16 + testing::next_local_rand(state, 6));
    EXPECT_EQ(s.life(), life);
    EXPECT_EQ(s.initial_life(), life);
    EXPECT_EQ(s.moves(), 0);
    EXPECT_EQ(s.damping_delay(), 4);
    EXPECT_EQ(s.start_delay(), 0);
    EXPECT_EQ(s.x(), 10.0f);
    EXPECT_EQ(s.y(), 20.0f);
    EXPECT_EQ(s.z(), 30.0f);
    EXPECT_EQ(s.offset_u(), 0.0f);
    EXPECT_EQ(s.offset_v(), 0.0f);
    const float a = 90.0f + direction(i), g = 2.0f * speed(i);
    EXPECT_EQ(s.velocity_u(), g * sin_deg(a));
    EXPECT_EQ(s.velocity_v(), -(g * cos_deg(a)));
  }
  // Sprite 0 flies straight across at twice its speed, sprite 1 at 126 degrees.
  EXPECT_NEAR(sprite(effect, 0).velocity_u(), 2.0f, 1e-5f);
  EXPECT_NEAR(sprite(effect, 0).velocity_v(), 0.0f, 1e-5f);
  EXPECT_NEAR(sprite(effect, 1).velocity_u(), 3.0f * 0.809017f, 5e-3f);
  EXPECT_NEAR(sprite(effect, 1).velocity_v(), 3.0f * 0.587785f, 5e-3f);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::effect_01_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_01_render.address);
}

// Five moves at full speed, then each speed divided by 1.25 a frame; the life counts the
// moves down; the first update that finds every life negative ends the burst.
TEST_F(RadialBurst, TheSpritesSlowFromTheirSixthMoveAndTheBurstEndsAfterTheLongestLife) {
  const EffectObject effect = burst();
  const Effect01Data s = sprite(effect, 0);
  const float v = s.velocity_u();
  const int16_t life = s.life();
  step(5);
  EXPECT_FLOAT_EQ(s.offset_u(), 5.0f * v);
  EXPECT_EQ(s.moves(), 5);
  EXPECT_EQ(s.life(), life - 5);
  EXPECT_EQ(s.damping_delay(), -1);
  EXPECT_EQ(s.velocity_u(), static_cast<float>(static_cast<double>(v) / 1.25));
  step(1);
  EXPECT_FLOAT_EQ(s.offset_u(), 5.0f * v + v / 1.25f);
  EXPECT_FLOAT_EQ(s.velocity_u(), v / 1.5625f);

  int16_t longest = 0;
  for (int32_t i = 0; i < kRadialBurstSprites; ++i)
    longest = std::max(longest, sprite(effect, i).initial_life().get());
  step(longest + 1 - 6);
  ASSERT_TRUE(live(effect)) << "ended while a sprite still had its last move";
  for (int32_t i = 0; i < kRadialBurstSprites; ++i)
    EXPECT_LT(sprite(effect, i).life(), 0) << i;
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(RadialBurst, ARenderQueuesItsCameraFacingDrawAsASubList) {
  const EffectObject effect = burst();
  const DrawQueueEntry entry = call::effect_01_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_01_appendGfx.address);
}

// Only the moving sprites with a life left are drawn; the frame and the environment
// alpha follow a quarter sine of the moves over the first life (the alpha's product
// wrapping at a byte), the primitive alpha the last 16 frames of life.
TEST_F(RadialBurst, TheDrawFadesEachSpriteAndStepsItsFrameOverItsLife) {
  const EffectObject effect = burst();
  struct State {
    int16_t moves, life, initial_life;
    int32_t start_delay;
  };
  const State states[kRadialBurstSprites] = {{11, 5, 20, -1}, {21, 16, 20, -1}, {7, 20, 18, -1}, {3, -1, 20, -1},
                                             {3, 20, 20, 0},  {1, 1, 22, -1},   {0, -1, 16, -1}, {0, -1, 16, -1},
                                             {0, -1, 16, -1}, {0, -1, 16, -1}};
  for (int32_t i = 0; i < kRadialBurstSprites; ++i) {
    const Effect01Data s = sprite(effect, i);
    s.moves() = states[i].moves;
    s.life() = states[i].life;
    s.initial_life() = states[i].initial_life;
    s.start_delay() = states[i].start_delay;
    s.offset_u() = 3.0f * static_cast<float>(i);
    s.offset_v() = -1.0f;
  }
  cameras(rdram, 0).yaw() = 90.0f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_01_appendGfx(rdram, effect);

  // (frame, environment alpha, primitive alpha) of the drawn sprites 0, 1, 2 and 5:
  // 45 degrees: 4 and 1262 & 0xFF; at the end: 6 and 255; 30 degrees: 3 and about
  // 892 & 0xFF (the engine's table sine); none moved before the first: frame 0, alpha 0.
  struct Look {
    int32_t sprite;
    uint32_t frame, env, prim;
  };
  const Look looks[] = {
      {0, 4, 0xEE, 0x41},
      {1, 6, 0xFF, 0xD2},
      {2, 3, static_cast<uint32_t>(static_cast<int32_t>(7.0f * sin_deg(30.0f) * 255.0f)) & 0xFF, 0xD2},
      {5, 0, 0, 0x0D}};
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back(gbi::matrix(0, matrix_slot(0)));
  uint32_t slot = 1;
  for (const Look& l : looks) {
    expected.push_back(gbi::matrix(0, matrix_slot(slot++)));
    expected.push_back(gbi::set_prim_color(l.prim));
    expected.push_back(gbi::set_env_color(l.env));
    expected.push_back(gbi::call_list(kFrameList + 0x10 * l.frame));
    expected.push_back(gbi::pop_matrix(1));
  }
  expected.push_back(gbi::pop_matrix(1));
  expected.push_back(gbi::pipe_sync());
  EXPECT_EQ(commands(), expected);
  EXPECT_NEAR(static_cast<double>(looks[2].env), 892 - 768, 1) << "the wrapped product";
  EXPECT_EQ(data::matrix_slot_count(rdram), 5);

  // The group faces the camera (turned by -90 degrees about y) at the centre; each
  // sprite is turned about the view axis, scaled and set at its offset.
  const FixedMatrix group(rdram, matrix_slot(0));
  EXPECT_NEAR(group.element(0, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(group.element(2, 0), -1.0f, 1e-3f);
  EXPECT_NEAR(group.element(0, 0), 0.0f, 1e-3f);
  EXPECT_EQ(group.element(3, 0), 10.0f);
  EXPECT_EQ(group.element(3, 1), 20.0f);
  EXPECT_EQ(group.element(3, 2), 30.0f);
  const FixedMatrix first(rdram, matrix_slot(1));
  EXPECT_EQ(first.element(0, 0), 2.0f) << "sprite 0: no turn, scale 2";
  EXPECT_EQ(first.element(3, 0), 0.0f);
  EXPECT_EQ(first.element(3, 1), -1.0f);
  const FixedMatrix third(rdram, matrix_slot(3));  // sprite 2: 20 degrees, scale 4
  EXPECT_NEAR(third.element(0, 0), 4.0f * 0.939693f, 5e-3f);
  EXPECT_NEAR(third.element(0, 1), 4.0f * 0.342020f, 5e-3f);
  EXPECT_EQ(third.element(3, 0), 6.0f);
}

}  // namespace
}  // namespace radial_burst_test
}  // namespace game
