/*
 * Runs the language menu and the file-select menu, each as an entering mode and an exit mode with
 * init, step and draw functions, the draw ones being empty. The step functions are state machines
 * that share menu_substate, menu_fade_level and menu_frame_counter, so each init has to set the
 * substate before its step reads it. The language menu opens over the field, which is faded out,
 * suspended, and later restored under a full cover. File select sets up its own heaps, camera and
 * windows instead, and leaves either for the title screen or for the loading of the chosen file.
 */
#include "game_modes.h"
#include "game_states/state_file_select.h"

#include "calls/audio_engine.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "calls/player_movement.h"
#include "calls/system_library.h"
#include "data/game_states.h"
#include "data/pause_file_menus.h"
#include "field_suspend.h"
#include "game_data/display_list.h"
#include "game_data/file_menu_modes.h"
#include "game_data/game_status.h"
#include "hud_sprites/hud_sprites.h"
#include "recomp/main_section.h"
#include "state_calls.h"
#include "state_helpers.h"

namespace game {

using namespace states;

namespace {

// From 0, twelve fades give 240 and the thirteenth gives 260, which is held at 255.
constexpr int16_t kFileSelectFadeStep = 20;
constexpr int32_t kMenuWindowGroup = 3;
// The file menu's own windows, whose queued updates the exit waits for.
constexpr int32_t kFirstFileMenuWindow = 44;
// Inclusive: 44 to 63 makes 20 windows.
constexpr int32_t kLastFileMenuWindow = 63;

// The language menu's field frame.
void step_field(guest::Rdram rdram) {
  // The player goes first and the encounters after the NPCs, the reverse of step_field_systems.
  // Item entities, models and cameras are not stepped from here.
  call::update_player(rdram);
  call::step_all_npcs(rdram);
  call::update_encounters(rdram);
  call::update_effects_frame(rdram);
}

void set_overlay(guest::Rdram rdram) {
  call::screen_overlay_set_front(rdram, 0, static_cast<float>(data::menu_fade_level(rdram)));
}

// Moves the level by `step`, held within 0 to 255, and shows it.
void fade(guest::Rdram rdram, int16_t step) {
  // The sum is made in 32 bits and clamped before it is narrowed, so a step past either end leaves
  // the level at that end and callers may go on fading every frame.
  int32_t level = data::menu_fade_level(rdram) + step;
  level = level < 0 ? 0 : level > 255 ? 255 : level;
  data::menu_fade_level(rdram) = static_cast<int16_t>(level);
  set_overlay(rdram);
}

// Decides both exit functions: a nonzero result leads to loading the field from the file, zero to
// the title screen.
bool file_chosen(guest::Rdram rdram) { return call::filemenu_get_exit_result(rdram) != 0; }

// Whether any of the file menu's windows (those under the first one, or without a
// parent) still has an update queued.
bool file_menu_windows_busy(guest::Rdram rdram) {
  uint32_t queued = 0;
  for (int32_t i = kFirstFileMenuWindow; i <= kLastFileMenuWindow; ++i) {
    const UiWindow window = ui_windows(rdram, i);
    // Takes direct children of window 44 and parentless windows; one nested deeper does not hold
    // the exit back.
    if (window.parent() == kFirstFileMenuWindow || window.parent() == -1)
      queued += window.flags() & WINDOW_FLAG_TRANSITION;
  }
  return queued != 0;
}

}  // namespace

void state_init_language_select(guest::Rdram rdram) {
  // The cover starts at 0 and the step function raises it. The input lock and time freeze taken
  // here last until the final substate of the language menu's exit.
  data::menu_substate(rdram) = 0;
  data::menu_fade_level(rdram) = 0;
  call::player_begin_input_lock(rdram);
  call::set_time_freeze_mode(rdram, 2);
  set_overlay(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80035000, state_init_language_select)

void state_step_language_select(guest::Rdram rdram) {
  // A reference to the stored byte, not a copy, so what is assigned to it is still there next
  // frame.
  const guest::Field<int8_t> counter = data::menu_frame_counter(rdram);
  // 0 covers the field, 1 stops drawing, 2 changes the frame buffers, 3 suspends the field and
  // then runs the menu.
  switch (data::menu_substate(rdram)) {
    case 0:
      step_field(rdram);
      if (data::menu_fade_level(rdram) > 254) {
        data::menu_substate(rdram) = 1;
      } else {
        fade(rdram, kFileSelectFadeStep);
        // Tested again after the fade, so the frame that reaches 255 also moves on and spends no
        // extra frame at full cover.
        if (data::menu_fade_level(rdram) == 255)
          data::menu_substate(rdram) = 1;
      }
      break;
    case 1:
      // Counted down before it is tested, so 5 puts the buffer change on the fifth frame of
      // substate 2.
      counter = 5;
      data::menu_substate(rdram) = 2;
      data::game_flags(rdram) |= kFlagDrawNothing;
      break;
    case 2:
      // A byte counter: when the buffer test fails it wraps and tries again 256 frames on.
      counter = static_cast<int8_t>(static_cast<uint8_t>(counter) - 1);
      if (counter != 0)
        break;
      call::gfx_set_frame_buffers(rdram, data::kFileMenuFrameBuffers, kTwoFrameBuffers);
      // The menu may only go on in a frame that is not drawing into entry 2 of the list. Otherwise
      // drawing is allowed again while the counter runs round.
      if (drawing_into_frame_buffer(rdram, 2)) {
        data::game_flags(rdram) &= ~kFlagDrawNothing;
      } else {
        data::game_flags(rdram) |= kFlagDrawNothing;
        call::windows_select_group(rdram, kMenuWindowGroup);
        // With 1, the first frame of substate 3 already counts down to 0 and suspends the field.
        counter = 1;
        data::menu_substate(rdram) = 3;
      }
      break;
    case 3:
      // -1 marks the suspend as done. From 1 the countdown gives 0, which becomes -1, so the same
      // frame falls through to the menu, and later frames skip this block and do not suspend the
      // field twice.
      if (counter >= 0) {
        counter = static_cast<int8_t>(counter - 1);
        if (counter == 0) {
          counter = -1;
          suspend_field(rdram, FieldMenu::Language);
        }
        if (counter >= 0)
          break;
      }
      call::filemenu_step(rdram);
      // Uncovers the menu while it is already being stepped; at 0 the clamp in fade keeps the
      // level there.
      fade(rdram, -kFileSelectFadeStep);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x800351C8, state_step_language_select)

void state_init_file_select(guest::Rdram rdram) {
  data::menu_substate(rdram) = 0;
  data::menu_fade_level(rdram) = 0;
  call::player_begin_input_lock(rdram);
  call::set_time_freeze_mode(rdram, 2);
  call::general_heap_init(rdram);
  call::hud_elements_set_battle_buffer(rdram, 0, 0);
  call::hud_elements_init(rdram);
  call::texture_archive_load_for_tree(rdram, guest::addr_t{0}, 0, 0);
  set_up_picture_camera(rdram);
  // Taken back by the exit: in its init when a file was chosen, otherwise in its step, just after
  // the switch to the title screen.
  data::game_flags(rdram) |= kFlagWindowsLate;
}
GUEST_FUNCTION(guest::kMainSection, 0x80035058, state_init_file_select)

void state_step_file_select(guest::Rdram rdram) {
  const guest::Field<int8_t> counter = data::menu_frame_counter(rdram);
  switch (data::menu_substate(rdram)) {
    case 0:
      // Lets one frame pass before the window group is changed.
      data::menu_substate(rdram) = 1;
      break;
    case 1:
      call::windows_select_group(rdram, kMenuWindowGroup);
      counter = 1;
      data::menu_substate(rdram) = 2;
      break;
    case 2:
      // Same countdown as in the language menu: 1 becomes 0 on the first frame, and -1 then keeps
      // the set-up from running again.
      if (counter >= 0) {
        counter = static_cast<int8_t>(counter - 1);
        if (counter != 0)
          break;
        counter = -1;
        call::battle_heap_init(rdram);
        // The segment is loaded before filemenu_init, and both come before the first
        // filemenu_step.
        call::load_code_segment(rdram, data::kFileMenuDescriptor);
        call::filemenu_init(rdram, kFileMenuFileSelect);
      }
      // The menu switches to the exit mode itself.
      call::filemenu_step(rdram);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x800354EC, state_step_file_select)

void state_drawUI_language_select(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x800355C4, state_drawUI_language_select)

void state_drawUI_file_select(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x800355CC, state_drawUI_file_select)

void state_init_exit_language_select(guest::Rdram rdram) {
  // The menu can be left before its opening fade is over. A remaining level is lowered first, in
  // substate 0; without one the exit starts covering at once.
  data::menu_substate(rdram) = data::menu_fade_level(rdram) > 0 ? 0 : 1;
  set_overlay(rdram);
  // 1 makes the field come back on the first frame of substate 2.
  data::menu_frame_counter(rdram) = 1;
  data::game_flags(rdram) &= ~kFlagContactFreeze;
}
GUEST_FUNCTION(guest::kMainSection, 0x800355D4, state_init_exit_language_select)

void state_init_exit_file_select(guest::Rdram rdram) {
  data::menu_substate(rdram) = 0;
  data::menu_fade_level(rdram) = 0;
  data::menu_frame_counter(rdram) = 0;
  // The answer picks the transition, and state_step_exit_file_select asks again each frame to
  // follow the same branch.
  if (file_chosen(rdram)) {
    call::choose_map_transition(rdram, 8);
    data::game_flags(rdram) &= ~kFlagWindowsLate;
    call::music_set_song(rdram, 0, -1, 0, 1000, 8);
  } else {
    call::choose_map_transition(rdram, 7);
  }
  data::game_flags(rdram) &= ~kFlagContactFreeze;
}
GUEST_FUNCTION(guest::kMainSection, 0x80035660, state_init_exit_file_select)

// The menu is covered (lowering a level first if one is left), the field restored
// behind the full cover, then uncovered.
void state_step_exit_language_select(guest::Rdram rdram) {
  const guest::Field<int8_t> counter = data::menu_frame_counter(rdram);
  switch (data::menu_substate(rdram)) {
    case 0:
      // A level of 30 goes to 10, then to 0, and a third frame only changes the substate.
      if (data::menu_fade_level(rdram) != 0)
        fade(rdram, -kFileSelectFadeStep);
      else
        data::menu_substate(rdram) = 1;
      break;
    case 1:
      if (data::menu_fade_level(rdram) != 255)
        fade(rdram, kFileSelectFadeStep);
      else
        data::menu_substate(rdram) = 2;
      break;
    case 2:
      if (counter == 3)
        data::game_flags(rdram) |= kFlagDrawNothing;
      if (counter < 0)
        break;
      counter = static_cast<int8_t>(counter - 1);
      if (counter == 0)
        restore_field(rdram, FieldMenu::Language, data::menu_frame_counter);
      call::windows_select_group(rdram, 0);
      data::menu_substate(rdram) = 3;
      // Needs the field restored above. The fade that follows takes the cover from 255 to 235 in
      // the same frame.
      step_field(rdram);
      fade(rdram, -kFileSelectFadeStep);
      break;
    case 3:
      step_field(rdram);
      // From 235, twelve more fades reach 0, and one further frame steps the field and changes the
      // substate.
      if (data::menu_fade_level(rdram) != 0)
        fade(rdram, -kFileSelectFadeStep);
      else
        data::menu_substate(rdram) = 4;
      break;
    case 4:
      // Time runs again before this last field step, but the input lock is only released after it,
      // so the player is updated once more with input locked.
      call::set_time_freeze_mode(rdram, 0);
      step_field(rdram);
      call::player_end_input_lock(rdram);
      call::switch_game_mode(rdram, kFieldMode);
      // After the switch: whatever the field's init set for the front overlay goes.
      call::screen_overlay_set_front(rdram, 255, -1.0f);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80035704, state_step_exit_language_select)

void state_step_exit_file_select(guest::Rdram rdram) {
  // Read before filemenu_cleanup can run, so the frame that cleans up still acts on the earlier
  // result.
  const bool chosen = file_chosen(rdram);
  const guest::Field<int8_t> counter = data::menu_frame_counter(rdram);
  switch (data::menu_substate(rdram)) {
    case 0:
      if (!file_menu_windows_busy(rdram))
        data::menu_substate(rdram) = 1;
      break;
    case 1:
      // Without a chosen file the test ends before the call, so the overlay is not stepped and
      // this takes one frame. With one, the exit waits until the low 16 bits of the result are
      // nonzero.
      if (!chosen || (call::update_exit_map_screen_overlay(rdram, data::menu_fade_level.address) & 0xFFFF) != 0)
        data::menu_substate(rdram) = 2;
      break;
    case 2:
    case 3:
      // The clean-up belongs to substate 2 alone. Setting 3 marks it as done, and the rest of the
      // shared body follows in the same frame.
      if (data::menu_substate(rdram) == 2) {
        call::filemenu_cleanup(rdram);
        call::windows_select_group(rdram, 0);
        data::menu_substate(rdram) = 3;
      }
      call::set_time_freeze_mode(rdram, 0);
      if (chosen) {
        // Ten frames count down and the eleventh acts, here and again in substate 5, so the mode
        // switch comes 23 frames after this one.
        counter = 10;
        data::menu_substate(rdram) = 4;
      } else {
        call::switch_game_mode(rdram, kTitleScreenMode);
        data::game_flags(rdram) &= ~kFlagWindowsLate;
      }
      break;
    case 4:
      if (counter > 0) {
        counter = static_cast<int8_t>(counter - 1);
      } else {
        call::stage_fx_set_target_a(rdram, 2.0f);
        counter = 10;
        data::menu_substate(rdram) = 5;
      }
      break;
    case 5:
      if (counter > 0)
        counter = static_cast<int8_t>(counter - 1);
      else
        data::menu_substate(rdram) = 6;
      break;
    case 6:
      call::switch_game_mode(rdram, kLoadFieldFromFileMode);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80035B40, state_step_exit_file_select)

void state_drawUI_exit_language_select(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80035D18, state_drawUI_exit_language_select)

void state_drawUI_exit_file_select(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80035D20, state_drawUI_exit_file_select)

}  // namespace game
