// The interpolation, random, heading, distance and point natives, and the screen
// overlay natives, run through the interpreter: the interpolation step by step, the
// NPC argument's three forms, the waits on the player's distance frame by frame, and the
// ground-plane distance and the moved point against host arithmetic over random inputs.

#include "script_api/script_math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "script_api_fixture.h"
#include "script_interpreter/script_arg_word.h"

namespace game::testing {
namespace script_math_test {
namespace {

namespace sm {
// Guest addresses of the natives, which the bytecode reaches through CALL_NATIVE. The three
// overlay addresses are different: the natives call them, and SetUp puts recorders there so the
// tests can read the arguments.
inline constexpr addr_t start_lerp = 0x802D45B0, step_lerp = 0x802D462C, random = 0x802D46B0;
inline constexpr addr_t npc_to_npc = 0x802D4708, player_to_npc = 0x802D47B4, npc_to_player = 0x802D4830;
inline constexpr addr_t await_near = 0x802D48AC, is_near = 0x802D4964, await_away = 0x802D4A5C;
inline constexpr addr_t move_point = 0x802D4B14, planar = 0x802D5770;
inline constexpr addr_t fade_in = 0x802D4BDC, fade_out = 0x802D4C4C, set_back = 0x802D4CC4;
inline constexpr addr_t show_box = 0x802D4D14, hide_box = 0x802D4D88;
inline constexpr addr_t overlay_front = 0x80137D88, overlay_back = 0x80137DA4, overlay_point = 0x80137E4C;
}  // namespace sm

// Turns a script word into the float it stands for. Expected values are computed from decoded
// words, so the rounding of FX does not count as an error of the native.
float decode(int32_t word) { return ScriptArgWord::decode(word); }

class ScriptMathTest : public ScriptApiTest {
 protected:
  // The base set-up runs first, then the overlay services are replaced. The recorder takes its
  // address as a template argument, which must be a compile-time constant, so the run-time address
  // in the loop has to be matched to one of three instantiations.
  void SetUp() override {
    ScriptApiTest::SetUp();
    for (const addr_t a : {sm::overlay_front, sm::overlay_back, sm::overlay_point})
      recomp::overlays::replace_function(a, a == sm::overlay_front  ? &recorder<sm::overlay_front>
                                            : a == sm::overlay_back ? &recorder<sm::overlay_back>
                                                                    : &recorder<sm::overlay_point>);
  }
  // Sets the ground-plane coordinates and leaves the height as it was.
  void place_player(float x, float z) {
    player_record(rdram).pos_x() = x;
    player_record(rdram).pos_z() = z;
  }
  // Appends a marker and a long pause to the caller's bytecode. LW(9) becomes 1 once every command
  // before it has finished, so a 0 there means a native is still waiting. The pause keeps the
  // script alive while its local words are read. No frame is run here, so a test can still set
  // variables before the first command executes.
  ScriptInstance run(Bytecode& code) {
    code.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end();
    return start(code);
  }
};

// Covers the interpolation twice: three small cases through the interpreter with exact values,
// then random inputs through a direct call to the step function.
TEST_F(ScriptMathTest, TheInterpolationStepsThroughItsLocalWords) {
  struct Case {
    int32_t from, to, duration;
    std::vector<int32_t> values;
  };
  // From 0 to 1 over 3 frames the exact values are 0, 0.33, 0.67 and 1, which truncate to 0, 0, 0,
  // 1. A duration of 0 gives the end value on the first step, with no division by zero.
  for (const Case& c : {Case{0, 100, 10, {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}}, Case{0, 1, 3, {0, 0, 0, 1}},
                        Case{7, -5, 0, {-5}}}) {
    // The offset differs per case (0xA000, 0x3000, 0) because the script of the previous case is
    // not terminated, and its bytecode must not be overwritten.
    Bytecode code = bytecode(0x1000 * static_cast<addr_t>(c.duration));
    code.op(op::CALL_NATIVE, ADDR(sm::start_lerp), c.from, c.to, c.duration, 0);
    // One step and a one-frame pause per expected value, so each frames(1) below shows the result
    // of exactly one step.
    for (size_t i = 0; i < c.values.size(); ++i)
      code.op(op::CALL_NATIVE, ADDR(sm::step_lerp)).op(op::PAUSE_FRAMES, 1);
    const ScriptInstance script = run(code);
    EXPECT_EQ(script.localWords(11), 0);
    for (size_t i = 0; i < c.values.size(); ++i) {
      frames(1);
      EXPECT_EQ(script.localWords(0), c.values[i]) << c.duration << " step " << i;
      // LW(1) tells a script whether to keep looping: 1 while steps remain, 0 together with the
      // end value.
      EXPECT_EQ(script.localWords(1), i + 1 < c.values.size() ? 1 : 0) << c.duration << " step " << i;
      // The elapsed count goes up on the last step too, so it ends one above the duration: 11
      // after the 10-frame case.
      EXPECT_EQ(script.localWords(14), static_cast<int32_t>(i + 1));
    }
    // The ends and the duration are inputs that stepping must leave unchanged.
    EXPECT_EQ(script.localWords(12), c.from);
    EXPECT_EQ(script.localWords(13), c.to);
    EXPECT_EQ(script.localWords(15), c.duration);
  }
  // Linear steps against the line over random ends and durations (truncated, so within 1).
  std::mt19937 rng(57);
  for (int round = 0; round < 200; ++round) {
    const int32_t from = std::uniform_int_distribution<int32_t>(-5000, 5000)(rng);
    const int32_t to = std::uniform_int_distribution<int32_t>(-5000, 5000)(rng);
    const int32_t duration = std::uniform_int_distribution<int32_t>(1, 60)(rng);
    // The range includes both ends, so the first value and the end value turn up among the rounds.
    const int32_t elapsed = std::uniform_int_distribution<int32_t>(0, duration)(rng);
    // The script only supplies local words here. No frame is run, the step function is called
    // directly, and the instance is terminated at the end of the round so that 200 of them do not
    // pile up.
    const ScriptInstance s = launch_script(rdram, bytecode(0x8000).op(op::PAUSE_FRAMES, 99).end().start(), 1, 0);
    s.localWords(11) = 0;
    s.localWords(12) = from;
    s.localWords(13) = to;
    s.localWords(14) = elapsed;
    s.localWords(15) = duration;
    StepLocalInterpolation(rdram, s, true);
    const double want = from + (to - from) * static_cast<double>(elapsed) / duration;
    EXPECT_NEAR(s.localWords(0), std::trunc(want), 1.0) << from << " " << to << " " << elapsed << "/" << duration;
    // The tolerance above would let the end value be off by one, so the final step is checked for
    // equality.
    if (elapsed == duration) {
      EXPECT_EQ(s.localWords(0), to);
    }
    terminate_script(rdram, s);
  }
}

// An NPC can be given as an id, as the address of its record, or as -1 for the script's owner.
// Headings are in degrees, 0 toward -z and 90 toward +x.
TEST_F(ScriptMathTest, HeadingsTakeEveryFormOfTheNpcArgument) {
  place_player(10, 10);
  make_npc(3, 40, 0, 10);                           // toward +x from the player: 90
  const NpcRecord north = make_npc(5, 10, 0, -20);  // toward -z: 0
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(sm::player_to_npc), 3, LW(0))
      .op(op::CALL_NATIVE, ADDR(sm::player_to_npc), ADDR(north.address()), LW(1))
      .op(op::CALL_NATIVE, ADDR(sm::npc_to_player), -1, LW(2))
      .op(op::CALL_NATIVE, ADDR(sm::npc_to_npc), 5, 3, LW(3))
      .op(op::CALL_NATIVE, ADDR(sm::npc_to_npc), 5, 44, LW(4));  // no NPC 44: nothing written
  code.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end();
  ScriptInstance script = launch_script(rdram, code.start(), 10, 0);
  // Makes -1 mean NPC 3. It has to be set before the frame that runs the natives.
  script.ownerNpcId() = 3;
  // A value no heading can have, so any write by the call with the missing NPC would show.
  script.localWords(4) = 77;
  frames(1);
  EXPECT_EQ(script.localWords(0), 90);
  EXPECT_EQ(script.localWords(1), 0);
  // From NPC 3 at x 40 back to the player at x 10 is toward -x, hence 270.
  EXPECT_EQ(script.localWords(2), 270);
  // From (10, -20) to (40, 10) is 30 along +x and 30 along +z, halfway between 90 and 180: 135.
  EXPECT_NEAR(script.localWords(3), 180 - std::atan2(30.0, 30.0) * 180 / std::numbers::pi, 1.0);
  EXPECT_EQ(script.localWords(4), 77);
  // The missing NPC does not stall the script; the commands after it still run.
  EXPECT_EQ(script.localWords(9), 1);
}

// A distance equal to the radius satisfies neither wait. The player is moved between frames to
// positions on both sides of the radius and exactly on it.
TEST_F(ScriptMathTest, TheWaitsOnThePlayersDistanceAreStrict) {
  place_player(0, 0);
  Bytecode inside = bytecode();
  // (3, 4) is 5 away from the player at the origin, within the radius of 6.
  inside.op(op::CALL_NATIVE, ADDR(sm::await_near), 3, 4, 6);
  const ScriptInstance at_once = run(inside);
  frames(1);
  EXPECT_EQ(at_once.localWords(9), 1);  // inside on the initial call: done

  // The point is read once: changing the argument variables later changes nothing.
  Bytecode near = bytecode(0x1000);
  // Three natives in a row about the point (20, 0) with radius 5: wait until near, test for near
  // into LW(5), wait until away. Only the first takes its x from a variable, which is what the
  // later change to LW(4) acts on.
  near.op(op::CALL_NATIVE, ADDR(sm::await_near), LW(4), 0, 5);
  near.op(op::CALL_NATIVE, ADDR(sm::is_near), 20, 0, 5, LW(5));
  near.op(op::CALL_NATIVE, ADDR(sm::await_away), 20, 0, 5);
  ScriptInstance script =
      launch_script(rdram, near.op(op::ASSIGN, LW(9), 1).op(op::PAUSE_FRAMES, 99).end().start(), 10, 0);
  script.localWords(4) = 20;
  // 10 away from the point, so the first wait starts in this frame and stores its arguments.
  place_player(10, 0);
  frames(1);
  // If the wait read LW(4) again, the point would move to x 100 and the player at 15.5 would never
  // count as near.
  script.localWords(4) = 100;
  EXPECT_EQ(script.scratch(0), 20u);
  EXPECT_EQ(script.scratch(2), 5u);
  place_player(15, 0);  // exactly on the radius: still waiting
  frames(1);
  EXPECT_EQ(script.localWords(9), 0);
  EXPECT_EQ(script.localWords(5), 0);
  place_player(15.5f, 0);  // inside: the test says 1, then the wait for leaving starts
  frames(1);
  EXPECT_EQ(script.localWords(5), 1);
  EXPECT_EQ(script.localWords(9), 0);
  place_player(25, 0);  // on the radius again: not away
  frames(1);
  EXPECT_EQ(script.localWords(9), 0);
  // 5.5 away, past the radius, so the second wait ends and the marker is reached.
  place_player(25.5f, 0);
  frames(1);
  EXPECT_EQ(script.localWords(9), 1);
}

TEST_F(ScriptMathTest, DistancesAndMovedPointsMatchHostArithmetic) {
  std::mt19937 rng(1057);
  std::uniform_real_distribution<double> coordinate(-2000.0, 2000.0), heading(0.0, 360.0), distance(0.0, 300.0);
  for (int round = 0; round < 300; ++round) {
    // Inputs as fixed-point words (1/1024 steps), the decoded values fed to the model.
    const int32_t w[4] = {FX(coordinate(rng)), FX(coordinate(rng)), FX(coordinate(rng)), FX(coordinate(rng))};
    const int32_t d = FX(distance(rng)), h = FX(heading(rng));
    Bytecode code = bytecode();
    // The moved point is read from and written back to the same two variables, so the start has to
    // be placed in LW(1) and LW(2) before the frame runs.
    code.op(op::CALL_NATIVE, ADDR(sm::planar), LW(0), w[0], w[1], w[2], w[3])
        .op(op::CALL_NATIVE, ADDR(sm::move_point), LW(1), LW(2), d, h)
        .op(op::PAUSE_FRAMES, 99)
        .end();
    const ScriptInstance script = start(code);
    script.localWords(1) = w[0];
    script.localWords(2) = w[1];
    frames(1);
    const double x1 = decode(w[0]), z1 = decode(w[1]), x2 = decode(w[2]), z2 = decode(w[3]);
    // 2e-3 is about two steps of 1/1024, enough for the fixed-point result and the float
    // arithmetic.
    EXPECT_NEAR(decode(script.localWords(0)), std::hypot(x2 - x1, z2 - z1), 2e-3) << round;
    // 0 toward -z, 90 toward +x; the guest's sine is table-based.
    const double r = decode(h) * std::numbers::pi / 180.0, dist = decode(d);
    // The second term grows with the distance, as an error in the sine is multiplied by it: at 300
    // the allowance is 0.602.
    EXPECT_NEAR(decode(script.localWords(1)), x1 + dist * std::sin(r), 2e-3 + dist * 2e-3) << round;
    EXPECT_NEAR(decode(script.localWords(2)), z1 - dist * std::cos(r), 2e-3 + dist * 2e-3) << round;
    // The next round writes its bytecode at the same place, so this script must be gone first.
    terminate_script(rdram, script);
  }
  // The height plays no part: (0, 0) to (3, 4) is 5.
  Bytecode code = bytecode(0x1000);
  // Plain integers are accepted as coordinates, while the result comes back as a fixed-point word.
  code.op(op::CALL_NATIVE, ADDR(sm::planar), LW(0), 0, 0, 3, 4);
  const ScriptInstance script = run(code);
  frames(1);
  EXPECT_EQ(script.localWords(0), FX(5.0));
}

TEST_F(ScriptMathTest, TheRandomNumberStaysInItsRange) {
  Bytecode code = bytecode();
  // Eight draws into LW(0) to LW(7), clear of the marker in LW(9). The upper bound 6 is itself a
  // permitted result.
  for (int i = 0; i < 8; ++i)
    code.op(op::CALL_NATIVE, ADDR(sm::random), 6, LW(i));
  const ScriptInstance script = run(code);
  // Filled with -1 so that a variable the native failed to write falls below the range.
  for (int i = 0; i < 8; ++i)
    script.localWords(i) = -1;
  frames(1);
  for (int i = 0; i < 8; ++i) {
    EXPECT_GE(script.localWords(i), 0);
    EXPECT_LE(script.localWords(i), 6);
  }
}

TEST_F(ScriptMathTest, TheBackOverlayFadesAndTheFrontBox) {
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(sm::fade_in));
  ScriptInstance script = run(code);
  // The native is called again every frame until it reports that it is done. The amount rises by
  // 10 per call: 250 on call 25, then 260 held to 255 on call 26.
  for (int call = 1; call <= 26; ++call) {
    frames(1);
    const auto back = calls_to(sm::overlay_back);
    ASSERT_EQ(back.size(), static_cast<size_t>(call));
    EXPECT_EQ(back.back().arg(0), 10);
    EXPECT_EQ(back.back().farg(1), static_cast<float>(std::min(10 * call, 255))) << call;
    EXPECT_EQ(script.localWords(9), 0);
  }
  frames(1);
  EXPECT_EQ(script.localWords(9), 1);  // call 27 sets nothing and goes on
  EXPECT_EQ(calls_to(sm::overlay_back).size(), 26u);

  // The counts and back() below must see the calls of the fade-out alone.
  recorded().clear();
  Bytecode out = bytecode(0x1000);
  out.op(op::CALL_NATIVE, ADDR(sm::fade_out));
  script = run(out);
  // Falls by 10 from 255: 5 on call 25, then -5 held to 0 on call 26.
  for (int call = 1; call <= 26; ++call) {
    frames(1);
    EXPECT_EQ(calls_to(sm::overlay_back).back().farg(1), static_cast<float>(std::max(255 - 10 * call, 0))) << call;
  }
  frames(1);
  EXPECT_EQ(script.localWords(9), 1);
  // Unlike the fade-in, the closing call does set the overlay once more, to type 255 with amount
  // -1.
  EXPECT_EQ(calls_to(sm::overlay_back).back().arg(0), 255);
  EXPECT_EQ(calls_to(sm::overlay_back).back().farg(1), -1.0f);

  recorded().clear();
  Bytecode set = bytecode(0x2000);
  // None of these four waits, so a single frame runs them all. A negative amount gives type 255
  // with -1, the same pair that ends the fade-out, and 0 gives type 10 with amount 0.
  set.op(op::CALL_NATIVE, ADDR(sm::set_back), -1)
      .op(op::CALL_NATIVE, ADDR(sm::set_back), 0)
      .op(op::CALL_NATIVE, ADDR(sm::show_box), FX(127.9))
      .op(op::CALL_NATIVE, ADDR(sm::hide_box));
  run(set);
  frames(1);
  const auto back = calls_to(sm::overlay_back);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].arg(0), 255);
  EXPECT_EQ(back[0].farg(1), -1.0f);
  EXPECT_EQ(back[1].arg(0), 10);
  EXPECT_EQ(back[1].farg(1), 0.0f);
  const auto points = calls_to(sm::overlay_point);
  // The two box natives together place two points, index 0 at (12, 20) and index 1 at (308, 220),
  // opposite corners of the box.
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].word[1], 0u);
  EXPECT_EQ(points[0].arg(2), 12);
  EXPECT_EQ(points[0].arg(3), 20);
  EXPECT_EQ(points[1].word[1], 1u);
  EXPECT_EQ(points[1].arg(2), 308);
  EXPECT_EQ(points[1].arg(3), 220);
  const auto front = calls_to(sm::overlay_front);
  ASSERT_EQ(front.size(), 2u);
  EXPECT_EQ(front[0].arg(0), 12);
  // The fraction is dropped before the amount reaches the overlay: 127.9 arrives as 127.
  EXPECT_EQ(front[0].farg(1), 127.0f);
  EXPECT_EQ(front[1].farg(1), 0.0f);
}

}  // namespace
}  // namespace script_math_test
}  // namespace game::testing
