// The scripted NPC moves and turns, run frame by frame through the interpreter: each
// frame's position, facing, counter and script words against values worked out here from
// the moves' own rules (the walk's speed and stopping distance, the hop's parabola, the
// glide's easing and arc), and the turns against the angles they must pass.

#include "script_api/npc_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "script_api_fixture.h"

namespace game::testing {
namespace npc_moves_test {
namespace {

constexpr float kNear = 2e-3f;

float scratch_float_of(ScriptInstance script) { return std::bit_cast<float>(script.scratch(2).get()); }
float local_float_of(ScriptInstance script, int i) { return std::bit_cast<float>(script.localWords(i).get()); }

class NpcMovesTest : public ScriptApiTest {
 protected:
  // A script that runs the command and then sets local word 9.
  ScriptInstance start_move(Bytecode& code) {
    code.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end();
    return start(code);
  }
};

TEST_F(NpcMovesTest, AWalkSetsItsSpeedFromTheFramesAndStopsWithinOneStep) {
  const NpcRecord npc = make_npc(4, 0, 0, 0);
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802CE22C), 4, 100, 0, 10);
  const ScriptInstance script = start_move(code);
  // 100 units in 10 frames: 10 a frame along heading 90 (+x); done when 10 or less remain.
  for (int frame = 1; frame <= 9; ++frame) {
    frames(1);
    EXPECT_NEAR(npc.pos().x(), 10.0f * static_cast<float>(frame), kNear) << frame;
    EXPECT_NEAR(npc.pos().z(), 0.0f, kNear);
    EXPECT_EQ(npc.yaw(), 90.0f);
    EXPECT_EQ(npc.move_speed(), 10.0f);
    EXPECT_EQ(script.scratch(0), 1u);
    EXPECT_EQ(script.scratch(1), npc.address());
    EXPECT_EQ(script.localWords(9), 0) << frame;
  }
  frames(1);  // the walk reported 1 on frame 9: the next command runs a frame later
  EXPECT_EQ(script.localWords(9), 1);
  EXPECT_NEAR(npc.pos().x(), 90.0f, kNear);  // not put on the target
  ASSERT_EQ(calls_to(at::npc_surface_spawn_fx).size(), 9u);
  EXPECT_EQ(calls_to(at::npc_surface_spawn_fx)[0].arg(1), 1);  // speed 4 or more
}

TEST_F(NpcMovesTest, AWalkWithoutFramesKeepsTheSpeedAndStopsWithinOneUnit) {
  const NpcRecord npc = make_npc(4, 0, 0, 0);
  npc.move_speed() = 0.5f;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802CE22C), 4, 0, -3, 0);  // toward -z: heading 0
  const ScriptInstance script = start_move(code);
  int done_frame = 0;
  for (int frame = 1; frame <= 8 && done_frame == 0; ++frame) {
    frames(1);
    EXPECT_NEAR(npc.pos().z(), -0.5f * static_cast<float>(std::min(frame, 4)), kNear);
    if (script.localWords(9) == 1)
      done_frame = frame;
  }
  // 3 - 0.5 k <= 1.0 first at k = 4; reported on frame 4, seen on frame 5.
  EXPECT_EQ(done_frame, 5);
  EXPECT_EQ(npc.move_speed(), 0.5f);
  EXPECT_EQ(calls_to(at::npc_surface_spawn_fx).back().arg(1), 0);
}

TEST_F(NpcMovesTest, AHopFliesAParabolaAndLandsOnTheTarget) {
  for (const uint32_t native : {0x802CE6C4u, 0x802CE6E0u}) {
    reset_game_state();
    recorded().clear();
    clear_npcs();
    const NpcRecord npc = make_npc(4, 0, 0, 0);
    npc.yaw() = 200.0f;
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(native), 4, 30, 10, 0, 5);
    const ScriptInstance script = start_move(code);
    // Speed 30 / 5, vertical speed 10 / 5 + 5 x 1.0 x 0.5; six calls, the last lands.
    double x = 0, y = 0, vy = 10.0 / 5 + 5 * 1.0 * 0.5;
    for (int frame = 1; frame <= 5; ++frame) {
      frames(1);
      x += 6.0, y += vy, vy -= 1.0;
      EXPECT_NEAR(npc.pos().x(), x, kNear) << frame;
      EXPECT_NEAR(npc.pos().y(), y, kNear) << frame;
      EXPECT_NEAR(npc.vertical_speed(), vy, kNear) << frame;
      EXPECT_EQ(npc.state_timer(), 5 - frame);
      EXPECT_EQ(npc.flags() & kNpcNoFloorHandling, kNpcNoFloorHandling);
      EXPECT_EQ(scratch_float_of(script), 90.0f);
    }
    frames(1);
    EXPECT_EQ(npc.pos().x(), 30.0f);
    EXPECT_EQ(npc.pos().y(), 10.0f);
    EXPECT_EQ(npc.pos().z(), 0.0f);
    EXPECT_EQ(npc.vertical_speed(), 0.0f);
    EXPECT_EQ(npc.flags() & kNpcNoFloorHandling, 0u);
    EXPECT_EQ(npc.yaw(), native == 0x802CE6C4u ? 90.0f : 200.0f);
    ASSERT_EQ(calls_to(at::npc_surface_spawn_fx).size(), 1u);
    EXPECT_EQ(calls_to(at::npc_surface_spawn_fx)[0].arg(1), 2);
    EXPECT_EQ(script.localWords(9), 0);
    frames(1);
    EXPECT_EQ(script.localWords(9), 1);
  }
}

TEST_F(NpcMovesTest, AShortHopWithoutFramesLandsAtOnceKeepingItsFacing) {
  const NpcRecord npc = make_npc(4, 0, 0, 0);
  npc.yaw() = 33.0f;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802CE6C4), 4, 0, 0, 1, 0);  // 1 unit away; 1 / 4 frames truncated
  const ScriptInstance script = start_move(code);
  frames(1);
  EXPECT_EQ(npc.pos().z(), 1.0f);
  EXPECT_EQ(npc.yaw(), 33.0f);
  EXPECT_EQ(npc.state_timer(), -1);
  frames(1);
  EXPECT_EQ(script.localWords(9), 1);
}

TEST_F(NpcMovesTest, AGlideEasesItsPositionAndArcsWithTheGroundProgress) {
  constexpr double kArcScale = 180.0;
  data::glide_arc_angle_scale(rdram) = kArcScale;
  const NpcRecord npc = make_npc(4, 0, 5, 0);
  Bytecode code = bytecode();
  // To (100, 5, 0) in 4 frames, arc 20, easing 1 (the square of the elapsed part).
  code.op(op::CALL_NATIVE, ADDR(0x802CE6FC), 4, FX(100.0), FX(5.0), FX(0.0), 4, 20, 1);
  const ScriptInstance script = start_move(code);
  for (int e = 0; e < 3; ++e) {
    frames(1);
    const double t = e / 4.0;
    const double x = 100.0 * t * t;
    const double progress = x / 100.0;
    const double y = 5.0 + 20.0 * std::sin(progress * kArcScale * std::numbers::pi / 180.0);
    EXPECT_NEAR(npc.pos().x(), x, kNear) << e;
    EXPECT_NEAR(npc.pos().y(), y, 0.01) << e;
    EXPECT_EQ(npc.state_timer(), e + 1);
    EXPECT_EQ(local_float_of(script, 3), 0.0f);
    EXPECT_EQ(local_float_of(script, 4), 5.0f);
    EXPECT_EQ(script.localWords(6), 4);
    EXPECT_EQ(script.scratch(2), 20u);
    EXPECT_EQ(script.scratch(3), 1u);
    EXPECT_EQ(npc.jump_distance(), 100.0f);
    EXPECT_EQ(npc.yaw(), 90.0f);
    EXPECT_EQ(script.localWords(9), 0);
  }
  frames(1);  // the fourth frame ends on the target and goes on at once
  EXPECT_EQ(npc.pos().x(), 100.0f);
  EXPECT_EQ(npc.pos().y(), 5.0f);
  EXPECT_EQ(script.localWords(9), 1);
}

TEST_F(NpcMovesTest, AGlideStraightUpHasNoArc) {
  data::glide_arc_angle_scale(rdram) = 180.0;
  const NpcRecord npc = make_npc(4, 0, 0, 0);
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802CE6FC), 4, 0, FX(40.0), 0, 4, -30, 0);
  start_move(code);
  for (int e = 0; e < 3; ++e) {
    frames(1);
    EXPECT_NEAR(npc.pos().y(), 10.0f * static_cast<float>(e), kNear) << e;
  }
  EXPECT_EQ(npc.jump_distance(), 1.0f);
}

TEST_F(NpcMovesTest, AGlideOfOneFrameEndsOnTheFirstCall) {
  const NpcRecord npc = make_npc(4, 0, 0, 0);
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802CE6FC), 4, FX(8.0), 0, FX(-8.0), 1, 50, 0);
  const ScriptInstance script = start_move(code);
  frames(1);
  EXPECT_EQ(npc.pos().x(), 8.0f);
  EXPECT_EQ(npc.pos().z(), -8.0f);
  EXPECT_EQ(script.localWords(9), 1);
}

TEST_F(NpcMovesTest, TurnsTakeTheShortWayOnceEachWay) {
  struct Case {
    float from;
    int32_t to, frames;
    std::vector<float> angles;
  };
  const Case cases[] = {
      {350, 10, 4, {355, 0, 5, 10}}, {10, 350, 2, {0, 350}}, {10, 190, 2, {100, 190}},  // +180 stays +180
      {190, 10, 2, {100, 10}},                                                          // -180 stays -180
      {10, -600, 2, {245, 120}},  // -610 becomes -250: below -180 still
  };
  for (const Case& c : cases) {
    reset_game_state();
    const NpcRecord npc = make_npc(4, 0, 0, 0);
    npc.yaw() = c.from;
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(0x802CEB04), 4, c.to, c.frames);
    const ScriptInstance script = start_move(code);
    for (size_t i = 0; i < c.angles.size(); ++i) {
      frames(1);
      EXPECT_NEAR(npc.yaw(), c.angles[i], 1e-3) << c.from << " to " << c.to << " frame " << i;
      EXPECT_EQ(npc.state_timer(), static_cast<int16_t>(i + 1));
      EXPECT_EQ(script.localWords(9), 0);
    }
    frames(1);
    EXPECT_EQ(script.localWords(9), 1) << c.from << " to " << c.to;
    clear_npcs();
  }
}

TEST_F(NpcMovesTest, TurnsWithoutFramesJumpUnwrapped) {
  const NpcRecord npc = make_npc(4, 0, 0, 0);
  npc.yaw() = 10.0f;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802CEB04), 4, 400, 0);
  const ScriptInstance script = start_move(code);
  frames(1);
  EXPECT_EQ(npc.yaw(), 400.0f);
  EXPECT_EQ(script.localWords(9), 1);

  // Toward the player (at -x: heading 270) from 10: the short way is -100, added unwrapped.
  reset_game_state();
  npc.yaw() = 10.0f;
  player_record(rdram).pos_x() = -50.0f;
  Bytecode toward = bytecode();
  toward.op(op::CALL_NATIVE, ADDR(0x802CECC8), 4, 0);
  start_move(toward);
  frames(1);
  EXPECT_NEAR(npc.yaw(), -90.0f, 1e-3);
}

TEST_F(NpcMovesTest, TurningTowardAnotherNpcAndAbsentNpcs) {
  const NpcRecord npc = make_npc(4, 0, 0, 0);
  make_npc(6, 0, 0, 50);  // +z: heading 180
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802CEE80), 4, 6, 2);
  const ScriptInstance script = start_move(code);
  frames(2);
  EXPECT_NEAR(npc.yaw(), 180.0f, 1e-3);
  EXPECT_EQ(script.localWords(9), 0);
  frames(1);
  EXPECT_EQ(script.localWords(9), 1);
  for (const uint32_t native : {0x802CEB04u, 0x802CECC8u, 0x802CEE80u, 0x802CE22Cu, 0x802CE6C4u, 0x802CE6FCu}) {
    reset_game_state();
    Bytecode absent = bytecode();
    if (native == 0x802CEE80u)
      absent.op(op::CALL_NATIVE, ADDR(native), 4, 99, 1);  // the NPC to face is absent
    else
      absent.op(op::CALL_NATIVE, ADDR(native), 99, 1, 1, 1, 1, 1, 1);
    const ScriptInstance other = start_move(absent);
    frames(1);
    EXPECT_EQ(other.localWords(9), 1) << std::hex << native;
  }
  EXPECT_NEAR(npc.yaw(), 180.0f, 1e-3);
}

}  // namespace
}  // namespace npc_moves_test
}  // namespace game::testing
