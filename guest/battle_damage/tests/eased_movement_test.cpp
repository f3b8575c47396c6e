#include "battle_damage/eased_movement.h"

#include <cmath>
#include <numbers>
#include <random>

#include "calls/battle_damage.h"
#include "movement_fixture.h"

namespace game::battle_testing {
namespace eased_movement_test {
namespace {

constexpr int32_t kActorId = actor_id::enemy(6);
constexpr int32_t kPartIndex = 4;
constexpr double kC[13] = {0, 0, 0, 0, 0, 0, 0, 1.5, 0.9, 0.6, std::numbers::pi, std::numbers::pi / 2, std::numbers::pi / 2};
constexpr double kArcK = 180.0, kAltArcK = 90.0, kPartArcK = 120.0;

// The easing shapes as plain formulas in double precision with the host's trigonometry.
double eased(int kind, double start, double end, int t, int duration) {
  const double w = end - start, tt = t, d = duration, left = duration - t;
  switch (kind) {
    case 0: return start + w * tt / d;
    case 1: case 2: case 3: return start + std::pow(tt / d, kind + 1) * w;
    case 4: case 5: case 6: return end - std::pow(left / d, kind - 2) * w;
    case 7: return end - w * std::cos(4.0 * tt / d * kC[7]) * left * left / (d * d);
    case 8: return end - w * std::cos(4.0 * tt * tt / d * kC[8] / 15.0) * left * left / (d * d);
    case 9: return end - w * std::fabs(left * left * std::cos(4.0 * tt * tt / d * kC[9] / 40.0) / (d * d));
    case 10: return start + 0.5 * (1 - std::cos(tt * kC[10] / d)) * w;
    case 11: return start + std::sin(tt * kC[11] / d) * w;
    case 12: return start + (1 - std::cos(tt * kC[12] / d)) * w;
    default: return 0.0;
  }
}

class EasedMoveTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    const guest::Global<double> constants[] = {data::lerp_battle_c7,  data::lerp_battle_c8,  data::lerp_battle_c9,
                                               data::lerp_battle_c10, data::lerp_battle_c11, data::lerp_battle_c12};
    for (int i = 0; i < 6; ++i)
      constants[i](rdram) = kC[7 + i];
    data::ease_actor_arc_k(rdram) = kArcK;
    data::ease_actor_alt_arc_k(rdram) = kAltArcK;
    data::ease_part_arc_k(rdram) = kPartArcK;
    actor = add_actor(kActorId, {kPartIndex});
    moved = part(actor, 0);
  }

  BattleActor actor{nullptr, 0};
  ActorPartRecord moved{nullptr, 0};
};

// Every easing kind at every frame of a few durations, through the function's guest
// address, against the formulas (within the guest sine table's error); the exact values of the simple kinds; kinds outside.
TEST_F(EasedMoveTest, EasingKindsAgreeWithTheirFormulas) {
  for (int kind = 0; kind < 13; ++kind)
    for (const int duration : {1, 4, 9, 30})
      for (int t = 0; t <= duration; ++t) {
        const float got = call::update_lerp_battle(rdram, kind, -20.0f, 60.0f, t, duration);
        EXPECT_NEAR(got, eased(kind, -20.0, 60.0, t, duration), 0.25) << "kind " << kind << " t " << t << "/" << duration;
      }
  const float linear[] = {0.0f, 2.5f, 5.0f, 7.5f, 10.0f};
  for (int t = 0; t <= 4; ++t)
    EXPECT_EQ(call::update_lerp_battle(rdram, 0, 0.0f, 10.0f, t, 4), linear[t]);
  EXPECT_EQ(call::update_lerp_battle(rdram, 4, 0.0f, 8.0f, 1, 2), 6.0f);
  for (const int kind : {13, -1, 100})
    EXPECT_EQ(call::update_lerp_battle(rdram, kind, 3.0f, 8.0f, 1, 2), 0.0f) << kind;
}

// The three eased moves over many random goals, kinds and arcs, frame by frame: the eased
// path plus the arc, T + 1 calls, the last on the goal and returning 2.
TEST_F(EasedMoveTest, EasedMovesFollowTheModelOverRandomGoals) {
  enum class Mover { kActor, kAlt, kPart };
  std::mt19937 rng(6914);
  for (int round = 0; round < 60; ++round) {
    for (const Mover mover : {Mover::kActor, Mover::kAlt, Mover::kPart}) {
      model::RandomMove move = model::random_move(rng);
      move.to = {std::round(move.to.x), std::round(move.to.y), std::round(move.to.z)};
      const int kind = static_cast<int>(rng() % 13);
      const int height = static_cast<int>(rng() % 60) - 10;
      const int time = 1 + static_cast<int>(rng() % 30);
      Vec3f where = actor.position();
      double k = kArcK;
      ScriptInstance script{nullptr, 0};
      switch (mover) {
        case Mover::kActor:
          place(actor.position(), move.from);
          place(actor.motion().goal(), move.to);
          script = call_script(call::EaseActorToGoal.address, {kActorId, time, height, kind});
          break;
        case Mover::kAlt:
          k = kAltArcK;
          place(actor.position(), move.from);
          place(actor.alt_motion().goal(), move.to);
          script = call_script(call::EaseActorAltToGoal.address, {kActorId, time, height, kind});
          break;
        case Mover::kPart:
          k = kPartArcK;
          where = moved.own_position();
          place(where, move.from);
          script = call_script(call::EasePartToGoal.address,
                               {kActorId, kPartIndex, static_cast<int32_t>(move.to.x), static_cast<int32_t>(move.to.y),
                                static_cast<int32_t>(move.to.z), time, height, kind});
          break;
      }
      SCOPED_TRACE(::testing::Message() << "mover " << static_cast<int>(mover) << " kind " << kind << " round " << round);
      const Run got = run_until_done(script, [&] { return point(where); });
      const double whole = std::hypot(move.to.x - move.from.x, move.to.y - move.from.y, move.to.z - move.from.z);
      std::vector<model::Point> want;
      for (int n = 0; n < time; ++n) {
        model::Point at{eased(kind, move.from.x, move.to.x, n, time), eased(kind, move.from.y, move.to.y, n, time),
                        eased(kind, move.from.z, move.to.z, n, time)};
        double left = std::hypot(move.to.x - at.x, move.to.y - at.y, move.to.z - at.z);
        if (left == 0)
          left = 1;
        at.y += height * std::sin((1 - left / whole) * k * std::numbers::pi / 180.0);
        want.push_back(at);
      }
      expect_path(got.path, want, whole + 150.0, "ease");
      EXPECT_EQ(got.frames_until_next, time + 1) << "2 on the call after the last eased frame";
      EXPECT_EQ(static_cast<float>(where.x()), static_cast<float>(move.to.x));
      EXPECT_EQ(static_cast<float>(where.y()), static_cast<float>(move.to.y));
      EXPECT_EQ(static_cast<float>(where.z()), static_cast<float>(move.to.z));
    }
  }
}

// The ground stop (kind + 100): on the frame whose eased height falls below 0 the goal
// becomes that frame's ground point and the move ends in the same call.
TEST_F(EasedMoveTest, GroundStopEndsWhereThePathCrossesZero) {
  actor.position().set(0, 30, 0);
  actor.motion().goal().set(80, -50, 0);
  const Run got =
      run_until_done(call_script(call::EaseActorToGoal.address, {kActorId, 8, 0, 100}), [&] { return point(actor.position()); });
  // Linear heights 30, 20, 10, 0, -10: the fifth call ends.
  EXPECT_EQ(got.frames_until_next, 5);
  EXPECT_EQ(static_cast<float>(actor.position().y()), 0.0f);
  EXPECT_FLOAT_EQ(actor.position().x(), 40.0f);
  EXPECT_EQ(actor.motion().stop_at_ground(), 1u);
}

// No time: the frames from the distance over the speed in the record, none at all ending
// at once before any sound or move.
TEST_F(EasedMoveTest, PresetSpeedAndNoFrames) {
  actor.sounds().sounds(2) = 0x77;
  actor.position().set(0, 0, 0);
  actor.motion().goal().set(12, 0, 0);
  actor.motion().pace() = 5.0f;
  run_until_done(call_script(call::EaseActorToGoal.address, {kActorId, 0, 0, 0}), [&] { return point(actor.position()); });
  EXPECT_EQ(actor.motion().move_time(), 2);
  recorded().clear();
  actor.position().set(0, 0, 0);
  actor.motion().pace() = 50.0f;
  const ScriptInstance script = call_script(call::EaseActorToGoal.address, {kActorId, 0, 0, 0});
  frames(1);
  EXPECT_EQ(script.localWords(kAfterCall), 1);
  EXPECT_EQ(static_cast<float>(actor.position().x()), 0.0f);
  EXPECT_TRUE(calls_to(call::sound_play_positional.address).empty());
}

// Steps of a two-sound set: timed by a negative interval from the first frame, the first
// sound on odd counts; a set with one sound plays it once at the start.
TEST_F(EasedMoveTest, StepsAndLastingSound) {
  actor.sounds().sounds(2) = 0x51;
  actor.sounds().sounds(3) = 0x52;
  actor.sounds().spacings(1) = static_cast<uint16_t>(-10);
  actor.footstep_counter() = 0;
  actor.position().set(0, 0, 0);
  actor.motion().goal().set(0, 0, 100);
  std::vector<int> frames_heard;
  const ScriptInstance script = call_script(call::EaseActorToGoal.address, {kActorId, 25, 0, 0});
  for (int f = 1; f <= 26; ++f) {
    const size_t before = recorded().size();
    frames(1);
    if (recorded().size() != before)
      frames_heard.push_back(f);
  }
  EXPECT_EQ(script.localWords(kAfterCall), 1);
  EXPECT_EQ(frames_heard, (std::vector<int>{1, 11, 21}));
  const auto played = calls_to(call::sound_play_positional.address);
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].arg(0), 0x51);
  EXPECT_EQ(played[1].arg(0), 0x52);
  EXPECT_EQ(played[2].arg(0), 0x51);

  actor.sounds().sounds(3) = 0;
  recorded().clear();
  actor.position().set(0, 0, 0);
  run_until_done(call_script(call::EaseActorToGoal.address, {kActorId, 6, 0, 0}), [&] { return point(actor.position()); });
  ASSERT_EQ(calls_to(call::sound_play_positional.address).size(), 1u);
  EXPECT_EQ(calls_to(call::sound_play_positional.address)[0].arg(0), 0x51);
}

// A mover already on its goal: the arc uses a distance of 1 both ways and stays flat.
TEST_F(EasedMoveTest, AMoverOnItsGoal) {
  actor.position().set(5, 5, 5);
  actor.motion().goal().set(5, 5, 5);
  const Run got = run_until_done(call_script(call::EaseActorToGoal.address, {kActorId, 3, 40, 0}),
                                 [&] { return point(actor.position()); });
  EXPECT_EQ(got.frames_until_next, 4);
  for (const model::Point& p : got.path)
    EXPECT_NEAR(p.y, 5.0, 1e-4);
  EXPECT_EQ(static_cast<float>(actor.motion().distance()), 1.0f);
}

}  // namespace
}  // namespace eased_movement_test
}  // namespace game::battle_testing
