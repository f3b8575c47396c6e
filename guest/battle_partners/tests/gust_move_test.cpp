// The seventh partner overlay's gust move: the targets' chances against a model of them
// written apart from the code, the roll that settles one target, the carry off the
// field, and the gust itself frame by frame against a model of its breathing cycle.

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

#include "partner7_fixture.h"

namespace game::battle_testing {
namespace gust_move_test {
namespace {

class GustMoveTest : public Partner7Test {
 protected:
  // Targets in the partner's list at entries 0, 1, ...; the order runs backwards, so that
  // the functions must go through it.
  void set_targets(const std::vector<BattleActor>& targets) {
    // Four targets get the order 3, 2, 1, 0, so code that used a place in the order directly as a
    // list entry would reach the wrong target.
    const int32_t n = static_cast<int32_t>(targets.size());
    partner_actor.target_count() = static_cast<int8_t>(n);
    for (int32_t j = 0; j < n; ++j) {
      target_entry(j, targets[static_cast<size_t>(j)]);
      partner_actor.target_order(j) = static_cast<int8_t>(n - 1 - j);
    }
  }
  // Chances are read by list entry, not by place in the order, so they line up with the vector
  // given to set_targets.
  std::vector<int32_t> table(int32_t n) {
    std::vector<int32_t> out;
    for (int32_t j = 0; j < n; ++j)
      out.push_back(data::partner7_target_chances(rdram, j));
    return out;
  }
  int32_t compute() {
    // The script is made on first use and kept for later calls, so the 200 seeded rounds share
    // one. The -99 below exposes a call that fails to write its result, because a mean is never
    // negative.
    if (!caller)
      caller = script_with({});
    caller.localWords(0) = -99;
    EXPECT_EQ(call::battle_partner7_ComputeTargetChances(rdram, caller, true), kScriptDoneGoOn);
    return caller.localWords(0);
  }

  ScriptInstance caller{nullptr, 0};
};

// The inputs of one target's chance. The tests write status_14 as transparency key 14 and
// part_left_out as part flag 0x20.
struct TargetShape {
  uint8_t chance;
  int8_t hp, max_hp;
  bool status = false, status_14 = false, part_left_out = false;
};

// A target's chance as the move states it, and whether it counts toward the mean.
std::pair<int32_t, bool> model_chance(const TargetShape& t) {
  // A base chance of 0 comes first, so such a target stays out of the divisor even when it is also
  // left out for another reason.
  if (t.chance == 0)
    return {0, false};
  // Integer percent, truncated. The maximum must not be 0 here; the test of a target without
  // maximum HP does not use this model.
  const int32_t health = t.hp * 100 / t.max_hp;
  // Lost health raises the chance in proportion: 40 at 5 of 10 HP gives 40 + 50 * 40 / 100 = 60. A
  // base of 80 at 1 of 10 would give 152 and is held at 100.
  int32_t v = std::min(t.chance + (100 - health) * t.chance / 100, 100);
  // The status multiplies after the first cap, so 60 becomes 90 and a capped 100 becomes 150,
  // which is more than a sure hit but still weighs in the mean.
  if (t.status)
    v = std::min(v * 150 / 100, 150);
  // A target left out gives 0 but is still counted, so it pulls the mean down for the others.
  if (t.status_14 || t.part_left_out)
    v = 0;
  return {v, true};
}

// The first formation gives 40, 60, 90, 100 and 150, two zeros that count and two targets that do
// not: 440 / 7 = 62. Candidates with a chance of their own all receive 62, the one without gets 0
// and the three left out get -1. The second gives (40 + 135) / 2 = 87.
TEST_F(GustMoveTest, EveryCandidateCarriesTheMeanChance) {
  const std::vector<std::vector<TargetShape>> formations = {
      // full health, half, half under a status; nearly beaten, and under a status; no
      // chance; three left out, one of them without a chance
      {{40, 10, 10},
       {40, 5, 10},
       {40, 5, 10, true},
       {80, 1, 10},
       {80, 1, 10, true},
       {0, 3, 10},
       {50, 10, 10, false, true},
       {50, 10, 10, false, false, true},
       {0, 10, 10, false, true}},
      {{40, 20, 20}, {60, 4, 8, true}},
      {{0, 5, 5}, {0, 1, 5}},
      {{30, 7, 9, false, true}},
  };
  for (const auto& shapes : formations) {
    SCOPED_TRACE(shapes.size());
    std::vector<BattleActor> targets;
    int32_t sum = 0, counted = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
      const TargetShape& s = shapes[i];
      const BattleActor e = add_enemy(static_cast<int32_t>(i), s.chance, s.hp, s.max_hp);
      e.status_key() = s.status ? 5 : 0;
      e.transparency_key() = s.status_14 ? 14 : 0;
      e.first_part().flags3() = s.part_left_out ? 0x20u : 0x1u;
      targets.push_back(e);
      const auto [v, counts] = model_chance(s);
      sum += v;
      counted += counts ? 1 : 0;
    }
    set_targets(targets);
    // Both words start nonzero to show that computing the chances also resets the carry count and
    // the gust word for the move to come.
    data::partner7_carry_count(rdram) = 3;
    data::partner7_gust_running(rdram) = 1;
    const int32_t mean = counted > 0 ? sum / counted : 0;
    EXPECT_EQ(compute(), mean);
    std::vector<int32_t> expected;
    // Being left out is asked before the chance, so the ninth target of the first formation, with
    // a base of 0, expects -1 and not 0.
    for (const TargetShape& s : shapes)
      expected.push_back(s.status_14 || s.part_left_out ? -1 : model_chance(s).first != 0 ? mean : 0);
    EXPECT_EQ(table(static_cast<int32_t>(shapes.size())), expected);
    EXPECT_EQ(data::partner7_carry_count(rdram), 0);
    EXPECT_EQ(data::partner7_gust_running(rdram), 0);
  }
}

TEST_F(GustMoveTest, SeededFormationsGetTheModelsChances) {
  // A fixed seed gives the same formations on each run, so a failing round number can be
  // reproduced.
  std::mt19937 random(70226);
  std::vector<BattleActor> enemies;
  for (int32_t i = 0; i < 6; ++i)
    enemies.push_back(add_enemy(i));
  // The six enemies are made once and rewritten each round; only the first n are listed.
  for (int32_t round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    const int32_t n = static_cast<int32_t>(random() % 6) + 1;
    std::vector<TargetShape> shapes;
    std::vector<BattleActor> targets;
    for (int32_t i = 0; i < n; ++i) {
      // The maximum lies between 1 and 99, which keeps the model's division defined, and HP may be
      // anything from 0 up to it.
      const int8_t max_hp = static_cast<int8_t>(random() % 99 + 1);
      TargetShape t{static_cast<uint8_t>(random() % 3 == 0 ? 0 : random() % 256),
                    static_cast<int8_t>(random() % (max_hp + 1)), max_hp};
      t.status = random() % 3 == 0;
      t.status_14 = random() % 5 == 0;
      t.part_left_out = random() % 5 == 0;
      shapes.push_back(t);
      const BattleActor e = enemies[static_cast<size_t>(i)];
      e.blueprint().blow_away_chance() = t.chance;
      e.hp() = t.hp;
      e.max_hp() = t.max_hp;
      // Keys from 3 to 10 all stand for a status that raises the chance, not just the 5 used
      // above.
      e.status_key() = t.status ? static_cast<int8_t>(random() % 8 + 3) : 0;
      // 13 sits next to 14 and must not leave the target out.
      e.transparency_key() = t.status_14 ? 14 : static_cast<int8_t>(random() % 2 == 0 ? 0 : 13);
      // The other flag bits are random, so only 0x20 can be what decides.
      e.first_part().flags3() = (t.part_left_out ? 0x20u : 0u) | (random() & ~0x20u);
      targets.push_back(e);
    }
    set_targets(targets);
    int32_t sum = 0, counted = 0;
    for (const TargetShape& t : shapes) {
      const auto [v, counts] = model_chance(t);
      sum += v;
      counted += counts ? 1 : 0;
    }
    const int32_t mean = counted > 0 ? sum / counted : 0;
    EXPECT_EQ(compute(), mean);
    std::vector<int32_t> expected;
    for (const TargetShape& t : shapes)
      expected.push_back(t.status_14 || t.part_left_out ? -1 : model_chance(t).first != 0 ? mean : 0);
    EXPECT_EQ(table(n), expected);
  }
}

// The second target, at half health, rises from 40 to 60 and under its status to 90; (40 + 90) / 2
// = 65.
TEST_F(GustMoveTest, TwoCandidatesOfFortyAndNinetyBothGetSixtyFive) {
  const BattleActor a = add_enemy(0, 40), b = add_enemy(1, 40, 5, 10);
  b.status_key() = 3;
  set_targets({a, b});
  EXPECT_EQ(compute(), 65);
  EXPECT_EQ(table(2), (std::vector<int32_t>{65, 65}));
}

// The target without a maximum stays out of the divisor too: the mean is 40, where counting it
// would give 20.
TEST_F(GustMoveTest, ATargetWithoutMaximumHpHasNoChanceAndTheOthersKeepTheirs) {
  const BattleActor broken = add_enemy(0, 90, 0, 0), fine = add_enemy(1, 40);
  set_targets({broken, fine});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(compute(), 40);
  // The whole output is compared, so a second warning or a repeated one would fail as well.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[WARN] The gust's target 0x200 has no maximum HP: it gets no chance\n");
  EXPECT_EQ(table(2), (std::vector<int32_t>{0, 40}));
}

// Places 0 to 3 lead to entries 3 to 0. A chance of -1 or 0 is settled without a draw, so the
// random sequence does not advance. A draw of 3 with result 50 hits and returns the actor's id; a
// draw of 22 with result 22 misses. The hit entry becomes -1 and the missed one 0.
TEST_F(GustMoveTest, TheRollSettlesTheTargetAtThePartnersPlaceInTheOrder) {
  const BattleActor a = add_enemy(0), b = add_enemy(1), c = add_enemy(2), d = add_enemy(3);
  set_targets({a, b, c, d});  // order 3, 2, 1, 0
  data::partner7_target_chances(rdram, 3) = -1;
  data::partner7_target_chances(rdram, 2) = 0;
  data::partner7_target_chances(rdram, 1) = 62;
  data::partner7_target_chances(rdram, 0) = 62;
  // The draws are 3 and then 22.
  const struct {
    int8_t place;
    int8_t result;
    int32_t local0, after;
    size_t draws;
  } steps[] = {{0, 50, -1, -1, 0}, {1, 50, 0, 0, 0}, {2, 50, b.id(), -1, 1}, {3, 22, 0, 0, 2}};
  // The draw counts are totals so far, since the recorded list is not emptied between steps.
  for (const auto& s : steps) {
    SCOPED_TRACE(int{s.place});
    partner_actor.target_cursor() = s.place;
    battle().action_result() = s.result;
    const ScriptInstance script = script_with({});
    EXPECT_EQ(call::battle_partner7_RollTargetHit(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(0), s.local0);
    EXPECT_EQ(data::partner7_target_chances(rdram, 3 - s.place), s.after);
    EXPECT_EQ(partner7_random().ranges.size(), s.draws);
  }
  EXPECT_EQ(partner7_random().ranges, (std::vector<int32_t>{99, 99}));
}

TEST_F(GustMoveTest, ACarriedTargetSpinsOffTheRightEdgeAndTheWaitEndsAfterIt) {
  const BattleActor e = add_enemy(4);
  e.position().set(20.0f, 5.0f, -3.0f);
  e.yaw() = 350.0f;
  battle().attack_flags() = 0x1234;
  data::partner7_carry_count(rdram) = 0;
  const ScriptInstance carry = script_with({}), wait = script_with({});
  carry.localWords(kPartner7CarriedLocal) = e.id();
  // With no carry under way the wait ends on its first call.
  EXPECT_EQ(call::battle_partner7_WaitFlagClear(rdram, wait, true), kScriptDoneGoOn);

  // The first call registers the carry, clears the attack flags and sends the event, but does not
  // move the target; movement starts with the second.
  EXPECT_EQ(call::battle_partner7_BlowTargetAwayStep(rdram, carry, true), kScriptBlocked);
  EXPECT_EQ(data::partner7_carry_count(rdram), 1);
  EXPECT_EQ(battle().attack_flags(), 0);
  const auto events = calls_to(call::send_event_to_actor.address);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].word[0], e.address());
  EXPECT_EQ(events[0].arg(1), 22);
  EXPECT_EQ(e.motion().pace(), 5.5f);
  EXPECT_EQ(e.position().x(), 20.0f);

  // The path as the move states it, through the game's sine tables.
  double x = 20.0f, y = 5.0f;
  float yaw = 350.0f;
  int32_t phase = 0, frames = 0, result = kScriptBlocked;
  while (result == kScriptBlocked && frames < 100) {
    // The wait is asked before each carry step because the last step takes the count to 0 and
    // would release it.
    EXPECT_EQ(call::battle_partner7_WaitFlagClear(rdram, wait, false), kScriptBlocked);
    result = call::battle_partner7_BlowTargetAwayStep(rdram, carry, false);
    ++frames;
    // Rounded to float at each step, as a position held in a float would be, so that no difference
    // builds up over the flight.
    x = static_cast<float>(x + 5.5f);
    // The wobble is a sine of a sine: the phase in degrees gives a wave from -1 to 1, which is
    // then scaled to a full turn. Phase 0 gives no wobble, so the first step only rises by 0.5,
    // from 5 to 5.5.
    const float wave = call::sine_radians(rdram, static_cast<float>(phase) * 6.28318f / 360.0f);
    y = static_cast<float>(y + 0.5 + tuning7.wobble * call::sine_radians(rdram, 2.0f * 3.14159f * wave));
    // The phase moves on after it is used and repeats after 60 steps.
    phase = (phase + 6) % 360;
    yaw = std::fmod(yaw + 33.0f, 360.0f);
    SCOPED_TRACE(frames);
    EXPECT_NEAR(e.yaw(), yaw, 1e-3);
    EXPECT_EQ(e.motion().move_time(), phase);
    EXPECT_FLOAT_EQ(e.motion().position().x(), static_cast<float>(x));
    EXPECT_NEAR(e.motion().position().y(), y, 1e-3);
    // On the last step only the motion's own position advances; the displayed one keeps the value
    // of the step before.
    if (result == kScriptBlocked) {
      EXPECT_FLOAT_EQ(e.position().x(), static_cast<float>(x));
      EXPECT_NEAR(e.position().y(), y, 1e-3);
      EXPECT_EQ(e.position().z(), -3.0f);
    }
  }
  EXPECT_EQ(result, kScriptDoneGoOn);
  // Forty steps reach exactly 240, which does not yet end the carry; the forty-first reaches 245.5
  // and does.
  EXPECT_EQ(frames, 41);
  EXPECT_EQ(e.position().x(), 240.0f);  // the last step is not shown
  EXPECT_EQ(data::partner7_carry_count(rdram), 0);
  EXPECT_EQ(call::battle_partner7_WaitFlagClear(rdram, wait, false), kScriptDoneGoOn);
}

// The two carries keep separate motion but share one count, which goes 2, 1, 0. A carry for an
// empty slot must finish without adding to it, or a wait on the count would never end.
TEST_F(GustMoveTest, CarriesCountThemselvesAndOneOfNoActorEndsAtOnce) {
  const BattleActor a = add_enemy(0), b = add_enemy(1);
  a.position().set(200.0f, 0, 0);
  b.position().set(100.0f, 0, 0);
  data::partner7_carry_count(rdram) = 0;
  const ScriptInstance first = script_with({}), second = script_with({}), nobody = script_with({});
  first.localWords(kPartner7CarriedLocal) = a.id();
  second.localWords(kPartner7CarriedLocal) = b.id();
  nobody.localWords(kPartner7CarriedLocal) = actor_id::enemy(9);  // an empty slot
  EXPECT_EQ(call::battle_partner7_BlowTargetAwayStep(rdram, nobody, true), kScriptDoneGoOn);
  EXPECT_EQ(data::partner7_carry_count(rdram), 0);
  call::battle_partner7_BlowTargetAwayStep(rdram, first, true);
  call::battle_partner7_BlowTargetAwayStep(rdram, second, true);
  EXPECT_EQ(data::partner7_carry_count(rdram), 2);
  // Both start at 1 because the call that ends the loop is not counted inside it.
  int32_t first_frames = 1, second_frames = 1;
  while (call::battle_partner7_BlowTargetAwayStep(rdram, first, false) == kScriptBlocked)
    ++first_frames;
  EXPECT_EQ(data::partner7_carry_count(rdram), 1);
  while (call::battle_partner7_BlowTargetAwayStep(rdram, second, false) == kScriptBlocked)
    ++second_frames;
  EXPECT_EQ(data::partner7_carry_count(rdram), 0);
  EXPECT_EQ(first_frames, 8);    // 200 + 5.5 × 8 passes 240
  EXPECT_EQ(second_frames, 26);  // 100 + 5.5 × 26 passes 240
}

// The gust's breathing cycle and what each frame shows, as the game's move runs them.
struct GustModel {
  // The tuning values come from the test. The random sequence must be drawn in the same order and
  // with the same ranges as the move, since the ranges are compared at the end.
  guest::Rdram rdram;
  double decay, slow_streak;
  RandomSequence random;
  // Phase 0 charges, 1 is the turn at the top, 10 releases and 11 is the turn at the bottom. Mode
  // is what the next frame shows: 1 for charging, -1 for release. It starts at -1, so the set-up
  // frame shows a release.
  int32_t force = 0, level = 5000, fill = 0, phase = 0, start = -1, margin = 2000, pace = 0, mode = -1;
  int32_t lean = 0, strength = 0, fill100 = 0;
  bool sound_on = false, charge_flag = false;
  std::vector<int32_t> sounds, anims;
  std::vector<Streak> streaks;

  float sine(float a) const { return call::sine_radians(rdram, a); }
  // The pace falls from 21 at force 0 towards 13 at force 750, so a strong breath gathers more
  // slowly.
  int32_t pace_for(int32_t f) const {
    return static_cast<int32_t>(13.0f + 8.0f * (1.0f - sine(static_cast<float>(f) * 3.14159f * 0.5f / 750.0f)));
  }
  void set_up() {
    pace = pace_for(0);
    // The number is not used, but the draw keeps the sequence in step with the move's.
    random.next(10);
  }
  void charge() {
    mode = 1;
    if (start < 0)
      start = level;
    // The angle runs from a quarter turn at level 0 to a half turn at 5000, so the sine falls from
    // 1 to 0 and the rise grows from one pace to 2.5. With pace 21 at level 5000 that is 52.5.
    const float a = std::min(static_cast<float>(level), 5000.0f) * 3.14159f * 0.5f / 5000.0f + 1.570795f;
    const float inc = static_cast<float>(pace + 1.5 * pace * (1.0 - sine(a)));
    // The rise is added twice a call, truncated each time. The cap of 750 follows only the second.
    force = std::max(0, static_cast<int32_t>(static_cast<float>(force) + inc));
    force = std::min(static_cast<int32_t>(static_cast<float>(force) + inc), 750);
    // The margin is brought down to 1000 before the top is tested, so a charge turns above level
    // 6000 even though a release ends with the margin raised.
    margin = std::min(margin, 1000);
    level += force;
    if (level > margin + 5000) {
      phase = 1;
      level = margin + 5000;
      // At the top the force takes the margin's value, 1000, which is above the charging cap and
      // sets how fast the release falls.
      force = margin;
    }
  }
  void breathe() {
    // The second pass lets the turn at the bottom begin charging in the same frame. The other
    // phases return within the first pass.
    for (int32_t pass = 0; pass < 2; ++pass) {
      if (phase == 0) {
        charge();
      } else if (phase == 1) {
        // No return here: phase 1 runs on into the release below, so the top costs no extra frame
        // and mode 0 is replaced at once.
        mode = 0;
        phase = 10;
      }
      if (phase == 10) {
        mode = -1;
        // Force 1000 takes 1333 a frame: from 6000 to 4667 and then 3334, which is under 4000 and
        // is clamped there. The floor of 200 keeps a weak breath falling.
        level =
            static_cast<int32_t>(static_cast<float>(level) - std::max(static_cast<float>(force + force / 3), 200.0f));
        if (level < 5000 - margin) {
          phase = 11;
          level = 5000 - margin;
          start = -1;
          margin = std::min(margin + 1000, 5000);
        }
        return;
      }
      if (phase != 11)
        return;
      mode = 0;
      phase = 0;
      // Part of the force survives into the next charge, which also fixes the new pace.
      force = static_cast<int32_t>(force - force / decay);
      pace = pace_for(force);
    }
  }
  // Shows the mode and strength the previous frame left, then breathes. Swapping the two would
  // bring sounds, animations and streaks one frame early.
  void frame(uint16_t counter) {
    random.next(1000);
    if (mode == 1) {
      // The sound is started once per charge and its counterpart sent only if it was on, so the
      // release shown at set-up is silent. The animation is set on each frame.
      if (!sound_on)
        sounds.push_back(0x201F);
      sound_on = true;
      charge_flag = true;
      anims.push_back(0x100017);
    } else if (mode == -1) {
      if (sound_on)
        sounds.push_back(0x201E);
      sound_on = false;
      charge_flag = false;
      anims.push_back(0x100016);
    }
    // Strength lies between 0 and 10, so the divisor runs from 7 down to 2 and never reaches 0.
    // Streaks come on every seventh frame at rest and every second at full strength.
    if (counter % (7 - strength / 2) == 0) {
      for (const float z : {50.0f, -50.0f}) {
        // Each streak takes four numbers, for its start height, end height, size and speed.
        // Separate statements keep that order fixed, and the near one is drawn before the far one.
        const int32_t y0 = 176 - random.next(100);
        const int32_t y1 = y0 - (random.next(100) + 100);
        const bool near = z > 0;
        const double size = near ? random.next(1000) / 3000.0 + 0.5 : random.next(1000) / 4000.0 + slow_streak;
        const double speed =
            near ? strength + random.next(1000) / 300.0 + 5.75 : random.next(1000) / 300.0 + 2.75 + strength / 2;
        streaks.push_back({1, -220.0f, static_cast<float>(y0), z, 220.0f, static_cast<float>(y1), z,
                           static_cast<float>(speed), static_cast<float>(size)});
      }
    }
    breathe();
    // Filling happens only while the phase is still 0, so a charge that has just passed the top
    // adds nothing. Force 104 adds 26.
    if (phase == 0)
      fill = std::min(fill + force / 4, 10000);
    // Hundredths of the level: 5000 gives 50 and a heading of 0, while the turns at 6000 and 4000
    // give headings of 15 and -15.
    lean = level / 100;
    strength = std::min(force / 100, 10);
    fill100 = fill / 100;
  }
};

// The end points must match exactly; speed and size come out of floating-point divisions and get a
// small tolerance.
bool same_streak(const Streak& a, const Streak& b) {
  return a.variant == b.variant && a.from_x == b.from_x && a.from_y == b.from_y && a.from_z == b.from_z &&
         a.to_x == b.to_x && a.to_y == b.to_y && a.to_z == b.to_z && std::fabs(a.speed - b.speed) < 1e-5f &&
         std::fabs(a.size - b.size) < 1e-6f;
}

// The move and the model run side by side, with the model stepped after each call that is still
// blocked. The chances are written straight into the table, so the test does not depend on how
// they are computed; the -1 marks a target the gust must not turn.
TEST_F(GustMoveTest, TheGustBreathesAsTheModelDoesAndEndsAfterItsFrames) {
  const BattleActor candidate = add_enemy(0, 40), excluded = add_enemy(1, 40);
  candidate.yaw() = 10.0f;
  excluded.yaw() = 20.0f;
  set_targets({candidate, excluded});
  data::partner7_target_chances(rdram, 0) = 40;
  data::partner7_target_chances(rdram, 1) = -1;
  partner_actor.position().set(-100.0f, 5.0f, -10.0f);
  const ScriptInstance script = script_with({}), flag = script_with({});

  GustModel model{rdram, tuning7.force_decay, tuning7.slow_streak, {}};
  int32_t calls = 0, result = kScriptBlocked;
  size_t sounds_seen = 0;
  while (result == kScriptBlocked && calls < 400) {
    // The step counter decides on which frames streaks appear, so the move and the model are given
    // the same value.
    const uint16_t counter = static_cast<uint16_t>(1000 + calls);
    game_status(rdram).step_counter() = counter;
    // Taken before the model advances, because the call turns its targets by the strength of the
    // frame before: 13 degrees at 0 and 53 at 10.
    const float spin = 13.0f + 4.0f * static_cast<float>(model.strength);
    const float yaw_before = candidate.yaw();
    result = call::battle_partner7_GustAttackStep(rdram, script, calls == 0);
    ++calls;
    SCOPED_TRACE(calls);
    if (calls == 1) {
      model.set_up();
      EXPECT_TRUE(calls_to(call::sound_play_positional.address).empty());  // none on the set-up call
    } else if (result == kScriptBlocked) {
      // Checked only while the move runs, since its last call sets the yaw back to 0.
      EXPECT_NEAR(candidate.yaw(), std::fmod(yaw_before + spin, 360.0f), 1e-3);
    }
    if (result != kScriptBlocked)
      break;
    // The lean is also the previous frame's, so this must stay above model.frame.
    EXPECT_FLOAT_EQ(partner_actor.motion().heading(),
                    calls == 1 ? 0.0f : static_cast<float>(model.lean * 150 / 100 - 75));
    model.frame(counter);
    EXPECT_EQ(breath.force(), model.force);
    EXPECT_EQ(breath.level(), model.level);
    EXPECT_EQ(breath.fill(), model.fill);
    EXPECT_EQ(breath.phase(), model.phase);
    EXPECT_EQ(data::partner7_breath_mode(rdram), model.mode);
    EXPECT_EQ(data::partner7_strength(rdram), model.strength);
    EXPECT_EQ(data::partner7_fill_percent(rdram), model.fill100);
    EXPECT_EQ(partner_actor.motion().jump_kind(), model.charge_flag ? 1 : 0);
    if (calls == 1) {
      EXPECT_EQ(breath.force(), 104);  // two rises of 52.5, truncated each time
      EXPECT_EQ(breath.fill(), 26);
    }
    const auto sounds = calls_to(call::sound_play_positional.address);
    if (sounds.size() != sounds_seen) {
      sounds_seen = sounds.size();
      // A new sound has to come from the partner's own place.
      EXPECT_EQ(sounds.back().farg(2), -100.0f);
      EXPECT_EQ(sounds.back().farg(3), 5.0f);
    }
    ASSERT_EQ(partner7_streaks().size(), model.streaks.size());
    call::battle_partner7_GetResultFlag(rdram, flag, true);
    EXPECT_EQ(flag.localWords(0), 1);
  }
  EXPECT_EQ(result, kScriptDoneGoOn);
  // The set-up call and 165 more are modelled; the call that ends the move shows no frame.
  EXPECT_EQ(calls, 167);
  EXPECT_EQ(arg_of(call::sound_play_positional.address, 0), model.sounds);
  EXPECT_GT(model.sounds.size(), 3u);  // the run turns several times
  EXPECT_EQ(arg_of(call::change_actor_part_anim.address, 2), model.anims);
  for (const Recorded& c : calls_to(call::change_actor_part_anim.address)) {
    EXPECT_EQ(c.arg(0), 0x100);
    EXPECT_EQ(c.arg(1), -1);
  }
  ASSERT_EQ(partner7_streaks().size(), model.streaks.size());
  for (size_t i = 0; i < model.streaks.size(); ++i)
    EXPECT_TRUE(same_streak(partner7_streaks()[i], model.streaks[i])) << i;
  // Equal ranges in equal order prove that the unused draws were made too, not just those that
  // shaped a streak.
  EXPECT_EQ(partner7_random().ranges, model.random.ranges);

  // The end: the candidates face front again, the effect is freed, the gust word is down.
  EXPECT_EQ(candidate.yaw(), 0.0f);
  EXPECT_EQ(excluded.yaw(), 20.0f);
  EXPECT_EQ(arg_of(call::free_effect_instance.address, 0),
            std::vector<int32_t>{static_cast<int32_t>(data::partner7_charge_effect(rdram).get())});
  call::battle_partner7_GetResultFlag(rdram, flag, true);
  EXPECT_EQ(flag.localWords(0), 0);
}

// The effect is made once, out of sight at -1000, and then moved in and out as the mode changes.
TEST_F(GustMoveTest, TheChargeEffectSitsBesideThePartnerWhileItCharges) {
  partner_actor.position().set(-100.0f, 5.0f, -10.0f);
  const ScriptInstance script = script_with({});
  call::battle_partner7_GustAttackStep(rdram, script, true);
  const auto spawned = calls_to(effects::spawn_effect_6e.address);
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0].farg(2), -1000.0f);
  EXPECT_EQ(spawned[0].arg(4), 0);
  EXPECT_EQ(spawned[0].farg(5), -2.0f);
  EXPECT_FLOAT_EQ(spawned[0].farg(6), 0.6f);
  const addr_t data = EffectObject(rdram, data::partner7_charge_effect(rdram)).data();
  const int32_t colours[] = {20, 80, 255, 0, 200, 240, 240};
  // Seven consecutive words from 0x18 are filled at creation.
  for (uint32_t i = 0; i < std::size(colours); ++i)
    EXPECT_EQ(guest::load<int32_t>(rdram, data + 0x18 + 4 * i), colours[i]) << i;
  // The set-up call shows the release it starts in: the effect parked.
  EXPECT_EQ(guest::load<float>(rdram, data + 0x08), -1000.0f);
  // The sign of this value follows the mode: -2 while parked and 2 once the charge is shown on the
  // next call.
  EXPECT_EQ(guest::load<float>(rdram, data + 0x3C), -2.0f);
  // The next call shows the charge: 12 units right of the partner, 15 up, 5 nearer.
  call::battle_partner7_GustAttackStep(rdram, script, false);
  EXPECT_NEAR(guest::load<float>(rdram, data + 0x04), -88.0f, 1e-3);
  EXPECT_NEAR(guest::load<float>(rdram, data + 0x08), 20.0f, 1e-3);
  EXPECT_EQ(guest::load<float>(rdram, data + 0x0C), -5.0f);
  EXPECT_EQ(guest::load<float>(rdram, data + 0x3C), 2.0f);
  EXPECT_FLOAT_EQ(guest::load<float>(rdram, data + 0x4C), 1.0f);  // the fill was below 1 percent
}

// Runs the calls from bytecode in the order they depend on: the chances first, since the roll
// reads them, then the gust, the roll and the carry. The second enemy's base chance of 0 keeps it
// from being hit.
TEST_F(GustMoveTest, AMoveScriptBlowsTheHitTargetAwayAndWaitsForIt) {
  using testing::ADDR;
  using testing::LW;
  const BattleActor a = add_enemy(0, 40), b = add_enemy(1, 0);
  a.position().set(60.0f, 0.0f, 0.0f);
  set_targets({a, b});                // the order is b, a
  partner_actor.target_cursor() = 1;  // a
  battle().action_result() = 100;     // every roll hits
  namespace op = testing::op;
  // The rolled id is copied from word 0 to word 10 for the carry, which runs in a detached block
  // while the script goes on. The one-frame pause lets the carry count itself first; a wait on a
  // count of 0 would end at once. The long pause at the end keeps the script alive while its words
  // are read.
  const testing::Bytecode code = bytecode(0x800)
                                     .op(op::CALL_NATIVE, ADDR(call::battle_partner7_ComputeTargetChances.address))
                                     .op(op::CALL_NATIVE, ADDR(call::battle_partner7_GustAttackStep.address))
                                     .op(op::CALL_NATIVE, ADDR(call::battle_partner7_RollTargetHit.address))
                                     .op(op::WHEN_NOT_EQUAL, LW(0), 0)
                                     .op(op::ASSIGN, LW(10), LW(0))
                                     .op(op::DETACHED_BLOCK)
                                     .op(op::CALL_NATIVE, ADDR(call::battle_partner7_BlowTargetAwayStep.address))
                                     .op(op::DETACHED_BLOCK_END)
                                     .op(op::WHEN_END)
                                     .op(op::PAUSE_FRAMES, 1)
                                     .op(op::CALL_NATIVE, ADDR(call::battle_partner7_WaitFlagClear.address))
                                     .op(op::ASSIGN, LW(kAfterCall), 1)
                                     .op(op::PAUSE_FRAMES, 100000)
                                     .end();
  const ScriptInstance script = start(code);
  int32_t frame = 0;
  // The bound turns a move that never finishes into a failure below instead of an endless loop.
  while (script.localWords(kAfterCall) != 1 && frame < 1000) {
    frames(1);
    ++frame;
  }
  ASSERT_EQ(script.localWords(kAfterCall), 1);
  EXPECT_EQ(script.localWords(0), a.id());
  EXPECT_EQ(data::partner7_target_chances(rdram, 0), -1);  // taken
  EXPECT_EQ(data::partner7_target_chances(rdram, 1), 0);
  const auto events = calls_to(call::send_event_to_actor.address);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].word[0], a.address());
  // 60 + 5.5 × 33 = 241.5, while 32 steps give only 236. The motion's position is read because the
  // last step is not shown on the actor.
  EXPECT_GT(a.motion().position().x(), 240.0f);
  EXPECT_EQ(data::partner7_carry_count(rdram), 0);
  EXPECT_EQ(data::partner7_gust_running(rdram), 0);
  // The gust's 167 steps, then the carry from 60: 33 steps past 240 after the one that
  // starts it.
  EXPECT_EQ(frame, 167 + 1 + 33);
}

// The lookup must succeed before the swap, or the null results after it would prove nothing.
// Finding a function of the first overlay then shows that the new one really was loaded.
TEST_F(GustMoveTest, TheOverlayIsGoneOnceAnotherReplacesIt) {
  EXPECT_NE(recomp::overlays::find_function(call::battle_partner7_GustAttackStep.address), nullptr);
  load_first_overlay();
  for (const addr_t at : {call::battle_partner7_GustAttackStep.address, call::battle_partner7_AimCommandStep.address,
                          call::battle_partner7_WaitFlagClear.address})
    EXPECT_EQ(recomp::overlays::find_function(at), nullptr) << std::hex << at;
  EXPECT_NE(recomp::overlays::find_function(call::battle_partner1_JumpToGoal.address), nullptr);
}

}  // namespace
}  // namespace gust_move_test
}  // namespace game::battle_testing
