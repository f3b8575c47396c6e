/*
 * Lets scripts drive the demo input kept in the game status record. Button natives add, remove or
 * replace bits in one 16-bit mask, and stick natives store a tilt as two signed bytes. Nothing
 * here resets these values, so buttons and tilt stay until they are written again.
 */
#include "script_api/demo_input.h"

#include "calls/boot_core.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"

namespace game {

int32_t ReadDemoFlag(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // Read as a signed byte, so a stored 0xFF reaches the script as -1.
  args.next_var().set_int(static_cast<int8_t>(game_status(rdram).demo_state().get()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D9A90, ReadDemoFlag)

int32_t HoldDemoButtons(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto buttons = static_cast<uint16_t>(args.next_int());
  // Adds to the buttons already held: 0x8000 held plus 0x0010 gives 0x8010.
  game_status(rdram).demo_buttons() |= buttons;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D9AC0, HoldDemoButtons)

int32_t ReleaseDemoButtons(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const auto buttons = static_cast<uint16_t>(args.next_int());
  // The complement is computed as an int, so it is cut back to 16 bits before masking.
  game_status(rdram).demo_buttons() &= static_cast<uint16_t>(~buttons);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D9AF8, ReleaseDemoButtons)

int32_t ReplaceDemoButtons(guest::Rdram rdram, ScriptInstance script, bool) {
  game_status(rdram).demo_buttons() = static_cast<uint16_t>(ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D9B34, ReplaceDemoButtons)

namespace {

// A stick value truncated toward zero and kept in its low byte.
int8_t stick_byte(float value) { return static_cast<int8_t>(guest::trunc_w(value)); }

}  // namespace

// (magnitude, angle in degrees).
int32_t TiltDemoStickPolar(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const float magnitude = args.next_float();
  const float angle = args.next_float();
  const GameStatusRecord status = game_status(rdram);
  // Angle 0 puts the whole magnitude on y and 90 puts it on x: magnitude 60 at 90 degrees gives x
  // 60, y 0.
  status.demo_stick_x() = stick_byte(magnitude * call::sine_degrees(rdram, angle));
  status.demo_stick_y() = stick_byte(magnitude * call::cosine_degrees(rdram, angle));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D9B64, TiltDemoStickPolar)

int32_t TiltDemoStickXY(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const float x = args.next_float();
  const float y = args.next_float();
  const GameStatusRecord status = game_status(rdram);
  // Values from -128 to 127 keep their whole part; 200 would wrap to -56.
  status.demo_stick_x() = stick_byte(x);
  status.demo_stick_y() = stick_byte(y);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D9C10, TiltDemoStickXY)

}  // namespace game
