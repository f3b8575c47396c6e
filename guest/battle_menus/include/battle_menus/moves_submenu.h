#pragma once

// The battle's moves submenu: the scrolling list from which the player or the partner
// picks a move, an ability or a special power. The menu states fill the entry tables and
// open it, update it once a frame and act on its result (0 busy, -1 a disabled entry's
// message shows, 255 cancelled, else the chosen entry + 1); they conceal, dim, reactivate,
// reshow and free it with the control functions. Its five windows draw through the
// callbacks below.

#include "battle_core/battle_menu_states.h"
#include "data/battle_menus.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

inline constexpr int32_t kMovesEntries = 24;
inline constexpr int32_t kMovesVisibleRows = 6;

// The entry tables, by entry index (the cost kind by row).
GUEST_DATA(guest::kNoSection, 0x802AD260, moves_entry_icon_script, guest::GlobalArray<uint32_t, 24>)
GUEST_DATA(guest::kNoSection, 0x802AD2C0, moves_entry_name_msg, guest::GlobalArray<int32_t, 24>)  // negative: none
GUEST_DATA(guest::kNoSection, 0x802AD320, moves_entry_cost, guest::GlobalArray<int32_t, 24>)
GUEST_DATA(guest::kNoSection, 0x802AD380, moves_entry_cost_discount, guest::GlobalArray<int32_t, 24>)
GUEST_DATA(guest::kNoSection, 0x802AD3E0, moves_row_cost_kind, guest::GlobalArray<int32_t, 24>)
GUEST_DATA(guest::kNoSection, 0x802AD440, moves_entry_sort_key, guest::GlobalArray<int32_t, 24>)
GUEST_DATA(guest::kNoSection, 0x802AD4B0, moves_entry_move_index, guest::GlobalArray<int32_t, 24>)
GUEST_DATA(guest::kNoSection, 0x802AD510, moves_entry_enabled, guest::GlobalArray<int32_t, 24>)  // 1: may be chosen
GUEST_DATA(guest::kNoSection, 0x802AD570, moves_entry_desc_msg, guest::GlobalArray<int32_t, 24>)
GUEST_DATA(guest::kNoSection, 0x802AD5D0, moves_entry_sort_group, guest::GlobalArray<int8_t, 24>)
GUEST_DATA(guest::kNoSection, 0x802AD5E8, moves_entry_error_flag, guest::GlobalArray<int8_t, 24>)
GUEST_DATA(guest::kNoSection, 0x802AD4A0, moves_menu_style, guest::Global<int32_t>)  // 0 standard, 1 special
GUEST_DATA(guest::kNoSection, 0x802AD4A4, moves_menu_count, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD4A8, moves_menu_initial_row, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD600, moves_menu_result_row, guest::Global<int32_t>)

// The submenu's state.
GUEST_DATA(guest::kNoSection, 0x802AD108, moves_menu_state, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD109, moves_menu_row, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD10A, moves_menu_prev_row, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD10B, moves_menu_error_timer, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD10C, moves_menu_first_row, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD10D, moves_menu_end_row, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD10E, moves_menu_visible_rows, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD10F, moves_menu_desc_shown, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD110, moves_menu_list_offset, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x802AD112, moves_menu_cursor_offset, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x802AD114, moves_menu_text_palette, guest::Global<int16_t>)  // 10 normal, 13 dimmed
GUEST_DATA(guest::kNoSection, 0x802AD116, moves_menu_opacity, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x802AD118, moves_menu_cursor_hud, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD11C, moves_menu_up_arrow_hud, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD120, moves_menu_down_arrow_hud, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD128, moves_menu_icon_huds, guest::GlobalArray<int32_t, 24>)  // by row
GUEST_DATA(guest::kNoSection, 0x802AD188, moves_menu_title_hud, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD190, moves_menu_cost_huds, guest::GlobalArray<int32_t, 24>)  // by row
GUEST_DATA(guest::kNoSection, 0x802AD1F0, moves_menu_pos_x, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x802AD1F2, moves_menu_pos_y, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x802AD1F8, moves_menu_order, guest::GlobalArray<int32_t, 24>)  // entry by row
GUEST_DATA(guest::kNoSection, 0x802AD258, moves_menu_error_kind, guest::Global<int32_t>)

inline constexpr int8_t kMovesBuild = 0, kMovesInput = 1, kMovesChosen = -1, kMovesCancelled = -2,
                        kMovesConceal = 10, kMovesConcealed = 11, kMovesReshow = 20, kMovesDim = 30,
                        kMovesRefused = 40, kMovesMessageOpen = 41, kMovesMessage = 42;
// The submenu's results besides a chosen entry + 1.
inline constexpr int32_t kMenuBusy = 0, kMenuMessageShown = -1, kMenuCancelled = 255;
// Its windows.
inline constexpr int32_t kMovesListWindow = 1, kMovesDescWindow = 8, kMovesMessageWindow = 9;

void btl_submenu_moves_open(guest::Rdram rdram);
int32_t btl_submenu_moves_update(guest::Rdram rdram);
void btl_submenu_moves_conceal(guest::Rdram rdram);
void btl_submenu_moves_free(guest::Rdram rdram);
void btl_submenu_moves_reactivate(guest::Rdram rdram);
void btl_submenu_moves_reshow(guest::Rdram rdram);
void btl_submenu_moves_dim(guest::Rdram rdram);
// The windows' draw callbacks: the draw argument and the window's place on screen.
void btl_menu_moves_draw_content(guest::Rdram rdram, guest::addr_t arg, int32_t x, int32_t y);
void btl_menu_moves_draw_header(guest::Rdram rdram, guest::addr_t arg, int32_t x, int32_t y);
void btl_menu_moves_draw_title(guest::Rdram rdram, guest::addr_t arg, int32_t x, int32_t y);
void btl_menu_moves_show_desc(guest::Rdram rdram, guest::addr_t arg, int32_t x, int32_t y);
void btl_menu_moves_draw_error(guest::Rdram rdram, guest::addr_t arg, int32_t x, int32_t y);

}  // namespace game
