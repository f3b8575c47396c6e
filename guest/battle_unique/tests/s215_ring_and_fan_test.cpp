// Battle area s215's pictures of effect 0x5e with the area resident: the ring's spawns and
// its points frame by frame worked from its rule (radius 10 growing 1.5 a frame while 11 or
// more frames are left, the angle step of 15 slowed by the area's double while 31 or more
// are left, 45 frames; the game's sines are good to about 1e-4), and the fan's streaks from scripted random draws.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "area_fixture.h"
#include "battle_unique/s215_effects.h"
#include "calls/battle_unique.h"
#include "data/battle_unique.h"
#include "effect_overlays/bolt.h"
#include "game_data/effects.h"
#include "script_interpreter_testing/bytecode.h"

namespace game {
namespace s215_ring_and_fan_test {
namespace {

using battle_testing::AreaTest;
using battle_testing::calls_to;
using battle_testing::Recorded;
using guest::addr_t;
using testing::FX;

class S215RingAndFan : public AreaTest {
 protected:
  S215RingAndFan() : AreaTest(kS215AreaSection.value) {}
  void SetUp() override {
    AreaTest::SetUp();
    data::b_area_s215_ring_slow_down(rdram) = 0.5;
    data::b_area_s215_orbit_slow_down(rdram) = 0.25;
    const int32_t angles[] = {0, 60, 120, 180, 240, 300};
    for (int32_t i = 0; i < 6; ++i)
      data::b_area_s215_fan_angles(rdram, i) = angles[i];
    data::b_area_s215_fan_height_factor(rdram) = 2.0;
  }
  Effect5eData bolt(int32_t i) {
    return Effect5eData(
        rdram, EffectObject(rdram, battle_testing::kEffects + battle_testing::kEffectStride * static_cast<uint32_t>(i))
                   .data());
  }
};

TEST_F(S215RingAndFan, TheRingSpawnsThreeBoltsDownOntoTheCentre) {
  args({100, -50});
  EXPECT_EQ(call(call::b_area_s215_SpinEffectRing.address, true), kScriptBlocked);
  const std::vector<Recorded> spawns = calls_to(effects::spawn_effect_5e.address);
  ASSERT_EQ(spawns.size(), 3u);
  for (const Recorded& s : spawns) {
    EXPECT_EQ(s.arg(0), 2);
    EXPECT_EQ((std::vector<float>{s.farg(1), s.farg(2), s.farg(3), s.farg(4), s.farg(5), s.farg(6), s.farg(7)}),
              (std::vector<float>{100.0f, 200.0f, -50.0f, 100.0f, 0.0f, -50.0f, 1.0f}));
  }
  const EffectRingEntry entries(rdram, own.work_block());
  EXPECT_EQ((std::vector<float>{entries.at(0).angle(), entries.at(1).angle(), entries.at(2).angle()}),
            (std::vector<float>{0.0f, 120.0f, 240.0f}));
}

// After the first frame: the points at radius 10 (100 + 10 cos a, -50 + 10 sin a), radius
// 11.5, angles 15, 135, 255, the step 15 - 0.5. Over 45 frames the angle before the last
// is 15 + 14.5 + ... + 8 (15 frames) + 7.5 x 29 = 390 and the radius 10 + 1.5 x 35 = 62.5.
TEST_F(S215RingAndFan, TheRingWidensAndSlowsAndEndsAfterFortyFiveFrames) {
  args({100, -50});
  ASSERT_EQ(call(call::b_area_s215_SpinEffectRing.address, true), kScriptBlocked);
  ASSERT_EQ(call(call::b_area_s215_SpinEffectRing.address, false), kScriptBlocked);
  const EffectRingEntry entries(rdram, own.work_block());
  const float want_x[] = {110.0f, 95.0f, 95.0f}, want_z[] = {-50.0f, -50.0f + 8.660254f, -50.0f - 8.660254f};
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(bolt(i).x(), want_x[i], 1e-2f) << i;
    EXPECT_EQ(bolt(i).start(0), bolt(i).x());
    EXPECT_EQ(bolt(i).end(0), bolt(i).x());
    EXPECT_NEAR(bolt(i).z(), want_z[i], 1e-2f) << i;
    EXPECT_EQ(bolt(i).start(2), bolt(i).z());
    EXPECT_EQ(bolt(i).end(2), bolt(i).z());
    EXPECT_EQ(bolt(i).y(), 0.0f) << "the heights stay the effect's";
    EXPECT_EQ(entries.at(i).radius(), 11.5f);
    EXPECT_EQ(entries.at(i).angle(), 15.0f + 120.0f * static_cast<float>(i));
    EXPECT_EQ(entries.at(i).speed(), 14.5f);
    EXPECT_EQ(entries.at(i).frames_left(), 44);
  }
  int32_t later = 1;
  while (call(call::b_area_s215_SpinEffectRing.address, false) == kScriptBlocked)
    ++later;
  EXPECT_EQ(later + 1, 45);
  EXPECT_EQ(entries.at(0).radius(), 62.5f);
  EXPECT_NEAR(bolt(0).x(), 100.0f + 62.5f * std::cos(390.0f * 3.14159265f / 180.0f), 0.05f);
  EXPECT_NEAR(bolt(0).z(), -50.0f + 62.5f * 0.5f, 0.05f);
  EXPECT_TRUE(calls_to(call::free_effect_instance.address).empty()) << "the bolts end by their own life";
}

TEST_F(S215RingAndFan, TheOrbitingTrioSlowsByItsOwnDouble) {
  args({0, 0});
  ASSERT_EQ(later_calls_until_done(call::SpawnOrbitingEffectTrio.address), 45);
  EXPECT_EQ(EffectRingEntry(rdram, own.work_block()).speed(), 15.0f - 15 * 0.25f);
}

// y raised by trunc(size x 36) (status 10: by size x the area's 2.0); each streak at its
// table angle plus the draw less 15, 200 long: (x + 200 sin a, y + 200 cos a).
TEST_F(S215RingAndFan, TheFanSendsSixStreaksAtTheTableAnglesTurnedByTheDraws) {
  struct Case {
    int8_t status;
    int32_t y;
  };
  for (const Case& c : {Case{0, 38}, Case{10, 21}}) {
    battle_testing::recorded().clear();
    battle_testing::stand_ins().next_effect = 0;
    own.status_key() = c.status;
    battle_testing::queued_draws() = {15, 1, 2, 3, 0, 4, 5, 6, 29, 7, 8, 9, 15, 0, 0, 0, 15, 0, 0, 0, 15, 0, 0, 0};
    args({10, 20, 30, FX(0.5)});
    EXPECT_EQ(call(call::b_area_s215_SprayEffectFan.address, true), kScriptDoneGoOn);
    const std::vector<Recorded> spawns = calls_to(effects::spawn_effect_5e.address);
    ASSERT_EQ(spawns.size(), 6u);
    const auto fy = static_cast<float>(c.y);
    // a = 0, 45 and 134 degrees for the first three streaks.
    const float want_end[3][2] = {
        {10.0f, std::trunc(fy + 200.0f)}, {151.0f, std::trunc(fy + 141.42136f)}, {153.0f, std::trunc(fy - 138.93f)}};
    for (int32_t i = 0; i < 3; ++i) {
      const Recorded& s = spawns[static_cast<size_t>(i)];
      EXPECT_EQ(s.arg(0), 1);
      EXPECT_EQ((std::vector<float>{s.farg(1), s.farg(2), s.farg(3), s.farg(4), s.farg(5), s.farg(6), s.farg(7)}),
                (std::vector<float>{10.0f, fy, 30.0f, want_end[i][0], want_end[i][1], 50.0f, 0.5f}))
          << "streak " << i;
      EXPECT_EQ((std::vector<int32_t>{bolt(i).prim_rgb(0), bolt(i).prim_rgb(1), bolt(i).prim_rgb(2)}),
                (std::vector<int32_t>{3 * i + 1, 3 * i + 2, 3 * i + 3}));
    }
    const std::vector<Recorded> draws = calls_to(call::random_number.address);
    ASSERT_EQ(draws.size(), 24u);
    EXPECT_EQ(draws[0].arg(0), 30);
    EXPECT_EQ(draws[1].arg(0), 256);
  }
}

TEST_F(S215RingAndFan, WithoutItsActorNeitherSpawnsNorDraws) {
  script.ownerActorId() = 0x203;
  args({1, 2, 3, FX(1.0)});
  EXPECT_EQ(call(call::b_area_s215_SprayEffectFan.address, true), kScriptDoneGoOn);
  EXPECT_EQ(call(call::b_area_s215_SpinEffectRing.address, true), kScriptDoneGoOn);
  EXPECT_TRUE(battle_testing::recorded().empty());
}

}  // namespace
}  // namespace s215_ring_and_fan_test
}  // namespace game
