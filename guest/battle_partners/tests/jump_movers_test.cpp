// The first partner overlay's movers against a small model of their arcs written apart
// from the code: the jump time's bounds, the arc to the goal frame by frame with its
// landing, the drop after a landing, and the ballistic fall to the floor.

#include <cmath>
#include <vector>

#include "partner_fixture.h"
#include "script_interpreter/lifecycle.h"

namespace game::battle_testing {
namespace jump_movers_test {
namespace {

// The arc of the jump to the goal as the model computes it: the partner's x and y after
// each frame, and the arc height.
struct ArcModel {
  std::vector<std::pair<double, double>> path;
  std::vector<double> tilt;  // degrees, the heading from the last point to this one in the x-y plane, negated
  double height = 0;
};

// Repeats the arc in doubles from the tuning values the fixture wrote, so a change of tuning moves
// the model and the game code together. Entry i of both lists is the state after frame i + 1.
ArcModel model_arc(const Partner1Tuning& t, double x0, double y0, double x1, double y1, int n, int mode) {
  ArcModel out;
  const double distance = std::fabs(x1 - x0);
  const bool high = mode >= 3;
  // A jump 80 wide gives (80 - 20) / 6 = 10 plus the bias. The factors of modes 2 and 4 are
  // applied afterwards, so they scale the bias as well.
  double h = (distance - 20.0) / 6.0 + (high ? t.bias_high : t.bias_low);
  if (mode == 2)
    h *= t.factor_mode2;
  if (mode == 4)
    h *= 1.25;
  out.height = h;
  // The phase step is a whole number of degrees because 360 / n is an integer division: 8 frames
  // give 45, while 7 would give 51 and leave the turn 3 degrees short. Dividing in floating point
  // would part from the expected arc for such counts.
  const double inc = 3.14159 / n, step = static_cast<double>(360 / n);
  double angle = inc * (1.0 + (high ? t.setup_high : t.setup_low));
  double phase = 90.0, bx = x0, by = y0, last_x = x0, last_y = y0;
  for (int frame = n; frame > 0; --frame) {
    bx += (x1 - x0) / n;
    by += (y1 - y0) / n;
    // The height is an offset above the straight line from start to goal, which bx and by follow
    // in equal shares. The angle is used before it advances, so the first frame already stands at
    // the set-up angle and not at zero.
    double y = by + h * std::sin(angle);
    // With a raised goal the arc can dip below the landing height just before the end, so the last
    // two frames are held up to it.
    if (y1 > y && frame <= 2)
      y = y1;
    // The phase starts at 90 degrees, where its sine is 1, so the first advance gets the full
    // flight factor. Over a whole turn the faster and slower advances cancel, and the angle still
    // covers about half a circle.
    angle += inc * (1.0 + (high ? t.flight_high : t.flight_low) * std::sin(phase * 3.14159265 / 180.0));
    phase = std::fmod(phase + step, 360.0);
    // Taken from the arc's own height, before the last frame is put on the goal. Straight up
    // counts as 0 degrees and level travel toward +x as -90.
    out.tilt.push_back(-std::atan2(bx - last_x, y - last_y) * 180.0 / 3.14159265);
    last_x = bx;
    last_y = y;
    out.path.emplace_back(bx, frame == 1 ? y1 : y);
  }
  return out;
}

class JumpMoversTest : public PartnerTest {
 protected:
  // The base set-up and the overlay come first, since the tests call the overlay's functions
  // directly on the actor added here.
  void SetUp() override {
    PartnerTest::SetUp();
    load_first_overlay();
    partner = add_actor(actor_id::kPartner);
  }
  std::vector<Recorded> anims() { return calls_to(call::change_actor_part_anim.address); }

  BattleActor partner{nullptr, 0};
};

TEST_F(JumpMoversTest, TheJumpTimeFollowsTheDistanceWithinItsBounds) {
  // In modes 1 and 2, 80 gives 12 frames and 100 gives 15; 40 is raised to the lower bound of 10
  // and 200 is cut to 20. In mode 0 the lower bound is 15, so 80 gives 15. The infinite distance
  // must end at the upper bound too.
  const struct {
    float distance;
    int8_t command_mode;
    int32_t frames;
  } cases[] = {{80, 0, 15}, {80, 1, 12},  {200, 1, 20}, {200, 0, 20},
               {40, 1, 10}, {100, 2, 15}, {0, 0, 15},   {INFINITY, 1, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    battle().action_command_mode() = c.command_mode;
    partner.position().set(10.0f, 0.0f, 5.0f);
    // Along y and z, too: the distance is taken in space.
    partner.motion().goal().set(10.0f, c.distance * 0.6f, 5.0f + c.distance * 0.8f);
    const ScriptInstance script = script_with({});
    EXPECT_EQ(call::battle_partner1_JumpTimeFromDistance(rdram, script, true), kScriptDoneGoOn);
    EXPECT_EQ(script.localWords(0), c.frames);
  }
}

TEST_F(JumpMoversTest, TheJumpToTheGoalFollowsItsArcAndLandsOnItsLastFrame) {
  // The second case passes no time, so its length comes from the distance over the speed: 80 / 10
  // = 8 frames. The goals at 15 and -5 cover landings above and below the start.
  const struct {
    int32_t move_time;  // the argument; 0 derives it from the speed
    float speed;
    int32_t mode;
    int frames;
    float goal_y;
  } cases[] = {{6, 0.0f, 0, 6, 0.0f}, {0, 10.0f, 2, 8, 0.0f}, {9, 0.0f, 3, 9, 15.0f}, {5, 0.0f, 4, 5, -5.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Calls pile up across cases; without this, the first animation checked below would be the one
    // from an earlier jump.
    recorded().clear();
    const float distance = 80.0f;
    partner.position().set(-40.0f, 0.0f, 7.0f);
    const ActorMotion m = partner.motion();
    m.goal().set(-40.0f + distance, c.goal_y, 7.0f);
    m.pace() = c.speed;
    m.rise_anim() = 0x101;
    m.fall_anim() = 0x102;
    m.land_anim() = 0x103;
    const ArcModel model = model_arc(tuning, -40.0, 0.0, -40.0 + distance, c.goal_y, c.frames, c.mode);
    const ScriptInstance script = script_with({c.move_time, c.mode});
    for (int i = 0; i < c.frames; ++i) {
      SCOPED_TRACE(i);
      const int32_t status = call::battle_partner1_JumpToGoal(rdram, script, i == 0);
      EXPECT_EQ(status, i + 1 == c.frames ? kScriptDone : kScriptBlocked);
      if (i == 0) {
        EXPECT_NEAR(m.command_value(), model.height, 1e-4);
      }
      // x is a sum of equal steps and can be held tightly, while y and the tilt depend on sines
      // and get wider tolerances.
      EXPECT_NEAR(partner.position().x(), model.path[i].first, 1e-3);
      EXPECT_NEAR(partner.position().y(), model.path[i].second, 0.05);
      EXPECT_FLOAT_EQ(partner.position().z(), 7.0f);
      EXPECT_NEAR(partner.rotation().z(), model.tilt[i], 0.5);
    }
    EXPECT_FLOAT_EQ(partner.position().y(), c.goal_y);
    EXPECT_FLOAT_EQ(m.gravity(), 1.8f);
    // The two goal copy fields hold heights here, not a position. Their difference, negated, is
    // left as the downward speed for whatever movement follows the landing.
    EXPECT_FLOAT_EQ(m.vertical_velocity(), -(m.goal_copy().x() - m.goal_copy().y()));
    const auto a = anims();
    ASSERT_GE(a.size(), 2u);
    EXPECT_EQ(a.front().arg(0), actor_id::kPartner);
    EXPECT_EQ(a.front().arg(1), 1);
    EXPECT_EQ(a.front().word[2], 0x101u);
    EXPECT_EQ(a.back().word[2], 0x103u);
    // The fall animation has to appear somewhere between the first and the last call; the frame of
    // the change is left open.
    bool fell = false;
    for (const Recorded& r : a)
      fell = fell || r.word[2] == 0x102u;
    EXPECT_TRUE(fell);
  }
}

TEST_F(JumpMoversTest, AMovesScriptTimesItsJumpByTheDistanceAndLandsOnTheGoal) {
  using testing::ADDR, testing::LW;
  namespace op = testing::op;
  const struct {
    int8_t command_mode;
    int frames;  // the jump's length
  } cases[] = {{1, 12}, {0, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command_mode);
    // The script of the case before is still in its long pause and has to go before the next one
    // starts.
    terminate_all_scripts(rdram);
    battle().action_command_mode() = c.command_mode;
    partner.position().set(-40.0f, 0.0f, 0.0f);
    partner.motion().goal().set(40.0f, 0.0f, 0.0f);
    // The time lands in local 0, which the jump then takes as its first argument, so the order of
    // the two calls matters. The marker local shows that the jump is over, and the long pause
    // keeps the instance alive while its locals are read.
    const ScriptInstance script =
        start(bytecode()
                  .op(op::CALL_NATIVE, ADDR(call::battle_partner1_JumpTimeFromDistance.address))
                  .op(op::CALL_NATIVE, ADDR(call::battle_partner1_JumpToGoal.address), LW(0), 0)
                  .op(op::ASSIGN, LW(kAfterCall), 1)
                  .op(op::PAUSE_FRAMES, 100000)
                  .end());
    int frames_run = 0;
    // The limit of 100 frames turns a jump that never finishes into a failed expectation instead
    // of an endless loop.
    while (script.localWords(kAfterCall) != 1 && frames_run < 100) {
      frames(1);
      ++frames_run;
    }
    // The landing call ends its frame's step; the script goes on at the next frame.
    EXPECT_EQ(frames_run, c.frames + 1);
    EXPECT_EQ(script.localWords(0), c.frames);
    EXPECT_NEAR(partner.position().x(), 40.0f, 1e-3);
    EXPECT_FLOAT_EQ(partner.position().y(), 0.0f);
  }
}

TEST_F(JumpMoversTest, AJumpWithNoFramesLeavesThePartnerWhereItStands) {
  // The distance is 5 and the speed 20, so 5 / 20 truncates to 0 frames. The call must finish at
  // once, with no animation and no share of the way worked out for zero frames.
  partner.position().set(3.0f, 4.0f, 5.0f);
  partner.motion().goal().set(8.0f, 4.0f, 5.0f);
  partner.motion().pace() = 20.0f;  // more than the distance: no whole frame
  const ScriptInstance script = script_with({0, 0});
  EXPECT_EQ(call::battle_partner1_JumpToGoal(rdram, script, true), kScriptDoneGoOn);
  EXPECT_FLOAT_EQ(partner.position().x(), 3.0f);
  EXPECT_FLOAT_EQ(partner.position().y(), 4.0f);
  EXPECT_TRUE(anims().empty());
}

TEST_F(JumpMoversTest, TheDropAfterALandingNeedsActionCommandsAndEndsEarlyOnASuccess) {
  // The second script argument, 1, selects the drop. Without action commands nothing moves. With
  // the success flag set the step is still taken, and only the status differs: the script goes on
  // in the same frame.
  const struct {
    int8_t command_mode;
    uint32_t flags1;
    int32_t status;
    bool moved;
  } cases[] = {{0, 0, kScriptDoneGoOn, false}, {1, 0, kScriptDone, true}, {2, 0x2000, kScriptDoneGoOn, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command_mode);
    battle().action_command_mode() = c.command_mode;
    battle().flags1() = c.flags1;
    partner.position().set(20.0f, 10.0f, 0.0f);
    const ActorMotion m = partner.motion();
    m.goal_copy().x() = 30.0f;  // the heights of the jump's last two frames
    m.goal_copy().y() = 10.0f;
    const ScriptInstance script = script_with({0, 1});
    EXPECT_EQ(call::battle_partner1_JumpToGoal(rdram, script, true), c.status);
    // Arc height 20 / 2 = 10 at a phase of 90 degrees: 10 / 4 forward, 10 down.
    EXPECT_NEAR(partner.position().x(), c.moved ? 22.5f : 20.0f, 1e-3);
    EXPECT_NEAR(partner.position().y(), c.moved ? 0.0f : 10.0f, 1e-3);
  }
}

TEST_F(JumpMoversTest, TheFallLandsOnTheFloorWithDustAndOneSound) {
  const struct {
    float y, velocity, accel;
  } cases[] = {{30.0f, 4.0f, 1.0f}, {12.0f, -0.5f, 0.75f}, {50.0f, 0.0f, 2.5f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    recorded().clear();
    partner.position().set(0.0f, c.y, -10.0f);
    // The yaw differs from the heading, so a move along the yaw would miss the expected x.
    partner.yaw() = 30.0f;
    const ActorMotion m = partner.motion();
    m.vertical_velocity() = c.velocity;
    m.gravity() = c.accel;
    m.pace() = 2.0f;
    m.heading() = 90.0f;  // toward +x
    m.rise_anim() = 0x201;
    m.fall_anim() = 0x202;
    // The model: the frames until the height falls below the floor.
    double y = c.y, v = c.velocity;
    int frames = 0;
    // The height moves before the speed changes. From 12 with speed -0.5 and 0.75 of gravity the
    // heights are 11.5, 10.25 and 8.25, so three frames; changing the speed first would land in
    // two.
    do {
      y += v;
      v -= c.accel;
      ++frames;
    } while (y >= 10.0);
    const ScriptInstance script = script_with({});
    for (int i = 0; i < frames; ++i) {
      EXPECT_EQ(call::battle_partner1_JumpArcStep(rdram, script, i == 0),
                i + 1 == frames ? kScriptDone : kScriptBlocked);
      EXPECT_EQ(calls_to(call::sound_start.address).size(), i + 1 == frames ? 1u : 0u);
    }
    // The landing frame puts the height exactly on the floor, although the model has gone below
    // it, and still makes its forward step, so x counts every frame.
    EXPECT_EQ(partner.position().y(), 10.0f);
    EXPECT_NEAR(partner.position().x(), 2.0f * frames, 0.05);
    EXPECT_NEAR(partner.position().z(), -10.0f, 0.05);
    const auto dust = calls_to(call::emit_step_dust.address);
    ASSERT_EQ(dust.size(), 1u);
    EXPECT_EQ(dust[0].arg(0), 2);
    EXPECT_FLOAT_EQ(dust[0].farg(2), 10.0f);
    EXPECT_EQ(calls_to(call::sound_start.address)[0].arg(0), 0x148);
    for (const Recorded& r : anims())
      EXPECT_EQ(r.arg(1), 0);
  }
}

}  // namespace
}  // namespace jump_movers_test
}  // namespace game::battle_testing
