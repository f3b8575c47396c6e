// The streaks and shafts (effect 0x35) spawned through the effect system from its
// overlay at its section's place on a test cartridge: the instance handed back through
// the caller's word; the ring's eight streaks with their spread start distances, lives
// and growths, faded in and out, grown and restarted from the library's table with the
// frame's seed; the table's shafts set up from the part table, scrolled, faded and spun;
// the instance held until the end request and ended eleven updates after the one that
// took it; the draw of both kinds decoded command by command, with the shafts' tiles and
// sizes and the streaks' and shafts' matrices.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/streaks_and_shafts.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace streaks_and_shafts_test {
namespace {

using guest::addr_t;
using testing::table_draw;

constexpr uint32_t kPartLists[4] = {0x09000100, 0x09000110, 0x09000120, 0x09000130};
constexpr uint32_t kSetupLists[4] = {0x09000200, 0x09000210, 0x09000220, 0x09000230};
constexpr double kSpin = 0.25, kHeightA = 0.75, kHeightC = 1.25;
constexpr float kX = 5.0f, kY = 10.0f, kZ = -20.0f;
constexpr addr_t kInstanceWord = 0x80520000;

// The part table's row for shaft i (1 to 16): angles 10 i, -5 i, 3 i; the y speed's word
// negative for odd i; the z speed's word i.
int32_t table_word(int32_t i, int32_t k) {
  switch (k) {
    case 0:
      return 10 * i;
    case 1:
      return -5 * i;
    case 2:
      return 3 * i;
    case 3:
      return i % 2 == 1 ? -1 : 2;
    default:
      return i;
  }
}

// The ring's streaks as the entry spreads them: start distances and lives.
constexpr float kStartDistances[8] = {-10, -7, -3, 1, 5, 8, 12, 16};
constexpr int32_t kLives[8] = {50, 48, 45, 43, 40, 38, 35, 33};

class StreaksAndShafts : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kStreaksAndShaftsEffectId, kStreaksAndShaftsSection.value, call::effect_35_main.address);
    for (uint32_t k = 0; k < 4; ++k) {
      overlay_word(data::streaks_and_shafts_part_lists.address + 4 * k, kPartLists[k]);
      overlay_word(data::streaks_and_shafts_setup_lists.address + 4 * k, kSetupLists[k]);
    }
    for (int32_t i = 1; i <= 16; ++i) {
      for (int32_t k = 0; k < 5; ++k)
        overlay_word(data::streaks_and_shafts_table.address + 4 * static_cast<uint32_t>(5 * (i - 1) + k),
                     static_cast<uint32_t>(table_word(i, k)));
    }
    overlay_double(data::streaks_and_shafts_spin.address, kSpin);
    overlay_double(data::streaks_and_shafts_height_a.address, kHeightA);
    overlay_double(data::streaks_and_shafts_height_c.address, kHeightC);
    guest::store<uint32_t>(rdram, kInstanceWord, 0);
  }
  EffectObject spawn(int32_t kind) {
    effects::spawn_effect_35(rdram, kind, kX, kY, kZ, 7.5f, kInstanceWord);
    return spawned();
  }
  Effect35Data part(EffectObject effect, int32_t i) const { return effect_part<Effect35Data>(rdram, effect, i); }
  std::vector<gbi::Command> draw(EffectObject effect) {
    data::display_list_head(rdram) = testing::kEffectList;
    data::matrix_slot_count(rdram) = 0;
    call::effect_35_appendGfx(rdram, effect);
    return commands();
  }
  // A streak's angles as the library's table gives them for seed n.
  void expect_ring_angles(const Effect35Data& p, int32_t n) const {
    const float a[3] = {static_cast<float>(table_draw(180, 3 * n)), static_cast<float>(table_draw(180, 3 * n + 1)),
                        static_cast<float>(table_draw(180, 3 * n + 2))};
    EXPECT_EQ(p.base_angle_x(), a[0]);
    EXPECT_EQ(p.base_angle_y(), a[1]);
    EXPECT_EQ(p.base_angle_z(), a[2]);
    EXPECT_EQ(p.angle_x(), a[0]);
    EXPECT_EQ(p.angle_y(), a[1]);
    EXPECT_EQ(p.angle_z(), a[2]);
  }
  void expect_fresh_shaft(const Effect35Data& p, int32_t i) const {
    EXPECT_EQ(p.life(), 2 * i + 30);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.distance(), 0.0f);
    EXPECT_EQ(p.tile0_s(), 0.0f);
    EXPECT_EQ(p.tile0_t(), 0.0f);
    EXPECT_EQ(p.tile1_s(), 10.0f);
    EXPECT_EQ(p.tile1_t(), 0.0f);
    EXPECT_EQ(p.tile0_s_speed(), 0.0f);
    EXPECT_EQ(p.tile0_t_speed(), -0.6f);
    EXPECT_EQ(p.tile1_s_speed(), 0.0f);
    EXPECT_EQ(p.tile1_t_speed(), 0.6f);
    EXPECT_EQ(p.angle_x_speed(), 0.0f);
    EXPECT_EQ(p.angle_y_speed(), 0.0f);
    EXPECT_EQ(std::signbit(p.angle_y_speed().get()), i % 2 == 1) << "a zero of the word's sign";
    EXPECT_EQ(p.angle_z_speed(), static_cast<float>(i) * 0.25f);
    EXPECT_EQ(p.start_delay(), 0);
  }
};

TEST_F(StreaksAndShafts, TheEntryKeepsItsPointAndHandsBackTheInstance) {
  const struct { int32_t kind, parts; } cases[] = {{0, 9}, {1, 9}, {2, 17}, {3, 17}, {-1, 9}, {6, 17}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    const EffectObject effect = spawn(c.kind);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kInstanceWord), effect.address());
    EXPECT_EQ(effect.effect_id(), kStreaksAndShaftsEffectId);
    EXPECT_EQ(effect.part_count(), c.parts);
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_35_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_35_render.address);
    const Effect35Data h = part(effect, 0);
    EXPECT_EQ(h.kind(), c.kind);
    EXPECT_EQ(h.x(), kX);
    EXPECT_EQ(h.y(), kY);
    EXPECT_EQ(h.z(), kZ);
    EXPECT_EQ(h.size(), 7.5f);
    EXPECT_EQ(h.size_copy(), 7.5f);
    EXPECT_EQ(h.life(), 100);
    EXPECT_EQ(h.age(), 0);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(StreaksAndShafts, TheRingsStreaksAreSpreadOverStartDistancesAndLives) {
  for (const int32_t kind : {0, 1}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind);
    for (int32_t k = 1; k <= 8; ++k) {
      SCOPED_TRACE(k);
      const Effect35Data p = part(effect, k);
      EXPECT_EQ(p.start_distance(), kStartDistances[k - 1]);
      EXPECT_EQ(p.distance(), kStartDistances[k - 1]);
      EXPECT_EQ(p.restart_life(), kLives[k - 1]);
      EXPECT_EQ(p.life(), kLives[k - 1]);
      const auto growth = static_cast<float>(static_cast<double>(25.0f / static_cast<float>(kLives[k - 1])) + 2.5);
      EXPECT_EQ(p.restart_growth(), growth);
      EXPECT_EQ(p.growth(), growth);
      EXPECT_EQ(p.alpha(), 0);
      EXPECT_EQ(p.age(), 0);
      expect_ring_angles(p, k);
    }
    EXPECT_EQ(part(effect, 1).growth(), 3.0f);
    EXPECT_FLOAT_EQ(part(effect, 8).growth(), 3.2575758f);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(StreaksAndShafts, TheTablesShaftsComeFromThePartTable) {
  for (const auto& [kind, parts] : {std::pair{2, 17}, std::pair{3, 17}, std::pair{-2, 9}}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind);
    for (int32_t i = 1; i < parts; ++i) {
      SCOPED_TRACE(i);
      const Effect35Data p = part(effect, i);
      expect_fresh_shaft(p, i);
      EXPECT_EQ(p.angle_x(), static_cast<float>(10 * i));
      EXPECT_EQ(p.angle_y(), static_cast<float>(-5 * i));
      EXPECT_EQ(p.angle_z(), static_cast<float>(3 * i));
    }
    fxlib::destroy_instance(rdram, effect);
  }
}

// The instance's life holds at 100; the update that takes the request sets 10, and the
// eleventh after it ends the instance.
TEST_F(StreaksAndShafts, TheInstanceHoldsUntilTheEndRequestAndEndsElevenUpdatesAfterIt) {
  for (const int32_t kind : {0, 2}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind);
    const Effect35Data h = part(effect, 0);
    step(120);
    EXPECT_EQ(h.life(), 100);
    EXPECT_EQ(h.age(), 120);
    request_end(effect);
    step();
    EXPECT_FALSE(end_requested(effect));
    EXPECT_EQ(h.life(), 10);
    for (int32_t n = 1; n <= 10; ++n) {
      step();
      ASSERT_TRUE(live(effect)) << n;
      EXPECT_EQ(h.life(), 10 - n);
    }
    step();
    EXPECT_FALSE(live(effect));
  }
}

TEST_F(StreaksAndShafts, ARequestDuringTheLastTenFramesSetsTenAgain) {
  const EffectObject effect = spawn(1);
  const Effect35Data h = part(effect, 0);
  request_end(effect);
  step(5);
  EXPECT_EQ(h.life(), 6);
  request_end(effect);
  step();
  EXPECT_EQ(h.life(), 10);
}

// Streak 8 (life 33) and streak 7 (life 35), modelled frame by frame: fading in by 12 a
// frame, out by 25 a unit of life below 5, its distance growing by its growth, and
// restarted when its life runs out with the seed 10 x the instance's age + 1.
TEST_F(StreaksAndShafts, AStreakFadesGrowsAndRestartsWithTheFramesSeed) {
  for (const int32_t k : {7, 8}) {
    const EffectObject effect = spawn(0);
    const Effect35Data p = part(effect, k);
    const int32_t life = kLives[k - 1];
    float distance = kStartDistances[k - 1];
    const float growth = p.growth();
    int32_t alpha = 0;
    for (int32_t n = 1; n < life; ++n) {
      call::effect_35_update(rdram, effect);
      distance += growth;
      if (n < 10)
        alpha = 12 * n;
      if (life - n < 5)
        alpha = 25 * (life - n);
      SCOPED_TRACE(::testing::Message() << "streak " << k << ", update " << n);
      EXPECT_EQ(p.life(), life - n);
      EXPECT_EQ(p.age(), n);
      EXPECT_EQ(p.alpha(), alpha);
      EXPECT_EQ(p.distance(), distance);
    }
    EXPECT_EQ(p.alpha(), 25);
    call::effect_35_update(rdram, effect);
    SCOPED_TRACE(k);
    EXPECT_EQ(p.life(), life) << "restarted";
    EXPECT_EQ(p.age(), 0);
    EXPECT_EQ(p.alpha(), 0);
    EXPECT_EQ(p.distance(), kStartDistances[k - 1]);
    expect_ring_angles(p, 10 * life + 1);
    fxlib::destroy_instance(rdram, effect);
  }
}

TEST_F(StreaksAndShafts, StreaksThatRunOutInOneFrameTakeTheSameAngles) {
  const EffectObject effect = spawn(1);
  step(4);
  part(effect, 2).life() = 1;
  part(effect, 5).life() = 1;
  step();
  for (const int32_t k : {2, 5}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(part(effect, k).life(), kLives[k - 1]);
    expect_ring_angles(part(effect, k), 51);
  }
}

// Shaft 3 (life 36) after one update: tiles scrolled and wrapped, alpha 50, spun by its
// speeds; then its fade-out and the instance's, and its set-up again.
TEST_F(StreaksAndShafts, AShaftScrollsFadesSpinsAndIsSetUpAgain) {
  const EffectObject effect = spawn(2);
  const Effect35Data p = part(effect, 3);
  step();
  EXPECT_EQ(p.life(), 35);
  EXPECT_EQ(p.age(), 1);
  EXPECT_EQ(p.alpha(), 50);
  EXPECT_EQ(p.tile0_s(), 0.0f);
  EXPECT_EQ(p.tile0_t(), -0.6f + 256.0f) << "below 0: 256 added";
  EXPECT_EQ(p.tile1_s(), 10.0f);
  EXPECT_EQ(p.tile1_t(), 0.6f);
  EXPECT_EQ(p.angle_x(), 30.0f);
  EXPECT_EQ(p.angle_y(), -15.0f);
  EXPECT_EQ(p.angle_z(), 9.0f + 0.75f);
  step(3);
  EXPECT_EQ(p.alpha(), 200);
  step();
  EXPECT_EQ(p.alpha(), 200) << "age 5: held";
  p.life() = 5;
  step();
  EXPECT_EQ(p.alpha(), 200);
  step();
  EXPECT_EQ(p.alpha(), 150);

  // The instance's last frames scale every alpha by its life / 10.
  p.life() = 30;
  p.alpha() = 200;
  request_end(effect);
  step();
  EXPECT_EQ(p.alpha(), 200) << "life 10: not yet";
  step();
  EXPECT_EQ(p.alpha(), 180) << "200 x 9 / 10";
  step();
  EXPECT_EQ(p.alpha(), 144) << "180 x 8 / 10";

  // Set up again by the update that takes its life to 0, and moved in it.
  p.life() = 1;
  step();
  EXPECT_EQ(p.life(), 36);
  EXPECT_EQ(p.age(), 0);
  EXPECT_EQ(p.angle_z(), 9.0f + 0.75f) << "spun once from its new start";
  EXPECT_EQ(p.tile1_s(), 10.0f);
}

TEST_F(StreaksAndShafts, TheTexturesWrapIntoZeroTo256) {
  const EffectObject effect = spawn(3);
  const Effect35Data p = part(effect, 1);
  const struct {
    float offset, speed, expected;
  } cases[] = {
      {255.8f, 0.6f, (255.8f + 0.6f) - 256.0f},
      {0.3f, -0.6f, (0.3f - 0.6f) + 256.0f},
      {256.0f, 0.0f, 256.0f},
      {100.0f, 2.5f, 102.5f},
      {250.0f, 6.0f, 256.0f},
      {1.0f, -1.0f, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    for (int32_t t = 0; t < 4; ++t) {
      (t == 0 ? p.tile0_s() : t == 1 ? p.tile0_t() : t == 2 ? p.tile1_s() : p.tile1_t()) = c.offset;
      (t == 0   ? p.tile0_s_speed()
       : t == 1 ? p.tile0_t_speed()
       : t == 2 ? p.tile1_s_speed()
                : p.tile1_t_speed()) = c.speed;
    }
    call::effect_35_scroll_textures(rdram, p);
    EXPECT_EQ(p.tile0_s(), c.expected);
    EXPECT_EQ(p.tile0_t(), c.expected);
    EXPECT_EQ(p.tile1_s(), c.expected);
    EXPECT_EQ(p.tile1_t(), c.expected);
  }
}

TEST_F(StreaksAndShafts, ARenderQueuesItsDrawWithTheFacingPicturesAsASubList) {
  const EffectObject effect = spawn(0);
  const DrawQueueEntry entry = call::effect_35_render(rdram, effect);
  EXPECT_NE(entry.flags() & 0x2u, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_35_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 10, 0}).depth_key());
}

// One colour, one loaded matrix, the kind's list and a pop per streak, whatever its alpha.
TEST_F(StreaksAndShafts, TheRingDrawsEveryStreakWithItsOwnMatrixAndAlpha) {
  const EffectObject effect = spawn(1);
  step(3);
  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, kSetupLists[1]});
  for (uint32_t k = 1; k <= 8; ++k) {
    expected.push_back({0xFA000000, 0xFFFFB524});
    expected.push_back({0xDA380002, matrix_slot(k - 1)});
    expected.push_back({0xDE000000, kPartLists[1]});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(draw(effect), expected);
  EXPECT_EQ(data::matrix_slot_count(rdram), 8);
}

// The streak's distance along its x axis turned by z, then y, then x, at the centre.
TEST_F(StreaksAndShafts, AStreakLiesAtItsDistanceAlongItsTurnedAxis) {
  const EffectObject effect = spawn(0);
  const struct {
    float ax, ay, az;
    float dx, dy, dz;  // where the distance 4 lies from the centre
  } cases[] = {{0, 0, 0, 4, 0, 0}, {0, 0, 90, 0, 4, 0}, {90, 0, 90, 0, 0, 4}, {0, 90, 0, 0, 0, -4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.ax << " " << c.ay << " " << c.az);
    for (int32_t k = 1; k <= 8; ++k) {
      const Effect35Data p = part(effect, k);
      p.angle_x() = c.ax;
      p.angle_y() = c.ay;
      p.angle_z() = c.az;
      p.distance() = 4.0f;
    }
    draw(effect);
    const FixedMatrix m(rdram, matrix_slot(7));
    EXPECT_NEAR(m.element(3, 0), kX + c.dx, 1e-3f);
    EXPECT_NEAR(m.element(3, 1), kY + c.dy, 1e-3f);
    EXPECT_NEAR(m.element(3, 2), kZ + c.dz, 1e-3f);
  }
}

// Tiles by hand from the shaft's offsets (quarter texels, 128 x 64 texels), the colour,
// and the sizes by the alpha and the shaft's place in fours.
TEST_F(StreaksAndShafts, TheTableDrawsEachShaftsTilesColourAndSize) {
  const EffectObject effect = spawn(2);
  step();
  const std::vector<gbi::Command> list = draw(effect);
  ASSERT_EQ(list.size(), 3u + 16u * 6u + 1u);
  EXPECT_EQ(list[2], (gbi::Command{0xDE000000, kSetupLists[2]}));
  // Shaft 1 after one update: tile 0 at (0, 255.4), tile 1 at (10, 0.6).
  EXPECT_EQ(list[3], (gbi::Command{0xF20003FD, 0x002004FD}));
  EXPECT_EQ(list[4], (gbi::Command{0xF2028002, 0x01228102}));
  EXPECT_EQ(list[5], (gbi::Command{0xFA000000, 0xFFFFF032}));
  EXPECT_EQ(list[6], (gbi::Command{0xDA380002, matrix_slot(0)}));
  EXPECT_EQ(list[7], (gbi::Command{0xDE000000, kPartLists[2]}));
  EXPECT_EQ(list[8], (gbi::Command{0xD8380002, 0x40}));
  EXPECT_EQ(list.back(), (gbi::Command{0xE7000000, 0}));

  // Unturned shafts at the centre: x and z scaled (f + 3) / 4, y by the place in fours.
  const struct {
    int32_t alpha;
    float width, heights[4];  // shafts 4, 1, 2, 3 (place 0, 1, 2, 3)
  } cases[] = {
      {0, 0.75f, {0, 0, 0, 0}}, {255, 1.0f, {0.75f, 0.5f, 1.25f, 1.0f}}, {51, 0.8f, {0.15f, 0.1f, 0.25f, 0.2f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alpha);
    for (int32_t k = 1; k <= 16; ++k) {
      const Effect35Data p = part(effect, k);
      p.alpha() = c.alpha;
      p.angle_x() = 0.0f;
      p.angle_y() = 0.0f;
      p.angle_z() = 0.0f;
    }
    draw(effect);
    for (int32_t k = 1; k <= 4; ++k) {
      SCOPED_TRACE(k);
      const FixedMatrix m(rdram, matrix_slot(static_cast<uint32_t>(k - 1)));
      EXPECT_NEAR(m.element(0, 0), c.width, 1e-4f);
      EXPECT_NEAR(m.element(1, 1), c.heights[k % 4], 1e-4f);
      EXPECT_NEAR(m.element(2, 2), c.width, 1e-4f);
      EXPECT_EQ(m.element(3, 0), kX);
      EXPECT_EQ(m.element(3, 1), kY);
      EXPECT_EQ(m.element(3, 2), kZ);
    }
  }
}

TEST_F(StreaksAndShafts, KindThreeTurnsItsShafts45DegreesFurtherThanKindTwo) {
  for (const auto& [kind, turn] : {std::pair{2, 0.0f}, std::pair{3, 45.0f}}) {
    SCOPED_TRACE(kind);
    const EffectObject effect = spawn(kind);
    for (int32_t k = 1; k <= 16; ++k) {
      const Effect35Data p = part(effect, k);
      p.alpha() = 255;
      p.angle_x() = 0.0f;
      p.angle_y() = 0.0f;
      p.angle_z() = 30.0f;
    }
    draw(effect);
    // Shaft 3 is unscaled; the rotation comes from the game's sine table, good to 3e-3.
    const FixedMatrix m(rdram, matrix_slot(2));
    const float a = (30.0f + turn) * std::numbers::pi_v<float> / 180.0f;
    EXPECT_NEAR(m.element(0, 0), std::cos(a), 3e-3f);
    EXPECT_NEAR(m.element(0, 1), std::sin(a), 3e-3f);
    EXPECT_NEAR(m.element(1, 0), -std::sin(a), 3e-3f);
    fxlib::destroy_instance(rdram, effect);
  }
}

// A negative kind has nine shafts from the table but the ring's drawing: no tiles.
TEST_F(StreaksAndShafts, ANegativeKindDrawsItsShaftsAsStreaks) {
  const EffectObject effect = spawn(-1);
  step();
  const std::vector<gbi::Command> list = draw(effect);
  ASSERT_EQ(list.size(), 3u + 8u * 4u + 1u);
  EXPECT_EQ(list[3], (gbi::Command{0xFA000000, 0xFFFFB532}));
}

}  // namespace
}  // namespace streaks_and_shafts_test
}  // namespace game
