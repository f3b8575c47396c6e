// The map page: its init and clean-up, the cursor moved by the stick with the map
// scrolling after it, the pick-up of the nearest visited location and the location's
// name in the title window.

#include <cmath>

#include "boot_core/game_status.h"
#include "calls/audio_engine.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "hud_sprites/ui_windows.h"
#include "pause_file_menus/pause_map.h"
#include "script_interpreter/script_instance.h"

namespace game {

namespace pause_map {

constexpr int32_t kSoundBack = 202;
constexpr uint32_t kHudFlagMenu = 0x80;
constexpr int32_t kMapWindows = 7;
constexpr float kReach = 200.0f;  // squared map texels
constexpr int32_t kScrollDeadZoneY = 15;

int32_t save_word(guest::Rdram rdram, int32_t word) {
  return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), word);
}
bool visited(guest::Rdram rdram, int32_t location) { return save_word(rdram, kSaveMapVisitedWord + location) != 0; }

float clamp_scroll(float scroll, float min) { return scroll > 0.0f ? 0.0f : scroll < min ? min : scroll; }

// The map scrolls after the cursor once it leaves a dead zone about the view's centre.
void follow_cursor(guest::Rdram rdram) {
  double scroll_x = pause_map_scroll_x(rdram), scroll_y = pause_map_scroll_y(rdram);
  const int32_t px = static_cast<int32_t>(scroll_x + pause_map_cursor_x(rdram) - pause_map_centre_x(rdram));
  const int32_t py = static_cast<int32_t>(scroll_y + pause_map_cursor_y(rdram) - pause_map_centre_y(rdram));
  const double right = pause_map_right_bound(rdram), left = pause_map_left_bound(rdram);
  if (px >= right)
    scroll_x -= px - right;
  if (px <= left)
    scroll_x -= px + pause_map_left_correction(rdram);
  if (py >= kScrollDeadZoneY)
    scroll_y -= py - kScrollDeadZoneY;
  if (py <= -kScrollDeadZoneY)
    scroll_y -= py + kScrollDeadZoneY;
  pause_map_scroll_x(rdram) = clamp_scroll(static_cast<float>(scroll_x), kPauseMapScrollMinX);
  pause_map_scroll_y(rdram) = clamp_scroll(static_cast<float>(scroll_y), kPauseMapScrollMinY);
}

}  // namespace pause_map

void pause_map_init(guest::Rdram rdram, MenuPageDesc page) {
  pause_map_hud(rdram) = call::hud_element_alloc(rdram, pause_map_hud_scripts(rdram, 0));
  call::hud_element_add_flags(rdram, pause_map_hud(rdram), pause_map::kHudFlagMenu);
  for (int32_t i = 0; i < pause_map::kMapWindows; ++i)
    WindowSetupDesc(rdram, kPauseMapWindows + WindowSetupDesc::kSize * static_cast<uint32_t>(i)).draw_arg() =
        page.address();
  call::windows_setup_from_table(rdram, kPauseMapWindows, pause_map::kMapWindows);
  pause_map_selected(rdram) = -1;

  const int32_t area = pause_map::save_word(rdram, kSaveAreaWord);
  int32_t home_x = 0, home_y = 0;
  for (int32_t i = 0; i < kPauseMapLocations; ++i) {
    const PauseMapLocation l = pause_map_locations(rdram, i);
    if (l.area() == area) {
      home_x = l.x();
      home_y = l.y();
      break;
    }
  }
  pause_map_home_x(rdram) = home_x;
  pause_map_home_y(rdram) = home_y;
  pause_map_cursor_x(rdram) = static_cast<float>(home_x);
  pause_map_cursor_y(rdram) = static_cast<float>(home_y);

  float scroll_x = static_cast<float>(-static_cast<int32_t>(home_x - pause_map_view_x(rdram)));
  float scroll_y = static_cast<float>(-static_cast<int32_t>(home_y - pause_map_view_y(rdram)));
  scroll_x = scroll_x > 0.0f ? 0.0f : scroll_x;
  scroll_y = scroll_y > 0.0f ? 0.0f : scroll_y;
  if (scroll_x <= kPauseMapScrollMinX)
    scroll_x = kPauseMapScrollMinX + 1.0f;
  if (scroll_y <= kPauseMapScrollMinY)
    scroll_y = kPauseMapScrollMinY + 1.0f;
  pause_map_scroll_x(rdram) = scroll_x;
  pause_map_scroll_y(rdram) = scroll_y;
  page.enabled() = 1;
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024E604, pause_map_init)

void pause_map_handle_input(guest::Rdram rdram, MenuPageDesc) {
  const GameStatusRecord status = game_status(rdram);
  float vx = static_cast<float>(status.stick_x(0) * 0.05);
  float vy = static_cast<float>(-status.stick_y(0) * 0.05);
  const int32_t selected = pause_map_selected(rdram);
  float cursor_x = pause_map_cursor_x(rdram), cursor_y = pause_map_cursor_y(rdram);
  if (vx == 0.0f && vy == 0.0f && selected != -1) {
    const PauseMapLocation l = pause_map_locations(rdram, selected);
    vx = static_cast<float>((l.x() - cursor_x) * pause_map_glide(rdram));
    vy = static_cast<float>((l.y() - cursor_y) * pause_map_glide(rdram));
  }
  cursor_x += vx;
  if (cursor_x < 16.0f)
    cursor_x = 16.0f;
  cursor_y += vy;
  if (cursor_y < 8.0f)
    cursor_y = 8.0f;
  if (cursor_x >= 316.0f)
    cursor_x = 315.0f;
  if (cursor_y >= 308.0f)
    cursor_y = 307.0f;
  pause_map_cursor_x(rdram) = cursor_x;
  pause_map_cursor_y(rdram) = cursor_y;
  pause_map::follow_cursor(rdram);

  if ((pause_pressed_buttons(rdram) & kMenuButtonB) != 0) {
    call::sound_start(rdram, pause_map::kSoundBack);
    pause_page_index(rdram) = kPauseTabBar;
    return;
  }
  pause_help_icon(rdram) = 0;
  if (selected == -1) {
    pause_help_msg(rdram) = 0;
    return;
  }
  const bool later = pause_map::save_word(rdram, kSaveProgressWord) >= pause_map_locations(rdram, selected).progress();
  pause_help_msg(rdram) = static_cast<uint32_t>(kPauseMapNames + 3 * selected + 1 + (later ? 1 : 0));
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024E878, pause_map_handle_input)

void pause_map_update(guest::Rdram rdram, MenuPageDesc) {
  float best = 10000.0f;
  int32_t chosen = -1;
  pause_map_selected(rdram) = -1;
  const float cx = pause_map_cursor_x(rdram), cy = pause_map_cursor_y(rdram);
  for (int32_t i = 0; i < kPauseMapLocations; ++i) {
    if (!pause_map::visited(rdram, i))
      continue;
    const PauseMapLocation l = pause_map_locations(rdram, i);
    const float dx = cx - static_cast<float>(l.x()), dy = cy - static_cast<float>(l.y());
    const float d = dx * dx + dy * dy;
    if (d < best && d < pause_map::kReach) {
      best = d;
      chosen = i;
    }
  }
  pause_map_selected(rdram) = chosen;
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024ECB0, pause_map_update)

void pause_map_cleanup(guest::Rdram rdram, MenuPageDesc) { call::hud_element_destroy(rdram, pause_map_hud(rdram)); }
GUEST_FUNCTION(kPauseMenuSection, 0x8024EE2C, pause_map_cleanup)

void pause_map_draw_title(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t width, int32_t, int32_t,
                          int32_t) {
  const int32_t selected = pause_map_selected(rdram);
  if (pause_page_index(rdram) != kPauseMapPage || selected == -1)
    return;
  const int32_t name = kPauseMapNames + 3 * selected;
  const int32_t w = call::msg_measure_width(rdram, name, 0);
  call::msg_draw_immediate(rdram, name, x + ((width - w) >> 1), y + 1, 255, 0, 0);
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024E54C, pause_map_draw_title)

}  // namespace game
