// The drifting flipbook sprite (effect 0x2e) spawned through the effect system from its
// overlay on a test cartridge: the sprite along its direction at a distance easing from
// 10 towards 30, rising at a stepped and damped speed, the flipbook's position a step of
// seven per duration from the frame before, the end after the duration, and the draw's
// two tiles and blend for the flipbook's position, the lists chosen by the kind.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/drifting_flipbook.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace drifting_flipbook_test {
namespace {

// The overlay's data, values of the test's own choosing.
constexpr double kEasing = 0.25, kRiseStep = 0.5, kRiseDamping = 0.75;
constexpr uint32_t list(int32_t k) { return 0x09000100 + 0x100 * static_cast<uint32_t>(k); }

class DriftingFlipbook : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kDriftingFlipbookEffectId, kDriftingFlipbookSection.value, call::effect_2e_main.address);
    for (int32_t k = 0; k < 4; ++k)
      overlay_word(data::drifting_flipbook_lists.address + 4u * static_cast<uint32_t>(k), list(k));
    overlay_double(data::drifting_flipbook_easing.address, kEasing);
    overlay_double(data::drifting_flipbook_rise_step.address, kRiseStep);
    overlay_double(data::drifting_flipbook_rise_damping.address, kRiseDamping);
  }
  EffectObject spawn(int32_t kind, int32_t duration, int32_t index = 0) {
    effects::spawn_effect_2e(rdram, kind, 10.0f, 20.0f, 30.0f, 123.0f, duration);
    const EffectObject effect(rdram, data::effect_instances(rdram, index));
    EXPECT_NE(effect.address(), 0u);
    return effect;
  }
  Effect2EData part(EffectObject effect, int32_t i) const {
    return Effect2EData(rdram, effect.data() + static_cast<uint32_t>(i) * Effect2EData::kSize);
  }
};

TEST_F(DriftingFlipbook, TheEntryStartsTheSpriteAtThePointFacingAlongZ) {
  const struct { int32_t kind, duration; } cases[] = {{0, 7}, {1, 30}, {0x10002, 1}};
  int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, c.duration, index++);
    EXPECT_EQ(effect.effect_id(), kDriftingFlipbookEffectId);
    EXPECT_EQ(effect.part_count(), 2);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_2e_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_2e_render.address);
    EXPECT_EQ(slot.render_ui(), call::effect_noop.address);
    const Effect2EData head = part(effect, 0), sprite = part(effect, 1);
    EXPECT_EQ(head.kind(), static_cast<uint16_t>(c.kind));
    EXPECT_EQ(head.x(), 10.0f);
    EXPECT_EQ(head.y(), 20.0f);
    EXPECT_EQ(head.z(), 30.0f);
    EXPECT_EQ(head.distance(), 10.0f);
    EXPECT_EQ(head.target_distance(), 30.0f);
    EXPECT_EQ(head.frames_left(), c.duration);
    EXPECT_EQ(head.elapsed(), 0);
    EXPECT_EQ(head.duration(), c.duration);
    EXPECT_EQ(head.progress(), 0.0f);
    EXPECT_EQ(head.direction_x(), 0.0f) << "the block is cleared";
    EXPECT_EQ(head.rise_speed(), 0.0f);
    EXPECT_EQ(sprite.x(), 0.0f);
    EXPECT_EQ(sprite.y(), 0.0f);
    EXPECT_EQ(sprite.z(), 0.0f);
    EXPECT_EQ(sprite.direction_x(), sin_deg(0.0f));
    EXPECT_EQ(sprite.rise_speed(), 0.0f);
    EXPECT_EQ(sprite.direction_z(), cos_deg(0.0f));
    EXPECT_EQ(sprite.distance(), 0.0f);
    EXPECT_EQ(sprite.frames_left(), 0);
    EXPECT_EQ(sprite.progress(), 0.0f);
  }
}

// By hand, with the easing a quarter, the rise step 0.5 and the damping 0.75: distances
// 15, 18.75, 21.5625; rise speeds 0.375, 0.65625, 0.8671875. Duration 14: the position is
// half a step more each update, from 0 at the first.
TEST_F(DriftingFlipbook, TheSpriteDriftsOutAndRisesWhileTheFlipbookSteps) {
  const EffectObject effect = spawn(0, 14);
  const Effect2EData head = part(effect, 0), sprite = part(effect, 1);
  const struct {
    float distance, speed, y;
  } frames[] = {{15.0f, 0.375f, 0.375f}, {18.75f, 0.65625f, 1.03125f}, {21.5625f, 0.8671875f, 1.8984375f}};
  int32_t n = 0;
  for (const auto& f : frames) {
    SCOPED_TRACE(n);
    step(1);
    EXPECT_EQ(head.elapsed(), n + 1);
    EXPECT_EQ(head.frames_left(), 13 - n);
    EXPECT_EQ(head.progress(), 0.5f * static_cast<float>(n));
    EXPECT_EQ(head.distance(), f.distance);
    EXPECT_EQ(sprite.rise_speed(), f.speed);
    EXPECT_EQ(sprite.y(), f.y);
    EXPECT_EQ(sprite.x(), sin_deg(0.0f) * f.distance);
    EXPECT_EQ(sprite.z(), cos_deg(0.0f) * f.distance);
    ++n;
  }
  step(10);
  EXPECT_EQ(head.progress(), 6.0f);
  EXPECT_EQ(head.frames_left(), 1);
  step(1);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(head.progress(), 6.5f) << "the last drawn position stays below 7";
  EXPECT_EQ(head.frames_left(), 0);
}

TEST_F(DriftingFlipbook, ADurationOfSevenStepsTheFlipbookAWholeStepAnUpdateAndEndsAtTheEighth) {
  const EffectObject effect = spawn(0, 7);
  for (int32_t n = 0; n < 7; ++n) {
    step(1);
    EXPECT_EQ(part(effect, 0).progress(), static_cast<float>(n));
  }
  EXPECT_TRUE(live(effect));
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(DriftingFlipbook, ADurationOfZeroOrLessEndsAtTheFirstUpdate) {
  const EffectObject none = spawn(0, 0, 0);
  const EffectObject negative = spawn(0, -3, 1);
  step(1);
  EXPECT_FALSE(live(none));
  EXPECT_FALSE(live(negative));
}

TEST_F(DriftingFlipbook, ARenderQueuesItsDrawAsASubList) {
  const EffectObject effect = spawn(0, 7);
  const DrawQueueEntry entry = call::effect_2e_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_NE(entry.flags() & 0x1u, 0u) << "its other bits kept";
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_2e_appendGfx.address);
}

// Each case's tile words by hand: tile 0 across the current step's 32 texels, tile 1 the
// next's, the step after 6 at the end of the second row; the blend the fraction x 256.
TEST_F(DriftingFlipbook, TheDrawSetsTheTwoTilesAndTheBlendForTheFlipbooksPosition) {
  const struct {
    int32_t kind;
    float progress;
    uint32_t blend;
    gbi::Command tile0, tile1;
  } cases[] = {
      {0, 0.0f, 0, {0xF2000000, 0x00080080}, {0xF2080000, 0x01100080}},
      {1, 2.25f, 64, {0xF2100000, 0x00180080}, {0xF2180000, 0x01200080}},
      {0, 6.5f, 128, {0xF2300000, 0x00380080}, {0xF2380080, 0x01400100}},
      {2, 7.0f, 0, {0xF2380000, 0x00400080}, {0xF2400000, 0x01480080}},
  };
  const EffectObject effect = spawn(0, 20);
  step(1);
  cameras(rdram, 0).yaw() = 90.0f;
  const Effect2EData head = part(effect, 0), sprite = part(effect, 1);
  sprite.x() = 3.0f;
  sprite.y() = 4.0f;
  sprite.z() = 5.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    head.kind() = static_cast<uint16_t>(c.kind);
    head.progress() = c.progress;
    const std::vector<gbi::Command> expected = {
        {0xE7000000, 0},
        {0xDB060024, EffectCodeSlot(rdram, effect.code_slot()).graphics() - 0x80000000u},
        {0xDE000000, list(c.kind + 1)},
        {0xDA380000, matrix_slot(0)},
        {0xFA000000, 0xE6DEDE82},
        {0xFB000000, c.blend},
        c.tile0,
        c.tile1,
        {0xDA380000, matrix_slot(1)},
        {0xDE000000, list(c.kind)},
        {0xD8380002, 0x40},
        {0xD8380002, 0x40},
    };
    EXPECT_EQ(draw_frame(), expected);
  }
  const FixedMatrix base(rdram, matrix_slot(0));
  EXPECT_NEAR(base.element(0, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(base.element(2, 0), -1.0f, 1e-3f);
  EXPECT_EQ(base.element(3, 0), 10.0f);
  EXPECT_EQ(base.element(3, 1), 20.0f);
  EXPECT_EQ(base.element(3, 2), 30.0f);
  const FixedMatrix at(rdram, matrix_slot(1));
  EXPECT_EQ(at.element(0, 0), 1.0f);
  EXPECT_EQ(at.element(3, 0), 3.0f);
  EXPECT_EQ(at.element(3, 1), 4.0f);
  EXPECT_EQ(at.element(3, 2), 5.0f);
}

}  // namespace
}  // namespace drifting_flipbook_test
}  // namespace game
