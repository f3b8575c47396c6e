// The sparkle constellation (effect 0x77) spawned through the effect system from its
// overlay on a test cartridge: its record by spawn arguments, the approach with its
// scattering trail and the switch to the constellation after 32 frames, the easing size,
// drag and gravity, the fade over the last 32 frames, the end by life and by request, the
// draw's screen rectangles (clamped at the left edge, skipped behind the camera or off the
// view) and the once-a-step level report of the brightest alpha.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/sparkle_constellation.h"
#include "game_data/effect_spawn.h"
#include "game_data/game_status.h"

namespace game {
namespace sparkle_constellation_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kSizeEase = 0.25, kGravity = 0.5, kTrailFall = 0.125, kLevelFactor = 0.5;
constexpr uint32_t kLists[3] = {0x09000100, 0x09000200, 0x09000300};
constexpr guest::addr_t kEntries = 0xE010AE00;  // kind 1's entries
constexpr int8_t kEntryBytes[3][3] = {{10, 5, 0}, {-3, 0, 7}, {0, 0, 0}};

class SparkleConstellation : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kSparkleConstellationEffectId, kSparkleConstellationSection.value, 0xE010A000,
                  call::effect_77_main.address);
    for (int32_t k = 0; k < 3; ++k)
      overlay_word(data::sparkle_constellation_lists.address + 4 * static_cast<uint32_t>(k), kLists[k]);
    // Kind 0: no entries; kind 1: three; kind 2: a count below 1.
    const uint32_t tables[6] = {kEntries, 0, kEntries, 3, kEntries, 0xFFFFFFFF};
    for (uint32_t k = 0; k < 6; ++k)
      overlay_word(sparkle_constellation_shapes.address + 4 * k, tables[k]);
    std::vector<uint8_t> bytes;
    for (const auto& e : kEntryBytes)
      for (int8_t b : e)
        bytes.push_back(static_cast<uint8_t>(b));
    overlay_bytes(kEntries, bytes);
    overlay_word(data::sparkle_constellation_reported_step.address, 0xFFFF);
    overlay_word(data::sparkle_constellation_brightest.address, 100);
    overlay_double(data::sparkle_constellation_size_ease.address, kSizeEase);
    overlay_double(data::sparkle_constellation_gravity.address, kGravity);
    overlay_double(data::sparkle_constellation_trail_fall.address, kTrailFall);
    overlay_double(data::sparkle_constellation_level_factor.address, kLevelFactor);
    // A camera matrix that divides x and y by 128 and z by 1024, w = 1; the viewport
    // 320 x 240 starting 4 pixels left of the screen.
    const CameraRecord camera = cameras(rdram, 0);
    for (int32_t i = 0; i < 16; ++i)
      camera.projection().entry(static_cast<uint32_t>(i)) = 0.0f;
    camera.projection().entry(0) = 1.0f / 128;
    camera.projection().entry(5) = 1.0f / 128;
    camera.projection().entry(10) = 1.0f / 1024;
    camera.projection().entry(15) = 1.0f;
    camera.screen_width() = 320;
    camera.screen_height() = 240;
    camera.screen_x() = -4;
    camera.screen_y() = 0;
    game_status(rdram).step_counter() = 7;
  }
  EffectObject spawn(int32_t kind, float vx, float vy, float vz, float target, int32_t duration, float x = 0.0f,
                     float y = 0.0f, float z = 0.0f) {
    return EffectObject(rdram, effects::spawn_effect_77(rdram, kind, x, y, z, vx, vy, vz, target, duration));
  }
  Effect77Part part(EffectObject effect) const { return effect_part<Effect77Part>(rdram, effect, 0); }
  // A sparkle's three commands, its rectangle and texture start as the draw should give them.
  static std::vector<gbi::Command> sparkle(uint32_t w0, uint32_t w1, uint32_t start) {
    return {{w0, w1}, {0xE1000000, start}, {0xF1000000, 0x40004000}};
  }
};

TEST_F(SparkleConstellation, TheEntryFillsTheRecordAndHidesTheTrail) {
  const struct { int32_t kind, duration, life; } cases[] = {{0, 10, 42}, {1, 1, 33}, {2, 0, 1000}, {1, -5, 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    const EffectObject effect = spawn(c.kind, 1.0f, -2.0f, 0.5f, 3.0f, c.duration, 10.0f, 20.0f, 30.0f);
    ASSERT_EQ(effect.address(), spawned().address());
    EXPECT_EQ(effect.effect_id(), 0x77);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect77Part p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), 10.0f);
    EXPECT_EQ(p.y(), 20.0f);
    EXPECT_EQ(p.z(), 30.0f);
    EXPECT_EQ(p.velocity_x(), 1.0f);
    EXPECT_EQ(p.velocity_y(), -2.0f);
    EXPECT_EQ(p.velocity_z(), 0.5f);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.rgb(0), 255);
    EXPECT_EQ(p.rgb(1), 255);
    EXPECT_EQ(p.rgb(2), 100);
    EXPECT_EQ(p.alpha(), 255);
    const int32_t second[4] = {255, 100, 150, 255};
    for (uint32_t k = 0; k < 4; ++k)
      EXPECT_EQ(p.second_rgba(k), second[k]);
    EXPECT_EQ(p.size(), 0.0f);
    EXPECT_EQ(p.target_size(), 3.0f);
    EXPECT_EQ(p.phase(), 0);
    for (uint32_t j = 0; j < 4; ++j) {
      EXPECT_EQ(p.trail_x(j), 10.0f);
      EXPECT_EQ(p.trail_y(j), -980.0f);
      EXPECT_EQ(p.trail_z(j), 30.0f);
      EXPECT_EQ(p.trail_velocity_x(j), 0.0f);
      EXPECT_EQ(p.trail_velocity_y(j), 0.0f);
      EXPECT_EQ(p.trail_velocity_z(j), 0.0f);
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_77_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_77_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// The approach, worked out on the side: each frame one slot (age & 3) is put back on the
// line behind the point, lowered along the arc, and given a scattered velocity from three
// random draws; every slot then moves and falls; from age 27 they are all hidden.
TEST_F(SparkleConstellation, TheApproachDropsScatteringTrailSparklesAndThenTurnsIntoTheConstellation) {
  const EffectObject effect = spawn(1, 1.0f, -2.0f, 0.5f, 4.0f, 100);
  const Effect77Part p = part(effect);
  std::vector<float> tx(4, 0.0f), ty(4, -1000.0f), tz(4, 0.0f), vx(4, 0.0f), vy(4, 0.0f), vz(4, 0.0f);
  size_t draws = 0;
  for (int32_t age = 1; age <= 32; ++age) {
    SCOPED_TRACE(age);
    step();
    const auto k = static_cast<float>(32 - age);
    const auto j = static_cast<size_t>(age & 3);
    tx[j] = 0.0f - k * 1.0f;
    ty[j] = (0.0f - k * -2.0f) - (80.0f - 80.0f * sin_deg(static_cast<float>((90 * age) / 32)));
    tz[j] = 0.0f - k * 0.5f;
    const auto scatter = [&] {
      const int32_t r = testing::scripted_answer(10, draws++);
      return static_cast<float>(r - 5) * 0.1f;
    };
    vx[j] = scatter();
    vy[j] = scatter();
    vz[j] = scatter();
    for (size_t i = 0; i < 4; ++i) {
      tx[i] += vx[i];
      tz[i] += vz[i];
      ty[i] += vy[i];
      vy[i] = static_cast<float>(vy[i] - kTrailFall);
      if (age >= 27)
        ty[i] = -1000.0f;
    }
    for (uint32_t i = 0; i < 4; ++i) {
      ASSERT_EQ(p.trail_x(i), tx[i]) << i;
      ASSERT_EQ(p.trail_y(i), ty[i]) << i;
      ASSERT_EQ(p.trail_z(i), tz[i]) << i;
      ASSERT_EQ(p.trail_velocity_y(i), vy[i]) << i;
    }
    EXPECT_EQ(p.x(), 0.0f) << "the point itself stays put while it approaches";
    EXPECT_EQ(p.life(), 132 - age);
    if (age < 32) {
      EXPECT_EQ(p.phase(), 0);
      EXPECT_EQ(p.age(), age);
    }
  }
  EXPECT_EQ(testing::rand_asked(), std::vector<int32_t>(96, 10)) << "three draws a frame";
  EXPECT_EQ(p.phase(), 1) << "the 32nd update switches";
  EXPECT_EQ(p.age(), 1);
  EXPECT_EQ(p.size(), 0.0f);

  // The constellation: size eases by a quarter, the point moves by the old velocity, which
  // then loses 5% and falls by the gravity.
  step();
  EXPECT_EQ(p.size(), 1.0f);
  EXPECT_EQ(p.x(), 1.0f);
  EXPECT_EQ(p.y(), -2.0f);
  EXPECT_EQ(p.z(), 0.5f);
  EXPECT_EQ(p.velocity_x(), 0.95f * 1.0f);
  EXPECT_EQ(p.velocity_z(), 0.95f * 0.5f);
  EXPECT_EQ(p.velocity_y(), static_cast<float>(static_cast<double>(0.95f * -2.0f) - kGravity));
  step();
  EXPECT_EQ(p.size(), 1.75f);
  EXPECT_EQ(p.x(), 1.0f + 0.95f);
  EXPECT_EQ(p.age(), 3);
  EXPECT_EQ(testing::rand_asked().size(), 96u) << "no draws in the constellation's update";
}

TEST_F(SparkleConstellation, ItFadesOverItsLastFramesAndEndsByLifeOrRequest) {
  // Duration 10: 42 frames; the alpha falls from the 11th update, still approaching.
  const EffectObject effect = spawn(0, 0.0f, 0.0f, 0.0f, 1.0f, 10);
  const Effect77Part p = part(effect);
  step(10);
  EXPECT_EQ(p.alpha(), 255);
  step();
  EXPECT_EQ(p.life(), 31);
  EXPECT_EQ(p.alpha(), 248);
  EXPECT_EQ(p.phase(), 0);
  step(31);
  EXPECT_EQ(p.life(), 0);
  EXPECT_EQ(p.alpha(), 0);
  EXPECT_EQ(p.phase(), 1);
  EXPECT_TRUE(live(effect));
  step();
  EXPECT_FALSE(live(effect)) << "43 updates";

  const EffectObject endless = spawn(0, 0.0f, 0.0f, 0.0f, 1.0f, 0);
  step(50);
  EXPECT_EQ(part(endless).life(), 1000);
  request_end(endless);
  step();
  EXPECT_FALSE(end_requested(endless));
  EXPECT_EQ(part(endless).life(), 15);
  EXPECT_EQ(part(endless).alpha(), 120);
  step(15);
  EXPECT_TRUE(live(endless));
  step();
  EXPECT_FALSE(live(endless));
}

TEST_F(SparkleConstellation, TheApproachDrawsItsTrailAsRectanglesAtTheProjectedPoints) {
  const EffectObject effect = spawn(2, 0.0f, 0.0f, 0.0f, 1.0f, 100);
  step();
  const Effect77Part p = part(effect);
  // Slot 0 at the centre; slot 1 cut off at the left edge; slot 2 behind the camera (z'
  // = -1 after the division); slot 3 off the bottom.
  const float at[4][3] = {{0, 0, 0}, {-126, 0, 0}, {0, 0, -1024}, {0, -200, 0}};
  for (uint32_t j = 0; j < 4; ++j) {
    p.trail_x(j) = at[j][0];
    p.trail_y(j) = at[j][1];
    p.trail_z(j) = at[j][2];
  }
  p.alpha() = 0x1234;
  p.rgb(0) = 0x101;
  const std::vector<gbi::Command> cmds = draw_frame();
  std::vector<gbi::Command> want = opening(effect);
  want.push_back(gbi::call_list(kLists[2]));
  want.push_back({0xFA000000, 0x01FF6434});
  want.push_back({0xFB000000, 0x01FF6400});
  // (160 - 4) x 4 = 624 across, 120 x 4 = 480 down; two pixels more for the far corner.
  for (const auto& c : sparkle(0xE4000000 | 632 << 12 | 488, 624 << 12 | 480, 0x00800080))
    want.push_back(c);
  // (1 - 126 / 128) x 160 - 4 = -1.5 pixels: -6 quarters, clamped; the texture starts 768 in.
  for (const auto& c : sparkle(0xE4000000 | 2 << 12 | 488, 480, 0x03800080))
    want.push_back(c);
  EXPECT_EQ(cmds, want);
}

TEST_F(SparkleConstellation, TheConstellationDrawsItsEntriesTurnedAndScaled) {
  const EffectObject effect = spawn(1, 0.0f, 0.0f, 0.0f, 1.0f, 100);
  step(33);
  const Effect77Part p = part(effect);
  ASSERT_EQ(p.phase(), 1);
  ASSERT_EQ(cos_deg(0.0f), 1.0f);
  ASSERT_EQ(sin_deg(0.0f), 0.0f);
  p.size() = 2.0f;
  p.x() = 0.0f;
  p.y() = 0.0f;
  p.z() = 0.0f;
  testing::rand_asked().clear();
  const std::vector<gbi::Command> cmds = draw_frame();
  std::vector<gbi::Command> want = opening(effect);
  want.push_back(gbi::call_list(kLists[1]));
  want.push_back({0xFA000000, 0xFFFF64FF});
  want.push_back({0xFB000000, 0xFFFF6400});
  // (10, 5, 0) x 2 = (20, 10, 0): x (1 + 20 / 128) x 160 - 4 = 181, y (1 - 10 / 128) x 120
  // = 110.625 pixels.
  for (const auto& c : sparkle(0xE4000000 | 732 << 12 | 450, 724 << 12 | 442, 0x00800080))
    want.push_back(c);
  // (-3, 0, 7) x 2 = (-6, 0, 14): x (1 - 6 / 128) x 160 - 4 = 148.5 pixels.
  for (const auto& c : sparkle(0xE4000000 | 602 << 12 | 488, 594 << 12 | 480, 0x00800080))
    want.push_back(c);
  for (const auto& c : sparkle(0xE4000000 | 632 << 12 | 488, 624 << 12 | 480, 0x00800080))
    want.push_back(c);
  EXPECT_EQ(cmds, want);
  EXPECT_EQ(testing::rand_asked(), std::vector<int32_t>(3, 16)) << "one twinkle draw per entry";

  // A kind whose count is below 1 draws no sparkle.
  const EffectObject none = spawn(2, 0.0f, 0.0f, 0.0f, 1.0f, 100);
  fxlib::destroy_instance(rdram, effect);
  step(33);
  EXPECT_EQ(draw_frame().size(), opening(none).size() + 3);
}

TEST_F(SparkleConstellation, TheFirstDrawOfAFrameStepReportsTheBrightestAlphaSinceTheLastReport) {
  const EffectObject a = spawn(0, 0.0f, 0.0f, 0.0f, 1.0f, 100);
  const EffectObject b = spawn(0, 0.0f, 0.0f, 0.0f, 1.0f, 100);
  step();
  part(a).alpha() = 100;
  part(b).alpha() = 200;
  draw_frame();
  // The image's 100 recorded before, reported once; the two draws then raise it to 200.
  const testing::ScreenRectLevel first{10, 10, 310, 230, 50.0f};
  EXPECT_EQ(testing::screen_rects_told(), std::vector<testing::ScreenRectLevel>{first});
  EXPECT_EQ(data::sparkle_constellation_brightest(rdram), 200);
  EXPECT_EQ(data::sparkle_constellation_reported_step(rdram), 7);
  draw_frame();
  EXPECT_EQ(testing::screen_rects_told().size(), 1u) << "the same frame step reports nothing more";

  // A step with no draw, then a draw: the level recorded before the gap.
  game_status(rdram).step_counter() = 8;
  game_status(rdram).step_counter() = 9;
  fxlib::destroy_instance(rdram, b);
  draw_frame();
  const testing::ScreenRectLevel second{10, 10, 310, 230, 100.0f};
  EXPECT_EQ(testing::screen_rects_told(), (std::vector<testing::ScreenRectLevel>{first, second}));
  EXPECT_EQ(data::sparkle_constellation_brightest(rdram), 100);
}

}  // namespace
}  // namespace sparkle_constellation_test
}  // namespace game
