// The phase-played sprite (effect 0x3e) spawned through the effect system from its
// overlay on a test cartridge: its record, the phase the updates store across the life,
// the spin of the kinds, the end, and the draw of each phase's image, blend and colour.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/phase_sprite.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace phase_sprite_test {
namespace {

// The image of whole phase k, a value of the test's own choosing.
uint32_t image(uint32_t k) { return 0x09000100 + 0x40 * k; }

class PhaseSprite : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kPhaseSpriteEffectId, kPhaseSpriteSection.value, call::effect_3e_main.address);
    for (uint32_t k = 0; k < kPhaseSpriteImages; ++k)
      overlay_word(data::phase_sprite_images.address + 4 * k, image(k));
  }
  EffectObject spawn(int32_t kind, float size, int32_t life, int32_t index = 0) {
    effects::spawn_effect_3e(rdram, kind, 10.0f, 20.0f, 30.0f, size, life);
    const EffectObject effect(rdram, data::effect_instances(rdram, index));
    EXPECT_NE(effect.address(), 0u);
    return effect;
  }
  Effect3EData sprite(EffectObject effect) const { return Effect3EData(rdram, effect.data()); }
};

TEST_F(PhaseSprite, TheEntryKeepsTheLifeAndSpinsEveryKindButZero) {
  const struct {
    int32_t kind;
    uint16_t kept;
    float spin_speed;
  } cases[] = {{0, 0, 0.0f}, {1, 1, 40.0f}, {2, 2, 40.0f}, {-1, 0xFFFF, 40.0f}, {0x10000, 0, 40.0f}};
  int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 1.5f, 12, index++);
    EXPECT_EQ(effect.effect_id(), kPhaseSpriteEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_3e_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_3e_render.address);
    EXPECT_EQ(slot.render_ui(), call::effect_noop.address);
    const Effect3EData s = sprite(effect);
    EXPECT_EQ(s.kind(), c.kept);
    EXPECT_EQ(s.x(), 10.0f);
    EXPECT_EQ(s.y(), 20.0f);
    EXPECT_EQ(s.z(), 30.0f);
    EXPECT_EQ(s.size(), 1.5f);
    EXPECT_EQ(s.frames_left(), 12);
    EXPECT_EQ(s.frame_counter(), 0);
    EXPECT_EQ(s.life(), 12);
    EXPECT_EQ(s.phase(), 0.0f);
    EXPECT_EQ(s.spin(), 0.0f);
    EXPECT_EQ(s.spin_speed(), c.spin_speed);
    EXPECT_EQ(guest::load<uint16_t>(rdram, effect.data() + 2), 0u) << "the block is cleared";
  }
}

// Life 10: phases 0.0, 0.9, ... 8.1 on updates 1 to 10, 9.0 stored by the 11th, which ends it.
TEST_F(PhaseSprite, ThePhaseRunsFromZeroToNineAcrossTheLife) {
  const EffectObject upright = spawn(0, 1.0f, 10, 0);
  const EffectObject spinning = spawn(1, 1.0f, 10, 1);
  const float phases[] = {0.0f, 0.9f, 1.8f, 2.7f, 3.6f, 4.5f, 5.4f, 6.3f, 7.2f, 8.1f};
  for (int32_t update = 1; update <= 10; ++update) {
    SCOPED_TRACE(update);
    step();
    ASSERT_TRUE(live(upright));
    for (const EffectObject e : {upright, spinning}) {
      EXPECT_EQ(sprite(e).phase(), phases[update - 1]);
      EXPECT_EQ(sprite(e).frame_counter(), update);
      EXPECT_EQ(sprite(e).frames_left(), 10 - update);
      EXPECT_EQ(sprite(e).life(), 10);
    }
    EXPECT_EQ(sprite(upright).spin(), 0.0f);
    EXPECT_EQ(sprite(spinning).spin(), 40.0f * static_cast<float>(update));
  }
  const Effect3EData last = sprite(upright);
  step();
  EXPECT_FALSE(live(upright));
  EXPECT_FALSE(live(spinning));
  EXPECT_EQ(last.phase(), 9.0f) << "stored before the end";
  EXPECT_EQ(last.frames_left(), -1);
}

TEST_F(PhaseSprite, ALifeOfZeroEndsOnTheFirstUpdateWithoutATrap) {
  const EffectObject effect = spawn(0, 1.0f, 0);
  const Effect3EData s = sprite(effect);
  step();
  EXPECT_FALSE(live(effect));
  EXPECT_TRUE(std::isnan(s.phase()));
}

TEST_F(PhaseSprite, ARenderQueuesItsDrawInTheWorldsOrderAsASubList) {
  const EffectObject effect = spawn(0, 1.0f, 8);
  const DrawQueueEntry entry = call::effect_3e_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_3e_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {40, 0, 0}).depth_key());
}

// The whole list at phase 2.5 (life 18, the sixth update): image 2, blend 128, pale yellow.
TEST_F(PhaseSprite, TheDrawShowsThePhasesImageBlendedByItsFraction) {
  const EffectObject effect = spawn(0, 2.0f, 18);
  step(6);
  ASSERT_EQ(sprite(effect).phase(), 2.5f);
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, 0x09001300});
  expected.push_back({0xDE000000, image(2)});
  expected.push_back({0xDA380000, matrix_slot(0)});
  expected.push_back({0xFA000000, 0xFFFF807F});
  expected.push_back({0xFB000000, 0xFFFF8B80});
  expected.push_back({0xDE000000, 0x090017B0});
  expected.push_back({0xD8380002, 0x40});
  EXPECT_EQ(list, expected);
  EXPECT_EQ(list.size(), 9u);
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 2.0f, 1e-3f);
  EXPECT_NEAR(m.element(1, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(m.element(2, 2), 1.0f, 1e-3f) << "no scale along the view axis";
  EXPECT_EQ(m.element(3, 0), 10.0f);
  EXPECT_EQ(m.element(3, 1), 20.0f);
  EXPECT_EQ(m.element(3, 2), 30.0f);
}

// The sprite is spun first, then scaled, then turned to the camera and moved to its point.
TEST_F(PhaseSprite, TheMatrixSpinsScalesAndTurnsTheSpriteToTheCamera) {
  const EffectObject effect = spawn(1, 3.0f, 20);
  step();
  sprite(effect).spin() = 90.0f;
  cameras(rdram, 0).yaw() = 90.0f;
  draw_frame();
  const FixedMatrix m(rdram, matrix_slot(0));
  // x spun onto y (scaled by 3); y spun onto -x, scaled, then turned by -90 about y onto -z.
  EXPECT_NEAR(m.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(m.element(0, 1), 3.0f, 1e-3f);
  EXPECT_NEAR(m.element(0, 2), 0.0f, 1e-3f);
  EXPECT_NEAR(m.element(1, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(m.element(1, 2), -3.0f, 1e-3f);
  EXPECT_NEAR(m.element(2, 0), -1.0f, 1e-3f) << "the view axis turned, unscaled";
  EXPECT_EQ(m.element(3, 0), 10.0f);
}

// Image, blend and colour by phase: 4.0 is still pale yellow, the first phase above white.
TEST_F(PhaseSprite, TheColourTurnsWhiteAbovePhaseFour) {
  const EffectObject effect = spawn(0, 1.0f, 9);
  const struct {
    int updates;
    uint32_t image, colour, blend;
  } cases[] = {{1, image(0), 0xFFFF807F, 0xFFFF8B00},
               {5, image(4), 0xFFFF807F, 0xFFFF8B00},
               {6, image(5), 0xFFFFFF7F, 0xFFFF8B00}};
  int done = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.updates);
    step(c.updates - done);
    done = c.updates;
    const std::vector<gbi::Command> list = draw_frame();
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list[3], (gbi::Command{0xDE000000, c.image}));
    EXPECT_EQ(list[5], (gbi::Command{0xFA000000, c.colour}));
    EXPECT_EQ(list[6], (gbi::Command{0xFB000000, c.blend}));
  }
  // A fraction of 0.3 gives 76 (256 x 0.3 truncated).
  sprite(effect).phase() = 7.3f;
  const std::vector<gbi::Command> list = draw_frame();
  EXPECT_EQ(list[3], (gbi::Command{0xDE000000, image(7)}));
  EXPECT_EQ(list[6], (gbi::Command{0xFB000000, 0xFFFF8B00u | 76u}));
}

}  // namespace
}  // namespace phase_sprite_test
}  // namespace game
