// The flee command: A mashed on a meter that starts at the escape chance, against a
// marker sweeping quickly over the whole meter; the escape succeeds when the meter
// reaches the marker's place at the end.

#include "action_commands/command_sections.h"
#include "action_commands/mash_meter.h"
#include "action_commands/target_marker.h"
#include "battle_core/battle_core.h"
#include "calls/action_commands.h"
#include "calls/battle_actors.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Fills a meter from a starting chance by A presses and compares it with a bouncing marker on the
// last input pass. Init sets the fill, the marker and its speed; start must follow it, and sets
// the timings while leaving those values alone. Update handles the command state first and moves
// the marker second, and draw turns marker_value into a place on the meter. During the input the
// battle record's result is a running percentage, and at the end it becomes 1 or -1.
constexpr int16_t kFleeCommandId = 3;
GUEST_DATA(kBattleSection, 0x80294200, kFleeTable, guest::addr_t)  // eight mash strengths, by difficulty
constexpr int32_t kFleePrompt = 0, kFleeFrame = 1, kFleeFullMark = 4, kFleeElements = 5;
constexpr int32_t kFleeFullMarkDx = 50;
// The marker runs from 0 to kFleeScale, the same scale as the meter's percent, so the two can be
// compared directly.
constexpr int32_t kFleeMarkerStartTop = 50, kFleeScale = 100;
constexpr int16_t kFleeStepFast = 8, kFleeStepSlow = 7;
// The gain is multiplied before it is divided, which keeps the fraction: a table entry of 50 gives
// 180 * 50 / 100 = 90, or 0.9 percent of a fill kept in hundredths.
constexpr int32_t kFleeGainPercent = 180;
constexpr int32_t kFleeCatchUpBefore = 1, kFleeCatchUpDuring = 4;
constexpr int8_t kFleeRising = 0, kFleeFalling = 1;

// 1 once the input phase has begun: the drawn meter then follows the fill slowly.
GUEST_DATA(guest::kNoSection, 0x802A9920, flee_mashing, guest::Global<int32_t>)

void flee_move_marker(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // Init draws aux_param once, so the speed stays the same for the whole command.
  const int32_t step = state.aux_param() != 0 ? kFleeStepFast : kFleeStepSlow;
  if (state.aux_flag() == kFleeRising) {
    state.marker_value() += step;
    // The steps do not land evenly on the ends, so the value is clamped as the sweep turns: 96
    // rising by 8 gives 104 and becomes 100, and 3 falling by 7 gives -4 and becomes 0. The escape
    // test relies on the marker staying within 0 to 100.
    if (state.marker_value() > kFleeScale - 1) {
      state.marker_value() = kFleeScale;
      state.aux_flag() = kFleeFalling;
    }
  } else {
    state.marker_value() -= step;
    if (state.marker_value() <= 0) {
      state.marker_value() = 0;
      state.aux_flag() = kFleeRising;
    }
  }
}

// One pass adds a press, caps the fill, publishes the percent and judges once phase_timer is 0. An
// input time of 60 therefore gives 61 passes, and a press on the last one still counts.
void flee_mash(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  // In mode 0 presses are ignored, but the countdown and the judgement still run, so the starting
  // chance and the marker alone decide the escape.
  if (battle.action_command_mode() != 0 && mash_a_pressed(rdram))
    state.meter_fill() += kFleeGainPercent * command_table_entry(rdram) / 100;
  // Nothing here lowers the fill, so after the cap is reached the block runs on each later input
  // pass and meter_full stays 1, which switches draw to the blinking meter. A command that starts
  // full gets its mark on the first input pass, not earlier.
  if (state.meter_fill() >= kCommandMeterFull) {
    state.meter_fill() = kCommandMeterFull;
    state.meter_full() = 1;
    place_command_element(rdram, kFleeFullMark, kFleeFullMarkDx, kTargetMeterDy);
    call::hud_element_remove_flags(rdram, state.hud_element_ids(kFleeFullMark), kCommandElementHidden);
  }
  const int32_t percent = command_meter_percent(state);
  // Holds the percentage while the input runs; the last pass overwrites it with 1 or -1.
  battle.action_result() = static_cast<int8_t>(percent);
  if (state.phase_timer() != 0) {
    state.phase_timer() -= 1;
    return;
  }
  // A higher marker value asks for less: at 60 the meter needs 40 percent, at 0 it needs 100, and
  // at 100 an empty meter is enough. Equality escapes. The marker compared is where the previous
  // update left it, since the sweep moves after this call.
  const bool escaped = percent >= kFleeScale - state.marker_value();
  battle.action_rating() = escaped ? kRatingGood : kRatingBelowGood;
  battle.action_result() = escaped ? 1 : -1;
  state.phase_timer() = kTargetLingerFrames;
  state.command_state() = kCommandLinger;
}

}  // namespace

// (escape chance in percent)
int32_t action_command_flee_init(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  battle.action_command_table() = data::kFleeTable;
  battle.action_success_threshold() = 0;
  battle.action_rating() = kRatingPending;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  // The argument is in percent and the fill in hundredths, so 30 becomes 3000. Start does not
  // reset it.
  state.meter_fill() = static_cast<int16_t>(args.next_int() * 100);
  state.command_id() = kFleeCommandId;
  state.hud_x() = kCommandHudStartX;
  state.hud_y() = kCommandHudY;
  state.command_state() = kCommandShow;
  state.early_press() = 0;
  state.marker_value() = static_cast<int16_t>(call::random_number(rdram, kFleeMarkerStartTop));
  // After init only flee_move_marker changes the marker and its direction. Where the sweep stands
  // when the input begins thus depends on how long the earlier states lasted.
  state.aux_flag() = kFleeFalling;
  state.aux_param() = static_cast<int16_t>(call::random_number(rdram, 1));
  state.meter_display() = 0;
  state.meter_full() = 0;
  battle.action_result() = 0;
  // Kept outside the command state, so it is cleared separately. A 1 left by an earlier run would
  // give the input phase's easing from the first draw.
  data::flee_mashing(rdram) = 0;
  const int32_t x = state.hud_x(), y = state.hud_y();
  state.hud_element_ids(kFleePrompt) = create_command_element(rdram, data::kCommandPromptScript, x, y);
  state.hud_element_ids(kFleeFrame) =
      create_command_element(rdram, data::kCommandMeterFrameScript, x, y + kTargetMeterDy);
  state.hud_element_ids(kTargetMarkerTop) = create_command_element(rdram, data::kCommandMarkerTopScript, x, y);
  state.hud_element_ids(kTargetMarkerBottom) = create_command_element(rdram, data::kCommandMarkerBottomScript, x, y);
  state.hud_element_ids(kFleeFullMark) =
      create_command_element(rdram, data::kCommandFullMarkScript, x, y + kTargetMeterDy);
  // Needs marker_value and both marker ids to be set already. The two halves were created at the
  // bare anchor, and this moves them to the marker's place.
  place_target_marker(rdram, kFleeScale);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandFleeSection, 0x802A9000, action_command_flee_init)

// (prepare time, input time, difficulty)
int32_t action_command_flee_start(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  state.prepare_time() = static_cast<int16_t>(args.next_int());
  state.input_duration() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
  state.early_press() = 0;
  battle.action_result() = 0;
  battle.action_rating() = kRatingPending;
  battle.flags1() = battle.flags1() & ~kBattleFreeActionCommand;
  battle.action_success_threshold() = static_cast<int8_t>(command_meter_scale(rdram).good & 0xFF);
  state.command_state() = kCommandPrepare;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandFleeSection, 0x802A92A0, action_command_flee_start)

void action_command_flee_update(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      // The count stops at the marker's bottom half and so leaves out the full mark, which
      // flee_mash unhides when the meter fills.
      show_command_elements(rdram, kTargetMarkerBottom + 1);
      state.command_state() = kCommandSlideIn;
      break;
    case kCommandSlideIn:
      slide_command_hud(rdram);
      // The marker halves are not placed here, because draw places them again on each call.
      place_command_element(rdram, kFleePrompt, 0, 0);
      place_command_element(rdram, kFleeFrame, 0, kTargetMeterDy);
      break;
    case kCommandPrepare:
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      call::hud_element_change_script(rdram, state.hud_element_ids(kFleePrompt), data::kCommandMashScript);
      state.phase_timer() = state.input_duration();
      data::flee_mashing(rdram) = 1;
      // Set before flee_mash: with an input time of 0 that call judges at once and switches to
      // linger, which a later assignment would undo.
      state.command_state() = kCommandInput;
      flee_mash(rdram);
      break;
    case kCommandInput:
      flee_mash(rdram);
      break;
    case kCommandLinger:
      linger_command(rdram);
      break;
    default:
      break;
  }
  // Reads the state again after the step above. The pass that judges has already switched to
  // linger, so the marker stops at the value it was judged by, while the pass that leaves the show
  // state moves it at once.
  switch (state.command_state()) {
    case kCommandSlideIn:
    case kCommandPrepare:
    case kCommandInput:
      flee_move_marker(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kActionCommandFleeSection, 0x802A9378, action_command_flee_update)

void action_command_flee_draw(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // The scale passed here must match the one in flee_mash's escape test, or the marker would be
  // drawn away from the place that decides.
  place_target_marker(rdram, kFleeScale);
  if (battle_record(rdram).action_command_mode() != 0)
    draw_command_elements(rdram, {kFleePrompt});
  draw_command_elements(rdram, {kFleeFrame});
  guest::Frame frame(rdram);
  // The position call writes through guest addresses, so the two words are taken from a guest
  // frame and loaded back while that frame is in scope.
  const guest::addr_t px = frame.bytes(4), py = frame.bytes(4);
  call::hud_element_get_screen_pos(rdram, state.hud_element_ids(kFleeFrame), px, py);
  const int32_t x = guest::load<int32_t>(rdram, px), y = guest::load<int32_t>(rdram, py);
  const int32_t percent = command_meter_percent(state);
  if (state.meter_full() != 0)
    call::draw_meter_blinking(rdram, x, y, percent);
  else
    call::draw_meter_eased_by(rdram, x, y, percent,
                              data::flee_mashing(rdram) == 0 ? kFleeCatchUpBefore : kFleeCatchUpDuring);
  draw_command_elements(rdram, {kTargetMarkerTop, kTargetMarkerBottom, kFleeFullMark});
}
GUEST_FUNCTION(kActionCommandFleeSection, 0x802A96F4, action_command_flee_draw)

void action_command_flee_free(guest::Rdram rdram) { destroy_command_elements(rdram, kFleeElements); }
GUEST_FUNCTION(kActionCommandFleeSection, 0x802A9894, action_command_flee_free)

}  // namespace game
