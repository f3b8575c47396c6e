// The sixth partner overlay's aim and size against values worked out apart from the
// code: the aim at the chosen target and its tilt, the projected aim point, the power
// levels of each rank at the bounds of their rows, the scale pulled toward the meter's
// size and back to 1, and the battle's best boost count with its display.

#include <cmath>
#include <numbers>

#include "battle_partners/ricochet_aim_and_size.h"
#include "game_data/effects.h"
#include "game_data/turn_effect_counts.h"
#include "partner_fixture.h"

namespace game::battle_testing {
namespace ricochet_aim_and_size_test {
namespace {

// The heading from one point to another in the x-y plane: 0 toward -y, 90 toward +x.
double heading_between(double x0, double y0, double x1, double y1) {
  // The x difference goes first and the y difference is negated, which puts 0 at -y. From (18, 16)
  // to (90, 55) the differences are 72 and 39, giving about 118.4 degrees.
  const double h = std::atan2(x1 - x0, -(y1 - y0)) * 180.0 / std::numbers::pi;
  // atan2 answers between -180 and 180, so a heading toward -x comes out negative: -90 becomes
  // 270.
  return h < 0.0 ? h + 360.0 : h;
}

// Gives the sixth overlay's tests a partner whose blueprint is zeroed guest memory. The power
// level test writes the rank into that blueprint, so the pointer must be set before any test body
// runs.
class RicochetAimTest : public PartnerTest {
 protected:
  void SetUp() override {
    PartnerTest::SetUp();
    load_overlay(6);
    partner = add_actor(actor_id::kPartner);
    const ActorBlueprint b(rdram, alloc(ActorBlueprint::kSize));
    clear(b.address(), ActorBlueprint::kSize);
    partner.blueprint_ptr() = b.address();
  }

  BattleActor partner{nullptr, 0};
};

TEST_F(RicochetAimTest, TheAimHeadsFromAboveThePartnerForTheTargetsAimPoint) {
  // The bytes are signed: 0xF6 is -10 and 0xEC is -20. The first row aims at (90, 55), a heading
  // of about 118.4 and so a tilt of 7.1. The third aims at (-48, 70), a heading of about 230.7 and
  // a tilt of 35.2. Goals below the starting height of 16 head under 90 and get no tilt.
  const struct {
    float tx, ty;
    uint8_t aim_x, aim_y;  // the part's two aim bytes, signed
    bool tilted;
  } cases[] = {{100.0f, 50.0f, 0xF6, 5, true},
               {100.0f, -40.0f, 0xF6, 5, false},
               {-60.0f, 90.0f, 12, 0xEC, true},
               {30.0f, 120.0f, 0, 0, true},
               {30.0f, -50.0f, 0, 0, false}};
  const BattleActor target = add_actor(actor_id::enemy(2), {0, 4});
  // Selected by position: the second part, which was created with index 4.
  const ActorPartRecord part = this->part(target, 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tx);
    partner.position().set(10.0f, 0.0f, -10.0f);
    target.position().set(c.tx, c.ty, 0.0f);
    partner.target_actor() = static_cast<int16_t>(actor_id::enemy(2));
    // The partner names the part by its index, not by its position in the list, so a mix-up of the
    // two would not find the part whose aim bytes are set below.
    partner.target_part() = 4;
    part.extra(0) = c.aim_x;
    part.extra(1) = c.aim_y;
    // A stale tilt, so the untilted rows prove that the native writes 0 and does not merely skip
    // the field.
    partner.rotation().z() = 99.0f;
    EXPECT_EQ(call::battle_partner6_AimAtTarget(rdram, script_with({}), true), kScriptDoneGoOn);
    const ActorMotion m = partner.motion();
    // The aiming point of a plain part: the actor's place, lifted toward the camera.
    const float gx = c.tx + static_cast<float>(static_cast<int8_t>(c.aim_x));
    const float gy = c.ty + static_cast<float>(static_cast<int8_t>(c.aim_y));
    EXPECT_FLOAT_EQ(m.goal().x(), gx);
    EXPECT_FLOAT_EQ(m.goal().y(), gy);
    EXPECT_FLOAT_EQ(m.goal().z(), 10.0f);
    // The start is the partner's place (10, 0, -10) moved by 8 in x and 16 in y; the heading is
    // measured from here, not from the partner's feet.
    EXPECT_FLOAT_EQ(m.position().x(), 18.0f);
    EXPECT_FLOAT_EQ(m.position().y(), 16.0f);
    EXPECT_FLOAT_EQ(m.position().z(), -10.0f);
    const double h = heading_between(18.0, 16.0, gx, gy);
    EXPECT_NEAR(m.heading(), h, 0.1);
    EXPECT_EQ(partner.rotation().z() > 0.0f, c.tilted);
    // The tilt is a quarter of the heading past 90, so the heading's tolerance of 0.1 shrinks to
    // about 0.025 here.
    EXPECT_NEAR(partner.rotation().z(), h > 90.0 ? (h - 90.0) / 4.0 : 0.0, 0.03);
  }
}

TEST_F(RicochetAimTest, TheAimPointIsProjected300UnitsTowardTheSecondPoint) {
  const struct {
    int32_t x0, y0, x1, y1;
  } cases[] = {{0, 0, 2, 5}, {5, -7, 3, -10}, {0, 0, -3, -2}, {-20, 40, -30, 15}, {7, 3, 9, -4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x1);
    const ScriptInstance script = script_with({});
    script.localWords(0) = c.x0;
    script.localWords(1) = c.y0;
    script.localWords(3) = c.x1;
    script.localWords(4) = c.y1;
    EXPECT_EQ(call::battle_partner6_ProjectAimPoint(rdram, script, true), kScriptDoneGoOn);
    // The distance turns the step between the points into a unit direction. From (-20, 40) to
    // (-30, 15) it is about 26.93, so the projected point is (-131.4, -238.5), stored as (-131,
    // -238).
    const double dx = c.x1 - c.x0, dy = c.y1 - c.y0, d = std::hypot(dx, dy);
    // Truncated toward zero: -161.4 gives -161 (the points keep clear of whole numbers, so
    // that the game's table sines agree).
    EXPECT_EQ(script.localWords(3), static_cast<int32_t>(std::trunc(c.x0 + 300.0 * dx / d)));
    EXPECT_EQ(script.localWords(4), static_cast<int32_t>(std::trunc(c.y0 + 300.0 * dy / d)));
    // Only the second point is overwritten; the first must survive the call.
    EXPECT_EQ(script.localWords(0), c.x0);
    EXPECT_EQ(script.localWords(1), c.y0);
  }
}

TEST_F(RicochetAimTest, ThePowerLevelFollowsTheRowOfThePartnersRank) {
  // Each rank has its own row of inclusive upper bounds: rank 0 gives 3 up to 40, 4 up to 75 and 5
  // above. Rank 1 changes at 35, 60 and 80, rank 2 at 20, 30, 60 and 80. The top flag is 1 only in
  // a row's last level, so level 5 sets it for rank 0 but not for rank 1. Ranks past 2 have no row
  // and give 0 for both.
  const struct {
    uint8_t rank;
    int32_t meter, level, top;
  } cases[] = {
      {0, 0, 3, 0},  {0, 40, 3, 0}, {0, 41, 4, 0}, {0, 75, 4, 0}, {0, 76, 5, 1},    {0, 100, 5, 1},
      {1, 35, 3, 0}, {1, 36, 4, 0}, {1, 60, 4, 0}, {1, 61, 5, 0}, {1, 80, 5, 0},    {1, 81, 6, 1},
      {2, -5, 3, 0}, {2, 20, 3, 0}, {2, 21, 4, 0}, {2, 30, 4, 0}, {2, 31, 5, 0},    {2, 60, 5, 0},
      {2, 61, 6, 0}, {2, 80, 6, 0}, {2, 81, 7, 1}, {3, 50, 0, 0}, {255, 100, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "rank " << int{c.rank} << " meter " << c.meter);
    partner.blueprint().level() = c.rank;
    const ScriptInstance script = script_with({});
    script.localWords(0) = c.meter;
    // A leftover the call must replace, even with 0 for a rank without a row.
    script.localWords(15) = 77;
    EXPECT_EQ(call::battle_partner6_PowerFromMeter(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(15), c.level);
    // Word 0 carries the meter in and the top flag out, so the meter is gone after the call.
    EXPECT_EQ(script.localWords(0), c.top);
  }
}

TEST_F(RicochetAimTest, TheMeterPullsTheScaleAThirdOfTheWayTowardItsSize) {
  // The size runs from 1 at an empty meter to 4 at a full one, so 50 gives 2.5. Each axis closes a
  // third of its own gap: from 1.0 it moves to 1.5, and from 3.0 it shrinks to about 2.83.
  const struct {
    int32_t meter;
    float from[3];
    float target;
  } cases[] = {{100, {1.0f, 1.0f, 1.0f}, 4.0f}, {0, {4.0f, 2.5f, 1.0f}, 1.0f}, {50, {1.0f, 3.0f, 0.5f}, 2.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meter);
    partner.scale().set(c.from[0], c.from[1], c.from[2]);
    const ScriptInstance script = script_with({});
    script.localWords(0) = c.meter;
    EXPECT_EQ(call::battle_partner6_ScaleFromMeter(rdram, script, true), kScriptDoneGoOn);
    const float got[3] = {partner.scale().x(), partner.scale().y(), partner.scale().z()};
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_NEAR(got[axis], c.from[axis] + (c.target - c.from[axis]) / 3.0f, 1e-6) << axis;
  }
  // From size 1 at a full meter: 2 after one frame, close to 4 after many.
  partner.scale().set(1.0f, 1.0f, 1.0f);
  const ScriptInstance script = script_with({});
  // Set once for all the calls below, so the native must leave the meter in place. After 41 calls
  // the gap is 3 * (2/3)^41, far below the tolerance.
  script.localWords(0) = 100;
  call::battle_partner6_ScaleFromMeter(rdram, script, true);
  EXPECT_FLOAT_EQ(partner.scale().x(), 2.0f);
  for (int i = 0; i < 40; ++i)
    call::battle_partner6_ScaleFromMeter(rdram, script, false);
  EXPECT_NEAR(partner.scale().y(), 4.0f, 1e-5);
}

TEST_F(RicochetAimTest, TheScaleReturnsToOneOnTheSeventhCall) {
  // The second round restarts with the first-call flag set, so a call count left over from the
  // first round would end it too early.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    double model[3] = {4.0, 2.0, 0.25};
    partner.scale().set(4.0f, 2.0f, 0.25f);
    const ScriptInstance script = script_with({});
    for (int call_number = 1; call_number <= 7; ++call_number) {
      SCOPED_TRACE(call_number);
      const int32_t status = call::battle_partner6_RestoreScaleStep(rdram, script, call_number == 1);
      // Rounded to single precision at every step, as the stored scale is, so the model does not
      // drift from it over the calls.
      for (double& s : model)
        s = static_cast<float>(s + (1.0 - s) / 3.0);
      if (call_number < 7) {
        EXPECT_EQ(status, kScriptBlocked);
        EXPECT_FLOAT_EQ(partner.scale().x(), static_cast<float>(model[0]));
        EXPECT_FLOAT_EQ(partner.scale().y(), static_cast<float>(model[1]));
        EXPECT_FLOAT_EQ(partner.scale().z(), static_cast<float>(model[2]));
      } else {
        // The seventh call sets 1 exactly instead of taking another third: from 4, seven steps
        // alone would still leave about 1.18. The exact comparisons below depend on this.
        EXPECT_EQ(status, kScriptDoneGoOn);
        EXPECT_EQ(partner.scale().x(), 1.0f);
        EXPECT_EQ(partner.scale().y(), 1.0f);
        EXPECT_EQ(partner.scale().z(), 1.0f);
      }
    }
  }
  // The first values from 4: 3, 2.333..., 1.888...
  partner.scale().set(4.0f, 4.0f, 4.0f);
  const ScriptInstance script = script_with({});
  const float expected[] = {3.0f, 2.3333333f, 1.8888889f};
  for (int i = 0; i < 3; ++i) {
    call::battle_partner6_RestoreScaleStep(rdram, script, i == 0);
    EXPECT_FLOAT_EQ(partner.scale().x(), expected[i]);
  }
}

TEST_F(RicochetAimTest, AHigherBoostCountRaisesTheBattlesBestAndItsDisplay) {
  // Only a strictly greater count replaces the best, so 2 against 2 changes nothing, while 0
  // against -1 does. The comparison uses the full count but the store keeps a signed byte: 200
  // beats 2 and is then kept and shown as -56.
  const struct {
    int8_t best;
    int32_t count;
    int8_t best_after;
    uint8_t mark;
    int16_t shown;
    int32_t positive;
  } cases[] = {{2, 3, 3, 1, 3, 1},  {2, 2, 2, 0, -9, 1},  {4, 1, 4, 0, -9, 1},     {0, 0, 0, 0, -9, 0},
               {-1, 0, 0, 1, 0, 0}, {0, -3, 0, 0, -9, 0}, {2, 200, -56, 1, -56, 1}};
  const addr_t display = make_effect(rdram);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    const BattleRecord b = battle();
    b.player_follow_a_turns() = c.best;
    // Cleared for each row, since a raise in an earlier row leaves it at 1.
    b.player_follow_a_mark() = 0;
    b.player_effects_display() = display;
    const TurnEffectCounts shown(rdram, EffectObject(rdram, display).data());
    // A value no row records, so finding it afterwards means the display was not written.
    shown.first() = -9;
    const ScriptInstance script = script_with({});
    script.localWords(0) = c.count;
    script.localWords(15) = 5;
    EXPECT_EQ(call::battle_partner6_RecordHitCount(rdram, script, true), kScriptDoneGoOn);
    // Word 0 tells whether the count is above 0, whether or not it beat the best: 1 against a best
    // of 4 still gives 1.
    EXPECT_EQ(script.localWords(0), c.positive);
    // The count moves here uncut, so 200 stays 200 although the best holds -56.
    EXPECT_EQ(script.localWords(10), c.count);
    EXPECT_EQ(script.localWords(15), 0);
    EXPECT_EQ(b.player_follow_a_turns(), c.best_after);
    EXPECT_EQ(b.player_follow_a_mark(), c.mark);
    EXPECT_EQ(shown.first(), c.shown);
  }
  // Without a display the best count is still kept.
  battle().player_effects_display() = 0;
  battle().player_follow_a_turns() = 0;
  const ScriptInstance script = script_with({});
  script.localWords(0) = 6;
  EXPECT_EQ(call::battle_partner6_RecordHitCount(rdram, script, true), kScriptDoneGoOn);
  EXPECT_EQ(battle().player_follow_a_turns(), 6);
}

}  // namespace
}  // namespace ricochet_aim_and_size_test
}  // namespace game::battle_testing
