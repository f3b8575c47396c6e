// The turning shapes (effect 0x32) spawned through the effect system from its overlay on a
// test cartridge: four shapes for kind 0 and one for any other, started four frames
// apart; each one's growth and scrolling tiles, the fade from the 8th update, the end in
// the 61st, the render left as the queue made it, and the draw: the camera-facing group,
// the shapes in a sub-list the stream branches past, drawn in two culling passes.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/turning_shapes.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace turning_shapes_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kFade = 0.875, kGrowth = 0.25, kTileSlowing = 0.9, kHeight = 2.0, kDrawScale = 2.0;
constexpr uint32_t kSetup[4] = {0x09000000, 0x09000100, 0x09000200, 0x09000300};
constexpr uint32_t kShapeList = 0x09000540;
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

class TurningShapes : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kTurningShapesEffectId, kTurningShapesSection.value, call::effect_32_main.address);
    for (uint32_t k = 0; k < 4; ++k)
      overlay_word(data::turning_shapes_setup_lists.address + 4 * k, kSetup[k]);
    overlay_double(data::turning_shapes_fade.address, kFade);
    overlay_double(data::turning_shapes_growth.address, kGrowth);
    overlay_double(data::turning_shapes_tile_slowing.address, kTileSlowing);
    overlay_double(data::turning_shapes_height.address, kHeight);
    overlay_double(data::turning_shapes_draw_scale.address, kDrawScale);
  }
  EffectObject spawn(int32_t kind, float roll = 45.0f) {
    return EffectObject(rdram, effects::spawn_effect_32(rdram, kind, kX, kY, kZ, roll));
  }
  Effect32Data part(EffectObject effect, int32_t i) const { return effect_part<Effect32Data>(rdram, effect, i); }
};

// Kind 0 makes the header and four shapes, any other kind one shape; the shapes wait
// 1, 5, 9 and 13 updates, turned 30 degrees further each, all rolled by the angle.
TEST_F(TurningShapes, TheEntryMakesFourShapesForKindZeroAndOneOtherwise) {
  const struct {
    int32_t kind;
    int32_t parts;
    uint16_t stored;
  } cases[] = {{0, 5, 0}, {1, 2, 1}, {7, 2, 7}, {-2, 2, 0xFFFE}, {0x10000, 2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, -15.0f);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kTurningShapesEffectId);
    EXPECT_EQ(effect.part_count(), c.parts);
    const Effect32Data h = part(effect, 0);
    EXPECT_EQ(h.kind(), c.stored) << "the argument's low half";
    EXPECT_EQ(h.x(), kX);
    EXPECT_EQ(h.y(), kY);
    EXPECT_EQ(h.z(), kZ);
    EXPECT_EQ(h.life(), 60);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(h.alpha(), 255);
    const uint8_t prim[3] = {0, 255, 122}, env[3] = {240, 255, 250};
    for (uint32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(h.prim_rgb(k), prim[k]);
      EXPECT_EQ(h.env_rgb(k), env[k]);
    }
    EXPECT_EQ(h.start_counter(), 0) << "the header's own fields stay cleared";
    EXPECT_EQ(h.yaw(), 0.0f);
    for (int32_t i = 1; i < c.parts; ++i) {
      SCOPED_TRACE(i);
      const Effect32Data s = part(effect, i);
      EXPECT_EQ(s.start_counter(), 3 - 4 * i);
      EXPECT_EQ(s.yaw(), 30.0f * static_cast<float>(i));
      EXPECT_EQ(s.roll(), -15.0f);
      EXPECT_EQ(s.x(), 0.0f);
      EXPECT_EQ(s.scale_y(), 0.0f);
      EXPECT_EQ(s.tile0_speed(), 0.0f);
      EXPECT_EQ(s.life(), 0);
      EXPECT_EQ(s.alpha(), 0);
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_32_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_32_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// One shape's fields as the update moves them from its first active frame, on the side.
struct ShapeModel {
  float tile0 = 32.0f, speed0 = 32.0f, tile1 = 32.0f, sx = 0.5f, sy = 10.0f, sz = 0.5f;
  void step() {
    tile0 += speed0;
    sx = static_cast<float>(sx + kGrowth);
    sz = static_cast<float>(sz + kGrowth);
    tile1 += 32.0f;
    speed0 = static_cast<float>(speed0 * kTileSlowing);
    sy = static_cast<float>(sy + (kHeight - sy) * kGrowth);
    if (tile0 > 128.0f)
      tile0 = 128.0f;
  }
};

TEST_F(TurningShapes, EachShapeStartsInTurnGrowsAndScrollsAndTheGroupFadesFromTheEighthUpdate) {
  const EffectObject effect = spawn(0);
  const Effect32Data h = part(effect, 0);
  // Shape 1's first active update, by hand: 64, speed 28.8; 0.75 across; 10 - 8 / 4 tall.
  step();
  const Effect32Data first = part(effect, 1);
  EXPECT_EQ(first.start_counter(), 0);
  EXPECT_EQ(first.tile0_t(), 64.0f);
  EXPECT_FLOAT_EQ(first.tile0_speed(), 28.8f);
  EXPECT_EQ(first.tile1_t(), 64.0f);
  EXPECT_EQ(first.tile1_speed(), 32.0f);
  EXPECT_EQ(first.scale_x(), 0.75f);
  EXPECT_EQ(first.scale_z(), 0.75f);
  EXPECT_EQ(first.scale_y(), 8.0f);
  EXPECT_EQ(part(effect, 2).start_counter(), -4);
  EXPECT_EQ(part(effect, 2).tile0_t(), 0.0f) << "a waiting shape is left alone";

  ShapeModel models[5];
  models[1].step();
  const int32_t starts[5] = {0, 1, 5, 9, 13};
  int32_t alpha = 255;
  for (int32_t n = 2; n <= 60; ++n) {
    SCOPED_TRACE(n);
    step();
    if (n >= 8)
      alpha = static_cast<int32_t>(alpha * kFade);
    EXPECT_EQ(h.age(), n);
    EXPECT_EQ(h.life(), 60 - n);
    ASSERT_EQ(h.alpha(), alpha);
    for (int32_t i = 1; i <= 4; ++i) {
      const Effect32Data s = part(effect, i);
      ASSERT_EQ(s.start_counter(), n - starts[i]) << i;
      if (n < starts[i])
        continue;
      models[i].step();
      ASSERT_EQ(s.tile0_t(), models[i].tile0) << i;
      ASSERT_EQ(s.tile0_speed(), models[i].speed0) << i;
      ASSERT_EQ(s.tile1_t(), models[i].tile1) << i;
      ASSERT_EQ(s.scale_x(), models[i].sx) << i;
      ASSERT_EQ(s.scale_y(), models[i].sy) << i;
      ASSERT_EQ(s.scale_z(), models[i].sz) << i;
    }
    if (n == 4) {
      EXPECT_EQ(first.tile0_t(), 128.0f) << "tile 0 stops at 128";
    }
    if (n == 8) {
      EXPECT_EQ(h.alpha(), 223);
    }
  }
  EXPECT_EQ(first.tile1_t(), 32.0f + 32.0f * 60.0f) << "tile 1 keeps on";
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "the 61st update ends it";
}

// The shape is set up afresh when its counter reaches 0, whatever its fields held.
TEST_F(TurningShapes, AShapeIsSetUpAfreshOnItsFirstActiveUpdate) {
  const EffectObject effect = spawn(1);
  const Effect32Data s = part(effect, 1);
  s.x() = 7.0f;
  s.scale_y() = 99.0f;
  s.tile1_speed() = 1.0f;
  step();
  EXPECT_EQ(s.x(), 0.0f);
  EXPECT_EQ(s.scale_y(), 8.0f);
  EXPECT_EQ(s.tile1_t(), 64.0f);
}

TEST_F(TurningShapes, ARenderQueuesItsDrawAsTheQueueMadeIt) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::effect_32_render(rdram, effect);
  EXPECT_EQ(entry.flags(), 1u) << "no sub-list mark";
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_32_appendGfx.address);
  const DrawQueueEntry same = queue_effect_draw(rdram, effect, {40, 0, 0, false});
  EXPECT_EQ(entry.depth_key(), same.depth_key()) << "render mode 40, no depth offset";
}

// Kind 0 after five updates: shapes 1 and 2 started, 3 and 4 not. The tiles' t corners
// come from the offsets truncated, their low 12 bits kept.
TEST_F(TurningShapes, TheDrawBranchesPastTheShapesAndCallsThemInTwoCullingPasses) {
  const EffectObject effect = spawn(0);
  step(5);
  const Effect32Data h = part(effect, 0);
  h.alpha() = 0x3C7;
  const Effect32Data one = part(effect, 1), two = part(effect, 2);
  one.tile0_t() = 100.7f;
  one.tile1_t() = 4100.0f;
  one.x() = 1.0f;
  one.y() = 2.0f;
  one.z() = 3.0f;
  one.roll() = 0.0f;
  one.yaw() = 90.0f;
  one.scale_x() = 1.0f;
  one.scale_y() = 2.0f;
  one.scale_z() = 3.0f;
  two.tile0_t() = 128.0f;
  two.tile1_t() = 96.0f;
  cameras(rdram, 0).yaw() = 90.0f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_32_appendGfx(rdram, effect);

  const guest::addr_t sub_list = testing::kEffectList + 8 * 5;
  const guest::addr_t after = sub_list + 8 * (5 + 5 + 1);
  std::vector<gbi::Command> expected = opening(effect);
  const std::vector<gbi::Command> rest = {{0xDE000000, kSetup[0]},
                                          {0xDA380000, matrix_slot(0)},
                                          {0xDE010000, after},
                                          {0xF2000064, 0x000FC0E0},  // shape 1: t 100 to 224
                                          {0xF2000004, 0x0107C080},  // t 4100 keeps 4, and 4224 keeps 128
                                          {0xDA380000, matrix_slot(1)},
                                          {0xDE000000, kShapeList},
                                          {0xD8380002, 0x40},
                                          {0xF2000080, 0x000FC0FC},  // shape 2
                                          {0xF2000060, 0x0107C0DC},
                                          {0xDA380000, matrix_slot(2)},
                                          {0xDE000000, kShapeList},
                                          {0xD8380002, 0x40},
                                          {0xDF000000, 0},
                                          {0xFA000000, 0x00FF7AC7},
                                          {0xFB000000, 0xF0FFFA00},
                                          {0xD9FFF9FF, 0},
                                          {0xD9FFFFFF, 0x200},
                                          {0xDE000000, sub_list},
                                          {0xFA000000, 0x00FF7AC7},
                                          {0xFB000000, 0xF0FFFA00},
                                          {0xD9FFF9FF, 0},
                                          {0xD9FFFFFF, 0x400},
                                          {0xDE000000, sub_list},
                                          {0xD8380002, 0x40}};
  expected.insert(expected.end(), rest.begin(), rest.end());
  EXPECT_EQ(commands(), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 3);

  // The group: turned by -90 degrees about y, at the point.
  const FixedMatrix group(rdram, matrix_slot(0));
  EXPECT_NEAR(group.element(0, 2), 1.0f, 1e-3f);
  EXPECT_NEAR(group.element(2, 0), -1.0f, 1e-3f);
  EXPECT_EQ(group.element(3, 0), kX);
  EXPECT_EQ(group.element(3, 1), kY);
  EXPECT_EQ(group.element(3, 2), kZ);
  // Shape 1: turned 90 degrees about y, then scaled twice its scales, then at its place.
  const FixedMatrix shape(rdram, matrix_slot(1));
  EXPECT_NEAR(shape.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(shape.element(0, 2), -6.0f, 1e-2f);
  EXPECT_NEAR(shape.element(1, 1), 4.0f, 1e-3f);
  EXPECT_NEAR(shape.element(2, 0), 2.0f, 1e-3f);
  EXPECT_NEAR(shape.element(2, 2), 0.0f, 1e-3f);
  EXPECT_EQ(shape.element(3, 0), 1.0f);
  EXPECT_EQ(shape.element(3, 1), 2.0f);
  EXPECT_EQ(shape.element(3, 2), 3.0f);
}

// Before the first update no shape is started: the sub-list is its end alone, and the
// kind picks the set-up list.
TEST_F(TurningShapes, WithNoShapeStartedTheSubListIsItsEndAlone) {
  const EffectObject effect = spawn(1);
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_32_appendGfx(rdram, effect);
  const std::vector<gbi::Command> list = commands();
  ASSERT_EQ(list.size(), 17u);
  EXPECT_EQ(list[2], (gbi::Command{0xDE000000, kSetup[1]}));
  EXPECT_EQ(list[4], (gbi::Command{0xDE010000, testing::kEffectList + 8 * 6}));
  EXPECT_EQ(list[5], gbi::end_list());
  EXPECT_EQ(list[10], (gbi::Command{0xDE000000, testing::kEffectList + 8 * 5}));
  EXPECT_EQ(list[15], (gbi::Command{0xDE000000, testing::kEffectList + 8 * 5}));
  EXPECT_EQ(data::matrix_slot_count(rdram), 1);
}

// Through the world pass, once updated: the task is drawn in the stream as it stands.
TEST_F(TurningShapes, TheWorldPassDrawsItAfterItsFirstUpdate) {
  spawn(0);
  EXPECT_TRUE(draw_frame().empty()) << "nothing before the first update";
  step();
  const std::vector<gbi::Command> list = draw_frame();
  size_t shapes = 0;
  for (const gbi::Command& c : list)
    shapes += c == gbi::Command{0xDE000000, kShapeList} ? 1 : 0;
  EXPECT_EQ(shapes, 1u);
}

}  // namespace
}  // namespace turning_shapes_test
}  // namespace game
