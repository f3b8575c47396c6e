/*
 * Runs the commands whose meter is filled by mashing, and supplies the init, start and scale
 * helpers that other meters use as well. A MashCommand describes what differs between commands:
 * tables, prompts, the input function that computes the new fill, and optional hooks. Update moves
 * the shared state from show through slide-in, prepare and input to linger, and the last input
 * frame writes result and rating. Start must follow init, because it resets the fill but not the
 * full flag or the elements.
 */
#include "action_commands/mash_meter.h"

#include <algorithm>

#include "audio_engine/sound_manager.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "guest/frame.h"

namespace game {

namespace {

// The slots run from 0 without a gap, which lets free_mash_command destroy them by count. The full
// mark comes last so that showing the first two leaves it out.
constexpr int32_t kMashPrompt = 0, kMashFrame = 1, kMashFullMark = 2, kMashElements = 3;
constexpr int32_t kMashMeterDy = 28, kMashFullMarkDx = 50;
constexpr int8_t kMeterCommandThreshold = 100;

}  // namespace

CommandMeterScale command_meter_scale(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // The lower bound of 1 keeps n - 1 a valid index and the upper bound keeps n inside the array. A
  // count of 0 thus reads entries 1 and 0.
  const int32_t n = std::clamp<int32_t>(state.threshold_count(), 1, ActionCommandState::kThresholds - 1);
  return {state.meter_thresholds(n), state.meter_thresholds(n - 1)};
}

bool begin_meter_command_init(guest::Rdram rdram, int16_t id, guest::addr_t table) {
  const BattleRecord battle = battle_record(rdram);
  // A provisional threshold; start_meter_command replaces it with the good mark of the current
  // scale.
  battle.action_success_threshold() = kMeterCommandThreshold;
  battle.action_command_table() = table;
  battle.action_rating() = kRatingPending;
  if (command_mode_off(rdram))
    return false;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  // Without this, reveal_command_element would leave the elements hidden.
  state.show_hud() = 1;
  state.command_id() = id;
  state.hud_x() = kCommandHudStartX;
  state.hud_y() = kCommandHudY;
  state.command_state() = kCommandShow;
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  state.meter_full() = 0;
  battle.action_result() = 0;
  return true;
}

int32_t start_meter_command(guest::Rdram rdram, ScriptInstance script) {
  const BattleRecord battle = battle_record(rdram);
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  state.prepare_time() = static_cast<int16_t>(args.next_int());
  state.input_duration() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
  state.variant() = static_cast<int16_t>(args.next_int());
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  battle.action_result() = 0;
  battle.action_rating() = kRatingPending;
  battle.flags1() = battle.flags1() & ~kBattleFreeActionCommand;
  state.command_state() = kCommandPrepare;
  // The scale comes from the state's thresholds, so they have to be in place before start runs.
  battle.action_success_threshold() = static_cast<int8_t>(command_meter_scale(rdram).good & 0xFF);
  call::record_action_command_attempt(rdram);
  return kScriptDoneGoOn;
}

int32_t mash_drain(guest::Rdram rdram, const MashCommand& command, int32_t fill) {
  const int32_t full = command_meter_scale(rdram).full;
  // Turns the fill into a percent and then into a fifth. With a full mark of 100, a fill of 4500
  // gives 45 and band 2, the third word. A fill of 10000 gives band 5, so the table needs a sixth
  // word. A full mark of 0 or less falls back to band 0 rather than dividing by it.
  const int32_t band = full > 0 ? fill / full / 20 : 0;
  return guest::load<int32_t>(rdram, command.drain_table + 4 * static_cast<uint32_t>(band));
}

bool mash_a_pressed(guest::Rdram rdram) { return (battle_record(rdram).buttons_pressed() & kCommandButtonA) != 0; }

int32_t init_mash_command(guest::Rdram rdram, const MashCommand& command) {
  // When the mode is off no elements are created, and the slots keep whatever they held.
  if (!begin_meter_command_init(rdram, command.id, command.table))
    return kScriptDoneGoOn;
  const ActionCommandState state = action_command_state(rdram);
  const int32_t x = state.hud_x(), y = state.hud_y();
  state.hud_element_ids(kMashPrompt) = create_command_element(rdram, command.init_prompt, x, y);
  state.hud_element_ids(kMashFrame) =
      create_command_element(rdram, data::kCommandMeterFrameScript, x, y + kMashMeterDy);
  state.hud_element_ids(kMashFullMark) =
      create_command_element(rdram, data::kCommandFullMarkScript, x, y + kMashMeterDy);
  return kScriptDoneGoOn;
}

namespace {

void mash_input_frame(guest::Rdram rdram, const MashCommand& command) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  // The command's own function takes the current fill and the difficulty's table entry and returns
  // the new fill, with drain and gain both left to it.
  int32_t fill = command.input(rdram, state.meter_fill(), command_table_entry(rdram));
  // Commands differ on a fill that lands exactly on the full value: only those with
  // full_at_exactly turn full there, the others must pass it. Clamping also stops a large fill
  // from overflowing the 16-bit field below.
  if (command.full_at_exactly ? fill >= kCommandMeterFull : fill > kCommandMeterFull) {
    fill = kCommandMeterFull;
    state.meter_full() = 1;
    place_command_element(rdram, kMashFullMark, kMashFullMarkDx, kMashMeterDy);
    call::hud_element_remove_flags(rdram, state.hud_element_ids(kMashFullMark), kCommandElementHidden);
  }
  state.meter_fill() = static_cast<int16_t>(fill);
  const int32_t percent = command_meter_percent(state);
  battle.action_level() = static_cast<int8_t>(percent);
  if (command.looping_sound)
    sound_adjust(rdram, kCommandMeterSound, 0, 0, percent * kCommandMeterPitchPerPercent);
  // Runs after the level is stored, so the hook can read this frame's value. It runs on the
  // closing frame too.
  if (command.after_level != nullptr)
    command.after_level(rdram);
  // Checked after the meter has moved: a duration of 30 gives 31 input frames, and the last one
  // settles the result.
  if (state.phase_timer() != 0) {
    state.phase_timer() -= 1;
    return;
  }
  const bool failed = state.meter_fill() == 0 || (command.variant_zero_fails && state.variant() == 0);
  const int32_t result = failed ? -1 : percent;
  const int32_t good = command_meter_scale(rdram).good;
  // At a good mark of 75, a result of 75 rates good unless the command asks for more than the
  // mark. A failed attempt compares as -1.
  const bool rated_good = command.rated_above_good ? result > good : result >= good;
  battle.action_result() = static_cast<int8_t>(result);
  battle.action_rating() = rated_good ? kRatingGood : kRatingBelowGood;
  if (result == 100)
    call::record_action_command_success(rdram);
  if (command.looping_sound)
    call::sound_halt(rdram, kCommandMeterSound);
  call::btl_message_popup_set_time(rdram, 0);
  state.phase_timer() = kCommandLingerFrames;
  state.command_state() = kCommandLinger;
}

}  // namespace

void update_mash_command(guest::Rdram rdram, const MashCommand& command) {
  const ActionCommandState state = action_command_state(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      // Slots 0 and 1 only; the full mark waits until the meter is full.
      show_command_elements(rdram, 2);
      state.command_state() = kCommandSlideIn;
      break;
    case kCommandSlideIn:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      // The slide repeats until start sets the prepare state, and the HUD rests at its final place
      // meanwhile.
      slide_command_hud(rdram);
      place_command_element(rdram, kMashPrompt, 0, 0);
      place_command_element(rdram, kMashFrame, 0, kMashMeterDy);
      break;
    case kCommandPrepare:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      call::hud_element_change_script(rdram, state.hud_element_ids(kMashPrompt), command.mash_prompt);
      // The hook runs before the fill and the timer are set, so anything it writes to those two is
      // overwritten.
      if (command.phase_start != nullptr)
        command.phase_start(rdram);
      state.meter_fill() = 0;
      state.phase_timer() = state.input_duration();
      if (command.looping_sound)
        call::sound_start_ex(rdram, kCommandMeterSound, 0, 0, 0);
      // Set before the first input frame, which may itself switch to the linger when the duration
      // is 0.
      state.command_state() = kCommandInput;
      mash_input_frame(rdram, command);
      break;
    case kCommandInput:
      mash_input_frame(rdram, command);
      break;
    case kCommandLinger:
      // The hook comes first because linger_command may free the command.
      if (command.linger != nullptr)
        command.linger(rdram);
      linger_command(rdram);
      break;
    default:
      break;
  }
}

void draw_mash_command(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  draw_command_elements(rdram, {kMashPrompt, kMashFrame});
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4);
  // The meter follows the frame element, so it moves along with the slide. The two results go
  // through guest memory, as the call takes guest addresses.
  call::hud_element_get_screen_pos(rdram, state.hud_element_ids(kMashFrame), x, y);
  const int32_t at_x = guest::load<int32_t>(rdram, x), at_y = guest::load<int32_t>(rdram, y);
  if (state.meter_full() == 0)
    call::draw_meter_standard(rdram, at_x, at_y, command_meter_percent(state));
  else
    call::draw_meter_blinking(rdram, at_x, at_y, command_meter_percent(state));
  draw_command_elements(rdram, {kMashFullMark});
}

void free_mash_command(guest::Rdram rdram) { destroy_command_elements(rdram, kMashElements); }

}  // namespace game
