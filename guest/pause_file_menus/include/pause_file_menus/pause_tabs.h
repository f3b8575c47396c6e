#pragma once

// Page 0 of the pause menu, the tab bar: six tab windows (25 to 30), one per page, each
// with its icon; the selected tab keeps its window undimmed and shows its page's content
// window, which flips in and out as the selection moves. The window updates the menu
// lends to the window system are here too.

#include "pause_file_menus/pause_menu.h"

namespace game {

inline constexpr int32_t kPauseTabs = 6;
inline constexpr int32_t kPauseFirstTabWindow = 25;
inline constexpr int32_t kPauseTabWindowCount = 7;  // the set-up table's windows

// Overlay data.
inline constexpr guest::GlobalArray<uint32_t, kPauseTabs> pause_tab_icon_scripts{0x8024F1B0};
inline constexpr guest::GlobalArray<uint8_t, kPauseTabs> pause_tab_pages{0x8024F1D0};
inline constexpr guest::GlobalArray<uint8_t, kPauseTabs> pause_tab_windows{0x8024F1D8};
inline constexpr guest::GlobalArray<uint8_t, kPauseTabs> pause_tab_content_windows{0x8024F1E0};
inline constexpr guest::addr_t kPauseTabWindowDescs = 0x8024F1E8;
inline constexpr guest::Global<int32_t> pause_tabs_last_tab{0x8024F2E4};  // the tab whose window looks selected
inline constexpr guest::GlobalArray<int32_t, kPauseTabs> pause_tab_help_texts{0x8024F2E8};
inline constexpr guest::Global<int32_t> pause_tab_first_show{0x8024F310};  // the next opening is the plain one
inline constexpr guest::GlobalArray<double, kPauseTabs> pause_tab_icon_opacity_bases{0x8026FF80};
// The flips' tables: box flags by frame, and rotation steps by frame for each direction.
inline constexpr guest::GlobalArray<uint8_t, 7> pause_flip_in_flags{0x8024EFC4};
inline constexpr guest::GlobalArray<int16_t, 7> pause_flip_in_prev_angles{0x8024EFCC};
inline constexpr guest::GlobalArray<int16_t, 7> pause_flip_in_next_angles{0x8024EFD8};
inline constexpr guest::GlobalArray<uint8_t, 5> pause_flip_out_flags{0x8024EFE4};
inline constexpr guest::GlobalArray<int16_t, 5> pause_flip_out_next_angles{0x8024F000};
inline constexpr guest::GlobalArray<int16_t, 5> pause_flip_out_prev_angles{0x8024F00C};

// State.
inline constexpr guest::GlobalArray<int32_t, kPauseTabs> pause_tab_icon_ids{0x80270130};
inline constexpr guest::Global<int32_t> pause_tabs_prev_tab{0x80270148};  // the tab before the last change
inline constexpr guest::Global<int32_t> pause_tabs_angle{0x8027014C};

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
// Two functions of the overlay that return at once; nothing calls them.
void pause_nothing_a(guest::Rdram rdram);
void pause_nothing_b(guest::Rdram rdram);

}  // namespace game
