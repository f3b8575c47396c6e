// The popup menu's life cycle: the three openers, hide and re-show, and the free that
// destroys its HUD elements and releases the status bar.

#include "player_data/popup_menu.h"
#include "calls/audio_engine.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "calls/player_data.h"
#include "data/player_data.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "popup_menu_parts.h"
#include "window_codes.h"

namespace game {

namespace {

// Removes the + 100 / + 200 of the stored type and notes the variant.
void normalise_type(guest::Rdram rdram, PopupMenuRecord menu) {
  // A plain type leaves the variant untouched, which is why each opener sets it to 0 beforehand.
  if (menu.menu_type() < 100) {
    data::popup_plain_type(rdram) = 1;
    return;
  }
  // The shortened type is written back into the menu record: 103 becomes 3 with variant 1, and 203
  // becomes 3 with variant 2. Later code can then compare against the plain types.
  menu.menu_type() -= 100;
  if (menu.menu_type() >= 100) {
    menu.menu_type() -= 100;
    data::popup_variant(rdram) = 2;
  } else {
    data::popup_variant(rdram) = 1;
  }
  data::popup_plain_type(rdram) = 0;
}

// Shared by the three openers. It puts all the popup state in place and installs the per-frame
// update last, so the hook is added once the state is complete. The animated flag also selects the
// open and hide delays.
void start_menu(guest::Rdram rdram, PopupMenuRecord menu, bool animated) {
  normalise_type(rdram, menu);
  data::popup_animated(rdram) = animated ? 1 : 0;
  data::popup_max_rows(rdram) = 6;
  data::popup_state(rdram) = kPopupSetUp;
  const int32_t count = menu.entry_count();
  // An initial index past the end moves to the last entry: 7 with 5 entries gives 4. The menu
  // needs at least one entry, as with none the cursor would become -1.
  data::popup_cursor(rdram) = menu.initial_index() >= count ? count - 1 : menu.initial_index().get();
  data::popup_top_row(rdram) = 0;
  data::popup_prev_cursor(rdram) = data::popup_cursor(rdram).get();
  // At most six rows show at once: 4 entries give 4 rows and 9 give 6. As the top row is 0, the
  // same number is also the end row.
  const int8_t rows = static_cast<int8_t>(count < 6 ? count : 6);
  data::popup_visible_rows(rdram) = rows;
  data::popup_end_row(rdram) = rows;
  data::popup_opacity(rdram) = 255;
  data::popup_open_delay(rdram) = animated ? 4 : 9;
  data::popup_hide_delay(rdram) = animated ? 6 : 2;
  data::popup_render_hook(rdram) = call::render_hook_add_front_ui(rdram, call::popup_menu_update.address, 0);
}

// Only the record's address is kept, so the caller's record has to stay in place until the menu is
// freed. The result is reset so that an old choice is not taken for a new one.
void take_record(guest::Rdram rdram, PopupMenuRecord menu, bool clear_title) {
  data::popup_menu(rdram) = menu.address();
  menu.result() = PopupMenuRecord::kUndecided;
  if (clear_title) {
    menu.title_mode() = 0;
    menu.title_count() = 0;
  }
}

// The side windows of types 3, 4 and 5 follow the list with `update`.
void queue_side_windows(guest::Rdram rdram, int32_t type, int32_t update) {
  // Type 3 has two side windows, and types 4 and 5 have one each; for other types nothing is
  // queued.
  if (type == 3) {
    queue(rdram, kPopupSideWindow, update);
    queue(rdram, kPopupCounterWindow, update);
  } else if (type == 4) {
    queue(rdram, kPopupExtraWindow, update);
  } else if (type == 5) {
    queue(rdram, kPopupSideWindow, update);
  }
}

void tint_white(guest::Rdram rdram, int32_t id) { call::hud_element_tint(rdram, id, 255, 255, 255); }

}  // namespace

void popup_menu_open(guest::Rdram rdram, PopupMenuRecord menu) {
  // Has to be read before the pin below, since popup_menu_free uses it to decide whether to unpin.
  data::popup_status_bar_held(rdram) = static_cast<int8_t>(call::status_bar_is_held(rdram));
  call::status_bar_pin(rdram);
  call::status_bar_show_timed_short(rdram);
  take_record(rdram, menu, true);
  data::popup_variant(rdram) = 0;
  start_menu(rdram, menu, true);
}
GUEST_FUNCTION(guest::kSection1, 0x800F4E40, popup_menu_open)

void popup_menu_open_no_status_bar(guest::Rdram rdram, PopupMenuRecord menu) {
  take_record(rdram, menu, true);
  // Recorded here too, although nothing is pinned, because popup_menu_free reads it whichever
  // opener was used.
  data::popup_status_bar_held(rdram) = static_cast<int8_t>(call::status_bar_is_held(rdram));
  data::popup_variant(rdram) = 0;
  start_menu(rdram, menu, true);
}
GUEST_FUNCTION(guest::kSection1, 0x800F4FC4, popup_menu_open_no_status_bar)

void popup_menu_open_battle(guest::Rdram rdram, PopupMenuRecord menu) {
  // Keeps the title fields the caller filled in, which the other two openers clear.
  take_record(rdram, menu, false);
  data::popup_status_bar_held(rdram) = static_cast<int8_t>(call::status_bar_is_held(rdram));
  data::popup_variant(rdram) = 0;
  start_menu(rdram, menu, false);
}
GUEST_FUNCTION(guest::kSection1, 0x800F513C, popup_menu_open_battle)

void hide_popup_menu(guest::Rdram rdram) {
  const int32_t type = current_popup_menu(rdram).menu_type();
  const bool field = data::popup_animated(rdram) != 0;
  if (popup_has_windows(type)) {
    // An animated menu plays the closing animation on its list and description windows; otherwise
    // they vanish at once. The side windows further down get the animation in both cases.
    const int32_t update = field ? window_anim_close() : kWindowHideAtOnce;
    queue(rdram, kPopupListWindow, update);
    if (popup_has_description(type))
      queue(rdram, kPopupDescWindow, update);
    if (field)
      queue(rdram, kPopupPromptWindow, kWindowHideAtOnce);
  } else if (field) {
    queue(rdram, kPopupPromptWindow, kWindowHideAtOnce);
  }
  queue_side_windows(rdram, type, window_anim_close());
  data::popup_state(rdram) = kPopupHiding;
  // Hiding is only started here. The timer takes the delay chosen at opening, 6 for an animated
  // menu and 2 otherwise.
  data::popup_timer(rdram) = data::popup_hide_delay(rdram).get();
}
GUEST_FUNCTION(guest::kSection1, 0x800F13B0, hide_popup_menu)

void show_popup_menu(guest::Rdram rdram) {
  const int32_t type = current_popup_menu(rdram).menu_type();
  // Without animation the windows appear at once, with no opening sound and no prompt window.
  if (data::popup_animated(rdram) == 0) {
    if (popup_has_windows(type)) {
      queue(rdram, kPopupListWindow, kWindowShowAtOnce);
      if (popup_has_description(type))
        queue(rdram, kPopupDescWindow, kWindowShowAtOnce);
    }
  } else {
    if (popup_has_windows(type)) {
      queue(rdram, kPopupListWindow, window_anim_open());
      call::sound_start(rdram, popup_has_pips(type) ? kSoundPopupOpenPips : kSoundPopupOpen);
      if (popup_has_description(type))
        queue(rdram, kPopupDescWindow, window_anim_open());
    }
    queue(rdram, kPopupPromptWindow, window_anim_open());
  }
  queue_side_windows(rdram, type, window_anim_open());
  // The list holds accessors, not ids, so each id is read from guest memory as it is used. These
  // five elements are handled for every type; the ones after them depend on the type.
  for (const auto& element : {data::popup_hud_list_mark, data::popup_hud_entry_icon, data::popup_hud_cursor,
                              data::popup_hud_arrow_up, data::popup_hud_arrow_down})
    tint_white(rdram, element(rdram));
  // The type tests here match those in popup_menu_free, so a type that gains or loses an element
  // needs a change in both.
  if (type == 3 || type == 4) {
    tint_white(rdram, data::popup_hud_side_a(rdram));
    tint_white(rdram, data::popup_hud_side_b(rdram));
  }
  if (popup_has_pips(type))
    tint_white(rdram, data::popup_hud_pip(rdram));
  if (type == 5)
    tint_white(rdram, data::popup_hud_side_a(rdram));
  call::hud_element_change_script(rdram, data::popup_hud_cursor(rdram), data::kPopupCursorScript);
  data::popup_text_palette(rdram) = kPopupPaletteNormal;
  data::popup_state(rdram) = kPopupReshowing;
}
GUEST_FUNCTION(guest::kSection1, 0x800F16CC, show_popup_menu)

void popup_menu_free(guest::Rdram rdram) {
  // The type is read through the saved address, so the menu record must still be valid when the
  // popup is freed.
  const int32_t type = current_popup_menu(rdram).menu_type();
  for (const auto& element : {data::popup_hud_list_mark, data::popup_hud_entry_icon, data::popup_hud_cursor,
                              data::popup_hud_arrow_up, data::popup_hud_arrow_down})
    call::hud_element_destroy(rdram, element(rdram));
  if (type == 3 || type == 4) {
    call::hud_element_destroy(rdram, data::popup_hud_side_a(rdram));
    call::hud_element_destroy(rdram, data::popup_hud_side_b(rdram));
  }
  if (popup_has_pips(type))
    call::hud_element_destroy(rdram, data::popup_hud_pip(rdram));
  if (type == 5)
    call::hud_element_destroy(rdram, data::popup_hud_side_a(rdram));
  // Applies to types below 5 and to 12, outside battle only. The bar is unpinned only if it was
  // not held when the menu opened, so an earlier hold survives the popup; the hide call is made
  // either way.
  if ((type < 5 || type == 12) && game_status(rdram).in_battle() == 0) {
    if (data::popup_status_bar_held(rdram) == 0)
      call::status_bar_unpin(rdram);
    call::status_bar_hide(rdram);
  }
  data::popup_state(rdram) = kPopupClosed;
}
GUEST_FUNCTION(guest::kSection1, 0x800F1538, popup_menu_free)

void popup_menu_run_update(guest::Rdram rdram) { call::popup_menu_update(rdram); }
GUEST_FUNCTION(guest::kSection1, 0x800F52BC, popup_menu_run_update)

}  // namespace game
