// The moves submenu's open, its update (the build of its elements and windows, the input,
// the reporting states and the disabled entry's message) and its control functions.

#include <algorithm>

#include "battle_core/battle_menu_states.h"
#include "battle_menus/moves_submenu.h"
#include "calls/audio_engine.h"
#include "calls/battle_menus.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "data/battle_menus.h"
#include "data/player_data.h"
#include "game_data/battle_record.h"
#include "game_data/game_status.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "moves_submenu_parts.h"

namespace game {

namespace moves_update {

using namespace moves_parts;

constexpr int32_t kRowHeight = 13;
constexpr int16_t kListX = 20, kListY = 68;
constexpr uint32_t kUp = 0x12000, kDown = 0x20010, kConfirm = 0x8000, kCancel = 0x4000, kCloseMessage = 0xC000;
constexpr int32_t kSoundCursor = 199, kSoundConfirm = 201, kSoundCancel = 202, kSoundRefused = 541;
constexpr float kIconZoom = 0.45f;
constexpr uint32_t kElementFlags = 0x20000080, kIconFlags = 0x8080, kOwnerDrawn = 0x80;
GUEST_DATA(guest::kSection1, 0x80108974, kSpecialTitle, guest::addr_t)
// Cost icons by cost kind 0, 1 and any other: standard, special.
constexpr guest::addr_t kCostScripts[2][3] = {{0x80107638, 0x80107664, 0x80107690},
                                              {0x801076E8, 0x80107714, 0x80107740}};
GUEST_DATA(kBattleMenuSection, 0x802AB340, kMessageHeights, guest::addr_t)  // halfwords by line count - 1
constexpr int8_t kMessageFrames = 60;

void set_offsets(guest::Rdram rdram) {
  const int8_t first = data::moves_menu_first_row(rdram);
  data::moves_menu_list_offset(rdram) = static_cast<int16_t>(-kRowHeight * first);
  data::moves_menu_cursor_offset(rdram) = static_cast<int16_t>(kRowHeight * (data::moves_menu_row(rdram) - first));
}

int32_t report(guest::Rdram rdram) {
  data::moves_menu_result_row(rdram) = data::moves_menu_row(rdram);
  return data::moves_menu_order(rdram, data::moves_menu_row(rdram)) + 1;
}

// Every element of the submenu, in the order the tints and the free walk them.
template <class Action>
void each_element(guest::Rdram rdram, Action action) {
  const int32_t count = data::moves_menu_count(rdram);
  for (int32_t r = 0; r < count; ++r)
    action(data::moves_menu_icon_huds(rdram, r));
  action(data::moves_menu_cursor_hud(rdram));
  action(data::moves_menu_up_arrow_hud(rdram));
  action(data::moves_menu_down_arrow_hud(rdram));
  action(data::moves_menu_title_hud(rdram));
  for (int32_t r = 0; r < count; ++r)
    action(data::moves_menu_cost_huds(rdram, r));
}

void tint_all(guest::Rdram rdram, int32_t level) {
  each_element(rdram, [&](int32_t id) { call::hud_element_tint(rdram, id, level, level, level); });
}

bool sorts_after(guest::Rdram rdram, int32_t a, int32_t b) {
  const int8_t ga = data::moves_entry_sort_group(rdram, a), gb = data::moves_entry_sort_group(rdram, b);
  if (ga != gb)
    return ga > gb;
  const int32_t ca = data::moves_entry_cost(rdram, a), cb = data::moves_entry_cost(rdram, b);
  if (ca != cb)
    return ca > cb;
  return data::moves_entry_sort_key(rdram, a) >= data::moves_entry_sort_key(rdram, b);
}

// The list's elements: each row's icon (in the sorted order) and cost, the cursor and
// arrows, and the title.
void alloc_list_elements(guest::Rdram rdram, int32_t count) {
  const int32_t x = kListX, y = kListY;
  for (int32_t r = 0; r < count; ++r) {
    const int32_t icon =
        call::hud_element_alloc(rdram, data::moves_entry_icon_script(rdram, data::moves_menu_order(rdram, r)));
    data::moves_menu_icon_huds(rdram, r) = icon;
    call::hud_element_set_zoom(rdram, icon, kIconZoom);
    call::hud_element_add_flags(rdram, icon, kIconFlags);
  }
  const struct {
    guest::Global<int32_t> global;
    guest::addr_t script;
    int32_t dx, dy;
  } pointers[] = {{data::moves_menu_cursor_hud, data::kPopupCursorScript, 0, 0},
                  {data::moves_menu_up_arrow_hud, data::kPopupArrowUpScript, 39, -7},
                  {data::moves_menu_down_arrow_hud, data::kPopupArrowDownScript, 39, 78}};
  for (const auto& p : pointers) {
    const int32_t id = call::hud_element_alloc(rdram, p.script);
    p.global(rdram) = id;
    call::hud_element_add_flags(rdram, id, kElementFlags);
    call::hud_element_set_screen_pos(rdram, id, x + p.dx, y + p.dy);
  }
  const bool special = !standard(rdram);
  const int32_t title = call::hud_element_alloc(rdram, special ? data::kSpecialTitle : data::kFpIconScript);
  data::moves_menu_title_hud(rdram) = title;
  if (special)
    call::hud_element_set_zoom(rdram, title, 0.75f);
  call::hud_element_add_flags(rdram, title, kOwnerDrawn);
  call::hud_element_set_screen_pos(rdram, title, x + 56, y);
  for (int32_t r = 0; r < count; ++r) {
    const int32_t cost_kind = data::moves_row_cost_kind(rdram, r);
    const int32_t kind = cost_kind == 0 || cost_kind == 1 ? cost_kind : 2;
    const int32_t cost = call::hud_element_alloc(rdram, kCostScripts[special ? 1 : 0][kind]);
    data::moves_menu_cost_huds(rdram, r) = cost;
    call::hud_element_add_flags(rdram, cost, kOwnerDrawn);
    call::hud_element_set_screen_pos(rdram, cost, x + 56, y);
  }
}

// The list's window with its header and title, and the description's.
void open_list_windows(guest::Rdram rdram) {
  const int32_t x = kListX, y = kListY;
  const bool special = !standard(rdram);
  const int16_t height = static_cast<int16_t>(kRowHeight * data::moves_menu_visible_rows(rdram) + 28);
  const int16_t sx = static_cast<int16_t>(x), sy = static_cast<int16_t>(y);
  call::window_setup(rdram, kMovesListWindow, sx, sy, special ? 144 : 150, height, 0,
                     call::btl_menu_moves_draw_content.address, 0, -1);
  if (special) {
    call::window_setup(rdram, 4, static_cast<int16_t>(x + 10), static_cast<int16_t>(y - 6), 100, 16, 1,
                       call::btl_menu_moves_draw_header.address, 0, -1);
    call::window_setup(rdram, 5, static_cast<int16_t>(x + 110), static_cast<int16_t>(y - 12), 32, 35, 1,
                       call::btl_menu_moves_draw_title.address, 0, -1);
  } else {
    call::window_setup(rdram, 2, static_cast<int16_t>(x + 16), static_cast<int16_t>(y - 6), 90, 16, 1,
                       call::btl_menu_moves_draw_header.address, 0, -1);
    call::window_setup(rdram, 3, static_cast<int16_t>(x + 114), static_cast<int16_t>(y - 12), 32, 32, 1,
                       call::btl_menu_moves_draw_title.address, 0, -1);
  }
  call::window_setup(rdram, kMovesDescWindow, 20, 186, 280, 32, 20, call::btl_menu_moves_show_desc.address, 0, -1);
}

int32_t build(guest::Rdram rdram) {
  const int32_t count = data::moves_menu_count(rdram);
  data::moves_menu_pos_x(rdram) = kListX;
  data::moves_menu_pos_y(rdram) = kListY;
  set_offsets(rdram);
  for (int32_t r = 0; r < count; ++r)
    data::moves_menu_order(rdram, r) = r;
  if (standard(rdram) && count >= 2) {
    for (int32_t i = 0; i < count - 1; ++i)
      for (int32_t j = i + 1; j < count; ++j) {
        const int32_t a = data::moves_menu_order(rdram, i), b = data::moves_menu_order(rdram, j);
        if (sorts_after(rdram, a, b)) {
          data::moves_menu_order(rdram, i) = b;
          data::moves_menu_order(rdram, j) = a;
        }
      }
  }
  alloc_list_elements(rdram, count);
  data::moves_menu_text_palette(rdram) = 10;

  open_list_windows(rdram);
  transition_list(rdram, 1);
  call::window_queue_update_fn(rdram, kMovesDescWindow, 1);

  // The opening scroll compares the row with the first row plus the end row (their sum,
  // not the end row alone as the input does).
  const int32_t end = data::moves_menu_end_row(rdram);
  while (data::moves_menu_row(rdram) >= data::moves_menu_first_row(rdram) + end - 1) {
    data::moves_menu_first_row(rdram) += 1;
    if (data::moves_menu_first_row(rdram) > count - kMovesVisibleRows) {
      data::moves_menu_first_row(rdram) = static_cast<int8_t>(std::max(count - kMovesVisibleRows, 0));
      break;
    }
  }
  data::moves_menu_state(rdram) = kMovesInput;
  data::moves_menu_end_row(rdram) = static_cast<int8_t>(data::moves_menu_first_row(rdram) + kMovesVisibleRows);
  set_offsets(rdram);
  return kMenuBusy;
}

int32_t input(guest::Rdram rdram) {
  const BattleRecord battle = battle_record(rdram);
  const uint32_t repeat = battle.buttons_repeated(), pressed = battle.buttons_pressed();
  const int32_t count = data::moves_menu_count(rdram);
  const int8_t previous = data::moves_menu_row(rdram);
  data::moves_menu_prev_row(rdram) = previous;
  int32_t row = previous;
  if (repeat & kUp) {
    if (row > 0 || (pressed & kUp))
      row -= 1;
  }
  if (repeat & kDown) {
    if (row < count - 1 || (pressed & kDown))
      row += 1;
  }
  if (row < 0)
    row = count - 1;
  if (row > count - 1)
    row = 0;
  data::moves_menu_row(rdram) = static_cast<int8_t>(row);
  if (row != previous) {
    call::hud_element_set_zoom(rdram, data::moves_menu_icon_huds(rdram, previous), kIconZoom);
    call::sound_start(rdram, kSoundCursor);
  }
  if (row < data::moves_menu_first_row(rdram) + 1)
    data::moves_menu_first_row(rdram) = static_cast<int8_t>(std::max(data::moves_menu_first_row(rdram) - 1, 0));
  if (row >= data::moves_menu_end_row(rdram) - 1) {
    data::moves_menu_first_row(rdram) += 1;
    if (data::moves_menu_first_row(rdram) > count - kMovesVisibleRows)
      data::moves_menu_first_row(rdram) = static_cast<int8_t>(std::max(count - kMovesVisibleRows, 0));
  }
  data::moves_menu_end_row(rdram) = static_cast<int8_t>(data::moves_menu_first_row(rdram) + kMovesVisibleRows);

  if (pressed & kConfirm) {
    const int32_t entry = data::moves_menu_order(rdram, row);
    if (data::moves_entry_enabled(rdram, entry) == 1) {
      call::sound_start(rdram, kSoundConfirm);
      data::moves_menu_state(rdram) = kMovesChosen;
    } else {
      call::sound_start(rdram, kSoundRefused);
      data::moves_menu_error_kind(rdram) = data::moves_entry_error_flag(rdram, entry);
      data::moves_menu_state(rdram) = kMovesRefused;
    }
  } else if (pressed & kCancel) {
    call::sound_start(rdram, kSoundCancel);
    call::btl_submenu_moves_free(rdram);
    data::moves_menu_state(rdram) = kMovesCancelled;
  }
  return kMenuBusy;
}

void open_message(guest::Rdram rdram) {
  transition_list(rdram, 2);
  call::window_queue_update_fn(rdram, kMovesDescWindow, 2);
  const int32_t message = refusal_message(rdram);
  const int32_t width = call::msg_measure_width(rdram, message, 0) + 23;
  const int32_t lines = call::msg_count_lines(rdram, message);
  const int16_t height = guest::load<int16_t>(rdram, data::kMessageHeights + 2 * static_cast<guest::addr_t>(lines - 1));
  call::window_setup(rdram, kMovesMessageWindow, static_cast<int16_t>(160 - width / 2), 80, static_cast<int16_t>(width),
                     height, 20, call::btl_menu_moves_draw_error.address, 0, -1);
  call::window_queue_update_fn(rdram, kMovesMessageWindow, 1);
  data::moves_menu_error_timer(rdram) = kMessageFrames;
}

int32_t count_message_down(guest::Rdram rdram) {
  if (game_status(rdram).buttons_pressed(0) & kCloseMessage)
    data::moves_menu_error_timer(rdram) = 0;
  if (data::moves_menu_error_timer(rdram) != 0) {
    data::moves_menu_error_timer(rdram) -= 1;
    return kMenuMessageShown;
  }
  call::window_queue_update_fn(rdram, kMovesMessageWindow, 2);
  transition_list(rdram, 1);
  call::window_queue_update_fn(rdram, kMovesDescWindow, 1);
  data::moves_menu_state(rdram) = kMovesInput;
  return kMenuBusy;
}

}  // namespace moves_update

void btl_submenu_moves_open(guest::Rdram rdram) {
  const int32_t count = data::moves_menu_count(rdram);
  if (data::moves_menu_initial_row(rdram) >= count)
    data::moves_menu_initial_row(rdram) = count - 1;
  const int8_t row = static_cast<int8_t>(data::moves_menu_initial_row(rdram));
  data::moves_menu_state(rdram) = kMovesBuild;
  data::moves_menu_row(rdram) = row;
  data::moves_menu_prev_row(rdram) = row;
  data::moves_menu_first_row(rdram) = 0;
  const int8_t visible = static_cast<int8_t>(std::min(count, kMovesVisibleRows));
  data::moves_menu_visible_rows(rdram) = visible;
  data::moves_menu_end_row(rdram) = visible;
  data::moves_menu_opacity(rdram) = 255;
  data::moves_menu_desc_shown(rdram) = 1;
  if (row < 0)
    data::moves_menu_first_row(rdram) = row;
  if (row >= data::moves_menu_end_row(rdram))
    data::moves_menu_first_row(rdram) = static_cast<int8_t>(row - visible + 1);
  data::moves_menu_end_row(rdram) =
      static_cast<int8_t>(std::min(data::moves_menu_first_row(rdram) + kMovesVisibleRows, count));
  moves_update::set_offsets(rdram);
  data::moves_menu_result_row(rdram) = 0;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A2684, btl_submenu_moves_open)

void btl_submenu_moves_conceal(guest::Rdram rdram) { data::moves_menu_state(rdram) = kMovesConceal; }
GUEST_FUNCTION(kBattleMenuSection, 0x802A27D0, btl_submenu_moves_conceal)

void btl_submenu_moves_free(guest::Rdram rdram) {
  moves_parts::transition_list(rdram, 2);
  call::window_queue_update_fn(rdram, kMovesDescWindow, 2);
  moves_update::each_element(rdram, [&](int32_t id) { call::hud_element_destroy(rdram, id); });
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A27E4, btl_submenu_moves_free)

void btl_submenu_moves_reactivate(guest::Rdram rdram) {
  moves_update::tint_all(rdram, 255);
  call::hud_element_change_script(rdram, data::moves_menu_cursor_hud(rdram), data::kPopupCursorScript);
  moves_parts::transition_list(rdram, 5);
  call::window_queue_update_fn(rdram, kMovesDescWindow, 1);
  data::moves_menu_text_palette(rdram) = 10;
  data::moves_menu_desc_shown(rdram) = 1;
  data::moves_menu_opacity(rdram) = 255;
  data::moves_menu_state(rdram) = kMovesInput;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A2910, btl_submenu_moves_reactivate)

void btl_submenu_moves_reshow(guest::Rdram rdram) {
  moves_parts::transition_list(rdram, 5);
  call::window_queue_update_fn(rdram, kMovesDescWindow, 1);
  moves_update::tint_all(rdram, 255);
  call::hud_element_change_script(rdram, data::moves_menu_cursor_hud(rdram), data::kPopupCursorScript);
  data::moves_menu_text_palette(rdram) = 10;
  data::moves_menu_desc_shown(rdram) = 1;
  data::moves_menu_state(rdram) = kMovesReshow;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A2AB8, btl_submenu_moves_reshow)

void btl_submenu_moves_dim(guest::Rdram rdram) {
  call::window_queue_update_fn(rdram, kMovesDescWindow, 1);
  data::moves_menu_state(rdram) = kMovesDim;
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A2C58, btl_submenu_moves_dim)

int32_t btl_submenu_moves_update(guest::Rdram rdram) {
  using namespace moves_parts;
  switch (data::moves_menu_state(rdram)) {
    case kMovesBuild:
      return moves_update::build(rdram);
    case kMovesInput:
      return moves_update::input(rdram);
    case kMovesCancelled:
      stop_blink(rdram);
      return kMenuCancelled;
    case kMovesChosen:
      moves_update::tint_all(rdram, 160);
      call::hud_element_change_script(rdram, data::moves_menu_cursor_hud(rdram), data::kPopupCursorDimScript);
      data::moves_menu_text_palette(rdram) = 13;
      transition_list(rdram, 4);
      call::window_queue_update_fn(rdram, kMovesDescWindow, 2);
      stop_blink(rdram);
      return moves_update::report(rdram);
    case kMovesConceal:
      transition_list(rdram, 2);
      call::window_queue_update_fn(rdram, kMovesDescWindow, 2);
      stop_blink(rdram);
      data::moves_menu_state(rdram) = kMovesConcealed;
      return moves_update::report(rdram);
    case kMovesConcealed:
      return moves_update::report(rdram);
    case kMovesReshow:
      transition_list(rdram, 1);
      call::window_queue_update_fn(rdram, kMovesDescWindow, 1);
      data::moves_menu_state(rdram) = kMovesInput;
      return moves_update::report(rdram);
    case kMovesDim:
      transition_list(rdram, 9);
      call::window_queue_update_fn(rdram, kMovesDescWindow, 2);
      data::moves_menu_state(rdram) = kMovesChosen;
      return kMenuBusy;
    case kMovesRefused:
      data::moves_menu_result_row(rdram) = -1;
      data::moves_menu_state(rdram) = kMovesMessageOpen;
      return kMenuMessageShown;
    case kMovesMessageOpen:
      moves_update::open_message(rdram);
      data::moves_menu_state(rdram) = kMovesMessage;
      return kMenuMessageShown;
    case kMovesMessage:
      return moves_update::count_message_down(rdram);
    default:
      return kMenuBusy;
  }
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A2C84, btl_submenu_moves_update)

}  // namespace game
