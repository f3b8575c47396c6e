#include "battle_damage/part_jumps.h"

#include <random>

#include "calls/battle_damage.h"
#include "movement_fixture.h"

namespace game::battle_testing {
namespace part_jumps_test {
namespace {

constexpr int32_t kActorId = actor_id::enemy(5);
constexpr int32_t kPartIndex = 3;
constexpr uint32_t kPartJumpSound = 0x3B5;

class PartJumpTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    actor = add_actor(kActorId, {kPartIndex});
    moved = part(actor, 0);
    moved.sounds().sounds(4) = kPartJumpSound;
    moved.yaw() = 21.0f;
  }

  BattleActor actor{nullptr, 0};
  ActorPartRecord moved{nullptr, 0};
};

// The part's arc (never held at the goal height) and drop over random goals against the
// model; the actor does not move.
TEST_F(PartJumpTest, ArcsAndDropsFollowTheModelOverRandomGoals) {
  std::mt19937 rng(6913);
  actor.position().set(1, 2, 3);
  for (int round = 0; round < 80; ++round) {
    for (const bool drop : {false, true}) {
      const model::RandomMove move = model::random_move(rng);
      const model::Point goal{std::round(move.to.x), std::round(move.to.y), std::round(move.to.z)};
      place(moved.own_position(), move.from);
      moved.motion().gravity() = static_cast<float>(move.gravity);
      moved.motion().pace() = static_cast<float>(move.preset_speed);
      recorded().clear();
      const int32_t gx = static_cast<int32_t>(goal.x), gy = static_cast<int32_t>(goal.y),
                    gz = static_cast<int32_t>(goal.z);
      const ScriptInstance script =
          drop ? call_script(call::DropPartToGoal.address, {kActorId, kPartIndex, gx, gy, gz, move.time})
               : call_script(call::JumpPartArc.address, {kActorId, kPartIndex, gx, gy, gz, move.time, round % 2});
      SCOPED_TRACE(::testing::Message() << (drop ? "drop" : "arc") << " round " << round);
      const Run got = run_until_done(script, [&] { return point(moved.own_position()); });
      model::Plan p = model::plan(move.from, goal, move.time, move.preset_speed, !drop);
      EXPECT_NEAR(moved.motion().heading(), p.heading, 0.2);
      p.heading = moved.motion().heading();
      const std::vector<model::Point> want =
          drop ? model::drop_path(move.from, goal, p) : model::arc_path(move.from, goal, p, move.gravity, false);
      expect_path(got.path, want, p.distance + 100.0, drop ? "drop" : "arc");
      EXPECT_EQ(got.frames_until_next, p.frames + 1);
      EXPECT_EQ(static_cast<float>(moved.own_position().x()), static_cast<float>(goal.x));
      EXPECT_EQ(static_cast<float>(moved.own_position().y()), static_cast<float>(goal.y));
      EXPECT_EQ(static_cast<float>(moved.own_position().z()), static_cast<float>(goal.z));
      EXPECT_EQ(point(actor.position()).x, 1.0);
      const auto sounds = calls_to(call::sound_play_positional.address);
      ASSERT_EQ(sounds.size(), 1u);
      EXPECT_EQ(static_cast<uint32_t>(sounds[0].arg(0)), kPartJumpSound);
      EXPECT_EQ(calls_to(call::emit_step_dust.address).size(), drop || round % 2 == 1 ? 1u : 0u);
    }
  }
}

// No time and nothing to cover in whole frames: the part arc does not stop at set-up but
// ends on its first call on the goal.
TEST_F(PartJumpTest, ArcWithNoFramesEndsOnTheGoal) {
  moved.own_position().set(0, 0, 0);
  moved.motion().pace() = 50.0f;
  moved.motion().gravity() = 1.0f;
  const Run got = run_until_done(call_script(call::JumpPartArc.address, {kActorId, kPartIndex, 10, 4, 0, 0, 0}),
                                 [&] { return point(moved.own_position()); });
  EXPECT_EQ(got.frames_until_next, 2);
  EXPECT_EQ(static_cast<float>(moved.own_position().x()), 10.0f);
  EXPECT_EQ(static_cast<float>(moved.own_position().y()), 4.0f);
}

// The fall to the ground: from the record's motion, landing on the first frame that ends
// below 0 at height 0 with dust at the part's yaw; the record keeps its negative height.
TEST_F(PartJumpTest, DropToGroundLandsBelowZero) {
  moved.own_position().set(0, 6, 0);
  const PartMotion m = moved.motion();
  m.vertical_velocity() = 1.0f;
  m.gravity() = 1.0f;
  m.pace() = 1.0f;
  m.heading() = 180.0f;
  // Heights 7, 7, 6, 4, 1, -3: the sixth frame lands.
  const Run got = run_until_done(call_script(call::DropPartToGround.address, {kActorId, kPartIndex}),
                                 [&] { return point(moved.own_position()); });
  EXPECT_EQ(got.frames_until_next, 7);
  EXPECT_EQ(static_cast<float>(moved.own_position().y()), 0.0f);
  EXPECT_NEAR(moved.own_position().z(), 6.0, 1e-3);
  EXPECT_LT(m.position().y(), 0.0f);
  const auto dust = calls_to(call::emit_step_dust.address);
  ASSERT_EQ(dust.size(), 1u);
  EXPECT_EQ(dust[0].farg(4), 21.0f);
  EXPECT_TRUE(calls_to(call::sound_play_positional.address).empty());
}

}  // namespace
}  // namespace part_jumps_test
}  // namespace game::battle_testing
