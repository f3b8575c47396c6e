// The jump command: one press of A in a short window just before the move lands; a
// press before the window spoils the attempt.

#include "action_commands/command_frame.h"
#include "action_commands/command_sections.h"
#include "calls/action_commands.h"
#include "calls/battle_actors.h"
#include "calls/battle_core.h"
#include "calls/hud_sprites.h"
#include "data/action_commands.h"
#include "game_data/game_status.h"
#include "guest/data.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int16_t kJumpCommandId = 1;
// Looked up with the difficulty start stores, so a value of 8 or more would read past the table.
GUEST_DATA(kBattleSection, 0x802941C0, kJumpWindows, guest::addr_t)  // eight window lengths, by difficulty
GUEST_DATA(kBattleSection, 0x80292A2C, kJumpAutoMarkScript, guest::addr_t)
constexpr int32_t kJumpPrompt = 0, kJumpAutoMark = 1, kJumpElements = 2;
constexpr int32_t kJumpStartPopupTime = 10;

// The popup is kept only while a script runs the command.
void jump_keep_popup(guest::Rdram rdram) {
  // Narrower than the scripted test in jump_window, which also takes in modes above 2.
  if (battle_record(rdram).action_command_mode() == 2)
    call::btl_message_popup_set_time(rdram, kCommandPopupKept);
}

bool jump_a_pressed(guest::Rdram rdram) { return (battle_record(rdram).buttons_pressed() & kCommandButtonA) != 0; }

void jump_window(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  jump_keep_popup(rdram);
  // In scripted modes the timer only ends the judging: the state stays at input and the linger
  // below is not reached. In lower modes the frame that finds the timer at 0 still judges a press,
  // then goes on to the linger.
  const bool scripted = battle.action_command_mode() >= 2;
  if (scripted && state.phase_timer() == 0)
    return;  // the outcome stands until the script frees the command
  // A result of -1 means the window is open and undecided. Once it is 0 or more, the prompt is
  // hidden on the next frame and further presses change nothing.
  if (!scripted && battle.action_result() >= 0) {
    if (state.show_hud() != 0)
      call::hud_element_add_flags(rdram, state.hud_element_ids(kJumpPrompt), kCommandElementHidden);
  } else if (battle.action_result() < 0) {
    // An early press blocks a later one, but not the automatic success, which takes effect on the
    // window's first frame.
    if ((jump_a_pressed(rdram) && state.early_press() == 0) || state.auto_succeed() != 0) {
      battle.action_result() = 1;
      battle.action_rating() = kRatingGood;
      battle.flags1() = battle.flags1() | kBattleActionCommandSucceeded;
    }
  }
  if (state.phase_timer() != 0) {
    state.phase_timer() -= 1;
    return;
  }
  // Reached only in modes below 2. A window without a success leaves the result at -1, and nothing
  // is recorded for it.
  if (battle.action_result() == 1)
    call::record_action_command_success(rdram);
  state.phase_timer() = kCommandLingerFrames;
  state.command_state() = kCommandLinger;
}

}  // namespace

int32_t action_command_jump_init(guest::Rdram rdram, ScriptInstance, bool) {
  const BattleRecord battle = battle_record(rdram);
  // The result is either 1 or -1 after the window, so 1 is the lowest success.
  battle.action_success_threshold() = 1;
  battle.action_command_table() = data::kJumpWindows;
  battle.action_rating() = kRatingNone;
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  state.command_id() = kJumpCommandId;
  state.hud_x() = kCommandHudStartX;
  state.hud_y() = kCommandHudY;
  state.command_state() = kCommandShow;
  state.early_press() = 0;
  state.hud_element_ids(kJumpPrompt) =
      create_command_element(rdram, data::kCommandPromptScript, state.hud_x(), state.hud_y());
  state.hud_element_ids(kJumpAutoMark) =
      create_command_element(rdram, data::kJumpAutoMarkScript, state.hud_x(), state.hud_y());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandJumpSection, 0x802A9000, action_command_jump_init)

// (total duration, difficulty)
int32_t action_command_jump_start(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleRecord battle = battle_record(rdram);
  if (command_mode_off(rdram))
    return kScriptDoneGoOn;
  call::action_command_prepare_auto_success(rdram);
  const ActionCommandState state = action_command_state(rdram);
  ScriptArgs args(script);
  // The duration includes the window: with 20 in total and a window of 3, update waits 17 frames
  // before it opens.
  state.prepare_time() = static_cast<int16_t>(args.next_int());
  state.difficulty() = static_cast<int16_t>(call::lower_action_command_difficulty(rdram, args.next_int()));
  state.early_press() = 0;
  battle.action_result() = 0;
  // Puts the prompt at its resting place at once, so start does not depend on the slide having
  // finished.
  state.hud_x() = kCommandHudX;
  // The success flag of an earlier attempt has to go as well, since jump_window only ever sets it.
  battle.flags1() = battle.flags1() & ~(kBattleFreeActionCommand | kBattleActionCommandSucceeded);
  place_command_element(rdram, kJumpPrompt, 0, 0);
  reveal_command_element(rdram, kJumpPrompt);
  state.command_state() = kCommandPrepare;
  call::record_action_command_attempt(rdram);
  call::btl_message_popup_set_time(rdram, kJumpStartPopupTime);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kActionCommandJumpSection, 0x802A9120, action_command_jump_start)

void action_command_jump_update(guest::Rdram rdram) {
  const ActionCommandState state = action_command_state(rdram);
  const BattleRecord battle = battle_record(rdram);
  switch (state.command_state()) {
    case kCommandShow:
      jump_keep_popup(rdram);
      state.command_state() = kCommandSlideIn;
      break;
    case kCommandSlideIn:
      jump_keep_popup(rdram);
      slide_command_hud(rdram);
      place_command_element(rdram, kJumpPrompt, 0, 0);
      reveal_command_element(rdram, kJumpPrompt);
      // The second mark is placed and revealed only when the command will succeed by itself.
      if (state.auto_succeed() != 0) {
        place_command_element(rdram, kJumpAutoMark, 50, 0);
        reveal_command_element(rdram, kJumpAutoMark);
      }
      break;
    case kCommandPrepare: {
      jump_keep_popup(rdram);
      const int32_t window = command_table_entry(rdram);
      // Changes the prompt two frames ahead of the window: with a window of 3 it switches at a
      // prepare time of 5, and the window opens at 3.
      if (state.prepare_time() - window - 2 <= 0)
        call::hud_element_change_script(rdram, state.hud_element_ids(kJumpPrompt), data::kCommandPressScript);
      // Tested before the window opens below, so a press on the opening frame itself still counts
      // as early and jump_window turns it down. With automatic success on, presses are ignored
      // here.
      if (jump_a_pressed(rdram) && state.auto_succeed() == 0) {
        state.early_press() = 1;
        battle.action_rating() = kRatingFailed;
      }
      // If the duration is no longer than the window, the window opens on the first update at its
      // full table length.
      if (state.prepare_time() > window) {
        state.prepare_time() -= 1;
        break;
      }
      state.phase_timer() = static_cast<int16_t>(window);
      // Must precede jump_window, which judges a press only while the result is negative.
      battle.action_result() = -1;
      state.command_state() = kCommandInput;
      jump_window(rdram);
      break;
    }
    case kCommandInput:
      jump_window(rdram);
      break;
    case kCommandLinger:
      linger_command(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(kActionCommandJumpSection, 0x802A9234, action_command_jump_update)

void action_command_jump_draw(guest::Rdram rdram) {
  draw_command_elements(rdram, {kJumpPrompt});
  // In the demo the automatic mark is left undrawn, though it is still created, moved and
  // destroyed.
  if ((game_status(rdram).battle_flags() & kBattleFlagDemo) == 0)
    draw_command_elements(rdram, {kJumpAutoMark});
}
GUEST_FUNCTION(kActionCommandJumpSection, 0x802A9544, action_command_jump_draw)

void action_command_jump_free(guest::Rdram rdram) { destroy_command_elements(rdram, kJumpElements); }
GUEST_FUNCTION(kActionCommandJumpSection, 0x802A9590, action_command_jump_free)

}  // namespace game
