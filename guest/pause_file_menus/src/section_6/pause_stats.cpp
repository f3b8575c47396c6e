// The stats page: its grid cursor over the entries with each entry's help text, its init
// and clean-up, and the window that shows the player's numbers.

#include <algorithm>

#include "calls/audio_engine.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "calls/script_interpreter.h"
#include "data/pause_file_menus.h"
#include "game_data/player_stats.h"
#include "game_data/script_instance.h"
#include "game_data/ui_windows.h"
#include "pause_file_menus/pause_stats.h"
#include "pause_grid.h"

namespace game {

namespace pause_stats {

// Moving to another entry plays the first, leaving the page with B the second.
constexpr int32_t kSoundMove = 199, kSoundBack = 202;
constexpr uint32_t kHudFlagMenu = 0x80;
constexpr int32_t kSaveHelpFlagWord = -129999899;  // save flag 101

// Levels start at -1 for no equipment, so adding 1 gives an index from 0 to 3: level -1 becomes 0
// and level 2 becomes 3.
int32_t level_index(int8_t level) { return std::clamp(level + 1, 0, 3); }

// The help text's offset for the entries whose text follows the player's progress.
int32_t help_offset(guest::Rdram rdram, int32_t text) {
  // The returned offset is added to the entry's text number, so the variants of a text must follow
  // one another in the menu text table.
  const PlayerStatsRecord stats = player_stats(rdram);
  switch (text) {
    case kPauseTextHammer:
      return level_index(stats.hammer_level());
    case kPauseTextBoots: {
      // Boots have one text fewer than hammers: indices 0 and 1 share offset 0, index 2 gives 1
      // and index 3 gives 2.
      const int32_t e = level_index(stats.boots_level());
      return e >= 2 ? e - 1 : 0;
    }
    case kPauseTextBySaveFlag:
      return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), kSaveHelpFlagWord) != 0 ? 1 : 0;
    default:
      return 0;
  }
}

}  // namespace pause_stats

void pause_stats_init(guest::Rdram rdram, MenuPageDesc page) {
  // The order of the script table matters, because the drawing code picks these elements by fixed
  // index, such as 10 for the gauge pieces.
  for (int32_t i = 0; i < kPauseStatsHuds; ++i) {
    data::pause_stats_hud(rdram, i) = call::hud_element_alloc(rdram, data::pause_stats_hud_scripts(rdram, i));
    call::hud_element_add_flags(rdram, data::pause_stats_hud(rdram, i), pause_stats::kHudFlagMenu);
  }
  // The page address must be in the descriptor before the setup call, since the window's draw
  // function gets its page from there.
  WindowSetupDesc(rdram, data::kPauseStatsWindows).draw_arg() = page.address();
  call::windows_setup_from_table(rdram, data::kPauseStatsWindows, 1);
  page.enabled() = 1;
}
GUEST_FUNCTION(kPauseMenuSection, 0x80246AC8, pause_stats_init)

void pause_grid_handle_input(guest::Rdram rdram, MenuPageDesc page) {
  using pause_grid::step_over;
  // Each direction is tested by itself and works on the result of the one before, so a diagonal
  // first changes the column and then the row in that column.
  const uint32_t repeat = data::pause_repeat_buttons(rdram);
  const uint8_t old = page.selected();
  int32_t col = page.col(), row = page.row();
  if ((repeat & kMenuStickLeft) != 0)
    col = step_over(rdram, page, col, row, -1, 0, old);
  if ((repeat & kMenuStickRight) != 0)
    col = step_over(rdram, page, col, row, 1, 0, old);
  if ((repeat & kMenuStickUp) != 0)
    row = step_over(rdram, page, col, row, 0, -1, old);
  if ((repeat & kMenuStickDown) != 0)
    row = step_over(rdram, page, col, row, 0, 1, old);
  page.col() = static_cast<int8_t>(col);
  page.row() = static_cast<int8_t>(row);
  // The selection is read again from the cell reached, as several cells can hold the same entry;
  // moving between those plays no sound.
  page.selected() = pause_grid::cell(rdram, page, col, row);
  if (page.selected() != old)
    call::sound_start(rdram, pause_stats::kSoundMove);

  // With hammer level 1, for instance, help_offset returns 2 and the message is the second after
  // the entry's base text.
  const int32_t text = pause_stats_entries(rdram, page.selected()).help_text();
  data::pause_help_msg(rdram) = call::pause_get_menu_msg(rdram, text + pause_stats::help_offset(rdram, text));
  data::pause_help_icon(rdram) = 0;
  // B is tested after the help text is set, so a move made on the same call still takes effect
  // before the page hands over to the tab bar.
  if ((data::pause_pressed_buttons(rdram) & kMenuButtonB) != 0) {
    call::sound_start(rdram, pause_stats::kSoundBack);
    data::pause_page_index(rdram) = kPauseTabBar;
  }
}
GUEST_FUNCTION(kPauseMenuSection, 0x80246B74, pause_grid_handle_input)

void pause_grid_cleanup(guest::Rdram rdram, MenuPageDesc) {
  // This gives back each element that pause_stats_init allocated, so the window must not be drawn
  // afterwards until init has run again.
  for (int32_t i = 0; i < kPauseStatsHuds; ++i)
    call::hud_element_destroy(rdram, data::pause_stats_hud(rdram, i));
}
GUEST_FUNCTION(kPauseMenuSection, 0x80246F94, pause_grid_cleanup)

}  // namespace game
