// The rising strip curtain (effect 0x5b) spawned through the effect system from its
// overlay on a test cartridge: the strips' random start speeds, the heights rising by
// the speed before each frame's change, the speeds held near 5, the fades, the life and
// the end request, and the draw: the scaled, camera-facing curtain and its 24 vertices
// inside the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/strip_curtain.h"
#include "game_data/effect_spawn.h"
#include "hud_sprites/sprites.h"

namespace game {
namespace strip_curtain_test {
namespace {

// The overlay's doubles on this cartridge.
constexpr double kSpeedUnit = 0.5, kSpeedStep = 0.25, kSpeedEase = 0.5, kModelScale = 2.0;

// The fixture puts the effect's code on a cartridge with the four doubles above and gives the
// tests an effect plus a view of its single part. The view reads and writes guest memory directly:
// one taken right after the spawn shows the values of later steps, and a test can set a field
// through it before the next step or draw.
class StripCurtain : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kStripCurtainEffectId, kStripCurtainSection.value, call::effect_5b_main.address);
    // The four doubles are powers of two, so the speeds and heights built from them stay exact in
    // float and can be compared with EXPECT_EQ.
    overlay_double(data::strip_curtain_speed_unit.address, kSpeedUnit);
    overlay_double(data::strip_curtain_speed_step.address, kSpeedStep);
    overlay_double(data::strip_curtain_speed_ease.address, kSpeedEase);
    overlay_double(data::strip_curtain_model_scale.address, kModelScale);
  }
  EffectObject spawn(int32_t life) {
    return EffectObject(rdram, effects::spawn_effect_5b(rdram, 3, 10.0f, 20.0f, 30.0f, 1.25f, life));
  }
  Effect5BData part(EffectObject effect) const { return effect_part<Effect5BData>(rdram, effect, 0); }
  // Strip i's start speed: the i-th scripted draw of 0..10 (5 + i, at most 10) in units
  // of a half, less 1.
  static float start_speed(int32_t i) { return static_cast<float>(std::min(5 + i, 10)) * 0.5f - 1.0f; }
};

TEST_F(StripCurtain, TheEntryGivesEachStripARandomSpeedInOrder) {
  // A life of 1 or more is stored as given; 0 and negative lives are stored as 1000, the value of
  // a curtain that stays until it is asked to end.
  for (const auto& [life, stored] : {std::pair{20, 20}, std::pair{1, 1}, std::pair{0, 1000}, std::pair{-7, 1000}}) {
    SCOPED_TRACE(life);
    // The record has to be empty before the spawn, because the check below wants exactly twelve
    // draws of 10 and start_speed(i) counts from this round's first draw.
    testing::rand_asked().clear();
    const EffectObject effect = spawn(life);
    ASSERT_EQ(effect.address(), spawned().address());
    EXPECT_EQ(effect.effect_id(), kStripCurtainEffectId);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect5BData p = part(effect);
    EXPECT_EQ(p.kind(), 3);
    EXPECT_EQ(p.life(), stored);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.x(), 10.0f);
    EXPECT_EQ(p.y(), 20.0f);
    EXPECT_EQ(p.z(), 30.0f);
    EXPECT_EQ(p.red(), 20);
    EXPECT_EQ(p.green(), 120);
    EXPECT_EQ(p.blue(), 255);
    EXPECT_EQ(p.scale(), 1.25f);
    EXPECT_EQ(testing::rand_asked(), std::vector<int32_t>(12, 10));
    for (int32_t i = 0; i < 12; ++i) {
      EXPECT_EQ(p.height(i), 0.0f) << i;
      // The scripted draws level off at 10, so the speeds run 1.5, 2.0, 2.5, 3.0, 3.5 and then 4.0
      // for strips 5 to 11.
      EXPECT_EQ(p.speed(i), start_speed(i)) << i;
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_5b_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_5b_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// Life 20: the fade-in 16 age + 15 wins below age 16, then 16 x life; heights by the
// speed before this frame's change; a speed above 5 is pulled half way back to 5.
TEST_F(StripCurtain, TheStripsRiseTheSpeedsAreHeldNearFiveAndTheCurtainFades) {
  const EffectObject effect = spawn(20);
  const Effect5BData p = part(effect);
  std::vector<float> height(12, 0.0f), speed(12);
  for (int32_t i = 0; i < 12; ++i)
    speed[static_cast<size_t>(i)] = start_speed(i);
  for (int32_t n = 1; n <= 20; ++n) {
    SCOPED_TRACE(n);
    step();
    EXPECT_EQ(p.life(), 20 - n);
    EXPECT_EQ(p.age(), n);
    // The fades overlap in a life this short, and the fade-in wins: frame 15 gives 255 although 5
    // frames are left, then frame 16 drops to 16 x 4 = 64.
    EXPECT_EQ(p.alpha(), n < 16 ? 16 * n + 15 : 16 * (20 - n));
    for (size_t i = 0; i < 12; ++i) {
      // The new speed is kept apart until the height has taken the old one. Storing it first would
      // put the heights a quarter ahead on the first frame.
      float next = static_cast<float>(speed[i] + kSpeedStep);
      height[i] += speed[i];
      // The pull-back does not settle at 5 itself. From 5.0 the speed goes to 5.125, then 5.1875,
      // and closes in on 5.25, where the gain of 0.25 and the halving cancel out.
      if (next > 5.0f)
        next = static_cast<float>(next + (5.0 - next) * kSpeedEase);
      speed[i] = next;
      ASSERT_EQ(p.height(static_cast<int32_t>(i)), height[i]) << i;
      ASSERT_EQ(p.speed(static_cast<int32_t>(i)), speed[i]) << i;
    }
    if (n == 3) {
      EXPECT_EQ(p.height(0), 1.5f + 1.75f + 2.0f) << "by hand: 1.5 gaining a quarter a frame";
      EXPECT_EQ(p.speed(11), 4.75f) << "by hand: 4.0 gaining a quarter a frame";
    }
  }
  // Life 0 is still a live frame, drawn with alpha 0; the update after it removes the effect.
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(StripCurtain, ASpeedOfExactlyFiveIsNotPulledBack) {
  const EffectObject effect = spawn(0);
  const Effect5BData p = part(effect);
  // The scripted speeds are replaced to land on both sides of the limit: 4.75 + 0.25 is exactly
  // 5.0 and fails the strict comparison, while 5.25 + 0.25 passes it.
  p.speed(0) = 4.75f;
  p.speed(1) = 5.25f;
  step();
  EXPECT_EQ(p.speed(0), 5.0f);
  EXPECT_EQ(p.speed(1), 5.25f) << "5.5 pulled half way back to 5";
  EXPECT_EQ(p.height(0), 4.75f);
  step();
  EXPECT_EQ(p.speed(0), 5.125f) << "5.25 pulled back to 5.125";
}

TEST_F(StripCurtain, AnUnlimitedCurtainEnds16FramesAfterTheRequest) {
  const EffectObject effect = spawn(0);
  const Effect5BData p = part(effect);
  // Thirty steps take the age well past 16, so after the request alpha follows the life and not
  // the fade-in.
  step(30);
  EXPECT_EQ(p.life(), 1000);
  EXPECT_EQ(p.alpha(), 255) << "the fade-in's last value";
  request_end(effect);
  step();
  EXPECT_FALSE(end_requested(effect));
  // The update that takes the request also counts its first frame, which leaves 15 and an alpha of
  // 15 x 16 = 240.
  EXPECT_EQ(p.life(), 15);
  EXPECT_EQ(p.alpha(), 240);
  step(15);
  EXPECT_EQ(p.alpha(), 0);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(StripCurtain, TheRenderQueuesAFacingTaskTenDeepLeftUnmarked) {
  const EffectObject effect = spawn(5);
  const DrawQueueEntry entry = call::effect_5b_render(rdram, effect);
  EXPECT_EQ(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_5b_appendGfx.address);
  // The expected key comes from queueing the same effect with the wanted settings, so the test
  // does not depend on how a key is packed.
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0, false}).depth_key());
}

TEST_F(StripCurtain, TheDrawFacesTheCameraAndWritesTheStripsInsideTheList) {
  const EffectObject effect = spawn(0);
  const Effect5BData p = part(effect);
  cameras(rdram, 0).billboard_matrix() = 0x80123440;
  p.age() = 7;
  // The value is wider than a byte to show that the colour command takes the low eight bits: 0x1AB
  // is drawn as 0xAB.
  p.alpha() = 0x1AB;
  // The heights have fractions and start below zero, so the draw's rounding shows: -3.75 becomes
  // -3, towards zero, and 23.75 becomes 23.
  for (int32_t i = 0; i < 12; ++i)
    p.height(i) = 2.5f * static_cast<float>(i) - 3.75f;  // -3.75 .. 23.75
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_5b_appendGfx(rdram, effect);

  const std::vector<gbi::Command> list = commands();
  // Six commands come first, so h is the address of the branch that skips the vertices. Its target
  // is h + 8 + 24 x 16 = h + 0x188.
  const guest::addr_t h = testing::kEffectList + 8 * 6;
  std::vector<gbi::Command> head = opening(effect);
  head.push_back({0xDA380002, matrix_slot(0)});
  head.push_back({0xDA380001, 0x80123440});
  head.push_back({0xFA000000, 0x1478FFAB});
  head.push_back({0xDE000000, 0x09000200});
  head.push_back({0xDE010000, h + 0x188});
  // The 24 vertices of 16 bytes fill the room of 48 commands. The size is asserted because the
  // iterators below would otherwise run past the end.
  ASSERT_EQ(list.size(), 7u + 48u + 1u + 11u + 1u);
  EXPECT_EQ(std::vector<gbi::Command>(list.begin(), list.begin() + 7), head);
  std::vector<gbi::Command> tail = {{0x01018030, h + 8}, {0x06000402, 0x00020406}};
  // Vertex indices are doubled in the command. Step j joins pair j to pair j + 1, so j = 1 holds
  // the triangles (3, 2, 4) and (5, 3, 4).
  for (uint32_t j = 1; j <= 10; ++j)
    tail.push_back({0x06000000 | (4 * j + 2) << 16 | (4 * j) << 8 | (4 * j + 4),
                    (4 * j + 6) << 16 | (4 * j + 2) << 8 | (4 * j + 4)});
  // One pop is enough: the first matrix command pushes, while the camera's matrix is multiplied in
  // without a push.
  tail.push_back({0xD8380002, 0x40});
  EXPECT_EQ(std::vector<gbi::Command>(list.begin() + 7 + 48, list.end()), tail);
  // Scale 1.25 x 2 about the point.
  const FixedMatrix m(rdram, matrix_slot(0));
  EXPECT_EQ(m.element(0, 0), 2.5f);
  EXPECT_EQ(m.element(1, 1), 2.5f);
  EXPECT_EQ(m.element(3, 0), 10.0f);
  EXPECT_EQ(m.element(3, 2), 30.0f);

  // Strip i: x -300 + 50 i; A on the line y 600 with t the height's whole part x 32,
  // B at (height + 60) x 10 with t 0x400; s (7 + 4 i) x 32; alpha 255 - 20 i.
  const int16_t a_t[12] = {-3 * 32, -1 * 32, 1 * 32,  3 * 32,  6 * 32,  8 * 32,
                           11 * 32, 13 * 32, 16 * 32, 18 * 32, 21 * 32, 23 * 32};
  // The products are cut to whole numbers: strip 0 gives (-3.75 + 60) x 10 = 562.5, stored as 562.
  const int16_t b_y[12] = {562, 587, 612, 637, 662, 687, 712, 737, 762, 787, 812, 837};
  for (int32_t i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const SpriteVertex a(rdram, h + 8 + 32 * static_cast<uint32_t>(i));
    // The two vertices of a strip lie next to each other, so a strip takes 32 bytes and its B
    // vertex starts 16 bytes after A.
    const SpriteVertex b(rdram, a.address() + 16);
    EXPECT_EQ(a.x(), -300 + 50 * i);
    EXPECT_EQ(b.x(), -300 + 50 * i);
    EXPECT_EQ(a.y(), 600);
    EXPECT_EQ(b.y(), b_y[i]);
    EXPECT_EQ(a.z(), 0);
    EXPECT_EQ(b.z(), 0);
    EXPECT_EQ(a.s(), (7 + 4 * i) * 32);
    EXPECT_EQ(b.s(), (7 + 4 * i) * 32);
    EXPECT_EQ(a.t(), a_t[i]);
    EXPECT_EQ(b.t(), 0x400);
    for (int32_t c = 0; c < 3; ++c) {
      EXPECT_EQ(a.color(c), 255);
      EXPECT_EQ(b.color(c), 255);
    }
    EXPECT_EQ(a.color(3), 255 - 20 * i);
    EXPECT_EQ(b.color(3), 255 - 20 * i);
  }
}

TEST_F(StripCurtain, RightAfterTheEntryTheCurtainIsFlat) {
  const EffectObject effect = spawn(0);
  data::display_list_head(rdram) = testing::kEffectList;
  call::effect_5b_appendGfx(rdram, effect);
  const guest::addr_t h = testing::kEffectList + 8 * 6;
  // With a height of 0 the B vertices lie at (0 + 60) x 10 = 600, the same line as the A vertices,
  // so both rows can be checked in one run.
  for (uint32_t k = 0; k < 24; ++k)
    EXPECT_EQ(SpriteVertex(rdram, h + 8 + 16 * k).y(), 600) << k;
}

}  // namespace
}  // namespace strip_curtain_test
}  // namespace game
