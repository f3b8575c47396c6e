// The travelling ribbon (effect 0x59) spawned through the effect system from its overlay
// on a test cartridge: the entry's record by kind and travel time, the points setting
// off one by one and travelling straight or along the arc, the counter running on at
// the end, the life and the end request, and the draw: the scaled model matrix, the
// colours, the ribbon's 24 vertices inside the list and its eleven quads.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calls/boot_core.h"
#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/travelling_ribbon.h"
#include "game_data/effect_spawn.h"
#include "hud_sprites/sprites.h"

namespace game {
namespace travelling_ribbon_test {
namespace {

// The per-point alphas on this cartridge.
const std::vector<uint8_t> kAlphas = {250, 240, 230, 220, 210, 200, 190, 180, 170, 160, 150, 140};

struct Point {
  float x, y, z;
};

class TravellingRibbon : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kTravellingRibbonEffectId, kTravellingRibbonSection.value, call::effect_59_main.address);
    overlay_bytes(data::travelling_ribbon_alphas.address, kAlphas);
  }
  EffectObject spawn(int32_t kind, Point a, Point b, float width, int32_t travel) {
    return EffectObject(rdram, effects::spawn_effect_59(rdram, kind, a.x, a.y, a.z, b.x, b.y, b.z, width, travel));
  }
  Effect59Data part(EffectObject effect) const { return effect_part<Effect59Data>(rdram, effect, 0); }
};

TEST_F(TravellingRibbon, TheEntryFillsTheRecordByKindAndTravelTime) {
  const struct {
    int32_t kind, travel, life, alpha;
    int32_t wait_step;
  } cases[] = {
      {0, 30, 60, 200, 1}, {1, 30, 120, 255, 5}, {3, 7, 28, 255, 5}, {0, 0, 1000, 200, 1}, {2, -3, 1000, 255, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind * 100 + c.travel);
    const EffectObject effect = spawn(c.kind, {1, 2, 3}, {4, 5, 6}, 1.5f, c.travel);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kTravellingRibbonEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect59Data p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.travel_time(), c.travel);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.alpha(), c.alpha);
    EXPECT_EQ(p.x(), 1.0f);
    EXPECT_EQ(p.y(), 2.0f);
    EXPECT_EQ(p.z(), 3.0f);
    EXPECT_EQ(p.start(0), 1.0f);
    EXPECT_EQ(p.start(2), 3.0f);
    EXPECT_EQ(p.end(0), 4.0f);
    EXPECT_EQ(p.end(1), 5.0f);
    EXPECT_EQ(p.end(2), 6.0f);
    EXPECT_EQ(p.width(), 1.5f);
    EXPECT_EQ(p.prim_rgb(0), 210);
    EXPECT_EQ(p.prim_rgb(1), 230);
    EXPECT_EQ(p.prim_rgb(2), 255);
    EXPECT_EQ(p.env_rgb(0), 0);
    EXPECT_EQ(p.env_rgb(1), 30);
    EXPECT_EQ(p.env_rgb(2), 205);
    EXPECT_EQ(p.points_drawn(), 0);
    for (int32_t i = 0; i < 12; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(p.spare_ten(i), 10.0f);
      EXPECT_EQ(p.spare_two(i), 2.0f);
      EXPECT_EQ(p.spare_zero(i), 0);
      EXPECT_EQ(p.wait(i), 1 + c.wait_step * i);
      EXPECT_EQ(p.point_x(i), 1.0f);
      EXPECT_EQ(p.point_y(i), 2.0f);
      EXPECT_EQ(p.point_z(i), 3.0f);
      EXPECT_EQ(p.progress(i), 0);
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_59_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_59_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Kind 0 over 4 frames from (0, 0, 0) to (40, 80, -20): point i sets off on frame i + 1
// and takes a quarter of the way a frame; at the end it stays while its counter runs on.
TEST_F(TravellingRibbon, KindZeroPointsLeaveOneAFrameAndTravelStraight) {
  const EffectObject effect = spawn(0, {0, 0, 0}, {40, 80, -20}, 1.0f, 4);
  const Effect59Data p = part(effect);
  const Point quarter[5] = {{0, 0, 0}, {10, 20, -5}, {20, 40, -10}, {30, 60, -15}, {40, 80, -20}};
  for (int32_t frame = 1; frame <= 8; ++frame) {
    SCOPED_TRACE(frame);
    step();
    EXPECT_EQ(p.age(), frame);
    EXPECT_EQ(p.life(), 8 - frame);
    EXPECT_EQ(p.points_drawn(), frame);
    for (int32_t i = 0; i < 12; ++i) {
      SCOPED_TRACE(i);
      const int32_t moved = std::max(0, frame - i);  // frames since it set off, counting this one
      EXPECT_EQ(p.wait(i), std::max(0, i + 1 - frame));
      EXPECT_EQ(p.progress(i), moved);
      const Point& at = quarter[std::min(moved, 4)];
      EXPECT_EQ(p.point_x(i), at.x);
      EXPECT_EQ(p.point_y(i), at.y);
      EXPECT_EQ(p.point_z(i), at.z);
    }
  }
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "twice the travel time: the ninth update ends it";
}

// Kind 1 over 30 frames: point 0 half way on frame 15 stands 120 above the line and has
// half faded; point 1 waits six frames; a counter past the travel time holds the end.
TEST_F(TravellingRibbon, TheArcKindsRiseAndFadeAsTheyTravel) {
  const EffectObject effect = spawn(1, {0, 10, 0}, {60, 30, 90}, 1.0f, 30);
  const Effect59Data p = part(effect);
  step(5);
  EXPECT_EQ(p.progress(1), 0);
  EXPECT_EQ(p.point_y(1), 10.0f) << "a waiting point stays at the start";
  step();
  EXPECT_EQ(p.progress(1), 1) << "point 1 sets off on frame 6";
  step(9);
  EXPECT_EQ(p.progress(0), 15);
  EXPECT_EQ(p.point_x(0), 30.0f);
  EXPECT_EQ(p.point_y(0), 20.0f + sin_deg(90.0f) * 120.0f);
  EXPECT_EQ(p.point_z(0), 45.0f);
  EXPECT_EQ(p.point_alpha(0), 127) << "255 - 127.5, truncated";
  const float f = 10.0f / 30.0f;
  EXPECT_EQ(p.point_y(1), 10.0f + 20.0f * f + sin_deg(f * 180.0f) * 120.0f);
  EXPECT_EQ(p.point_alpha(1), static_cast<uint8_t>(static_cast<int32_t>(255.0f - f * 255.0f)));
  step(20);
  EXPECT_EQ(p.progress(0), 35) << "the counter is not held at the travel time";
  EXPECT_EQ(p.point_x(0), 60.0f);
  EXPECT_EQ(p.point_y(0), 30.0f + sin_deg(180.0f) * 120.0f);
  EXPECT_EQ(p.point_alpha(0), 0);
  EXPECT_EQ(p.points_drawn(), 12);
  p.progress(0) = INT32_MAX;
  step();
  EXPECT_EQ(p.progress(0), INT32_MIN) << "the counter wraps as the guest's add does";
}

TEST_F(TravellingRibbon, ANegativeTravelTimePutsEachPointAtTheEndAndTheRequestLeaves16Frames) {
  const EffectObject effect = spawn(0, {0, 0, 0}, {8, 9, 10}, 1.0f, -2);
  const Effect59Data p = part(effect);
  step(3);
  EXPECT_EQ(p.life(), 1000) << "unlimited";
  EXPECT_EQ(p.point_x(2), 8.0f);
  EXPECT_EQ(p.point_y(2), 9.0f);
  EXPECT_EQ(p.point_z(2), 10.0f);
  EXPECT_EQ(p.point_x(3), 0.0f);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(p.life(), 15);
  step(15);
  EXPECT_EQ(p.life(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(TravellingRibbon, TheRenderQueuesAFacingTaskTenDeepMarkedForTheMirror) {
  const EffectObject effect = spawn(0, {0, 0, 0}, {1, 1, 1}, 1.0f, 5);
  const DrawQueueEntry entry = call::effect_59_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_59_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// One frame of each kind with the points laid by hand: their headings from the library's
// angle, the half-width by progress and kind, the alpha by kind, the vertices inside the
// list, the set-up list by kind and the quads.
TEST_F(TravellingRibbon, TheDrawLaysTheRibbonThroughThePointsInsideTheList) {
  for (const int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind, {0, 0, 0}, {1, 1, 1}, 2.0f, 50);
    const Effect59Data p = part(effect);
    p.alpha() = 0x1C8;
    for (int32_t k = 0; k < 12; ++k) {
      p.point_x(k) = 3.0f * static_cast<float>(k);
      p.point_y(k) = static_cast<float>(k * k) * 0.5f;
      p.point_z(k) = -1.5f;
      p.wait(k) = k == 5 ? 2 : 0;  // point 5 still waits: it takes point 4's heading
      p.progress(k) = 4 * k;       // 0 .. 44: kind 0 saturates from k = 2, the others never
      p.point_alpha(k) = static_cast<uint8_t>(20 * k);
    }
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_59_appendGfx(rdram, effect);

    const std::vector<gbi::Command> list = commands();
    std::vector<gbi::Command> head = opening(effect);
    head.push_back({0xDA380002, matrix_slot(0)});
    head.push_back({0xFA000000, 0xD2E6FFC8});
    head.push_back({0xFB000000, 0x001ECDC8});
    const guest::addr_t h = testing::kEffectList + 8 * 5;
    head.push_back({0xDE010000, h + 0x188});
    ASSERT_GE(list.size(), 6u + 48u);
    EXPECT_EQ(std::vector<gbi::Command>(list.begin(), list.begin() + 6), head);
    std::vector<gbi::Command> tail = {{0x01018030, h + 8}, {0xDE000000, kind == 0 ? 0x09000800u : 0x090008A8u}};
    tail.push_back({0x06000402, 0x00020406});
    for (uint32_t j = 1; j <= 10; ++j)
      tail.push_back({0x06000000 | (4 * j + 2) << 16 | (4 * j) << 8 | (4 * j + 4),
                      (4 * j + 6) << 16 | (4 * j + 2) << 8 | (4 * j + 4)});
    tail.push_back({0xD8380002, 0x40});
    tail.push_back({0xE7000000, 0});
    EXPECT_EQ(std::vector<gbi::Command>(list.begin() + 6 + 48, list.end()), tail);
    EXPECT_EQ(data::matrix_slot_count(rdram), 1);
    const FixedMatrix m(rdram, matrix_slot(0));
    EXPECT_NEAR(m.element(0, 0), 0.05f, 1e-4f);
    EXPECT_NEAR(m.element(1, 1), 0.05f, 1e-4f);
    EXPECT_NEAR(m.element(2, 2), 0.05f, 1e-4f);
    EXPECT_EQ(m.element(3, 0), 0.0f);

    float heading = 0.0f;
    for (int32_t k = 0; k < 12; ++k) {
      SCOPED_TRACE(k);
      if (k == 0 || (k < 11 && k != 5)) {
        heading = -call::angle_to_point(rdram, p.point_y(k + 1), -p.point_x(k + 1), p.point_y(k), -p.point_x(k));
      }
      const float progress = static_cast<float>(4 * k);
      const float w =
          (kind == 0 ? std::min(progress * 0.5f + 2.0f, 6.0f) : std::min(progress * 0.5f + 1.0f, 30.0f)) * 2.0f;
      const int32_t alpha = kind == 0 ? kAlphas[k] : kAlphas[k] * (20 * k) / 255;
      const float sx = w * sin_deg(heading), sy = w * cos_deg(heading);
      const float x = 3.0f * static_cast<float>(k), y = static_cast<float>(k * k) * 0.5f;
      for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side);
        const float sign = side == 0 ? 1.0f : -1.0f;
        const SpriteVertex v(rdram, h + 8 + 32 * static_cast<uint32_t>(k) + 16 * static_cast<uint32_t>(side));
        EXPECT_EQ(v.x(), static_cast<int16_t>(static_cast<int32_t>((x + sign * sx) * 20.0f)));
        EXPECT_EQ(v.y(), static_cast<int16_t>(static_cast<int32_t>((y + sign * sy) * 20.0f)));
        EXPECT_EQ(v.z(), -30);
        EXPECT_EQ(v.s(), 320 * k);
        EXPECT_EQ(v.t(), side == 0 ? 0 : 0x400);
        EXPECT_EQ(v.color(0), (k & 1) ? 255 : 0);
        EXPECT_EQ(v.color(1), (k & 2) ? 255 : 0);
        EXPECT_EQ(v.color(2), (k & 4) ? 255 : 0);
        EXPECT_EQ(v.color(3), alpha);
      }
    }
    fxlib::destroy_instance(rdram, effect);
  }
}

// Through the world pass the draw runs after the first update.
TEST_F(TravellingRibbon, TheWorldPassDrawsTheRibbonAfterItsFirstUpdate) {
  spawn(1, {0, 0, 0}, {10, 0, 0}, 1.0f, 10);
  EXPECT_TRUE(draw_frame().empty());
  step();
  const std::vector<gbi::Command> list = draw_frame();
  EXPECT_NE(std::find(list.begin(), list.end(), gbi::Command{0xDE000000, 0x090008A8}), list.end());
}

}  // namespace
}  // namespace travelling_ribbon_test
}  // namespace game
