// The gnasher drop (effect 0x4d) spawned through the effect system from its overlay on a
// test cartridge: its part from the spawn's arguments, the easing of scale, alpha and
// sway, the two waits, the fall to height 0 that starts two puffs of effect 0x15, the rest
// and the fade until its life runs out, and the draw of the swaying strip written into
// the list and of the object with its black pass.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "boot_core/heap.h"
#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/gnasher_drop.h"
#include "effect_overlays/stretching_sprites.h"
#include "game_data/effect_spawn.h"
#include "hud_sprites/sprites.h"

namespace game {
namespace gnasher_drop_test {
namespace {

using testing::scripted_answer;

// The overlay's amplitude steps on this cartridge.
constexpr double kEasingStep = 0.25, kFadingStep = 0.125;
constexpr float kX = 20.0f, kY = 30.0f, kZ = -8.0f;

class GnasherDrop : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kGnasherDropEffectId, kGnasherDropSection.value, call::gnasher_drop_main.address);
    overlay_double(data::gnasher_drop_easing_step.address, kEasingStep);
    overlay_double(data::gnasher_drop_fading_step.address, kFadingStep);
    // Effect 0x15, whose puffs the landing starts.
    place_started_overlay(kStretchingSpritesEffectId, kStretchingSpritesSection.value, 0xE002A000,
                          call::effect_15_main.address);
    for (const guest::addr_t a : {data::effect_15_spread.address, data::effect_15_rate_factor.address,
                                  data::effect_15_fade.address, data::effect_15_stretch_growth.address}) {
      started_overlay_word(a, std::bit_cast<uint64_t>(0.5) >> 32);
      started_overlay_word(a + 4, 0);
    }
  }
  EffectObject spawn(int32_t life, float y = kY) {
    effects::spawn_gnasher_drop(rdram, 7, kX, y, kZ, 0.5f, 40, 1.5f, 200, 0.5f, life);
    return spawned();
  }
  Effect4DData part(EffectObject effect) const { return Effect4DData(rdram, effect.data()); }
  std::vector<EffectObject> puffs() const { return instances_of(kStretchingSpritesEffectId); }
  std::vector<gbi::Command> draw_alone(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::gnasher_drop_appendGfx(rdram, effect);
    return commands();
  }
};

TEST_F(GnasherDrop, TheEntryKeepsItsArgumentsAndARandomPhase) {
  const EffectObject effect = spawn(100);
  EXPECT_EQ(effect.effect_id(), kGnasherDropEffectId);
  EXPECT_EQ(effect.part_count(), 1);
  EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), 80u);
  const Effect4DData s = part(effect);
  EXPECT_EQ(s.first_argument(), 7);
  EXPECT_EQ(s.x(), kX);
  EXPECT_EQ(s.y(), kY);
  EXPECT_EQ(s.z(), kZ);
  EXPECT_EQ(s.fall_speed(), 0.0f);
  EXPECT_EQ(s.initial_scale(), 0.5f);
  EXPECT_EQ(s.scale(), 0.5f);
  EXPECT_EQ(s.target_scale(), 1.5f);
  EXPECT_EQ(s.initial_alpha(), 40);
  EXPECT_EQ(s.alpha(), 40);
  EXPECT_EQ(s.target_alpha(), 200);
  EXPECT_EQ(s.rate(), 0.5f);
  EXPECT_EQ(s.state(), 0);
  EXPECT_EQ(s.timer(), static_cast<int32_t>(0xABABABAB)) << "left as allocated";
  EXPECT_EQ(s.amplitude(), 1.0f);
  EXPECT_EQ(testing::rand_asked(), std::vector<int32_t>{360});
  EXPECT_EQ(s.phase(), scripted_answer(360, 0)) << "the integer itself";
  EXPECT_EQ(s.frames_left(), 100);
  EXPECT_EQ(s.age(), 0);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::gnasher_drop_update.address);
  EXPECT_EQ(slot.render_world(), call::gnasher_drop_render.address);
}

// Life 100 through every state. Easing at rate 0.5: alpha 40 -> 120, 160, 180, 190, 195,
// scale 0.5 -> 1, 1.25, 1.375, 1.4375, 1.46875; the amplitude falls by 0.25 and below 0 at
// update 5, which enters the first wait. Waits of 10 and 10 updates; from 30 the fall at
// speeds -1, -2, ... passes 0 on its 8th frame (update 33: 2 - 8 = -6), which starts the
// two puffs; 20 updates at rest; then the amplitude falls by 0.125 a frame and the alpha
// is 25 x life over the last 10; update 101 ends it.
TEST_F(GnasherDrop, ItEasesWaitsFallsAndFades) {
  const EffectObject effect = spawn(100);
  const Effect4DData s = part(effect);
  request_end(effect);
  const int32_t alphas[] = {120, 160, 180, 190, 195};
  const float scales[] = {1.0f, 1.25f, 1.375f, 1.4375f, 1.46875f};
  const float amplitudes[] = {0.75f, 0.5f, 0.25f, 0.0f, 0.0f};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    step();
    EXPECT_EQ(s.alpha(), alphas[k]);
    EXPECT_EQ(s.scale(), scales[k]);
    EXPECT_EQ(s.amplitude(), amplitudes[k]);
    EXPECT_EQ(s.state(), k < 4 ? 0 : 1);
  }
  EXPECT_EQ(s.timer(), 10);
  EXPECT_EQ(s.fall_speed(), 0.0f);
  for (int k = 0; k < 10; ++k) {
    step();
    EXPECT_EQ(s.state(), k < 9 ? 1 : 2) << k;
  }
  EXPECT_EQ(s.timer(), 10);
  step(9);
  EXPECT_EQ(s.state(), 2);
  EXPECT_EQ(s.timer(), 1);
  step();
  EXPECT_EQ(s.state(), 3);
  const float heights[] = {29, 27, 24, 20, 15, 9, 2};
  for (int k = 0; k < 7; ++k) {
    step();
    EXPECT_EQ(s.fall_speed(), -1.0f - static_cast<float>(k));
    EXPECT_EQ(s.y(), heights[k]);
  }
  EXPECT_TRUE(puffs().empty());
  step();  // update 33
  EXPECT_EQ(s.y(), 0.0f);
  EXPECT_EQ(s.state(), 4);
  EXPECT_EQ(s.timer(), 20);
  const std::vector<EffectObject> started = puffs();
  ASSERT_EQ(started.size(), 2u);
  const float sides[] = {kX + 5.0f, kX - 5.0f};
  for (size_t k = 0; k < 2; ++k) {
    const Effect15Data puff(rdram, started[k].data());
    EXPECT_EQ(puff.mode(), 2);
    EXPECT_EQ(puff.x(), sides[k]);
    EXPECT_EQ(puff.y(), 0.0f);
    EXPECT_EQ(puff.z(), kZ);
    EXPECT_EQ(puff.frames_left(), 29) << "30, and already updated once: it lies later in the table";
  }
  step(19);
  EXPECT_EQ(s.state(), 4);
  step();
  EXPECT_EQ(s.state(), 5);
  EXPECT_EQ(s.amplitude(), 0.0f) << "the settling frames leave it";
  EXPECT_EQ(s.alpha(), 195);
  step();
  EXPECT_EQ(s.amplitude(), -0.125f);
  step(36);  // update 90
  EXPECT_EQ(s.frames_left(), 10);
  EXPECT_EQ(s.alpha(), 195);
  EXPECT_EQ(s.amplitude(), -0.125f * 37.0f) << "updates 54 to 90";
  for (int k = 0; k < 10; ++k) {
    step();
    EXPECT_EQ(s.alpha(), 25 * (9 - k)) << k;
  }
  EXPECT_TRUE(live(effect));
  EXPECT_TRUE(end_requested(effect)) << "not taken";
  step();
  EXPECT_FALSE(live(effect));
}

// The alpha eases on from either side, the difference taken as an integer and the rest in
// single precision, truncated.
TEST_F(GnasherDrop, TheAlphaEasesFromEitherSide) {
  const struct {
    int32_t alpha, target;
    float rate;
    int32_t eased;
  } cases[] = {{200, 40, 0.5f, 120}, {41, 40, 0.5f, 40}, {40, 41, 0.5f, 40}, {0, 255, 0.1f, 25}, {10, -10, 0.25f, 5}};
  const EffectObject effect = spawn(100);
  const Effect4DData s = part(effect);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    s.state() = 0;
    s.amplitude() = 1.0f;
    s.alpha() = c.alpha;
    s.target_alpha() = c.target;
    s.rate() = c.rate;
    step();
    EXPECT_EQ(s.alpha(), c.eased);
  }
}

// The fall from its starting height: the first frame whose height is below 0 (0 itself is
// not) lands; a height already below 0 lands on the first falling frame.
TEST_F(GnasherDrop, TheFallEndsBelowHeightZero) {
  const struct {
    float y;
    int frames;
  } cases[] = {{30.0f, 8}, {28.0f, 8}, {27.5f, 7}, {0.5f, 1}, {0.0f, 1}, {-3.0f, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    const EffectObject effect = spawn(100, c.y);
    const Effect4DData s = part(effect);
    s.state() = 3;
    for (int k = 1; k < c.frames; ++k)
      step();
    EXPECT_EQ(s.state(), 3);
    EXPECT_TRUE(puffs().empty());
    step();
    EXPECT_EQ(s.state(), 4);
    EXPECT_EQ(s.y(), 0.0f);
    EXPECT_EQ(puffs().size(), 2u);
    for (const EffectObject puff : puffs())
      fxlib::destroy_instance(rdram, puff);
    fxlib::destroy_instance(rdram, effect);
  }
}

// A short life ends it in any state; before the fading state the alpha is not faded, and
// a state outside 0 to 5 changes nothing but the life and the age.
TEST_F(GnasherDrop, OnlyTheFadingStateFadesAndUnknownStatesStandStill) {
  const EffectObject effect = spawn(12);
  const Effect4DData s = part(effect);
  step(12);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(s.state(), 1);
  EXPECT_EQ(s.alpha(), 195) << "no fade outside the fading state";
  step();
  EXPECT_FALSE(live(effect));

  for (const int32_t state : {6, -1}) {
    const EffectObject other = spawn(50);
    const Effect4DData o = part(other);
    o.state() = state;
    o.timer() = 3;
    step(2);
    EXPECT_EQ(o.state(), state);
    EXPECT_EQ(o.timer(), 3);
    EXPECT_EQ(o.alpha(), 40);
    EXPECT_EQ(o.amplitude(), 1.0f);
    EXPECT_EQ(o.y(), kY);
    EXPECT_EQ(o.frames_left(), 48);
    EXPECT_EQ(o.age(), 2);
    fxlib::destroy_instance(rdram, other);
  }
}

// The object's frames: the set-up lists, the object, then in black with (30 - timer)
// thirtieths of 255 as alpha and the object again.
TEST_F(GnasherDrop, TheObjectIsDrawnTwiceTheSecondTimeInBlack) {
  const EffectObject effect = spawn(100);
  const Effect4DData s = part(effect);
  s.state() = 1;
  s.alpha() = 0x155;  // drawn from its low byte
  const struct {
    int32_t timer;
    uint32_t black;
  } cases[] = {{10, 170}, {9, 178}, {0, 255}, {1, 246}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timer);
    s.timer() = c.timer;
    s.age() = 3;
    const uint32_t shimmer = static_cast<uint32_t>(225.0f + 25.0f * sin_deg(90.0f));
    std::vector<gbi::Command> expected = opening(effect);
    expected.insert(expected.end(), {{0xDA380002, matrix_slot(0)},
                                     {0xFA000000, shimmer << 24 | shimmer << 16 | 0xFF55},
                                     {0xDE000000, 0x09001040},
                                     {0xDE000000, 0x09001190},
                                     {0xFA000000, c.black},
                                     {0xDE000000, 0x090010E8},
                                     {0xDE000000, 0x09001190},
                                     {0xD8380002, 0x40},
                                     {0xE7000000, 0}});
    EXPECT_EQ(draw_alone(effect), expected);
  }
}

// One frame of the swaying strip, through the render queue at age 1: the set-up list of
// the easing state, the branch over 32 vertices written into the list, their load and 15
// pairs of triangles joining the rows; the shimmer of red and green by the age.
TEST_F(GnasherDrop, OneFrameOfTheSwayingStripDecoded) {
  const EffectObject effect = spawn(100);
  const Effect4DData s = part(effect);
  step();
  const float amplitude = s.amplitude();
  ASSERT_EQ(amplitude, 0.75f);
  const std::vector<gbi::Command> list = draw_frame();
  ASSERT_EQ(list.size(), 88u) << "5 commands, the branch, 512 bytes of vertices, the load, 15 pairs, 2 more";
  const uint32_t shimmer = static_cast<uint32_t>(225.0f + 25.0f * sin_deg(30.0f));
  EXPECT_GE(shimmer, 237u);
  EXPECT_LE(shimmer, 238u);
  const std::vector<gbi::Command> head = opening(effect);
  EXPECT_EQ(list[0], head[0]);
  EXPECT_EQ(list[1], head[1]);
  EXPECT_EQ(list[2], (gbi::Command{0xDA380002, matrix_slot(0)}));
  EXPECT_EQ(list[3], (gbi::Command{0xFA000000, shimmer << 24 | shimmer << 16 | 0xFF00 | 120}));
  EXPECT_EQ(list[4], (gbi::Command{0xDE000000, 0x09001040}));
  const guest::addr_t branch = testing::kEffectList + 5 * 8;
  EXPECT_EQ(list[5], (gbi::Command{0xDE010000, branch + 520}));
  EXPECT_EQ(list[70], (gbi::Command{0x01020040, branch + 8}));
  EXPECT_EQ(list[71], (gbi::Command{0x06000402, 0x00020406}));
  for (uint32_t i = 1; i < 15; ++i)
    EXPECT_EQ(list[70 + 1 + i], (gbi::Command{0x06000000 | (4 * i + 2) << 16 | (4 * i) << 8 | (4 * i + 4),
                                              (4 * i + 6) << 16 | (4 * i + 2) << 8 | (4 * i + 4)}))
        << i;
  EXPECT_EQ(list[86], (gbi::Command{0xD8380002, 0x40}));
  EXPECT_EQ(list[87], (gbi::Command{0xE7000000, 0}));

  const int32_t phase = s.phase();
  for (int32_t i = 0; i < 16; ++i) {
    SCOPED_TRACE(i);
    const auto sway_x = static_cast<int32_t>(sin_deg(static_cast<float>(phase + 10 + 60 * i)) * 500.0f * amplitude);
    const auto sway_y = static_cast<int32_t>(sin_deg(static_cast<float>(phase + 10 + 6 * i)) * 200.0f * amplitude);
    for (int32_t side = 0; side < 2; ++side) {
      const SpriteVertex v(rdram, branch + 8 + 16 * static_cast<uint32_t>(2 * i + side));
      EXPECT_EQ(v.x(), sway_x + (side == 0 ? -3200 : 3200));
      EXPECT_EQ(v.y(), sway_y + 400 * i);
      EXPECT_EQ(v.z(), 0);
      EXPECT_EQ(v.flag(), 0);
      EXPECT_EQ(v.s(), side == 0 ? 0 : 2048);
      EXPECT_EQ(v.t(), 128 * i);
      EXPECT_EQ(v.color(3), 0);
    }
  }
  // Hundredths of a unit, scaled by the part's scale, at the part's place.
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 0.01f * s.scale(), 1e-4f);
  EXPECT_NEAR(m.element(1, 1), 0.01f * s.scale(), 1e-4f);
  EXPECT_NEAR(m.element(2, 2), 0.01f * s.scale(), 1e-4f);
  EXPECT_NEAR(m.element(3, 0), kX, 1e-3f);
  EXPECT_NEAR(m.element(3, 1), kY, 1e-3f);
  EXPECT_NEAR(m.element(3, 2), kZ, 1e-3f);

  const DrawQueueEntry entry = call::gnasher_drop_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.depth_key(), data::render_mode_depth_base(rdram, 17) + 10);
  EXPECT_EQ(entry.draw_function(), call::gnasher_drop_appendGfx.address);
}

// The strip's set-up list by the state, and with no sway a flat strip 6400 wide with its
// rows 400 apart.
TEST_F(GnasherDrop, TheStateChoosesTheStripsSetUpAndNoSwayLeavesItStraight) {
  const EffectObject effect = spawn(100);
  const Effect4DData s = part(effect);
  s.amplitude() = 0.0f;
  const struct {
    int32_t state;
    uint32_t setup;
  } cases[] = {{0, 0x09001040}, {-2, 0x09001040}, {2, 0x090010E8}, {3, 0x090010E8}, {5, 0x090010E8}, {9, 0x090010E8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    s.state() = c.state;
    const std::vector<gbi::Command> list = draw_alone(effect);
    ASSERT_EQ(list.size(), 88u);
    EXPECT_EQ(list[4], (gbi::Command{0xDE000000, c.setup}));
    for (int32_t i = 0; i < 16; ++i) {
      const SpriteVertex left(rdram, testing::kEffectList + 48 + 32 * static_cast<uint32_t>(i));
      const SpriteVertex right(rdram, left.address() + 16);
      EXPECT_EQ(left.x(), -3200);
      EXPECT_EQ(right.x(), 3200);
      EXPECT_EQ(left.y(), 400 * i);
      EXPECT_EQ(right.y(), 400 * i);
    }
  }
}

}  // namespace
}  // namespace gnasher_drop_test
}  // namespace game
