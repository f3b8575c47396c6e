#pragma once

// The popup menu: the one list-selection widget outside the pause menu. Its owner fills a
// PopupMenuRecord, opens the menu, polls the record's `result` every frame and closes it;
// the menu runs itself as the update of a front-UI render hook and draws through UI
// windows 9 and 14 to 21. Only one exists at a time: its state is the globals below.
//
// This header holds the records, constants and globals; the functions are declared in
// `player_data/popup_menu.h`.

#include "data/game_data.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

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
GUEST_DATA(guest::kNoSection, 0x8010D640, popup_state, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D644, popup_timer, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D648, popup_cursor, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D64C, popup_prev_cursor, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D650, popup_opacity, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D654, popup_top_row, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x8010D655, popup_end_row, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x8010D656, popup_visible_rows, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x8010D658, popup_scroll_y, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8010D65A, popup_start_offset, guest::Global<int16_t>)  // -200 at set-up
GUEST_DATA(guest::kNoSection, 0x8010D65C, popup_hud_list_mark, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D660, popup_hud_side_a, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D664, popup_hud_side_b, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D668, popup_hud_pip, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D66C, popup_hud_cursor, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D670, popup_hud_arrow_up, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D674, popup_hud_arrow_down, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D678, popup_hud_entry_icon, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D67C, popup_list_pos, guest::GlobalArray<int16_t, 2>)
GUEST_DATA(guest::kNoSection, 0x8010D680, popup_desc_pos, guest::GlobalArray<int16_t, 2>)
GUEST_DATA(guest::kNoSection, 0x8010D684, popup_prompt_pos, guest::GlobalArray<int16_t, 2>)
GUEST_DATA(guest::kNoSection, 0x8010D688, popup_counter_pos, guest::GlobalArray<int16_t, 2>)
GUEST_DATA(guest::kNoSection, 0x8010D68C, popup_cleared_68c, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8010D68E, popup_animated, guest::Global<int8_t>)  // 1 field menu, 0 battle menu
GUEST_DATA(guest::kNoSection, 0x8010D68F, popup_max_rows, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x8010D690, popup_text_palette, guest::Global<int8_t>)  // 10, 13 while dimmed
GUEST_DATA(guest::kNoSection, 0x8010D691, popup_open_delay, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x8010D692, popup_hide_delay, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x8010D694, popup_render_hook, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D698, popup_plain_type, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x8010D699, popup_variant, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x8010D69A, popup_status_bar_held, guest::Global<int8_t>)
GUEST_DATA(guest::kNoSection, 0x8010D69C, popup_menu, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D6A0, popup_confirm_printer, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8010D6A4, popup_confirm_done, guest::Global<int32_t>)

inline PopupMenuRecord current_popup_menu(guest::Rdram rdram) {
  return PopupMenuRecord(rdram, data::popup_menu(rdram));
}

}  // namespace game
