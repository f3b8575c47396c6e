// The break-free command: A mashed on an empty meter, counted afresh every frame from the
// presses of the phase so far, against a marker rising and falling one unit a frame over
// a range the script chooses; the command succeeds when the meter reaches the marker.

#include <algorithm>
#include <cstdint>

#include "action_commands/command_sections.h"
#include "action_commands/mash_meter.h"
#include "action_commands/target_marker.h"
#include "calls/action_commands.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Measures mashing by recounting the press history on each input pass, or raises the meter by
// itself when auto_mash is set, and judges the fill against a moving marker once phase_timer is 0.
// Init creates the elements; start must follow it, and reads the timings and marker range and
// resets the meter. Update then walks from show to linger, and the marker rests until the input
// state. The battle record's result is a percentage during the input and 1 or -1 at the end.
constexpr int16_t kBreakFreeCommandId = 4;
GUEST_DATA(kBattleSection, 0x80294220, kBreakFreeTable, guest::addr_t)  // eight press values, by difficulty
constexpr int32_t kBreakFreePrompt = 0, kBreakFreeFrame = 1, kBreakFreeElements = 4;
constexpr int32_t kBreakFreeMarkerDx = 31, kBreakFreeMarkerTopDy = -1, kBreakFreeMarkerBottomDy = 17;
constexpr int8_t kBreakFreeRising = 0, kBreakFreeFalling = 1;

void break_free_move_marker(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // The value bounces between 0 and the range in aux_param. A range of 3 gives 1, 2, 3, 2, 1, 0
  // from a start at 0, a cycle of six passes. A range of 0 keeps the marker at 0, since both
  // branches clamp it there.
  if (state.aux_flag() == kBreakFreeRising) {
    state.marker_value() += 1;
    if (state.marker_value() >= state.aux_param()) {
      state.marker_value() = state.aux_param();
      state.aux_flag() = kBreakFreeFalling;
    }
  } else {
    state.marker_value() -= 1;
    if (state.marker_value() <= 0) {
      state.marker_value() = 0;
      state.aux_flag() = kBreakFreeRising;
    }
  }
}

// The A presses among the phase's frames so far, read back from the press history.
int32_t break_free_presses(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  // phase_timer counts down, so n is the number of passes already finished: 0 on the first pass,
  // which counts no press, and the whole input time on the last. The count is complete only while
  // n is at most kButtonHistory, as older words have left the ring by then.
  const int32_t n = state.input_duration() - state.phase_timer();
  int32_t presses = 0;
  for (int32_t k = 0; k < n; ++k) {
    // C++ remainders keep the sign of the dividend, so an index before slot 0 comes out negative
    // and needs the addition below. With index 2, n 5 and k 0 the remainder is -3, which becomes
    // kButtonHistory - 3; k 4 gives slot 1, just before the index.
    int32_t i = (battle.button_history_index() - n + k) % BattleRecord::kButtonHistory;
    if (i < 0)
      i += BattleRecord::kButtonHistory;
    if ((battle.button_history(i) & kCommandButtonA) != 0)
      ++presses;
  }
  return presses;
}

// The order matters: the marker moves first, so the last pass judges against the value that the
// next draw shows. The phase takes one pass more than the input time, because the pass that finds
// phase_timer at 0 does the judging.
void break_free_mash(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  break_free_move_marker(rdram);
  const int32_t entry = command_table_entry(rdram);
  // The hand-mashed fill is a fresh product, so no press is added twice: an entry of 250 with 12
  // presses gives 3000. Auto-mash instead builds on the previous fill, here by 62 plus a random
  // part bounded by a second 62.
  const int32_t fill = state.auto_mash() == 0 ? entry * break_free_presses(rdram)
                                              : state.meter_fill() + entry / 4 + call::random_number(rdram, entry / 4);
  // The meter has no cap: a fill past what the meter and the result byte hold stays at
  // their top, so that more presses never read as fewer.
  state.meter_fill() = static_cast<int16_t>(std::clamp<int32_t>(fill, 0, INT16_MAX));
  // The result is a signed byte, in which 128 would turn into -128 and read as a failure. The
  // limit is applied before the cast, and the final comparison uses the limited value.
  const int8_t percent = static_cast<int8_t>(std::min<int32_t>(command_meter_percent(state), INT8_MAX));
  battle.action_result() = percent;
  if (state.phase_timer() != 0) {
    state.phase_timer() -= 1;
    return;
  }
  // With full at 100 and the marker at 30 the meter needs 70 percent, and reaching it exactly is
  // enough. A marker at 0 asks for a full meter.
  const bool freed = percent >= command_meter_scale(rdram).full - state.marker_value();
  battle.action_rating() = freed ? kRatingGood : kRatingBelowGood;
  battle.action_result() = freed ? 1 : -1;
  // Must come after the refresh at the top of the pass, which would otherwise keep the popup up.
  call::btl_message_popup_set_time(rdram, 0);
  state.phase_timer() = kTargetLingerFrames;
  state.command_state() = kCommandLinger;
}

}  // namespace

int32_t action_command_break_free_init(guest::Rdram rdram, ScriptInstance, bool) {
  const BattleRecord battle = battle_record(rdram);
  battle.action_command_table() = data::kBreakFreeTable;
  battle.action_rating() = kRatingPending;
  battle.action_success_threshold() = 0;
  // The table, rating and threshold are set even with the mode off, but no element is created. The
  // marker's range and direction are left to start, which sets them before the input state can
  // move the marker.
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  state.show_hud() = 1;
  state.command_id() = kBreakFreeCommandId;
  state.hud_x() = kCommandHudStartX;
  state.hud_y() = kCommandHudY;
  state.command_state() = kCommandShow;
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.marker_value() = 0;
  state.meter_display() = 0;
  battle.action_result() = 0;
  const int32_t x = state.hud_x(), y = state.hud_y();
  state.hud_element_ids(kBreakFreePrompt) = create_command_element(rdram, data::kCommandPromptScript, x, y);
  state.hud_element_ids(kBreakFreeFrame) =
      create_command_element(rdram, data::kCommandMeterFrameScript, x, y + kTargetMeterDy);
  state.hud_element_ids(kTargetMarkerTop) =
      create_command_element(rdram, data::kCommandMarkerTopScript, x, y + kTargetMeterDy);
  state.hud_element_ids(kTargetMarkerBottom) =
      create_command_element(rdram, data::kCommandMarkerBottomScript, x, y + kTargetMeterDy);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandBreakFreeSection, 0x802A9000, action_command_break_free_init)

// (prepare time, input time, marker range, difficulty)
int32_t action_command_break_free_start(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  // The arguments come off the script in this order, and the marker range has to be stored before
  // the random start below uses it.
  state.prepare_time() = static_cast<int16_t>(args.next_int());
  state.input_duration() = static_cast<int16_t>(args.next_int());
  state.aux_param() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  battle.action_result() = 0;
  battle.action_rating() = kRatingPending;
  battle.action_success_threshold() = static_cast<int8_t>(command_meter_scale(rdram).good & 0xFF);
  state.marker_value() = static_cast<int16_t>(call::random_number(rdram, state.aux_param()));
  // A random start at the top of the range does no harm: the first step clamps it to the range and
  // turns it downwards.
  state.aux_flag() = kBreakFreeRising;
  state.command_state() = kCommandPrepare;
  battle.flags1() = battle.flags1() & ~kBattleFreeActionCommand;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandBreakFreeSection, 0x802A91B0, action_command_break_free_start)

void action_command_break_free_update(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      show_command_elements(rdram, kBreakFreeElements);
      state.command_state() = kCommandSlideIn;
      break;
    // Slide-in has no exit here and repeats until start sets the prepare state. Placing follows
    // the slide in each pass so that the elements keep up with the anchor.
    case kCommandSlideIn:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      slide_command_hud(rdram);
      place_command_element(rdram, kBreakFreePrompt, 0, 0);
      place_command_element(rdram, kBreakFreeFrame, 0, kTargetMeterDy);
      // A fixed place for both marker halves during the slide; draw then calls
      // place_target_marker, which works from the marker's value.
      place_command_element(rdram, kTargetMarkerTop, kBreakFreeMarkerDx, kBreakFreeMarkerTopDy);
      place_command_element(rdram, kTargetMarkerBottom, kBreakFreeMarkerDx, kBreakFreeMarkerBottomDy);
      break;
    case kCommandPrepare:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      call::hud_element_change_script(rdram, state.hud_element_ids(kBreakFreePrompt), data::kCommandMashScript);
      // Matters for auto-mash, which adds to the old fill. The hand-mashed fill is computed anew
      // and does not depend on it.
      state.meter_fill() = 0;
      // Starting the timer at the full input time makes the first count of presses cover no
      // frames, so presses made during the wait are left out.
      state.phase_timer() = state.input_duration();
      // Has to precede break_free_mash, which goes straight to linger when the input time is 0;
      // assigned later, it would put the command back into the input state.
      state.command_state() = kCommandInput;
      break_free_mash(rdram);
      break;
    case kCommandInput:
      break_free_mash(rdram);
      break;
    case kCommandLinger:
      linger_command(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kActionCommandBreakFreeSection, 0x802A92DC, action_command_break_free_update)

void action_command_break_free_draw(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // Uses the same full value as the test in break_free_mash, so the drawn marker agrees with the
  // place that decides.
  place_target_marker(rdram, command_meter_scale(rdram).full);
  // Under auto-mash presses have no effect on the fill, so the prompt is not drawn.
  if (state.auto_mash() == 0)
    draw_command_elements(rdram, {kBreakFreePrompt});
  draw_command_elements(rdram, {kBreakFreeFrame});
  // Gives the position call guest memory to write x and y into. Both are loaded for the meter call
  // while the frame still exists.
  guest::Frame frame(rdram);
  const guest::addr_t px = frame.bytes(4), py = frame.bytes(4);
  call::hud_element_get_screen_pos(rdram, state.hud_element_ids(kBreakFreeFrame), px, py);
  call::draw_meter_standard(rdram, guest::load<int32_t>(rdram, px), guest::load<int32_t>(rdram, py),
                            command_meter_percent(state));
  draw_command_elements(rdram, {kTargetMarkerTop, kTargetMarkerBottom});
}
GUEST_FUNCTION(kActionCommandBreakFreeSection, 0x802A96B8, action_command_break_free_draw)

void action_command_break_free_free(guest::Rdram rdram) { destroy_command_elements(rdram, kBreakFreeElements); }
GUEST_FUNCTION(kActionCommandBreakFreeSection, 0x802A97FC, action_command_break_free_free)

}  // namespace game
