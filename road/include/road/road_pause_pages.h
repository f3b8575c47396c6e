#pragma once

// The pause menu's pages on the road's cartridge: the records of the six pages behind the
// tabs, each naming the page functions and window draws the game's records name, and the
// data those functions read: HUD scripts that show the menu's square icon, the labels
// each one plain image of one colour, the pages' boxes in flat colours of their own but
// the partner page's and the collection's, which frame what their pages draw inside;
// the partner page with the road's partner (road_partner.h) in its first slot, drawn from
// its sprite on the carousel, its name and its moves from the partner and move tables,
// its portrait read from the asset archive, and its windows laid out below; the
// collection's seven figures drawn from the talker's sprite in a row on its backdrop;
// the menu's texts of the partner page's heading and of the collection's figures not yet
// collected. And what the room's main script gives the player so that the badge and item
// pages have entries: the road's badge, key item and item.

#include <cstdint>
#include <vector>

#include "guest/testing/cartridge_writer.h"
#include "guest/testing/message_table_writer.h"
#include "guest/testing/room_writer.h"
#include "pause_file_menus/pause_partners.h"
#include "pause_file_menus/pause_roster.h"
#include "recomp/guest_memory.h"
#include "road/road_file_menu.h"
#include "road/road_messages.h"
#include "road/road_partner.h"

namespace guest::testing::road {

// The pages' box colours, 16-bit RGBA texels, so that the 16-bit frame holds them exactly.
inline constexpr uint16_t kPauseStatsBoxTexel = 0x5EE1;   // green
inline constexpr uint16_t kPauseListBoxTexel = 0xCB01;    // brown: the lists' boxes, the partner page's frame
inline constexpr uint16_t kPauseKindBoxTexel = 0x9CE7;    // grey: the list kinds' boxes
inline constexpr uint16_t kPauseRosterBoxTexel = 0x3A3F;  // blue: the collection's frame
inline constexpr uint16_t kPauseMapBoxTexel = 0xF6A1;     // sand

// The partner page's portrait: one colour, a 16-bit RGBA texel's.
inline constexpr uint16_t kPausePortraitTexel = 0xA01F;  // purple
// The partner page's move list's box, the labels' image and the collection's backdrop.
inline constexpr uint16_t kPauseMoveBoxTexel = 0xC631;         // light grey
inline constexpr uint16_t kPauseLabelTexel = 0xAEFF;           // sky blue
inline constexpr uint16_t kPauseRosterBackdropTexel = 0x9EE7;  // pale green
// The box the partner page's heading, the collection's title and the menu's help box draw
// their texts on.
inline constexpr uint16_t kPauseTextBoxTexel = 0xEF7F;  // lavender white

// The partner page's windows: the carousel's (window 34) on the screen, and inside it,
// placed from its corner, the name's over the label the carousel draws below its figure
// (label 8 at (18, 158) on the screen), the move list's over the portraits (its height
// the page's own, 13 pixels a move and 30), and the heading's and its icon's at the top.
inline constexpr ScreenBox kPausePartnerBox{16, 40, 288, 140};
inline constexpr ScreenBox kPausePartnerNameBox{2, 118, 128, 16};
inline constexpr ScreenBox kPausePartnerMovesBox{130, 24, 150, 56};
inline constexpr ScreenBox kPausePartnerHeadingBox{4, 2, 96, 16}, kPausePartnerIconBox{96, 0, 32, 32};
// The collection's windows: its main window (39) on the screen, and its title's inside
// it; the seven figures' places in the window, from where the page puts the first, in a
// row: figure e's feet at (22 + 18 + 35 e, 77 + 40) from the window's corner.
inline constexpr ScreenBox kPauseRosterBox{16, 40, 288, 140};
inline constexpr ScreenBox kPauseRosterTitleBox{150, 2, 120, 16};
inline constexpr int32_t pause_roster_place_x(int32_t figure) { return 18 + 35 * figure; }
inline constexpr int32_t kPauseRosterPlaceY = 40;

// The pause menu's texts the pages draw, each at its place in the menu's table of texts
// and its id among the menus' texts: the partner page's heading (drawn in font 1), and
// what the collection shows, as its title (in font 0) and in the help box, for a figure
// not yet collected, every one on a new game.
struct PausePageText {
  int32_t menu_text;
  int32_t id;
  const char* text;
};
inline constexpr PausePageText kPausePartnerHeading{game::kPauseTextPartnerHeading, message_id(kBattleMenuTexts, 0x60),
                                                    "Party"};
inline constexpr PausePageText kPauseNotCollected{game::kPauseTextNotCollected, message_id(kBattleMenuTexts, 0x61),
                                                  "Not found"};

// The tabs that show (their pages' inits enable them): every one, the partner page's too
// once the partner has joined. The menu lays the shown tabs out from the right, so that
// tab k's box stands in slot pause_tab_slot(k) of the six, pause_tab_centre_x
// (road_pause_menu.h) giving its centre.
inline constexpr bool kPauseTabShown[6] = {true, true, true, true, true, true};
inline constexpr int32_t pause_tab_slot(int32_t k) {
  int32_t slot = 6;
  for (int32_t t = 5; t >= k; --t)
    slot -= kPauseTabShown[t] ? 1 : 0;
  return slot;
}

// The cells of the stats page's and the collection's cursor grids, one row each: the
// cursor starts on the first and the stick moves it to the next.
inline constexpr uint8_t kPauseStatsCells[] = {0, 1, 2};
inline constexpr uint8_t kPauseRosterCells[] = {0, 1, 3};

// Lays the pages out in the overlay's image in `rdram` (the pause menu's scratch image):
// the page records at `page_records` (seven, 0x20 apart, page 0 the tab bar's), every
// HUD element's script `icon_script`.
void put_pause_pages(Rdram rdram, addr_t page_records, addr_t icon_script);

// The main script's commands that give the player the road's badge, key item and item.
std::vector<ScriptCommand> pause_page_gifts();
// The partner page's portrait asset, in the asset archive.
ArchiveAsset pause_partner_portrait();
// The pages' texts of the menu's table.
std::vector<MessageText> pause_page_texts();

}  // namespace guest::testing::road
