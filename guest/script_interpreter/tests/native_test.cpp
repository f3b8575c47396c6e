// The native call and its status protocol, and the natives' argument cursor.

#include "script_interpreter_testing/script_test.h"
#include "test_natives.h"

namespace game::testing {
namespace native_test {
namespace {

// Runs scripts that call test natives and checks how the returned status steers the script and
// what the native sees of its arguments. Natives log each call in native_calls, and the status
// native takes its results from native_statuses in order. Once that list is used up, it finishes
// and lets the script go on, as the expected counts show. A marker assignment behind the call
// tells in which frame the script got past it.
class Natives : public ScriptTest {
 protected:
  // The overlay is loaded after the base setup, which prepares the guest memory.
  void SetUp() override {
    ScriptTest::SetUp();
    recomp::overlays::load_overlays(kTestNativesRom, static_cast<int32_t>(kTestNativesAddress), kTestNativesSize);
    fresh();
  }
  // The two lists live on the host, outside the game state, so the reset does not empty them and a
  // second scenario would otherwise see the first one's calls.
  void fresh() {
    reset_game_state();
    native_calls.clear();
    native_statuses.clear();
  }

  // CALL_NATIVE of the status native, then a marker command.
  ScriptInstance status_script(std::initializer_list<int32_t> statuses, guest::addr_t offset = 0) {
    // Must be set before frames are run, because the native takes its status at the time of each
    // call.
    native_statuses = statuses;
    const ScriptInstance script = start(bytecode(offset)
                                            .op(op::CALL_NATIVE, ADDR(kNativeStatus))
                                            .op(op::ASSIGN, LW(0), 1)
                                            .op(op::YIELD_STEP)
                                            .op(op::PAUSE_FRAMES, 1000)
                                            .end());
    return script;
  }
};

TEST_F(Natives, StatusCodesDecideWhenTheNextCommandRuns) {
  struct Case {
    const char* name;
    std::initializer_list<int32_t> statuses;
    uint8_t freeze_state;
    size_t calls_in_first_frame;
    bool marker_after_first_frame;
    size_t calls_after_second_frame;
    bool marker_after_second_frame;
  };
  // Status 0 calls again next frame, 1 finishes but ends the step, and 2 finishes and goes
  // straight on unless the freeze state makes commands end steps. Status 3 and the unnamed 7 call
  // again within the step. After 255 the frame is over for the script, and the native is called
  // again in the next one.
  const Case cases[] = {
      {"blocked", {0}, 0, 1, false, 2, true},
      {"done, step over", {1}, 0, 1, false, 1, true},
      {"done, go on", {2}, 0, 1, true, 1, true},
      {"done, go on while commands end steps", {2}, 2, 1, false, 1, true},
      {"repeat at once", {3, 3, 2}, 0, 3, true, 3, true},
      {"unnamed status repeats", {7, 2}, 0, 2, true, 2, true},
      {"script ended this frame", {255}, 0, 1, false, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    status.freeze_state() = c.freeze_state;
    const ScriptInstance script = status_script(c.statuses);
    frames(1);
    EXPECT_EQ(native_calls.size(), c.calls_in_first_frame);
    EXPECT_EQ(script.localWords(0), c.marker_after_first_frame ? 1 : 0);
    frames(1);
    EXPECT_EQ(native_calls.size(), c.calls_after_second_frame);
    EXPECT_EQ(script.localWords(0), c.marker_after_second_frame ? 1 : 0);
    ASSERT_FALSE(native_calls.empty());
    EXPECT_TRUE(native_calls[0].initial);
    // Only the first call of a command is flagged initial. A native that sets itself up on that
    // flag would otherwise start over at each repeat.
    for (size_t i = 1; i < native_calls.size(); ++i)
      EXPECT_FALSE(native_calls[i].initial) << "call " << i;
  }
}

// A negative status ends the pass for the scripts behind this one too. The priority of 20 puts the
// second script after the first, so it must show no progress in that frame.
TEST_F(Natives, NegativeStatusStopsTheWholePass) {
  const ScriptInstance first = status_script({-5});
  first.stepRate() = 2.5f;
  const ScriptInstance later = start(
      bytecode(0x100).op(op::ASSIGN, LW(0), 1).op(op::YIELD_STEP).op(op::PAUSE_FRAMES, 1000).end(), /*priority=*/20);
  frames(1);
  EXPECT_EQ(first.localWords(0), 0);
  // The rate of 2.5 gives a budget of 2.5, and the one step taken leaves 1.5.
  EXPECT_EQ(first.stepBudget(), 1.5f);  // one step taken, the rest kept
  EXPECT_EQ(later.localWords(0), 0);    // not stepped, and no budget gained
  EXPECT_EQ(later.stepBudget(), 0.0f);
  frames(1);
  EXPECT_EQ(first.localWords(0), 1);
  EXPECT_EQ(later.localWords(0), 1);
}

// The native blocks until its count reaches 5. Two steps a frame make two calls in each of the
// first two frames, and the fifth call in the third frame finishes, after which the marker is set.
TEST_F(Natives, BlockedNativeKeepsItsScratchAndRunsTwiceAFrameAtDoubleScale) {
  const ScriptInstance script = start(bytecode()
                                          .op(op::CALL_NATIVE, ADDR(kNativeCount), 5)
                                          .op(op::ASSIGN, LW(0), 1)
                                          .op(op::YIELD_STEP)
                                          .op(op::PAUSE_FRAMES, 1000)
                                          .end());
  script.stepRate() = 2.0f;
  frames(1);
  ASSERT_EQ(native_calls.size(), 2u);
  EXPECT_EQ(native_calls[1].scratch, 2u);
  frames(2);
  EXPECT_EQ(native_calls.size(), 5u);
  EXPECT_EQ(native_calls.back().scratch, 5u);
  EXPECT_EQ(script.localWords(0), 1);
  for (const NativeCall& call : native_calls)
    EXPECT_EQ(call.arg_count, 1);  // the command's count less the function word
}

TEST_F(Natives, FunctionWordIsResolvedOnceWhenTheCallStarts) {
  native_statuses = {0, 0};
  const ScriptInstance script = start(bytecode()
                                          .op(op::ASSIGN, LW(5), ADDR(kNativeStatus))
                                          .op(op::CALL_NATIVE, LW(5))
                                          .op(op::CALL_NATIVE, LW(5))
                                          .op(op::YIELD_STEP)
                                          .op(op::PAUSE_FRAMES, 1000)
                                          .end());
  frames(1);
  EXPECT_EQ(script.nativeAddress(), kNativeStatus);
  // The blocked call must go on using the address it resolved at its start, while the second call
  // command reads the changed variable afresh. That makes three calls of the status native and
  // then one that ends the script.
  script.localWords(5) = static_cast<int32_t>(kNativeEndOwn);
  frames(1);  // the call in progress keeps its native
  ASSERT_EQ(native_calls.size(), 2u);
  EXPECT_EQ(live_scripts(), 1);
  frames(1);  // the native blocks again, then finishes; the next command calls the new one
  EXPECT_EQ(native_calls.size(), 4u);
  EXPECT_TRUE(native_calls[3].initial);
  EXPECT_EQ(native_calls[3].arg_count, 0);
  EXPECT_EQ(live_scripts(), 0);
}

// The command after the call must not run, since the record no longer belongs to a live script.
// The later script must still be stepped in the same frame.
TEST_F(Natives, NativeThatEndsItsScriptIsTheLastToTouchIt) {
  const ScriptInstance script =
      start(bytecode().op(op::CALL_NATIVE, ADDR(kNativeEndOwn)).op(op::ASSIGN, CW(0), 1).end());
  const ScriptInstance next =
      start(bytecode(0x100).op(op::ASSIGN, CW(1), 1).op(op::YIELD_STEP).op(op::PAUSE_FRAMES, 1000).end(), 20);
  frames(1);
  EXPECT_EQ(native_calls.size(), 1u);
  EXPECT_EQ(is_script_live(rdram, script), 0);
  // Context words are shared, so the ended script's missing assignment can be read through the
  // other script.
  EXPECT_EQ(evt_resolve_int(rdram, next, CW(0)), 0);
  EXPECT_EQ(evt_resolve_int(rdram, next, CW(1)), 1);
}

TEST_F(Natives, ArgumentCursorResolvesReadsRawAndStores) {
  // The first call resolves LW(2) to 7, reads 2.5 as the integer 2 and takes 100 raw, which adds
  // up to 109. Its float result is twice 2.5. In the second call LW(9) is taken raw as -29999991,
  // so CW(0) receives -29999987.
  const ScriptInstance script = start(bytecode()
                                          .op(op::ASSIGN, LW(2), 7)
                                          .op(op::CALL_NATIVE, ADDR(kNativeArgs), LW(2), FX(2.5), 100, LW(0), LW(1))
                                          .op(op::CALL_NATIVE, ADDR(kNativeArgs), 1, 3, LW(9), CW(0), SB(3))
                                          .op(op::YIELD_STEP)
                                          .op(op::PAUSE_FRAMES, 1000)
                                          .end());
  frames(1);
  EXPECT_EQ(script.localWords(0), 7 + 2 + 100);
  EXPECT_EQ(evt_resolve_float(rdram, script, LW(1)), 5.0f);
  EXPECT_EQ(script.localWords(1), -230000000 + 5 * 1024);           // stored as fixed point
  EXPECT_EQ(evt_resolve_int(rdram, script, CW(0)), 1 + 3 + LW(9));  // the raw word itself
  EXPECT_EQ(evt_resolve_int(rdram, script, SB(3)), 6);
}

}  // namespace
}  // namespace native_test
}  // namespace game::testing
