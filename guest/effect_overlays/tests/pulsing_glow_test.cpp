// The pulsing glow (effect 0x58) spawned through the effect system from its overlay at its
// own cartridge range: the entry's colour and life, the fade-in, the last eight frames'
// swelling and fade-out, the end by life and by request, the render left out of the mirror
// image, and the draw: the point turned to the camera, the five-shape ring written once as
// a sub-list the stream branches past, and each copy of it turned, sized by the swing of
// its phase and calling the sub-list.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/pulsing_glow.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace pulsing_glow_test {
namespace {

constexpr double kGrowthStep = 0.125, kPulse = 0.25;

class PulsingGlow : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kPulsingGlowEffectId, kPulsingGlowSection.value, call::effect_58_main.address);
    overlay_double(data::pulsing_glow_growth_step.address, kGrowthStep);
    overlay_double(data::pulsing_glow_pulse.address, kPulse);
  }
  EffectObject spawn(int32_t life, float scale = 2.0f, int32_t index = 0) {
    const guest::addr_t v0 = effects::spawn_effect_58(rdram, 0, 10.0f, 20.0f, 30.0f, scale, life);
    const EffectObject effect(rdram, data::effect_instances(rdram, index));
    EXPECT_EQ(v0, effect.address()) << "the instance comes back in v0";
    return effect;
  }
  Effect58Data record(EffectObject effect) const { return effect_part<Effect58Data>(rdram, effect, 0); }
  // The commands of one frame with `copies` copies of the ring: the ring's sub-list follows
  // the reserved branch (command 4) and the branch lands past its end.
  static std::vector<gbi::Command> glow_list(const std::vector<gbi::Command>& opening, uint32_t colour,
                                             uint32_t copies) {
    std::vector<gbi::Command> list = opening;
    const guest::addr_t ring = testing::kEffectList + 8 * 5, past = testing::kEffectList + 8 * 21;
    list.push_back({0xDA380002, matrix_slot(0)});
    list.push_back({0xDE000000, 0x09000000});
    list.push_back({0xDE010000, past});
    for (uint32_t k = 0; k < 5; ++k) {
      list.push_back({0xDA380000, matrix_slot(1 + k)});
      list.push_back({0xDE000000, 0x090000C8});
      list.push_back({0xD8380002, 0x40});
    }
    list.push_back({0xDF000000, 0});
    list.push_back({0xFA000000, colour});
    list.push_back({0xFB000000, 0xFFFFFF00});
    for (uint32_t i = 0; i < copies; ++i) {
      list.push_back({0xDA380000, matrix_slot(6 + i)});
      list.push_back({0xDE000000, ring});
      list.push_back({0xD8380002, 0x40});
    }
    list.push_back({0xD8380002, 0x40});
    list.push_back({0xE7000000, 0});
    return list;
  }
};

TEST_F(PulsingGlow, TheEntryStartsOpaqueInItsColourWithOneRing) {
  const struct { int32_t life, expected; } cases[] = {{10, 10}, {1, 1}, {0, 1000}, {-3, 1000}};
  int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    const EffectObject effect = spawn(c.life, 1.5f, index++);
    EXPECT_EQ(effect.effect_id(), kPulsingGlowEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect58Data d = record(effect);
    EXPECT_EQ(d.kind(), 0);
    EXPECT_EQ(d.x(), 10.0f);
    EXPECT_EQ(d.y(), 20.0f);
    EXPECT_EQ(d.z(), 30.0f);
    EXPECT_EQ(d.life(), c.expected);
    EXPECT_EQ(d.age(), 0);
    EXPECT_EQ(d.rgb(0), 255);
    EXPECT_EQ(d.rgb(1), 230);
    EXPECT_EQ(d.rgb(2), 50);
    EXPECT_EQ(d.alpha(), 255);
    EXPECT_EQ(d.scale(), 1.5f);
    EXPECT_EQ(d.growth(), 1.0f);
    EXPECT_EQ(d.extra_rings(), 0);
  }
  const EffectCodeSlot slot(rdram, EffectObject(rdram, data::effect_instances(rdram, 0)).code_slot());
  EXPECT_EQ(slot.update(), call::effect_58_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_58_render.address);
}

// Life 30: 31 updates. The alpha fades in by age, then in the last 8 frames falls by 32 a
// frame from 255 (winning over the fade-in); the growth gains (8 - life) x 0.125 a frame.
TEST_F(PulsingGlow, ItFadesInThenSwellsAndFadesOutOverItsLastEightFrames) {
  const EffectObject effect = spawn(30);
  const Effect58Data d = record(effect);
  const float growths[8] = {1.125f, 1.375f, 1.75f, 2.25f, 2.875f, 3.625f, 4.5f, 5.5f};  // lives 7 to 0
  for (int32_t update = 1; update <= 30; ++update) {
    SCOPED_TRACE(update);
    step(1);
    ASSERT_TRUE(live(effect));
    const int32_t life = 30 - update;
    EXPECT_EQ(d.life(), life);
    EXPECT_EQ(d.age(), update);
    if (life < 8) {
      EXPECT_EQ(d.alpha(), 32 * life + 31);
      EXPECT_EQ(d.growth(), growths[7 - life]);
    } else {
      EXPECT_EQ(d.alpha(), update < 16 ? 16 * update + 15 : 255);
      EXPECT_EQ(d.growth(), 1.0f);
    }
  }
  step(1);
  EXPECT_FALSE(live(effect));
}

// Life 8: the first update leaves 7, so the growth and the fade-out start at once.
TEST_F(PulsingGlow, ALifeOfEightSwellsFromTheFirstUpdate) {
  const EffectObject effect = spawn(8);
  step(1);
  EXPECT_EQ(record(effect).life(), 7);
  EXPECT_EQ(record(effect).alpha(), 255);
  EXPECT_EQ(record(effect).growth(), 1.125f);
}

// The request on an endless glow leaves 15; the swelling starts below 8 and the 16th
// update after the request ends it.
TEST_F(PulsingGlow, TheEndRequestLeavesSixteenFrames) {
  const EffectObject effect = spawn(0);
  const Effect58Data d = record(effect);
  step(20);
  EXPECT_EQ(d.life(), 1000);
  EXPECT_EQ(d.alpha(), 255);
  request_end(effect);
  step(1);
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(d.life(), 15);
  step(7);
  EXPECT_EQ(d.life(), 8);
  EXPECT_EQ(d.growth(), 1.0f);
  step(1);
  EXPECT_EQ(d.growth(), 1.125f);
  step(7);
  ASSERT_TRUE(live(effect));
  EXPECT_EQ(d.alpha(), 31);
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(PulsingGlow, TheRenderQueuesOneTaskLeftOutOfTheMirrorImage) {
  const EffectObject effect = spawn(10);
  const DrawQueueEntry entry = call::effect_58_render(rdram, effect);
  EXPECT_EQ(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_58_appendGfx.address);
}

// After one update (age 1, alpha 31), with one ring copy; then the colour's low bytes.
TEST_F(PulsingGlow, TheDrawWritesTheRingOnceAndCallsItForEachCopy) {
  const EffectObject effect = spawn(30);
  step(1);
  cameras(rdram, 0).yaw() = 90.0f;
  EXPECT_EQ(draw_frame(), glow_list(opening(effect), 0xFFE6321F, 1));

  const FixedMatrix base(rdram, matrix_slot(0));
  EXPECT_NEAR(base.element(0, 0), 0.0f, 1e-3f) << "turned a quarter round";
  EXPECT_NEAR(std::fabs(base.element(0, 2)), 2.0f, 1e-3f);
  EXPECT_EQ(base.element(3, 0), 10.0f);
  EXPECT_EQ(base.element(3, 1), 20.0f);
  EXPECT_EQ(base.element(3, 2), 30.0f);
  // The five shapes 30 out at 90, 162, 234, 306 and 378 degrees about the view axis.
  for (uint32_t k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    const FixedMatrix shape(rdram, matrix_slot(1 + k));
    const float angle = 90.0f + 72.0f * static_cast<float>(k);
    EXPECT_NEAR(shape.element(3, 0), 30.0f * cos_deg(angle), 2e-3f);
    EXPECT_NEAR(std::fabs(shape.element(3, 1)), std::fabs(30.0f * sin_deg(angle)), 2e-3f);
    EXPECT_EQ(shape.element(3, 2), 0.0f);
    EXPECT_NEAR(shape.element(2, 2), 1.0f, 1e-4f);
  }
  // One copy: phase 8 x age, size 1 + 0.25 cos 8.
  const FixedMatrix copy(rdram, matrix_slot(6));
  const float size = static_cast<float>(1.0 + kPulse * static_cast<double>(cos_deg(8.0f)));
  EXPECT_NEAR(copy.element(0, 0), size, 1e-4f);
  EXPECT_NEAR(copy.element(2, 2), size, 1e-4f);

  record(effect).rgb(0) = 0x1AB;
  record(effect).alpha() = 0x300;
  EXPECT_EQ(draw_frame()[21], gbi::Command({0xFA000000, 0xABE63200})) << "only the low bytes";
}

// Three copies (a ring count of 2) at age 5 (alpha 95) and growth 1.5: copy i turned 36 i degrees
// and sized (i + 1 + 0.25 cos(60 i + 40)) x 1.5; a negative count draws no copy.
TEST_F(PulsingGlow, EachCopyTurnsFurtherAndSwingsByItsPhase) {
  const EffectObject effect = spawn(30);
  step(5);
  const Effect58Data d = record(effect);
  d.extra_rings() = 2;
  d.growth() = 1.5f;
  EXPECT_EQ(draw_frame(), glow_list(opening(effect), 0xFFE6325F, 3));
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const FixedMatrix copy(rdram, matrix_slot(6 + static_cast<uint32_t>(i)));
    const float swing = cos_deg(static_cast<float>(60 * i + 40));
    const float size = static_cast<float>(static_cast<double>(i + 1) + kPulse * static_cast<double>(swing)) * 1.5f;
    // The turn's sine and cosine come from the engine's tables, a little off the unit circle.
    EXPECT_NEAR(std::hypot(copy.element(0, 0), copy.element(0, 1)), size, 4e-3f);
    EXPECT_NEAR(copy.element(0, 0), size * cos_deg(static_cast<float>(36 * i)), 1e-3f);
    EXPECT_NEAR(copy.element(2, 2), size, 1e-3f);
    EXPECT_EQ(copy.element(3, 0), 0.0f);
  }
  for (const int32_t count : {-1, -6}) {
    d.extra_rings() = count;
    EXPECT_EQ(draw_frame(), glow_list(opening(effect), 0xFFE6325F, 0)) << count;
    EXPECT_EQ(data::matrix_slot_count(rdram), 6);
  }
}

}  // namespace
}  // namespace pulsing_glow_test
}  // namespace game
