// The hammer command: the stick held left while three stage lights come on in turn, let
// go once the last shows; letting go early fails at once, holding on too long fails too.

#include <algorithm>

#include "action_commands/command_frame.h"
#include "action_commands/command_sections.h"
#include "calls/action_commands.h"
#include "calls/audio_engine.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "data/battle_partners.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

// Runs as a state machine over the shared action command state. Init sets the HUD anchor and
// creates the elements, start reads the script's timings and enters the prepare state, and update
// steps through show, slide-in, prepare, input and linger. Init has to come before start, as start
// creates no elements. hammer_hold does the judging while phase_timer counts up from 0 to
// input_duration, and leaves the outcome in the battle record. With the command mode off, both
// natives return before they touch the command state.
constexpr int16_t kHammerCommandId = 2;
GUEST_DATA(kBattleSection, 0x802941E0, kHammerWindows, guest::addr_t)  // eight release windows, by difficulty
constexpr int16_t kHammerHudY = 96;
// The first six elements are shown, placed and made opaque together. The auto mark at index 6 lies
// outside that count, and slide-in places and reveals it when auto_succeed is set. A change to the
// set must keep the counts, the layout rows and the index list in the draw function in step.
constexpr int32_t kHammerElements = 7, kHammerLitElements = 6, kHammerAutoMark = 6;
constexpr int32_t kHammerFinalLight = 1, kHammerStick = 5;
constexpr int32_t kHammerFrameKey = 10;
constexpr int16_t kHammerFadeInBefore = 15;
constexpr int32_t kHammerStageSound = 0x233, kHammerFinalSound = 0x234;
constexpr int8_t kHammerFinalLevel = 3;
// Replaces the 1 in auto_succeed once the timer has jumped, so the jump happens once. It is still
// nonzero, so the tests for auto-success go on seeing it as on.
constexpr int8_t kHammerAutoReleasing = 2;

// Each element: its script at creation and its place from the anchor.
struct HammerElement {
  guest::addr_t script;
  int32_t dx, dy;
};
// A row's index is also its hud_element_ids slot. The x offsets of rows 4, 3, 2 and 1 are -19, -7,
// 5 and 21, so the three stages and then the final light come on from one side to the other.
constexpr HammerElement kHammerLayout[kHammerElements] = {
    {0x802922F0, 0, 0},
    {data::kCommandLightScript, 21, -3},
    {0x802927F0, 5, 1},
    {data::kThreeChancesSecondCueScript, -7, 1},
    {data::kThreeChancesFirstCueScript, -19, 1},
    {data::kIndicatorOffScript, 0, -23},
    {data::kJumpAutoMarkScript, 50, 0},
};
// The stage lights in order of their stages: the element and the script it lights with.
struct HammerStage {
  int32_t element;
  guest::addr_t lit;
};
constexpr HammerStage kHammerStages[3] = {
    {4, data::kThreeChancesFirstCuedScript}, {3, data::kThreeChancesSecondCuedScript}, {2, 0x8029281C}};
GUEST_DATA(guest::kSection1, 0x80108FF0, kHammerFinalStickScript, guest::addr_t)

bool hammer_stick_held(guest::Rdram rdram) { return (battle_record(rdram).buttons_held() & kCommandStickLeft) != 0; }

void hammer_sound(guest::Rdram rdram, int32_t sound) {
  // A negative prepare time clears play_sounds, which mutes the final sound as well as the stage
  // sounds.
  if (action_command_state(rdram).play_sounds() != 0)
    call::sound_start(rdram, sound);
}

// A release among the last `frames` held words, or any word while auto-success is on:
// then the command succeeds as soon as the window opens, a frame before the final stage.
bool hammer_released_within(guest::Rdram rdram, int32_t frames) {
  const BattleRecord battle = battle_record(rdram);
  const bool automatic = action_command_state(rdram).auto_succeed() != 0;
  // Begins `frames` slots behind the history index, so the walk ends just before the index. One
  // addition wraps correctly only while frames is at most kButtonHistory: index 2 with 5 frames
  // gives -3, and the walk reads kButtonHistory - 3, - 2, - 1, 0 and 1. With 0 frames the loop
  // never runs and the answer is false, even under auto-success.
  int32_t slot = battle.button_history_index() - frames;
  if (slot < 0)
    slot += BattleRecord::kButtonHistory;
  for (int32_t i = 0; i < frames; ++i, slot = (slot + 1) % BattleRecord::kButtonHistory)
    if (automatic || (battle.held_history(slot) & kCommandStickLeft) == 0)
      return true;
  return false;
}

// One pass lights the current stage, judges the stick and then steps phase_timer. A success does
// not end the phase, which still runs to its full length, while an early release frees the command
// at once. A negative command mode leaves after the popup refresh, with the timer standing still.
void hammer_hold(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  call::btl_message_popup_set_time(rdram, kCommandPopupKept);
  const int8_t mode = battle.action_command_mode();
  if (mode < 0)
    return;
  const int32_t window = command_table_entry(rdram);
  const int32_t hold = state.input_duration();
  // With hold 30 and window 4 a third is (30 - 6) / 3 = 8: the stages begin at 0, 8 and 16, the
  // window opens at 24 and the final light comes at 25. A remainder in the division adds a frame
  // or two after the third stage, during which the level stays at 2.
  const int32_t third = (hold - (window + 2)) / 3;
  const int32_t t = state.phase_timer();
  // Finds the first stage whose end has not been reached and stops there, so one stage at most is
  // handled per pass. The sound is tied to the stage's first frame, while the script and level are
  // set on all its frames.
  for (int32_t stage = 0; stage < 3; ++stage) {
    if (t >= (stage + 1) * third)
      continue;
    call::hud_element_change_script(rdram, state.hud_element_ids(kHammerStages[stage].element),
                                    kHammerStages[stage].lit);
    battle.action_level() = static_cast<int8_t>(stage);
    if (t == stage * third)
      hammer_sound(rdram, kHammerStageSound);
    break;
  }
  if (t == hold - window - 1) {
    battle.action_level() = kHammerFinalLevel;
    call::hud_element_change_script(rdram, state.hud_element_ids(kHammerFinalLight), data::kCommandFullLightScript);
    call::hud_element_change_script(rdram, state.hud_element_ids(kHammerStick), data::kHammerFinalStickScript);
    hammer_sound(rdram, kHammerFinalSound);
    // The jump changes the timer but not the copy in t, so open_frames below uses the new value.
    // With hold 30 and window 4 it goes from 25 to 26. With window 2 it would go from 27 back to
    // 26 and meet 27 again, where the changed flag prevents a second jump.
    if (state.auto_succeed() == 1) {
      state.auto_succeed() = kHammerAutoReleasing;
      state.phase_timer() = static_cast<int16_t>(hold - 4);
    }
  }
  // With hold 30 and window 4, timer 23 gives 0, 24 gives 1 and 30 gives 7. The look-back grows
  // with the timer, so its oldest word stays the one from the opening frame, and a release
  // followed by a new hold still counts. Its largest value, window + 3, has to fit in the history.
  const int32_t open_frames = std::max(0, window - (hold - state.phase_timer()) + 3);
  // Auto-success and modes from 2 up are exempt from early failure. The return keeps the timer
  // step and the switch to linger from running on a command that was just freed.
  if (!hammer_stick_held(rdram) && open_frames == 0 && state.auto_succeed() == 0 && mode < 2) {
    battle.action_result() = -1;
    battle.action_rating() = kRatingFailed;
    call::action_command_free(rdram);
    return;
  }
  if (battle.action_result() == 0 && open_frames > 0 && hammer_released_within(rdram, open_frames)) {
    battle.action_result() = 1;
    battle.action_rating() = kRatingGood;
    battle.flags1() = battle.flags1() | kBattleActionCommandSucceeded;
  }
  // Placed after the judging, so a release can still succeed while the timer rests at hold.
  if (mode >= 2 && state.phase_timer() == hold)
    return;  // waits at its last frame until the script frees it
  // The phase takes hold + 1 passes, with the timer at 0 through hold. The pass that steps beyond
  // hold turns a result still at 0 into -1 and records a success once.
  state.phase_timer() += 1;
  if (state.phase_timer() <= hold)
    return;
  if (battle.action_result() == 0)
    battle.action_result() = -1;
  if (battle.action_result() == 1)
    call::record_action_command_success(rdram);
  call::btl_message_popup_set_time(rdram, 0);
  state.phase_timer() = kCommandLingerFrames;
  state.command_state() = kCommandLinger;
}

}  // namespace

int32_t action_command_hammer_init(guest::Rdram rdram, ScriptInstance, bool) {
  const BattleRecord battle = battle_record(rdram);
  battle.action_success_threshold() = 1;
  battle.action_command_table() = data::kHammerWindows;
  battle.action_rating() = kRatingNone;
  if (command_mode_off(rdram)) {
    battle.action_level() = 0;
    return kScriptDoneGoOn;
  }
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  state.command_id() = kHammerCommandId;
  // The anchor must be set before the loop, which hands hud_x and hud_y to create_command_element.
  state.hud_x() = kCommandHudStartX;
  state.hud_y() = kHammerHudY;
  state.command_state() = kCommandShow;
  state.early_press() = 0;
  for (int32_t k = 0; k < kHammerElements; ++k)
    state.hud_element_ids(k) =
        create_command_element(rdram, kHammerLayout[k].script, state.hud_x(), state.hud_y(), kCommandElementFlags,
                               k == 0 ? kHammerFrameKey : 0, k == kHammerAutoMark);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandHammerSection, 0x802A9000, action_command_hammer_init)

// (prepare time, hold time, difficulty); a negative prepare time starts the hold at once
// without the stage sounds.
int32_t action_command_hammer_start(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  if (command_mode_off(rdram)) {
    battle.action_level() = 0;
    return kScriptDoneGoOn;
  }
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  const int32_t prepare = args.next_int();
  // The sign is read before the value is clamped: -1 gives no sounds and no wait, while 0 gives
  // sounds and no wait.
  state.play_sounds() = prepare < 0 ? 0 : 1;
  state.prepare_time() = static_cast<int16_t>(std::max(prepare, 0));
  state.input_duration() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
  state.early_press() = 0;
  state.stick_not_held() = 0;
  battle.action_result() = 0;
  battle.action_level() = 0;
  battle.action_rating() = kRatingNone;
  battle.flags1() = battle.flags1() & ~kBattleFreeActionCommand;
  state.command_state() = kCommandPrepare;
  call::record_action_command_attempt(rdram);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandHammerSection, 0x802A9258, action_command_hammer_start)

void action_command_hammer_update(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      show_command_elements(rdram, kHammerLitElements);
      state.command_state() = kCommandSlideIn;
      break;
    // Nothing here leaves slide-in; it repeats until start sets the prepare state.
    case kCommandSlideIn:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      slide_command_hud(rdram);
      for (int32_t k = 0; k < kHammerLitElements; ++k)
        place_command_element(rdram, k, kHammerLayout[k].dx, kHammerLayout[k].dy);
      if (state.auto_succeed() != 0) {
        place_command_element(rdram, kHammerAutoMark, kHammerLayout[kHammerAutoMark].dx,
                              kHammerLayout[kHammerAutoMark].dy);
        reveal_command_element(rdram, kHammerAutoMark);
      }
      break;
    case kCommandPrepare:
      call::btl_message_popup_set_time(rdram, kCommandPopupKept);
      // Tested before the countdown, so a prepare time that is below 15 from the outset makes the
      // elements opaque on the first prepare frame.
      if (state.prepare_time() < kHammerFadeInBefore)
        for (int32_t k = 0; k < kHammerLitElements; ++k)
          call::hud_element_set_opacity(rdram, state.hud_element_ids(k), 255);
      if (state.prepare_time() != 0) {
        state.prepare_time() -= 1;
        break;
      }
      state.phase_timer() = 0;
      if (!hammer_stick_held(rdram) && battle_record(rdram).action_command_mode() < 2)
        state.stick_not_held() = 1;
      // Set before hammer_hold, which may free the command or switch to linger on this very pass;
      // setting it afterwards would overwrite that.
      state.command_state() = kCommandInput;
      hammer_hold(rdram);
      break;
    case kCommandInput:
      hammer_hold(rdram);
      break;
    case kCommandLinger:
      linger_command(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kActionCommandHammerSection, 0x802A936C, action_command_hammer_update)

void action_command_hammer_draw(guest::Rdram rdram) { draw_command_elements(rdram, {0, 1, 2, 3, 4, 5, 6}); }
GUEST_FUNCTION(kActionCommandHammerSection, 0x802A99D4, action_command_hammer_draw)

void action_command_hammer_free(guest::Rdram rdram) { destroy_command_elements(rdram, kHammerElements); }
GUEST_FUNCTION(kActionCommandHammerSection, 0x802A9A30, action_command_hammer_free)

}  // namespace game
