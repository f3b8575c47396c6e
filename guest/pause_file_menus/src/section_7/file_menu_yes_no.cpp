// The yes/no page: the question before a delete, an overwrite, a new file or a start,
// and the action a yes carries out on the save medium, with the result page after it.

#include "calls/boot_core.h"
#include "calls/pause_file_menus.h"
#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "calls/system_library.h"
#include "data/pause_file_menus.h"
#include "file_menu_layout.h"
#include "game_data/game_save.h"
#include "game_data/game_status.h"
#include "game_data/script_instance.h"

namespace game {

namespace {

using file_menu::copy_summary;
using file_menu::open_page;
using file_menu::play;
using file_menu::queue;
using file_menu::show_result;

// Runs the yes/no page: its set-up, its cursor and what follows from the answer. The page's state
// holds the question being asked, and input ends in answer_yes or answer_no, which both switch on
// it. The slot comes from the main page's selection, except for a copy, which has its own source
// and target. A yes to anything but the start question changes the save and its summary and opens
// the result page; a no goes back to the page the question came from.
inline constexpr int32_t kSaveByte0 = -170000000;  // the argument word of save byte 0
// Stored after the save variables are cleared, so it is the value a new file starts with.
inline constexpr int32_t kNewFileSaveByte0 = -128;

void hide_yes_no_with_shade(guest::Rdram rdram) {
  queue(rdram, {kFileMenuYesNoWindow}, call::filemenu_update_hide_with_shade.address);
}

// The summary in memory is emptied along with the save, because the file panels and titles are
// drawn from it.
void delete_file(guest::Rdram rdram, int32_t slot) {
  open_page(rdram, kFileMenuInfoPage, kFileDeleted);
  show_result(rdram, kFileDeleted);
  hide_yes_no_with_shade(rdram);
  const SaveSummary summary = save_summaries(rdram, slot);
  for (int32_t i = 0; i < kFileNameLength; ++i)
    summary.name(i) = kNameBlank;
  summary.level() = 0;
  summary.play_time() = 0;
  summary.story_stage() = 0;
  call::delete_game_save(rdram, slot);
  // The panels go by this flag: at 0 they show the empty caption whatever the summary holds.
  data::save_file_present(rdram, slot) = 0;
}

// Writes the game in progress to the chosen slot, which may differ from the slot it was loaded
// from.
void save_over(guest::Rdram rdram, int32_t slot) {
  open_page(rdram, kFileMenuInfoPage, kGameSaved);
  show_result(rdram, kGameSaved);
  hide_yes_no_with_shade(rdram);
  // The summary moves before the write, because the write packs the summary's name into the save.
  // If both slots are the same, it is copied onto itself.
  copy_summary(rdram, game_status(rdram).save_slot(), slot);
  call::write_game_save(rdram, slot);
  data::save_file_present(rdram, slot) = 1;
}

// A new game in the slot the name was typed for; the summary's name is filled in before
// the write packs it into the save.
void create_file(guest::Rdram rdram, int32_t slot) {
  // Both resets come first; run later, they would undo the starting values stored below.
  call::player_data_reset(rdram);
  call::save_vars_clear(rdram);
  const GameStatusRecord status = game_status(rdram);
  // The place where a new file begins, written to the live status so that the save carries it.
  status.area() = 0;
  status.room() = 11;
  status.entry() = 0;
  call::evt_store_int(rdram, ScriptInstance(rdram, 0), kSaveByte0, kNewFileSaveByte0);
  const SaveSummary summary = save_summaries(rdram, slot);
  for (int32_t i = 0; i < kFileNameLength; ++i)
    summary.name(i) = data::filemenu_name_buffer(rdram, i);
  call::write_game_save(rdram, slot);
  data::save_file_present(rdram, slot) = 1;
  // The two name windows slide out to the left over ten frames while the main page's windows turn
  // back in.
  queue(rdram, {kFileMenuNameHeaderWindow, kFileMenuNameGridWindow}, call::filemenu_update_hide_x_minus.address);
  file_menu::main_windows_turn_in(rdram);
  hide_yes_no_with_shade(rdram);
  open_page(rdram, kFileMenuInfoPage, kFileCreated);
  show_result(rdram, kFileCreated);
}

// There is no direct copy between slots: the source is loaded into the live game state and written
// out again, so whatever was in memory is replaced.
void copy_over(guest::Rdram rdram) {
  const int32_t source = data::filemenu_copy_source(rdram), target = data::filemenu_copy_target(rdram);
  open_page(rdram, kFileMenuInfoPage, kFileCopied);
  show_result(rdram, kFileCopied);
  hide_yes_no_with_shade(rdram);
  call::load_game_save(rdram, source);
  // Must come before the write, or the target's save would be packed with the name its slot had
  // before.
  copy_summary(rdram, source, target);
  call::write_game_save(rdram, target);
  data::save_file_present(rdram, target) = 1;
}

// The settings are written only when the audio mode or the slot changed.
void start_file(guest::Rdram rdram, int32_t slot) {
  const GameStatusRecord status = game_status(rdram);
  const GlobalSettingsRecord settings = global_settings(rdram);
  // The settings hold mono and the status holds stereo, so the value is inverted: 1 gives 0 and 0
  // gives 1. This relies on stereo_output being 0 or 1.
  const uint32_t mono = 1u - status.stereo_output();
  const auto last_slot = static_cast<uint8_t>(settings.last_file_slot());
  if (settings.mono_output() != mono || last_slot != slot) {
    settings.mono_output() = mono;
    settings.last_file_slot() = slot;
    call::save_global_settings(rdram);
  }
  // The save is loaded before the mode switch, so the next mode starts with this file's data.
  call::load_game_save(rdram, slot);
  call::switch_game_mode(rdram, kGameModeLeaveFileSelect);
}

void answer_yes(guest::Rdram rdram, int8_t question) {
  // The yes/no page's own selection is the answer, so the file has to be read from the main page.
  const int32_t slot = filemenu_page(rdram, kFileMenuMainPage).selected();
  switch (question) {
    case kAskDelete:
      delete_file(rdram, slot);
      break;
    case kAskSaveOver:
      save_over(rdram, slot);
      break;
    case kAskName:
      create_file(rdram, slot);
      break;
    case kAskCopyOver:
      copy_over(rdram);
      break;
    case kAskStart:
      start_file(rdram, slot);
      break;
    default:
      break;
  }
}

void answer_no(guest::Rdram rdram, int8_t question) {
  switch (question) {
    case kAskName:
      // Back to typing; the name buffer is not touched, so the letters entered so far remain.
      data::filemenu_current_page(rdram) = kFileMenuNamePage;
      hide_yes_no_with_shade(rdram);
      break;
    case kAskStart: {
      const int32_t slot = filemenu_page(rdram, kFileMenuMainPage).selected();
      data::filemenu_current_page(rdram) = kFileMenuMainPage;
      file_menu::main_windows_turn_in(rdram);
      // The chosen file's panel flies back from the point (80, 36) to its place among the others.
      queue(rdram, {kFileMenuPanelWindow + slot}, call::filemenu_update_enter_from_point.address);
      // This question closes with the plain hide update; the other questions fade the shade out.
      call::window_queue_update_fn(rdram, kFileMenuYesNoWindow, kWindowUpdateHide);
      break;
    }
    case kAskDelete:
    case kAskSaveOver:
    case kAskCopyOver:
      data::filemenu_current_page(rdram) = kFileMenuMainPage;
      hide_yes_no_with_shade(rdram);
      break;
    default:
      break;
  }
}

}  // namespace

void filemenu_yesno_init(guest::Rdram rdram, MenuPageDesc page) {
  // The descriptors need the page's address before the table is set up, since the draw functions
  // receive it as their argument.
  for (int32_t i = 0; i < 2; ++i)
    WindowSetupDesc(rdram, data::kFileMenuYesNoWindows + static_cast<guest::addr_t>(i) * WindowSetupDesc::kSize)
        .draw_arg() = page.address();
  call::windows_setup_from_table(rdram, data::kFileMenuYesNoWindows, 2);
  page.enabled() = 1;
}

void filemenu_yesno_handle_input(guest::Rdram rdram, MenuPageDesc page) {
  const uint32_t repeat = data::filemenu_repeat_buttons(rdram);
  int32_t row = page.row();
  // The row stops at either end and does not wrap: with two rows, down on row 1 stays on row 1.
  if ((repeat & kMenuStickUp) != 0 && --row < 0)
    row = 0;
  if ((repeat & kMenuStickDown) != 0 && ++row > page.num_rows() - 1)
    row = page.num_rows() - 1;
  // Compared after the selection is set, so pushing against an end makes no sound.
  const uint8_t previous = page.selected();
  call::filemenu_set_selected(rdram, page, page.col(), row);
  if (page.selected() != previous)
    play(rdram, kFileMenuSoundYesNoMove);

  // Start answers yes to the start question, wherever the cursor is.
  if ((data::filemenu_pressed_buttons(rdram) & kMenuButtonStart) != 0 && page.page_state() == kAskStart) {
    call::filemenu_set_selected(rdram, page, 0, 0);
    // Replaces the pressed buttons with A alone, so the branch below confirms the yes just
    // selected. The buttons are read again afterwards for that reason.
    data::filemenu_pressed_buttons(rdram) = kMenuButtonA;
  }
  const uint32_t pressed = data::filemenu_pressed_buttons(rdram);
  // A is tested first and wins if A and B are pressed together.
  if ((pressed & kMenuButtonA) != 0) {
    play(rdram, kFileMenuSoundConfirm);
    if (page.selected() == 0)
      answer_yes(rdram, page.page_state());
    else
      answer_no(rdram, page.page_state());
  } else if ((pressed & kMenuButtonB) != 0) {
    play(rdram, kFileMenuSoundBack);
    // Puts the cursor on the second row, the no, so the page shows the answer B stands for.
    call::filemenu_set_selected(rdram, page, 0, 1);
    answer_no(rdram, page.page_state());
  }
}
GUEST_FUNCTION(kFileMenuSection, 0x802471EC, filemenu_yesno_handle_input)

}  // namespace game
