/*
 * Runs two game modes: one freezes the field and steps the pause menu, the other brings the field
 * back. On entry the field runs on until frame buffer 1 is being drawn, then drawing stops, a
 * short countdown passes and the field is suspended. Leaving counts down again, restores the field
 * and lowers any fade before asking for the field mode. Both modes share the sub-step, frame
 * counter and fade level, and the input lock and time freeze taken on entry are released in the
 * last step of leaving.
 */
#include "game_modes.h"
#include "game_states/state_pause.h"

#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/pause_file_menus.h"
#include "calls/player_movement.h"
#include "field_suspend.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/player_record.h"
#include "recomp/main_section.h"
#include "state_calls.h"
#include "state_helpers.h"

namespace game {

using namespace states;

namespace {

constexpr int8_t kFreezeFrames = 4;
constexpr int8_t kMenuDeafFrames = 10;  // the menu's first steps see no buttons
constexpr int16_t kPauseFadeStep = 20;
constexpr uint16_t kBackgroundModeFrozen = 0x0010;

enum PauseMenuStep : uint8_t { kFieldRunning = 0, kMenu = 2 };
// The leave-pause mode starts in one of its first two steps, which behave alike.
enum LeavePauseStep : uint8_t { kRestoreFromFade = 0, kRestore = 1, kFieldBack = 3, kLeave = 4 };

// The field's frame under the pause's modes.
void step_field(guest::Rdram rdram) {
  call::update_encounters(rdram);
  call::step_all_npcs(rdram);
  call::update_player(rdram);
  call::update_effects_frame(rdram);
}

void lower_fade(guest::Rdram rdram) {
  const int16_t level = static_cast<int16_t>(data::pause_fade_level(rdram) - kPauseFadeStep);
  // Clamped at zero because kFieldBack waits for exactly 0: a level of 15 would otherwise become
  // -5 and miss it.
  data::pause_fade_level(rdram) = level < 0 ? int16_t{0} : level;
}

}  // namespace

void state_init_pause_menu(guest::Rdram rdram) {
  data::pause_substate(rdram) = kFieldRunning;
  data::pause_fade_level(rdram) = 0;
  call::player_begin_input_lock(rdram);
  call::set_time_freeze_mode(rdram, 3);
  call::windows_select_group(rdram, 2);
}
GUEST_FUNCTION(guest::kMainSection, 0x80034940, state_init_pause_menu)

void state_step_pause_menu(guest::Rdram rdram) {
  const guest::Field<int8_t> counter = data::pause_frame_counter(rdram);
  switch (data::pause_substate(rdram)) {
    case kFieldRunning:
      step_field(rdram);
      // The picture drawn into the list's second buffer is the one that stays.
      if (drawing_into_frame_buffer(rdram, 1)) {
        counter = kFreezeFrames;
        data::pause_substate(rdram) = kMenu;
        data::game_flags(rdram) |= kFlagDrawNothing;
        const GameStatusRecord status = game_status(rdram);
        // Replaces only the capture state and leaves the other background flags as they were.
        status.background_flags() =
            static_cast<uint16_t>((status.background_flags() & ~kCaptureStateMask) | kBackgroundModeFrozen);
      }
      break;
    case kMenu:
      // A positive counter is the freeze, a negative one the open menu. From 4, three frames
      // return early; the fourth reaches 0, suspends the field, stores -1 and goes on to the
      // menu's first step in the same frame.
      if (counter >= 0) {
        if (counter != 0)
          counter = static_cast<int8_t>(counter - 1);
        if (counter == 0) {
          counter = -1;
          suspend_field(rdram, FieldMenu::Pause);
        }
        if (counter > 0)
          return;
      }
      // The counter falls from -1 to -11 over ten steps that pass no buttons. At -11 it stops
      // changing and real input reaches the menu.
      if (counter < -kMenuDeafFrames) {
        const GameStatusRecord status = game_status(rdram);
        call::pause_menu_step(rdram, status.buttons_pressed(0), status.buttons_repeat(0));
      } else {
        call::pause_menu_step(rdram, 0, 0);
        counter = static_cast<int8_t>(counter - 1);
      }
      data::pause_fade_level(rdram) = 0;
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003497C, state_step_pause_menu)

// The menu overlay draws through its windows.
void state_drawUI_pause_menu(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80034BF4, state_drawUI_pause_menu)

void state_init_leave_pause(guest::Rdram rdram) {
  data::pause_substate(rdram) = data::pause_fade_level(rdram) > 0 ? kRestoreFromFade : kRestore;
  data::pause_frame_counter(rdram) = kFreezeFrames;
}
GUEST_FUNCTION(guest::kMainSection, 0x80034BFC, state_init_leave_pause)

// Freezes the picture on its first frame, restores the field on its fourth and returns
// to the field mode once the fade is down.
void state_step_leave_pause(guest::Rdram rdram) {
  const guest::Field<int8_t> counter = data::pause_frame_counter(rdram);
  switch (data::pause_substate(rdram)) {
    case kRestoreFromFade:
    case kRestore:
      // Holds in the first frame only, since the counter is lowered just below.
      if (counter == kFreezeFrames)
        data::game_flags(rdram) |= kFlagDrawNothing;
      if (counter < 0)
        break;
      if (counter != 0)
        counter = static_cast<int8_t>(counter - 1);
      if (counter == 0) {
        restore_field(rdram, FieldMenu::Pause, data::pause_frame_counter);
        data::pause_substate(rdram) = kFieldBack;
        // The player's render mode is applied afresh, and the script API counts the return.
        const PlayerRecord player = player_record(rdram);
        // One less than the wanted alpha always differs from it, even for 0, where the cast wraps
        // to 255.
        player.applied_alpha() = static_cast<uint8_t>(player.alpha() - 1);
        data::pause_return_count(rdram) = static_cast<uint8_t>(data::pause_return_count_source(rdram) + 1);
        step_field(rdram);
        lower_fade(rdram);
      }
      break;
    case kFieldBack:
      step_field(rdram);
      // The level is tested before it is lowered, so the frame that brings it to 0 stays in this
      // step and the next one moves on.
      if (data::pause_fade_level(rdram) != 0)
        lower_fade(rdram);
      else
        data::pause_substate(rdram) = kLeave;
      break;
    case kLeave:
      // Time runs again before this last field step, while the input lock is lifted after it, so
      // the player's update here still happens under the lock.
      call::set_time_freeze_mode(rdram, 0);
      step_field(rdram);
      call::player_end_input_lock(rdram);
      call::switch_game_mode(rdram, kFieldMode);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80034C3C, state_step_leave_pause)

void state_drawUI_leave_pause(guest::Rdram) {}
GUEST_FUNCTION(guest::kMainSection, 0x80034FF0, state_drawUI_leave_pause)

}  // namespace game
