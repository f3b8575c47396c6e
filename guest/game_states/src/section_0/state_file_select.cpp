#include "game_states/state_file_select.h"

#include "boot_core/display_list.h"
#include "boot_core/game_status.h"
#include "field_suspend.h"
#include "guest/main_section.h"
#include "hud_sprites/hud_sprites.h"
#include "pause_file_menus/file_menu.h"
#include "state_calls.h"
#include "state_helpers.h"

namespace game {

using namespace states;

namespace {

constexpr int16_t kTitleScreenMode = 2;
constexpr int16_t kFieldMode = 4;
constexpr int16_t kLoadFieldFromFileMode = 7;
constexpr int16_t kFadeStep = 20;
constexpr int32_t kMenuWindowGroup = 3;
// The file menu's own windows, whose queued updates the exit waits for.
constexpr int32_t kFirstFileMenuWindow = 44;
constexpr int32_t kLastFileMenuWindow = 63;

// The language menu's field frame.
void step_field(guest::Rdram rdram) {
  for (const addr_t update : {kUpdatePlayer, kStepAllNpcs, kUpdateEncounters, kUpdateEffectsFrame})
    guest::call(rdram, update);
}

void set_overlay(guest::Rdram rdram) {
  guest::call(rdram, kScreenOverlaySetFront, 0, static_cast<float>(menu_fade_level(rdram)));
}

// Moves the level by `step`, held within 0 to 255, and shows it.
void fade(guest::Rdram rdram, int16_t step) {
  int32_t level = menu_fade_level(rdram) + step;
  level = level < 0 ? 0 : level > 255 ? 255 : level;
  menu_fade_level(rdram) = static_cast<int16_t>(level);
  set_overlay(rdram);
}

bool file_chosen(guest::Rdram rdram) { return guest::call<int32_t>(rdram, kFilemenuGetExitResult) != 0; }

// Whether any of the file menu's windows (those under the first one, or without a
// parent) still has an update queued.
bool file_menu_windows_busy(guest::Rdram rdram) {
  uint32_t queued = 0;
  for (int32_t i = kFirstFileMenuWindow; i <= kLastFileMenuWindow; ++i) {
    const UiWindow window = ui_windows(rdram, i);
    if (window.parent() == kFirstFileMenuWindow || window.parent() == -1)
      queued += window.flags() & UiWindow::kUpdateQueued;
  }
  return queued != 0;
}

}  // namespace

void state_init_language_select(guest::Rdram rdram) {
  menu_substate(rdram) = 0;
  menu_fade_level(rdram) = 0;
  guest::call(rdram, kPlayerBeginInputLock);
  guest::call(rdram, kSetTimeFreezeMode, 2);
  set_overlay(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x80035000, state_init_language_select)

void state_step_language_select(guest::Rdram rdram) {
  const guest::Field<int8_t> counter = menu_frame_counter(rdram);
  switch (menu_substate(rdram)) {
    case 0:
      step_field(rdram);
      if (menu_fade_level(rdram) > 254) {
        menu_substate(rdram) = 1;
      } else {
        fade(rdram, kFadeStep);
        if (menu_fade_level(rdram) == 255)
          menu_substate(rdram) = 1;
      }
      break;
    case 1:
      counter = 5;
      menu_substate(rdram) = 2;
      game_flags(rdram) |= kFlagDrawNothing;
      break;
    case 2:
      // A byte counter: when the buffer test fails it wraps and tries again 256 frames on.
      counter = static_cast<int8_t>(static_cast<uint8_t>(counter) - 1);
      if (counter != 0)
        break;
      guest::call(rdram, kGfxSetFrameBuffers, kFileMenuFrameBuffers, kTwoFrameBuffers);
      if (drawing_into_frame_buffer(rdram, 2)) {
        game_flags(rdram) &= ~kFlagDrawNothing;
      } else {
        game_flags(rdram) |= kFlagDrawNothing;
        guest::call(rdram, kWindowsSelectGroup, kMenuWindowGroup);
        counter = 1;
        menu_substate(rdram) = 3;
      }
      break;
    case 3:
      if (counter >= 0) {
        counter = static_cast<int8_t>(counter - 1);
        if (counter == 0) {
          counter = -1;
          suspend_field(rdram, FieldMenu::Language);
        }
        if (counter >= 0)
          break;
      }
      guest::call(rdram, kFilemenuStep);
      fade(rdram, -kFadeStep);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x800351C8, state_step_language_select)

void state_init_file_select(guest::Rdram rdram) {
  menu_substate(rdram) = 0;
  menu_fade_level(rdram) = 0;
  guest::call(rdram, kPlayerBeginInputLock);
  guest::call(rdram, kSetTimeFreezeMode, 2);
  guest::call(rdram, kGeneralHeapInit);
  guest::call(rdram, kSetHudGraphicsBuffer, 0, 0);
  guest::call(rdram, kHudElementsInit);
  guest::call(rdram, kLoadModelTextures, 0, 0, 0);
  set_up_picture_camera(rdram);
  game_flags(rdram) |= kFlagWindowsLate;
}
GUEST_FUNCTION(guest::kMainSection, 0x80035058, state_init_file_select)

void state_step_file_select(guest::Rdram rdram) {
  const guest::Field<int8_t> counter = menu_frame_counter(rdram);
  switch (menu_substate(rdram)) {
    case 0:
      menu_substate(rdram) = 1;
      break;
    case 1:
      guest::call(rdram, kWindowsSelectGroup, kMenuWindowGroup);
      counter = 1;
      menu_substate(rdram) = 2;
      break;
    case 2:
      if (counter >= 0) {
        counter = static_cast<int8_t>(counter - 1);
        if (counter != 0)
          break;
        counter = -1;
        guest::call<int32_t>(rdram, kCreateSecondHeap);
        guest::call(rdram, kLoadOverlaySegment, kFileMenuDescriptor);
        guest::call(rdram, kFilemenuInit, kFileMenuFileSelect);
      }
      // The menu switches to the exit mode itself.
      guest::call(rdram, kFilemenuStep);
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
  menu_substate(rdram) = menu_fade_level(rdram) > 0 ? 0 : 1;
  set_overlay(rdram);
  menu_frame_counter(rdram) = 1;
  game_flags(rdram) &= ~kFlagContactFreeze;
}
GUEST_FUNCTION(guest::kMainSection, 0x800355D4, state_init_exit_language_select)

void state_init_exit_file_select(guest::Rdram rdram) {
  menu_substate(rdram) = 0;
  menu_fade_level(rdram) = 0;
  menu_frame_counter(rdram) = 0;
  if (file_chosen(rdram)) {
    guest::call(rdram, kChooseMapTransition, 8);
    game_flags(rdram) &= ~kFlagWindowsLate;
    guest::call(rdram, kMusicSetSong, 0, -1, 0, 1000, 8);
  } else {
    guest::call(rdram, kChooseMapTransition, 7);
  }
  game_flags(rdram) &= ~kFlagContactFreeze;
}
GUEST_FUNCTION(guest::kMainSection, 0x80035660, state_init_exit_file_select)

// The menu is covered (lowering a level first if one is left), the field restored
// behind the full cover, then uncovered.
void state_step_exit_language_select(guest::Rdram rdram) {
  const guest::Field<int8_t> counter = menu_frame_counter(rdram);
  switch (menu_substate(rdram)) {
    case 0:
      if (menu_fade_level(rdram) != 0)
        fade(rdram, -kFadeStep);
      else
        menu_substate(rdram) = 1;
      break;
    case 1:
      if (menu_fade_level(rdram) != 255)
        fade(rdram, kFadeStep);
      else
        menu_substate(rdram) = 2;
      break;
    case 2:
      if (counter == 3)
        game_flags(rdram) |= kFlagDrawNothing;
      if (counter < 0)
        break;
      counter = static_cast<int8_t>(counter - 1);
      if (counter == 0)
        restore_field(rdram, FieldMenu::Language, menu_frame_counter);
      guest::call(rdram, kWindowsSelectGroup, 0);
      menu_substate(rdram) = 3;
      step_field(rdram);
      fade(rdram, -kFadeStep);
      break;
    case 3:
      step_field(rdram);
      if (menu_fade_level(rdram) != 0)
        fade(rdram, -kFadeStep);
      else
        menu_substate(rdram) = 4;
      break;
    case 4:
      guest::call(rdram, kSetTimeFreezeMode, 0);
      step_field(rdram);
      guest::call(rdram, kPlayerEndInputLock);
      guest::call(rdram, kSwitchGameMode, kFieldMode);
      // After the switch: whatever the field's init set for the front overlay goes.
      guest::call(rdram, kScreenOverlaySetFront, 255, -1.0f);
      break;
    default:
      break;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80035704, state_step_exit_language_select)

void state_step_exit_file_select(guest::Rdram rdram) {
  const bool chosen = file_chosen(rdram);
  const guest::Field<int8_t> counter = menu_frame_counter(rdram);
  switch (menu_substate(rdram)) {
    case 0:
      if (!file_menu_windows_busy(rdram))
        menu_substate(rdram) = 1;
      break;
    case 1:
      if (!chosen || (guest::call<uint32_t>(rdram, kUpdateExitMapScreenOverlay, menu_fade_level.address) & 0xFFFF) != 0)
        menu_substate(rdram) = 2;
      break;
    case 2:
    case 3:
      if (menu_substate(rdram) == 2) {
        guest::call(rdram, kFilemenuCleanup);
        guest::call(rdram, kWindowsSelectGroup, 0);
        menu_substate(rdram) = 3;
      }
      guest::call(rdram, kSetTimeFreezeMode, 0);
      if (chosen) {
        counter = 10;
        menu_substate(rdram) = 4;
      } else {
        guest::call(rdram, kSwitchGameMode, kTitleScreenMode);
        game_flags(rdram) &= ~kFlagWindowsLate;
      }
      break;
    case 4:
      if (counter > 0) {
        counter = static_cast<int8_t>(counter - 1);
      } else {
        guest::call(rdram, kStageFxSetTargetA, 2.0f);
        counter = 10;
        menu_substate(rdram) = 5;
      }
      break;
    case 5:
      if (counter > 0)
        counter = static_cast<int8_t>(counter - 1);
      else
        menu_substate(rdram) = 6;
      break;
    case 6:
      guest::call(rdram, kSwitchGameMode, kLoadFieldFromFileMode);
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
