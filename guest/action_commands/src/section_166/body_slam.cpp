// The body-slam command: A held while the meter fills at a fixed rate, let go shortly
// after it is full; how late the release may come depends on the difficulty.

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

// Times how long A is held and judges the release against a window. Init creates the elements,
// start takes the script's timings, and update walks the phases, calling the hold step during
// input until release or timeout. Two counters grow together: the meter fill stops at full for
// display, while marker_value runs on and decides the result. The meter sound starts with the
// input phase and is halted when it ends.
constexpr int16_t kBodySlamCommandId = 12;
GUEST_DATA(kBattleSection, 0x80294320, kBodySlamLateness,
           guest::addr_t)  // eight allowances in held frames, by difficulty
constexpr int32_t kBodySlamPrompt = 0, kBodySlamFrame = 1, kBodySlamLight = 2, kBodySlamBacking = 3,
                  kBodySlamElements = 4;
constexpr int32_t kBodySlamMeterDy = 28;
GUEST_DATA(kBattleSection, 0x80292BAC, kBodySlamBackingScript, guest::addr_t)
constexpr int16_t kBodySlamFillPerFrame = 154;
// Each allowance step adds one more held frame. With none, 66 frames (10164) pass and 67 (10318)
// do not; with an allowance of 2 the limit is 10617, so 68 frames (10472) pass and 69 (10626) do
// not.
constexpr int32_t kBodySlamLatestBase = 10309;  // the latest release with no allowance, in fill units
constexpr int32_t kBodySlamFullSound = 0x234;

bool body_slam_a_held(guest::Rdram rdram) { return (battle_record(rdram).buttons_held() & kCommandButtonA) != 0; }

// Every call expects A to be down already. If it is up on the first one, the phase ends at once
// with a held value of 0 and the result is -1.
void body_slam_hold(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  const int32_t allowance = command_table_entry(rdram);
  if (body_slam_a_held(rdram)) {
    state.meter_fill() += kBodySlamFillPerFrame;
    // This counter is never clamped, so it still tells how far past full the hold went once the
    // meter itself has stopped.
    state.marker_value() += kBodySlamFillPerFrame;
  } else {
    state.phase_timer() = 0;  // the release ends the phase
  }
  // Only the displayed fill is cut back to full. The element scripts are set again on each call at
  // full, while meter_full lets the sound start just once.
  if (state.meter_fill() >= kCommandMeterFull) {
    state.meter_fill() = kCommandMeterFull;
    call::hud_element_change_script(rdram, state.hud_element_ids(kBodySlamLight), data::kCommandFullLightScript);
    call::hud_element_change_script(rdram, state.hud_element_ids(kBodySlamPrompt), data::kCommandPromptScript);
    if (state.meter_full() == 0) {
      call::sound_start(rdram, kBodySlamFullSound);
      state.meter_full() = 1;
    }
  }
  battle.action_level() = static_cast<int8_t>(command_meter_percent(state));
  // The adjustment has no guest address of its own in the sound code: called directly.
  sound_adjust(rdram, kCommandMeterSound, 0, 0, battle.action_level() * kCommandMeterPitchPerPercent);
  // A release has already zeroed the timer, so it is judged in this same call. If A stays down
  // until the timer runs out, the hold is judged by the same window.
  if (state.phase_timer() != 0) {
    state.phase_timer() -= 1;
    return;
  }
  const int32_t held = state.marker_value();
  // The lower bound is inclusive and the upper one exclusive. Letting go too early and holding too
  // long both give -1.
  const bool timely = held >= kCommandMeterFull && held < kBodySlamLatestBase + kBodySlamFillPerFrame * allowance;
  battle.action_result() = timely ? 1 : -1;
  battle.action_rating() = kRatingNone;
  if (timely)
    call::record_action_command_success(rdram);
  call::btl_message_popup_set_time(rdram, 0);
  // Halts the sound begun in the prepare step, which the linger phase no longer adjusts.
  call::sound_halt(rdram, kCommandMeterSound);
  state.phase_timer() = kCommandLingerFrames;
  state.command_state() = kCommandLinger;
}

}  // namespace

int32_t action_command_body_slam_init(guest::Rdram rdram, ScriptInstance, bool) {
  // A false return means no set-up is wanted, so no elements are created, yet the script still
  // goes on.
  if (!begin_meter_command_init(rdram, kBodySlamCommandId, data::kBodySlamLateness))
    return kScriptDoneGoOn;
  const ActionCommandState state = action_command_state(rdram);
  const int32_t x = state.hud_x(), y = state.hud_y();
  state.hud_element_ids(kBodySlamPrompt) = create_command_element(rdram, data::kCommandPromptScript, x, y);
  state.hud_element_ids(kBodySlamFrame) =
      create_command_element(rdram, data::kCommandMeterFrameScript, x, y + kBodySlamMeterDy);
  // This start position is provisional: slide-in places the backing at offset 42, 24 instead.
  state.hud_element_ids(kBodySlamBacking) =
      create_command_element(rdram, data::kBodySlamBackingScript, x, y + kBodySlamMeterDy);
  // The offsets 41 and 22 are repeated in the slide-in step, so the two places must be changed
  // together.
  state.hud_element_ids(kBodySlamLight) =
      create_command_element(rdram, data::kCommandLightScript, x + 41, y + 22, kCommandElementOwnDraw);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandBodySlamSection, 0x802A9000, action_command_body_slam_init)

// (prepare time, longest hold, difficulty, variant)
int32_t action_command_body_slam_start(guest::Rdram rdram, ScriptInstance script, bool) {
  return start_meter_command(rdram, script);
}
GUEST_SCRIPT_NATIVE(kActionCommandBodySlamSection, 0x802A91B8, action_command_body_slam_start)

void action_command_body_slam_update(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      show_command_elements(rdram, kBodySlamElements);
      state.command_state() = kCommandSlideIn;
      break;
    case kCommandSlideIn:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      slide_command_hud(rdram);
      place_command_element(rdram, kBodySlamPrompt, 0, 0);
      place_command_element(rdram, kBodySlamFrame, 0, kBodySlamMeterDy);
      place_command_element(rdram, kBodySlamLight, 41, 22);
      place_command_element(rdram, kBodySlamBacking, 42, 24);
      break;
    case kCommandPrepare:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      call::hud_element_change_script(rdram, state.hud_element_ids(kBodySlamPrompt), data::kCommandPressScript);
      state.meter_fill() = 0;
      // Both counters restart together; a leftover held value would shift the release window.
      state.marker_value() = 0;
      state.phase_timer() = state.input_duration();
      // The sound has to be running before the first hold step, which adjusts it in the same
      // update.
      call::sound_start_ex(rdram, kCommandMeterSound, 0, 0, 0);
      state.command_state() = kCommandInput;
      body_slam_hold(rdram);
      break;
    case kCommandInput:
      body_slam_hold(rdram);
      break;
    case kCommandLinger:
      linger_command(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kActionCommandBodySlamSection, 0x802A92D4, action_command_body_slam_update)

void action_command_body_slam_draw(guest::Rdram rdram) {
  draw_command_elements(rdram, {kBodySlamPrompt, kBodySlamFrame, kBodySlamBacking});
  const ActionCommandState state = action_command_state(rdram);
  guest::Frame frame(rdram);
  const guest::addr_t x = frame.bytes(4), y = frame.bytes(4);
  call::hud_element_get_screen_pos(rdram, state.hud_element_ids(kBodySlamFrame), x, y);
  call::draw_meter_standard(rdram, guest::load<int32_t>(rdram, x), guest::load<int32_t>(rdram, y),
                            command_meter_percent(state));
  // The light is left out of the first group and drawn after the meter.
  draw_command_elements(rdram, {kBodySlamLight});
}
GUEST_FUNCTION(kActionCommandBodySlamSection, 0x802A9664, action_command_body_slam_draw)

void action_command_body_slam_free(guest::Rdram rdram) { destroy_command_elements(rdram, kBodySlamElements); }
GUEST_FUNCTION(kActionCommandBodySlamSection, 0x802A9708, action_command_body_slam_free)

}  // namespace game
