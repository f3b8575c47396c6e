// Battle area s215's effect trios, run call by call with the area resident: the frames of
// spawning, running and ending worked from the delays and lives (the trio is over on the
// call after its last instance was freed), the values each frame writes into an
// instance's data worked from the size, rise and fade rules, and the area's own doubles
// written into its image by the test.

#include <gtest/gtest.h>

#include <vector>

#include "area_fixture.h"
#include "battle_unique/s215_effects.h"
#include "calls/battle_unique.h"
#include "data/battle_unique.h"
#include "effect_overlays/afterimage_shape.h"
#include "game_data/effects.h"
#include "script_interpreter_testing/bytecode.h"

namespace game {
namespace s215_effect_trios_test {
namespace {

using battle_testing::AreaTest;
using battle_testing::calls_to;
using battle_testing::Recorded;
using guest::addr_t;
using testing::FX;

class S215EffectTrios : public AreaTest {
 protected:
  S215EffectTrios() : AreaTest(kS215AreaSection.value) {}

  // The first instance's data as a frame left it.
  Effect85Part first_shape() {
    const std::vector<Recorded> spawns = calls_to(effects::spawn_effect_85.address);
    EXPECT_FALSE(spawns.empty());
    return Effect85Part(rdram, EffectObject(rdram, battle_testing::kEffects).data());
  }
  // The later calls (1, 2, ...) at which the spawns and the frees were made.
  struct Timeline {
    std::vector<int32_t> spawns, frees;
    int32_t done_at = -1;
  };
  Timeline run(addr_t function) {
    Timeline t;
    EXPECT_EQ(call(function, true), kScriptBlocked);
    for (int32_t n = 1; n <= 200 && t.done_at < 0; ++n) {
      const size_t spawns = calls_to(effects::spawn_effect_85.address).size();
      const size_t frees = calls_to(call::free_effect_instance.address).size();
      const int32_t result = call(function, false);
      if (calls_to(effects::spawn_effect_85.address).size() != spawns)
        t.spawns.push_back(n);
      if (calls_to(call::free_effect_instance.address).size() != frees)
        t.frees.push_back(n);
      if (result != kScriptBlocked)
        t.done_at = n;
    }
    return t;
  }
};

TEST_F(S215EffectTrios, TheScalingTrioSpawnsTenFramesApartAndEndsTheCallAfterItsLastFree) {
  for (const addr_t function : {kScaleEffectTrioCopies[0].address, kScaleEffectTrioCopies[1].address,
                                kScaleEffectTrioCopies[2].address, call::SpawnScalingEffectTrio.address}) {
    battle_testing::recorded().clear();
    battle_testing::stand_ins().next_effect = 0;
    args({10, 20, 30, FX(1.0), FX(0.5)});
    const Timeline t = run(function);
    EXPECT_EQ(t.spawns, (std::vector<int32_t>{1, 11, 21})) << std::hex << function;
    EXPECT_EQ(t.frees, (std::vector<int32_t>{41, 51, 61}));
    EXPECT_EQ(t.done_at, 62);
    const Recorded spawn = calls_to(effects::spawn_effect_85.address)[0];
    EXPECT_EQ(spawn.arg(0), 0);
    EXPECT_EQ((std::vector<float>{spawn.farg(1), spawn.farg(2), spawn.farg(3), spawn.farg(4)}),
              (std::vector<float>{10.0f, 20.0f, 30.0f, 1.0f}));
    EXPECT_EQ(spawn.arg(5), -1);
    EXPECT_EQ(first_shape().depth_tested(), 0) << "the spawn clears the data's first halfword";
  }
}

// The first instance frame by frame (n = its frames left before the frame): size
// 0.5 + 0.5 n / 40, the turn 9 a frame, the opacity (n / 2 x 0.1 + 0.5) x 255 below 11.
TEST_F(S215EffectTrios, TheScalingTrioShrinksTowardTheEndSizeAndFadesOverItsLastTenFrames) {
  struct Frame {
    int32_t later_call;  // n = 42 - later_call
    float size, turn;
    int32_t opacity;
  };
  const Frame frames[] = {
      {2, 1.0f, 9.0f, 255},       {31, 0.6375f, 270.0f, 255}, {32, 0.625f, 279.0f, 255},
      {33, 0.6125f, 288.0f, 229}, {40, 0.525f, 351.0f, 153},
  };
  args({10, 20, 30, FX(1.0), FX(0.5)});
  ASSERT_EQ(call(kScaleEffectTrioCopies[0].address, true), kScriptBlocked);
  int32_t n = 0;
  for (const Frame& f : frames) {
    while (n < f.later_call) {
      call(kScaleEffectTrioCopies[0].address, false);
      ++n;
    }
    const Effect85Part shape = first_shape();
    EXPECT_FLOAT_EQ(shape.size(), f.size) << "call " << f.later_call;
    EXPECT_FLOAT_EQ(shape.angle(2), f.turn) << "call " << f.later_call;
    EXPECT_EQ(shape.angle(0), 0.0f);
    EXPECT_EQ(shape.core_alpha(), f.opacity) << "call " << f.later_call;
    EXPECT_EQ(shape.outer_alpha(), f.opacity) << "call " << f.later_call;
    EXPECT_EQ((std::vector<float>{shape.x(), shape.y(), shape.z()}), (std::vector<float>{10.0f, 20.0f, 30.0f}));
  }
  call(kScaleEffectTrioCopies[0].address, false);
  EXPECT_FLOAT_EQ(first_shape().size(), 0.525f) << "the frame that frees it writes nothing";
  EXPECT_FLOAT_EQ(EffectTrioEntry(rdram, own.work_block()).size(), 0.5125f);
}

TEST_F(S215EffectTrios, AStartBelowTheEndStillComesDownToTheEndFromAbove) {
  args({0, 0, 0, FX(0.5), FX(1.0)});
  call(kScaleEffectTrioCopies[0].address, true);
  call(kScaleEffectTrioCopies[0].address, false);
  call(kScaleEffectTrioCopies[0].address, false);
  EXPECT_FLOAT_EQ(first_shape().size(), 1.5f) << "1.0 + |0.5 - 1.0| x 40 / 40";
}

// The rising trios' doubles, one block per copy: slot 0 the size factor under status 10,
// then their heights and steps as each kind reads them.
constexpr double kRiseEffectTrioValues[] = {0.5, 2.0, 1.25, 6.0, 5.0, 0.25, 4.0};
constexpr double kSpawnRisingValues[] = {0.5, 90.0, 2.0, 1.25, 6.0, 5.0, 4.0, 0.25};

class S215RisingTrios : public S215EffectTrios {
 protected:
  void SetUp() override {
    S215EffectTrios::SetUp();
    for (const auto& copy : kRiseEffectTrioCopies)
      for (int32_t i = 0; i < 7; ++i)
        guest::GlobalArray<double, 7>{copy.values.constants}(rdram, i) = kRiseEffectTrioValues[i];
    for (const auto& copy : kSpawnRisingEffectTrioCopies)
      for (int32_t i = 0; i < 8; ++i)
        guest::GlobalArray<double, 8>{copy.values.constants}(rdram, i) = kSpawnRisingValues[i];
  }
  // The first instance's height after each of the later calls 2 to 2 + count - 1.
  std::vector<float> heights(addr_t function, int8_t status, int32_t y, int32_t count) {
    battle_testing::recorded().clear();
    battle_testing::stand_ins().next_effect = 0;
    own.status_key() = status;
    args({0, y, 0, FX(2.0)});
    call(function, true);
    call(function, false);
    std::vector<float> out;
    for (int32_t i = 0; i < count; ++i) {
      call(function, false);
      out.push_back(first_shape().y());
    }
    return out;
  }
};

// The rise of each band worked by hand from the bands and the doubles above.
TEST_F(S215RisingTrios, EachKindRisesByTheStepOfItsHeightsBand) {
  struct Case {
    const char* what;
    addr_t function;
    int8_t status;
    int32_t y;
    std::vector<float> want;
  };
  const addr_t rise = kRiseEffectTrioCopies[0].address, spawn_rising = kSpawnRisingEffectTrioCopies[0].address;
  const Case cases[] = {
      {"3 below 40, then 2.0", rise, 0, 37, {40.0f, 42.0f, 44.0f}},
      {"2.0 below 60, then 1.25", rise, 0, 58, {60.0f, 61.25f, 62.5f}},
      {"1.25 below 80, then 1", rise, 0, 79, {80.25f, 81.25f, 82.25f}},
      {"status 10: 6 below 16, 5 below 24, 4 below 32, then 0.25", rise, 10, 14, {20.0f, 25.0f, 29.0f, 33.0f, 33.25f}},
      {"4.5 below 60, then 2.0 below the 90 of the block", spawn_rising, 0, 57, {61.5f, 63.5f}},
      {"2.0 below 90, then 1.25 below 120", spawn_rising, 0, 88, {90.0f, 91.25f}},
      {"1.25 below 120, then 1.5", spawn_rising, 0, 119, {120.25f, 121.75f}},
      {"status 10: 6 below 24, 5 below 36, 4 below 48, then 0.25",
       spawn_rising,
       10,
       22,
       {28.0f, 33.0f, 38.0f, 42.0f, 46.0f, 50.0f, 50.25f}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(heights(c.function, c.status, c.y, static_cast<int32_t>(c.want.size())), c.want) << c.what;
}

TEST_F(S215RisingTrios, StatusTenScalesTheSizeOnceAtTheStart) {
  for (const auto& [status, size] : {std::pair<int8_t, float>{10, 1.0f}, {0, 2.0f}}) {
    heights(kRiseEffectTrioCopies[1].address, status, 0, 3);
    const std::vector<Recorded> spawns = calls_to(effects::spawn_effect_85.address);
    ASSERT_EQ(spawns.size(), 1u);
    EXPECT_EQ(spawns[0].farg(4), size) << int{status};
    EXPECT_EQ(first_shape().size(), size);
    EXPECT_EQ(first_shape().depth_tested(), 0x55) << "the rising trio leaves the first halfword";
  }
}

// Spawned 16 frames apart, 50 frames each, over on the 84th later call; the fade n x 255 /
// 16 below 17 frames left. The trios of the first kind free an instance without writing
// its last frame (n = 2 was written, 31); those of the second write it (n = 1, 15).
TEST_F(S215RisingTrios, TheRisingTriosRunTheirFramesAndDifferInTheLastFrameWritten) {
  struct Case {
    addr_t function;
    int32_t last_opacity;
    float last_turn;
  };
  const Case cases[] = {
      {kRiseEffectTrioCopies[0].address, 31, 882.0f},
      {kRiseEffectTrioCopies[1].address, 31, 882.0f},
      {kSpawnRisingEffectTrioCopies[0].address, 15, 900.0f},
      {kSpawnRisingEffectTrioCopies[1].address, 15, 900.0f},
  };
  for (const Case& c : cases) {
    battle_testing::recorded().clear();
    battle_testing::stand_ins().next_effect = 0;
    own.status_key() = 0;
    args({0, 0, 0, FX(1.0)});
    const Timeline t = run(c.function);
    EXPECT_EQ(t.spawns, (std::vector<int32_t>{1, 17, 33})) << std::hex << c.function;
    EXPECT_EQ(t.frees, (std::vector<int32_t>{51, 67, 83}));
    EXPECT_EQ(t.done_at, 84);
    EXPECT_EQ(first_shape().core_alpha(), c.last_opacity);
    EXPECT_EQ(first_shape().outer_alpha(), c.last_opacity);
    EXPECT_EQ(first_shape().angle(0), 90.0f);
    EXPECT_EQ(first_shape().angle(1), c.last_turn) << "18 a frame";
  }
}

TEST_F(S215EffectTrios, WithoutItsActorATrioEndsAtOnceAndMakesNothing) {
  script.ownerActorId() = 0x203;  // an empty slot
  own.work_block() = 0x1234;
  for (const addr_t function :
       {kScaleEffectTrioCopies[0].address, kRiseEffectTrioCopies[0].address, kSpawnRisingEffectTrioCopies[0].address}) {
    EXPECT_EQ(call(function, true), kScriptDoneGoOn);
    EXPECT_EQ(call(function, false), kScriptDoneGoOn);
  }
  EXPECT_TRUE(battle_testing::recorded().empty());
  EXPECT_EQ(own.work_block(), 0x1234u);
}

}  // namespace
}  // namespace s215_effect_trios_test
}  // namespace game
