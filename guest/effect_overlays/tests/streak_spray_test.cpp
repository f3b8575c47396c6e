// The streak spray (effect 0x3d) spawned through the effect system from its overlay on a
// test cartridge: nothing for no streaks or no direction, the axis and side vectors, the
// fan of side pushes, the start delays and spins; the streaks' cycle as a small model of
// it, the parking and the end in mode 2; and the draw of every streak facing the camera.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "calls/effect_overlays.h"
#include "effect_fixture.h"
#include "effect_overlays/streak_spray.h"
#include "game_data/effect_spawn.h"

namespace game {
namespace streak_spray_test {
namespace {

using guest::addr_t;

// The overlay's data on this cartridge.
constexpr double kAcceleration = 0.125, kSidePush = 0.25, kReshaping = 0.125, kDrag = 0.5, kSpinDrag = 0.75,
                 kFallDrag = 0.875, kFade = 0.5;
constexpr addr_t kOwnerWord = 0x80480000;
constexpr float kX = 10.0f, kY = 20.0f, kZ = 30.0f;

class StreakSpray : public testing::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    place_overlay_at_row(kStreakSprayEffectId, kStreakSpraySection.value, call::effect_3d_main.address);
    overlay_double(data::streak_spray_acceleration.address, kAcceleration);
    overlay_double(data::streak_spray_side_push.address, kSidePush);
    overlay_double(data::streak_spray_reshaping.address, kReshaping);
    overlay_double(data::streak_spray_drag.address, kDrag);
    overlay_double(data::streak_spray_spin_drag.address, kSpinDrag);
    overlay_double(data::streak_spray_fall_drag.address, kFallDrag);
    overlay_double(data::streak_spray_fade.address, kFade);
  }
  EffectObject spawn(float dx, float dy, float dz, int32_t count) {
    guest::store<uint32_t>(rdram, kOwnerWord, 0x5A5A5A5A);
    effects::spawn_effect_3d(rdram, 7, kX, kY, kZ, dx, dy, dz, count, kOwnerWord);
    return EffectObject(rdram, guest::load<uint32_t>(rdram, kOwnerWord));
  }
  Effect3DData part(EffectObject effect, int32_t i) const { return effect_part<Effect3DData>(rdram, effect, i); }
};

TEST_F(StreakSpray, NoStreaksOrNoDirectionMakeNothing) {
  for (const auto& [dx, dy, dz, count] : {std::tuple{0.0f, 5.0f, 0.0f, 0}, std::tuple{0.0f, 0.0f, 0.0f, 5}}) {
    guest::store<uint32_t>(rdram, kOwnerWord, 0x5A5A5A5A);
    effects::spawn_effect_3d(rdram, 0, kX, kY, kZ, dx, dy, dz, count, kOwnerWord);
    EXPECT_EQ(guest::load<uint32_t>(rdram, kOwnerWord), 0x5A5A5A5Au) << "the owner's word keeps its old value";
    for (int32_t i = 0; i < kEffectInstances; ++i)
      EXPECT_EQ(data::effect_instances(rdram, i), 0u);
  }
}

// The axis B = -8 d / |d|, the side vector S square to it (by its first non-zero
// component), of length 8: every streak starts at 2 B with the acceleration -4 K1 B and
// its side push S turned 72 i degrees about B, times 4 K2.
TEST_F(StreakSpray, TheEntryFansTheSidePushesAboutTheAxis) {
  const struct {
    float dx, dy, dz;
    float b[3], s[3];
  } cases[] = {
      {0.0f, 5.0f, 0.0f, {0, -8, 0}, {8, 0, 0}},
      {3.0f, 0.0f, 0.0f, {-8, 0, 0}, {0, 8, 0}},
      {0.0f, 0.0f, 2.0f, {0, 0, -8}, {8, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.dx << "," << c.dy << "," << c.dz);
    uint32_t state = data::fxlib_rand_state(rdram);
    const EffectObject effect = spawn(c.dx, c.dy, c.dz, 12);
    ASSERT_EQ(effect.address(), spawned().address()) << "the owner's word holds the instance";
    EXPECT_EQ(effect.effect_id(), kStreakSprayEffectId);
    EXPECT_EQ(effect.part_count(), 13);
    const Effect3DData h = part(effect, 0);
    EXPECT_EQ(h.kind(), 7);
    EXPECT_EQ(h.mode(), 0);
    EXPECT_EQ(h.offset(0), kX);
    EXPECT_EQ(h.offset(1), kY);
    EXPECT_EQ(h.offset(2), kZ);
    EXPECT_EQ(h.timer(), 10);
    EXPECT_EQ(h.age(), 0);
    // B's unit vector, and the one square to it and to S: the rotation takes S round B.
    const double u[3] = {c.b[0] / 8.0, c.b[1] / 8.0, c.b[2] / 8.0};
    const double w[3] = {u[1] * c.s[2] - u[2] * c.s[1], u[2] * c.s[0] - u[0] * c.s[2], u[0] * c.s[1] - u[1] * c.s[0]};
    for (int32_t i = 1; i <= 12; ++i) {
      SCOPED_TRACE(i);
      const Effect3DData p = part(effect, i);
      const double t = 72.0 * i * std::numbers::pi / 180.0;
      for (uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(p.offset(k), 0.0f);
        EXPECT_EQ(p.velocity(k), 2.0f * c.b[k]);
        EXPECT_EQ(p.start_velocity(k), 2.0f * c.b[k]);
        EXPECT_EQ(p.acceleration(k), static_cast<float>(-c.b[k] * kAcceleration * 4.0));
        const double turned = c.s[k] * std::cos(t) + w[k] * std::sin(t);
        EXPECT_NEAR(p.side_push(k), turned * kSidePush * 4.0, 2e-2) << k;  // the game's sine table
      }
      EXPECT_EQ(p.scale_x(), 0.5f);
      EXPECT_EQ(p.scale_y(), 4.0f);
      EXPECT_EQ(p.spin_speed(), 20.0f);
      const auto r = static_cast<float>(testing::next_local_rand(state, 360));
      EXPECT_EQ(p.spin(), r);
      EXPECT_EQ(p.start_spin(), r);
      EXPECT_EQ(p.alpha(), 255);
      EXPECT_EQ(p.timer(), 10);
      EXPECT_EQ(p.delay(), i <= 5 ? 0 : i <= 10 ? 2 : 4);
    }
    const EffectCodeSlot slot(rdram, effect.code_slot());
    EXPECT_EQ(slot.update(), call::effect_3d_update.address);
    EXPECT_EQ(slot.render_world(), call::effect_3d_render.address);
    fxlib::destroy_instance(rdram, effect);
  }
}

// A streak's update as the cycle goes: held by its delay, one step down, restarted or
// parked below 0, pushed sideways on steps 4 to 6, reshaped below step 8, accelerated,
// slowed and faded while it falls, moved and spun.
struct StreakModel {
  float offset[3] = {0, 0, 0}, velocity[3], start[3], push[3], accel[3];
  float sx = 0.5f, sy = 4.0f, spin, spin_speed = 20.0f, start_spin;
  int32_t alpha = 255, timer = 10, delay;
  void update(bool restart) {
    if (delay > 0 && --delay > 0)
      return;
    int32_t s = --timer;
    if (s < 0) {
      for (float& o : offset)
        o = 0.0f;
      if (restart) {
        alpha = 255;
        timer = s = 9;
        for (int k = 0; k < 3; ++k)
          velocity[k] = start[k];
        sx = 0.5f;
        sy = 4.0f;
        spin_speed = 20.0f;
        spin = start_spin;
      } else {
        for (float& v : velocity)
          v = 0.0f;
        alpha = 0;
        timer = 0;
      }
    }
    if (s >= 4 && s <= 6)
      for (int k = 0; k < 3; ++k)
        velocity[k] += push[k];
    if (s < 8) {
      sx = static_cast<float>(sx + (3.0 - sx) * kReshaping * 8.0);
      sy = static_cast<float>(sy + (0.5 - sy) * kReshaping * 6.0);
    }
    for (int k = 0; k < 3; ++k)
      velocity[k] += accel[k];
    if (velocity[1] < 0.0f) {
      velocity[0] = static_cast<float>(velocity[0] * kDrag);
      velocity[2] = static_cast<float>(velocity[2] * kDrag);
      velocity[1] = static_cast<float>(velocity[1] * kFallDrag);
      spin_speed = static_cast<float>(spin_speed * kSpinDrag);
      alpha = static_cast<int32_t>(alpha * kFade);
    }
    for (int k = 0; k < 3; ++k)
      offset[k] += velocity[k];
    spin += spin_speed;
  }
};

StreakModel model_of(const Effect3DData& p) {
  StreakModel m;
  for (uint32_t k = 0; k < 3; ++k) {
    m.velocity[k] = p.velocity(k);
    m.start[k] = p.start_velocity(k);
    m.push[k] = p.side_push(k);
    m.accel[k] = p.acceleration(k);
  }
  m.spin = p.spin();
  m.start_spin = p.start_spin();
  m.delay = p.delay();
  return m;
}

void expect_streak(const Effect3DData& p, const StreakModel& m) {
  for (uint32_t k = 0; k < 3; ++k) {
    ASSERT_EQ(p.offset(k), m.offset[k]) << k;
    ASSERT_EQ(p.velocity(k), m.velocity[k]) << k;
  }
  ASSERT_EQ(p.scale_x(), m.sx);
  ASSERT_EQ(p.scale_y(), m.sy);
  ASSERT_EQ(p.spin(), m.spin);
  ASSERT_EQ(p.spin_speed(), m.spin_speed);
  ASSERT_EQ(p.alpha(), m.alpha);
  ASSERT_EQ(p.timer(), m.timer);
  ASSERT_EQ(p.delay(), m.delay);
}

// Thrown down (the direction up) against an acceleration of 4 up: the streaks fall from
// the start, slow and fade; each repeats every ten updates; the rings of five start one
// and three updates later.
TEST_F(StreakSpray, TheStreaksRepeatTheirCycleWhileTheModeIsZero) {
  const EffectObject effect = spawn(0.0f, 5.0f, 0.0f, 12);
  std::vector<StreakModel> models;
  for (int32_t i = 1; i <= 12; ++i)
    models.push_back(model_of(part(effect, i)));
  // By hand, streak 1's first update: step 9, no push nor reshaping; velocity -16 + 4 = -12,
  // falling: times 0.875 = -10.5; alpha 127; spin speed 15.
  step();
  EXPECT_EQ(part(effect, 1).timer(), 9);
  EXPECT_EQ(part(effect, 1).velocity(1), -10.5f);
  EXPECT_EQ(part(effect, 1).offset(1), -10.5f);
  EXPECT_EQ(part(effect, 1).alpha(), 127);
  EXPECT_EQ(part(effect, 1).spin_speed(), 15.0f);
  EXPECT_EQ(part(effect, 6).timer(), 10) << "a delay of 2 holds back one update";
  EXPECT_EQ(part(effect, 6).delay(), 1);
  EXPECT_EQ(part(effect, 6).offset(1), 0.0f);
  EXPECT_EQ(part(effect, 11).timer(), 10) << "a delay of 4 holds back three";
  EXPECT_EQ(part(effect, 11).delay(), 3);
  for (auto& m : models)
    m.update(true);
  for (int32_t n = 2; n <= 25; ++n) {
    SCOPED_TRACE(n);
    step();
    for (int32_t i = 1; i <= 12; ++i) {
      SCOPED_TRACE(i);
      models[static_cast<size_t>(i - 1)].update(true);
      expect_streak(part(effect, i), models[static_cast<size_t>(i - 1)]);
    }
  }
  // The header's countdown: 9 down to -1, then 10 again, every eleven updates: reset on
  // updates 11 and 22, then 9, 8, 7.
  EXPECT_EQ(part(effect, 0).timer(), 7);
  EXPECT_EQ(part(effect, 0).age(), 3);
  EXPECT_TRUE(live(effect));
}

// Mode 1 parks each streak that finishes at the origin, still, unseen, one acceleration
// step out; the streaks still in their cycle go on. Mode 2 ends the spray when the
// countdown runs out.
TEST_F(StreakSpray, OtherModesParkTheStreaksAndModeTwoEndsTheSpray) {
  const EffectObject effect = spawn(0.0f, 5.0f, 0.0f, 6);
  step(5);
  std::vector<StreakModel> models;
  for (int32_t i = 1; i <= 6; ++i)
    models.push_back(model_of(part(effect, i)));
  for (int32_t i = 1; i <= 6; ++i) {
    const Effect3DData p = part(effect, i);
    StreakModel& m = models[static_cast<size_t>(i - 1)];
    for (uint32_t k = 0; k < 3; ++k)
      m.offset[k] = p.offset(k);
    m.sx = p.scale_x();
    m.sy = p.scale_y();
    m.spin_speed = p.spin_speed();
    m.alpha = p.alpha();
    m.timer = p.timer();
  }
  part(effect, 0).mode() = 1;
  for (int32_t n = 0; n < 15; ++n) {
    step();
    for (int32_t i = 1; i <= 6; ++i) {
      SCOPED_TRACE(::testing::Message() << n << " " << i);
      models[static_cast<size_t>(i - 1)].update(false);
      expect_streak(part(effect, i), models[static_cast<size_t>(i - 1)]);
    }
  }
  const Effect3DData parked = part(effect, 1);
  EXPECT_EQ(parked.alpha(), 0);
  EXPECT_EQ(parked.timer(), 0);
  EXPECT_EQ(parked.offset(1), 4.0f) << "one acceleration step out";
  EXPECT_EQ(parked.velocity(1), 4.0f);
  EXPECT_TRUE(live(effect)) << "mode 1 never ends the spray";

  // The countdown reaches 0 after ten updates of a cycle; in mode 2 the next one ends it.
  while (part(effect, 0).timer() != 0)
    step();
  part(effect, 0).mode() = 2;
  step();
  EXPECT_FALSE(live(effect));
}

TEST_F(StreakSpray, ARenderQueuesItsDrawAsASubListOfTheFacingPass) {
  const EffectObject effect = spawn(0.0f, 5.0f, 0.0f, 1);
  const DrawQueueEntry entry = call::effect_3d_render(rdram, effect);
  EXPECT_NE(entry.flags() & kDrawQueueMirrored, 0u);
  EXPECT_EQ(entry.argument(), effect.address());
  EXPECT_EQ(entry.draw_function(), call::effect_3d_appendGfx.address);
  EXPECT_EQ(entry.depth_key(), queue_effect_draw(rdram, effect, {45, 0, 0}).depth_key());
}

TEST_F(StreakSpray, TheEmptyFunctionsChangeNothing) {
  const EffectObject effect = spawn(0.0f, 5.0f, 0.0f, 2);
  std::vector<uint32_t> before;
  for (addr_t a = effect.data(); a < effect.data() + 3 * Effect3DData::kSize; a += 4)
    before.push_back(guest::load<uint32_t>(rdram, a));
  call::effect_3d_init(rdram, effect);
  call::effect_3d_empty(rdram);
  std::vector<uint32_t> after;
  for (addr_t a = effect.data(); a < effect.data() + 3 * Effect3DData::kSize; a += 4)
    after.push_back(guest::load<uint32_t>(rdram, a));
  EXPECT_EQ(after, before);
  EXPECT_EQ(call::effect_3d_empty.address, 0xE007A884u);
}

// One frame of three streaks, the second held back by nothing but drawn all the same: the
// set-up list, the origin loaded, then for each its colour, its matrix, the streak's list
// and the pop; 6 + 4 n commands and n + 1 matrices.
TEST_F(StreakSpray, TheDrawShowsEveryStreakFacingTheCamera) {
  const EffectObject effect = spawn(0.0f, 5.0f, 0.0f, 3);
  const Effect3DData s = part(effect, 2);
  s.alpha() = 0x1A0;
  s.offset(0) = 1.0f;
  s.offset(1) = 2.0f;
  s.offset(2) = 3.0f;
  s.scale_x() = 2.0f;
  s.scale_y() = 3.0f;
  s.spin() = 90.0f;
  cameras(rdram, 0).yaw() = 90.0f;
  data::display_list_head(rdram) = testing::kEffectList;
  data::matrix_slot_count(rdram) = 0;
  call::effect_3d_appendGfx(rdram, effect);

  std::vector<gbi::Command> expected = opening(effect);
  expected.push_back({0xDE000000, 0x09000240});
  expected.push_back({0xDA380002, matrix_slot(0)});
  for (uint32_t i = 1; i <= 3; ++i) {
    expected.push_back({0xFA000000, i == 2 ? 0xC8FFFFA0 : 0xC8FFFFFF});
    expected.push_back({0xDA380000, matrix_slot(i)});
    expected.push_back({0xDE000000, 0x090002E8});
    expected.push_back({0xD8380002, 0x40});
  }
  expected.push_back({0xD8380002, 0x40});
  expected.push_back({0xE7000000, 0});
  EXPECT_EQ(commands(), expected);
  EXPECT_EQ(commands().size(), 6u + 4 * 3);
  EXPECT_EQ(data::matrix_slot_count(rdram), 4);

  const FixedMatrix origin(rdram, matrix_slot(0));
  EXPECT_EQ(origin.element(3, 0), kX);
  EXPECT_EQ(origin.element(3, 1), kY);
  EXPECT_EQ(origin.element(3, 2), kZ);
  // Streak 2: a quarter turn about z (x to y), scaled (2, 3, 2), turned by -90 about y
  // (x to z), at (1, 2, 3): its x axis becomes 2 along y, its y axis 3 along -z.
  const FixedMatrix m(rdram, matrix_slot(2));
  EXPECT_NEAR(m.element(0, 0), 0.0f, 1e-3f);
  EXPECT_NEAR(m.element(0, 1), 3.0f, 1e-3f);
  EXPECT_NEAR(m.element(1, 2), -2.0f, 1e-3f);
  EXPECT_NEAR(m.element(2, 0), -2.0f, 1e-3f);
  EXPECT_EQ(m.element(3, 0), 1.0f);
  EXPECT_EQ(m.element(3, 1), 2.0f);
  EXPECT_EQ(m.element(3, 2), 3.0f);
}

}  // namespace
}  // namespace streak_spray_test
}  // namespace game
