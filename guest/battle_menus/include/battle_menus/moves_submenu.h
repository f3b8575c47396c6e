#pragma once

// The battle's moves submenu: the scrolling list from which the player or the partner
// picks a move, an ability or a special power. The menu states fill the entry tables and
// open it, update it once a frame and act on its result (0 busy, -1 a disabled entry's
// message shows, 255 cancelled, else the chosen entry + 1); they conceal, dim, reactivate,
// reshow and free it with the control functions. Its five windows draw through the
// callbacks below.

#include "battle_core/battle_menu_states.h"
#include "guest/global.h"

namespace game {

inline constexpr int32_t kMovesEntries = 24;
inline constexpr int32_t kMovesVisibleRows = 6;

// The entry tables, by entry index (the cost kind by row).
inline constexpr guest::GlobalArray<uint32_t, kMovesEntries> moves_entry_icon_script{0x802AD260};
inline constexpr guest::GlobalArray<int32_t, kMovesEntries> moves_entry_name_msg{0x802AD2C0};  // negative: none
inline constexpr guest::GlobalArray<int32_t, kMovesEntries> moves_entry_cost{0x802AD320};
inline constexpr guest::GlobalArray<int32_t, kMovesEntries> moves_entry_cost_discount{0x802AD380};
inline constexpr guest::GlobalArray<int32_t, kMovesEntries> moves_row_cost_kind{0x802AD3E0};
inline constexpr guest::GlobalArray<int32_t, kMovesEntries> moves_entry_sort_key{0x802AD440};
inline constexpr guest::GlobalArray<int32_t, kMovesEntries> moves_entry_move_index{0x802AD4B0};
inline constexpr guest::GlobalArray<int32_t, kMovesEntries> moves_entry_enabled{0x802AD510};  // 1: may be chosen
inline constexpr guest::GlobalArray<int32_t, kMovesEntries> moves_entry_desc_msg{0x802AD570};
inline constexpr guest::GlobalArray<int8_t, kMovesEntries> moves_entry_sort_group{0x802AD5D0};
inline constexpr guest::GlobalArray<int8_t, kMovesEntries> moves_entry_error_flag{0x802AD5E8};
inline constexpr guest::Global<int32_t> moves_menu_style{0x802AD4A0};  // 0 standard, 1 special
inline constexpr guest::Global<int32_t> moves_menu_count{0x802AD4A4};
inline constexpr guest::Global<int32_t> moves_menu_initial_row{0x802AD4A8};
inline constexpr guest::Global<int32_t> moves_menu_result_row{0x802AD600};

// The submenu's state.
inline constexpr guest::Global<int8_t> moves_menu_state{0x802AD108};
inline constexpr guest::Global<int8_t> moves_menu_row{0x802AD109};
inline constexpr guest::Global<int8_t> moves_menu_prev_row{0x802AD10A};
inline constexpr guest::Global<int8_t> moves_menu_error_timer{0x802AD10B};
inline constexpr guest::Global<int8_t> moves_menu_first_row{0x802AD10C};
inline constexpr guest::Global<int8_t> moves_menu_end_row{0x802AD10D};
inline constexpr guest::Global<int8_t> moves_menu_visible_rows{0x802AD10E};
inline constexpr guest::Global<int8_t> moves_menu_desc_shown{0x802AD10F};
inline constexpr guest::Global<int16_t> moves_menu_list_offset{0x802AD110};
inline constexpr guest::Global<int16_t> moves_menu_cursor_offset{0x802AD112};
inline constexpr guest::Global<int16_t> moves_menu_text_palette{0x802AD114};  // 10 normal, 13 dimmed
inline constexpr guest::Global<int16_t> moves_menu_opacity{0x802AD116};
inline constexpr guest::Global<int32_t> moves_menu_cursor_hud{0x802AD118};
inline constexpr guest::Global<int32_t> moves_menu_up_arrow_hud{0x802AD11C};
inline constexpr guest::Global<int32_t> moves_menu_down_arrow_hud{0x802AD120};
inline constexpr guest::GlobalArray<int32_t, kMovesEntries> moves_menu_icon_huds{0x802AD128};  // by row
inline constexpr guest::Global<int32_t> moves_menu_title_hud{0x802AD188};
inline constexpr guest::GlobalArray<int32_t, kMovesEntries> moves_menu_cost_huds{0x802AD190};  // by row
inline constexpr guest::Global<int16_t> moves_menu_pos_x{0x802AD1F0};
inline constexpr guest::Global<int16_t> moves_menu_pos_y{0x802AD1F2};
inline constexpr guest::GlobalArray<int32_t, kMovesEntries> moves_menu_order{0x802AD1F8};  // entry by row
inline constexpr guest::Global<int32_t> moves_menu_error_kind{0x802AD258};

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
