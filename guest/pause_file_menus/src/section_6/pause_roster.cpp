// The roster page: its init and clean-up, the grid cursor over the seven figures, the
// figures' animations and the selected figure's name in the title window.

#include <tuple>

#include "calls/audio_engine.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "data/pause_file_menus.h"
#include "game_data/player_stats.h"
#include "game_data/ui_windows.h"
#include "pause_file_menus/pause_roster.h"
#include "pause_grid.h"

namespace game {

namespace pause_roster {

// The move sound plays when the selected entry changes, the back sound when B leaves the page.
constexpr int32_t kSoundMove = 199, kSoundBack = 202;
constexpr int32_t kRosterWindows = 2;
// Entries that the cursor reaches by fixed places rather than through the cell table.
constexpr uint8_t kTallEntry = 2, kWideEntry = 5, kCentreEntry = 4;

// Figures count as collected in index order: with 3 bars, figures 0, 1 and 2 are collected. The
// test for zero or more lets callers pass the -1 from figure_of and get false.
bool collected(guest::Rdram rdram, int32_t figure) {
  return figure >= 0 && figure < player_stats(rdram).star_power_bars();
}
// The figure a selection shows; -1 for a cell value past the seven.
int32_t figure_of(guest::Rdram rdram, int32_t selected) {
  // Both limits are checked before the table is read, so a cell value such as 255 never becomes an
  // index.
  return selected < data::pause_roster_count(rdram) && selected < kPauseRosterFigures ? data::pause_roster_entries(rdram, selected)
                                                                                : -1;
}
// A figure's name or description, menu text 86 for one not yet collected.
int32_t text_of(guest::Rdram rdram, int32_t figure, int32_t base) {
  // Names and descriptions each form a run of consecutive message ids, so adding the figure to the
  // base picks the right one. The fallback text goes through the menu text table instead.
  return collected(rdram, figure) ? base + figure
                                  : static_cast<int32_t>(call::pause_get_menu_msg(rdram, kPauseTextNotCollected));
}

}  // namespace pause_roster

void pause_collection_init(guest::Rdram rdram, MenuPageDesc page) {
  int32_t count = 0;
  // The entries are filled one to one, so entry i is figure i and the count ends as 7.
  // pause_roster_update relies on this, as it compares the selection with the figure index
  // directly.
  for (int32_t i = 0; i < kPauseRosterFigures; ++i)
    data::pause_roster_entries(rdram, count++) = i;
  data::pause_roster_count(rdram) = count;
  // Sprites are stored by figure index and start in their idle animation. pause_roster_cleanup
  // releases the same seven, so each init needs one clean-up.
  for (int32_t i = 0; i < kPauseRosterFigures; ++i) {
    const PauseSpriteAnims anims = pause_roster_anims(rdram, i);
    data::pause_roster_sprites(rdram, i) = call::npc_sprite_instantiate(rdram, anims.idle(), anims.address());
  }
  // The page's address goes into both window descriptors before the table is set up; it is how the
  // draw functions receive their page argument.
  for (int32_t i = 0; i < pause_roster::kRosterWindows; ++i)
    WindowSetupDesc(rdram, data::kPauseRosterWindows + WindowSetupDesc::kSize * static_cast<uint32_t>(i)).draw_arg() =
        page.address();
  call::windows_setup_from_table(rdram, data::kPauseRosterWindows, pause_roster::kRosterWindows);
  page.enabled() = 1;
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024D360, pause_collection_init)

void pause_roster_handle_input(guest::Rdram rdram, MenuPageDesc page) {
  using pause_grid::step_over;
  using namespace pause_roster;
  // Movement reads the repeating buttons, so holding the stick keeps the cursor moving, while B
  // below reads new presses.
  const uint32_t held = data::pause_repeat_buttons(rdram);
  const uint8_t old = page.selected();
  int32_t col = page.col(), row = page.row();
  // Left and right are handled before up and down, so on a diagonal the vertical step starts from
  // the new column.
  if ((held & kMenuStickLeft) != 0)
    col = step_over(rdram, page, col, row, -1, 0, old);
  if ((held & kMenuStickRight) != 0)
    col = step_over(rdram, page, col, row, 1, 0, old);
  for (const auto& [bit, dr, fixed_row] : {std::tuple{kMenuStickUp, -1, 0}, std::tuple{kMenuStickDown, 1, 1}}) {
    if ((held & bit) == 0)
      continue;
    // From the tall and the wide entry, up and down go to a fixed column, whichever cell of the
    // entry the cursor was in: column 3 or column 1, at row 0 for up and row 1 for down. The
    // choice rests on the entry held at the start of the call, not on a sideways step just made.
    if (old == kTallEntry) {
      col = 3;
      row = fixed_row;
    } else if (old == kWideEntry) {
      col = 1;
      row = fixed_row;
    } else {
      row = step_over(rdram, page, col, row, 0, dr, old);
    }
  }
  page.selected() = pause_grid::cell(rdram, page, col, row);
  // The centre entry is brought back to cell (1, 1), so the next move starts from the same place
  // however the cursor got there. The selection is already stored and does not change.
  if (page.selected() == kCentreEntry) {
    col = 1;
    row = 1;
  }
  page.col() = static_cast<int8_t>(col);
  page.row() = static_cast<int8_t>(row);
  // Entries are compared rather than cells, so a step that ends in the same entry makes no sound.
  if (page.selected() != old)
    call::sound_start(rdram, kSoundMove);

  // Leaving returns before the help text is written, so the help message and icon keep their
  // previous values on this call.
  if ((data::pause_pressed_buttons(rdram) & kMenuButtonB) != 0) {
    data::pause_page_index(rdram) = kPauseTabBar;
    call::sound_start(rdram, kSoundBack);
    return;
  }
  data::pause_help_icon(rdram) = 0;
  data::pause_help_msg(rdram) =
      static_cast<uint32_t>(text_of(rdram, figure_of(rdram, page.selected()), kPauseRosterDescriptions));
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024D44C, pause_roster_handle_input)

void pause_roster_update(guest::Rdram rdram, MenuPageDesc page) {
  const bool shown = data::pause_page_index(rdram) == kPauseCollectionPage;
  for (int32_t i = 0; i < data::pause_roster_count(rdram) && i < kPauseRosterFigures; ++i) {
    const PauseSpriteAnims anims = pause_roster_anims(rdram, i);
    // An uncollected figure stays idle even under the cursor, and all figures are idle while
    // another page is open.
    const bool chosen = shown && pause_roster::collected(rdram, i) && page.selected() == i;
    call::npc_sprite_animate(rdram, static_cast<uint32_t>(data::pause_roster_sprites(rdram, i)),
                             chosen ? anims.selected() : anims.idle(), 1.0f);
  }
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024D800, pause_roster_update)

void pause_roster_draw_title(guest::Rdram rdram, MenuPageDesc page, int32_t x, int32_t y, int32_t width, int32_t,
                             int32_t, int32_t) {
  // The title window stays blank unless the roster is the current page.
  if (data::pause_page_index(rdram) != kPauseCollectionPage)
    return;
  const int32_t text = pause_roster::text_of(rdram, pause_roster::figure_of(rdram, page.selected()), kPauseRosterNames);
  const int32_t w = call::msg_measure_width(rdram, text, 0);
  // Half the spare width goes to the left of the name: in a window 100 wide, a name of 60 starts
  // 20 pixels in.
  call::msg_draw_immediate(rdram, text, x + ((width - w) >> 1), y + 1, 255, 0, 0);
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024D294, pause_roster_draw_title)

void pause_roster_cleanup(guest::Rdram rdram, MenuPageDesc) {
  // The loop runs over all seven sprites, not over the stored count, to match what init created.
  for (int32_t i = 0; i < kPauseRosterFigures; ++i)
    call::npc_sprite_release(rdram, data::pause_roster_sprites(rdram, i));
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024D8D8, pause_roster_cleanup)

}  // namespace game
