// The electric crackle (effect 0x57) spawned through the effect system from its overlay
// at its own cartridge range: the header's colours and life, the strokes' first
// directions and cells, the fades, a bolt's jump with its trail copied behind it, the
// half-sine alpha over a cycle and the next cycle, the random cells, the end request, and
// the draw: the centre loaded and scaled, the camera's facing matrix, each stroke with its
// alpha, matrix and the two tile windows.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/electric_crackle.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace electric_crackle_test {
namespace {

constexpr guest::addr_t kFacingMatrix = 0x80123400;

class ElectricCrackle : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kElectricCrackleEffectId, kElectricCrackleSection.value, call::effect_57_main.address);
    cameras(rdram, 0).billboard_matrix() = kFacingMatrix;
  }
  EffectObject spawn(int32_t kind, float scale, int32_t life, int32_t index = 0) {
    effects::spawn_effect_57(rdram, kind, 10.0f, 20.0f, 30.0f, scale, life);
    const EffectObject effect(rdram, data::effect_instances(rdram, index));
    EXPECT_EQ(static_cast<uint32_t>(ctx.r2), effect.address()) << "the instance comes back in v0";
    return effect;
  }
  Effect57Header header(EffectObject effect) const { return effect_part<Effect57Header>(rdram, effect, 0); }
  Effect57Stroke stroke(EffectObject effect, int32_t i) const { return effect_part<Effect57Stroke>(rdram, effect, i); }
};

TEST_F(ElectricCrackle, TheEntryLaysTheStrokesRoundTheCircleInYellowOverWhite) {
  const struct {
    int32_t life, expected;
  } cases[] = {{30, 30}, {1, 1}, {0, 1000}, {-4, 1000}};
  int32_t index = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.life);
    const EffectObject effect = spawn(8, 1.5f, c.life, index++);
    EXPECT_EQ(effect.effect_id(), kElectricCrackleEffectId);
    EXPECT_EQ(effect.part_count(), 22);
    const Effect57Header h = header(effect);
    EXPECT_EQ(h.kind(), 8);
    EXPECT_EQ(h.life(), c.expected);
    EXPECT_EQ(h.age(), 0);
    EXPECT_EQ(h.alpha(), 0);
    EXPECT_EQ(h.x(), 10.0f);
    EXPECT_EQ(h.y(), 20.0f);
    EXPECT_EQ(h.z(), 30.0f);
    EXPECT_EQ(h.prim_rgb(0), 255);
    EXPECT_EQ(h.prim_rgb(1), 230);
    EXPECT_EQ(h.prim_rgb(2), 0);
    for (int32_t k = 0; k < 3; ++k)
      EXPECT_EQ(h.env_rgb(k), 255);
    EXPECT_EQ(h.scale(), 1.5f);
  }
  const EffectObject effect(rdram, data::effect_instances(rdram, 0));
  // (i - 1) x 360 / 21 in whole degrees.
  const float directions[21] = {0,   17,  34,  51,  68,  85,  102, 120, 137, 154, 171,
                                188, 205, 222, 240, 257, 274, 291, 308, 325, 342};
  for (int32_t i = 1; i < 22; ++i) {
    SCOPED_TRACE(i);
    const Effect57Stroke s = stroke(effect, i);
    EXPECT_EQ(s.offset_x(), 0.0f);
    EXPECT_EQ(s.offset_y(), 0.0f);
    EXPECT_EQ(s.cycle_length(), 20);
    EXPECT_EQ(s.cycle_frame(), 0);
    EXPECT_EQ(s.length(), 1.0f);
    EXPECT_EQ(s.direction(), directions[i - 1]);
    EXPECT_EQ(s.cell(), i % 16);
    EXPECT_EQ(s.alpha(), 0) << "nothing shows before a head sets its alpha";
  }
  const EffectCodeSlot slot(rdram, effect.code_slot());
  EXPECT_EQ(slot.update(), call::effect_57_update.address);
  EXPECT_EQ(slot.render_world(), call::effect_57_render.address);
}

// The scripted draws answer n / 2 + the draws before: on update 1 the first head draws 50
// (a jump) and steps (1, 2), its two trail strokes taking its and the first trail's old
// records; every later chance draw is above 50. Then 21 cell draws of 0..15 (all 15).
TEST_F(ElectricCrackle, ABoltJumpsWithItsTrailCopiedBehindIt) {
  const EffectObject effect = spawn(0, 1.0f, 0);
  step(1);
  std::vector<int32_t> asked = {100, 16, 16};
  for (int32_t k = 0; k < 6; ++k)
    asked.push_back(100);
  for (int32_t k = 0; k < 21; ++k)
    asked.push_back(15);
  EXPECT_EQ(testing::rand_asked(), asked);

  const Effect57Stroke head = stroke(effect, 1), first = stroke(effect, 2), second = stroke(effect, 3);
  EXPECT_EQ(head.offset_x(), 1.0f);
  EXPECT_EQ(head.offset_y(), 2.0f);
  EXPECT_EQ(head.direction(), call::angle_to_point(rdram, 0.0f, 0.0f, 1.0f, 2.0f));
  EXPECT_EQ(head.length(), std::sqrt(5.0f));
  EXPECT_EQ(head.cycle_frame(), 1);
  EXPECT_EQ(head.alpha(), 0) << "sin 0";
  EXPECT_EQ(first.offset_x(), 0.0f) << "the head's record before the jump";
  EXPECT_EQ(first.direction(), 0.0f);
  EXPECT_EQ(first.length(), 1.0f);
  EXPECT_EQ(second.direction(), 17.0f) << "the first trail stroke's record";
  EXPECT_EQ(stroke(effect, 4).offset_x(), 0.0f) << "no jump for the second bolt";
  EXPECT_EQ(stroke(effect, 4).direction(), 51.0f);
  EXPECT_EQ(stroke(effect, 5).direction(), 68.0f);
  for (int32_t i = 1; i < 22; ++i)
    EXPECT_EQ(stroke(effect, i).cell(), 15) << i;

  testing::rand_asked().clear();
  // With the draw count back at 0 the first chance draw is 50 again, for the first bolt.
  step(1);
  EXPECT_EQ(head.offset_x(), 2.0f);
  EXPECT_EQ(head.offset_y(), 4.0f);
  EXPECT_EQ(first.offset_x(), 1.0f) << "the trail follows the head";
  EXPECT_EQ(second.offset_x(), 0.0f);
}

// The head's alpha over its first 20-frame cycle: sin(frame x 180 / 20) x 1024, truncated
// and at most 255, for the frame before the update; on update 21 (draws counted afresh)
// bolt 1 draws 25 and 181 and its chance, so bolt 2 starts a cycle of 28 + 20 frames from
// the centre in direction 184.
TEST_F(ElectricCrackle, TheHeadsAlphaFollowsAHalfSineOverItsCycleAndANewCycleStartsFromTheCentre) {
  const EffectObject effect = spawn(0, 1.0f, 0);
  const Effect57Stroke head = stroke(effect, 4);
  for (int32_t update = 1; update <= 20; ++update) {
    SCOPED_TRACE(update);
    step(1);
    const int32_t angle = (update - 1) * 180 / 20;
    const auto expected = static_cast<int32_t>(sin_deg(static_cast<float>(angle)) * 1024.0f);
    EXPECT_EQ(head.alpha(), expected > 255 ? 255 : expected);
    EXPECT_EQ(head.cycle_frame(), update);
  }
  EXPECT_EQ(head.cycle_length(), 20);
  testing::rand_asked().clear();
  step(1);
  EXPECT_EQ(head.cycle_length(), 48);
  EXPECT_EQ(head.cycle_frame(), 1);
  EXPECT_EQ(head.offset_x(), 0.0f);
  EXPECT_EQ(head.offset_y(), 0.0f);
  EXPECT_EQ(head.direction(), 184.0f);
  EXPECT_EQ(head.alpha(), 0);
}

// Fade-in by age wins over the fade-out by life (life 20: 21 updates, the last ending it);
// the end request on an endless crackle leaves 15 and the 16th update after it ends it.
TEST_F(ElectricCrackle, TheCrackleFadesInAndOutAndTheEndRequestLeavesSixteenFrames) {
  const EffectObject shortlived = spawn(0, 1.0f, 20, 0), endless = spawn(0, 1.0f, 0, 1);
  const int32_t alphas[] = {31, 47, 63, 79, 95, 111, 127, 143, 159, 175, 191, 207, 223, 239, 255, 64, 48, 32, 16, 0};
  for (int32_t update = 1; update <= 20; ++update) {
    step(1);
    ASSERT_TRUE(live(shortlived));
    EXPECT_EQ(header(shortlived).alpha(), alphas[update - 1]) << update;
  }
  EXPECT_EQ(header(endless).alpha(), 255) << "the last fade-in value stays";
  step(1);
  EXPECT_FALSE(live(shortlived));
  EXPECT_EQ(header(endless).life(), 1000);
  request_end(endless);
  step(1);
  EXPECT_FALSE(end_requested(endless));
  EXPECT_EQ(header(endless).life(), 15);
  EXPECT_EQ(header(endless).alpha(), 240);
  step(15);
  ASSERT_TRUE(live(endless));
  step(1);
  EXPECT_FALSE(live(endless));
}

TEST_F(ElectricCrackle, TheRenderQueuesOneTaskMarkedForTheMirror) {
  const EffectObject effect = spawn(0, 1.0f, 0);
  const DrawQueueEntry entry = call::effect_57_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_57_appendGfx.address);
}

// Every stroke drawn, trail strokes included: the primitive colour with the product of the
// alphas over 255, the stroke's matrix, its cell's 16 x 32 window on tile 0 and the
// scrolled 32 x 32 window on tile 1 (12 quarters a frame of age, wrapping at 12 bits).
TEST_F(ElectricCrackle, TheDrawPlacesEachStrokeWithItsAlphaMatrixAndTextureWindows) {
  const EffectObject effect = spawn(0, 1.5f, 0);
  step(1);
  const Effect57Header h = header(effect);
  h.alpha() = 200;
  h.prim_rgb(0) = 0x1FF;  // the low bytes
  h.env_rgb(2) = 0x120;
  for (int32_t i = 1; i < 22; ++i) {
    stroke(effect, i).alpha() = 12 * i;
    stroke(effect, i).cell() = (7 * i) % 16;
  }
  for (const int32_t age : {1, 400}) {
    SCOPED_TRACE(age);
    h.age() = age;
    std::vector<gbi::Command> expected = opening(effect);
    expected.push_back({0xDA380002, matrix_slot(0)});
    expected.push_back({0xDA380001, kFacingMatrix});
    expected.push_back({0xFB000000, 0xFFFF2000});
    expected.push_back({0xDE000000, 0x09001000});
    const uint32_t scroll_left = age == 1 ? 12u : 704u, scroll_right = age == 1 ? 136u : 828u;
    for (uint32_t i = 1; i < 22; ++i) {
      const uint32_t alpha = 200 * 12 * i / 255, cell = (7 * i) % 16;
      expected.push_back({0xFA000000, 0xFFE60000 | alpha});
      expected.push_back({0xDA380000, matrix_slot(i)});
      expected.push_back({0xF2000000 | (64 * cell) << 12, (64 * cell + 60) << 12 | 0x7C});
      expected.push_back({0xF2000000 | scroll_left << 12, 0x01000000 | scroll_right << 12 | 0x7C});
      expected.push_back({0xDE000000, 0x090010F8});
      expected.push_back({0xD8380002, 0x40});
    }
    expected.push_back({0xE2001E01, 0});
    expected.push_back({0xD8380002, 0x40});
    EXPECT_EQ(draw_frame(), expected);
  }

  const FixedMatrix centre(rdram, matrix_slot(0)), head(rdram, matrix_slot(1)), other(rdram, matrix_slot(4));
  EXPECT_EQ(centre.element(0, 0), 1.5f);
  EXPECT_EQ(centre.element(1, 1), 1.5f);
  EXPECT_EQ(centre.element(3, 0), 10.0f);
  EXPECT_EQ(centre.element(3, 1), 20.0f);
  EXPECT_EQ(centre.element(3, 2), 30.0f);
  // The jumped head: at (1, 2), sqrt 5 / 16 wide and long.
  const float width = std::sqrt(5.0f) / 16.0f;
  EXPECT_NEAR(std::hypot(head.element(0, 0), head.element(0, 1)), width, 1e-4f);
  EXPECT_NEAR(head.element(2, 2), 1.0f, 1e-4f);
  EXPECT_NEAR(head.element(3, 0), 1.0f, 1e-4f);
  EXPECT_NEAR(head.element(3, 1), 2.0f, 1e-4f);
  // Bolt 2's head: turned 51 degrees about the view axis, a sixteenth of its length.
  EXPECT_NEAR(other.element(0, 0), cos_deg(51.0f) / 16.0f, 1e-4f);
  EXPECT_NEAR(std::fabs(other.element(0, 1)), sin_deg(51.0f) / 16.0f, 1e-4f);
  EXPECT_EQ(other.element(3, 0), 0.0f);
}

}  // namespace
}  // namespace electric_crackle_test
}  // namespace game
