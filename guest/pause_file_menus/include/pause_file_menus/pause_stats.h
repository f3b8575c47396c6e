#pragma once

// The stats page (page 1): one window with the player's level, HP, FP and BP, the two
// equipment levels, the star-power gauge, the counters and the play time, and a grid
// cursor over its entries whose help texts the help box shows.

#include "data/pause_file_menus.h"
#include "guest/data.h"
#include "pause_file_menus/pause_menu.h"

namespace game {

// A cursor entry of the page: where the cursor stands in the window and its help text.
struct PauseStatsEntry : guest::Record<PauseStatsEntry, 12> {
  using Record::Record;
  GUEST_FIELD(int32_t, x, 0x00);
  GUEST_FIELD(int32_t, y, 0x04);
  GUEST_FIELD(int32_t, help_text, 0x08);  // a menu text number
};

// Overlay data.
inline constexpr int32_t kPauseStatsHuds = 12;
GUEST_DATA(guest::kNoSection, 0x8024F330, pause_stats_hud_scripts, guest::GlobalArray<uint32_t, 12>)
GUEST_DATA(guest::kNoSection, 0x8024F360, pause_stats_boots_scripts, guest::GlobalArray<uint32_t, 4>)   // by level index
GUEST_DATA(guest::kNoSection, 0x8024F370, pause_stats_hammer_scripts, guest::GlobalArray<uint32_t, 4>)  // by level index
GUEST_DATA(guest::kNoSection, 0x8024F380, pause_stats_boots_texts, guest::GlobalArray<int32_t, 4>)
GUEST_DATA(guest::kNoSection, 0x8024F390, pause_stats_hammer_texts, guest::GlobalArray<int32_t, 4>)
inline constexpr guest::GlobalRecordArray<PauseStatsEntry, 11> pause_stats_entries{0x8024F3B0};
GUEST_DATA(guest::kNoSection, 0x8024F434, pause_stats_piece_scripts, guest::GlobalArray<uint32_t, 7>)  // a filled piece, by bar
GUEST_DATA(guest::kNoSection, 0x8024F450, pause_stats_star_scripts, guest::GlobalArray<uint32_t, 7>)   // a filled bar's end
GUEST_DATA(guest::kNoSection, 0x8024F46C, pause_stats_piece_x, guest::GlobalArray<int32_t, 7>)
GUEST_DATA(kPauseMenuSection, 0x8024F488, kPauseStatsWindows, guest::addr_t)  // one descriptor
GUEST_DATA(kPauseMenuSection, 0x8026FB30, kPauseStatsBoxStyle, guest::addr_t)
// The empty gauge's piece and bar end, from the base code's data.

// The page's state.
GUEST_DATA(guest::kNoSection, 0x80270150, pause_stats_hud, guest::GlobalArray<int32_t, 12>)

inline constexpr int32_t kPauseStatsWindow = 31;
// Help texts that depend on the player's progress.
inline constexpr int32_t kPauseTextHammer = 40, kPauseTextBoots = 37, kPauseTextBySaveFlag = 47;
inline constexpr int32_t kPlayTimeMax = 21599999;  // 99:59:59 at 60 frames a second

void pause_stats_init(guest::Rdram rdram, MenuPageDesc page);
void pause_grid_handle_input(guest::Rdram rdram, MenuPageDesc page);
void pause_grid_cleanup(guest::Rdram rdram, MenuPageDesc page);
void pause_stats_draw_contents(guest::Rdram rdram, MenuPageDesc page, int32_t x, int32_t y, int32_t width,
                               int32_t height, int32_t opacity, int32_t darkening);

}  // namespace game
