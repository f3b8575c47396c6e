#pragma once

// The strategies submenu: a short list (at most five entries) from which the player or the
// partner picks one strategy command. The caller fills the entry tables, the count and
// the initial row, opens it, runs its update once a frame and acts on the result: 0 busy,
// -1 a disabled entry's message shows, 255 cancelled, or the chosen row + 1.

#include <cstdint>

#include "battle_core/battle_menu_states.h"
#include "data/battle_menus.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

inline constexpr int32_t kStratsEntries = 5;
// The list's title, and the descriptions the menus give its entries: the change of
// members, the end of the turn and running away.
inline constexpr uint32_t kStratsTitleMessage = 0x1D0043;
inline constexpr uint32_t kStrategyChangeDesc = 0x1D00A1, kStrategyEndTurnDesc = 0x1D00A2,
                          kStrategyRunAwayDesc = 0x1D00A3;
GUEST_DATA(guest::kNoSection, 0x802AD640, strats_entry_icon_script, guest::GlobalArray<uint32_t, 5>)
GUEST_DATA(guest::kNoSection, 0x802AD658, strats_entry_name_msg, guest::GlobalArray<uint32_t, 5>)
GUEST_DATA(guest::kNoSection, 0x802AD678, strats_entry_kind, guest::GlobalArray<int32_t, 5>)
GUEST_DATA(guest::kNoSection, 0x802AD690, strats_entry_enabled, guest::GlobalArray<int32_t, 5>)
GUEST_DATA(guest::kNoSection, 0x802AD6A8, strats_entry_error_kind, guest::GlobalArray<int32_t, 5>)
GUEST_DATA(guest::kNoSection, 0x802AD6C0, strats_entry_desc_msg, guest::GlobalArray<uint32_t, 5>)
GUEST_DATA(guest::kNoSection, 0x802AD66C, strats_menu_count, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD670, strats_menu_initial_row, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD6D4, strats_menu_result, guest::Global<int32_t>)

GUEST_DATA(guest::kNoSection, 0x802AD604, strats_menu_state, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD605, strats_menu_row, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD606, strats_menu_prev_row, guest::Global<int8_t>)
// 1 while a menu state's message popup shows: the list takes no input.
GUEST_DATA(guest::kNoSection, 0x802AD607, strats_menu_input_disabled, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD608, strats_menu_first_row, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD609, strats_menu_end_row, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD60A, strats_menu_visible_rows, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD60B, strats_menu_desc_shown, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD60C, strats_menu_list_offset, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x802AD60E, strats_menu_cursor_offset, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x802AD610, strats_menu_error_kind, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x802AD612, strats_menu_error_timer, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x802AD614, strats_menu_text_palette, guest::Global<uint8_t>)
GUEST_DATA(guest::kNoSection, 0x802AD618, strats_menu_cursor_hud, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD61C, strats_menu_up_arrow_hud, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD620, strats_menu_down_arrow_hud, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD624, strats_menu_opacity, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802AD628, strats_menu_icon_huds, guest::GlobalArray<int32_t, 5>)
GUEST_DATA(guest::kNoSection, 0x802AD63C, strats_menu_pos_x, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x802AD63E, strats_menu_pos_y, guest::Global<int16_t>)

void btl_submenu_strats_open(guest::Rdram rdram);
int32_t btl_submenu_strats_update(guest::Rdram rdram);
void btl_submenu_strats_conceal(guest::Rdram rdram);
void btl_submenu_strats_free(guest::Rdram rdram);
void btl_submenu_strats_reactivate(guest::Rdram rdram);
void btl_submenu_strats_reshow(guest::Rdram rdram);
void btl_submenu_strats_dim(guest::Rdram rdram);

// The draw callbacks of its windows: the list, the title, the description, the message;
// they use the window's place alone.
void btl_menu_strats_draw_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width, int32_t height,
                                  int32_t opacity, int32_t darkening);
void btl_menu_strats_draw_title(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width, int32_t height,
                                int32_t opacity, int32_t darkening);
void btl_menu_strats_show_desc(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t opacity, int32_t darkening);
void btl_menu_strats_draw_error(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width, int32_t height,
                                int32_t opacity, int32_t darkening);

}  // namespace game
