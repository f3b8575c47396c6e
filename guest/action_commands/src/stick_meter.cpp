/*
 * Runs a meter that the stick fills and empties, with the differences between commands held in a
 * StickCommand. Init sets the state and creates the HUD elements, start reads the timing and moves
 * on to the prepare state, and update steps one frame at a time through show, slide-in, prepare,
 * input and linger. Each input frame drains the fill, applies the stick, clamps and publishes the
 * percent, then decides the result once the timer has reached 0. The state lives in guest memory
 * between frames; aux_flag is a pending pull for ordinary commands but the stick phase for flicked
 * ones.
 */
#include "action_commands/stick_meter.h"

#include <algorithm>

#include "action_commands/mash_meter.h"
#include "action_commands/press_meter.h"
#include "audio_engine/sound_manager.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "game_data/battle_actor.h"

namespace game {

namespace {

// Slots in hud_element_ids. The prompt and frame must stay the first two, since
// show_command_elements is given a count of 2.
constexpr int32_t kStickPrompt = 0, kStickFrame = 1, kStickFullMark = 2;
constexpr int32_t kStickMeterDy = 28, kStickFullMarkDx = 50;
constexpr int8_t kFlickedThreshold = 16;
// Counted down in the slide-in state only when waits_to_slide is set: 30 frames pass and the 31st
// makes the first slide.
constexpr int16_t kStickSlideDelay = 30;

// The full mark is created at the plain x, without its offset of 50; it gets its real place when
// the meter fills.
void create_stick_elements(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const int32_t x = state.hud_x(), y = state.hud_y();
  const auto element = [&](guest::addr_t script, int32_t at_y) {
    return create_command_element(rdram, script, x, at_y, kCommandElementFlags, 0, false);
  };
  state.hud_element_ids(kStickPrompt) = element(data::kStickPromptScript, y);
  state.hud_element_ids(kStickFrame) = element(data::kCommandMeterFrameScript, y + kStickMeterDy);
  state.hud_element_ids(kStickFullMark) = element(data::kCommandFullMarkScript, y + kStickMeterDy);
}

// The stick's moves on the fill as it stands: a pull let go (or a flick left) adds, a
// flick right takes.
int32_t stick_moves(guest::Rdram rdram, const StickCommand& command, int32_t fill) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  const int32_t strength = state.variant(), entry = command_table_entry(rdram);
  bool adds = false;
  // A flicked command must leave aux_flag alone here, because step_stick_phase keeps the phase in
  // it.
  if (command.flicked) {
    adds = (battle.buttons_pressed() & kCommandStickLeft) != 0;
  } else if (battle.buttons_held() & kCommandStickLeft) {
    // Holding left only arms the move. The gain comes on the first frame without left held, so a
    // pull still held when the phase ends adds nothing.
    state.aux_flag() = 1;
  } else if (state.aux_flag() != 0) {
    adds = true;
    state.aux_flag() = 0;
  }
  if (adds) {
    fill += command.gain(strength, entry);
    // The cap is applied only on a gain: with a cap of 500 and a step of 100, a fill of 450
    // becomes 500, not 550.
    if (strength == 0 && command.gain_cap_without_strength != 0)
      fill = std::min(fill, command.gain_cap_without_strength);
  }
  // Tested apart from the gain, so a pull let go and a flick right in the same frame both count.
  if (battle.buttons_pressed() & kCommandStickRight)
    fill -= command.loss(strength, entry);
  return fill;
}

// One step up when the level reaches the next mark, one down when it falls below the
// last mark passed. Without a partner there is no level to go by.
void track_stick_stage(guest::Rdram rdram, const StickCommand& command) {
  const BattleRecord battle = battle_record(rdram);
  if (battle.partner_actor() == 0)
    return;
  const uint32_t level = BattleActor(rdram, battle.partner_actor()).blueprint().level();
  // There are marks for levels 0 to 2 only; a higher value would index past stage_marks.
  if (level > 2)
    return;
  guest::addr_t marks = command.stage_marks[level];
  if (level == 2 && command.stage_marks_strong != 0 && action_command_state(rdram).variant() != 0)
    marks = command.stage_marks_strong;
  const auto mark = [&](int32_t i) { return guest::load<int32_t>(rdram, marks + 4 * static_cast<uint32_t>(i)); };
  const guest::Field<int8_t> stage = battle.action_stage();
  // The stage moves at most one step up a frame, so a large jump in the percent takes several
  // frames to catch up.
  if (battle.action_level() >= mark(stage))
    stage += 1;
  // Reads the stage just written. After a step up, stage - 1 is the mark the level has just
  // reached, so the step is not undone in the same frame.
  if (stage > 0 && battle.action_level() < mark(stage - 1))
    stage -= 1;
}

// spike_surge's phase from the previous frame's held word: held left, then held right,
// then let go from the left; it is never reset during the input phase.
void step_stick_phase(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const uint32_t before = data::spike_surge_prev_held(rdram), held = battle_record(rdram).buttons_held();
  if (before & kCommandStickLeft)
    state.aux_flag() = kStickPhaseLeft;
  if (before & kCommandStickRight)
    state.aux_flag() = kStickPhaseRight;
  // Needs a whole frame without left behind it, so the let-go phase appears on the second frame
  // after left was last held. If right is held on that frame the phase stays at left, and the next
  // frame turns it to right.
  if (!(before & kCommandStickLeft) && !(held & kCommandStickRight) && state.aux_flag() == kStickPhaseLeft)
    state.aux_flag() = kStickPhaseLetGo;
  data::spike_surge_prev_held(rdram) = held;
}

void stick_input_frame(guest::Rdram rdram, const StickCommand& command) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  int32_t fill = state.meter_fill();
  // meter_full latches: from then on neither the drain nor the stick changes the fill.
  if (state.meter_full() == 0) {
    fill = std::max(fill - command.drain(rdram, command, state.variant(), fill), 0);
    fill = stick_moves(rdram, command, fill);
  }
  // The drain was already stopped at 0, but a flick right can go below it: 50 less a drain of 10
  // and a loss of 100 is -60, stored as 0.
  fill = std::max(fill, 0);
  // A fill of exactly kCommandMeterFull is not full yet and drains on the next frame. Once capped,
  // the fill no longer passes this test, so the mark is placed and unhidden once.
  if (fill > kCommandMeterFull) {
    fill = kCommandMeterFull;
    state.meter_full() = 1;
    place_command_element(rdram, kStickFullMark, kStickFullMarkDx, kStickMeterDy);
    call::hud_element_remove_flags(rdram, state.hud_element_ids(kStickFullMark), kCommandElementHidden);
  }
  state.meter_fill() = static_cast<int16_t>(fill);
  const int32_t percent = command_meter_percent(state);
  // Flicked commands publish the stick phase as the level and the percent as the result; the
  // others publish the percent as the level and set the result only at the end.
  if (command.flicked) {
    step_stick_phase(rdram);
    battle.action_result() = static_cast<int8_t>(percent);
    battle.action_level() = state.aux_flag();
  } else {
    battle.action_level() = static_cast<int8_t>(percent);
  }
  sound_adjust(rdram, kCommandMeterSound, 0, 0, percent * kCommandMeterPitchPerPercent);
  if (command.tracks_stage)
    track_stick_stage(rdram, command);
  // Tested before it is decremented, so a duration of 30 gives 31 input frames and the last one,
  // with the timer at 0, decides the result.
  if (state.phase_timer() != 0) {
    state.phase_timer() -= 1;
    return;
  }
  const bool failed = state.meter_fill() == 0 || (command.strength_zero_fails && state.variant() == 0);
  const int32_t result = failed ? -1 : percent;
  battle.action_result() = static_cast<int8_t>(result);
  // The rating goes by the result, so a failed command is rated on -1 whatever its percent. A
  // result equal to the good mark is still below good.
  battle.action_rating() = command_meter_scale(rdram).good < result ? kRatingGood : kRatingBelowGood;
  if (result == 100)
    call::record_action_command_success(rdram);
  call::btl_message_popup_set_time(rdram, 0);
  call::sound_halt(rdram, kCommandMeterSound);
  state.phase_timer() = kCommandLingerFrames;
  state.command_state() = kCommandLinger;
}

}  // namespace

// Picks the drain for the fifth of the meter the fill is in. With full at 100, a fill of 4500 is
// 45 percent, band 2, and 10000 gives band 5, so the table needs six words. Only the low half of a
// word is the drain. Without a scale the first band is used, which also avoids dividing by zero.
int32_t stick_meter_table_drain(guest::Rdram rdram, const StickCommand& command, int32_t, int32_t fill) {
  const int32_t full = command_meter_scale(rdram).full;
  const int32_t band = full > 0 ? fill / full / 20 : 0;
  return static_cast<int32_t>(guest::load<uint32_t>(rdram, command.drain_table + 4 * static_cast<uint32_t>(band)) &
                              0xFFFF);
}

int32_t init_stick_command(guest::Rdram rdram, const StickCommand& command) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  if (!command.flicked) {
    if (!begin_meter_command_init(rdram, command.id, command.table))
      return kScriptDoneGoOn;
    if (command.clears_level)
      battle.action_level() = 0;
  } else {
    // Written before the mode test, so the threshold and table are set even when the command is
    // off.
    battle.action_success_threshold() = kFlickedThreshold;
    battle.action_command_table() = command.table;
    if (command_mode_off(rdram))
      return kScriptDoneGoOn;
    call::action_command_prepare_auto_success(rdram);
    state.command_id() = command.id;
    state.command_state() = kCommandShow;
    state.early_press() = 0;
    state.meter_fill() = 0;
    state.meter_display() = 0;
    state.meter_full() = 0;
    battle.action_result() = 0;
    battle.action_rating() = kRatingNone;
    state.hud_x() = kCommandHudStartX;
    state.hud_y() = kCommandHudY;
  }
  // Set for each command that gets this far, though only waits_to_slide makes use of it.
  state.slide_delay() = kStickSlideDelay;
  create_stick_elements(rdram);
  return kScriptDoneGoOn;
}

// Flicked commands do their own start; it leaves meter_full and the rating as init set them, so
// init must have run first.
int32_t start_stick_command(guest::Rdram rdram, const StickCommand& command, ScriptInstance script) {
  if (!command.flicked)
    return start_meter_command(rdram, script);
  const BattleRecord battle = battle_record(rdram);
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  // Each next_int takes the next script argument, so these three reads must keep their order:
  // prepare time, duration, difficulty.
  state.prepare_time() = static_cast<int16_t>(args.next_int());
  state.input_duration() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  battle.action_result() = 0;
  battle.flags1() = battle.flags1() & ~kBattleFreeActionCommand;
  state.command_state() = kCommandPrepare;
  call::record_action_command_attempt(rdram);
  return kScriptDoneGoOn;
}

void update_stick_command(guest::Rdram rdram, const StickCommand& command) {
  const ActionCommandState state = action_command_state(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      show_command_elements(rdram, 2);
      state.command_state() = kCommandSlideIn;
      break;
    case kCommandSlideIn:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      if (command.waits_to_slide && state.slide_delay() != 0) {
        state.slide_delay() -= 1;
        break;
      }
      // There is no change of state here: the slide goes on until start sets kCommandPrepare.
      slide_command_hud(rdram);
      place_command_element(rdram, kStickPrompt, 0, 0);
      place_command_element(rdram, kStickFrame, 0, kStickMeterDy);
      break;
    case kCommandPrepare:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      call::hud_element_change_script(rdram, state.hud_element_ids(kStickPrompt), data::kStickActionScript);
      // Drops any pull left from before, but a stick already held left on the first input frame
      // arms a new one.
      state.aux_flag() = 0;
      if (command.flicked) {
        // The first input frame then sees no earlier hold, so a stick held before the phase cannot
        // set the phase at once.
        data::spike_surge_prev_held(rdram) = 0;
      } else {
        state.meter_fill() = 0;
        if (command.tracks_stage)
          battle_record(rdram).action_stage() = 0;
        else
          battle_record(rdram).action_level() = 0;
      }
      state.phase_timer() = state.input_duration();
      // Started before the first input frame, which already adjusts this sound's pitch.
      call::sound_start_ex(rdram, kCommandMeterSound, 0, 0, 0);
      state.command_state() = kCommandInput;
      // The first input frame runs in the same frame that ends the prepare time, so no frame of
      // input is lost.
      stick_input_frame(rdram, command);
      break;
    case kCommandInput:
      stick_input_frame(rdram, command);
      break;
    case kCommandLinger:
      if (command.strength_zero_fails)
        press_meter_weak_linger(rdram, state.variant());
      linger_command(rdram);
      break;
    default:
      break;
  }
}

}  // namespace game
