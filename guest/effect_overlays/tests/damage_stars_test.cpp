// Damage stars (effect 0x18) spawned through the effect system from their overlay on a
// test cartridge: no instance for nothing to throw, the stars' directions for each type
// against their geometry, their lives and motion against a model of the update, and
// the draw's colour cycle and matrices.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/damage_stars.h"
#include "game_data/effect_spawn.h"
#include "recomp/overlays.h"

namespace game {
namespace damage_stars_test {
namespace {

using guest::addr_t;
using testing::kEffectPool;

constexpr addr_t kLink = 0xE0030000;
constexpr uint32_t kOverlayRom = 0x03F8A000, kOverlaySize = 0x1000;
constexpr uint32_t kGraphicsRom = 0x03F8C000;

// The overlay's data, values of the test's own choosing.
constexpr double kBobDrag = 0.9375, kDrag = 0.875, kFade = 0.625, kEndDrag = 0.75;
uint8_t color_byte(int32_t k) { return static_cast<uint8_t>(0x10 + 7 * k); }

class DamageStars : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    ASSERT_TRUE(recomp::overlays::bind_section_rom(kDamageStarsSection.value, kOverlayRom, kOverlaySize));
    const auto rom = [](addr_t address) { return kOverlayRom + (address - kLink); };
    for (int32_t k = 0; k < 36; ++k)
      testing::put_cartridge_bytes(rom(data::damage_stars_colors.address) + static_cast<uint32_t>(k), {color_byte(k)});
    testing::put_double(rom(data::damage_stars_bob_drag.address), kBobDrag);
    testing::put_double(rom(data::damage_stars_drag.address), kDrag);
    testing::put_double(rom(data::damage_stars_fade.address), kFade);
    testing::put_double(rom(data::damage_stars_end_drag.address), kEndDrag);
    catalogue(kDamageStarsEffectId, kLink, kOverlayRom, kOverlaySize, kGraphicsRom);
  }
  void spawn(int32_t type, float dx, float dy, float dz, int32_t count) {
    effects::spawn_damage_stars(rdram, type, 1.0f, 2.0f, 3.0f, dx, dy, dz, count);
  }
  DamageStarsData star(EffectObject effect, int32_t i) const {
    return DamageStarsData(rdram, effect.data() + static_cast<uint32_t>(i) * DamageStarsData::kSize);
  }
  static double length(DamageStarsData p) {
    return std::sqrt(double{p.velocity_x()} * p.velocity_x() + double{p.velocity_y()} * p.velocity_y() +
                     double{p.velocity_z()} * p.velocity_z());
  }
};

TEST_F(DamageStars, NoStarsOrNoDirectionMakeNoInstance) {
  spawn(0, 0.0f, -1.0f, 0.0f, 0);
  spawn(1, 0.0f, 0.0f, 0.0f, 5);
  spawn(1, 0.0f, 1.0f, 0.0f, -3);
  for (int32_t i = 0; i < kEffectInstances; ++i)
    EXPECT_EQ(data::effect_instances(rdram, i), 0u) << i;
}

// Direction (0, -1, 0): the stars leave upwards; the cone's stars lie 45 degrees off the
// vertical, 8 units up and 8 out, at the angles 360 i / (count - 1) round it.
TEST_F(DamageStars, TheConeTurnsAroundTheReversedDirection) {
  spawn(1, 0.0f, -1.0f, 0.0f, 5);
  const EffectObject effect = spawned();
  EXPECT_EQ(effect.part_count(), 5);
  EXPECT_EQ(effect.effect_id(), kDamageStarsEffectId);
  const double rad = std::numbers::pi / 180.0;
  for (int32_t i = 0; i < 5; ++i) {
    const DamageStarsData p = star(effect, i);
    const double a = 90.0 * i * rad;
    EXPECT_NEAR(p.velocity_y(), 8.0, 1e-3) << i;
    // U = (8, 0, 0) turned about +y by a: (8 cos a, 0, -8 sin a).
    EXPECT_NEAR(p.velocity_x(), 8.0 * std::cos(a), 1e-3) << i;
    EXPECT_NEAR(p.velocity_z(), -8.0 * std::sin(a), 1e-3) << i;
    EXPECT_EQ(p.type(), 1);
    EXPECT_EQ(p.x(), 1.0f);
    EXPECT_EQ(p.y(), 2.0f);
    EXPECT_EQ(p.z(), 3.0f);
    EXPECT_EQ(p.spin(), 0.0f);
    EXPECT_EQ(p.spin_rate(), 20.0f);
    EXPECT_EQ(p.alpha(), 255);
    EXPECT_EQ(p.life(), 24);
    EXPECT_EQ(p.age(), 0);
  }
  EXPECT_EQ(star(effect, 0).velocity_x(), 8.0f) << "the angle 0 turns nothing";
}

TEST_F(DamageStars, TheTypesTakeTheirOwnSpinLifeAndSpeed) {
  struct Case {
    int32_t type;
    float spin_rate;
    int32_t life;
    double speed;  // the length of every star's velocity
  };
  const Case cases[] = {
      {0, 0.0f, 24, 8.0 * std::numbers::sqrt2},
      {2, 20.0f, 40, 4.0 * std::numbers::sqrt2},
      {3, 20.0f, 24, 8.0},
      {4, 20.0f, 24, 8.0},
  };
  for (const Case& c : cases) {
    for (int32_t i = 0; i < kEffectInstances; ++i)
      data::effect_instances(rdram, i) = 0;
    spawn(c.type, 0.0f, -1.0f, 0.0f, 4);
    const EffectObject effect = spawned();
    for (int32_t i = 0; i < 4; ++i) {
      const DamageStarsData p = star(effect, i);
      EXPECT_EQ(p.spin_rate(), c.spin_rate) << c.type;
      EXPECT_EQ(p.life(), c.life) << c.type;
      EXPECT_NEAR(length(p), c.speed, 1e-2) << c.type << " " << i;
    }
  }
  // The fan's angles -50, -17, 16 and 50 in the screen plane, which faces along z: the
  // stars leave upwards turned about z.
  for (int32_t i = 0; i < kEffectInstances; ++i)
    data::effect_instances(rdram, i) = 0;
  spawn(3, 0.0f, -1.0f, 0.0f, 4);
  const EffectObject fan = spawned();
  const double angles[] = {-50.0, -17.0, 16.0, 50.0};
  for (int32_t i = 0; i < 4; ++i) {
    const DamageStarsData p = star(fan, i);
    EXPECT_NEAR(p.velocity_y(), 8.0 * std::cos(angles[i] * std::numbers::pi / 180.0), 1e-2) << i;
    EXPECT_NEAR(std::abs(p.velocity_x()), 8.0 * std::abs(std::sin(angles[i] * std::numbers::pi / 180.0)), 1e-2);
    EXPECT_NEAR(p.velocity_z(), 0.0, 1e-3);
  }
  EXPECT_LT(star(fan, 0).velocity_x() * star(fan, 3).velocity_x(), 0.0f) << "the fan spreads to both sides";
  // One star of the fan leaves along the reversed direction itself.
  for (int32_t i = 0; i < kEffectInstances; ++i)
    data::effect_instances(rdram, i) = 0;
  spawn(3, 0.0f, -1.0f, 0.0f, 1);
  EXPECT_NEAR(star(spawned(), 0).velocity_y(), 8.0, 1e-4);
}

// Type 0 in a model of the game's: 24 updates, destroyed by the 25th; velocity
// times KB while life is 6 or more, spin + 1 from life 19 to 6, nothing at life 5, and
// alpha, spin and velocity times KC, KB and KD at lives 4 to 0; every star moves.
TEST_F(DamageStars, ALifeOfTwentyFourUpdatesFollowsItsModel) {
  spawn(0, 0.0f, -1.0f, 0.0f, 3);
  const EffectObject effect = spawned();
  struct Model {
    float x, y, z, vx, vy, vz, spin, rate;
    int32_t alpha;
  };
  std::vector<Model> model;
  for (int32_t i = 0; i < 3; ++i) {
    const DamageStarsData p = star(effect, i);
    model.push_back({p.x(), p.y(), p.z(), p.velocity_x(), p.velocity_y(), p.velocity_z(), 0.0f, 0.0f, 255});
  }
  const auto times = [](float v, double k) { return static_cast<float>(v * k); };
  for (int32_t update = 1; update <= 24; ++update) {
    update_effects_frame(rdram);
    ASSERT_EQ(data::effect_instances(rdram, 0), effect.address()) << update;
    const int32_t life = 24 - update;
    EXPECT_EQ(star(effect, 0).life(), life);
    EXPECT_EQ(star(effect, 0).age(), update);
    EXPECT_EQ(star(effect, 1).life(), 24) << "only the first record counts";
    for (int32_t i = 0; i < 3; ++i) {
      Model& m = model[static_cast<size_t>(i)];
      if (life >= 6) {
        m.vx = times(m.vx, kDrag);
        m.vy = times(m.vy, kDrag);
        m.vz = times(m.vz, kDrag);
        if (life <= 19)
          m.rate += 1.0f;
      } else if (life <= 4) {
        m.alpha = static_cast<int32_t>(m.alpha * kFade);
        m.rate = times(m.rate, kDrag);
        m.vx = times(m.vx, kEndDrag);
        m.vy = times(m.vy, kEndDrag);
        m.vz = times(m.vz, kEndDrag);
      }
      m.x += m.vx;
      m.y += m.vy;
      m.z += m.vz;
      m.spin += m.rate;
      const DamageStarsData p = star(effect, i);
      EXPECT_EQ(p.velocity_x(), m.vx) << update;
      EXPECT_EQ(p.velocity_y(), m.vy) << update;
      EXPECT_EQ(p.x(), m.x) << update;
      EXPECT_EQ(p.y(), m.y) << update;
      EXPECT_EQ(p.z(), m.z) << update;
      EXPECT_EQ(p.spin_rate(), m.rate) << update;
      EXPECT_EQ(p.spin(), m.spin) << update;
      EXPECT_EQ(p.alpha(), m.alpha) << update;
    }
  }
  EXPECT_EQ(model[0].alpha, 23) << "255 x 0.625 five times, truncated each time";
  update_effects_frame(rdram);
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u);
}

// Type 2 bobs: its vertical speed follows 4 cos(6 age), its sideways speed shrinks by
// KA, and its alpha and spin fade only while it falls; it is destroyed by update 41.
TEST_F(DamageStars, TheBobbingStarsFadeOnlyWhileTheyFall) {
  spawn(2, 1.0f, -1.0f, 0.0f, 2);
  const EffectObject effect = spawned();
  const DamageStarsData p = star(effect, 1);
  float vx = p.velocity_x(), rate = p.spin_rate();
  int32_t alpha = 255;
  for (int32_t age = 1; age <= 40; ++age) {
    update_effects_frame(rdram);
    ASSERT_EQ(data::effect_instances(rdram, 0), effect.address()) << age;
    const float vy = 4.0f * cos_deg(static_cast<float>(6 * age));
    vx = static_cast<float>(vx * kBobDrag);
    if (vy < 0.0f) {
      alpha = static_cast<int32_t>(alpha * kFade);
      rate = static_cast<float>(rate * kDrag);
    }
    EXPECT_EQ(p.velocity_y(), vy) << age;
    EXPECT_EQ(p.velocity_x(), vx) << age;
    EXPECT_EQ(p.alpha(), alpha) << age;
    EXPECT_EQ(p.spin_rate(), rate) << age;
  }
  EXPECT_LT(alpha, 255);
  update_effects_frame(rdram);
  EXPECT_EQ(data::effect_instances(rdram, 0), 0u);
}

TEST_F(DamageStars, TheDrawCyclesTheColoursAndTurnsEachStarToTheCamera) {
  spawn(1, 0.0f, -1.0f, 0.0f, 13);
  const EffectObject effect = spawned();
  update_effects_frame(rdram);  // age 1: the colour base is 0
  star(effect, 2).alpha() = 0x1A7;
  const DrawQueueEntry entry = call::damage_stars_render(rdram, effect);
  EXPECT_EQ(entry.flags(), kDrawQueuePushed | kDrawQueueMode45 | 0x2u);
  EXPECT_EQ(entry.draw_function(), call::damage_stars_appendGfx.address);
  data::matrix_slot_count(rdram) = 5;
  call::damage_stars_appendGfx(rdram, effect);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  const std::vector<uint32_t> words = list_words();
  ASSERT_EQ(words.size(), 6u + 13 * 12);
  EXPECT_EQ(std::vector<uint32_t>(words.begin(), words.begin() + 6),
            (std::vector<uint32_t>{0xE7000000, 0, 0xDB060024, slot.graphics() - 0x80000000u, 0xDE000000, 0x090004C0}));
  const addr_t slots = kEffectPool + 0x11630;
  for (int32_t i = 0; i < 13; ++i) {
    const auto w = [&](size_t k) { return words[6 + 12 * static_cast<size_t>(i) + k]; };
    const int32_t c = (3 * i) % 36;
    const uint32_t alpha = i == 2 ? 0xA7 : 0xFF;
    EXPECT_EQ(w(0), 0xFA000000u);
    EXPECT_EQ(w(1), uint32_t{color_byte(c)} << 24 | uint32_t{color_byte((c + 1) % 36)} << 16 |
                        uint32_t{color_byte((c + 2) % 36)} << 8 | alpha)
        << i;
    EXPECT_EQ(w(2), 0xDA380000u);
    EXPECT_EQ(w(3), slots + 64 * (5 + 2 * static_cast<uint32_t>(i)));
    EXPECT_EQ(w(4), 0xDA380000u);
    EXPECT_EQ(w(5), slots + 64 * (6 + 2 * static_cast<uint32_t>(i)));
    EXPECT_EQ(w(6), 0xDE000000u);
    EXPECT_EQ(w(7), 0x090005E0u);
    EXPECT_EQ(w(8), 0xD8380002u);
    EXPECT_EQ(w(9), 0x40u);
    EXPECT_EQ(w(10), 0xD8380002u);
    EXPECT_EQ(w(11), 0x40u);
    // The star at its place, then turned by its spin about the viewing axis.
    const FixedMatrix placed(rdram, w(3)), spun(rdram, w(5));
    const DamageStarsData p = star(effect, i);
    EXPECT_NEAR(placed.element(3, 0), p.x(), 2e-3);
    EXPECT_NEAR(placed.element(3, 1), p.y(), 2e-3);
    EXPECT_NEAR(placed.element(3, 2), p.z(), 2e-3);
    EXPECT_NEAR(spun.element(2, 2), 1.0, 1e-3);
    EXPECT_NEAR(spun.element(0, 0), std::cos(p.spin() * std::numbers::pi / 180.0), 1e-3);
  }
  EXPECT_EQ(words[6 + 12 * 12 + 1] & 0xFFFFFF00u, words[6 + 1] & 0xFFFFFF00u) << "star 12 repeats star 0's colour";
  EXPECT_EQ(data::matrix_slot_count(rdram), 5 + 26);
}

}  // namespace
}  // namespace damage_stars_test
}  // namespace game
