// The cycling burst (effect 0x6d) spawned through the effect system from its overlay on a
// test cartridge: the part as the entry fills it, the growth over the ten frames and the
// halving over the last four, the end after eleven updates, the end request restarting
// the ten frames, and the draw: the sprite facing the camera in the colour of its age.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/cycling_burst.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace cycling_burst_test {
namespace {

constexpr double kGrowthStart = 0.5;
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;
constexpr guest::addr_t kFacing = 0x80170000;

// Colour k of this cartridge: (10 + k, 20 + k, 30 + k).
uint32_t colour(uint32_t k) { return (10 + k) << 24 | (20 + k) << 16 | (30 + k) << 8; }

// The growth the age gives: a fifth of the age in single precision, plus the start.
float grown(int32_t age) {
  return static_cast<float>(kGrowthStart + static_cast<double>(static_cast<float>(age) * 0.2f));
}

class CyclingBurst : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kCyclingBurstEffectId, kCyclingBurstSection.value, 0xE00DA000, call::effect_6d_main.address);
    std::vector<uint8_t> colours;
    for (uint8_t k = 0; k < 8; ++k)
      colours.insert(colours.end(),
                     {static_cast<uint8_t>(10 + k), static_cast<uint8_t>(20 + k), static_cast<uint8_t>(30 + k)});
    overlay_bytes(data::cycling_burst_colours.address, colours);
    overlay_double(data::cycling_burst_growth_start.address, kGrowthStart);
    cameras(rdram, 0).billboard_matrix() = kFacing;
  }
  EffectObject spawn(int32_t kind = 0) {
    return EffectObject(rdram, effects::spawn_effect_6d(rdram, kind, kX, kY, kZ, 2.0f));
  }
  Effect6dPart part(EffectObject effect) const { return effect_part<Effect6dPart>(rdram, effect, 0); }
};

TEST_F(CyclingBurst, TheEntryGivesTenFramesAndNoSizeYet) {
  for (const int32_t kind : {0, 3}) {
    const EffectObject effect = spawn(kind);
    EXPECT_EQ(effect.effect_id(), kCyclingBurstEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect6dPart p = part(effect);
    EXPECT_EQ(p.kind(), kind);
    EXPECT_EQ(p.x(), kX);
    EXPECT_EQ(p.y(), kY);
    EXPECT_EQ(p.z(), kZ);
    EXPECT_EQ(p.life(), 10);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.unused_rgb(0), 70);
    EXPECT_EQ(p.unused_rgb(1), 180);
    EXPECT_EQ(p.unused_rgb(2), 120);
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.scale(), 2.0f);
    EXPECT_EQ(p.growth(), 0.0f);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_6d_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_6d_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(CyclingBurst, ItGrowsForSixFramesHalvesOverTheLastFourAndEndsOnTheEleventh) {
  const EffectObject effect = spawn();
  const Effect6dPart p = part(effect);
  step();
  EXPECT_EQ(p.life(), 9);
  EXPECT_EQ(p.age(), 1);
  EXPECT_EQ(p.growth(), 0.7f);
  for (int32_t age = 2; age <= 6; ++age) {
    step();
    EXPECT_EQ(p.growth(), grown(age)) << age;
  }
  EXPECT_FLOAT_EQ(p.growth(), 1.7f);
  const float halves[] = {0.85f, 0.425f, 0.2125f, 0.10625f};
  for (const float want : halves) {
    step();
    EXPECT_FLOAT_EQ(p.growth(), want);
  }
  EXPECT_EQ(p.life(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(CyclingBurst, TheEndRequestGivesTenFramesMoreNotFewer) {
  const EffectObject effect = spawn();
  const Effect6dPart p = part(effect);
  step(5);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(p.life(), 9);
  EXPECT_EQ(p.growth(), grown(6));
  step(9);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(CyclingBurst, ARenderQueuesItsDrawMarkedForTheMirror) {
  const EffectObject effect = spawn();
  const DrawQueueEntry entry = call::effect_6d_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_6d_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// The sprite at its point, scaled by scale x growth, facing the camera; the colour of
// age mod 8 with the alpha's low byte.
TEST_F(CyclingBurst, TheDrawScalesTheSpriteAndTakesTheColourOfItsAge) {
  const EffectObject effect = spawn();
  const Effect6dPart p = part(effect);
  p.growth() = 1.5f;
  p.alpha() = 0x1C8;
  const struct {
    int32_t age;
    uint32_t entry;
  } cases[] = {{0, 0}, {1, 1}, {7, 7}, {8, 0}, {9, 1}, {13, 5}, {16, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    p.age() = c.age;
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_6d_appendGfx(rdram, effect);
    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDA380002, matrix_slot(0)});
    expected.push_back({0xDA380001, kFacing});
    expected.push_back({0xDE000000, 0x09000240});
    expected.push_back({0xFA000000, colour(c.entry) | 0xC8});
    expected.push_back({0xDE000000, 0x090002E0});
    expected.push_back({0xD8380002, 0x40});
    EXPECT_EQ(commands(), expected);
  }
  const FixedMatrix m(rdram, matrix_slot(0));
  for (int r = 0; r < 3; ++r)
    EXPECT_NEAR(m.element(r, r), 3.0f, 1e-3f);
  EXPECT_NEAR(m.element(0, 1), 0.0f, 1e-3f);
  EXPECT_EQ(m.element(3, 0), kX);
  EXPECT_EQ(m.element(3, 1), kY);
  EXPECT_EQ(m.element(3, 2), kZ);
}

TEST_F(CyclingBurst, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn();
  EXPECT_TRUE(draw_frame().empty());
  step();
  const std::vector<gbi::Command> list = draw_frame();
  size_t sprites = 0;
  for (const gbi::Command& c : list)
    sprites += c == gbi::Command{0xDE000000, 0x090002E0} ? 1 : 0;
  EXPECT_EQ(sprites, 1u);
}

}  // namespace
}  // namespace cycling_burst_test
}  // namespace game
