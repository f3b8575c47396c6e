// Battle areas s205's and s207's script functions, called through the lookup by a script
// with the area brought in: points moved along angles, random clear bits, formation
// priorities, motion records, effect spawns with their argument words, the sine scaler,
// all worked out by hand from each function's rule.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

#include "area_fixture.h"
#include "battle_unique/area_records.h"
#include "battle_unique/s205_area.h"
#include "battle_unique/s207_area.h"
#include "calls/battle_unique.h"
#include "data/battle_unique.h"

namespace game::battle_testing {
namespace s205_s207_areas_test {
namespace {

using testing::ADDR;
using testing::FX;
using testing::LW;

// Gives the raw bit pattern of a float, because a recorded call keeps its arguments as plain
// words. An integer argument is converted first, so bits(1) is the pattern of 1.0f, 0x3F800000.
uint32_t bits(float f) { return std::bit_cast<uint32_t>(f); }

class S205Area : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    bring_in(kS205AreaSection.value);
  }
  // Builds the variable reference LW(i) and lets ScriptVar decode it; localWords(i) would give the
  // undecoded word instead of the float.
  float local_float(ScriptInstance script, int32_t i) { return ScriptVar{script, LW(i)}.get_float(); }
};

// The first three arguments refer to locals that hold the point going in and the moved point
// coming out, so they are filled after the script exists and before its first frame. The heading
// is taken 15 degrees back: with b = 105 the turn is 90, its cosine is 0, and the whole distance
// of 10 comes off z.
TEST_F(S205Area, AddOffsetFromAnglesMovesThePointAlongElevationAndHeading) {
  struct Case {
    float x, y, z, a, b, d;
    float want[3];
  };
  // x += d cos a cos(b - 15), y += d sin a, z -= d cos a sin(b - 15).
  const Case cases[] = {
      {0, 0, 0, 0, 15, 10, {10, 0, 0}}, {1, 2, 3, 90, 15, 10, {1, 12, 3}},        {0, 0, 0, 0, 105, 10, {0, 0, -10}},
      {5, 5, 5, 0, 195, 4, {1, 5, 5}},  {-2, 0.5f, 0, 180, 15, 3, {-5, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    const ScriptInstance script =
        call_script(call::AddOffsetFromAngles.address, {LW(0), LW(1), LW(2), FX(c.a), FX(c.b), FX(c.d)});
    ScriptVar{script, LW(0)}.set_float(c.x);
    ScriptVar{script, LW(1)}.set_float(c.y);
    ScriptVar{script, LW(2)}.set_float(c.z);
    frames(1);
    // This word turns 1 once the script gets past the call, so finding it after a single frame
    // shows that the function finished at once.
    EXPECT_EQ(script.localWords(kAfterCall), 1);
    for (int32_t i = 0; i < 3; ++i)
      EXPECT_NEAR(local_float(script, i), c.want[i], 1.0 / 1024) << "a " << c.a << " b " << c.b << " axis " << i;
  }
}

// The order of the two halves matters: the first needs enemy slot 0 empty, and adding the enemy
// fills it for the rest of the test.
TEST_F(S205Area, IndicatorOfEnemyZeroSitsOffItsHome) {
  // With the first slot empty the call finishes and writes nothing (low memory stays as
  // it was).
  guest::store<uint32_t>(rdram, 0x80000154, 0x11223344);
  guest::store<uint32_t>(rdram, 0x80000158, 0x55667788);
  run(call::b_area_s205_SetEnemyIndicatorPos.address, {3, -4});
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x80000154), 0x11223344u);
  EXPECT_EQ(guest::load<uint32_t>(rdram, 0x80000158), 0x55667788u);

  const BattleActor enemy = add_actor(actor_id::enemy(0));
  enemy.home().set(10.5f, 20.0f, -7.9f);
  run(call::b_area_s205_SetEnemyIndicatorPos.address, {3, -4});
  // 13.5, 16.0 and -7.9, each truncated toward zero.
  EXPECT_EQ(enemy.status_point(0), 13);
  EXPECT_EQ(enemy.status_point(1), 16);
  // Home z takes no offset. The -7 from -7.9 tells truncation from rounding down, which would give
  // -8.
  EXPECT_EQ(enemy.status_point(2), -7);
}

// The candidates are the clear bits of the first list in list order; the second list is consulted
// when the first has none left. The draw is an index into those candidates: mask 0x08A leaves
// 0x20, 0x200, 0x1, 0x4 and 0x10, so draw 2 picks 0x1.
TEST_F(S205Area, ClearBitsComeFromTheFirstListThenTheSecondThenNone) {
  struct Case {
    // drawn_from is the bound handed to random_number, one less than the number of candidates
    // because the bound itself can be drawn: eight clear bits give 7, and a draw of 7 picks the
    // last.
    int32_t mask, draw, want, drawn_from;  // drawn_from -1: no draw
  };
  const Case cases[] = {
      {0x000, 3, 0x80, 7},   // 0x2, 0x8, 0x20, 0x80, ...: the fourth
      {0x000, 7, 0x10, 7},   // the last of eight
      {0x08A, 2, 0x1, 4},    // 0x8, 0x80 and 0x2 set: 0x20, 0x200, 0x1, 0x4, 0x10 left
      {0x3FD, 0, 0x2, 0},    // only 0x2 clear in the first list
      {0x2BF, 1, 0x40, 1},   // the first list full: 0x100, 0x40
      {0x2FF, 0, 0x100, 0},  // 0x40 set too: 0x100 alone
      {0x3FF, 0, -1, -1},    // nothing clear
  };
  for (const Case& c : cases) {
    // Calls pile up across cases, so they are dropped here; the count of one draw below depends on
    // it.
    recorded().clear();
    queued_draws() = {c.draw};
    const ScriptInstance script = run(call::b_area_s205_PickRandomClearBit.address, {c.mask, LW(3)});
    EXPECT_EQ(script.localWords(3), c.want) << std::hex << c.mask;
    const std::vector<Recorded> draws = calls_to(call::random_number.address);
    if (c.drawn_from < 0) {
      EXPECT_TRUE(draws.empty()) << std::hex << c.mask;
    } else {
      ASSERT_EQ(draws.size(), 1u) << std::hex << c.mask;
      EXPECT_EQ(draws[0].arg(0), c.drawn_from) << std::hex << c.mask;
    }
  }
}

// The call has no arguments, so the actor is found through the script's owner, which is why it is
// added under kOwner. Ending on 0 after 120 shows that a zero priority overwrites the earlier
// value too.
TEST_F(S205Area, FormationPrioritiesBecomeTheOwnersWholeWords) {
  const BattleActor owner = add_actor(kOwner);
  const FormationEntry first(rdram, data::kS205FormationEntryA), second(rdram, data::kS205FormationEntryB);
  for (const int8_t priority : {int8_t{-3}, int8_t{120}, int8_t{0}}) {
    owner.turn_priority() = priority;
    run(call::b_area_s205_SyncFormationPriority.address, {});
    EXPECT_EQ(first.priority_word(), priority);  // sign-extended: -3 is 0xFFFFFFFD
    EXPECT_EQ(second.priority_word(), priority);
    EXPECT_EQ(second.priority(), priority);
  }
}

// The arguments are the record's index, the start point and the end point. The first draw is
// negated to make the fall and the second has 60 added to make the rise, so the queue order 7, 15
// gives -7 and 75; swapping the draws would change both.
TEST_F(S205Area, MotionRecordIGetsItsPointsAndTwoDraws) {
  queued_draws() = {7, 15};
  run(call::b_area_s205_InitMotionRecord.address, {2, 1, -2, 3, 40, 50, -60});
  const MotionRecord record = MotionRecord(rdram, data::kS205MotionRecords).at(2);
  // Records are 36 bytes apart, so index 2 lies 72 bytes in. The checks below mean nothing if this
  // address is wrong, hence the assert.
  ASSERT_EQ(record.address(), data::kS205MotionRecords + 72);
  EXPECT_EQ(record.start().x(), 1.0f);
  EXPECT_EQ(record.start().y(), -2.0f);
  EXPECT_EQ(record.start().z(), 3.0f);
  EXPECT_EQ(record.fall(), -7.0f);
  EXPECT_EQ(record.rise(), 75.0f);  // 15 + 60
  EXPECT_EQ(record.time(), 0);
  EXPECT_EQ(record.end().x(), 40.0f);
  EXPECT_EQ(record.end().y(), 50.0f);
  EXPECT_EQ(record.end().z(), -60.0f);
  const std::vector<Recorded> draws = calls_to(call::random_number.address);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].arg(0), 20);
  EXPECT_EQ(draws[1].arg(0), 40);
  EXPECT_EQ(MotionRecord(rdram, data::kS205MotionRecords).at(1).end().z(), 0.0f);  // its neighbours untouched
  EXPECT_EQ(MotionRecord(rdram, data::kS205MotionRecords).at(3).start().x(), 0.0f);
}

TEST_F(S205Area, EffectSpawnsPassTheirArgumentsAndKeepTheInstance) {
  stand_in(effects::spawn_effect_6e.address, stand_in_spawn<effects::spawn_effect_6e.address>);
  stand_in(effects::spawn_effect_57.address, stand_in_spawn<effects::spawn_effect_57.address>);
  const ScriptInstance six_e =
      run(call::b_area_s205_SpawnEffect6E.address, {3, FX(1), FX(2), FX(-3), FX(4.5), FX(5), FX(6), 9, LW(1)});
  const std::vector<Recorded> e6 = calls_to(effects::spawn_effect_6e.address);
  ASSERT_EQ(e6.size(), 1u);
  const uint32_t want6[] = {3, bits(1), bits(2), bits(-3), bits(4.5f), bits(5), bits(6), 9};
  for (int32_t i = 0; i < 8; ++i)
    EXPECT_EQ(e6[0].word[i], want6[i]) << i;
  EXPECT_EQ(static_cast<addr_t>(six_e.localWords(1)), kEffects);

  // The whole numbers 1, 2 and -3 reach the effect as floats, while the zero words at both ends
  // come from the function itself.
  const ScriptInstance five_seven = run(call::b_area_s205_SpawnEffect57.address, {1, 2, -3, FX(2)});
  const std::vector<Recorded> e57 = calls_to(effects::spawn_effect_57.address);
  ASSERT_EQ(e57.size(), 1u);
  const uint32_t want57[] = {0, bits(1), bits(2), bits(-3), bits(5), 0};  // scale 2 x 2.5
  for (int32_t i = 0; i < 6; ++i)
    EXPECT_EQ(e57[0].word[i], want57[i]) << i;
  EXPECT_EQ(static_cast<addr_t>(five_seven.localWords(0)), kEffects + kEffectStride);  // local 0, no argument
}

// The result variable is the first argument of the angle function but the last of the easing one.
TEST_F(S205Area, AngleAndEasedValueAreStoredAsFloats) {
  struct Angle {
    float x1, z1, x2, z2, want;
  };
  // Heading 90 faces +x, 180 faces +z, 270 faces -x.
  for (const Angle& a : {Angle{0, 0, 10, 0, 90}, Angle{5, 5, 5, 50, 180}, Angle{0, 0, -3, 0, 270}}) {
    const ScriptInstance script =
        run(call::b_area_s205_GetAngleBetween.address, {LW(4), FX(a.x1), FX(a.z1), FX(a.x2), FX(a.z2)});
    EXPECT_EQ(local_float(script, 4), a.want);
  }
  // Easing 0 is the straight line: halfway from 10 to 110.
  const ScriptInstance lerp = run(call::b_area_s205_UpdateLerp.address, {0, FX(10), FX(110), 5, 10, LW(6)});
  EXPECT_EQ(local_float(lerp, 6), 60.0f);
}

class S207Area : public AreaTest {
 protected:
  void SetUp() override {
    AreaTest::SetUp();
    bring_in(kS207AreaSection.value);
  }
};

// The three copies sit at different addresses and must behave alike, so one set of expected words
// serves them. The fourth word is the last argument plus 20: 0 gives 20 here, and 5 gives 25 in
// the final call.
TEST_F(S207Area, EachCopyOfTheAimedSpawnTurnsEffect5CTowardTheTarget) {
  stand_in(effects::spawn_effect_5c.address, stand_in_spawn<effects::spawn_effect_5c.address>);
  const addr_t copies[] = {call::SpawnEffect5CAimed_80218058.address, call::SpawnEffect5CAimed_80218884.address,
                           call::b_area_s207_SpawnAimedEffect5C.address};
  // Recorded spawns are not cleared between copies, so n is both the index of the copy's spawn and
  // the number of strides to its instance.
  uint32_t n = 0;
  for (const addr_t copy : copies) {
    // From (100, -60) toward (100, 0 + 40): straight along +z, heading 180. The third
    // word changes nothing.
    run(copy, {100, -60, 12345, 100, 0, 0});
    const std::vector<Recorded> spawns = calls_to(effects::spawn_effect_5c.address);
    ASSERT_EQ(spawns.size(), n + 1);
    const uint32_t want[] = {0, bits(90), bits(60), bits(20), bits(2.5f), 40};
    for (int32_t i = 0; i < 6; ++i)
      EXPECT_EQ(spawns[n].word[i], want[i]) << n << " " << i;
    const addr_t instance = kEffects + kEffectStride * n;
    EXPECT_EQ(data_float(instance, 0x38), 180.0f) << n;
    for (const uint32_t offset : {0x18u, 0x1Cu, 0x20u})
      EXPECT_EQ(data_word(instance, offset), 2u) << n;
    for (const uint32_t offset : {0x28u, 0x2Cu, 0x30u})
      EXPECT_EQ(data_word(instance, offset), 80u) << n;
    // Offset 0x24 lies between the two groups of three words and must stay zero, so neither group
    // may run over into it.
    EXPECT_EQ(data_word(instance, 0x24), 0u) << n;
    ++n;
  }
  // From the origin toward (10, 40) with the target at (10, 0, 5): x grows as z does.
  run(copies[0], {0, 0, 0, 10, 0, 5});
  EXPECT_EQ(calls_to(effects::spawn_effect_5c.address).back().farg(3), 25.0f);
  // This is the fourth spawn, so its instance is three strides in. The direction (10, 40) lies
  // about 166 degrees round; the bounds check the quadrant, which a wrong sign on either axis
  // would leave.
  const float heading = data_float(kEffects + kEffectStride * 3, 0x38);
  EXPECT_GT(heading, 90.0f);
  EXPECT_LT(heading, 180.0f);
}

// One local is both the angle read and the product written, so it is set again for each case
// before the frame runs. For 30 degrees and amplitude 2 the result is 0.5 * 2 = 1; the cases at
// 270 and -90 check that the sign is kept.
TEST_F(S207Area, BothSineScalersStoreTheSineTimesTheAmplitude) {
  struct Case {
    float degrees, amplitude, want;
  };
  const Case cases[] = {{90, 10, 10}, {0, 10, 0}, {30, 2, 1}, {270, 4, -4}, {-90, 0.5f, -0.5f}};
  for (const addr_t copy :
       {call::b_area_s207_ScaleBySine_80218258.address, call::b_area_s207_ScaleBySine_802186D8.address}) {
    for (const Case& c : cases) {
      const ScriptInstance script = call_script(copy, {LW(0), FX(c.amplitude)});
      ScriptVar{script, LW(0)}.set_float(c.degrees);
      frames(1);
      const float got = ScriptVar{script, LW(0)}.get_float();
      EXPECT_NEAR(got, c.want, 2.0 / 1024) << c.degrees << " x " << c.amplitude;
    }
  }
}

// The three whole-number coordinates are stored as floats in consecutive words from 0x04. The word
// at 0x34 must stay zero, which shows that the value for 0x38 does not spill into its neighbour.
TEST_F(S207Area, PositionAndParameter38OfAnInstance) {
  const addr_t instance = make_effect(rdram);
  run(call::b_area_s207_SetEffectPosAndData38.address, {ADDR(instance), -1, 2, 300, FX(0.25)});
  EXPECT_EQ(data_float(instance, 0x04), -1.0f);
  EXPECT_EQ(data_float(instance, 0x08), 2.0f);
  EXPECT_EQ(data_float(instance, 0x0C), 300.0f);
  EXPECT_EQ(data_float(instance, 0x38), 0.25f);
  EXPECT_EQ(data_word(instance, 0x34), 0u);
}

}  // namespace
}  // namespace s205_s207_areas_test
}  // namespace game::battle_testing
