// The stop-leech command: A mashed to fill a meter that never drains; the level reached
// is the percent, and a full meter ends the command at once.

#include "action_commands/command_sections.h"
#include "action_commands/level_meter.h"
#include "action_commands/mash_meter.h"
#include "calls/action_commands.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "guest/data.h"
#include "guest/frame.h"

namespace game {

namespace {

// Fills a level meter from A presses and reports it as a percent. Init and start hand the set-up
// to shared level-command helpers; update then steps command_state from show through slide-in,
// prepare and input to linger, and draw reads the same state record. Slide-in does not advance by
// itself, so the prepare state has to be set from outside update. The meter fill carries the
// result between update and draw, and the elements made at init are destroyed by free.
constexpr int16_t kStopLeechCommandId = 6;
GUEST_DATA(kBattleSection, 0x80294260, kStopLeechTable, guest::addr_t)  // eight press values, by difficulty
constexpr int32_t kStopLeechElements = 2;
constexpr int32_t kStopLeechAssistShare = 6, kStopLeechCatchUp = 2;

// Runs once per update during input. It adds to the fill, publishes the level, and then either
// counts the timer down or closes the phase in the same call.
void stop_leech_mash(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  const int32_t entry = command_table_entry(rdram);
  if (state.auto_mash() == 0) {
    if (mash_a_pressed(rdram))
      state.meter_fill() += static_cast<int16_t>(entry);
  } else {
    // With auto mash on, the gain comes on each call without a press: entry 120 gives 20 plus a
    // random_number(20) draw. The division truncates, so an entry below 6 has a base of 0.
    state.meter_fill() +=
        static_cast<int16_t>(entry / kStopLeechAssistShare + call::random_number(rdram, entry / kStopLeechAssistShare));
  }
  // The level is written before the timer test, so the last press is already counted when the
  // phase closes.
  battle.action_level() = static_cast<int8_t>(command_meter_percent(state));
  if (battle.action_level() >= command_meter_scale(rdram).full)
    state.phase_timer() = 0;  // full: the phase ends now
  // The timer is tested before it is lowered, so a duration of 2 gives three calls: 2 to 1, 1 to
  // 0, then the one that ends the phase.
  if (state.phase_timer() != 0) {
    state.phase_timer() -= 1;
    return;
  }
  call::btl_message_popup_set_time(rdram, 0);
  state.phase_timer() = kCommandLingerFrames;
  state.command_state() = kCommandLinger;
}

}  // namespace

int32_t action_command_stop_leech_init(guest::Rdram rdram, ScriptInstance, bool) {
  begin_level_command_init(rdram, kStopLeechCommandId, data::kStopLeechTable);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandStopLeechSection, 0x802A9000, action_command_stop_leech_init)

// (prepare time, input time, difficulty)
int32_t action_command_stop_leech_start(guest::Rdram rdram, ScriptInstance script, bool) {
  start_level_command(rdram, script);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandStopLeechSection, 0x802A9110, action_command_stop_leech_start)

void action_command_stop_leech_update(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      show_command_elements(rdram, kStopLeechElements);
      state.command_state() = kCommandSlideIn;
      break;
    case kCommandSlideIn:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      slide_command_hud(rdram);
      place_command_element(rdram, kLevelPrompt, 0, 0);
      place_command_element(rdram, kLevelFrame, 0, kLevelMeterDy);
      break;
    case kCommandPrepare:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      call::hud_element_change_script(rdram, state.hud_element_ids(kLevelPrompt), data::kCommandMashScript);
      state.meter_fill() = 0;
      state.phase_timer() = state.input_duration();
      state.command_state() = kCommandInput;
      // The first mash step runs in the same update that ends the wait, so a press on that update
      // counts.
      stop_leech_mash(rdram);
      break;
    case kCommandInput:
      stop_leech_mash(rdram);
      break;
    case kCommandLinger:
      if (state.phase_timer() != 0) {
        state.phase_timer() -= 1;
        break;
      }
      // The result is 1 whatever level was reached; the strength of the mash is carried by
      // action_level alone. Both fields are written before the command is freed.
      battle.action_result() = 1;
      battle.action_rating() = kRatingPending;
      call::action_command_free(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kActionCommandStopLeechSection, 0x802A91F8, action_command_stop_leech_update)

void action_command_stop_leech_draw(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  // With auto mash on there is nothing to press, so the prompt is left out.
  if (state.auto_mash() == 0)
    draw_command_elements(rdram, {kLevelPrompt});
  draw_command_elements(rdram, {kLevelFrame});
  guest::Frame frame(rdram);
  // The position call writes through guest addresses, so its two outputs need slots in guest
  // memory, read back with load.
  const guest::addr_t px = frame.bytes(4), py = frame.bytes(4);
  call::hud_element_get_screen_pos(rdram, state.hud_element_ids(kLevelFrame), px, py);
  call::draw_meter_eased_by(rdram, guest::load<int32_t>(rdram, px), guest::load<int32_t>(rdram, py),
                            command_meter_percent(state), kStopLeechCatchUp);
}
GUEST_FUNCTION(kActionCommandStopLeechSection, 0x802A94A4, action_command_stop_leech_draw)

void action_command_stop_leech_free(guest::Rdram rdram) { destroy_command_elements(rdram, kStopLeechElements); }
GUEST_FUNCTION(kActionCommandStopLeechSection, 0x802A9544, action_command_stop_leech_free)

}  // namespace game
