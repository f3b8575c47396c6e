#include "battle_damage/player_eased_jumps.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <random>

#include "calls/battle_damage.h"
#include "movement_fixture.h"

namespace game::battle_testing {
namespace player_eased_jumps_test {
namespace {

using K = PlayerEasedArcConstant;

constexpr int32_t kRise = 0x10021, kFall = 0x10022, kLand = 0x10023;

// The constants the test puts in the section's data: distinct values of the size of their
// role (height offsets, the height factor, divisors, easing constants).
double constant_for(int32_t index) {
  switch (index) {
    case 0: case 3: case 19: return 8.0 + 0.1 * index;
    case 1: return 1.5;
    case 7: case 8: case 13: case 18: case 23: case 27: return 2.0 + 0.1 * index;
    default: return 0.1 + 0.05 * (index % 5);
  }
}

class PlayerEasedJumpTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    for (int32_t i = 0; i <= 28; ++i)
      data::player_eased_arc_constants(rdram, i) = constant_for(i);
    player = add_actor(actor_id::kPlayer);
    player.motion().rise_anim() = kRise;
    player.motion().fall_anim() = kFall;
    player.motion().land_anim() = kLand;
  }

  static double c(K which) { return constant_for(static_cast<int32_t>(which)); }

  Run run(ScriptInstance script) { return run_until_done(script, [this] { return point(player.position()); }); }

  std::vector<int32_t> anims() {
    std::vector<int32_t> out;
    for (const Recorded& r : calls_to(call::change_actor_part_anim.address))
      out.push_back(r.arg(2));
    return out;
  }

  BattleActor player{nullptr, 0};
};

// The eased arc as the game flies it: the base line from start to goal, the phase eased
// by a cosine over the jump, the height above the line, held at the goal height at the
// end.
struct EasedArcModel {
  std::vector<model::Point> path;
  int fall_frames = 0;  // the frames that start past the top
  double y_before = 0, y_after = 0;
};

EasedArcModel eased_arc(model::Point from, model::Point to, int frames, double h, double c_setup, double c_frame) {
  EasedArcModel out;
  const double w = 3.14159 / frames, step = 360 / frames;
  double t = 0, a = 90;
  auto ease = [&](double cc) { t += w + std::sin(a * std::numbers::pi / 180) * cc * w; };
  ease(c_setup);
  model::Point base = from, actor = from;
  for (int i = 0; i < frames; ++i) {
    if (t > 1.570795)
      ++out.fall_frames;
    base.x += (to.x - from.x) / frames;
    base.y += (to.y - from.y) / frames;
    base.z += (to.z - from.z) / frames;
    out.y_before = actor.y;
    actor = {base.x, base.y + h * std::sin(t), base.z};
    if (frames - i < 3 && to.y > actor.y)
      actor.y = to.y;
    out.y_after = actor.y;
    ease(c_frame);
    a = std::fmod(a + step, 360);
    out.path.push_back(actor);
  }
  out.path.back().y = to.y;
  return out;
}

// Every kind of the plain eased arc over many random goals against the model: T calls,
// landing exactly on the goal height, the falling animation from the first frame past the
// top, and the hand-off gravity and velocity.
TEST_F(PlayerEasedJumpTest, EasedArcFollowsTheModelOverRandomGoals) {
  std::mt19937 rng(6916);
  for (int round = 0; round < 100; ++round) {
    const int kind = std::array{0, 2, 3, 4}[static_cast<size_t>(round % 4)];
    const model::RandomMove move = model::random_move(rng);
    place(player.position(), move.from);
    place(player.motion().goal(), move.to);
    player.motion().pace() = static_cast<float>(move.preset_speed);
    recorded().clear();
    const Run got = run(call_script(call::JumpPlayerEasedArc.address, {move.time, kind}));
    SCOPED_TRACE(::testing::Message() << "kind " << kind << " round " << round);
    const model::Plan p = model::plan(move.from, move.to, move.time, move.preset_speed, true);
    const bool low = kind < 3;
    double h = (p.distance - 20) / 6 + c(low ? K::kArcHeightLow : K::kArcHeightHigh);
    if (kind == 2)
      h *= c(K::kArcHeightFactor);
    if (kind == 4)
      h *= 1.25;
    const EasedArcModel want = eased_arc(move.from, move.to, p.frames, h, c(low ? K::kArcSetUpLow : K::kArcSetUpHigh),
                                         c(low ? K::kArcFrameLow : K::kArcFrameHigh));
    expect_path(got.path, want.path, p.distance + h + 150.0, "eased arc");
    EXPECT_EQ(got.frames_until_next, p.frames + 1);
    EXPECT_EQ(static_cast<float>(player.position().y()), static_cast<float>(move.to.y));
    EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(player.motion().gravity())), 0x3FE66666u);
    EXPECT_FLOAT_EQ(player.motion().vertical_velocity(), player.motion().goal_copy().y() - player.motion().goal_copy().x());
    EXPECT_NEAR(player.motion().vertical_velocity(), want.y_after - want.y_before, 0.02 + 3e-3 * (h + 100));
    // Rise at set-up, the fall on every frame past the top, the landing.
    const std::vector<int32_t> a = anims();
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.front(), kRise);
    EXPECT_EQ(a.back(), kLand);
    EXPECT_EQ(static_cast<int>(a.size()), 2 + want.fall_frames);
    EXPECT_EQ(calls_to(call::sound_play_positional.address).size(), 1u);
  }
}

// The one-frame rebound of kind 1: 2 at once without an armed action command; else one
// frame from the last arc frame's change of height, 1, or 2 when the command succeeded.
TEST_F(PlayerEasedJumpTest, EasedArcRebound) {
  struct Case {
    int8_t armed;
    uint32_t flags;
    bool moves;
    int frames_until_next;
  };
  const Case cases[] = {{0, 0, false, 1}, {1, 0, true, 2}, {1, 0x2000, true, 1}};
  for (const Case& cs : cases) {
    battle().action_command_mode() = cs.armed;
    battle().flags1() = cs.flags;
    player.position().set(10, 30, 0);
    player.motion().goal_copy().x() = 40.0f;  // the last arc frame went from 40 down to 34
    player.motion().goal_copy().y() = 34.0f;
    const Run got = run(call_script(call::JumpPlayerEasedArc.address, {10, 1}));
    EXPECT_EQ(got.frames_until_next, cs.frames_until_next);
    const double h = 6.0 / c(K::kArcReboundDivisor);
    if (cs.moves) {
      EXPECT_NEAR(player.position().x(), 10 + h / c(K::kArcReboundXDivisor), 1e-2);
      EXPECT_NEAR(player.position().y(), 30 - h, 1e-2);
      EXPECT_FLOAT_EQ(player.motion().vertical_velocity(), -6.0f);
    } else {
      EXPECT_EQ(static_cast<float>(player.position().x()), 10.0f);
    }
  }
}

// The rebound kinds of the flip (2) and the twirl (3): one frame from the last arc frame's
// change of height with their own divisors, no hand-off, 1 or (on success) 2.
TEST_F(PlayerEasedJumpTest, FlipAndTwirlRebounds) {
  struct Case {
    addr_t native;
    int32_t kind;
    K divisor, x_divisor;
    uint32_t flags;
    int frames_until_next;
  };
  const Case cases[] = {
      {call::JumpPlayerEasedArcFlip.address, 2, K::kFlipReboundDivisor, K::kFlipReboundXDivisor, 0, 2},
      {call::JumpPlayerEasedArcFlip.address, 2, K::kFlipReboundDivisor, K::kFlipReboundXDivisor, 0x2000, 1},
      {call::JumpPlayerEasedArcTwirl.address, 3, K::kTwirlReboundDivisor, K::kTwirlReboundXDivisor, 0, 2},
      {call::JumpPlayerEasedArcTwirl.address, 3, K::kTwirlReboundDivisor, K::kTwirlReboundXDivisor, 0x2000, 1},
  };
  for (const Case& cs : cases) {
    battle().flags1() = cs.flags;
    player.position().set(-5, 12, 3);
    player.rotation().y() = 200.0f;
    player.motion().goal_copy().x() = 20.0f;  // the last arc frame rose from 20 to 29
    player.motion().goal_copy().y() = 29.0f;
    player.motion().gravity() = 0.5f;
    player.motion().vertical_velocity() = 7.0f;
    recorded().clear();
    const Run got = run(call_script(cs.native, {10, cs.kind}));
    EXPECT_EQ(got.frames_until_next, cs.frames_until_next) << cs.kind;
    const double h = 9.0 / c(cs.divisor);
    EXPECT_NEAR(player.position().x(), -5 + h / c(cs.x_divisor), 1e-2);
    EXPECT_NEAR(player.position().y(), 12 - h, 1e-2);
    EXPECT_EQ(static_cast<float>(player.position().z()), 3.0f);
    EXPECT_EQ(static_cast<float>(player.motion().gravity()), 0.5f) << "no hand-off";
    if (cs.kind == 3) {
      EXPECT_EQ(player.rotation().y(), 0.0f);
      EXPECT_EQ(anims(), (std::vector<int32_t>{0x1000C}));
    }
  }
}

// The flip: a rising arc to about 45 (kind 4: 56.25) above the line's end, then eight
// steps of 66 degrees about z in place, the last shown at -462 and then put back to 0.
TEST_F(PlayerEasedJumpTest, FlipRisesAndTurnsInPlace) {
  for (const int kind : {0, 4}) {
    player.position().set(0, 0, 0);
    player.motion().goal().set(60, 10, 0);
    player.rotation().z() = 0.0f;
    recorded().clear();
    const ScriptInstance script = call_script(call::JumpPlayerEasedArcFlip.address, {8, kind});
    std::vector<float> turns;
    int calls = 0;
    while (script.localWords(kAfterCall) == 0 && calls < 40) {
      frames(1);
      ++calls;
      if (calls == 8) {
        EXPECT_NEAR(player.position().y(), 10 + (kind == 4 ? 56.25 : 45.0), 1.5) << "the top, above the goal";
        EXPECT_NEAR(player.position().x(), 60.0, 1e-3);
      }
      turns.push_back(player.rotation().z());
    }
    EXPECT_EQ(calls, 8 + 7 + 1) << "8 arc calls, 7 flip calls, the script goes on after";
    for (int i = 0; i < 7; ++i)
      EXPECT_FLOAT_EQ(turns[static_cast<size_t>(7 + i)], -66.0f * static_cast<float>(i + 1));
    EXPECT_EQ(turns[14], 0.0f);
    EXPECT_EQ(player.pivot(1), 0);
    EXPECT_EQ(anims().back(), kLand);
  }
}

// The descending flip kinds come down from the top onto the goal, never below its height.
TEST_F(PlayerEasedJumpTest, FlipDescendsOntoTheGoal) {
  for (const int kind : {1, 5, 6}) {
    player.position().set(0, 50, 0);
    player.motion().goal().set(-40, 20, 10);
    recorded().clear();
    const Run got = run(call_script(call::JumpPlayerEasedArcFlip.address, {9, kind}));
    EXPECT_EQ(got.frames_until_next, 10);
    for (const model::Point& at : got.path)
      EXPECT_GE(at.y, 20.0);
    // The first frame: one step of the base line down from the actor's height, the arc
    // just past its top.
    EXPECT_LE(got.path.front().y, 50.0 - 30.0 / 9.0);
    EXPECT_GE(got.path.front().y, 50.0 - 30.0 / 9.0 - 1.0);
    EXPECT_EQ(static_cast<float>(player.position().y()), 20.0f);
    EXPECT_EQ(anims().back(), 0x1000C);
    EXPECT_TRUE(calls_to(call::sound_play_positional.address).empty());
  }
}

// A twirl of time T leaves its arc on call T - 4; a kind-1 call of time 4 finishes it on
// its fourth call with dust, no turn and the hand-off; the turn stays within [0, 360).
TEST_F(PlayerEasedJumpTest, TwirlStopsEarlyAndASecondCallFinishes) {
  player.position().set(0, 0, 0);
  player.motion().goal().set(80, 0, 0);
  player.rotation().y() = 0.0f;
  const Run first = run(call_script(call::JumpPlayerEasedArcTwirl.address, {12, 0}));
  EXPECT_EQ(first.frames_until_next, 12 - 4 + 1);
  EXPECT_EQ(player.motion().move_time(), 4);
  EXPECT_NEAR(player.rotation().y(), std::fmod(133.0 * 8, 360.0), 1e-3);
  EXPECT_EQ(calls_to(call::sound_play_positional.address).size(), 2u);
  recorded().clear();
  std::vector<float> turns;
  const Run second = run_until_done(call_script(call::JumpPlayerEasedArcTwirl.address, {4, 1}), [&] {
    turns.push_back(player.rotation().y());
    return point(player.position());
  });
  EXPECT_EQ(second.frames_until_next, 5);
  for (const float r : turns) {
    EXPECT_GE(r, 0.0f);
    EXPECT_LT(r, 360.0f);
  }
  EXPECT_NEAR(player.position().x(), 80.0, 1e-3);
  EXPECT_EQ(static_cast<float>(player.position().y()), 0.0f);
  EXPECT_EQ(player.rotation().y(), 0.0f);
  EXPECT_EQ(calls_to(call::emit_step_dust.address).size(), 1u);
  EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(player.motion().gravity())), 0x3FE66666u);
}

// The fixed-height twirl, and an action command's success leaving the twirling arc at once.
TEST_F(PlayerEasedJumpTest, FixedTwirlAndSuccess) {
  player.position().set(0, 0, 0);
  player.motion().goal().set(50, 5, 0);
  recorded().clear();
  const Run fixed = run(call_script(call::JumpPlayerEasedArcTwirl.address, {10, 2}));
  EXPECT_EQ(fixed.frames_until_next, 11);
  EXPECT_EQ(static_cast<float>(player.position().y()), 5.0f);
  EXPECT_TRUE(calls_to(call::emit_step_dust.address).empty());
  double top = 0;
  for (const model::Point& at : fixed.path)
    top = std::max(top, at.y);
  EXPECT_GT(top, 5 + 40.0) << "about 45 above the line";

  player.position().set(0, 0, 0);
  battle().flags1() = 0x2000;
  const ScriptInstance script = call_script(call::JumpPlayerEasedArcTwirl.address, {10, 0});
  frames(1);
  EXPECT_EQ(script.localWords(kAfterCall), 1) << "2 on the first frame";
}

}  // namespace
}  // namespace player_eased_jumps_test
}  // namespace game::battle_testing
