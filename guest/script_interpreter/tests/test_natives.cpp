/*
 * Natives that test bytecode can call, each recording its call in native_calls before it returns.
 * One answers from a queue the test fills, one decodes each kind of argument, one ends its own
 * script and one blocks until a given call. The log and the queue are host globals shared by every
 * script that calls in.
 */
#include "test_natives.h"

#include "script_interpreter/lifecycle.h"

namespace game::testing {

GUEST_TEST_SECTION(kTestNativeSection, 732, kTestNativesRom, kTestNativesAddress, kTestNativesSize);

std::vector<NativeCall> native_calls;
std::deque<int32_t> native_statuses;

namespace test_natives {
namespace {

void log_call(ScriptInstance script, bool initial) {
  // Copies the scratch word as it stands now, so the place of the log call in a native decides
  // which value a test sees.
  native_calls.push_back({script.scriptId(), initial, script.argCount(), script.scratch(0)});
}

}  // namespace
}  // namespace test_natives

int32_t TestNativeStatus(guest::Rdram, ScriptInstance script, bool isInitialCall) {
  test_natives::log_call(script, isInitialCall);
  if (native_statuses.empty())
    return kScriptDoneGoOn;
  const int32_t status = native_statuses.front();
  native_statuses.pop_front();
  return status;
}
GUEST_SCRIPT_NATIVE(kTestNativeSection, kNativeStatus, TestNativeStatus)

// out1 := a + trunc(b) + c; out2 := b * 2 (a float store).
int32_t TestNativeArgs(guest::Rdram, ScriptInstance script, bool isInitialCall) {
  test_natives::log_call(script, isInitialCall);
  // Each read takes the next argument, so the reads must keep the order of the bytecode's
  // operands. With 3, 2.9 and 4, out1 is 3 + 2 + 4 = 9.
  ScriptArgs args(script);
  const int32_t a = args.next_int();
  const float b = args.next_float();
  const int32_t c = args.next_raw();
  const ScriptVar out1 = args.next_var();
  const ScriptVar out2 = args.next_var();
  out1.set_int(a + static_cast<int32_t>(b) + c);
  out2.set_float(b * 2.0f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTestNativeSection, kNativeArgs, TestNativeArgs)

int32_t TestNativeEndOwn(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  test_natives::log_call(script, isInitialCall);
  terminate_script(rdram, script);
  return kScriptEnded;
}
GUEST_SCRIPT_NATIVE(kTestNativeSection, kNativeEndOwn, TestNativeEndOwn)

int32_t TestNativeCount(guest::Rdram, ScriptInstance script, bool isInitialCall) {
  if (isInitialCall)
    script.scratch(0) = 0;
  // Counted before logging, so the first call logs 1. For n = 3 the calls logging 1 and 2 block
  // and the third finishes.
  script.scratch(0) += 1;
  test_natives::log_call(script, isInitialCall);
  return static_cast<int32_t>(script.scratch(0)) >= ScriptArgs(script).next_int() ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kTestNativeSection, kNativeCount, TestNativeCount)

}  // namespace game::testing
