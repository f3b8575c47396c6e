/*
 * Small script natives that read their arguments from the calling script in order and apply one
 * immediate change to the game mode, the global flag bits, the status bar or a script variable.
 * They finish in a single call with kScriptDoneGoOn and keep nothing between calls, so the
 * first-call parameter stays unnamed. Variables are written either directly, when the argument
 * itself names them, or through the interpreter's store and resolve calls, when the argument's
 * value holds the reference.
 */
#include "script_api/game_state_natives.h"

#include "calls/boot_core.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "game_data/display_list.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"

namespace game {

int32_t ApplyTimeFreezeMode(guest::Rdram rdram, ScriptInstance script, bool) {
  call::set_time_freeze_mode(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5830, ApplyTimeFreezeMode)

int32_t ChangeGameMode(guest::Rdram rdram, ScriptInstance script, bool) {
  // Only the low 16 bits reach the call: 65541 would arrive as 5.
  call::switch_game_mode(rdram, static_cast<int16_t>(ScriptArgs(script).next_int()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5A28, ChangeGameMode)

// (on, bits).
int32_t ChangeGameFlagBits(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const bool on = args.next_bool();
  const auto bits = static_cast<uint32_t>(args.next_int());
  // Bits outside the mask keep their state. With flags 0x5 and bits 0x4, on leaves 0x5 and off
  // leaves 0x1.
  if (on)
    data::game_flags(rdram) |= bits;
  else
    data::game_flags(rdram) &= ~bits;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D585C, ChangeGameFlagBits)

int32_t ToggleStatusBarUpdates(guest::Rdram rdram, ScriptInstance script, bool) {
  if (ScriptArgs(script).next_bool())
    call::status_bar_resume(rdram);
  else
    call::status_bar_suspend(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5998, ToggleStatusBarUpdates)

int32_t PinStatusBarHidden(guest::Rdram rdram, ScriptInstance script, bool) {
  if (ScriptArgs(script).next_bool()) {
    call::status_bar_pin(rdram);
    call::status_bar_hide(rdram);
  } else {
    // Releasing the pin does not show the bar again; this branch makes no other call.
    call::status_bar_unpin(rdram);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D59DC, PinStatusBarHidden)

// The integer is wrapped as a float and truncated: -90 becomes 270, 725 becomes 5.
int32_t WrapIntegerAngle(guest::Rdram rdram, ScriptInstance script, bool) {
  const ScriptVar angle = ScriptArgs(script).next_var();
  // One variable is both input and output. Integers beyond 2^24 in magnitude may lose low digits
  // in the conversion to float.
  angle.set_int(guest::trunc_w(call::wrap_angle_360(rdram, static_cast<float>(angle.get_int()))));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5A58, WrapIntegerAngle)

int32_t WrapFloatAngle(guest::Rdram rdram, ScriptInstance script, bool) {
  const ScriptVar angle = ScriptArgs(script).next_var();
  angle.set_float(call::wrap_angle_360(rdram, angle.get_float()));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D5AB4, WrapFloatAngle)

// (reference, value): the first argument's value names the variable written.
int32_t StoreThroughReference(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t reference = args.next_int();
  // The reference has to be taken in its own statement first, because both reads advance the same
  // argument cursor.
  call::evt_store_int(rdram, script, reference, args.next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D58E0, StoreThroughReference)

// (reference, destination): the first argument's value is resolved as an argument word.
int32_t LoadThroughReference(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t reference = args.next_int();
  // The reference was consumed above, so next_var here stands on the destination argument.
  args.next_var().set_int(call::evt_resolve_int(rdram, script, reference));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D593C, LoadThroughReference)

int32_t ZeroVariable(guest::Rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(0);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(guest::kSection3, 0x802D6AF0, ZeroVariable)

}  // namespace game
