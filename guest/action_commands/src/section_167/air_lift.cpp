// The air-lift command: A mashed as often as the time allows, the meter draining by
// itself; the best percent reached is the chance a roll succeeds with.

#include <algorithm>

#include "action_commands/command_sections.h"
#include "action_commands/mash_meter.h"
#include "action_commands/press_meter.h"
#include "audio_engine/sound_manager.h"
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

// Runs a timed mash command whose best percent becomes the odds of one roll. Init resets the
// shared command state and makes the HUD, start loads the timings and moves to prepare, and update
// goes on through input to linger. Until start has run, update just slides the HUD in. During
// input action_result holds the current percent and action_level the best one; the roll then
// overwrites action_result with 1 or -1.
constexpr int16_t kAirLiftCommandId = 13;
GUEST_DATA(kBattleSection, 0x80294340, kAirLiftTable, guest::addr_t)
GUEST_DATA(kActionCommandAirLiftSection, 0x802A9850, kAirLiftDrains, guest::addr_t)
constexpr int32_t kAirLiftPrompt = 0, kAirLiftFrame = 1, kAirLiftBadge = 2, kAirLiftElements = 3;
constexpr int32_t kAirLiftMeterDy = 28;
constexpr int16_t kAirLiftLinger = 20;
constexpr int32_t kAirLiftRoll = 99;
constexpr int32_t kAirLiftSlowDivisor = 1, kAirLiftFastDivisor = 4;

// The meter is stepped before the timer is tested, so the last frame still counts: an input time
// of 60 gives 61 calls, 60 that lower the timer and one that finds it at 0 and settles.
void air_lift_input(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  const int32_t strength = state.aux_param();
  // With action commands off the step below still runs, with counted false.
  const bool counted = battle.action_command_mode() != 0 && (battle.buttons_pressed() & kCommandButtonA) != 0;
  // Multiplying before dividing keeps small values from being truncated away: strength 50 with a
  // table entry of 100 gives 4100000 / 10000 = 410. Strength 0 gives no gain.
  const int32_t gain = 820 * strength * command_table_entry(rdram) / 10000;
  const int32_t percent = press_meter_step(rdram, strength, data::kAirLiftDrains, counted, gain, kAirLiftBadge);
  battle.action_result() = static_cast<int8_t>(percent);
  if (percent > battle.action_level())
    battle.action_level() = static_cast<int8_t>(percent);  // the best percent so far
  sound_adjust(rdram, kCommandMeterSound, 0, 0, percent * kCommandMeterPitchPerPercent);
  if (state.phase_timer() != 0) {
    state.phase_timer() -= 1;
    return;
  }
  // Strength 0 discards the best percent, which has to happen before the level is copied for the
  // roll.
  if (strength == 0)
    battle.action_level() = 0;
  battle.action_result() = battle.action_level();
  // With a best of 40, rolls of 0 to 39 succeed and 40 or more fail. The percent must still be in
  // action_result here, as both branches replace it.
  if (call::random_number(rdram, kAirLiftRoll) < battle.action_result()) {
    battle.action_rating() = kRatingGood;
    battle.action_result() = 1;
    call::record_action_command_success(rdram);
  } else {
    battle.action_rating() = kRatingBelowGood;
    battle.action_result() = -1;
  }
  call::btl_message_popup_set_time(rdram, 0);
  call::sound_halt(rdram, kCommandMeterSound);
  // phase_timer is reused: it counted the input frames and now holds the linger time.
  state.phase_timer() = kAirLiftLinger;
  state.command_state() = kCommandLinger;
}

}  // namespace

// (strength); the HUD is made even with action commands off, but the presses then count
// for nothing.
int32_t action_command_air_lift_init(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  battle.action_command_table() = data::kAirLiftTable;
  battle.action_success_threshold() = 0;
  battle.action_rating() = kRatingPending;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  // aux_param keeps the strength for the whole command: it scales the gain, decides the zero case
  // and is passed to the weak linger.
  state.aux_param() = static_cast<int16_t>(ScriptArgs(script).next_int());
  state.command_id() = kAirLiftCommandId;
  state.show_hud() = 1;
  state.command_state() = kCommandShow;
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  state.meter_full() = 0;
  battle.action_result() = 0;
  battle.action_level() = 0;
  state.slide_delay() = kPressMeterSlideDelay;
  state.hud_x() = kCommandHudStartX;
  state.hud_y() = kCommandHudY;
  // Draw uses the slow divisor until prepare sets this to 1; a value left from an earlier run
  // would select the fast one at once.
  data::air_lift_input_started(rdram) = 0;
  const int32_t x = state.hud_x(), y = state.hud_y();
  const auto element = [&](guest::addr_t script_at, int32_t at_y) {
    return create_command_element(rdram, script_at, x, at_y, kCommandElementFlags, 0, false);
  };
  state.hud_element_ids(kAirLiftPrompt) = element(data::kCommandPromptScript, y);
  state.hud_element_ids(kAirLiftFrame) = element(data::kCommandMeterFrameScript, y + kAirLiftMeterDy);
  // The badge shares the frame's position, but the show and slide steps leave it out; input passes
  // its index to press_meter_step.
  state.hud_element_ids(kAirLiftBadge) = element(data::kCommandFullMarkScript, y + kAirLiftMeterDy);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandAirLiftSection, 0x802A9000, action_command_air_lift_init)

// (prepare time, input time, difficulty, strength kept unused)
int32_t action_command_air_lift_start(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  // Reading an argument moves on to the next, so these four reads must keep the script's order.
  state.prepare_time() = static_cast<int16_t>(args.next_int());
  state.input_duration() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
  state.variant() = static_cast<int16_t>(args.next_int());
  state.early_press() = 0;
  battle.action_result() = 0;
  battle.action_rating() = kRatingPending;
  state.aux_flag() = 0;
  battle.flags1() = battle.flags1() & ~kBattleFreeActionCommand;
  state.command_state() = kCommandPrepare;
  battle.action_success_threshold() = static_cast<int8_t>(command_meter_scale(rdram).good & 0xFF);
  call::record_action_command_attempt(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandAirLiftSection, 0x802A9184, action_command_air_lift_start)

void action_command_air_lift_update(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      show_command_elements(rdram, 2);
      state.command_state() = kCommandSlideIn;
      break;
    case kCommandSlideIn:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      // The delay runs out before the HUD moves. Nothing in this case sets another state; start
      // does, by writing kCommandPrepare.
      if (state.slide_delay() != 0) {
        state.slide_delay() -= 1;
        break;
      }
      slide_command_hud(rdram);
      place_command_element(rdram, kAirLiftPrompt, 0, 0);
      place_command_element(rdram, kAirLiftFrame, 0, kAirLiftMeterDy);
      break;
    case kCommandPrepare:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      call::hud_element_change_script(rdram, state.hud_element_ids(kAirLiftPrompt), data::kCommandMashScript);
      data::air_lift_input_started(rdram) = 1;
      // The timer must be loaded before air_lift_input runs below in the same call, or an old 0
      // would end the input at once.
      state.phase_timer() = state.input_duration();
      call::sound_start_ex(rdram, kCommandMeterSound, 0, 0, 0);
      state.command_state() = kCommandInput;
      air_lift_input(rdram);
      break;
    case kCommandInput:
      air_lift_input(rdram);
      break;
    case kCommandLinger:
      press_meter_weak_linger(rdram, state.aux_param());
      linger_command(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kActionCommandAirLiftSection, 0x802A9278, action_command_air_lift_update)

void action_command_air_lift_draw(guest::Rdram rdram) {
  // With action commands off the prompt is not drawn, while the frame and meter still are.
  if (battle_record(rdram).action_command_mode() != 0)
    draw_command_elements(rdram, {kAirLiftPrompt});
  draw_command_elements(rdram, {kAirLiftFrame});
  draw_press_meter(rdram, kAirLiftFrame,
                   data::air_lift_input_started(rdram) != 0 ? kAirLiftFastDivisor : kAirLiftSlowDivisor);
  // Drawn after the frame and the meter, so that it lies on top of them.
  draw_command_elements(rdram, {kAirLiftBadge});
}
GUEST_FUNCTION(kActionCommandAirLiftSection, 0x802A96EC, action_command_air_lift_draw)

void action_command_air_lift_free(guest::Rdram rdram) { destroy_command_elements(rdram, kAirLiftElements); }
GUEST_FUNCTION(kActionCommandAirLiftSection, 0x802A9810, action_command_air_lift_free)

}  // namespace game
