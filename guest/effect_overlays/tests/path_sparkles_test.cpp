// The sparkles on short paths (effect 0x54) spawned through the effect system from their
// overlay at its own cartridge range: the entry's idle sparkles, the runs that start on a
// draw of 10 with a path and a scale of their own, the points taken one a frame and the
// rest at the last one, the end request's 30 frames and the dimming, and the draw: the
// base turned to the camera in its grey, each sparkle at its offsets with its own list.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/path_sparkles.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace path_sparkles_test {
namespace {

// The overlay's data on this cartridge: path 0 of four points, path 1 of three.
constexpr guest::addr_t kPathPoints[2] = {0xE00A8600, 0xE00A8610};
const std::vector<uint8_t> kPath0 = {10, 0xEC, 0x80, 127, 3, 4, 0, 0};  // (10, -20) (-128, 127) (3, 4) (0, 0)
const std::vector<uint8_t> kPath1 = {2, 0xFD, 0xFC, 5, 6, 7};           // (2, -3) (-4, 5) (6, 7)
constexpr double kScaleStep = 0.25;
constexpr uint32_t kList0 = 0x09000400;

class PathSparkles : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kPathSparklesEffectId, kPathSparklesSection.value, call::effect_54_main.address);
    for (uint32_t i = 0; i < 10; ++i)
      overlay_word(data::path_sparkles_lists.address + 4 * i, kList0 + 0x40 * i);
    overlay_bytes(kPathPoints[0], kPath0);
    overlay_bytes(kPathPoints[1], kPath1);
    for (uint32_t p = 0; p < 2; ++p) {
      overlay_word(path_sparkles_paths.address + 8 * p, kPathPoints[p]);
      overlay_word(path_sparkles_paths.address + 8 * p + 4, (p == 0 ? 4u : 3u) << 24);  // the count byte first
    }
    overlay_double(data::path_sparkles_scale_step.address, kScaleStep);
  }
  EffectObject spawn(int32_t kind = 0, int32_t index = 0) {
    const guest::addr_t v0 = effects::spawn_effect_54(rdram, kind, 10.0f, 20.0f, 30.0f);
    const EffectObject effect(rdram, data::effect_instances(rdram, index));
    EXPECT_EQ(v0, effect.address()) << "the instance comes back in v0";
    return effect;
  }
  Effect54Data record(EffectObject effect) const { return effect_part<Effect54Data>(rdram, effect, 0); }
};

TEST_F(PathSparkles, TheEntryLeavesEverySparkleIdleAtThePoint) {
  for (const int32_t kind : {0, 3, -1}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind, kind == 0 ? 0 : kind == 3 ? 1 : 2);
    EXPECT_EQ(effect.effect_id(), kPathSparklesEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect54Data d = record(effect);
    EXPECT_EQ(d.kind(), kind);
    EXPECT_EQ(d.life(), 100);
    EXPECT_EQ(d.age(), 0);
    EXPECT_EQ(d.x(), 10.0f);
    EXPECT_EQ(d.y(), 20.0f);
    EXPECT_EQ(d.z(), 30.0f);
    EXPECT_EQ(d.fade_level(), 255);
    for (int32_t i = 0; i < 10; ++i) {
      EXPECT_EQ(d.state(i), kSparkleIdle) << i;
      EXPECT_EQ(d.offset_x(i), 0.0f) << i;
      EXPECT_EQ(d.offset_y(i), 0.0f) << i;
    }
  }
  const EffectCodeSlot slot(rdram, EffectObject(rdram, data::effect_instances(rdram, 0)).code_slot());
  EXPECT_EQ(slot.update(), call::effect_54_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_54_render.address);
  EXPECT_TRUE(testing::rand_asked().empty());
}

// The scripted draws answer n / 2 + the draws before, at most n. Update 1: sparkles 0 to 4
// draw 5 to 9 and stay idle; 5 to 9 draw 10 and start on path 1 with scales drawn 32, 35,
// 38, 41, 44 (x 0.25 + 0.5). Update 2: sparkles 0 to 4 start (scales 47, then 50) and the
// others take their first point; each rests at its last point, then idles and starts again.
TEST_F(PathSparkles, IdleSparklesStartOnADrawOfTenAndRunTheirPathAPointAFrame) {
  const EffectObject effect = spawn();
  const Effect54Data d = record(effect);
  step(1);
  std::vector<int32_t> asked = {10, 10, 10, 10, 10};
  for (int32_t i = 5; i < 10; ++i)
    asked.insert(asked.end(), {10, 1, 50});
  EXPECT_EQ(testing::rand_asked(), asked);
  const float first_scales[5] = {8.5f, 9.25f, 10.0f, 10.75f, 11.5f};
  for (int32_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.state(i), i < 5 ? kSparkleIdle : kSparkleRunning);
    if (i >= 5) {
      EXPECT_EQ(d.path(i), 1);
      EXPECT_EQ(d.step(i), 0);
      EXPECT_EQ(d.scale(i), first_scales[i - 5]);
      EXPECT_EQ(d.offset_x(i), 0.0f) << "a run starts without moving";
    }
  }

  step(1);
  EXPECT_EQ(d.scale(0), 12.25f);
  EXPECT_EQ(d.scale(1), 13.0f);
  EXPECT_EQ(d.step(0), 0);
  EXPECT_EQ(d.offset_x(5), 17.0f);
  EXPECT_EQ(d.offset_y(5), -25.5f);
  EXPECT_EQ(d.step(5), 1);
  step(1);
  EXPECT_EQ(d.offset_x(5), -34.0f);
  EXPECT_EQ(d.offset_y(5), 42.5f);
  EXPECT_EQ(d.offset_x(0), 2.0f * 12.25f);
  step(1);
  EXPECT_EQ(d.offset_x(9), 6.0f * 11.5f);
  EXPECT_EQ(d.offset_y(9), 7.0f * 11.5f);
  EXPECT_EQ(d.step(9), 3);
  step(1);  // update 5: past the last point
  EXPECT_EQ(d.state(5), kSparkleIdle);
  EXPECT_EQ(d.step(5), 3);
  EXPECT_EQ(d.offset_x(5), 51.0f) << "the last point stays";
  EXPECT_EQ(d.offset_y(5), 59.5f);
  EXPECT_EQ(d.offset_x(1), 6.0f * 13.0f);
  step(1);  // update 6: a new run
  EXPECT_EQ(d.state(5), kSparkleRunning);
  EXPECT_EQ(d.step(5), 0);
  EXPECT_EQ(d.scale(5), 13.0f);
  EXPECT_EQ(d.offset_x(5), 51.0f);
  EXPECT_EQ(d.state(0), kSparkleIdle);
  step(1);
  EXPECT_EQ(d.offset_x(5), 26.0f);
  EXPECT_EQ(d.offset_y(5), -39.0f);
  EXPECT_EQ(d.life(), 100) << "no count-down before the end request";
  EXPECT_EQ(d.age(), 7);
}

// A run on path 0 reads its points as signed bytes, scaled.
TEST_F(PathSparkles, ARunOnTheFirstPathTakesItsSignedPointsScaled) {
  const EffectObject effect = spawn();
  const Effect54Data d = record(effect);
  d.state(3) = kSparkleRunning;
  d.path(3) = 0;
  d.step(3) = 0;
  d.scale(3) = 2.0f;
  const float expected[4][2] = {{20.0f, -40.0f}, {-256.0f, 254.0f}, {6.0f, 8.0f}, {0.0f, 0.0f}};
  for (const auto& point : expected) {
    step(1);
    EXPECT_EQ(d.offset_x(3), point[0]);
    EXPECT_EQ(d.offset_y(3), point[1]);
  }
  EXPECT_EQ(d.step(3), 4);
  step(1);
  EXPECT_EQ(d.state(3), kSparkleIdle);
}

// The request leaves 29 frames on its own update; the base dims by 16 a frame of life
// below 16, and the update that takes the life below 0 ends the instance (31 updates).
TEST_F(PathSparkles, TheEndRequestLeavesThirtyFramesAndDimsTheLastSixteen) {
  const EffectObject effect = spawn();
  const Effect54Data d = record(effect);
  step(3);
  request_end(effect);
  step(1);
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(d.life(), 29);
  EXPECT_EQ(d.fade_level(), 255);
  step(13);
  EXPECT_EQ(d.life(), 16);
  EXPECT_EQ(d.fade_level(), 255);
  step(1);
  EXPECT_EQ(d.life(), 15);
  EXPECT_EQ(d.fade_level(), 240);
  step(15);
  ASSERT_TRUE(live(effect));
  EXPECT_EQ(d.life(), 0);
  EXPECT_EQ(d.fade_level(), 0);
  step(1);
  EXPECT_FALSE(live(effect));
}

TEST_F(PathSparkles, TheRenderQueuesOneFacingTaskMarkedForTheMirror) {
  const EffectObject effect = spawn();
  for (const int32_t life : {100, 5}) {
    record(effect).life() = life;
    const DrawQueueEntry entry = call::effect_54_render(rdram, effect);
    EXPECT_NE(entry.flags() & 0x2u, 0u);
    EXPECT_EQ(entry.argument(), effect.address());
    EXPECT_EQ(entry.draw_function(), call::effect_54_appendGfx.address);
  }
  render_queue_init(rdram);
  step(1);
  EXPECT_EQ(draw_frame().size(), 2u + 3u + 30u + 2u) << "one task a frame";
}

// After two updates: the base loaded at the point turned to the camera, in the level's
// low byte as grey, then the ten sparkles each under its own translation (eleven matrices).
TEST_F(PathSparkles, TheDrawPutsTheBaseInItsGreyAndEachSparkleAtItsOffsets) {
  const EffectObject effect = spawn();
  step(2);
  record(effect).fade_level() = 0x1C0;
  cameras(rdram, 0).yaw() = 90.0f;
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xFA000000, 0xC0C0C0FF});
  expected.push_back({0xDE000000, 0x09003110});
  for (uint32_t i = 0; i < 10; ++i) {
    expected.push_back({0xDA380000, matrix_slot(1 + i)});
    expected.push_back({0xDE000000, kList0 + 0x40 * i});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(draw_frame(), expected);

  const FixedMatrix base(rdram, matrix_slot(0));
  EXPECT_NEAR(base.element(0, 0), 0.0f, 1e-3f) << "turned a quarter round";
  EXPECT_NEAR(base.element(0, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(base.element(2, 0), -1.0f, 1e-3f);
  EXPECT_EQ(base.element(3, 0), 10.0f);
  EXPECT_EQ(base.element(3, 1), 20.0f);
  EXPECT_EQ(base.element(3, 2), 30.0f);
  const FixedMatrix idle(rdram, matrix_slot(1)), running(rdram, matrix_slot(1 + 5));
  EXPECT_EQ(idle.element(3, 0), 0.0f) << "a sparkle that never ran stays at the point";
  EXPECT_EQ(idle.element(0, 0), 1.0f);
  EXPECT_EQ(running.element(3, 0), 17.0f);
  EXPECT_EQ(running.element(3, 1), -25.5f);
  EXPECT_EQ(running.element(3, 2), 0.0f);
  EXPECT_EQ(data::matrix_slot_count(rdram), 11);
}

}  // namespace
}  // namespace path_sparkles_test
}  // namespace game
