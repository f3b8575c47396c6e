// The power-shock command: A mashed as often as the time allows, the meter draining by
// itself, against a target sweeping to and fro across the meter; reaching the target at
// the end succeeds.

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

// Takes a meter-filling command through showing, sliding in, preparing, input and lingering. Init
// creates the elements and sets the target off from a random point; start reads the script's
// times, difficulty and strength, the last kept in variant. During input each update feeds the A
// button to the shared press meter and copies the percentage to action_level, and the last one
// judges the fill against marker_value. The target is swept after the state's own step until input
// ends, and draw turns its value into a screen position.
constexpr int16_t kPowerShockCommandId = 16;
GUEST_DATA(kBattleSection, 0x802943A0, kPowerShockTable, guest::addr_t)
GUEST_DATA(kActionCommandPowerShockSection, 0x802A9AA0, kPowerShockDrains, guest::addr_t)
constexpr int32_t kPowerShockPrompt = 0, kPowerShockFrame = 1, kPowerShockBadge = 3, kPowerShockTarget = 4;
constexpr int32_t kPowerShockMeterDy = 28;
constexpr int8_t kPowerShockSuccessThreshold = 100;
constexpr int16_t kPowerShockTargetStep = 7, kPowerShockTargetTop = 100;
constexpr int16_t kTargetRising = 0, kTargetFalling = 1;
constexpr int32_t kPowerShockSlowDivisor = 1, kPowerShockFastDivisor = 4;
// The target marker on the meter: its left end and width, and its height above the frame.
constexpr int32_t kTargetLeft = -29, kTargetWidth = 60, kTargetDy = 17;

void power_shock_input(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  const int32_t strength = state.variant();
  const bool counted = (battle.buttons_pressed() & kCommandButtonA) != 0;
  // The table's entry and the strength both act as percentages of 850, and the fill holds 100
  // units to a percent. An entry of 100 at strength 50 gives 850 and then 425, or 4.25 percent of
  // the meter; each division drops its remainder.
  const int32_t gain = 850 * command_table_entry(rdram) / 100 * strength / 100;
  const int32_t percent = press_meter_step(rdram, strength, data::kPowerShockDrains, counted, gain, kPowerShockBadge);
  battle.action_level() = static_cast<int8_t>(percent);
  sound_adjust(rdram, kCommandMeterSound, 0, 0, percent * kCommandMeterPitchPerPercent);
  // Tested after the meter step, so a press still counts in the update that finds the timer at 0:
  // an input time of 60 gives 61 steps, the last followed by the judgement.
  if (state.phase_timer() != 0) {
    state.phase_timer() -= 1;
    return;
  }
  // Without strength the fill is taken as 0, so the result is -1 whatever the meter holds.
  const int32_t reached = strength != 0 ? state.meter_fill() : 0;
  battle.action_level() = static_cast<int8_t>(reached / 100);
  // An empty meter gives -1 even when the target is at 0. Otherwise whole percents are compared: a
  // fill of 6299 counts as 62 and misses a target at 63, while 6300 reaches it.
  battle.action_result() = static_cast<int8_t>(reached == 0 ? -1 : reached / 100 >= state.marker_value() ? 1 : 0);
  // The rating looks at the fill alone, against half the scale's good mark, so it can be good
  // though the target was missed.
  battle.action_rating() =
      battle.action_level() > command_meter_scale(rdram).good / 2 ? kRatingGood : kRatingFarBelowGood;
  if (battle.action_result() == 1)
    call::record_action_command_success(rdram);
  call::btl_message_popup_set_time(rdram, 0);
  call::sound_halt(rdram, kCommandMeterSound);
  state.phase_timer() = kCommandLingerFrames;
  state.command_state() = kCommandLinger;
}

// The target sweeps 7 a frame between 0 and 100, turning at either end.
void sweep_power_shock_target(guest::Rdram rdram) {
  // Going up from 0 the value is 98 after fourteen steps, and the fifteenth, 105, is cut to 100;
  // going down it is 2 after fourteen, and the fifteenth, -5, is cut to 0. A full sweep there and
  // back therefore takes 30 updates.
  const ActionCommandState state = action_command_state(rdram);
  if (state.marker_direction() == kTargetRising) {
    state.marker_value() += kPowerShockTargetStep;
    if (state.marker_value() > kPowerShockTargetTop - 1) {
      state.marker_value() = kPowerShockTargetTop;
      state.marker_direction() = kTargetFalling;
    }
  } else {
    state.marker_value() -= kPowerShockTargetStep;
    if (state.marker_value() < 1) {
      state.marker_value() = 0;
      state.marker_direction() = kTargetRising;
    }
  }
}

}  // namespace

int32_t action_command_power_shock_init(guest::Rdram rdram, ScriptInstance, bool) {
  const BattleRecord battle = battle_record(rdram);
  battle.action_command_table() = data::kPowerShockTable;
  battle.action_success_threshold() = kPowerShockSuccessThreshold;
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  state.command_id() = kPowerShockCommandId;
  state.command_state() = kCommandShow;
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  state.meter_full() = 0;
  // Only the first sweep depends on this value: from 50 it reaches 99 at the seventh step, still
  // rising, and is cut to 100 at the eighth.
  state.marker_value() = static_cast<int16_t>(call::random_number(rdram, kPowerShockTargetTop));
  state.marker_direction() = kTargetRising;
  state.slide_delay() = kPressMeterSlideDelay;
  state.hud_x() = kCommandHudStartX;
  state.hud_y() = kCommandHudY;
  data::power_shock_input_started(rdram) = 0;
  const int32_t x = state.hud_x(), y = state.hud_y();
  const auto element = [&](guest::addr_t script, int32_t at_y) {
    return create_command_element(rdram, script, x, at_y, kCommandElementFlags, 0, false);
  };
  state.hud_element_ids(kPowerShockPrompt) = element(data::kCommandPromptScript, y);
  state.hud_element_ids(kPowerShockFrame) = element(data::kCommandMeterFrameScript, y + kPowerShockMeterDy);
  state.hud_element_ids(kPowerShockBadge) = element(data::kCommandFullMarkScript, y + kPowerShockMeterDy);
  state.hud_element_ids(kPowerShockTarget) = element(data::kCommandMarkerBottomScript, y + kPowerShockMeterDy);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandPowerShockSection, 0x802A9000, action_command_power_shock_init)

// (prepare time, input time, difficulty, strength)
int32_t action_command_power_shock_start(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  state.prepare_time() = static_cast<int16_t>(args.next_int());
  state.input_duration() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
  // Each read takes the script's next argument, so the four must stay in this order.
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
GUEST_SCRIPT_NATIVE(kActionCommandPowerShockSection, 0x802A9210, action_command_power_shock_start)

void action_command_power_shock_update(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      // The full-mark badge is left out of this list; its index goes to press_meter_step during
      // input instead.
      for (const int32_t k : {kPowerShockPrompt, kPowerShockFrame, kPowerShockTarget}) {
        call::hud_element_set_opacity(rdram, state.hud_element_ids(k), 255);
        reveal_command_element(rdram, k);
      }
      state.command_state() = kCommandSlideIn;
      break;
    case kCommandSlideIn:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      if (state.slide_delay() != 0) {
        state.slide_delay() -= 1;
        break;
      }
      slide_command_hud(rdram);
      place_command_element(rdram, kPowerShockPrompt, 0, 0);
      place_command_element(rdram, kPowerShockFrame, 0, kPowerShockMeterDy);
      break;
    case kCommandPrepare:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      call::hud_element_change_script(rdram, state.hud_element_ids(kPowerShockPrompt), data::kCommandMashScript);
      state.meter_fill() = 0;
      state.aux_flag() = 0;
      data::power_shock_input_started(rdram) = 1;
      // The timer and the sound must be set up before the call below, which tests the one and
      // adjusts the pitch of the other in this same update.
      state.phase_timer() = state.input_duration();
      call::sound_start_ex(rdram, kCommandMeterSound, 0, 0, 0);
      state.command_state() = kCommandInput;
      power_shock_input(rdram);
      break;
    case kCommandInput:
      power_shock_input(rdram);
      break;
    case kCommandLinger:
      press_meter_weak_linger(rdram, state.variant());
      linger_command(rdram);
      break;
    default:
      break;
  }
  // Read after the switch, since the step may have changed the state. When input ends the state is
  // kCommandLinger, so the target stops at the value it was judged against.
  const int16_t now = state.command_state();
  if (now == kCommandSlideIn || now == kCommandPrepare || now == kCommandInput)
    sweep_power_shock_target(rdram);
}
GUEST_FUNCTION(kActionCommandPowerShockSection, 0x802A9310, action_command_power_shock_update)

// The target marker is placed on the meter every frame and drawn over it.
void action_command_power_shock_draw(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // A value of 0 puts the marker at hud_x - 29, 50 at hud_x + 1 and 100 at hud_x + 31. Being based
  // on hud_x and hud_y, it moves with the HUD as that slides in.
  call::hud_element_set_screen_pos(rdram, state.hud_element_ids(kPowerShockTarget),
                                   state.hud_x() + kTargetLeft + kTargetWidth * state.marker_value() / 100,
                                   state.hud_y() + kTargetDy);
  draw_command_elements(rdram, {kPowerShockPrompt, kPowerShockFrame});
  // The divisor is 1 until the prepare step ends and 4 from then on, as init clears the flag and
  // the start of input sets it.
  draw_press_meter(rdram, kPowerShockFrame,
                   data::power_shock_input_started(rdram) != 0 ? kPowerShockFastDivisor : kPowerShockSlowDivisor);
  draw_command_elements(rdram, {kPowerShockBadge, kPowerShockTarget});
}
GUEST_FUNCTION(kActionCommandPowerShockSection, 0x802A98D0, action_command_power_shock_draw)

void action_command_power_shock_free(guest::Rdram rdram) {
  // Init fills indices 0, 1, 3 and 4 but not 2, so the elements are listed here instead of being
  // run through as a range.
  const ActionCommandState state = action_command_state(rdram);
  for (const int32_t k : {kPowerShockPrompt, kPowerShockFrame, kPowerShockBadge, kPowerShockTarget})
    call::hud_element_destroy(rdram, state.hud_element_ids(k));
}
GUEST_FUNCTION(kActionCommandPowerShockSection, 0x802A9A54, action_command_power_shock_free)

}  // namespace game
