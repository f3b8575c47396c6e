// The orbiting figures (effect 0x78) spawned through the effect system from their overlay
// on a test cartridge: the record by kind and duration, the ring's turn with its figures
// at whole-degree offsets, a held figure left behind, the end by life and by request, and
// the draw: the figures behind the central one, the central one lowered by its level,
// scaled and facing the camera, then those in front.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/orbiting_figures.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace orbiting_figures_test {
namespace {

// The overlay's data on this cartridge.
constexpr double kLevelDivisor = 800.0, kScaleFactor = 2.0;
constexpr uint32_t kCentreFirst = 0x09000100, kCentreSecond = 0x09000200;
constexpr uint32_t first_list(int32_t i) { return 0x09001000 + 0x100 * static_cast<uint32_t>(i); }
constexpr uint32_t second_list(int32_t i) { return 0x09002000 + 0x100 * static_cast<uint32_t>(i); }
constexpr guest::addr_t kFacingMatrix = 0x80412340;

class OrbitingFigures : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay(kOrbitingFiguresEffectId, kOrbitingFiguresSection.value, 0xE010C000, call::effect_78_main.address);
    overlay_word(data::orbiting_figures_centre_first_list.address, kCentreFirst);
    overlay_word(data::orbiting_figures_centre_second_list.address, kCentreSecond);
    for (int32_t i = 0; i < 8; ++i) {
      overlay_word(data::orbiting_figures_first_lists.address + 4 * static_cast<uint32_t>(i), first_list(i));
      overlay_word(data::orbiting_figures_second_lists.address + 4 * static_cast<uint32_t>(i), second_list(i));
    }
    overlay_double(data::orbiting_figures_level_divisor.address, kLevelDivisor);
    overlay_double(data::orbiting_figures_scale_factor.address, kScaleFactor);
    cameras(rdram, 0).billboard_matrix() = kFacingMatrix;
  }
  EffectObject spawn(int32_t kind, float scale, int32_t duration, float x = 10.0f, float y = 20.0f, float z = 30.0f) {
    return EffectObject(rdram, effects::spawn_effect_78(rdram, kind, x, y, z, scale, duration));
  }
  Effect78Part part(EffectObject effect) const { return effect_part<Effect78Part>(rdram, effect, 0); }
  // Element (r, c) of a frame matrix slot, integer and fraction.
  double fixed(uint32_t slot, uint32_t r, uint32_t c) const {
    const guest::addr_t at = matrix_slot(slot);
    const auto whole = guest::load<int16_t>(rdram, at + 2 * (4 * r + c));
    const auto part = guest::load<uint16_t>(rdram, at + 32 + 2 * (4 * r + c));
    return whole + part / 65536.0;
  }
};

TEST_F(OrbitingFigures, TheEntryFillsTheRecordAndKindZeroHidesTheTopFigure) {
  const struct {
    int32_t kind, duration, life, top_flags;
  } cases[] = {{0, 30, 30, 0}, {1, 0, 1000, 1}, {2, -1, 1000, 1}, {-1, 1, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind, 1.5f, c.duration);
    ASSERT_EQ(effect.address(), spawned().address());
    EXPECT_EQ(effect.effect_id(), 0x78);
    EXPECT_EQ(effect.part_count(), 1);
    const Effect78Part p = part(effect);
    EXPECT_EQ(p.kind(), c.kind);
    EXPECT_EQ(p.x(), 10.0f);
    EXPECT_EQ(p.y(), 20.0f);
    EXPECT_EQ(p.z(), 30.0f);
    EXPECT_EQ(p.life(), c.life);
    EXPECT_EQ(p.age(), 0);
    const int32_t prim[4] = {255, 255, 120, 224};
    for (uint32_t k = 0; k < 4; ++k) {
      EXPECT_EQ(p.prim_rgba(k), prim[k]);
      EXPECT_EQ(p.env_rgba(k), 255);
    }
    EXPECT_EQ(p.scale(), 1.5f);
    EXPECT_EQ(p.level(), 255);
    EXPECT_EQ(p.orbit_speed(), 5.0f);
    EXPECT_EQ(p.orbit_angle(), 0.0f);
    EXPECT_EQ(p.orbit_radius(), 80.0f);
    EXPECT_EQ(p.ring_x(), 10.0f);
    EXPECT_EQ(p.ring_y(), 70.0f);
    EXPECT_EQ(p.ring_z(), 30.0f);
    EXPECT_EQ(p.top_height(), 50.0f);
    EXPECT_EQ(p.figure(0).flags(), c.top_flags);
    for (int32_t i = 1; i < 8; ++i)
      EXPECT_EQ(p.figure(i).flags(), 1) << i;
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_78_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_78_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(OrbitingFigures, TheRingTurnsWithItsFiguresAtWholeDegreeOffsetsAndAHeldFigureStays) {
  const EffectObject effect = spawn(1, 1.0f, 0);
  const Effect78Part p = part(effect);
  // 360 (i - 1) / 7 truncated: the last gap is 52 degrees.
  const float offsets[8] = {0, 0, 51, 102, 154, 205, 257, 308};
  const auto check = [&](float angle) {
    EXPECT_EQ(p.orbit_angle(), angle);
    const Effect78Figure top = p.figure(0);
    EXPECT_EQ(top.x(), 10.0f);
    EXPECT_EQ(top.y(), 120.0f);
    EXPECT_EQ(top.z(), 30.0f);
    for (int32_t i = 1; i < 8; ++i) {
      const Effect78Figure f = p.figure(i);
      const float a = angle + offsets[i];
      EXPECT_EQ(f.x(), 80.0f * sin_deg(a) + 10.0f) << i;
      EXPECT_EQ(f.y(), 70.0f) << i;
      EXPECT_EQ(f.z(), 80.0f * cos_deg(a) + 30.0f) << i;
    }
  };
  step();
  check(5.0f);
  EXPECT_EQ(p.figure(2).held_x(), p.figure(2).x());
  EXPECT_EQ(p.figure(2).held_z(), p.figure(2).z());

  // Figure 3 held where it is; the others turn on.
  const Effect78Figure held = p.figure(3);
  held.flags() = held.flags() | kOrbitingFigureHeld;
  const float hx = held.held_x(), hz = held.held_z();
  p.orbit_radius() = 48.0f;
  step();
  EXPECT_EQ(p.orbit_angle(), 10.0f);
  EXPECT_EQ(held.x(), 48.0f * sin_deg(112.0f) + 10.0f);
  EXPECT_EQ(held.held_x(), hx);
  EXPECT_EQ(held.held_z(), hz);
  EXPECT_EQ(p.figure(4).held_x(), p.figure(4).x());
  // Released, it goes back onto the ring at the next update.
  held.flags() = kOrbitingFigureDrawn;
  p.orbit_radius() = 80.0f;
  step(70);
  check(360.0f);
  EXPECT_EQ(held.held_x(), held.x());
  EXPECT_EQ(p.age(), 72);
}

TEST_F(OrbitingFigures, ItEndsAfterItsLifeOrSixteenFramesAfterTheRequest) {
  const EffectObject effect = spawn(1, 1.0f, 5);
  step(5);
  EXPECT_TRUE(live(effect));
  EXPECT_EQ(part(effect).life(), 0);
  step();
  EXPECT_FALSE(live(effect));

  const EffectObject endless = spawn(1, 1.0f, 0);
  step(40);
  EXPECT_EQ(part(endless).life(), 1000);
  request_end(endless);
  step();
  EXPECT_FALSE(end_requested(endless));
  EXPECT_EQ(part(endless).life(), 15);
  step(15);
  EXPECT_TRUE(live(endless));
  step();
  EXPECT_FALSE(live(endless));
}

TEST_F(OrbitingFigures, TheDrawPutsTheFiguresBehindFirstThenTheCentralFigureThenThoseInFront) {
  const EffectObject effect = spawn(0, 1.5f, 0, 10.0f, 100.0f, 0.0f);
  step();
  const Effect78Part p = part(effect);
  for (int32_t i = 0; i < 8; ++i)
    p.figure(i).flags() = 0;
  // Figure 1 behind; figure 2 held in front while the orbit has it behind; figure 4 at the
  // central figure's own z, which counts as behind; figure 5 in front but not drawn.
  const auto put = [&](int32_t i, int32_t flags, float x, float y, float z) {
    const Effect78Figure f = p.figure(i);
    f.flags() = flags;
    f.x() = x;
    f.y() = y;
    f.z() = z;
  };
  put(1, kOrbitingFigureDrawn, 1.0f, 2.0f, -5.0f);
  put(2, kOrbitingFigureDrawn | kOrbitingFigureHeld, 0.0f, 0.0f, -100.0f);
  p.figure(2).held_x() = 3.0f;
  p.figure(2).held_y() = 4.0f;
  p.figure(2).held_z() = 5.0f;
  put(4, kOrbitingFigureDrawn, 7.0f, 8.0f, 0.0f);
  put(5, kOrbitingFigureHeld, 0.0f, 0.0f, 50.0f);
  p.level() = 155;
  p.prim_rgba(3) = 0x1E0;
  p.env_rgba(0) = 0x12;

  const std::vector<gbi::Command> cmds = draw_frame();
  std::vector<gbi::Command> want = opening(effect);
  want.push_back({0xDE000000, 0x09005090});
  const auto figure = [&](int32_t i, uint32_t slot) {
    want.push_back({0xDA380002, matrix_slot(slot)});
    want.push_back({0xFA000000, 0x808080FF});
    want.push_back({0xFB000000, 0x8080807F});
    want.push_back({0xDE000000, first_list(i)});
    want.push_back({0xDE000000, second_list(i)});
    want.push_back({0xD8380002, 0x00000040});
  };
  figure(1, 0);
  figure(4, 1);
  want.push_back({0xDA380002, matrix_slot(2)});
  want.push_back({0xDA380001, kFacingMatrix});
  want.push_back({0xFA000000, 0xFFFF78E0});
  want.push_back({0xFB000000, 0x12FFFFFF});
  want.push_back({0xDE000000, kCentreFirst});
  want.push_back({0xDE000000, kCentreSecond});
  want.push_back({0xD8380002, 0x00000040});
  want.push_back({0xDE000000, 0x09005090});
  figure(2, 3);
  EXPECT_EQ(cmds, want);

  // The central figure: 100 levels below full lower it by 100 x 400 / 800 = 50; its scale
  // 1.5 x 2 = 3.
  EXPECT_EQ(fixed(2, 3, 0), 10.0);
  EXPECT_EQ(fixed(2, 3, 1), 50.0);
  EXPECT_EQ(fixed(2, 3, 2), 0.0);
  EXPECT_EQ(fixed(2, 0, 0), 3.0);
  EXPECT_EQ(fixed(2, 1, 1), 3.0);
  // The figures at their places, behind at 5 / 7 of their size, in front at 0.67.
  EXPECT_EQ(fixed(0, 3, 0), 1.0);
  EXPECT_EQ(fixed(0, 3, 1), 2.0);
  EXPECT_EQ(fixed(0, 3, 2), -5.0);
  EXPECT_NEAR(fixed(0, 0, 0), 5.0 / 7.0, 1e-4);
  EXPECT_EQ(fixed(3, 3, 0), 3.0);
  EXPECT_EQ(fixed(3, 3, 1), 4.0);
  EXPECT_EQ(fixed(3, 3, 2), 5.0);
  EXPECT_NEAR(fixed(3, 0, 0), 0.67, 1e-4);
  EXPECT_NEAR(fixed(1, 2, 2), 5.0 / 7.0, 1e-4);

  // Level 255: no offset.
  p.level() = 255;
  draw_frame();
  EXPECT_EQ(fixed(2, 3, 1), 100.0);
}

}  // namespace
}  // namespace orbiting_figures_test
}  // namespace game
