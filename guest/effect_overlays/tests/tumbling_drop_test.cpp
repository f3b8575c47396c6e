// The tumbling drop (effect 0x4c) spawned through the effect system from its overlay on a
// test cartridge: its part and its two random angles, the fall under its acceleration
// with the spin, the landing on the floor height that starts effect 0x15 and gives it
// 30 frames more, the fade over the last 10, the end request left unanswered, and the
// draw's matrix, colour and render mode by the alpha, sorted by its z.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "boot_core/heap.h"
#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/stretching_sprites.h"
#include "effect_overlays/tumbling_drop.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace tumbling_drop_test {
namespace {

using testing::scripted_answer;

constexpr double kFade = 0.5;
constexpr float kX = 8.0f, kZ = -30.75f, kFloor = 10.0f;
constexpr uint32_t kLists[kTumblingDropTypes] = {0x09000500, 0x09000600, 0x09000700, 0x09000800,
                                                 0x09000900, 0x09000A00, 0x09000B00, 0x09000C00};

class TumblingDrop : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kTumblingDropEffectId, kTumblingDropSection.value, call::effect_4c_main.address);
    for (int32_t k = 0; k < kTumblingDropTypes; ++k)
      overlay_word(data::effect_4c_lists.address + 4 * static_cast<uint32_t>(k), kLists[k]);
    overlay_double(data::effect_4c_fade.address, kFade);
    // Effect 0x15, which a landing starts.
    place_started_overlay(kStretchingSpritesEffectId, kStretchingSpritesSection.value, 0xE002A000,
                          call::effect_15_main.address);
    for (const guest::addr_t a : {data::effect_15_spread.address, data::effect_15_rate_factor.address,
                                  data::effect_15_fade.address, data::effect_15_stretch_growth.address}) {
      started_overlay_word(a, std::bit_cast<uint64_t>(0.5) >> 32);
      started_overlay_word(a + 4, 0);
    }
  }
  EffectObject drop(int32_t type, float y, float floor, float speed, float acceleration, float half_scale,
                    int32_t life) {
    effects::spawn_effect_4c(rdram, type, kX, y, kZ, floor, speed, acceleration, half_scale, life);
    return spawned();
  }
  Effect4CData part(EffectObject effect) const { return Effect4CData(rdram, effect.data()); }
  std::vector<EffectObject> splashes() const { return instances_of(kStretchingSpritesEffectId); }
  std::vector<gbi::Command> draw_alone(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_4c_appendGfx(rdram, effect);
    return commands();
  }
};

TEST_F(TumblingDrop, TheEntryStoresItsArgumentsAndTwoRandomAngles) {
  const struct {
    int32_t type;
    float y, floor, speed, acceleration, half_scale;
    int32_t life;
  } cases[] = {{2, 150.0f, 10.0f, -0.5f, -0.9f, 0.5f, 60}, {0, 3.0f, 3.0f, 1.5f, 0.0f, 1.25f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    testing::rand_asked().clear();
    const EffectObject effect = drop(c.type, c.y, c.floor, c.speed, c.acceleration, c.half_scale, c.life);
    EXPECT_EQ(effect.effect_id(), kTumblingDropEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), 80u);
    const Effect4CData s = part(effect);
    EXPECT_EQ(s.type(), c.type);
    EXPECT_EQ(s.x(), kX);
    EXPECT_EQ(s.y(), c.y);
    EXPECT_EQ(s.z(), kZ);
    EXPECT_EQ(s.floor(), c.floor);
    EXPECT_EQ(s.speed(), c.speed);
    EXPECT_EQ(s.acceleration(), c.acceleration);
    EXPECT_EQ(s.unread_after_floor(), 0u) << "the block came filled";
    EXPECT_EQ(s.unread_after_speed(), 0u);
    EXPECT_EQ(s.unread_after_scale(), 0u);
    EXPECT_EQ(testing::rand_asked(), (std::vector<int32_t>{360, 360}));
    EXPECT_EQ(s.angle(0), 0.0f);
    EXPECT_EQ(s.angle(1), static_cast<float>(scripted_answer(360, 0)));
    EXPECT_EQ(s.angle(2), static_cast<float>(scripted_answer(360, 1)));
    EXPECT_EQ(s.angle_step(0), 0.0f);
    EXPECT_EQ(s.angle_step(1), -20.0f);
    EXPECT_EQ(s.angle_step(2), 20.0f);
    EXPECT_EQ(s.scale(), 2.0f * c.half_scale);
    EXPECT_EQ(s.alpha(), 255);
    EXPECT_EQ(s.frames_left(), c.life);
    EXPECT_EQ(s.age(), 0);
    fxlib::destroy_instance(rdram, effect);
  }
}

// The battle's drop: from 150 onto a floor at 10, speed -0.5 and acceleration -0.9. By
// hand, y after n updates is 150 - 0.5 n - 0.45 n (n + 1): 17 updates reach the floor.
// The landing starts effect 0x15 (kind 2, at the landing point, 20 frames) and sets the
// life to 30: 30 more updates, the last ten fading, and the 31st ends it.
TEST_F(TumblingDrop, ItFallsSpinningLandsOnItsFloorAndLivesThirtyMore) {
  const EffectObject effect = drop(2, 150.0f, kFloor, -0.5f, -0.9f, 0.5f, 60);
  const Effect4CData s = part(effect);
  request_end(effect);
  const float spin1 = s.angle(1), spin2 = s.angle(2);
  float speed = -0.5f, y = 150.0f;
  for (int n = 1; n <= 16; ++n) {
    SCOPED_TRACE(n);
    step();
    speed += -0.9f;
    y += speed;
    EXPECT_EQ(s.speed(), speed);
    EXPECT_EQ(s.y(), y);
    EXPECT_NEAR(s.y(), 150.0 - 0.5 * n - 0.45 * n * (n + 1), 1e-3);
    EXPECT_EQ(s.angle(0), 0.0f);
    EXPECT_EQ(s.angle(1), spin1 - 20.0f * static_cast<float>(n));
    EXPECT_EQ(s.angle(2), spin2 + 20.0f * static_cast<float>(n));
    EXPECT_EQ(s.frames_left(), 60 - n);
  }
  EXPECT_GT(s.y(), kFloor);
  EXPECT_TRUE(splashes().empty());
  step();
  EXPECT_EQ(s.y(), kFloor) << "set on the floor exactly";
  EXPECT_EQ(s.angle(1), spin1 - 340.0f) << "the landing frame still spins";
  EXPECT_EQ(s.frames_left(), 30);
  EXPECT_EQ(s.alpha(), 255);
  const std::vector<EffectObject> started = splashes();
  ASSERT_EQ(started.size(), 1u);
  const Effect15Data splash(rdram, started[0].data());
  EXPECT_EQ(splash.mode(), 2);
  EXPECT_EQ(splash.x(), kX);
  EXPECT_EQ(splash.y(), kFloor);
  EXPECT_EQ(splash.z(), kZ);
  EXPECT_EQ(splash.frames_left(), 19) << "20, and already updated once: it lies later in the table";

  const float rest_speed = s.speed(), rest_spin = s.angle(2);
  step(20);
  EXPECT_EQ(s.frames_left(), 10);
  EXPECT_EQ(s.alpha(), 255);
  EXPECT_EQ(s.y(), kFloor);
  EXPECT_EQ(s.speed(), rest_speed) << "resting, nothing moves";
  EXPECT_EQ(s.angle(2), rest_spin);
  EXPECT_TRUE(splashes().empty()) << "the splash ran out, and no other landing started one";
  const int32_t fades[] = {127, 63, 31, 15, 7, 3, 1, 0, 0, 0};
  for (int k = 0; k < 10; ++k) {
    step();
    EXPECT_EQ(s.alpha(), fades[k]) << k;
  }
  EXPECT_EQ(s.frames_left(), 0);
  EXPECT_TRUE(live(effect));
  EXPECT_TRUE(end_requested(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// Landing and resting by the starting height: created on the floor it never moves and
// fades out over its given life; below it, an upward speed that does not lift it past the
// floor lands it on the first update; a landing where 5 frames are left still fades that
// frame; a NaN floor never lands.
TEST_F(TumblingDrop, WhereItStartsDecidesTheLanding) {
  {
    const EffectObject effect = drop(0, kFloor, kFloor, 3.0f, -1.0f, 0.5f, 12);
    const Effect4CData s = part(effect);
    const float spin = s.angle(1);
    step(2);
    EXPECT_EQ(s.y(), kFloor);
    EXPECT_EQ(s.speed(), 3.0f);
    EXPECT_EQ(s.angle(1), spin);
    EXPECT_EQ(s.alpha(), 255);
    step();
    EXPECT_EQ(s.alpha(), 127) << "9 frames left";
    step(9);
    EXPECT_TRUE(live(effect));
    step();
    EXPECT_FALSE(live(effect));
    EXPECT_TRUE(splashes().empty());
  }
  {
    const EffectObject effect = drop(1, 5.0f, kFloor, 1.0f, 0.0f, 0.5f, 40);
    const Effect4CData s = part(effect);
    step();
    EXPECT_EQ(s.y(), kFloor) << "snapped up";
    EXPECT_EQ(s.frames_left(), 30);
    EXPECT_EQ(splashes().size(), 1u);
    fxlib::destroy_instance(rdram, effect);
  }
  {
    const EffectObject effect = drop(1, 10.5f, kFloor, -1.0f, 0.0f, 0.5f, 6);
    const Effect4CData s = part(effect);
    step();
    EXPECT_EQ(s.frames_left(), 30);
    EXPECT_EQ(s.alpha(), 127) << "the landing frame's own fade";
    step();
    EXPECT_EQ(s.alpha(), 127);
    EXPECT_EQ(splashes().size(), 2u);
    fxlib::destroy_instance(rdram, effect);
  }
  {
    const EffectObject effect = drop(1, 10.0f, std::numeric_limits<float>::quiet_NaN(), -1.0f, 0.0f, 0.5f, 6);
    const Effect4CData s = part(effect);
    step(3);
    EXPECT_EQ(s.y(), 7.0f) << "unordered: it keeps falling";
    EXPECT_EQ(s.frames_left(), 3);
    EXPECT_EQ(splashes().size(), 2u);
  }
}

TEST_F(TumblingDrop, LifeZeroEndsOnTheFirstUpdate) {
  const EffectObject effect = drop(0, 100.0f, kFloor, -1.0f, 0.0f, 0.5f, 0);
  step();
  EXPECT_FALSE(live(effect));
  EXPECT_TRUE(splashes().empty());
}

// One frame: the placement multiplied on, the colour 215, 215, 110 with the alpha, the
// opaque render mode at alpha 255 and the translucent one below, the set-up list, the
// type's list, the pop and a pipe sync. The task sorts by the z truncated.
TEST_F(TumblingDrop, OneFrameDecoded) {
  const EffectObject effect = drop(3, 100.0f, kFloor, -1.0f, 0.0f, 1.5f, 30);
  const Effect4CData s = part(effect);
  step();
  s.angle(0) = 0.0f;
  s.angle(1) = 0.0f;
  s.angle(2) = 90.0f;
  std::vector<gbi::Command> expected = opening(effect);
  expected.insert(expected.end(), {{0xDA380000, matrix_slot(0)},
                                   {0xFA000000, 0xD7D76EFF},
                                   {0xE200001C, 0x00552078},
                                   {0xDE000000, 0x09000450},
                                   {0xDE000000, kLists[3]},
                                   {0xD8380002, 0x40},
                                   {0xE7000000, 0}});
  EXPECT_EQ(draw_frame(), expected);
  // The third angle is the turn about the vertical axis.
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(1, 1), 3.0f, 1e-3f);
  EXPECT_NEAR(m.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(std::abs(m.element(0, 2)), 3.0f, 1e-3f);
  EXPECT_NEAR(std::abs(m.element(2, 0)), 3.0f, 1e-3f);
  EXPECT_EQ(m.element(3, 0), kX);
  EXPECT_EQ(m.element(3, 1), 99.0f);
  EXPECT_NEAR(m.element(3, 2), kZ, 1e-4f);

  const struct {
    int32_t alpha;
    uint32_t colour, mode;
  } cases[] = {{255, 0xD7D76EFF, 0x00552078},
               {254, 0xD7D76EFE, 0x005049D8},
               {0, 0xD7D76E00, 0x005049D8},
               {0x1FF, 0xD7D76EFF, 0x005049D8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    s.alpha() = c.alpha;
    const std::vector<gbi::Command> list = draw_alone(effect);
    EXPECT_EQ(list[3], (gbi::Command{0xFA000000, c.colour}));
    EXPECT_EQ(list[4], (gbi::Command{0xE200001C, c.mode}));
  }
  // A type past the table, or below it, calls the last type's object list.
  for (const int32_t type : {kTumblingDropTypes, -1, 100000}) {
    SCOPED_TRACE(type);
    s.type() = type;
    const std::vector<gbi::Command> list = draw_alone(effect);
    ASSERT_EQ(list.size(), 9u);
    EXPECT_EQ(list[6], (gbi::Command{0xDE000000, kLists[kTumblingDropTypes - 1]}));
  }

  const struct {
    float z;
    int32_t depth;
  } depths[] = {{-30.75f, -30}, {42.9f, 42}, {0.5f, 0}};
  for (const auto& d : depths) {
    s.z() = d.z;
    const DrawQueueEntry entry = call::effect_4c_render(rdram, effect);
    EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
    EXPECT_EQ(entry.depth_key(), data::render_mode_depth_base(rdram, 45) - d.depth) << d.z;
    EXPECT_EQ(entry.draw_function(), call::effect_4c_appendGfx.address);
  }
}

}  // namespace
}  // namespace tumbling_drop_test
}  // namespace game
