#pragma once

// The pause menu's pages on the road's cartridge: the records of the six pages behind the
// tabs, each naming the page functions and window draws the game's records name, and the
// data those functions read (HUD scripts that show the menu's square icon, the collection's figures drawn
// from the talker's sprite, render-state and label lists that end at once, and the
// pages' boxes in flat colours of their own, the partner page's carousel drawn from the
// talker's sprite and its portrait read from the asset archive, the road's partner
// (road_partner.h) in its first slot); and what the room's main script gives the player
// so that the badge and item pages have entries: the road's badge, key item and item.

#include <cstdint>
#include <vector>

#include "guest/testing/cartridge_writer.h"
#include "guest/testing/room_writer.h"
#include "recomp/guest_memory.h"
#include "road/road_partner.h"

namespace guest::testing::road {

// The pages' box colours, 16-bit RGBA texels, so that the 16-bit frame holds them exactly.
inline constexpr uint16_t kPauseStatsBoxTexel = 0x5EE1;   // green
inline constexpr uint16_t kPauseListBoxTexel = 0xCB01;    // brown: the badge and item lists' boxes
inline constexpr uint16_t kPauseKindBoxTexel = 0x9CE7;    // grey: the list kinds' boxes
inline constexpr uint16_t kPauseRosterBoxTexel = 0x3A3F;  // blue
inline constexpr uint16_t kPauseMapBoxTexel = 0xF6A1;     // sand

// The partner page's portrait: one colour, a 16-bit RGBA texel's.
inline constexpr uint16_t kPausePortraitTexel = 0xA01F;  // purple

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

}  // namespace guest::testing::road
