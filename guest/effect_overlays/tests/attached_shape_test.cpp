// The attached shape (effect 0x3b) spawned through the effect system from its overlay on a
// test cartridge: the record by kind and the instance handed to its owner, the fade-in of
// the soft and the bright kinds, the held life and the end request's five halving
// updates, the eased speeds and scales, the windows' wrapping, the drawn point following
// the anchor, and the draw of both pieces and the two windows.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/attached_shape.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace attached_shape_test {
namespace {

using guest::addr_t;

// The overlay's data on this cartridge.
constexpr double kStretch = 1.5, kSpeedEasing = 0.5, kScaleEasing = 0.25, kOtherEasing = 0.125, kFollow = 0.5;
uint32_t list(uint32_t table, int32_t kind) { return 0x09000000 + 0x100 * table + 8 * static_cast<uint32_t>(kind); }
constexpr addr_t kOwnerWord = 0x80480000;
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

class AttachedShape : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kAttachedShapeEffectId, kAttachedShapeSection.value, call::effect_3b_main.address);
    const guest::addr_t tables[5] = {
        data::attached_shape_first_window_lists.address, data::attached_shape_second_window_lists.address,
        data::attached_shape_anchor_lists.address, data::attached_shape_point_lists.address,
        data::attached_shape_setup_lists.address};
    for (uint32_t t = 0; t < 5; ++t)
      for (int32_t k = 0; k < 4; ++k)
        overlay_word(tables[t] + 4 * static_cast<uint32_t>(k), list(t, k));
    overlay_double(data::attached_shape_stretch.address, kStretch);
    overlay_double(data::attached_shape_speed_easing.address, kSpeedEasing);
    overlay_double(data::attached_shape_scale_easing.address, kScaleEasing);
    overlay_double(data::attached_shape_other_easing.address, kOtherEasing);
    overlay_double(data::attached_shape_follow_easing.address, kFollow);
  }
  EffectObject spawn(int32_t kind, float size = 1.0f) {
    guest::store<uint32_t>(rdram, kOwnerWord, 0);
    effects::spawn_effect_3b(rdram, kind, kX, kY, kZ, size, kOwnerWord);
    return EffectObject(rdram, guest::load<uint32_t>(rdram, kOwnerWord));
  }
  Effect3BData shape(EffectObject effect) const { return effect_part<Effect3BData>(rdram, effect, 0); }
};

TEST_F(AttachedShape, TheEntrySetsTheLookByKindAndHandsTheInstanceToItsOwner) {
  const struct {
    int32_t kind;
    uint8_t prim[3], env[4];
    float speed[4], goal[4];
  } cases[] = {
      {0, {75, 75, 75}, {255, 247, 155, 0}, {-0.9f, 0.04f, -0.9f, 0.04f}, {0.04f, 0.9f, 0.04f, 0.9f}},
      {1, {75, 75, 75}, {255, 0, 0, 0}, {0.0f, 0.04f, 0.0f, 0.04f}, {0.04f, 0.9f, 0.04f, 0.9f}},
      {2, {25, 121, 142}, {34, 0, 255, 81}, {0.0f, 0.04f, 0.0f, 0.04f}, {0.2f, 1.3f, 0.16f, 1.04f}},
      {3, {179, 169, 85}, {34, 0, 255, 63}, {0.0f, 0.04f, 0.0f, 0.04f}, {0.1f, 1.7f, 0.08f, 1.36f}},
      {-1, {179, 169, 85}, {34, 0, 255, 63}, {0.0f, 0.04f, 0.0f, 0.04f}, {0.1f, 1.7f, 0.08f, 1.36f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 0.4f);
    ASSERT_EQ(effect.address(), spawned().address()) << "the owner's word holds the instance";
    EXPECT_EQ(effect.effect_id(), kAttachedShapeEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect3BData s = shape(effect);
    EXPECT_EQ(s.kind(), c.kind);
    EXPECT_EQ(s.life(), 100);
    EXPECT_EQ(s.age(), 0);
    EXPECT_EQ(s.alpha(), 0);
    EXPECT_EQ(s.turn(), 0.0f);
    const float at[3] = {kX, kY, kZ};
    for (int32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(s.anchor(k), at[k]);
      EXPECT_EQ(s.drawn(k), at[k]);
    }
    EXPECT_EQ(s.size(), 0.4f);
    if (c.kind == 0) {
      EXPECT_EQ(s.scale_x(), 0.8f) << "kind 0 starts twice as wide";
      EXPECT_EQ(s.scale_y(), static_cast<float>(static_cast<double>(0.4f) * kStretch));
    } else {
      EXPECT_EQ(s.scale_x(), 0.4f);
      EXPECT_EQ(s.scale_y(), 0.4f);
    }
    for (int32_t k = 0; k < 3; ++k)
      EXPECT_EQ(s.prim_rgb(k), c.prim[k]) << k;
    for (int32_t k = 0; k < 4; ++k) {
      EXPECT_EQ(s.env_rgba(k), c.env[k]) << k;
      EXPECT_EQ(s.scroll(k).position(), 0.0f) << k;
      EXPECT_EQ(s.scroll(k).speed(), c.speed[k]) << k;
      EXPECT_EQ(s.scroll(k).goal(), c.goal[k]) << k;
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_3b_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_3b_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// The soft kinds climb half way to 128 each update, the bright ones to 255 in ten steps;
// then the alpha holds, and so does the life.
TEST_F(AttachedShape, TheSoftKindsFadeInTowards128AndTheBrightOnesTo255) {
  const struct {
    int32_t kind;
    std::vector<int32_t> alphas;
  } cases[] = {
      {1, {64, 96, 112, 120, 124, 126, 127, 127, 127, 127}},
      {0, {64, 96, 112, 120, 124, 126, 127, 127, 127, 127}},
      {2, {25, 51, 76, 102, 127, 153, 178, 204, 229, 255}},
      {3, {25, 51, 76, 102, 127, 153, 178, 204, 229, 255}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind);
    const Effect3BData s = shape(effect);
    for (int32_t n = 1; n <= 10; ++n) {
      step();
      EXPECT_EQ(s.age(), n);
      EXPECT_EQ(s.alpha(), c.alphas[static_cast<size_t>(n - 1)]) << n;
    }
    s.alpha() = 90;
    step(40);
    EXPECT_EQ(s.alpha(), 90) << "no fade after the tenth update";
    EXPECT_EQ(s.life(), 100);
    EXPECT_EQ(s.age(), 50);
    fxlib::destroy_instance(rdram, effect);
  }
}

// The age wraps from above 324000 to 256, so the fade-in never comes again.
TEST_F(AttachedShape, TheAgeWrapsPastTheFadeIn) {
  const EffectObject effect = spawn(2);
  const Effect3BData s = shape(effect);
  s.age() = 323999;
  s.alpha() = 40;
  step();
  EXPECT_EQ(s.age(), 324000);
  step();
  EXPECT_EQ(s.age(), 256);
  EXPECT_EQ(s.alpha(), 40);
}

// The request sets the life to 5, counted to 4 at once; the alpha halves on the updates
// with lives 4 to 0 and the next one ends the shape. During the fade-in both steps apply.
TEST_F(AttachedShape, TheEndRequestHalvesTheAlphaOverFiveUpdatesAndEndsIt) {
  const EffectObject effect = spawn(2);
  const Effect3BData s = shape(effect);
  step(12);
  ASSERT_EQ(s.alpha(), 255);
  request_end(effect);
  int32_t alpha = 255;
  for (int32_t life = 4; life >= 0; --life) {
    step();
    alpha /= 2;
    EXPECT_FALSE(end_requested(effect));
    EXPECT_EQ(s.life(), life);
    EXPECT_EQ(s.alpha(), alpha) << life;
  }
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));

  const EffectObject early = spawn(2);
  step(2);
  request_end(early);
  step();
  EXPECT_EQ(shape(early).life(), 4);
  EXPECT_EQ(shape(early).alpha(), 76 / 2) << "the third fade-in step, then halved";
  fxlib::destroy_instance(rdram, early);
}

// Kind 2: all four speeds ease towards their goals at the other kinds' rate; kind 0: the
// first window's speeds at its own rate and its scales towards the size, the second
// window's speeds held.
TEST_F(AttachedShape, TheSpeedsAndKindZerosScalesEaseTowardsTheirGoals) {
  const auto eased = [](float v, float goal, double rate) {
    return static_cast<float>(static_cast<double>(v) + static_cast<double>(goal - v) * rate);
  };
  const EffectObject bright = spawn(2);
  const Effect3BData b = shape(bright);
  float speed[4] = {0.0f, 0.04f, 0.0f, 0.04f}, position[4] = {0, 0, 0, 0};
  const float goal[4] = {0.2f, 1.3f, 0.16f, 1.04f};
  for (int n = 0; n < 3; ++n) {
    step();
    for (int32_t k = 0; k < 4; ++k) {
      speed[k] = eased(speed[k], goal[k], kOtherEasing);
      position[k] += speed[k];
      EXPECT_EQ(b.scroll(k).speed(), speed[k]) << n << "," << k;
      EXPECT_EQ(b.scroll(k).position(), position[k]) << n << "," << k;
    }
  }
  EXPECT_EQ(b.scale_x(), 1.0f) << "only kind 0 eases its scales";
  fxlib::destroy_instance(rdram, bright);

  const EffectObject stretched = spawn(0, 1.0f);
  const Effect3BData s = shape(stretched);
  step();
  EXPECT_EQ(s.scroll(0).speed(), eased(-0.9f, 0.04f, kSpeedEasing));
  EXPECT_EQ(s.scroll(1).speed(), eased(0.04f, 0.9f, kSpeedEasing));
  EXPECT_EQ(s.scroll(2).speed(), -0.9f);
  EXPECT_EQ(s.scroll(3).speed(), 0.04f);
  EXPECT_EQ(s.scale_x(), 1.75f) << "2 eased a quarter towards 1";
  EXPECT_EQ(s.scale_y(), eased(1.5f, 1.0f, kScaleEasing));
  // The first window's s ran below 0 and came back by 64; the second's likewise.
  EXPECT_EQ(s.scroll(0).position(), eased(-0.9f, 0.04f, kSpeedEasing) + 64.0f);
  EXPECT_EQ(s.scroll(2).position(), -0.9f + 64.0f);
}

// The s positions wrap by 64, the t positions by 128, each way.
TEST_F(AttachedShape, TheWindowsWrapIntoTheirRanges) {
  const EffectObject effect = spawn(1);
  const Effect3BData s = shape(effect);
  const struct {
    float position, speed, after;
  } cases[4] = {
      {63.9f, 0.2f, 63.9f + 0.2f - 64.0f},
      {127.5f, 1.0f, 127.5f + 1.0f - 128.0f},
      {0.0f, -0.5f, 63.5f},
      {0.25f, -0.5f, 127.75f},
  };
  for (int32_t k = 0; k < 4; ++k) {
    s.scroll(k).position() = cases[k].position;
    s.scroll(k).speed() = cases[k].speed;
    s.scroll(k).goal() = cases[k].speed;  // nothing to ease
  }
  step();
  for (int32_t k = 0; k < 4; ++k)
    EXPECT_EQ(s.scroll(k).position(), cases[k].after) << k;
}

// The owner moves the anchor; the drawn point follows half way each update.
TEST_F(AttachedShape, TheDrawnPointFollowsTheAnchor) {
  const EffectObject effect = spawn(3);
  const Effect3BData s = shape(effect);
  s.anchor(0) = kX + 10.0f;
  step();
  EXPECT_EQ(s.drawn(0), kX + 5.0f);
  EXPECT_EQ(s.drawn(1), kY);
  step();
  EXPECT_EQ(s.drawn(0), kX + 7.5f);
}

TEST_F(AttachedShape, ARenderQueuesItsDrawAsASubListOfTheFacingPass) {
  const EffectObject effect = spawn(1);
  const DrawQueueEntry entry = call::effect_3b_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_3b_appendGfx.address);
  const DrawQueueEntry same = queue_effect_draw(rdram, effect, {45, 0, 0});
  EXPECT_EQ(entry.depth_key(), same.depth_key());
}

// The empty functions change nothing, however often they run.
TEST_F(AttachedShape, TheEmptyFunctionsLeaveEverythingAsItWas) {
  const EffectObject effect = spawn(1);
  std::vector<uint32_t> before;
  for (addr_t a = effect.data(); a < effect.data() + Effect3BData::kSize; a += 4)
    before.push_back(guest::load<uint32_t>(rdram, a));
  const uint32_t flags = effect.flags();
  for (int n = 0; n < 3; ++n) {
    call::effect_3b_init(rdram, effect);
    call::effect_3b_spare_a(rdram);
    call::effect_3b_spare_b(rdram);
  }
  std::vector<uint32_t> after;
  for (addr_t a = effect.data(); a < effect.data() + Effect3BData::kSize; a += 4)
    after.push_back(guest::load<uint32_t>(rdram, a));
  EXPECT_EQ(after, before);
  EXPECT_EQ(effect.flags(), flags);
  EXPECT_EQ(call::effect_3b_spare_a.address, 0xE007684Cu);
  EXPECT_EQ(call::effect_3b_spare_b.address, 0xE0076854u);
}

// One frame of kind 0 with size 1 and of kind 2 turned by its own angle: the segment (no
// sync before it), the set-up, the two pieces under loaded matrices, the colours and the
// two windows.
TEST_F(AttachedShape, TheDrawPlacesBothPiecesAndScrollsTheTwoWindows) {
  const EffectObject effect = spawn(0, 1.0f);
  const Effect3BData s = shape(effect);
  s.alpha() = 0x17F;
  s.drawn(0) = 40.0f;
  s.scroll(0).position() = 10.0f;   // 40 quarters
  s.scroll(1).position() = 100.5f;  // 402
  s.scroll(2).position() = 63.0f;   // 252
  s.scroll(3).position() = 1.3f;    // 5
  cameras(rdram, 0).yaw() = 90.0f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_3b_appendGfx(rdram, effect);

  const EffectCodeSlot slot(rdram, effect.code_slot());
  const std::vector<gbi::Command> expected = {
      {0xDB060024, slot.graphics() - 0x80000000u},
      {0xDE000000, list(4, 0)},
      {0xDA380002, matrix_slot(0)},
      {0xDE000000, list(3, 0)},
      {0xD8380002, 0x40},
      {0xDA380002, matrix_slot(1)},
      {0xDE000000, list(2, 0)},
      {0xD8380002, 0x40},
      {0xFA000000, 0x4B4B4B7F},
      {0xFB000000, 0xFFF79B00},
      {0xF2000000 | 40u << 12 | 402u, 0x01000000 | 164u << 12 | 910u},
      {0xDE000000, list(0, 0)},
      {0xF2000000 | 282u << 12 | 35u, 0x01000000 | 534u << 12 | 543u},
      {0xDE000000, list(1, 0)},
      {0xE7000000, 0},
  };
  EXPECT_EQ(commands(), expected);
  // The drawn piece: shifted by -10 (scale x 2 over size 1), scaled (2, 1.5, 1), turned by
  // -90 degrees about y, at the drawn point: its origin lands 20 units along z from it.
  const FixedMatrix drawn(rdram, matrix_slot(0));
  EXPECT_NEAR(drawn.element(0, 2), 2.0f, 1e-3f);
  EXPECT_NEAR(drawn.element(1, 1), 1.5f, 1e-3f);
  EXPECT_NEAR(drawn.element(2, 0), -1.0f, 1e-3f);
  EXPECT_NEAR(drawn.element(3, 0), 40.0f, 1e-3f);
  EXPECT_NEAR(drawn.element(3, 2), kZ - 20.0f, 1e-3f);
  const FixedMatrix anchor(rdram, matrix_slot(1));
  EXPECT_NEAR(anchor.element(3, 0), kX, 1e-3f);

  // Kind 2 turns by its own angle whatever the camera; it has no shift.
  const EffectObject turned = spawn(2, 1.0f);
  shape(turned).turn() = -90.0f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_3b_appendGfx(rdram, turned);
  const std::vector<gbi::Command> list2 = commands();
  EXPECT_EQ(list2[1], (gbi::Command{0xDE000000, list(4, 2)}));
  EXPECT_EQ(list2[3], (gbi::Command{0xDE000000, list(3, 2)}));
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(m.element(3, 0), kX, 1e-3f);
  EXPECT_NEAR(m.element(3, 2), kZ, 1e-3f);
}

}  // namespace
}  // namespace attached_shape_test
}  // namespace game
