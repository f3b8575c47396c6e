#pragma once

// The popup menu: the one list-selection widget outside the pause menu. Its owner fills a
// PopupMenuRecord, opens the menu, polls the record's `result` every frame and closes it;
// the menu runs itself as the update of a front-UI render hook and draws through UI
// windows 9 and 14 to 21. Only one exists at a time: its state is the globals below.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/resident_sections.h"

namespace game {

struct PopupMenuRecord : guest::Record<PopupMenuRecord, 0x330> {
  using Record::Record;
  static constexpr int32_t kEntries = 33;
  // `result`: no decision yet, a refusal notice is up, closed with the menu's own shortcut
  // button, cancelled; otherwise the chosen entry's index + 1.
  static constexpr int16_t kUndecided = 0, kRefusalShown = -1, kSwitched = -2, kCancelled = 255;
  GUEST_ARRAY(uint32_t, icon_scripts, 0x000, kEntries);
  GUEST_ARRAY(int32_t, name_msgs, 0x084, kEntries);
  GUEST_ARRAY(int32_t, entry_numbers, 0x108, kEntries);
  GUEST_ARRAY(int32_t, enabled, 0x18C, kEntries);  // 0 greyed, 2 highlighted (type 8)
  GUEST_ARRAY(int32_t, entry_values, 0x210, kEntries);
  GUEST_ARRAY(int32_t, desc_msgs, 0x294, kEntries);
  // 0 to 13; + 100 or + 200 selects variant 1 or 2, which the open functions remove.
  GUEST_FIELD(int32_t, menu_type, 0x318);
  GUEST_FIELD(int32_t, title_mode, 0x31C);
  GUEST_FIELD(int32_t, title_count, 0x320);
  GUEST_FIELD(int32_t, entry_count, 0x324);
  GUEST_FIELD(int32_t, initial_index, 0x328);
  GUEST_FIELD(int16_t, result, 0x32C);
};

// The menu types the code tells apart.
inline constexpr int32_t kPopupTypeItems = 0, kPopupTypePartners = 1, kPopupTypeTypes = 14;

// The popup state.
inline constexpr guest::Global<int32_t> popup_state{0x8010D640};
inline constexpr guest::Global<int32_t> popup_timer{0x8010D644};
inline constexpr guest::Global<int32_t> popup_cursor{0x8010D648};
inline constexpr guest::Global<int32_t> popup_prev_cursor{0x8010D64C};
inline constexpr guest::Global<int32_t> popup_opacity{0x8010D650};
inline constexpr guest::Global<int8_t> popup_top_row{0x8010D654};
inline constexpr guest::Global<int8_t> popup_end_row{0x8010D655};
inline constexpr guest::Global<int8_t> popup_visible_rows{0x8010D656};
inline constexpr guest::Global<int16_t> popup_scroll_y{0x8010D658};
inline constexpr guest::Global<int16_t> popup_start_offset{0x8010D65A};  // -200 at set-up
inline constexpr guest::Global<int32_t> popup_hud_list_mark{0x8010D65C};
inline constexpr guest::Global<int32_t> popup_hud_side_a{0x8010D660};
inline constexpr guest::Global<int32_t> popup_hud_side_b{0x8010D664};
inline constexpr guest::Global<int32_t> popup_hud_pip{0x8010D668};
inline constexpr guest::Global<int32_t> popup_hud_cursor{0x8010D66C};
inline constexpr guest::Global<int32_t> popup_hud_arrow_up{0x8010D670};
inline constexpr guest::Global<int32_t> popup_hud_arrow_down{0x8010D674};
inline constexpr guest::Global<int32_t> popup_hud_entry_icon{0x8010D678};
inline constexpr guest::GlobalArray<int16_t, 2> popup_list_pos{0x8010D67C};
inline constexpr guest::GlobalArray<int16_t, 2> popup_desc_pos{0x8010D680};
inline constexpr guest::GlobalArray<int16_t, 2> popup_prompt_pos{0x8010D684};
inline constexpr guest::GlobalArray<int16_t, 2> popup_counter_pos{0x8010D688};
inline constexpr guest::Global<int16_t> popup_cleared_68c{0x8010D68C};
inline constexpr guest::Global<int8_t> popup_animated{0x8010D68E};  // 1 field menu, 0 battle menu
inline constexpr guest::Global<int8_t> popup_max_rows{0x8010D68F};
inline constexpr guest::Global<int8_t> popup_text_palette{0x8010D690};  // 10, 13 while dimmed
inline constexpr guest::Global<int8_t> popup_open_delay{0x8010D691};
inline constexpr guest::Global<int8_t> popup_hide_delay{0x8010D692};
inline constexpr guest::Global<int32_t> popup_render_hook{0x8010D694};
inline constexpr guest::Global<int8_t> popup_plain_type{0x8010D698};
inline constexpr guest::Global<int8_t> popup_variant{0x8010D699};
inline constexpr guest::Global<int8_t> popup_status_bar_held{0x8010D69A};
inline constexpr guest::Global<uint32_t> popup_menu{0x8010D69C};
inline constexpr guest::Global<uint32_t> popup_confirm_printer{0x8010D6A0};
inline constexpr guest::Global<int32_t> popup_confirm_done{0x8010D6A4};

inline PopupMenuRecord current_popup_menu(guest::Rdram rdram) { return PopupMenuRecord(rdram, popup_menu(rdram)); }

// Open a field menu holding the status bar on screen, one that leaves the bar alone, and
// a battle menu (no animations).
void popup_menu_open(guest::Rdram rdram, PopupMenuRecord menu);
void popup_menu_open_no_status_bar(guest::Rdram rdram, PopupMenuRecord menu);
void popup_menu_open_battle(guest::Rdram rdram, PopupMenuRecord menu);
// Starts hiding the open menu's windows / shows a hidden menu again.
void hide_popup_menu(guest::Rdram rdram);
void show_popup_menu(guest::Rdram rdram);
// Destroys the open menu's HUD elements and, for the field's own lists, releases the
// status bar (the record stays its owner's).
void popup_menu_free(guest::Rdram rdram);
// The menu's once-a-frame step.
void popup_menu_update(guest::Rdram rdram);
void popup_menu_run_update(guest::Rdram rdram);

// The content callbacks of the menu's windows (the window-content form).
void popup_draw_menu_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width, int32_t height,
                             int32_t opacity, int32_t darkening);
void popup_draw_title_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                              int32_t height, int32_t opacity, int32_t darkening);
void popup_draw_description_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                                    int32_t height, int32_t opacity, int32_t darkening);
void popup_draw_prompt_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                               int32_t height, int32_t opacity, int32_t darkening);
void popup_draw_confirm_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t opacity, int32_t darkening);
void popup_draw_side_icon_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                                  int32_t height, int32_t opacity, int32_t darkening);
void popup_draw_notice_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                               int32_t height, int32_t opacity, int32_t darkening);
void popup_draw_counter_content(guest::Rdram rdram, uint32_t argument, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t opacity, int32_t darkening);

}  // namespace game
