#pragma once

// The strategies submenu: a short list (at most five entries) from which the player or the
// partner picks one strategy command. The caller fills the entry tables, the count and
// the initial row, opens it, runs its update once a frame and acts on the result: 0 busy,
// -1 a disabled entry's message shows, 255 cancelled, or the chosen row + 1.

#include <cstdint>

#include "battle_core/battle_menu_states.h"
#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr int32_t kStratsEntries = 5;
inline constexpr guest::GlobalArray<uint32_t, kStratsEntries> strats_entry_icon_script{0x802AD640};
inline constexpr guest::GlobalArray<uint32_t, kStratsEntries> strats_entry_name_msg{0x802AD658};
inline constexpr guest::GlobalArray<int32_t, kStratsEntries> strats_entry_kind{0x802AD678};
inline constexpr guest::GlobalArray<int32_t, kStratsEntries> strats_entry_enabled{0x802AD690};
inline constexpr guest::GlobalArray<int32_t, kStratsEntries> strats_entry_error_kind{0x802AD6A8};
inline constexpr guest::GlobalArray<uint32_t, kStratsEntries> strats_entry_desc_msg{0x802AD6C0};
inline constexpr guest::Global<int32_t> strats_menu_count{0x802AD66C};
inline constexpr guest::Global<int32_t> strats_menu_initial_row{0x802AD670};
inline constexpr guest::Global<int32_t> strats_menu_result{0x802AD6D4};

inline constexpr guest::Global<int8_t> strats_menu_state{0x802AD604};
inline constexpr guest::Global<int8_t> strats_menu_row{0x802AD605};
inline constexpr guest::Global<int8_t> strats_menu_prev_row{0x802AD606};
// 1 while a menu state's message popup shows: the list takes no input.
inline constexpr guest::Global<uint8_t> strats_menu_input_disabled{0x802AD607};
inline constexpr guest::Global<int8_t> strats_menu_first_row{0x802AD608};
inline constexpr guest::Global<int8_t> strats_menu_end_row{0x802AD609};
inline constexpr guest::Global<int8_t> strats_menu_visible_rows{0x802AD60A};
inline constexpr guest::Global<int8_t> strats_menu_desc_shown{0x802AD60B};
inline constexpr guest::Global<int16_t> strats_menu_list_offset{0x802AD60C};
inline constexpr guest::Global<int16_t> strats_menu_cursor_offset{0x802AD60E};
inline constexpr guest::Global<int16_t> strats_menu_error_kind{0x802AD610};
inline constexpr guest::Global<int16_t> strats_menu_error_timer{0x802AD612};
inline constexpr guest::Global<uint8_t> strats_menu_text_palette{0x802AD614};
inline constexpr guest::Global<int32_t> strats_menu_cursor_hud{0x802AD618};
inline constexpr guest::Global<int32_t> strats_menu_up_arrow_hud{0x802AD61C};
inline constexpr guest::Global<int32_t> strats_menu_down_arrow_hud{0x802AD620};
inline constexpr guest::Global<int32_t> strats_menu_opacity{0x802AD624};
inline constexpr guest::GlobalArray<int32_t, kStratsEntries> strats_menu_icon_huds{0x802AD628};
inline constexpr guest::Global<int16_t> strats_menu_pos_x{0x802AD63C};
inline constexpr guest::Global<int16_t> strats_menu_pos_y{0x802AD63E};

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
