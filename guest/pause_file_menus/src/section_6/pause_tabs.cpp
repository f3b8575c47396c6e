// The tab bar (page 0): its icons and windows, the selection moving over the enabled
// pages with its dimming and restoring updates, entering a page, the content windows
// flipped out and in after a change of selection, and the tab windows' icons.

#include "pause_file_menus/pause_tabs.h"

#include "calls/audio_engine.h"
#include "calls/hud_sprites.h"
#include "calls/pause_file_menus.h"
#include "data/pause_file_menus.h"
#include "game_data/ui_windows.h"
#include "pause_file_menus/file_menu.h"

namespace game {

namespace {

inline constexpr uint32_t kTabHudFlags = 0x80;
inline constexpr uint32_t kHudTranslucent = 0x20;
// The distance pause_tabs_angle is shifted when the selection wraps around either end of the bar.
inline constexpr int32_t kWrapAngle = 1800;
inline constexpr int32_t kTabPriority = 64;
inline constexpr int16_t kHighlightY = 25;

// A tab index is not a page index: pause_tab_pages maps one to the other. Nonzero counts as
// enabled here, which is looser than the test for entering a page in pause_tabs_handle_input.
bool tab_enabled(guest::Rdram rdram, int32_t tab) {
  return pause_page(rdram, data::pause_tab_pages(rdram, tab)).enabled() != 0;
}

void place_highlight(guest::Rdram rdram, int32_t tab) {
  // The highlight takes its x from the tab window's current position, so a tab window at x 50 puts
  // it at 56. Its y is rewritten with the same constant on each call.
  const UiWindow highlight = ui_windows(rdram, kPauseTabHighlightWindow);
  highlight.y() = kHighlightY;
  highlight.x() = static_cast<int16_t>(ui_windows(rdram, kPauseFirstTabWindow + tab).x() + 6);
}

// The update a content window runs tells whether it is shown or on its way in.
bool showing(uint32_t update) {
  // The update word holds either a function address or a small built-in code, so both forms of
  // show are compared. A finished flip still matches, because the flip updates leave this word
  // alone when they end.
  return update == call::pause_update_tab_flip_in_next.address || update == call::pause_window_flip_open_a.address ||
         update == call::window_update_show.address || update == static_cast<uint32_t>(kWindowUpdateShow);
}
// This is not the opposite of showing: a window with some other update is neither, and
// pause_tabs_update then leaves it as it is.
bool hidden(uint32_t update) {
  return update == call::pause_update_tab_flip_out_next.address || update == call::pause_window_flip_close_a.address ||
         update == static_cast<uint32_t>(kWindowUpdateHide);
}

// Shared by the six tab draw callbacks. The k argument picks the icon and the window, and arg is
// the tab bar page's address, which pause_tabs_init stored as the windows' draw argument.
void draw_tab(guest::Rdram rdram, int32_t k, uint32_t arg, int32_t x, int32_t y, int32_t darkening) {
  const int32_t id = data::pause_tab_icon_ids(rdram, k);
  int32_t opacity = 255;
  if (darkening != 0) {
    call::hud_element_add_flags(rdram, id, kHudTranslucent);
    // Half the darkening comes off the icon's own base. With a base of 255, the full darkening of
    // 160 gives 255 - 80 = 175; the result is truncated to an integer.
    opacity = static_cast<int32_t>(data::pause_tab_icon_opacity_bases(rdram, k) - static_cast<double>(darkening) * 0.5);
  } else {
    // The flag stays on the HUD element between frames, so an icon drawn dimmed earlier has to
    // lose it here.
    call::hud_element_remove_flags(rdram, id, kHudTranslucent);
  }
  call::hud_element_set_opacity(rdram, id, opacity);
  call::hud_element_set_screen_pos(rdram, id, x + 22, y + 7);
  call::hud_element_draw_keep_scissor(rdram, id);
  const MenuPageDesc bar(rdram, arg);
  // Each tab's draw gets here, but only the selected one places the cursor, and only while the tab
  // bar is the current page. Once another page is entered the bar stops moving the cursor.
  if (data::pause_page_index(rdram) == kPauseTabBar && data::pause_tab_windows(rdram, bar.col()) == kPauseFirstTabWindow + k)
    call::pause_set_cursor_pos(rdram, kPauseFirstTabWindow + k, x, y + 6);
}

}  // namespace

void pause_tabs_init(guest::Rdram rdram, MenuPageDesc page) {
  for (int32_t k = 0; k < kPauseTabs; ++k) {
    const int32_t id = call::hud_element_alloc(rdram, data::pause_tab_icon_scripts(rdram, k));
    data::pause_tab_icon_ids(rdram, k) = id;
    call::hud_element_add_flags(rdram, id, kTabHudFlags);
  }
  // The page address must be in the descriptors before windows_setup_from_table is given the
  // table, since draw_tab later turns the draw argument back into a page descriptor.
  for (int32_t i = 0; i < kPauseTabWindowCount; ++i)
    WindowSetupDesc(rdram, data::kPauseTabWindowDescs + static_cast<guest::addr_t>(i) * WindowSetupDesc::kSize)
        .draw_arg() = page.address();
  call::windows_setup_from_table(rdram, data::kPauseTabWindowDescs, kPauseTabWindowCount);
  ui_windows(rdram, kPauseTabHighlightWindow).y() = kHighlightY;
  data::pause_tabs_angle(rdram) = 0;
  page.enabled() = 1;
  // Starting from the last tab makes a selection of tab 0 count as a forward wrap in
  // pause_tabs_update.
  data::pause_tabs_prev_tab(rdram) = kPauseTabs - 1;
}
GUEST_FUNCTION(kPauseMenuSection, 0x80245288, pause_tabs_init)

void pause_tabs_handle_input(guest::Rdram rdram, MenuPageDesc page) {
  // Moving between tabs reads the repeat word, while entering a page further down reads the
  // pressed word.
  const uint32_t repeat = data::pause_repeat_buttons(rdram);
  if ((repeat & (kMenuButtonZ | kMenuStickLeft)) != 0) {
    // The step is taken at least once and goes on over disabled tabs, so at least one tab must be
    // enabled for the loop to end. If only the current tab is enabled, the loop comes back to it
    // and nothing counts as changed.
    do {
      page.col() = static_cast<int8_t>(page.col() - 1);
      if (page.col() < 0) {
        page.col() = kPauseTabs - 1;
        // Wrapping left from the first tab raises the angle by one wrap, unless it is already at
        // or above 1800. The move to the right below does the reverse, and only while the angle is
        // positive.
        if (data::pause_tabs_angle(rdram) < kWrapAngle)
          data::pause_tabs_angle(rdram) += kWrapAngle;
      }
    } while (!tab_enabled(rdram, page.col()));
  }
  // Tested separately from the left move, so both can run in one call. With all tabs enabled,
  // column 2 goes to 1 and back to 2, and the comparison below sees no change.
  if ((repeat & (kMenuButtonR | kMenuStickRight)) != 0) {
    do {
      page.col() = static_cast<int8_t>(page.col() + 1);
      if (page.col() >= kPauseTabs) {
        page.col() = 0;
        if (data::pause_tabs_angle(rdram) > 0)
          data::pause_tabs_angle(rdram) -= kWrapAngle;
      }
    } while (!tab_enabled(rdram, page.col()));
  }
  const int32_t tab = page.col();
  const int32_t old = data::pause_tabs_last_tab(rdram);
  // The stored last tab decides whether the selection changed, not the buttons, so the sound and
  // the window updates run once per real change.
  if (tab != old) {
    // The newly selected tab gets its brightness back at once, while the old one darkens over
    // several frames. Both are queued at the same priority.
    call::window_queue_update_fn_with_priority(rdram, data::pause_tab_windows(rdram, tab), kTabPriority,
                                               call::pause_update_window_restore.address);
    call::window_queue_update_fn_with_priority(rdram, data::pause_tab_windows(rdram, old), kTabPriority,
                                               call::pause_window_tab_deselect.address);
    // The old tab has to be kept apart from pause_tabs_last_tab, which is overwritten just below:
    // pause_tabs_update compares it with the new selection to find the direction of the flip.
    data::pause_tabs_prev_tab(rdram) = old;
    place_highlight(rdram, tab);
    data::pause_tabs_last_tab(rdram) = tab;
    call::sound_start(rdram, kPauseSoundTab);
  }
  if ((data::pause_pressed_buttons(rdram) & kMenuButtonA) != 0) {
    const int32_t target = data::pause_tab_pages(rdram, tab);
    // Only an enabled value of exactly 1 lets A enter the page. A page with another nonzero value
    // can be selected on the bar, but pressing A on it does nothing.
    if (pause_page(rdram, target).enabled() == 1) {
      call::sound_start(rdram, kPauseSoundEnter);
      data::pause_page_index(rdram) = static_cast<uint8_t>(target);
    }
  }
  // Refreshed on each call, changed selection or not, so the help line always belongs to the
  // selected tab.
  data::pause_help_msg(rdram) = call::pause_get_menu_msg(rdram, data::pause_tab_help_texts(rdram, tab));
  data::pause_help_icon(rdram) = 0;
}
GUEST_FUNCTION(kPauseMenuSection, 0x80245354, pause_tabs_handle_input)

void pause_tabs_update(guest::Rdram rdram, MenuPageDesc page) {
  const int32_t selected = page.col();
  const int32_t prev = data::pause_tabs_prev_tab(rdram);
  // The direction follows the tab order except at the ends. From 1 to 3 is forward and from 3 to 1
  // backward, but 0 to the last tab is a backward wrap although the index grows, and 5 to 0 is a
  // forward one although it shrinks.
  const bool forward = !(prev == 0 && selected == kPauseTabs - 1) && (prev < selected || (prev == 5 && selected == 0));
  const uint32_t show = forward ? call::pause_update_tab_flip_in_next.address : call::pause_window_flip_open_a.address;
  const uint32_t hide =
      forward ? call::pause_update_tab_flip_out_next.address : call::pause_window_flip_close_a.address;

  // Nothing new is started while an enabled tab's content window is still moving, so a flip is
  // never replaced halfway by this function.
  for (int32_t tab = 0; tab < kPauseTabs; ++tab) {
    if (tab_enabled(rdram, tab) &&
        (ui_windows(rdram, data::pause_tab_content_windows(rdram, tab)).flags() & WINDOW_FLAG_TRANSITION) != 0)
      return;
  }
  bool queued = false;
  // Each enabled tab but the selected one is checked, not only the previous one, so content left
  // showing after several quick changes is also sent out.
  for (int32_t tab = 0; tab < kPauseTabs; ++tab) {
    if (!tab_enabled(rdram, tab) || tab == selected)
      continue;
    const int32_t window = data::pause_tab_content_windows(rdram, tab);
    if (showing(ui_windows(rdram, window).update())) {
      call::window_queue_update_fn(rdram, window, static_cast<int32_t>(hide));
      queued = true;
    }
  }
  // The selected window has to wait for a later call, after the outgoing one has finished. The
  // selection is read afresh then, so a tab passed over in the meantime is never flipped in.
  if (queued)
    return;
  const int32_t window = data::pause_tab_content_windows(rdram, selected);
  // This is where the update normally ends when the selected content is already showing. It also
  // keeps a flip-in from being queued again on each frame.
  if (!hidden(ui_windows(rdram, window).update()))
    return;
  // The flag is used up by the first show, which appears through the plain show update instead of
  // a flip.
  if (data::pause_tab_first_show(rdram) != 0) {
    data::pause_tab_first_show(rdram) = 0;
    call::window_queue_update_fn(rdram, window, static_cast<int32_t>(call::window_update_show.address));
  } else {
    call::window_queue_update_fn(rdram, window, static_cast<int32_t>(show));
  }
}
GUEST_FUNCTION(kPauseMenuSection, 0x802455BC, pause_tabs_update)

void pause_tabs_cleanup(guest::Rdram rdram, MenuPageDesc) {
  // Releases the icons that pause_tabs_init allocated; the windows are not touched here.
  for (int32_t k = 0; k < kPauseTabs; ++k)
    call::hud_element_destroy(rdram, data::pause_tab_icon_ids(rdram, k));
}
GUEST_FUNCTION(kPauseMenuSection, 0x80245930, pause_tabs_cleanup)

void pause_tabs_draw_tab_0(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                           int32_t darkening) {
  // The draw callback's arguments do not say which tab is drawn, as all tab windows share one draw
  // argument, so each tab has its own function with a fixed index.
  draw_tab(rdram, 0, arg, x, y, darkening);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80244B98, pause_tabs_draw_tab_0)

void pause_tabs_draw_tab_1(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                           int32_t darkening) {
  draw_tab(rdram, 1, arg, x, y, darkening);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80244CC0, pause_tabs_draw_tab_1)

void pause_tabs_draw_tab_2(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                           int32_t darkening) {
  draw_tab(rdram, 2, arg, x, y, darkening);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80244DE8, pause_tabs_draw_tab_2)

void pause_tabs_draw_tab_3(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                           int32_t darkening) {
  draw_tab(rdram, 3, arg, x, y, darkening);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80244F10, pause_tabs_draw_tab_3)

void pause_tabs_draw_tab_4(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                           int32_t darkening) {
  draw_tab(rdram, 4, arg, x, y, darkening);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80245038, pause_tabs_draw_tab_4)

void pause_tabs_draw_tab_5(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                           int32_t darkening) {
  draw_tab(rdram, 5, arg, x, y, darkening);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80245160, pause_tabs_draw_tab_5)

}  // namespace game
