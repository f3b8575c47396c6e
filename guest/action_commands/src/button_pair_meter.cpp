/*
 * Runs a battle command whose meter fills when A and B are pressed as a pair. Init creates the HUD
 * elements, start reads timing and strength from the script, and update walks one state per frame
 * through show, slide-in, prepare, input and linger. Each input frame looks for a pair in the
 * battle record's button history and passes it to press_meter_step, which changes the fill and
 * raises the full flag. The last input frame writes result and rating. Init must come before
 * start, which reuses its elements and does not clear the full flag.
 */
#include "action_commands/button_pair_meter.h"

#include <algorithm>

#include "action_commands/mash_meter.h"
#include "action_commands/press_meter.h"
#include "audio_engine/sound_manager.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "guest/frame.h"

namespace game {

namespace {

// Slot 3 is not used by this command, so its elements are not contiguous. Loops over them have to
// name the slots, and the count-based helpers would reach an id that was not created here.
constexpr int32_t kPairPromptA = 0, kPairFrame = 1, kPairPromptB = 2, kPairFullMark = 4;
constexpr int32_t kPairMeterDy = 28, kPairPromptADx = -17, kPairPromptBDx = 23;
constexpr uint32_t kPairButtonB = 0x4000;
constexpr int8_t kPairSuccessThreshold = 5;

// A and B both among the two newest pressed words; the two are cleared once counted, so
// a pair counts once.
bool take_button_pair(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const int32_t pos = battle.button_history_index();
  // The history is a ring and the index is the slot written next. Adding the ring's size keeps the
  // remainder from going negative: at index 0 the two newest words are in the last two slots.
  const int32_t older = (pos - 2 + BattleRecord::kButtonHistory) % BattleRecord::kButtonHistory;
  const int32_t newer = (pos - 1 + BattleRecord::kButtonHistory) % BattleRecord::kButtonHistory;
  // Joining the words accepts either order of the two buttons, as well as both in one word.
  const uint32_t both = battle.button_history(older) | battle.button_history(newer);
  if ((both & kCommandButtonA) == 0 || (both & kPairButtonB) == 0)
    return false;
  battle.button_history(older) = 0;
  battle.button_history(newer) = 0;
  return true;
}

void button_pair_input_frame(guest::Rdram rdram, const ButtonPairCommand& command) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  const int32_t strength = state.variant();
  const bool counted = take_button_pair(rdram);
  // Both divisions truncate, so their order matters. Factor 150, strength 85 and entry 120 give
  // 12750 / 100 = 127, then 15240 / 100 = 152. At strength 0 the gain is 0 and press_meter_step
  // uses its fixed step instead.
  const int32_t gain = (command.gain_factor * strength) / 100 * command_table_entry(rdram) / 100;
  const int32_t percent = press_meter_step(rdram, strength, command.drain_table, counted, gain, kPairFullMark);
  battle.action_level() = static_cast<int8_t>(percent);
  if (command.looping_sound)
    sound_adjust(rdram, kCommandMeterSound, 0, 0, percent * kCommandMeterPitchPerPercent);
  // The timer is tested after the meter has moved, so the frame that finds it at 0 still counts a
  // pair before it settles the result. A duration of 60 therefore gives 61 input frames.
  if (state.phase_timer() != 0) {
    state.phase_timer() -= 1;
    return;
  }
  // Without strength the attempt ends with -1 however far the meter got, and so does an empty
  // meter.
  const int32_t result = strength == 0 || state.meter_fill() == 0 ? -1 : percent;
  battle.action_result() = static_cast<int8_t>(result);
  // The percent is compared here, not the result, and strictly: a good mark of 75 halves to 37, so
  // 38 rates good and 37 does not.
  battle.action_rating() = percent > command_meter_scale(rdram).good / 2 ? kRatingGood : kRatingFarBelowGood;
  if (result == 100)
    call::record_action_command_success(rdram);
  call::btl_message_popup_set_time(rdram, 0);
  if (command.looping_sound)
    call::sound_halt(rdram, kCommandMeterSound);
  state.phase_timer() = kCommandLingerFrames;
  state.command_state() = kCommandLinger;
}

}  // namespace

int32_t init_button_pair_command(guest::Rdram rdram, const ButtonPairCommand& command) {
  const BattleRecord battle = battle_record(rdram);
  // Table and threshold are written before the mode check, so they are set even when the command
  // is off and no elements are created.
  battle.action_command_table() = command.table;
  battle.action_success_threshold() = kPairSuccessThreshold;
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  state.command_id() = command.id;
  state.slide_delay() = kPressMeterSlideDelay;
  state.hud_x() = kCommandHudStartX;
  state.hud_y() = kCommandHudY;
  state.command_state() = kCommandShow;
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  state.meter_full() = 0;
  const int32_t x = state.hud_x(), y = state.hud_y();
  // Elements start without an opacity of their own. The show state sets it for the prompts and the
  // frame, while the full mark stays as created until press_meter_step reveals it.
  const auto element = [&](guest::addr_t script, int32_t at_y) {
    return create_command_element(rdram, script, x, at_y, kCommandElementFlags, 0, false);
  };
  state.hud_element_ids(kPairPromptA) = element(data::kCommandPromptScript, y);
  state.hud_element_ids(kPairPromptB) = element(data::kCommandPromptCScript, y);
  state.hud_element_ids(kPairFrame) = element(data::kCommandMeterFrameScript, y + kPairMeterDy);
  state.hud_element_ids(kPairFullMark) = element(data::kCommandFullMarkScript, y + kPairMeterDy);
  return kScriptDoneGoOn;
}

int32_t start_button_pair_command(guest::Rdram rdram, ScriptInstance script) {
  const BattleRecord battle = battle_record(rdram);
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  // Each argument is read in its own statement because next_int advances through the script's
  // list: prepare time, input duration, difficulty, strength.
  state.prepare_time() = static_cast<int16_t>(args.next_int());
  state.input_duration() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
  state.variant() = static_cast<int16_t>(args.next_int());
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  battle.action_result() = 0;
  battle.action_rating() = kRatingNone;
  state.command_state() = kCommandPrepare;
  battle.flags1() = battle.flags1() & ~kBattleFreeActionCommand;
  call::record_action_command_attempt(rdram);
  return kScriptDoneGoOn;
}

void update_button_pair_command(guest::Rdram rdram, const ButtonPairCommand& command) {
  const ActionCommandState state = action_command_state(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      for (const int32_t k : {kPairPromptA, kPairPromptB, kPairFrame}) {
        call::hud_element_set_opacity(rdram, state.hud_element_ids(k), 255);
        reveal_command_element(rdram, k);
      }
      state.command_state() = kCommandSlideIn;
      break;
    case kCommandSlideIn:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      // The HUD holds still until the delay set by init has run out. Nothing in this state leads
      // on to the next one; start does that by setting the prepare state.
      if (state.slide_delay() != 0) {
        state.slide_delay() -= 1;
        break;
      }
      slide_command_hud(rdram);
      place_command_element(rdram, kPairPromptA, kPairPromptADx, 0);
      place_command_element(rdram, kPairPromptB, kPairPromptBDx, 0);
      place_command_element(rdram, kPairFrame, 0, kPairMeterDy);
      break;
    case kCommandPrepare:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      call::hud_element_change_script(rdram, state.hud_element_ids(kPairPromptA), data::kCommandMashScript);
      call::hud_element_change_script(rdram, state.hud_element_ids(kPairPromptB), data::kCommandMashCScript);
      state.meter_fill() = 0;
      state.aux_flag() = 0;
      state.phase_timer() = state.input_duration();
      if (command.looping_sound)
        call::sound_start_ex(rdram, kCommandMeterSound, 0, 0, 0);
      // The state is set before the first input frame runs, because with a duration of 0 that
      // frame already moves on to the linger, and a later write would undo it.
      state.command_state() = kCommandInput;
      button_pair_input_frame(rdram, command);
      break;
    case kCommandInput:
      button_pair_input_frame(rdram, command);
      break;
    case kCommandLinger:
      // The drain goes first, since linger_command may free the command in the same call.
      press_meter_weak_linger(rdram, state.variant());
      linger_command(rdram);
      break;
    default:
      break;
  }
}

void draw_button_pair_command(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  draw_command_elements(rdram, {kPairPromptA, kPairPromptB, kPairFrame});
  guest::Frame frame(rdram);
  // The position call writes through guest addresses, so its two results need four bytes each in
  // guest memory and are loaded back afterwards.
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4);
  call::hud_element_get_screen_pos(rdram, state.hud_element_ids(kPairFrame), x, y);
  const int32_t at_x = guest::load<int32_t>(rdram, x), at_y = guest::load<int32_t>(rdram, y);
  if (state.meter_full() == 0)
    call::draw_meter_standard(rdram, at_x, at_y, command_meter_percent(state));
  else
    call::draw_meter_blinking(rdram, at_x, at_y, command_meter_percent(state));
  // Drawn after the meter so that the mark lies on top of it.
  draw_command_elements(rdram, {kPairFullMark});
}

void free_button_pair_command(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  for (const int32_t k : {kPairPromptA, kPairFrame, kPairPromptB, kPairFullMark})
    call::hud_element_destroy(rdram, state.hud_element_ids(k));
}

}  // namespace game
