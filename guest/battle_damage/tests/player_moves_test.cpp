#include "battle_damage/player_moves.h"

#include <cmath>
#include <numbers>
#include <random>

#include "calls/battle_damage.h"
#include "movement_fixture.h"

namespace game::battle_testing {
namespace player_moves_test {
namespace {

using testing::LW;

constexpr int32_t kRise = 0x10004, kFall = 0x10005;

class PlayerMoveTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    player = add_actor(actor_id::kPlayer);
    player.yaw() = 12.0f;
    player.sounds().spacings(0) = 20;
    player.motion().rise_anim() = kRise;
    player.motion().fall_anim() = kFall;
  }

  Run run(ScriptInstance script) { return run_until_done(script, [this] { return point(player.position()); }); }

  // The player's landing and footstep sounds, in order.
  std::vector<int32_t> sounds_heard() {
    std::vector<int32_t> out;
    for (const Recorded& r : calls_to(call::sound_play_positional.address))
      out.push_back(r.arg(0));
    return out;
  }

  BattleActor player{nullptr, 0};
};

// Walks, drops and arc jumps over many random goals against the model, frame by frame.
TEST_F(PlayerMoveTest, MovesFollowTheModelOverRandomGoals) {
  enum class Move { kWalk, kDrop, kArc };
  std::mt19937 rng(6915);
  for (int round = 0; round < 60; ++round) {
    for (const Move kind : {Move::kWalk, Move::kDrop, Move::kArc}) {
      const model::RandomMove move = model::random_move(rng);
      place(player.position(), move.from);
      place(player.motion().goal(), move.to);
      player.motion().pace() = static_cast<float>(move.preset_speed);
      player.motion().gravity() = static_cast<float>(move.gravity);
      recorded().clear();
      const ScriptInstance script =
          kind == Move::kWalk   ? call_script(call::WalkPlayerToGoal.address, {move.time})
          : kind == Move::kDrop ? call_script(call::DropPlayerToGoal.address, {move.time})
                                : call_script(call::JumpPlayerArc.address, {move.time, 0, 0});
      SCOPED_TRACE(::testing::Message() << "move " << static_cast<int>(kind) << " round " << round);
      const Run got = run(script);
      model::Plan p = model::plan(move.from, move.to, move.time, move.preset_speed, kind != Move::kDrop);
      EXPECT_NEAR(player.motion().heading(), p.heading, 0.2);
      p.heading = player.motion().heading();
      std::vector<model::Point> want;
      switch (kind) {
        case Move::kWalk:
          // Exactly its time; 2 on the last frame, on the goal's x and z at the start height.
          want = model::walk_path(move.from, move.to, p);
          EXPECT_EQ(got.frames_until_next, p.frames);
          want.pop_back();
          EXPECT_EQ(static_cast<float>(player.position().x()), static_cast<float>(move.to.x));
          EXPECT_EQ(static_cast<float>(player.position().y()), static_cast<float>(move.from.y));
          EXPECT_EQ(static_cast<float>(player.position().z()), static_cast<float>(move.to.z));
          break;
        case Move::kDrop: {
          // One frame more than its time, landing on the goal.
          model::Plan longer = p;
          longer.frames = p.frames + 1;
          want = model::drop_path(move.from, move.to, longer);
          // The gravity is the one for the time, not for the frame more.
          double vv = 0, y = move.from.y;
          const double g = -2.0 * (move.to.y - move.from.y) / (p.frames * p.frames);
          for (model::Point& at : want) {
            y += vv;
            vv -= g;
            at.y = y;
          }
          want.back() = move.to;
          EXPECT_EQ(got.frames_until_next, p.frames + 2);
          EXPECT_EQ(static_cast<float>(player.position().x()), static_cast<float>(move.to.x));
          EXPECT_EQ(static_cast<float>(player.position().y()), static_cast<float>(move.to.y));
          break;
        }
        case Move::kArc: {
          // A parabola to the goal height in T frames, one frame more, and over the ground
          // the speed plus the sine of an angle from 90 degrees in steps of 180 / T.
          const int t = p.frames;
          double vv = (move.to.y - move.from.y) / t + t * move.gravity / 2, angle = 90;
          model::Point at = move.from;
          for (int i = 0; i <= t; ++i) {
            at.y += vv;
            vv -= move.gravity;
            at = model::step_along(at, p.speed + std::sin(angle * std::numbers::pi / 180.0), p.heading);
            angle = std::fmod(angle + 180 / t, 360.0);
            want.push_back(at);
          }
          want.back().y = move.to.y;
          EXPECT_EQ(got.frames_until_next, t + 2);
          EXPECT_EQ(static_cast<float>(player.position().y()), static_cast<float>(move.to.y));
          EXPECT_NEAR(player.position().x(), want.back().x, 0.02 + 3e-3 * (p.distance + 100));
          EXPECT_NEAR(player.position().z(), want.back().z, 0.02 + 3e-3 * (p.distance + 100));
          break;
        }
      }
      expect_path(got.path, want, p.distance + 150.0, "player");
    }
  }
}

// The walk's footsteps: the first frame always, then each time more than the interval was
// walked, 0x141 on odd counts and 0x142 on even; dust mode by speed.
TEST_F(PlayerMoveTest, WalkFootstepsAndDust) {
  struct Case {
    float distance;  // over 8 frames
    int16_t interval;
    std::vector<int32_t> sounds;
    int32_t dust_mode;
  };
  const Case cases[] = {
      {24.0f, 20, {0x142, 0x141}, 0},              // 3 a frame: frames 1 and 8
      {40.0f, 9, {0x142, 0x141, 0x142, 0x141}, 1},  // 5 a frame: frames 1, 3, 5, 7
  };
  for (const Case& c : cases) {
    player.sounds().spacings(0) = static_cast<uint16_t>(c.interval);
    player.footstep_counter() = 1;
    player.position().set(0, 0, 0);
    player.motion().goal().set(0, 0, -c.distance);
    recorded().clear();
    run(call_script(call::WalkPlayerToGoal.address, {8}));
    EXPECT_EQ(sounds_heard(), c.sounds) << c.distance;
    const auto dust = calls_to(call::emit_step_dust.address);
    ASSERT_EQ(dust.size(), 8u);
    for (const Recorded& d : dust) {
      EXPECT_EQ(d.arg(0), c.dust_mode);
      EXPECT_EQ(d.farg(4), 12.0f) << "the player's facing";
    }
  }
}

// The walk that an A press cuts short: presses during the first 13 frames do not count, and
// from the 14th on the button must be seen released before a press counts; an early stop stores 1, arrival 0.
TEST_F(PlayerMoveTest, WalkUntilPress) {
  struct Case {
    int held_until;  // A held on frames 1..held_until
    int pressed_at;  // newly pressed on this frame (0: never)
    int stops_at;    // the frame of the 2
    int32_t result;
  };
  const Case cases[] = {
      {0, 5, 30, 0},    // too early
      {0, 14, 30, 0},   // on the first frame that counts, but never seen released before
      {0, 15, 15, 1},   // seen released on frame 14
      {20, 18, 22, 1},  // held through: released on 21, pressed again on 22
      {0, 0, 30, 0},
  };
  for (const Case& c : cases) {
    player.position().set(0, 0, 0);
    player.motion().goal().set(300, 0, 0);
    const ScriptInstance script = call_script(call::WalkPlayerToGoalUntilPress.address, {30, LW(3)});
    script.localWords(3) = -7;
    int frame = 0;
    while (script.localWords(kAfterCall) == 0 && frame < 40) {
      ++frame;
      const int press = c.held_until > 0 && c.pressed_at != 0 && frame > c.held_until ? c.held_until + 2 : c.pressed_at;
      battle().buttons_held() = frame <= c.held_until || frame == press ? 0x8000u : 0u;
      battle().buttons_pressed() = frame == press || (frame == c.pressed_at && c.held_until == 0) ? 0x8000u : 0u;
      frames(1);
    }
    EXPECT_EQ(frame, c.stops_at) << c.pressed_at;
    EXPECT_EQ(script.localWords(3), c.result);
    if (c.result == 1) {
      EXPECT_LT(player.position().x(), 300.0f);
    } else {
      EXPECT_EQ(static_cast<float>(player.position().x()), 300.0f);
    }
  }
  // Nothing to walk: 2 at once, the variable untouched.
  player.position().set(0, 0, 0);
  player.motion().goal().set(5, 0, 0);
  player.motion().pace() = 10.0f;
  const ScriptInstance script = call_script(call::WalkPlayerToGoalUntilPress.address, {0, LW(3)});
  script.localWords(3) = -7;
  frames(1);
  EXPECT_EQ(script.localWords(kAfterCall), 1);
  EXPECT_EQ(script.localWords(3), -7);
}

// The fall to the floor: from the record's motion, animations by the velocity's sign when
// their ids are set, landing on the first frame that ends below 0 (not at 0).
TEST_F(PlayerMoveTest, DropToGround) {
  player.position().set(0, 3, 0);
  const ActorMotion m = player.motion();
  m.vertical_velocity() = 1.0f;
  m.gravity() = 1.0f;
  m.pace() = 0.0f;
  m.rise_anim() = 0;
  recorded().clear();
  // Heights 4, 4, 3, 1, -2: 0 is never met exactly here; the fifth frame lands.
  const Run got = run(call_script(call::DropPlayerToGround.address, {}));
  EXPECT_EQ(got.frames_until_next, 6);
  EXPECT_EQ(static_cast<float>(player.position().y()), 0.0f);
  EXPECT_EQ(static_cast<float>(m.position().y()), -2.0f);
  EXPECT_EQ(sounds_heard(), (std::vector<int32_t>{0x148}));
  const auto anims = calls_to(call::change_actor_part_anim.address);
  ASSERT_EQ(anims.size(), 3u) << "the falling frames 3..5 only; no rise id";
  EXPECT_EQ(anims[0].arg(2), kFall);
  // A height of exactly 0 after the step does not land.
  player.position().set(0, 1, 0);
  m.vertical_velocity() = -1.0f;
  m.gravity() = 0.0f;
  const Run exact = run(call_script(call::DropPlayerToGround.address, {}));
  EXPECT_EQ(exact.frames_until_next, 3);
}

// A drop with no frames to fall in lands on its first frame, on the goal, and leaves the
// record's gravity finite for the moves that continue from it.
TEST_F(PlayerMoveTest, DropWithNoFramesLandsAtOnce) {
  player.position().set(0, 40, 0);
  player.motion().goal().set(10, 0, 0);
  player.motion().pace() = 25.0f;
  recorded().clear();
  const Run got = run(call_script(call::DropPlayerToGoal.address, {0}));
  EXPECT_EQ(got.frames_until_next, 2);
  EXPECT_EQ(point(player.position()).x, 10.0);
  EXPECT_EQ(point(player.position()).y, 0.0);
  EXPECT_TRUE(std::isfinite(player.motion().gravity()));
  EXPECT_TRUE(std::isfinite(player.motion().vertical_velocity()));
  EXPECT_EQ(sounds_heard(), (std::vector<int32_t>{0x148}));
}

// The landing kinds of the arc jump: the take-off and landing sounds and the dust.
TEST_F(PlayerMoveTest, ArcJumpLandingKinds) {
  struct Case {
    int32_t landing;
    std::vector<int32_t> sounds;
    size_t dust;
  };
  const Case cases[] = {{0, {0x160, 0x148}, 1}, {1, {0x160, 0x148}, 0}, {2, {}, 1}, {3, {0x160, 0x148}, 1}};
  for (const Case& c : cases) {
    player.position().set(0, 0, 0);
    player.motion().goal().set(40, 0, 0);
    player.motion().gravity() = 1.0f;
    recorded().clear();
    run(call_script(call::JumpPlayerArc.address, {6, 0, c.landing}));
    EXPECT_EQ(sounds_heard(), c.sounds) << c.landing;
    EXPECT_EQ(calls_to(call::emit_step_dust.address).size(), c.dust) << c.landing;
  }
}

// Jump kinds 1 and 2 climb a quarter as fast once 45 (kind 2: the section's constant)
// above the goal height, without changing the velocity itself.
TEST_F(PlayerMoveTest, ArcJumpSlowsNearTheTop) {
  data::player_jump_slow_height(rdram) = 30.0;
  for (const int16_t kind : {0, 1, 2}) {
    player.position().set(0, 0, 0);
    player.motion().goal().set(40, 0, 0);
    player.motion().gravity() = 2.0f;
    const ScriptInstance script = call_script(call::JumpPlayerArc.address, {20, kind, 0});
    // vv 20 under gravity 2: heights 20, 38, 54 unslowed.
    std::vector<double> heights;
    for (int f = 0; f < 4; ++f) {
      frames(1);
      heights.push_back(player.position().y());
    }
    const double limit = kind == 1 ? 45 : 30;
    std::vector<double> want;
    double y = 0, vv = 20;
    for (int f = 0; f < 4; ++f) {
      y += (kind != 0 && y > limit) ? vv * 0.25 : vv;
      vv -= 2;
      want.push_back(y);
    }
    for (size_t i = 0; i < want.size(); ++i)
      EXPECT_NEAR(heights[i], want[i], 1e-4) << "kind " << kind << " frame " << i;
    EXPECT_EQ(script.localWords(kAfterCall), 0);
  }
}

}  // namespace
}  // namespace player_moves_test
}  // namespace game::battle_testing
