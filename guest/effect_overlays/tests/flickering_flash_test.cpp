// The flickering flash (effect 0x4a) spawned through the effect system from its overlay
// on a test cartridge: its colours and sizes by type, the scale easing toward 8 or
// shrinking for type 2, the alphas' fades, its 31 updates with the end request left
// unanswered, and the draw's rectangle on odd frames and second shape by type.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "boot_core/heap.h"
#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_fixture.h"
#include "effect_overlays/flickering_flash.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace flickering_flash_test {
namespace {

// The overlay's rates on this cartridge.
constexpr double kShrink = 0.75, kGrowth = 0.25, kShapeFade = 0.5, kFinalFade = 0.5;
constexpr float kX = 12.0f, kY = -4.0f, kZ = 30.0f;

class FlickeringFlash : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kFlickeringFlashEffectId, kFlickeringFlashSection.value, call::effect_4a_main.address);
    overlay_double(data::effect_4a_shrink.address, kShrink);
    overlay_double(data::effect_4a_growth.address, kGrowth);
    overlay_double(data::effect_4a_shape_fade.address, kShapeFade);
    overlay_double(data::effect_4a_final_fade.address, kFinalFade);
  }
  EffectObject spawn(int32_t type, float width = 30.0f, float height = 50.0f) {
    effects::spawn_effect_4a(rdram, type, kX, kY, kZ, width, height);
    return spawned();
  }
  Effect4AData flash(EffectObject effect) const { return Effect4AData(rdram, effect.data()); }
  std::vector<gbi::Command> draw_alone(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_4a_appendGfx(rdram, effect);
    return commands();
  }
};

TEST_F(FlickeringFlash, TheTypePicksTheColourAndTheStartingScale) {
  const struct {
    int32_t type;
    int32_t r, g, b;
    float scale;
  } cases[] = {{-1, 70, 180, 120, 0.0f}, {0, 255, 255, 0, 0.0f}, {1, 255, 255, 0, 0.0f},
               {2, 70, 180, 120, 1.0f},  {3, 255, 255, 0, 0.0f}, {4, 70, 180, 120, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const EffectObject effect = spawn(c.type, 30.0f, 7.0f);
    EXPECT_EQ(effect.effect_id(), kFlickeringFlashEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    EXPECT_EQ(HeapBlockHeader(rdram, effect.data() - 16).size(), 80u) << "72 bytes in the heap's steps of 16";
    const Effect4AData s = flash(effect);
    EXPECT_EQ(s.type(), c.type);
    EXPECT_EQ(s.x(), kX);
    EXPECT_EQ(s.y(), kY);
    EXPECT_EQ(s.z(), kZ);
    EXPECT_EQ(s.reserved(), 255);
    EXPECT_EQ(s.shape_alpha(), 255);
    EXPECT_EQ(s.primitive_alpha(), 255);
    EXPECT_EQ(s.frames_left(), 30);
    EXPECT_EQ(s.age(), 0);
    EXPECT_EQ(s.scale(), c.scale);
    EXPECT_EQ(s.half_width(), 15.0f);
    EXPECT_EQ(s.half_height(), 3.5f);
    EXPECT_EQ(s.primitive(0), c.r);
    EXPECT_EQ(s.primitive(1), c.g);
    EXPECT_EQ(s.primitive(2), c.b);
    for (int32_t k = 0; k < 3; ++k)
      EXPECT_EQ(s.environment(k), 255);
    fxlib::destroy_instance(rdram, effect);
  }
  const EffectCodeSlot slot(rdram, spawn(0).code_slot());
  EXPECT_EQ(slot.update(), call::effect_4a_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_4a_render.address);
}

// Type 0: the scale goes a quarter of the way to 8 each frame (2, 3.5, 4.625, ...), the
// shape's alpha halves every frame, the primitive alpha only once four or fewer frames
// are left; update 31 ends it, the end request unanswered.
TEST_F(FlickeringFlash, ItGrowsFadesAndEndsAfterThirtyFrames) {
  const EffectObject effect = spawn(0);
  const Effect4AData s = flash(effect);
  request_end(effect);
  const float early[] = {2.0f, 3.5f, 4.625f, 5.46875f};
  const int32_t shape_alphas[] = {127, 63, 31, 15};
  for (int k = 0; k < 4; ++k) {
    step();
    EXPECT_EQ(s.scale(), early[k]) << k;
    EXPECT_EQ(s.shape_alpha(), shape_alphas[k]) << k;
    EXPECT_EQ(s.primitive_alpha(), 255);
    EXPECT_EQ(s.age(), k + 1);
  }
  step(21);
  EXPECT_EQ(s.frames_left(), 5);
  EXPECT_EQ(s.primitive_alpha(), 255) << "untouched while five frames are left";
  EXPECT_EQ(s.reserved(), 255) << "nobody lowers it";
  const int32_t last_alphas[] = {127, 63, 31, 15, 7};
  for (int k = 0; k < 5; ++k) {
    step();
    EXPECT_EQ(s.frames_left(), 4 - k);
    EXPECT_EQ(s.primitive_alpha(), last_alphas[k]);
  }
  EXPECT_EQ(s.shape_alpha(), 0);
  EXPECT_GT(s.scale(), 7.99f);
  EXPECT_TRUE(live(effect));
  EXPECT_TRUE(end_requested(effect));
  step();
  EXPECT_FALSE(live(effect));
}

// Type 2 shrinks by the factor while its age is below 21, then keeps its scale.
TEST_F(FlickeringFlash, TypeTwoShrinksForTwentyFrames) {
  const EffectObject effect = spawn(2);
  const Effect4AData s = flash(effect);
  float model = 1.0f;
  for (int age = 1; age <= 25; ++age) {
    step();
    if (age < 21)
      model = static_cast<float>(static_cast<double>(model) * kShrink);
    EXPECT_EQ(s.scale(), model) << age;
  }
}

// A life of 100 or more, written by other code, no longer counts down.
TEST_F(FlickeringFlash, ALifeOfAHundredStandsStill) {
  const EffectObject effect = spawn(0);
  const Effect4AData s = flash(effect);
  s.frames_left() = 100;
  step(40);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(s.frames_left(), 100);
  EXPECT_EQ(s.age(), 40);
  s.frames_left() = 99;
  step();
  EXPECT_EQ(s.frames_left(), 98);
}

// Type 1 at its first drawn frame (age 1): the billboard loaded at the point, the colours,
// the rectangle under its scale with the tile window at 8 quarter texels, then the
// yellow shape in its own alpha half the height up, and the last pop.
TEST_F(FlickeringFlash, OneFrameOfTypeOneDecoded) {
  const EffectObject effect = spawn(1);
  const Effect4AData s = flash(effect);
  step();
  s.primitive_alpha() = 0x1C0;  // drawn from its low byte
  s.shape_alpha() = 0x33;
  const std::vector<gbi::Command> framed = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  expected.insert(expected.end(), {{0xDA380002, matrix_slot(0)},
                                   {0xFA000000, 0xFFFF00C0},
                                   {0xFB000000, 0xFFFFFF00},
                                   {0xDA380000, matrix_slot(1)},
                                   {0xDE000000, 0x09000600},
                                   {0xF2008008, 0x00088088},
                                   {0xDE000000, 0x090008E8},
                                   {0xD8380002, 0x40},
                                   {0xFA000000, 0xFFFF0033},
                                   {0xDA380000, matrix_slot(2)},
                                   {0xDE000000, 0x09000950},
                                   {0xDE000000, 0x09000FF8},
                                   {0xD8380002, 0x40},
                                   {0xD8380002, 0x40}});
  EXPECT_EQ(framed, expected);
  const FixedMatrix placed(rdram, matrix_slot(0)), rectangle(rdram, matrix_slot(1)), shape(rdram, matrix_slot(2));
  EXPECT_EQ(placed.element(0, 0), 1.0f) << "yaw 0 turns nothing";
  EXPECT_EQ(placed.element(3, 0), kX);
  EXPECT_EQ(placed.element(3, 1), kY);
  EXPECT_EQ(placed.element(3, 2), kZ);
  EXPECT_EQ(rectangle.element(0, 0), 15.0f);
  EXPECT_EQ(rectangle.element(1, 1), 25.0f);
  EXPECT_NEAR(rectangle.element(2, 2), 1.0714285f, 1e-4f);
  EXPECT_EQ(rectangle.element(3, 1), 0.0f);
  EXPECT_EQ(shape.element(0, 0), 0.5f) << "a quarter of the scale 2";
  EXPECT_EQ(shape.element(1, 1), 0.5f);
  EXPECT_EQ(shape.element(2, 2), 1.0f);
  EXPECT_EQ(shape.element(3, 1), 25.0f) << "half the height up";

  const DrawQueueEntry entry = call::effect_4a_render(rdram, effect);
  EXPECT_EQ(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.depth_key(), data::render_mode_depth_base(rdram, 34) - 10);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_4a_appendGfx.address);
}

// What each type draws at an odd and an even age: the rectangle (types 0 and 1, odd ages
// only), the second shape (types 1 to 3) and type 1's own colour; the opening, matrix,
// colours and final pop always.
TEST_F(FlickeringFlash, TheTypeAndTheAgeChooseTheShapes) {
  const struct {
    int32_t type, age;
    bool rectangle, shape, yellow;
  } cases[] = {{0, 1, true, false, false},   {0, 2, false, false, false}, {0, 0, false, false, false},
               {1, 3, true, true, true},     {1, 4, false, true, true},   {2, 5, false, true, false},
               {3, 5, false, true, false},   {4, 5, false, false, false}, {-1, 5, false, false, false},
               {-3, 7, false, false, false}, {0, -1, true, false, false}};
  const EffectObject effect = spawn(0);
  const Effect4AData s = flash(effect);
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << c.age);
    s.type() = c.type;
    s.age() = c.age;
    const std::vector<gbi::Command> list = draw_alone(effect);
    const size_t size = 6 + (c.rectangle ? 5 : 0) + (c.shape ? 4 : 0) + (c.yellow ? 1 : 0);
    ASSERT_EQ(list.size(), size);
    EXPECT_EQ(list[2].w0, 0xDA380002u);
    EXPECT_EQ(list.back(), (gbi::Command{0xD8380002, 0x40}));
    if (c.rectangle) {
      EXPECT_EQ(list[6], (gbi::Command{0xDE000000, 0x09000600}));
    }
    if (c.shape) {
      EXPECT_EQ(list[size - 4], (gbi::Command{0xDE000000, 0x09000950}));
    }
    if (c.yellow) {
      EXPECT_EQ(list[size - 6].w0, 0xFA000000u);
    }
  }
}

// The window's corners advance 8 quarters a frame and wrap at 12 bits, each on its own.
TEST_F(FlickeringFlash, TheTileWindowWrapsAtTwelveBits) {
  const struct {
    int32_t age;
    uint16_t upper_left, lower_right;
  } cases[] = {{1, 8, 136}, {15, 120, 248}, {495, 3960, 4088}, {497, 3976, 8}, {511, 4088, 120}, {513, 8, 136}};
  const EffectObject effect = spawn(0);
  const Effect4AData s = flash(effect);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.age);
    s.age() = c.age;
    const gbi::TileFields tile = gbi::decode_tile(draw_alone(effect)[7]);
    EXPECT_EQ(tile, (gbi::TileFields{0, c.upper_left, c.upper_left, c.lower_right, c.lower_right}));
  }
}

}  // namespace
}  // namespace flickering_flash_test
}  // namespace game
