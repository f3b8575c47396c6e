// The pause menu's cursor: placements at once or as a target to glide to, held back while
// the window they follow is still moving and snapping while the menu's windows open; the
// per-frame glide and fade, and its window's draw.

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/pause_file_menus.h"
#include "game_data/ui_windows.h"
#include "pause_file_menus/file_menu.h"
#include "pause_file_menus/pause_menu.h"

namespace game {

namespace {

inline constexpr int32_t kCursorShown = 255;

// A top-level window of the menu (or a child of its frame window) still moving keeps the
// snap request; once none is, it clears.
void update_snap(guest::Rdram rdram) {
  for (int32_t i = kPauseFirstWindow; i <= kPauseLastWindow; ++i) {
    const UiWindow w = ui_windows(rdram, i);
    if ((w.parent() == -1 || w.parent() == kPauseFirstWindow) && (w.flags() & WINDOW_FLAG_TRANSITION) != 0)
      return;
  }
  data::pause_cursor_snap(rdram) = 0;
}

void place_at_once(guest::Rdram rdram, int32_t x, int32_t y) {
  data::pause_cursor_target_x(rdram) = x;
  data::pause_cursor_x(rdram) = x;
  data::pause_cursor_target_y(rdram) = y;
  data::pause_cursor_y(rdram) = y;
}

bool leaving_file_menu(guest::Rdram rdram) {
  const int16_t mode = call::get_game_mode(rdram);
  return mode == kGameModeLeaveFileSelect || mode == kGameModeLeaveSave;
}

// The window, or its parent, is in a transition.
bool window_moving(guest::Rdram rdram, int32_t window) {
  const UiWindow w = ui_windows(rdram, window);
  if ((w.flags() & WINDOW_FLAG_TRANSITION) != 0)
    return true;
  return w.parent() != -1 && (ui_windows(rdram, w.parent()).flags() & WINDOW_FLAG_TRANSITION) != 0;
}

}  // namespace

void pause_set_cursor_visible(guest::Rdram rdram, int32_t request) { data::pause_cursor_visible(rdram) = request; }
GUEST_FUNCTION(kPauseMenuSection, 0x80242BA0, pause_set_cursor_visible)

void pause_set_cursor_pos_immediate(guest::Rdram rdram, int32_t window, int32_t x, int32_t y) {
  if (data::pause_cursor_snap(rdram) != 0) {
    update_snap(rdram);
  } else if (!leaving_file_menu(rdram) && window_moving(rdram, window)) {
    return;
  }
  place_at_once(rdram, x, y);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80242BAC, pause_set_cursor_pos_immediate)

void pause_set_cursor_pos(guest::Rdram rdram, int32_t window, int32_t x, int32_t y) {
  if (data::pause_cursor_snap(rdram) != 0) {
    update_snap(rdram);
    place_at_once(rdram, x, y);
    return;
  }
  if (leaving_file_menu(rdram)) {
    place_at_once(rdram, x, y);
    return;
  }
  if (window_moving(rdram, window))
    return;
  data::pause_cursor_target_x(rdram) = x;
  data::pause_cursor_target_y(rdram) = y;
}
GUEST_FUNCTION(kPauseMenuSection, 0x80242D04, pause_set_cursor_pos)

void pause_cursor_update(guest::Rdram rdram) {
  const int32_t x = data::pause_cursor_x(rdram), y = data::pause_cursor_y(rdram);
  const int32_t target_x = data::pause_cursor_target_x(rdram), target_y = data::pause_cursor_target_y(rdram);
  // Half the remaining distance, truncated toward zero; the last pixel snaps.
  const int32_t dx = (target_x - x) / 2, dy = (target_y - y) / 2;
  if ((x != target_x || y != target_y) && dx == 0 && dy == 0) {
    data::pause_cursor_x(rdram) = target_x;
    data::pause_cursor_y(rdram) = target_y;
  }
  data::pause_cursor_x(rdram) += dx;
  data::pause_cursor_y(rdram) += dy;
  const int32_t opacity = data::pause_cursor_opacity(rdram);
  data::pause_cursor_opacity(rdram) =
      data::pause_cursor_visible(rdram) != 0 ? std::min(opacity + 32, 255) : std::max(opacity - 128, 0);
  data::pause_cursor_visible(rdram) = kCursorShown;
}
GUEST_FUNCTION(kPauseMenuSection, 0x80242E6C, pause_cursor_update)

void pause_cursor_draw(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t) {
  call::pause_cursor_update(rdram);
  const int32_t opacity = data::pause_cursor_opacity(rdram);
  if (opacity <= 0)
    return;
  const int32_t id = data::pause_hud_ids(rdram, 0);
  call::hud_element_set_opacity(rdram, id, std::min(opacity, 255));
  call::hud_element_set_screen_pos(rdram, id, x + data::pause_cursor_x(rdram), y + data::pause_cursor_y(rdram));
  call::hud_element_draw_keep_scissor(rdram, id);
}
GUEST_FUNCTION(kPauseMenuSection, 0x802434DC, pause_cursor_draw)

}  // namespace game
