// The scrolling shape (effect 0x53) spawned through the effect system from its overlay
// on a test cartridge: the record as the entry sets it, the fade-in, the life held until
// the end request and the fade-out after it, the offsets' scrolling (three of them by
// twice their step) and their one wrap a frame, and the draw with the layers' windows.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/scrolling_shape.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace scrolling_shape_test {
namespace {

class ScrollingShape : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kScrollingShapeEffectId, kScrollingShapeSection.value, call::effect_53_main.address);
  }
  EffectObject spawn(int32_t type) {
    return EffectObject(rdram, effects::spawn_effect_53(rdram, type, 4.0f, 5.0f, 6.0f));
  }
  Effect53Data shape(EffectObject effect) const { return effect_part<Effect53Data>(rdram, effect, 0); }
};

TEST_F(ScrollingShape, TheEntrySetsTheRecord) {
  for (const int32_t type : {0, 5, -1}) {
    SCOPED_TRACE(type);
    const EffectObject effect = spawn(type);
    ASSERT_EQ(effect.address(), spawned().address()) << "the entry hands back the instance";
    EXPECT_EQ(effect.effect_id(), kScrollingShapeEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect53Data p = shape(effect);
    EXPECT_EQ(p.type(), type);
    EXPECT_EQ(p.life(), 100);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.x(), 4.0f);
    EXPECT_EQ(p.y(), 5.0f);
    EXPECT_EQ(p.z(), 6.0f);
    EXPECT_EQ(p.alpha(), 255);
    const uint32_t steps[4] = {0x3F99999A, 0x3ECCCCCD, 0xBF800000, 0x3ECCCCCD};
    for (int32_t k = 0; k < 4; ++k) {
      EXPECT_EQ(p.offset(k), 0.0f) << k;
      EXPECT_EQ(std::bit_cast<uint32_t>(p.offset_step(k).get()), steps[k]) << k;
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_53_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_53_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// The alpha rises 15, 31, ... 255 over ages 1 to 16 and holds 255 without an end; the
// request gives 30 (29 after its own update), and from life 15 on the alpha is 16 x life;
// the 31st update after the request ends the shape.
TEST_F(ScrollingShape, ItFadesInHoldsAndFadesOutAfterTheEndRequest) {
  const EffectObject effect = spawn(0);
  const Effect53Data p = shape(effect);
  for (int32_t n = 1; n <= 40; ++n) {
    step();
    ASSERT_EQ(p.alpha(), n <= 16 ? 16 * n - 1 : 255) << n;
  }
  EXPECT_EQ(p.life(), 100);
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  EXPECT_EQ(p.life(), 29);
  EXPECT_EQ(p.alpha(), 255);
  step(14);
  EXPECT_EQ(p.alpha(), 240);
  step(15);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(p.alpha(), 0);
  step();
  EXPECT_FALSE(live(effect));
  // A request in the fade-in: the fade-in goes on until the life is below 16.
  const EffectObject young = spawn(0);
  step(2);
  request_end(young);
  step();
  EXPECT_EQ(shape(young).alpha(), 47);
}

// Layer 0's s offset moves by its step once a frame, the other three by twice theirs;
// each wraps once into 0 to 128 (s of layer 1 first at -2, so at 126).
TEST_F(ScrollingShape, TheOffsetsScrollAndWrapOnceAFrame) {
  const EffectObject effect = spawn(0);
  const Effect53Data p = shape(effect);
  const float steps[4] = {1.2f, 0.4f, -1.0f, 0.4f};
  float model[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  for (int32_t n = 1; n <= 120; ++n) {
    step();
    for (int32_t k = 0; k < 4; ++k) {
      float v = model[k] + steps[k];
      if (k != 0)
        v = v + steps[k];
      model[k] = v < 0.0f ? v + 128.0f : (v > 128.0f ? v - 128.0f : v);
      ASSERT_EQ(p.offset(k), model[k]) << n << " " << k;
    }
  }
  p.offset(0) = 0.0f;
  p.offset(1) = 0.0f;
  p.offset(2) = 1.0f;
  p.offset(3) = 127.0f;
  p.offset_step(0) = 200.0f;
  p.offset_step(1) = 200.0f;
  p.offset_step(2) = -0.5f;
  p.offset_step(3) = 0.5f;
  step();
  EXPECT_EQ(p.offset(0), 72.0f) << "one turn of 128 a frame";
  EXPECT_EQ(p.offset(1), 272.0f) << "a step past 128 leaves the offset outside";
  EXPECT_EQ(p.offset(2), 0.0f) << "0 stays";
  EXPECT_EQ(p.offset(3), 128.0f) << "128 stays";
}

// The shape at the point scaled by 0.96 and not turned, black with the alpha in the
// environment, each layer's window of 64 texels at its offsets in quarter texels.
TEST_F(ScrollingShape, TheDrawScrollsTheLayersWindows) {
  const EffectObject effect = spawn(0);
  step(20);
  const Effect53Data p = shape(effect);
  p.alpha() = 0x1C8;
  p.offset(0) = 10.3f;
  p.offset(1) = 0.99f;
  p.offset(2) = -1.0f;
  p.offset(3) = 1000.0f;
  const std::vector<gbi::Command> list = draw_frame();
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDA380002, matrix_slot(0)});
  expected.push_back({0xFA000000, 0x0000007F});
  expected.push_back({0xFB000000, 0x000000C8});
  expected.push_back({0xFCFFA7FF, 0xFF17723F});
  expected.push_back({0xDE000000, 0x09001000});
  expected.push_back({0xF2029003, 0x001250FF});  // (41, 3) to (293, 255)
  expected.push_back({0xF2FFCFA0, 0x010F809C});  // (-4, 4000) to (248, 156), in 12 bits
  expected.push_back({0xDE000000, 0x09001418});
  expected.push_back({0xD8380002, 64});
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(list, expected);
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 0.96f, 1e-4f);
  EXPECT_NEAR(m.element(1, 1), 0.96f, 1e-4f);
  EXPECT_NEAR(m.element(2, 2), 0.96f, 1e-4f);
  EXPECT_EQ(m.element(0, 1), 0.0f) << "not turned to the camera";
  EXPECT_EQ(m.element(3, 0), 4.0f);
  EXPECT_EQ(m.element(3, 1), 5.0f);
  EXPECT_EQ(m.element(3, 2), 6.0f);
}

TEST_F(ScrollingShape, ARenderQueuesItsDrawMarkedForTheMirror) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::effect_53_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_53_appendGfx.address);
}

}  // namespace
}  // namespace scrolling_shape_test
}  // namespace game
