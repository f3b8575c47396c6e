// The squirt command: the meter fills while A is held and drains while it is up; filled
// past the top it overflows, locks, and empties by itself at a fixed rate before A counts
// again, so the player lets go just before the top.

#include <algorithm>

#include "action_commands/command_sections.h"
#include "action_commands/mash_meter.h"
#include "audio_engine/sound_manager.h"
#include "calls/action_commands.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Turns the time A is held into a meter reading, which is reported when the input time runs out.
// Init sets up the HUD, start loads the timings and moves to prepare, and update drives the state
// on through input to linger. The input step works on meter_fill with aux_flag as the overflow
// lock, and draw reads both. The outcome is the fill on the last input frame, so a late overflow
// costs whatever has drained since.
constexpr int16_t kSquirtCommandId = 15;
constexpr int8_t kSquirtThreshold = 5;
// The drain and gain tables below are indexed by meter band, one 4-byte entry for 20 points of
// level, so levels 0 to 100 use entries 0 to 5.
GUEST_DATA(kBattleSection, 0x80294380, kSquirtTable, guest::addr_t)
GUEST_DATA(kActionCommandSquirtSection, 0x802A9760, kSquirtDrains, guest::addr_t)
GUEST_DATA(kActionCommandSquirtSection, 0x802A9778, kSquirtHoldGains, guest::addr_t)
constexpr int32_t kSquirtPrompt = 0, kSquirtFrame = 1, kSquirtElements = 2;
constexpr int32_t kSquirtMeterDy = 28;
// The overflow drain is in fill units per input frame, so a full meter takes kCommandMeterFull /
// 250 frames to empty, rounded up.
constexpr int32_t kSquirtNearTopLevel = 80, kSquirtOverflowDrain = 250;
constexpr int32_t kSquirtMeterRate = 1, kSquirtOverflowStyle = 1;

// The timer is tested after the meter has moved, so an input time of 60 gives 61 steps, the last
// of which also sets the outcome.
void squirt_input_frame(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  const int32_t full = command_meter_scale(rdram).full;
  // A scale of 0 cannot be divided by, so the level is then 0, which selects band 0 and the unlit
  // prompt.
  const int32_t level = full > 0 ? state.meter_fill() / full : 0;
  // Level 85 gives band 4, byte offset 16 in either table. The band comes from the fill before
  // this frame's change.
  const uint32_t band = static_cast<uint32_t>(level / 20);
  int32_t fill = state.meter_fill();
  if (state.aux_flag() == 0) {
    // The test is for A held, not newly pressed, so keeping it down adds gain on each unlocked
    // frame: a table entry of 150 and a band gain of 80 add 120. The drain uses the low 16 bits of
    // its entry and stops at 0.
    const bool held = (battle.buttons_held() & kCommandButtonA) != 0;
    if (!held)
      fill = std::max(
          fill - static_cast<int32_t>(guest::load<uint32_t>(rdram, data::kSquirtDrains + 4 * band) & 0xFFFF), 0);
    else
      fill += command_table_entry(rdram) * guest::load<int32_t>(rdram, data::kSquirtHoldGains + 4 * band) / 100;
    // Reaching the top exactly does not lock the meter; going past it does. The clamp also keeps
    // the fill within its 16-bit field.
    if (fill > kCommandMeterFull) {
      fill = kCommandMeterFull;
      state.aux_flag() = 1;
    }
  } else {
    // A is not looked at while locked, so holding it does not slow the drain.
    fill -= kSquirtOverflowDrain;
    // The lock opens on the frame the fill reaches 0, and A counts again from the next. A fill of
    // 100 would go to -150 and is stored as 0.
    if (fill <= 0) {
      fill = 0;
      state.aux_flag() = 0;
    }
  }
  state.meter_fill() = static_cast<int16_t>(fill);
  // Unlike level, this includes the frame's own change.
  const int32_t percent = command_meter_percent(state);
  battle.action_level() = static_cast<int8_t>(percent);
  sound_adjust(rdram, kCommandMeterSound, 0, 0, percent * kCommandMeterPitchPerPercent);
  const int32_t prompt = state.hud_element_ids(kSquirtPrompt);
  const guest::addr_t script = level >= kSquirtNearTopLevel ? data::kCommandPromptLitScript : data::kCommandPressScript;
  // Changed only when it differs, so that a running script is not set again on every frame.
  if (call::hud_element_current_script(rdram, prompt) != script)
    call::hud_element_change_script(rdram, prompt, script);
  if (state.phase_timer() != 0) {
    state.phase_timer() -= 1;
    return;
  }
  // An empty meter reports -1; otherwise the result is the percent.
  battle.action_result() = static_cast<int8_t>(state.meter_fill() == 0 ? -1 : percent);
  // The percent must be strictly above half the good mark: a mark of 75 halves to 37, so 38 is the
  // lowest percent rated good.
  battle.action_rating() = percent > command_meter_scale(rdram).good / 2 ? kRatingGood : kRatingFarBelowGood;
  // A good rating alone is not recorded as a success; the result must be exactly 100.
  if (battle.action_result() == 100)
    call::record_action_command_success(rdram);
  call::btl_message_popup_set_time(rdram, 0);
  call::sound_halt(rdram, kCommandMeterSound);
  state.phase_timer() = kCommandLingerFrames;
  state.command_state() = kCommandLinger;
}

}  // namespace

int32_t action_command_squirt_init(guest::Rdram rdram, ScriptInstance, bool) {
  const BattleRecord battle = battle_record(rdram);
  battle.action_success_threshold() = kSquirtThreshold;
  battle.action_command_table() = data::kSquirtTable;
  // The threshold and table are set even with action commands off, but the command state stays
  // untouched and no HUD elements are made.
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  state.command_id() = kSquirtCommandId;
  state.command_state() = kCommandShow;
  state.early_press() = 0;
  state.meter_fill() = 0;
  state.meter_display() = 0;
  battle.action_level() = 0;
  state.hud_x() = kCommandHudStartX;
  state.hud_y() = kCommandHudY;
  // Draw reads the lock before input begins, so an old value would show the overflow colour.
  state.aux_flag() = 0;
  const int32_t x = state.hud_x(), y = state.hud_y();
  state.hud_element_ids(kSquirtPrompt) =
      create_command_element(rdram, data::kCommandPromptScript, x, y, kCommandElementFlags, 0, false);
  state.hud_element_ids(kSquirtFrame) = create_command_element(rdram, data::kCommandMeterFrameScript, x,
                                                               y + kSquirtMeterDy, kCommandElementFlags, 0, false);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandSquirtSection, 0x802A9000, action_command_squirt_init)

// (prepare time, input time, difficulty)
int32_t action_command_squirt_start(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  // The reads must keep the script's argument order.
  state.prepare_time() = static_cast<int16_t>(args.next_int());
  state.input_duration() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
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
GUEST_SCRIPT_NATIVE(kActionCommandSquirtSection, 0x802A911C, action_command_squirt_start)

void action_command_squirt_update(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      show_command_elements(rdram, kSquirtElements);
      state.command_state() = kCommandSlideIn;
      break;
    case kCommandSlideIn:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      // The slide begins without a delay and goes on until start writes kCommandPrepare.
      slide_command_hud(rdram);
      place_command_element(rdram, kSquirtPrompt, 0, 0);
      place_command_element(rdram, kSquirtFrame, 0, kSquirtMeterDy);
      break;
    case kCommandPrepare:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      call::hud_element_change_script(rdram, state.hud_element_ids(kSquirtPrompt), data::kCommandPressScript);
      // Fill, lock and timer must be set before the input step below, which runs in this same call
      // and would otherwise act on old values.
      state.meter_fill() = 0;
      state.aux_flag() = 0;
      state.phase_timer() = state.input_duration();
      call::sound_start_ex(rdram, kCommandMeterSound, 0, 0, 0);
      state.command_state() = kCommandInput;
      squirt_input_frame(rdram);
      break;
    case kCommandInput:
      squirt_input_frame(rdram);
      break;
    case kCommandLinger:
      linger_command(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kActionCommandSquirtSection, 0x802A9208, action_command_squirt_update)

// The meter in the overflow colour while it empties after passing the top.
void action_command_squirt_draw(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  draw_command_elements(rdram, {kSquirtPrompt, kSquirtFrame});
  // The position is returned through two guest addresses, so two 4-byte slots are reserved for the
  // call and read back after it.
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4);
  call::hud_element_get_screen_pos(rdram, state.hud_element_ids(kSquirtFrame), x, y);
  const int32_t at_x = guest::load<int32_t>(rdram, x), at_y = guest::load<int32_t>(rdram, y);
  const int32_t percent = command_meter_percent(state);
  if (state.aux_flag() != 0)
    call::draw_meter_colored_eased_by(rdram, at_x, at_y, percent, kSquirtMeterRate, kSquirtOverflowStyle);
  else
    call::draw_meter_eased_by(rdram, at_x, at_y, percent, kSquirtMeterRate);
}
GUEST_FUNCTION(kActionCommandSquirtSection, 0x802A9634, action_command_squirt_draw)

// The looping sound stops here too, for a command freed before its input phase ends.
void action_command_squirt_free(guest::Rdram rdram) {
  call::sound_halt(rdram, kCommandMeterSound);
  destroy_command_elements(rdram, kSquirtElements);
}
GUEST_FUNCTION(kActionCommandSquirtSection, 0x802A9720, action_command_squirt_free)

}  // namespace game
