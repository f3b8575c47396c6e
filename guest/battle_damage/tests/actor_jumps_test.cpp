#include "battle_damage/actor_jumps.h"

#include <random>

#include "calls/battle_damage.h"
#include "movement_fixture.h"

namespace game::battle_testing {
namespace actor_jumps_test {
namespace {

using testing::LW;

constexpr int32_t kActorId = actor_id::enemy(2);
constexpr uint32_t kJumpSound = 0x2F1;
constexpr int32_t kRise = 0x10101, kFall = 0x10102, kLand = 0x10103;

class ActorJumpTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    actor = add_actor(kActorId);
    actor.sounds().sounds(4) = kJumpSound;
    actor.yaw() = 33.0f;
    const ActorMotion m = actor.motion();
    m.rise_anim() = kRise;
    m.fall_anim() = kFall;
    m.land_anim() = kLand;
    m.jump_part_index() = 1;
  }

  void prepare(const model::RandomMove& move) {
    place(actor.position(), move.from);
    place(actor.motion().goal(), move.to);
    place(actor.alt_motion().goal(), move.to);
    actor.motion().gravity() = static_cast<float>(move.gravity);
    actor.motion().pace() = static_cast<float>(move.preset_speed);
    actor.alt_motion().gravity() = static_cast<float>(move.gravity);
    actor.alt_motion().pace() = static_cast<float>(move.preset_speed);
  }

  Run run(ScriptInstance script) {
    return run_until_done(script, [this] { return point(actor.position()); });
  }

  BattleActor actor{nullptr, 0};
};

// Every jump and drop over many random goals, frame by frame against the model: the path,
// the number of frames, the landing on the goal, the jump sound and the dust.
TEST_F(ActorJumpTest, JumpsAndDropsFollowTheModelOverRandomGoals) {
  enum class Shape { kArc, kAltArc, kMirrored, kDrop };
  struct Command {
    Shape shape;
    addr_t native;
    const char* name;
  };
  const Command commands[] = {
      {Shape::kArc, call::JumpActorArc.address, "JumpActorArc"},
      {Shape::kAltArc, call::JumpActorAltArc.address, "JumpActorAltArc"},
      {Shape::kMirrored, call::JumpActorMirroredArc.address, "JumpActorMirroredArc"},
      {Shape::kDrop, call::DropActorToGoal.address, "DropActorToGoal"},
  };
  std::mt19937 rng(6911);
  for (int round = 0; round < 60; ++round) {
    for (const Command& c : commands) {
      const model::RandomMove move = model::random_move(rng);
      prepare(move);
      recorded().clear();
      model::Plan p = model::plan(move.from, move.to, move.time, move.preset_speed, c.shape != Shape::kDrop);
      const ScriptInstance script =
          c.shape == Shape::kArc     ? call_script(c.native, {kActorId, move.time, 0, 1, 0})
          : c.shape == Shape::kAltArc ? call_script(c.native, {kActorId, move.time, 0, 1})
                                      : call_script(c.native, {kActorId, move.time});
      SCOPED_TRACE(::testing::Message() << c.name << " round " << round << " frames " << p.frames);
      const Run got = run(script);
      // The heading agrees with the model's within the guest trigonometry's error; the
      // path is then followed along the heading the command chose.
      const float heading = c.shape == Shape::kAltArc ? actor.alt_motion().heading() : actor.motion().heading();
      EXPECT_NEAR(heading, p.heading, 0.2);
      p.heading = heading;
      std::vector<model::Point> want;
      switch (c.shape) {
        case Shape::kArc:
        case Shape::kAltArc:
          want = model::arc_path(move.from, move.to, p, move.gravity, true);
          break;
        case Shape::kMirrored: {
          // Over the ground as any timed move; the height climbs by the other sign.
          want = model::walk_path(move.from, move.to, p);
          double vv = (move.from.y - move.to.y) / p.frames + p.frames * move.gravity / 2;
          double y = move.from.y;
          for (model::Point& at : want) {
            y -= vv;
            vv -= move.gravity;
            if (vv > 0 && y > move.to.y)
              y = move.to.y;
            at.y = y;
          }
          want.back() = move.to;
          break;
        }
        case Shape::kDrop:
          want = model::drop_path(move.from, move.to, p);
          break;
      }
      expect_path(got.path, want, p.distance + 100.0, c.name);
      EXPECT_EQ(got.frames_until_next, p.frames + 1) << "done (1) after the last frame";
      EXPECT_EQ(point(actor.position()).x, static_cast<float>(move.to.x));
      EXPECT_EQ(static_cast<float>(actor.position().y()), static_cast<float>(move.to.y));
      EXPECT_EQ(static_cast<float>(actor.position().z()), static_cast<float>(move.to.z));
      const auto sounds = calls_to(call::sound_play_positional.address);
      if (c.shape == Shape::kAltArc) {
        EXPECT_TRUE(sounds.empty());
      } else {
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].arg(0), static_cast<int32_t>(kJumpSound));
        EXPECT_EQ(sounds[0].arg(1), 0);
      }
      const auto dust = calls_to(call::emit_step_dust.address);
      ASSERT_EQ(dust.size(), 1u);
      EXPECT_EQ(dust[0].arg(0), 2);
      EXPECT_FLOAT_EQ(dust[0].farg(1), static_cast<float>(move.to.x));
      EXPECT_FLOAT_EQ(dust[0].farg(3), static_cast<float>(move.to.z));
      EXPECT_TRUE(calls_to(call::change_actor_part_anim.address).empty());
    }
  }
}

// The set-ups' numbers, read from the record after the first call.
TEST_F(ActorJumpTest, SetUpsGiveTheSpeedTimeAndForces) {
  struct Case {
    addr_t native;
    float distance, dy, gravity, preset_speed;
    int32_t time;
    int16_t want_time;
    float want_speed, want_vv, want_gravity;
  };
  const Case cases[] = {
      // Arc: 100 over 10 frames at the start height under gravity 1.
      {call::JumpActorArc.address, 100, 0, 1.0f, 0, 10, 10, 10.0f, 5.0f, 1.0f},
      // Arc: no time, speed 30 over 100: three frames, the remainder spread.
      {call::JumpActorArc.address, 100, 0, 1.0f, 30, 0, 3, 30.0f + 10.0f / 3.0f, 1.5f, 1.0f},
      // Drop: 50 down in 10 frames from rest.
      {call::DropActorToGoal.address, 0, -50, 0.0f, 0, 10, 10, 0.0f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    actor.position().set(0, 60, 0);
    actor.motion().goal().set(c.distance, 60 + c.dy, 0);
    actor.motion().gravity() = c.gravity;
    actor.motion().pace() = c.preset_speed;
    const ScriptInstance script = call_script(c.native, {kActorId, c.time, 0, 0, 1});
    frames(1);
    const ActorMotion m = actor.motion();
    // One frame ran and counted down; the record holds the rest.
    EXPECT_EQ(m.move_time(), c.want_time - 1);
    EXPECT_FLOAT_EQ(m.pace(), c.want_speed);
    EXPECT_FLOAT_EQ(m.gravity(), c.want_gravity);
    EXPECT_FLOAT_EQ(m.vertical_velocity(), c.want_vv - c.want_gravity) << "after one frame";
    EXPECT_FLOAT_EQ(m.heading(), c.distance > 0 ? 90.0f : m.heading());
    EXPECT_EQ(script.localWords(kAfterCall), 0);
  }
}

// Nothing to cover in no time: the jumps end at once with 2, moving nothing; a negative
// time ends after its first frame, on the goal.
TEST_F(ActorJumpTest, ZeroAndNegativeTimes) {
  const addr_t jumps[] = {call::JumpActorArc.address, call::JumpActorAltArc.address,
                          call::JumpActorMirroredArc.address, call::JumpActorReboundArc.address};
  for (const addr_t native : jumps) {
    actor.position().set(5, 7, 9);
    actor.motion().goal().set(10, 7, 9);
    actor.alt_motion().goal().set(10, 7, 9);
    actor.motion().pace() = 30.0f;
    actor.alt_motion().pace() = 30.0f;
    actor.motion().vertical_velocity() = 4.0f;
    recorded().clear();
    const ScriptInstance script = call_script(native, {kActorId, 0, 0, 0, 0});
    frames(1);
    EXPECT_EQ(script.localWords(kAfterCall), 1) << "2 at once";
    EXPECT_EQ(point(actor.position()).x, 5.0);
    EXPECT_EQ(static_cast<float>(actor.motion().pace()), 30.0f);
    EXPECT_EQ(static_cast<float>(actor.motion().vertical_velocity()), 4.0f);
    EXPECT_TRUE(recorded().empty());
  }
  actor.position().set(0, 0, 0);
  actor.motion().goal().set(40, 10, 0);
  const ScriptInstance script = call_script(call::JumpActorArc.address, {kActorId, -3, 1, 0, 1});
  frames(2);
  EXPECT_EQ(script.localWords(kAfterCall), 1);
  EXPECT_EQ(static_cast<float>(actor.position().x()), 40.0f);
  EXPECT_EQ(static_cast<float>(actor.position().y()), 10.0f);
}

// The animate flag: the rise at the start, the fall on every descending frame, the landing
// at the end, all on the record's part; the silent flag and a missing jump sound.
TEST_F(ActorJumpTest, AnimationsAndSoundsOfTheArc) {
  struct Case {
    int32_t animate, silent;
    uint32_t jump_sound;
    size_t sounds;
  };
  const Case cases[] = {{1, 0, kJumpSound, 1}, {0, 0, kJumpSound, 1}, {1, 1, kJumpSound, 0}, {1, 0, 0, 0}};
  for (const Case& c : cases) {
    actor.sounds().sounds(4) = c.jump_sound;
    actor.position().set(0, 0, 0);
    actor.motion().goal().set(0, 0, -60);
    actor.motion().gravity() = 1.0f;
    recorded().clear();
    const ScriptInstance script = call_script(call::JumpActorArc.address, {kActorId, 8, c.animate, 0, c.silent});
    run(script);
    EXPECT_EQ(calls_to(call::sound_play_positional.address).size(), c.sounds);
    EXPECT_TRUE(calls_to(call::emit_step_dust.address).empty()) << "no dust asked";
    const auto anims = calls_to(call::change_actor_part_anim.address);
    if (c.animate == 0) {
      EXPECT_TRUE(anims.empty());
      continue;
    }
    // vv starts at 4 under gravity 1: after frames 1..8 it is 3, 2, 1, 0, -1, -2, -3, -4.
    std::vector<int32_t> want{kRise, kFall, kFall, kFall, kFall, kLand};
    ASSERT_EQ(anims.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
      EXPECT_EQ(anims[i].arg(0), kActorId);
      EXPECT_EQ(anims[i].arg(1), 1);
      EXPECT_EQ(anims[i].arg(2), want[i]);
    }
  }
}

// An arc that would pass below the goal height is held there while it goes on over the
// ground; the alternate record leaves the first untouched.
TEST_F(ActorJumpTest, HeldAtTheGoalHeightAndTheAlternateRecordApart) {
  actor.position().set(0, 50, 0);
  actor.motion().goal().set(100, 50, 0);
  actor.motion().gravity() = 4.0f;
  const Run got = run(call_script(call::JumpActorArc.address, {kActorId, 10, 0, 0, 0}));
  for (const model::Point& p : got.path)
    EXPECT_GE(p.y, 50.0);
  ASSERT_EQ(got.path.size(), 10u);
  EXPECT_NEAR(got.path[8].x, 90.0, 0.05);
  EXPECT_EQ(got.path[9].x, 100.0);

  actor.position().set(0, 0, 0);
  actor.alt_motion().goal().set(30, 0, 0);
  actor.alt_motion().gravity() = 1.0f;
  const std::vector<uint8_t> before(rdram + (actor.motion().address() & 0x1FFFFFFF),
                                    rdram + (actor.motion().address() & 0x1FFFFFFF) + ActorMotion::kSize);
  run(call_script(call::JumpActorAltArc.address, {kActorId, 6, 77, 0}));
  const std::vector<uint8_t> after(rdram + (actor.motion().address() & 0x1FFFFFFF),
                                   rdram + (actor.motion().address() & 0x1FFFFFFF) + ActorMotion::kSize);
  EXPECT_EQ(before, after);
  EXPECT_EQ(static_cast<float>(actor.position().x()), 30.0f);
  EXPECT_TRUE(calls_to(call::emit_step_dust.address).empty());
}

// The rebound: down past the goal height, gravity turned round and the speed divided, back
// up to the goal height (returning 0 on that frame) and 2 on the next call.
TEST_F(ActorJumpTest, ReboundArcTurnsBackAtTheGoalHeight) {
  actor.position().set(0, 20, 0);
  actor.motion().goal().set(60, 20, 0);
  actor.motion().gravity() = 2.0f;
  const ScriptInstance script = call_script(call::JumpActorReboundArc.address, {kActorId, 6, testing::FX(2.0)});
  // Host model of the same rules.
  double y = 20, vv = 0 / 6.0 + 6 * 2.0 / 2, g = 2.0;
  int state = 1, calls = 0;
  std::vector<double> want;
  while (state != 3) {
    y += vv;
    vv -= g;
    if (state == 1 && vv < 0 && 20 > y) {
      g = -g;
      vv /= 2.0;
      state = 2;
    } else if (state == 2 && vv > 0 && y > 20) {
      y = 20;
      state = 3;
    }
    want.push_back(y);
    ++calls;
  }
  const Run got = run(script);
  ASSERT_EQ(got.path.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got.path[i].y, want[i], 1e-4) << i;
  EXPECT_EQ(got.frames_until_next, calls + 1) << "2 on the call after regaining the height";
  EXPECT_EQ(static_cast<float>(actor.motion().gravity()), -2.0f);
  EXPECT_FLOAT_EQ(actor.motion().command_value(), 2.0f);
  EXPECT_TRUE(calls_to(call::emit_step_dust.address).empty());
}

// A drop to the ground goes on from the record's motion and lands on the first frame that
// ends below 0, even the set-up call; the record keeps its own negative height.
TEST_F(ActorJumpTest, DropToGroundLandsBelowZero) {
  struct Case {
    float y, vv, gravity;
    int frames;
  };
  const Case cases[] = {{0.5f, -1.0f, 0.0f, 1}, {10.0f, 2.0f, 1.0f, 8}, {3.0f, 0.0f, 1.0f, 4}};
  for (const Case& c : cases) {
    actor.position().set(4, c.y, 0);
    const ActorMotion m = actor.motion();
    m.vertical_velocity() = c.vv;
    m.gravity() = c.gravity;
    m.pace() = 2.0f;
    m.heading() = 90.0f;
    recorded().clear();
    const Run got = run(call_script(call::DropActorToGround.address, {kActorId}));
    EXPECT_EQ(got.frames_until_next, c.frames + 1) << c.y;
    EXPECT_EQ(static_cast<float>(actor.position().y()), 0.0f);
    EXPECT_LT(m.position().y(), 0.0f);
    EXPECT_NEAR(actor.position().x(), 4 + 2.0 * c.frames, 1e-3);
    const auto dust = calls_to(call::emit_step_dust.address);
    ASSERT_EQ(dust.size(), 1u);
    EXPECT_EQ(dust[0].farg(2), 0.0f);
    EXPECT_EQ(dust[0].farg(4), 33.0f) << "the actor's yaw";
  }
}

// An id that names no actor ends the command at once without touching memory.
TEST_F(ActorJumpTest, AnIdWithoutAnActorEndsAtOnce) {
  const addr_t natives[] = {call::JumpActorArc.address, call::DropActorToGround.address,
                            call::DropActorToGoal.address};
  for (const addr_t native : natives) {
    const ScriptInstance script = call_script(native, {actor_id::enemy(9), 5, 0, 0, 0});
    frames(1);
    EXPECT_EQ(script.localWords(kAfterCall), 1);
  }
}

}  // namespace
}  // namespace actor_jumps_test
}  // namespace game::battle_testing
