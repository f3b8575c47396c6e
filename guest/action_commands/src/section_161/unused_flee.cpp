// The unused flee command: A mashed on a meter that starts where the script puts it; each
// time a press carries it past full, it empties after a short pause and counts one.

#include "action_commands/command_sections.h"
#include "action_commands/level_meter.h"
#include "action_commands/mash_meter.h"
#include "calls/action_commands.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "guest/data.h"
#include "guest/frame.h"

namespace game {

namespace {

// Counts how often mashing overfills a meter, with action_result as the counter. Init takes the
// starting fill from the script and builds three elements, start reads the timings and moves the
// state to prepare, and update runs the phases from there. The fill, pause counter and timer live
// in the shared state record, while a separate global flag tells draw whether input has begun.
// Start has to follow init, since slide-in does not leave its state by itself.
constexpr int16_t kUnusedFleeCommandId = 7;
// Init stores the address of this table in the battle record, and the mash step then gets its
// entry through command_table_entry.
GUEST_DATA(kBattleSection, 0x80294280, kUnusedFleeTable, guest::addr_t)  // eight press values, by difficulty
constexpr int32_t kUnusedFleeMark = 2, kUnusedFleeElements = 3;
constexpr int32_t kUnusedFleeMarkDx = 31, kUnusedFleeMarkDy = 14;
// A press adds six times the table entry, so an entry of 100 gives 600.
constexpr int32_t kUnusedFleeGain = 6;
// The pause is lowered in the same call that sets it, so 3 means the overfilling call and the two
// after it; the third empties the meter.
constexpr int8_t kUnusedFleeFullPause = 3;
constexpr int8_t kUnusedFleeThreshold = 5;
constexpr int32_t kUnusedFleeCatchUpBefore = 1, kUnusedFleeCatchUpDuring = 2;

// 1 once the input phase has begun: the drawn meter then follows the fill less quickly.
GUEST_DATA(guest::kNoSection, 0x802A9620, unused_flee_mashing, guest::Global<int32_t>)

void unused_flee_mash(guest::Rdram rdram) {
  // While aux_counter is not 0 the meter is held full and presses add nothing. The pause is
  // handled before the level is computed, so the level shows the emptied meter on the same call
  // that counts it.
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  if (state.aux_counter() == 0 && mash_a_pressed(rdram))
    state.meter_fill() += static_cast<int16_t>(kUnusedFleeGain * command_table_entry(rdram));
  // The test is strict: a fill that lands exactly on full starts no pause and is not counted until
  // another press carries it over.
  if (state.meter_fill() > kCommandMeterFull) {
    state.meter_fill() = kCommandMeterFull;
    state.aux_counter() = kUnusedFleeFullPause;
  }
  // A press that overfills sets 3, lowered to 2 at once; the next call leaves 1, and the one after
  // reaches 0, clears the fill and adds one to the result. Only this step counts, so a pause still
  // running when the phase ends adds nothing.
  if (state.aux_counter() != 0) {
    state.aux_counter() -= 1;
    if (state.aux_counter() == 0) {
      state.meter_fill() = 0;
      battle.action_result() += 1;
    }
  }
  battle.action_level() = static_cast<int8_t>(command_meter_percent(state));
  // The timer runs on through the pauses, so time spent with the meter held full is taken from the
  // input phase.
  if (state.phase_timer() != 0) {
    state.phase_timer() -= 1;
    return;
  }
  call::btl_message_popup_set_time(rdram, 0);
  state.phase_timer() = kCommandLingerFrames;
  state.command_state() = kCommandLinger;
}

}  // namespace

// (starting fill)
int32_t action_command_unused_flee_init(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  const ActionCommandState state = action_command_state(rdram);
  // The fill given here stays visible through slide-in and prepare, and input starts from it,
  // because the prepare step does not clear it.
  state.meter_fill() = static_cast<int16_t>(ScriptArgs(script).next_int());
  state.auto_succeed() = 0;
  battle.action_success_threshold() = kUnusedFleeThreshold;
  battle.action_command_table() = data::kUnusedFleeTable;
  battle.action_rating() = kRatingNone;
  state.command_id() = kUnusedFleeCommandId;
  state.hud_x() = kCommandHudStartX;
  state.hud_y() = kCommandHudY;
  state.command_state() = kCommandShow;
  state.early_press() = 0;
  state.meter_display() = 0;
  // The flag is kept outside the state record, so it is reset here; a 1 left from an earlier run
  // would select the input-phase catch-up value too early.
  data::unused_flee_mashing(rdram) = 0;
  const int32_t x = state.hud_x(), y = state.hud_y();
  state.hud_element_ids(kLevelPrompt) = create_command_element(rdram, data::kCommandPromptScript, x, y);
  state.hud_element_ids(kLevelFrame) =
      create_command_element(rdram, data::kCommandMeterFrameScript, x, y + kLevelMeterDy);
  // The marker is created at the frame's position and gets its own offset of 31, 14 from the
  // slide-in step.
  state.hud_element_ids(kUnusedFleeMark) =
      create_command_element(rdram, data::kCommandMarkerBottomScript, x, y + kLevelMeterDy);
  battle.flags1() = battle.flags1() & ~kBattleFreeActionCommand;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandUnusedFleeSection, 0x802A9000, action_command_unused_flee_init)

// (prepare time, input time, difficulty)
int32_t action_command_unused_flee_start(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  const ActionCommandState state = action_command_state(rdram);
  state.auto_succeed() = 0;
  ScriptArgs args(script);
  // The reads consume the script's arguments in sequence, so these three statements must keep
  // their order.
  state.prepare_time() = static_cast<int16_t>(args.next_int());
  state.input_duration() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
  state.early_press() = 0;
  battle.action_result() = 0;
  battle.action_rating() = kRatingNone;
  battle.flags1() = battle.flags1() & ~kBattleFreeActionCommand;
  call::btl_unpin_action_hint_popup(rdram);
  // This releases update from slide-in; the prepare countdown starts with the next update.
  state.command_state() = kCommandPrepare;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandUnusedFleeSection, 0x802A916C, action_command_unused_flee_start)

void action_command_unused_flee_update(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      show_command_elements(rdram, kUnusedFleeElements);
      state.command_state() = kCommandSlideIn;
      break;
    case kCommandSlideIn:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      slide_command_hud(rdram);
      place_command_element(rdram, kLevelPrompt, 0, 0);
      place_command_element(rdram, kLevelFrame, 0, kLevelMeterDy);
      place_command_element(rdram, kUnusedFleeMark, kUnusedFleeMarkDx, kUnusedFleeMarkDy);
      break;
    case kCommandPrepare:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      // A prepare time of 0 skips the wait, and input begins on the first update in this state.
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      call::hud_element_change_script(rdram, state.hud_element_ids(kLevelPrompt), data::kCommandMashScript);
      battle_record(rdram).action_result() = 0;
      data::unused_flee_mashing(rdram) = 1;
      // A leftover pause would block presses and, on running out, add a false count, so it is
      // cleared before the first mash step.
      state.aux_counter() = 0;
      state.phase_timer() = state.input_duration();
      state.command_state() = kCommandInput;
      unused_flee_mash(rdram);
      break;
    case kCommandInput:
      unused_flee_mash(rdram);
      break;
    case kCommandLinger:
      linger_command(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kActionCommandUnusedFleeSection, 0x802A9228, action_command_unused_flee_update)

void action_command_unused_flee_draw(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  draw_command_elements(rdram, {kLevelPrompt, kLevelFrame});
  guest::Frame frame(rdram);
  const guest::addr_t px = frame.bytes(4), py = frame.bytes(4);
  call::hud_element_get_screen_pos(rdram, state.hud_element_ids(kLevelFrame), px, py);
  call::draw_meter_eased_by(
      rdram, guest::load<int32_t>(rdram, px), guest::load<int32_t>(rdram, py), command_meter_percent(state),
      data::unused_flee_mashing(rdram) == 0 ? kUnusedFleeCatchUpBefore : kUnusedFleeCatchUpDuring);
  // The marker is drawn after the meter, separately from the prompt and frame that come before it.
  draw_command_elements(rdram, {kUnusedFleeMark});
}
GUEST_FUNCTION(kActionCommandUnusedFleeSection, 0x802A94D8, action_command_unused_flee_draw)

void action_command_unused_flee_free(guest::Rdram rdram) { destroy_command_elements(rdram, kUnusedFleeElements); }
GUEST_FUNCTION(kActionCommandUnusedFleeSection, 0x802A959C, action_command_unused_flee_free)

}  // namespace game
