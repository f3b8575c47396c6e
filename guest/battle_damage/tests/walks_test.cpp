#include "battle_damage/walks.h"

#include <random>

#include "audio_engine/sfx_player.h"
#include "calls/audio_engine.h"
#include "calls/battle_damage.h"
#include "guest/testing/watched_function.h"
#include "movement_fixture.h"

namespace game::battle_testing {
namespace walks_test {
namespace {

constexpr int32_t kActorId = actor_id::enemy(4);
constexpr int32_t kPartIndex = 2;
constexpr uint32_t kStepA = 0x3A1, kStepB = 0x3A2;

class WalkTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    actor = add_actor(kActorId, {1, kPartIndex});
    moved = part(actor, 1);
  }

  void sounds(ActorSoundSet set, uint32_t a, uint32_t b, int16_t interval) {
    set.sounds(0) = a;
    set.sounds(1) = b;
    set.spacings(0) = static_cast<uint16_t>(interval);
  }

  BattleActor actor{nullptr, 0};
  ActorPartRecord moved{nullptr, 0};
};

// The three walks over many random goals, frame by frame against the model: the ground
// path, the height kept, the number of frames and the end on the goal's x and z.
TEST_F(WalkTest, WalksFollowTheModelOverRandomGoals) {
  enum class Mover { kActor, kAlt, kPart };
  std::mt19937 rng(6912);
  for (int round = 0; round < 80; ++round) {
    for (const Mover mover : {Mover::kActor, Mover::kAlt, Mover::kPart}) {
      const model::RandomMove move = model::random_move(rng);
      const model::Point goal{std::round(move.to.x), std::round(move.to.y), std::round(move.to.z)};
      recorded().clear();
      ScriptInstance script{nullptr, 0};
      Vec3f where = actor.position();
      switch (mover) {
        case Mover::kActor:
          place(actor.position(), move.from);
          place(actor.motion().goal(), goal);
          actor.motion().pace() = static_cast<float>(move.preset_speed);
          script = call_script(call::WalkActorToGoal.address, {kActorId, move.time, 1});
          break;
        case Mover::kAlt:
          place(actor.position(), move.from);
          place(actor.alt_motion().goal(), goal);
          actor.alt_motion().pace() = static_cast<float>(move.preset_speed);
          script = call_script(call::WalkActorAltToGoal.address, {kActorId, move.time});
          break;
        case Mover::kPart:
          where = moved.own_position();
          place(where, move.from);
          moved.motion().pace() = static_cast<float>(move.preset_speed);
          script = call_script(call::WalkPartToGoal.address,
                               {kActorId, kPartIndex, static_cast<int32_t>(goal.x), static_cast<int32_t>(goal.y),
                                static_cast<int32_t>(goal.z), move.time});
          break;
      }
      SCOPED_TRACE(::testing::Message() << "mover " << static_cast<int>(mover) << " round " << round);
      const Run got = run_until_done(script, [&] { return point(where); });
      model::Plan p = model::plan(move.from, goal, move.time, move.preset_speed, mover != Mover::kPart);
      const float heading = mover == Mover::kActor ? actor.motion().heading()
                            : mover == Mover::kAlt ? actor.alt_motion().heading()
                                                   : moved.motion().heading();
      EXPECT_NEAR(heading, p.heading, 0.2);
      p.heading = heading;
      std::vector<model::Point> want = model::walk_path(move.from, goal, p);
      expect_path(got.path, want, p.distance + 100.0, "walk");
      EXPECT_EQ(got.frames_until_next, p.frames + 1);
      EXPECT_EQ(static_cast<float>(where.x()), static_cast<float>(goal.x));
      EXPECT_EQ(static_cast<float>(where.y()), static_cast<float>(move.from.y)) << "the height is kept";
      EXPECT_EQ(static_cast<float>(where.z()), static_cast<float>(goal.z));
      // The actor walk was asked for no dust; the others raise it every frame.
      EXPECT_EQ(calls_to(call::emit_step_dust.address).size(), mover == Mover::kActor ? 0u : got.path.size());
    }
  }
}

// Footsteps by frames (negative interval) or by distance, the first on the first frame,
// the two sounds alternating by the counter's parity, for the actor and for a part.
TEST_F(WalkTest, FootstepsFallByIntervalAndAlternate) {
  struct Case {
    int16_t interval;
    float distance;  // over 10 frames
    std::vector<int> step_frames;
  };
  const Case cases[] = {
      {0, 30.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {-1, 30.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {-4, 30.0f, {1, 5, 9}},
      {10, 40.0f, {1, 4, 7, 10}},
  };
  for (const bool on_part : {false, true}) {
    for (const Case& c : cases) {
      const ActorSoundSet set = on_part ? moved.sounds() : actor.sounds();
      sounds(set, kStepA, kStepB, c.interval);
      actor.footstep_counter() = 6;
      recorded().clear();
      std::vector<int> frames_with_steps;
      int frame = 0;
      actor.position().set(0, 0, 0);
      moved.own_position().set(0, 0, 0);
      actor.motion().goal().set(c.distance, 0, 0);
      const ScriptInstance script =
          on_part ? call_script(call::WalkPartToGoal.address,
                                {kActorId, kPartIndex, static_cast<int32_t>(c.distance), 0, 0, 10})
                  : call_script(call::WalkActorToGoal.address, {kActorId, 10, 0});
      size_t heard = 0;
      while (script.localWords(kAfterCall) == 0 && frame < 20) {
        frames(1);
        ++frame;
        const size_t now = calls_to(call::sound_play_positional.address).size();
        if (now != heard)
          frames_with_steps.push_back(frame);
        heard = now;
      }
      EXPECT_EQ(frames_with_steps, c.step_frames) << "interval " << c.interval << " part " << on_part;
      const auto played = calls_to(call::sound_play_positional.address);
      for (size_t i = 0; i < played.size(); ++i)
        EXPECT_EQ(static_cast<uint32_t>(played[i].arg(0)), i % 2 == 0 ? kStepA : kStepB) << "counter 7 is odd";
      EXPECT_EQ(actor.footstep_counter(), 6 + c.step_frames.size()) << "the actor counts the part's steps too";
      // Dust: mode 0 below speed 4, mode 1 from 4 on.
      for (const Recorded& d : calls_to(call::emit_step_dust.address))
        EXPECT_EQ(d.arg(0), c.distance / 10 < 4.0f ? 0 : 1);
    }
  }
}

// A sound set with only its first sound plays it once when the walk starts, and no
// footsteps, and the walk's end cancels it (through the lookup at the cancel's address,
// where a mod's replacement would sit); a pair with only a second sound plays nothing.
TEST_F(WalkTest, OneWalkingSound) {
  struct Case {
    uint32_t a, b;
    size_t sounds;
  };
  const Case cases[] = {{kStepA, 0, 1}, {0, kStepB, 0}};
  for (const Case& c : cases) {
    sounds(actor.sounds(), c.a, c.b, -1);
    actor.position().set(0, 0, 0);
    actor.motion().goal().set(0, 0, 50);
    recorded().clear();
    guest::testing::watch<&snd_cancel_effect>(call::snd_cancel_effect.address);
    run_until_done(call_script(call::WalkActorToGoal.address, {kActorId, 5, 0}),
                   [&] { return point(actor.position()); });
    const auto played = calls_to(call::sound_play_positional.address);
    ASSERT_EQ(played.size(), c.sounds);
    if (c.sounds == 1) {
      EXPECT_EQ(static_cast<uint32_t>(played[0].arg(0)), kStepA);
    }
    EXPECT_EQ(guest::testing::watched_calls<&snd_cancel_effect>(), static_cast<int>(c.sounds));
  }
}

// No time and a preset speed: the actor walks take at least one frame with the remainder
// spread; the part walk keeps the computed time and the speed as they are.
TEST_F(WalkTest, PresetSpeedWalks) {
  struct Case {
    bool on_part;
    float distance, preset;
    int frames;
    float speed;
  };
  const Case cases[] = {
      {false, 100.0f, 30.0f, 3, 30.0f + 10.0f / 3.0f},
      {true, 100.0f, 30.0f, 3, 30.0f},
      {false, 10.0f, 30.0f, 1, 10.0f},
  };
  for (const Case& c : cases) {
    actor.position().set(0, 5, 0);
    moved.own_position().set(0, 5, 0);
    actor.motion().goal().set(c.distance, 5, 0);
    actor.motion().pace() = c.preset;
    moved.motion().pace() = c.preset;
    const ScriptInstance script = c.on_part
                                      ? call_script(call::WalkPartToGoal.address,
                                                    {kActorId, kPartIndex, static_cast<int32_t>(c.distance), 5, 0, 0})
                                      : call_script(call::WalkActorToGoal.address, {kActorId, 0, 1});
    const Vec3f where = c.on_part ? moved.own_position() : actor.position();
    const Run got = run_until_done(script, [&] { return point(where); });
    EXPECT_EQ(got.frames_until_next, c.frames + 1);
    EXPECT_FLOAT_EQ(c.on_part ? moved.motion().pace() : actor.motion().pace(), c.speed);
    EXPECT_EQ(static_cast<float>(where.x()), c.distance);
  }
  // The part walk with nothing to cover in whole frames ends on its first call, on the goal.
  moved.own_position().set(0, 5, 0);
  moved.motion().pace() = 30.0f;
  const Run got = run_until_done(call_script(call::WalkPartToGoal.address, {kActorId, kPartIndex, 10, 5, 0, 0}),
                                 [&] { return point(moved.own_position()); });
  EXPECT_EQ(got.frames_until_next, 2);
  EXPECT_EQ(static_cast<float>(moved.own_position().x()), 10.0f);
  EXPECT_EQ(static_cast<float>(moved.motion().pace()), 30.0f);
}

}  // namespace
}  // namespace walks_test
}  // namespace game::battle_testing
