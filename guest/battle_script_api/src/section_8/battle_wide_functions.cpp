/*
 * Lets scripts read and change battle-wide values: two flag words, control values, button words,
 * the battle state, the last hit and a small array of script words. Nearly all of it lives in the
 * battle record, so a value written by one script is seen by other scripts and by the battle core.
 * The flag and button functions pass the field they concern to shared helpers, which read the
 * remaining arguments and do the work. All of them finish in one step except AwaitBattleState,
 * which can block the script over many calls.
 */
#include "battle_script_api/battle_wide_functions.h"

#include "calls/battle_core.h"
#include "game_data/battle_launch.h"
#include "game_data/battle_record.h"

namespace game {

namespace battle_wide {

// The word is copied bit for bit, so a flag word with its top bit set reads as a negative number
// in the script.
int32_t fetch_word(ScriptInstance script, guest::Field<uint32_t> word) {
  ScriptArgs(script).next_var().set_int(static_cast<int32_t>(word.get()));
  return kScriptDoneGoOn;
}

// The mask is the word as written; on not 0 sets its bits, 0 clears them.
int32_t adjust_word(ScriptInstance script, guest::Field<uint32_t> word) {
  ScriptArgs args(script);
  const auto mask = static_cast<uint32_t>(args.next_raw());
  const int32_t on = args.next_int();
  // Bits outside the mask are kept. With the word at 5 and a mask of 4, on 0 leaves 1; with a mask
  // of 2, on 1 gives 7.
  word = on != 0 ? word | mask : word & ~mask;
  return kScriptDoneGoOn;
}

int32_t query_keys(ScriptInstance script, guest::Field<uint32_t> keys) {
  ScriptArgs args(script);
  const auto mask = static_cast<uint32_t>(args.next_raw());
  // One matching key is enough: a mask of 3 with just bit 0 set in the keys gives 1. The result is
  // 1 or 0, not the matching bits.
  args.next_var().set_int((keys & mask) != 0 ? 1 : 0);
  return kScriptDoneGoOn;
}

// Must pass before script_words is indexed, for reads as well as writes.
bool slot_in_range(int32_t index) { return index >= 0 && index < BattleRecord::kScriptWords; }

}  // namespace battle_wide

int32_t FetchBattleFlagWord(guest::Rdram rdram, ScriptInstance script, bool) {
  return battle_wide::fetch_word(script, battle_record(rdram).flags1());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026CD10, FetchBattleFlagWord)

int32_t AdjustBattleFlagWord(guest::Rdram rdram, ScriptInstance script, bool) {
  return battle_wide::adjust_word(script, battle_record(rdram).flags1());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026CD3C, AdjustBattleFlagWord)

int32_t FetchBattleFlagWord2(guest::Rdram rdram, ScriptInstance script, bool) {
  return battle_wide::fetch_word(script, battle_record(rdram).flags2());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026CDA0, FetchBattleFlagWord2)

int32_t AdjustBattleFlagWord2(guest::Rdram rdram, ScriptInstance script, bool) {
  return battle_wide::adjust_word(script, battle_record(rdram).flags2());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026CDCC, AdjustBattleFlagWord2)

int32_t PutBattleControlA(guest::Rdram rdram, ScriptInstance script, bool) {
  // The lower 16 bits of the word are kept and read as a signed number.
  battle_record(rdram).control_half() = static_cast<int16_t>(ScriptArgs(script).next_raw());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E020, PutBattleControlA)

int32_t PutBattleControlB(guest::Rdram rdram, ScriptInstance script, bool) {
  battle_record(rdram).control_word() = ScriptArgs(script).next_raw();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E038, PutBattleControlB)

int32_t PutBattleKeyFilter(guest::Rdram rdram, ScriptInstance script, bool) {
  battle_record(rdram).input_mask() = ScriptArgs(script).next_raw();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E050, PutBattleKeyFilter)

int32_t FeedBattleInput(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const BattleRecord battle = battle_record(rdram);
  // The arguments come in the order held, pressed, repeated. These are the same words that the
  // three key queries below read, so a query made after this sees the fed buttons until the words
  // are written again.
  battle.buttons_held() = static_cast<uint32_t>(args.next_raw());
  battle.buttons_pressed() = static_cast<uint32_t>(args.next_raw());
  battle.buttons_repeated() = static_cast<uint32_t>(args.next_raw());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E068, FeedBattleInput)

int32_t QueryBattleKeysStruck(guest::Rdram rdram, ScriptInstance script, bool) {
  // Pressed, repeated and held buttons are separate words; the three query functions differ in
  // nothing but the word they test.
  return battle_wide::query_keys(script, battle_record(rdram).buttons_pressed());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E098, QueryBattleKeysStruck)

int32_t QueryBattleKeysRepeating(guest::Rdram rdram, ScriptInstance script, bool) {
  return battle_wide::query_keys(script, battle_record(rdram).buttons_repeated());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E0D0, QueryBattleKeysRepeating)

int32_t QueryBattleKeysPushed(guest::Rdram rdram, ScriptInstance script, bool) {
  return battle_wide::query_keys(script, battle_record(rdram).buttons_held());
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E108, QueryBattleKeysPushed)

int32_t FetchBattleStateCode(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(data::battle_state(rdram));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E140, FetchBattleStateCode)

int32_t SwitchBattleState(guest::Rdram rdram, ScriptInstance script, bool) {
  // The state number goes to the battle core as the script gave it, with no check here.
  call::btl_enter_state(rdram, ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E16C, SwitchBattleState)

// The awaited state holds the battle in that state once it gets there: the battle core
// skips the state's handler while the two agree. A state of 0 releases the hold.
int32_t AwaitBattleState(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  const guest::Field<int8_t> awaited = battle_record(rdram).awaited_state();
  // The argument is read on the first call alone. Later calls go by the byte in the battle record,
  // which serves both as the hold and as this function's memory between calls.
  if (isInitialCall) {
    const int32_t state = ScriptArgs(script).next_int();
    awaited = static_cast<int8_t>(state);
    if (state == 0)
      return kScriptDoneGoOn;
  }
  // Read afresh on each call, so the wait also ends when something else sets the byte to 0, and it
  // follows a new state if another script stores one. Reaching the state does not clear the byte:
  // the hold lasts until it is changed, for example by a call with 0.
  const int32_t s = awaited;
  return s == 0 || data::battle_state(rdram) == s ? kScriptDoneGoOn : kScriptBlocked;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E198, AwaitBattleState)

// Choice 1 sends the next state 23 on to state 6; choice 0 stores a value it ignores.
int32_t PutBattleDetour(guest::Rdram rdram, ScriptInstance script, bool) {
  const int32_t choice = ScriptArgs(script).next_int();
  // Choices other than 0 and 1 leave the stored value as it is.
  if (choice == 0)
    battle_record(rdram).state_23_detour() = 1;
  else if (choice == 1)
    battle_record(rdram).state_23_detour() = -1;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E208, PutBattleDetour)

int32_t FetchHitTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const BattleRecord battle = battle_record(rdram);
  // The script gives two output variables, first for the actor and then for the part.
  args.next_var().set_int(battle.hit_target());
  args.next_var().set_int(battle.hit_target_part());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E914, FetchHitTarget)

int32_t FetchHitSource(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs(script).next_var().set_int(battle_record(rdram).hit_source());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E974, FetchHitSource)

// The id is stored as resolved: -127 is not replaced here.
int32_t PutHitTarget(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t id = args.next_int();
  const int32_t part = args.next_int();
  const BattleRecord battle = battle_record(rdram);
  // The part is narrowed to 8 bits and the actor id to 16, both signed, so negative ids survive
  // the store.
  battle.hit_target_part() = static_cast<int8_t>(part);
  battle.hit_target() = static_cast<int16_t>(id);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026E9A0, PutHitTarget)

int32_t PutBattleExitFadeStep(guest::Rdram rdram, ScriptInstance script, bool) {
  battle_record(rdram).fade_step() = static_cast<int8_t>(ScriptArgs(script).next_int());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026F60C, PutBattleExitFadeStep)

// Indexes past the words kept for scripts are ignored rather than written over the
// battle record's other fields.
int32_t PutBattleSlotWord(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t index = args.next_int();
  const int32_t value = args.next_int();
  // Both arguments have been read by now, so an index out of range drops the value without
  // disturbing the script's arguments.
  if (battle_wide::slot_in_range(index))
    battle_record(rdram).script_words(index) = value;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026F638, PutBattleSlotWord)

int32_t FetchBattleSlotWord(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t index = args.next_int();
  // When the index is out of range this variable keeps its old value, so a script cannot tell that
  // case from a real read.
  const ScriptVar out = args.next_var();
  if (battle_wide::slot_in_range(index))
    out.set_int(battle_record(rdram).script_words(index));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026F694, FetchBattleSlotWord)

}  // namespace game
