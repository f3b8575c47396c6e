/*
 * Gives battle scripts access to the action command state and to the result bytes of the battle
 * record. Most natives here go through three small helpers that copy a byte out to a script
 * variable, store an argument's low byte, or store a 0/1 switch, and they finish in a single call.
 * The two natives that end a command work in two steps instead: they free the command and block,
 * then clean up when they are called again.
 */
#include "battle_actors/action_command_script.h"

#include "battle_actors/action_command.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "game_data/battle_popups.h"
#include "game_data/battle_record.h"

namespace game {

namespace {

// (out r): r := the byte, sign-extended.
int32_t command_byte_out(ScriptInstance script, guest::Field<int8_t> byte) {
  // The argument names a script variable to write to, so it is taken with next_var and not
  // evaluated as a number. A stored 0xFF reaches the script as -1.
  ScriptArgs(script).next_var().set_int(byte.get());
  return kScriptDoneGoOn;
}

// (int v): the byte := v's low byte.
int32_t command_byte_in(ScriptInstance script, guest::Field<int8_t> byte) {
  // Only values from -128 to 127 survive a round trip through command_byte_out: 200 is stored as
  // 0xC8 and reads back as -56.
  byte = static_cast<int8_t>(ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}

// (int v): the byte := 1 when v is nonzero, else 0.
int32_t command_switch_in(ScriptInstance script, guest::Field<int8_t> byte) {
  // Tests the whole word before narrowing. An argument of 256 gives 1 here, whereas keeping its
  // low byte would give 0.
  byte = ScriptArgs(script).next_int() != 0 ? 1 : 0;
  return kScriptDoneGoOn;
}

}  // namespace

int32_t SetBattleWord434(guest::Rdram rdram, ScriptInstance script, bool) {
  battle_record(rdram).action_command_table() = static_cast<uint32_t>(ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026919C, SetBattleWord434)

// (n, t1, t2, t3, t4, t5): every threshold is written whatever n is; the meter reads T[1]
// to T[n], and T[0] is half of T[1].
int32_t SetupActionCommandMeter(guest::Rdram rdram, ScriptInstance script, bool) {
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  // Arguments are consumed in order, so the count must be read before the thresholds. The
  // displayed meter position is not reset here.
  state.threshold_count() = static_cast<int8_t>(args.next_int());
  for (int32_t i = 1; i < ActionCommandState::kThresholds; ++i)
    state.meter_thresholds(i) = static_cast<int16_t>(args.next_int());
  // Must follow the loop, which supplies T[1]. The division drops the fraction: T[1] = 75 gives
  // T[0] = 37.
  state.meter_thresholds(0) = static_cast<int16_t>(state.meter_thresholds(1) / 2);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802691C8, SetupActionCommandMeter)

int32_t GetActionResult(guest::Rdram rdram, ScriptInstance script, bool) {
  return command_byte_out(script, battle_record(rdram).action_result());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269294, GetActionResult)

int32_t SetActionResult(guest::Rdram rdram, ScriptInstance script, bool) {
  return command_byte_in(script, battle_record(rdram).action_result());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802692C0, SetActionResult)

int32_t SetCommandInputMode(guest::Rdram rdram, ScriptInstance script, bool) {
  return command_byte_in(script, battle_record(rdram).action_command_mode());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802692EC, SetCommandInputMode)

int32_t GetCommandInputMode(guest::Rdram rdram, ScriptInstance script, bool) {
  return command_byte_out(script, battle_record(rdram).action_command_mode());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269318, GetCommandInputMode)

int32_t SetActionCommandDelay(guest::Rdram rdram, ScriptInstance script, bool) {
  // Keeps the low 16 bits of the argument as a signed value.
  action_command_state(rdram).slide_delay() = static_cast<int16_t>(ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269344, SetActionCommandDelay)

int32_t GetAutoSuccess(guest::Rdram rdram, ScriptInstance script, bool) {
  return command_byte_out(script, action_command_state(rdram).auto_succeed());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269370, GetAutoSuccess)

int32_t SetAutoSuccess(guest::Rdram rdram, ScriptInstance script, bool) {
  // Goes through the switch helper, so GetAutoSuccess reads back 1 after any nonzero argument.
  return command_switch_in(script, action_command_state(rdram).auto_succeed());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026939C, SetAutoSuccess)

int32_t ClearBattleFlag4000(guest::Rdram rdram, ScriptInstance, bool) {
  // Clears just the waiting bit; the other bits of flags1 keep their values.
  battle_record(rdram).flags1() &= ~kBattleHintWaiting;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802693F0, ClearBattleFlag4000)

// Whirlwind and stop-leech run out by themselves; any other command is freed now and the
// sound and the hint end at the next step.
int32_t EndActionCommandWithSound(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  if (isInitialCall) {
    const int16_t id = action_command_state(rdram).command_id();
    // Reporting done on the first call means the second step is not reached: for these two
    // commands nothing is freed, the loop sound is not halted and the hint popup is not closed
    // from here.
    if (id == kCommandWhirlwind || id == kCommandStopLeech)
      return kScriptDoneGoOn;
    call::action_command_free(rdram);
    // Blocking makes the interpreter call this native again with isInitialCall false, which runs
    // the cleanup below.
    return kScriptBlocked;
  }
  call::sound_halt(rdram, kActionCommandLoopSound);
  call::btl_close_action_hint_popup(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269410, EndActionCommandWithSound)

int32_t EndActionCommand(guest::Rdram rdram, ScriptInstance, bool isInitialCall) {
  if (isInitialCall) {
    // Unlike EndActionCommandWithSound, this frees the command whatever its id is and does not
    // halt the loop sound.
    call::action_command_free(rdram);
    return kScriptBlocked;
  }
  call::btl_close_action_hint_popup(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269470, EndActionCommand)

int32_t SetMeterVisible(guest::Rdram rdram, ScriptInstance script, bool) {
  // At 0 the meter's drawing function returns before it eases or draws anything.
  return command_switch_in(script, action_command_state(rdram).show_hud());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802694A4, SetMeterVisible)

int32_t PeekActionResult(guest::Rdram rdram, ScriptInstance script, bool) {
  // Reads the same byte as GetActionResult, and neither call changes it, so the two are
  // interchangeable for a script.
  return command_byte_out(script, battle_record(rdram).action_result());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802694F8, PeekActionResult)

int32_t GetBattleByte86(guest::Rdram rdram, ScriptInstance script, bool) {
  // The natives for bytes 84, 85 and 86 reach the record's action_level, action_stage and
  // action_rating. The getters sign-extend and the setters keep the low byte.
  return command_byte_out(script, battle_record(rdram).action_rating());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269524, GetBattleByte86)

int32_t SetBattleByte86(guest::Rdram rdram, ScriptInstance script, bool) {
  return command_byte_in(script, battle_record(rdram).action_rating());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269550, SetBattleByte86)

int32_t GetGuardResult(guest::Rdram rdram, ScriptInstance script, bool) {
  // Guard results have a byte of their own, so reading one leaves the action result untouched.
  return command_byte_out(script, battle_record(rdram).guard_result());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026957C, GetGuardResult)

int32_t GetBattleByte84(guest::Rdram rdram, ScriptInstance script, bool) {
  return command_byte_out(script, battle_record(rdram).action_level());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802695A8, GetBattleByte84)

int32_t SetBattleByte84(guest::Rdram rdram, ScriptInstance script, bool) {
  return command_byte_in(script, battle_record(rdram).action_level());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802695D4, SetBattleByte84)

int32_t GetBattleByte85(guest::Rdram rdram, ScriptInstance script, bool) {
  return command_byte_out(script, battle_record(rdram).action_stage());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269600, GetBattleByte85)

int32_t SetBattleByte85(guest::Rdram rdram, ScriptInstance script, bool) {
  return command_byte_in(script, battle_record(rdram).action_stage());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026962C, SetBattleByte85)

}  // namespace game
