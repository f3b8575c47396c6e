// The tidal-wave command: a row of button prompts shown one at a time, each A, B or C
// Down at random and never the one before; every right press shrinks its prompt into
// the row and brings the next, a wrong one locks input for a moment. The outcome is the
// number of right presses within the input time.

#include <algorithm>

#include "action_commands/command_frame.h"
#include "action_commands/command_sections.h"
#include "calls/action_commands.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "guest/data.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Runs a timed prompt-matching command as a state machine over the shared action-command state and
// the battle record. Init creates the elements, start reads the script's times and sets the
// prepare step, and update advances from there to the outcome. aux_counter is the element index of
// the current prompt and aux_flag its kind; the scan judges the button history by them, and a
// right press returns control to the show step. Right presses add up in action_level, from which
// the outcome is taken.
constexpr int16_t kTidalWaveCommandId = 23;
GUEST_DATA(kBattleSection, 0x802944A0, kTidalWaveTable, guest::addr_t)  // eight fill steps, by difficulty
constexpr int8_t kTidalWaveThreshold = 5;
// Element 0 is the frame and 1 to 14 are the prompts, so the count of 15 is also the value
// aux_counter has once the row is full.
constexpr int32_t kTidalWaveFrame = 0, kTidalWaveFirstButton = 1, kTidalWaveElements = 15;
constexpr int32_t kTidalWaveFrameDy = 28;
// The prompt scripts by kind, in the overlay's data: shown, and pressed.
GUEST_DATA(kActionCommandTidalWaveSection, 0x802A97C0, kTidalWaveShownScripts, guest::addr_t)
GUEST_DATA(kActionCommandTidalWaveSection, 0x802A97CC, kTidalWavePressedScripts, guest::addr_t)
// The kinds' button words: A, B, C Down.
constexpr uint32_t kTidalWaveKindWords[3] = {0x8000, 0x4000, 0x0004};
constexpr int16_t kTidalWaveShowButton = 11, kTidalWaveWait = 12, kTidalWaveOutcome = 13, kTidalWaveLinger = 14;
constexpr int32_t kTidalWaveButtonStep = 20, kTidalWaveShownDx = 16, kTidalWavePressedDy = 7;
constexpr int16_t kTidalWaveLockout = 10, kTidalWaveLongestScan = 20;
constexpr int32_t kTidalWaveFillPerPress = 18;
constexpr int8_t kTidalWaveSuccessPresses = 10;
constexpr int32_t kTidalWaveShowSound = 0x233, kTidalWaveRightSound = 0x21C, kTidalWaveWrongSound = 0x21D;

// A kind outside the three, which only a guest writing the state byte makes, has no
// button: every press is wrong for it.
uint32_t tidal_wave_kind_word(int8_t kind) {
  // A returned 0 can match nothing, because the scan skips empty history entries before it
  // compares words.
  return kind >= 0 && kind < static_cast<int8_t>(std::size(kTidalWaveKindWords))
             ? kTidalWaveKindWords[static_cast<size_t>(kind)]
             : 0;
}

guest::addr_t tidal_wave_script(guest::Rdram rdram, guest::addr_t table, int8_t kind) {
  return guest::load<guest::addr_t>(rdram, table + 4 * static_cast<uint32_t>(kind));
}

void tidal_wave_show_button(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // Kept aside because each draw below goes straight into aux_flag, which would otherwise lose the
  // kind to be avoided.
  const int8_t previous = state.aux_flag();
  do
    state.aux_flag() = static_cast<int8_t>(call::random_number(rdram, 2));
  while (state.aux_flag() == previous);
  const int32_t e = state.aux_counter();
  // The fifteenth button has no element of its own: only its sound and the wait remain.
  if (e < kTidalWaveElements) {
    const int32_t id = state.hud_element_ids(e);
    call::hud_element_change_script(rdram, id,
                                    tidal_wave_script(rdram, data::kTidalWaveShownScripts, state.aux_flag()));
    // The third prompt, for example, is shown at 16 + 20 * 2 = 56 and moves to 40 once pressed.
    place_command_element(rdram, e, kTidalWaveShownDx + kTidalWaveButtonStep * (e - 1), 0);
    call::hud_element_remove_flags(rdram, id, kCommandElementHidden);
  }
  call::sound_start(rdram, kTidalWaveShowSound);
  // tidal_wave_wait runs in the same update and takes this to 0, for which the scan reads one
  // entry. A prompt can thus be answered in the very update that shows it.
  state.input_delay() = 1;
  state.command_state() = kTidalWaveWait;
}

// Expects aux_counter to be a prompt index of 1 to 14; tidal_wave_wait sees to this by not
// scanning once the counter is 15.
void tidal_wave_right_press(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  const int32_t e = state.aux_counter();
  const int32_t id = state.hud_element_ids(e);
  call::hud_element_change_script(rdram, id,
                                  tidal_wave_script(rdram, data::kTidalWavePressedScripts, state.aux_flag()));
  call::hud_element_set_zoom(rdram, id, 0.5f);
  place_command_element(rdram, e, kTidalWaveButtonStep * (e - 1), kTidalWavePressedDy);
  state.aux_counter() += 1;
  state.meter_fill() = static_cast<int16_t>(
      std::min<int32_t>(state.meter_fill() + kTidalWaveFillPerPress * command_table_entry(rdram), kCommandMeterFull));
  state.command_state() = kTidalWaveShowButton;
  battle.action_level() += 1;
  call::sound_start(rdram, kTidalWaveRightSound);
}

// The presses since the button was shown (or since the lockout ended), oldest first.
void tidal_wave_scan(guest::Rdram rdram) {
  // Stops at the first right press, so that later entries are not judged against a prompt not yet
  // shown. A wrong press ends the walk too, through the lockout that the next pass of the loop
  // tests.
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  // input_delay falls below zero from the show or from a wrong press, and its size is the number
  // of entries to look back: 0 and -1 both give 1, -6 gives 6 and -35 is held to 20. It goes on
  // falling through a lockout, so when the ten updates of one are over it is -10 and the last ten
  // entries are read.
  const int32_t n = state.input_delay() == 0 ? 1 : std::min<int32_t>(-state.input_delay(), kTidalWaveLongestScan);
  int32_t i = battle.button_history_index() - n;
  if (i < 0)
    i += BattleRecord::kButtonHistory;
  for (int32_t k = 0; k < n; ++k, i = (i + 1) % BattleRecord::kButtonHistory) {
    if (state.wrong_press_lockout() > 0)
      return;
    // Cleared only past the lockout test, so the scan leaves a wrong press marked while the
    // lockout lasts.
    state.early_press() = 0;
    const uint32_t pressed = battle.button_history(i);
    bool right = state.auto_succeed() != 0;
    if (!right) {
      if (pressed == 0)
        continue;
      // The whole word must match: A and B in one entry make 0xC000, which is wrong for every
      // kind.
      right = pressed == tidal_wave_kind_word(state.aux_flag());
      if (!right)
        state.early_press() = 1;
    }
    if (!right) {
      state.wrong_press_lockout() = kTidalWaveLockout;
      call::sound_start(rdram, kTidalWaveWrongSound);
      // Moves the start of the look-back to this update, so the wrong entry is not read again when
      // the lockout ends.
      state.input_delay() = 0;
      continue;
    }
    tidal_wave_right_press(rdram);
    return;
  }
}

void tidal_wave_wait(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // The time runs down before anything is read, so the update that takes it to 0 ignores its
  // presses: an input time of 60 gives at most 59 updates that scan.
  state.phase_timer() -= 1;
  if (state.phase_timer() == 0) {
    state.command_state() = kTidalWaveOutcome;
    return;
  }
  if (state.aux_counter() == kTidalWaveElements)
    return;  // the row is full: the time only runs out
  state.input_delay() -= 1;
  state.wrong_press_lockout() -= 1;
  if (state.input_delay() <= 0)
    tidal_wave_scan(rdram);
}

}  // namespace

int32_t action_command_tidal_wave_init(guest::Rdram rdram, ScriptInstance, bool) {
  const BattleRecord battle = battle_record(rdram);
  // Set ahead of the mode check, so these fields hold even when the command is off. This 5 is
  // separate from the 10 presses at which update records a success.
  battle.action_success_threshold() = kTidalWaveThreshold;
  battle.action_command_table() = data::kTidalWaveTable;
  battle.action_rating() = kRatingNone;
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  state.command_id() = kTidalWaveCommandId;
  state.command_state() = kCommandShow;
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  battle.action_level() = 0;
  state.hud_x() = kCommandHudStartX;
  state.hud_y() = kCommandHudY;
  const int32_t x = state.hud_x(), y = state.hud_y();
  state.hud_element_ids(kTidalWaveFrame) =
      create_command_element(rdram, data::kCommandMeterFrameScript, x, y + kTidalWaveFrameDy);
  for (int32_t k = kTidalWaveFirstButton; k < kTidalWaveElements; ++k)
    state.hud_element_ids(k) = create_command_element(rdram, data::kCommandPromptScript, x, y);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandTidalWaveSection, 0x802A9000, action_command_tidal_wave_init)

// (prepare time, input time, difficulty)
int32_t action_command_tidal_wave_start(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  state.prepare_time() = static_cast<int16_t>(args.next_int());
  state.input_duration() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  battle.action_result() = 0;
  battle.action_level() = 0;
  battle.action_rating() = kRatingNone;
  state.command_state() = kCommandPrepare;
  battle.flags1() = battle.flags1() & ~kBattleFreeActionCommand;
  call::record_action_command_attempt(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandTidalWaveSection, 0x802A9138, action_command_tidal_wave_start)

void action_command_tidal_wave_update(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  // Relies on the numbering of the states: the outcome at 13 and the linger at 14 lie above the
  // wait at 12, so the popup is no longer held once the input time is over.
  if (state.command_state() <= kTidalWaveWait)
    call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  switch (state.command_state()) {
    case kCommandShow:
      show_command_elements(rdram, 1);
      state.command_state() = kCommandSlideIn;
      break;
    case kCommandSlideIn:
      slide_command_hud(rdram);
      place_command_element(rdram, kTidalWaveFrame, 21, kTidalWaveFrameDy);
      break;
    case kCommandPrepare:
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      state.aux_counter() = kTidalWaveFirstButton;
      state.phase_timer() = state.input_duration();
      // This kind is not shown itself: it is the previous one that the first prompt must differ
      // from.
      state.aux_flag() = static_cast<int8_t>(call::random_number(rdram, 2));
      state.wrong_press_lockout() = 0;
      state.command_state() = kTidalWaveShowButton;
      [[fallthrough]];
    case kTidalWaveShowButton:
      tidal_wave_show_button(rdram);
      tidal_wave_wait(rdram);
      break;
    case kTidalWaveWait:
      tidal_wave_wait(rdram);
      break;
    case kTidalWaveOutcome: {
      const int8_t presses = battle.action_level();
      // No right press is reported as -1, otherwise the count itself is the result. The rating is
      // the same either way, and only a count of 10 to 14 is recorded as a success.
      battle.action_result() = presses == 0 ? int8_t{-1} : presses;
      battle.action_rating() = kRatingGood;
      if (battle.action_result() >= kTidalWaveSuccessPresses)
        call::record_action_command_success(rdram);
      call::btl_message_popup_set_time(rdram, 0);
      state.phase_timer() = kCommandLingerFrames;
      state.command_state() = kTidalWaveLinger;
      break;
    }
    case kTidalWaveLinger:
      linger_command(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kActionCommandTidalWaveSection, 0x802A9228, action_command_tidal_wave_update)

void action_command_tidal_wave_draw(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // The loop starts past the frame, so this function does not draw it, though it is created and
  // destroyed with the prompts.
  for (int32_t k = kTidalWaveFirstButton; k < kTidalWaveElements; ++k)
    call::hud_element_draw(rdram, state.hud_element_ids(k));
}
GUEST_FUNCTION(kActionCommandTidalWaveSection, 0x802A9718, action_command_tidal_wave_draw)

void action_command_tidal_wave_free(guest::Rdram rdram) { destroy_command_elements(rdram, kTidalWaveElements); }
GUEST_FUNCTION(kActionCommandTidalWaveSection, 0x802A9764, action_command_tidal_wave_free)

}  // namespace game
