#pragma once

// Page 0 of the pause menu, the tab bar: six tab windows (25 to 30), one per page, each
// with its icon; the selected tab keeps its window undimmed and shows its page's content
// window, which flips in and out as the selection moves. The window updates the menu
// lends to the window system are here too.

#include "data/pause_file_menus.h"
#include "guest/data.h"
#include "pause_file_menus/pause_menu.h"

namespace game {

inline constexpr int32_t kPauseTabs = 6;
inline constexpr int32_t kPauseFirstTabWindow = 25;
inline constexpr int32_t kPauseTabWindowCount = 7;  // the set-up table's windows

// Overlay data.
GUEST_DATA(guest::kNoSection, 0x8024F1B0, pause_tab_icon_scripts, guest::GlobalArray<uint32_t, 6>)
GUEST_DATA(guest::kNoSection, 0x8024F1D0, pause_tab_pages, guest::GlobalArray<uint8_t, 6>)
GUEST_DATA(guest::kNoSection, 0x8024F1D8, pause_tab_windows, guest::GlobalArray<uint8_t, 6>)
GUEST_DATA(guest::kNoSection, 0x8024F1E0, pause_tab_content_windows, guest::GlobalArray<uint8_t, 6>)
GUEST_DATA(kPauseMenuSection, 0x8024F1E8, kPauseTabWindowDescs, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8024F2E4, pause_tabs_last_tab, guest::Global<int32_t>)  // the tab whose window looks selected
GUEST_DATA(guest::kNoSection, 0x8024F2E8, pause_tab_help_texts, guest::GlobalArray<int32_t, 6>)
GUEST_DATA(guest::kNoSection, 0x8024F310, pause_tab_first_show, guest::Global<int32_t>)  // the next opening is the plain one
GUEST_DATA(guest::kNoSection, 0x8026FF80, pause_tab_icon_opacity_bases, guest::GlobalArray<double, 6>)
// The flips' tables: box flags by frame, and rotation steps by frame for each direction.
// The tables lie one after the other, each flip-in's angles holding its first six frames:
// the seventh frame's angle, on which the flip ends, is the halfword after its table, the
// next table's head (the backward flip-in's is the forward one's first angle, the forward
// one's the flip-out's first two flag bytes).
inline constexpr int32_t kPauseFlipInTableFrames = 6;
GUEST_DATA(guest::kNoSection, 0x8024EFC4, pause_flip_in_flags, guest::GlobalArray<uint8_t, 7>)
GUEST_DATA(guest::kNoSection, 0x8024EFCC, pause_flip_in_prev_angles, guest::GlobalArray<int16_t, 6>)
GUEST_DATA(guest::kNoSection, 0x8024EFD8, pause_flip_in_next_angles, guest::GlobalArray<int16_t, 6>)
GUEST_DATA(guest::kNoSection, 0x8024EFE4, pause_flip_out_flags, guest::GlobalArray<uint8_t, 5>)
GUEST_DATA(guest::kNoSection, 0x8024F000, pause_flip_out_next_angles, guest::GlobalArray<int16_t, 5>)
GUEST_DATA(guest::kNoSection, 0x8024F00C, pause_flip_out_prev_angles, guest::GlobalArray<int16_t, 5>)

// State.
GUEST_DATA(guest::kNoSection, 0x80270130, pause_tab_icon_ids, guest::GlobalArray<int32_t, 6>)
GUEST_DATA(guest::kNoSection, 0x80270148, pause_tabs_prev_tab, guest::Global<int32_t>)  // the tab before the last change
GUEST_DATA(guest::kNoSection, 0x8027014C, pause_tabs_angle, guest::Global<int32_t>)

// The tab bar's page functions.
void pause_tabs_init(guest::Rdram rdram, MenuPageDesc page);
void pause_tabs_handle_input(guest::Rdram rdram, MenuPageDesc page);
void pause_tabs_update(guest::Rdram rdram, MenuPageDesc page);
void pause_tabs_cleanup(guest::Rdram rdram, MenuPageDesc page);

// The tab windows' draw callbacks, tab k in window 25 + k.
void pause_tabs_draw_tab_0(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t opacity, int32_t darkening);
void pause_tabs_draw_tab_1(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t opacity, int32_t darkening);
void pause_tabs_draw_tab_2(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t opacity, int32_t darkening);
void pause_tabs_draw_tab_3(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t opacity, int32_t darkening);
void pause_tabs_draw_tab_4(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t opacity, int32_t darkening);
void pause_tabs_draw_tab_5(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height,
                           int32_t opacity, int32_t darkening);

// Window updates (window, then the addresses of box flags, x, y, z, scale x and y,
// rotations about x, y and z, darkening and opacity).
void pause_update_window_dimmed(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                guest::addr_t darkening, guest::addr_t opacity);
void pause_window_tab_deselect(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                               guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                               guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                               guest::addr_t darkening, guest::addr_t opacity);
void pause_update_window_restore(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                 guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                 guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                 guest::addr_t darkening, guest::addr_t opacity);
void pause_window_flip_open_a(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                              guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                              guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                              guest::addr_t darkening, guest::addr_t opacity);
void pause_update_tab_flip_in_next(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                   guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                   guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                   guest::addr_t darkening, guest::addr_t opacity);
void pause_update_tab_flip_out_next(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                                    guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                                    guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                                    guest::addr_t darkening, guest::addr_t opacity);
void pause_window_flip_close_a(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                               guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                               guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                               guest::addr_t darkening, guest::addr_t opacity);
// The window updates only window descriptors of the overlay's data name: a fade in and
// a fade out over 16 frames, and a half-transparent dimmed look set at once.
void pause_window_fade_in(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x, guest::addr_t y,
                          guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y, guest::addr_t rotation_x,
                          guest::addr_t rotation_y, guest::addr_t rotation_z, guest::addr_t darkening,
                          guest::addr_t opacity);
void pause_window_fade_out(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                           guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                           guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                           guest::addr_t darkening, guest::addr_t opacity);
void pause_window_dim_half(guest::Rdram rdram, int32_t window, guest::addr_t box_flags, guest::addr_t x,
                           guest::addr_t y, guest::addr_t z, guest::addr_t scale_x, guest::addr_t scale_y,
                           guest::addr_t rotation_x, guest::addr_t rotation_y, guest::addr_t rotation_z,
                           guest::addr_t darkening, guest::addr_t opacity);
// Two functions of the overlay that return at once; nothing calls them.
void pause_nothing_a(guest::Rdram rdram);
void pause_nothing_b(guest::Rdram rdram);

}  // namespace game
