// The held marker (effect 0x34) spawned through the effect system from its overlay at its
// section's place on a test cartridge: the instance handed back through the caller's
// word, the colours by kind, the hold without an end request, the fade of 25 a frame
// after one and the end on the eleventh update, a second request restarting the fade;
// the render mode by kind, and the draw decoded word by word with its flicker and the
// animation frames that stand for one main list.

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/held_marker.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace held_marker_test {
namespace {

using guest::addr_t;

// The overlay's data on this cartridge: kind 2's main list is the animated one.
constexpr uint32_t kMainLists[3] = {0x09000100, 0x09000110, 0x09001E40};
constexpr uint32_t kSetupLists[3] = {0x09000200, 0x09000210, 0x09000220};
constexpr uint32_t frame_list(uint32_t k) { return 0x09000300 + 0x10 * k; }
constexpr double kFlicker = 0.5;
constexpr float kX = 12.0f, kY = -4.0f, kZ = 30.0f;
constexpr addr_t kInstanceWord = 0x80520000;

class HeldMarker : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kHeldMarkerEffectId, kHeldMarkerSection.value, call::effect_34_main.address);
    for (uint32_t k = 0; k < 3; ++k) {
      overlay_word(data::held_marker_main_lists.address + 4 * k, kMainLists[k]);
      overlay_word(data::held_marker_setup_lists.address + 4 * k, kSetupLists[k]);
    }
    for (uint32_t k = 0; k < 14; ++k)
      overlay_word(data::held_marker_frame_lists.address + 4 * k, frame_list(k));
    overlay_double(data::held_marker_flicker.address, kFlicker);
    guest::store<uint32_t>(rdram, kInstanceWord, 0);
  }
  EffectObject spawn(int32_t kind, float scale = 2.0f) {
    effects::spawn_effect_34(rdram, kind, kX, kY, kZ, scale, kInstanceWord);
    return spawned();
  }
  Effect34Data marker(EffectObject effect) const { return effect_part<Effect34Data>(rdram, effect, 0); }
  std::vector<gbi::Command> draw(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_34_appendGfx(rdram, effect);
    return commands();
  }
};

TEST_F(HeldMarker, TheEntryHandsBackTheInstanceColouredByItsKind) {
  const struct {
    int32_t kind;
    uint8_t prim[3], env[3];
  } cases[] = {
      {0, {0, 0, 0}, {255, 255, 255}},       {1, {0, 0, 0}, {255, 255, 255}},
      {2, {255, 255, 255}, {225, 255, 235}}, {-1, {255, 255, 255}, {225, 255, 235}},
      {7, {255, 255, 255}, {225, 255, 235}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 1.5f);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kInstanceWord), effect.address());
    EXPECT_EQ(effect.effect_id(), kHeldMarkerEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_34_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_34_render.address);
    const Effect34Data m = marker(effect);
    EXPECT_EQ(m.kind(), c.kind);
    EXPECT_EQ(m.x(), kX);
    EXPECT_EQ(m.y(), kY);
    EXPECT_EQ(m.z(), kZ);
    EXPECT_EQ(m.scale(), 1.5f);
    EXPECT_EQ(m.scale_copy(), 1.5f);
    EXPECT_EQ(m.alpha(), 255);
    EXPECT_EQ(m.end_timer(), 100);
    EXPECT_EQ(m.age(), 0);
    for (int32_t k = 0; k < 3; ++k) {
      EXPECT_EQ(m.prim_rgb(k), c.prim[k]) << k;
      EXPECT_EQ(m.env_rgb(k), c.env[k]) << k;
    }
    EXPECT_EQ(guest::load<uint8_t>(rdram, m.address() + 42), 0xAB) << "the last two bytes as allocated";
    EXPECT_EQ(guest::load<uint8_t>(rdram, m.address() + 43), 0xAB);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(HeldMarker, WithoutAnEndRequestItHoldsAtFullAlphaAndAges) {
  const EffectObject effect = spawn(1);
  step(250);
  ASSERT_TRUE(live(effect));
  const Effect34Data m = marker(effect);
  EXPECT_EQ(m.end_timer(), 100);
  EXPECT_EQ(m.alpha(), 255);
  EXPECT_EQ(m.age(), 250);
}

// The update that sees the request sets 10 and takes it to 9 at once; the eleventh ends.
TEST_F(HeldMarker, AnEndRequestFadesItOutOverTenUpdatesAndTheEleventhEndsIt) {
  const EffectObject effect = spawn(0);
  step(3);
  request_end(effect);
  const Effect34Data m = marker(effect);
  for (int32_t n = 1; n <= 10; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_FALSE(end_requested(effect)) << "the request is taken";
    EXPECT_EQ(m.end_timer(), 10 - n);
    EXPECT_EQ(m.alpha(), 255 - 25 * n);
    EXPECT_EQ(m.age(), 3 + n);
  }
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(HeldMarker, ASecondRequestRestartsTheFadeFromTheCurrentAlphaDownToZero) {
  const EffectObject effect = spawn(2);
  const Effect34Data m = marker(effect);
  request_end(effect);
  step(3);
  EXPECT_EQ(m.end_timer(), 7);
  EXPECT_EQ(m.alpha(), 180);
  request_end(effect);
  const int32_t alphas[] = {155, 130, 105, 80, 55, 30, 5, 0, 0, 0};
  for (int32_t n = 0; n < 10; ++n) {
    SCOPED_TRACE(n);
    step();
    ASSERT_TRUE(live(effect));
    EXPECT_EQ(m.end_timer(), 9 - n);
    EXPECT_EQ(m.alpha(), alphas[n]);
  }
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(HeldMarker, KindZeroIsQueuedInRenderModeOneEveryOtherKindWithTheFacingPictures) {
  for (const auto& [kind, mode] : {std::pair{0, 1}, std::pair{1, 45}, std::pair{2, 45}, std::pair{-3, 45}}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind);
    const DrawQueueEntry entry = call::effect_34_render(rdram, effect);
    EXPECT_NE(entry.flags() & 0x2u, 0u);
    EXPECT_EQ(entry.argument(), effect.address());
    EXPECT_EQ(entry.draw_function(), call::effect_34_appendGfx.address);
    EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {mode, 10, 0}).depth_key());
    fxlib::destroy_instance(rdram, effect);
  }
}

// Every word written out by hand: the facing matrix, the key colours and dither, the
// kind's set-up list, its colours with the flickered alpha, its main list (or the
// animation's frame of the age) and the closing syncs with the dither restored.
TEST_F(HeldMarker, TheDrawFlickersOnEvenAgesAndAnimatesOneMainList) {
  const struct {
    int32_t kind, age, alpha;
    uint32_t prim, env, list;
  } cases[] = {
      {1, 1, 255, 0x000000FF, 0xFFFFFF00, kMainLists[1]},   {1, 2, 255, 0x0000007F, 0xFFFFFF00, kMainLists[1]},
      {0, 5, 130, 0x00000082, 0xFFFFFF00, kMainLists[0]},   {2, 0, 255, 0xFFFFFF7F, 0xE1FFEB00, frame_list(0)},
      {2, 13, 255, 0xFFFFFFFF, 0xE1FFEB00, frame_list(13)}, {2, 14, 5, 0xFFFFFF02, 0xE1FFEB00, frame_list(0)},
      {2, 29, 0, 0xFFFFFF00, 0xE1FFEB00, frame_list(1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " at age " << c.age);
    const EffectObject effect = spawn(c.kind);
    const Effect34Data m = marker(effect);
    m.age() = c.age;
    m.alpha() = c.alpha;
    std::vector<gbi::Command> expected = opening(effect);
    expected.insert(expected.end(), {{0xDA380000, matrix_slot(0)},
                                     {0xFB000000, 0x1A791D9E},
                                     {0xE3001801, 0x40},
                                     {0xE3001A01, 0},
                                     {0xDE000000, kSetupLists[c.kind]},
                                     {0xFA000000, c.prim},
                                     {0xFB000000, c.env},
                                     {0xDE000000, c.list},
                                     {0xD8380002, 0x40},
                                     {0xE7000000, 0},
                                     {0xE3001801, 0xC0},
                                     {0xE3001A01, 0x30},
                                     {0xE7000000, 0}});
    EXPECT_EQ(draw(effect), expected);
    EXPECT_EQ(data::matrix_slot_count(rdram), 1) << "one matrix a frame";
    fxlib::destroy_instance(rdram, effect);
  }
}

// The first draw after the first update shows the full alpha; the marker faces the camera
// at its point with its scale.
TEST_F(HeldMarker, TheMarkerFacesTheCameraAtItsPointWithItsScale) {
  const EffectObject effect = spawn(1, 2.0f);
  EXPECT_TRUE(draw_frame().empty()) << "nothing before the first update";
  step();
  draw_frame();
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_NEAR(m.element(0, 0), 2.0f, 1e-3f);
  EXPECT_NEAR(m.element(1, 1), 2.0f, 1e-3f);
  EXPECT_NEAR(m.element(2, 2), 2.0f, 1e-3f);
  EXPECT_EQ(m.element(3, 0), kX);
  EXPECT_EQ(m.element(3, 1), kY);
  EXPECT_EQ(m.element(3, 2), kZ);
  const std::vector<gbi::Command> list = draw(effect);
  EXPECT_EQ(list[7], (gbi::Command{0xFA000000, 0x000000FF})) << "age 1: the full alpha";

  cameras(rdram, 0).yaw() = 90.0f;
  draw(effect);
  const FixedMatrix turned(rdram, matrix_slot(0));
  EXPECT_NEAR(turned.element(0, 2), 2.0f, 1e-3f) << "turned by -90 degrees about y";
  EXPECT_NEAR(turned.element(2, 0), -2.0f, 1e-3f);
}

}  // namespace
}  // namespace held_marker_test
}  // namespace game
