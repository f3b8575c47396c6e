// The map page: its init and clean-up, the cursor moved by the stick with the map
// scrolling after it, the pick-up of the nearest visited location and the location's
// name in the title window.

#include <cmath>

#include "calls/audio_engine.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "data/pause_file_menus.h"
#include "game_data/game_status.h"
#include "game_data/script_instance.h"
#include "game_data/ui_windows.h"
#include "pause_file_menus/pause_map.h"

namespace game {

namespace pause_map {

constexpr int32_t kSoundBack = 202;
constexpr uint32_t kHudFlagMenu = 0x80;
constexpr int32_t kMapWindows = 7;
// The square of a radius of about 14 texels, compared without taking a root.
constexpr float kReach = 200.0f;  // squared map texels
constexpr int32_t kScrollDeadZoneY = 15;

// The resolver gets a null script instance, so the word must be one it can read without a running
// script.
int32_t save_word(guest::Rdram rdram, int32_t word) {
  return call::evt_resolve_int(rdram, ScriptInstance(rdram, 0), word);
}
// Each location has its own word, in the table's order: location 5 is the base word plus 5.
bool visited(guest::Rdram rdram, int32_t location) { return save_word(rdram, kSaveMapVisitedWord + location) != 0; }

// The scroll is an offset added to map positions, so it runs from a negative minimum up to 0,
// where the map's left or top edge shows.
float clamp_scroll(float scroll, float min) { return scroll > 0.0f ? 0.0f : scroll < min ? min : scroll; }

// The map scrolls after the cursor once it leaves a dead zone about the view's centre.
void follow_cursor(guest::Rdram rdram) {
  double scroll_x = data::pause_map_scroll_x(rdram), scroll_y = data::pause_map_scroll_y(rdram);
  // Map position plus scroll is the place in the view; less the centre, it tells how far off the
  // middle the cursor is. The cast drops the fraction, so the dead zone is tested in whole texels.
  const int32_t px = static_cast<int32_t>(scroll_x + data::pause_map_cursor_x(rdram) - data::pause_map_centre_x(rdram));
  const int32_t py = static_cast<int32_t>(scroll_y + data::pause_map_cursor_y(rdram) - data::pause_map_centre_y(rdram));
  const double right = data::pause_map_right_bound(rdram), left = data::pause_map_left_bound(rdram);
  // Only the excess is scrolled away, which puts the cursor back on the bound: with a bound of 20
  // and px 25 the scroll drops by 5.
  if (px >= right)
    scroll_x -= px - right;
  // The left side tests one word and corrects by another. The cursor ends at minus the correction,
  // so the two must be changed together to keep it on the bound.
  if (px <= left)
    scroll_x -= px + data::pause_map_left_correction(rdram);
  // At py 20 the scroll drops by 5 and the cursor returns to 15; at exactly 15 nothing changes.
  if (py >= kScrollDeadZoneY)
    scroll_y -= py - kScrollDeadZoneY;
  if (py <= -kScrollDeadZoneY)
    scroll_y -= py + kScrollDeadZoneY;
  data::pause_map_scroll_x(rdram) = clamp_scroll(static_cast<float>(scroll_x), kPauseMapScrollMinX);
  data::pause_map_scroll_y(rdram) = clamp_scroll(static_cast<float>(scroll_y), kPauseMapScrollMinY);
}

}  // namespace pause_map

void pause_map_init(guest::Rdram rdram, MenuPageDesc page) {
  data::pause_map_hud(rdram) = call::hud_element_alloc(rdram, data::pause_map_hud_scripts(rdram, 0));
  call::hud_element_add_flags(rdram, data::pause_map_hud(rdram), pause_map::kHudFlagMenu);
  // Every window's description gets the page's address before the setup call goes through the
  // table.
  for (int32_t i = 0; i < pause_map::kMapWindows; ++i)
    WindowSetupDesc(rdram, data::kPauseMapWindows + WindowSetupDesc::kSize * static_cast<uint32_t>(i)).draw_arg() =
        page.address();
  call::windows_setup_from_table(rdram, data::kPauseMapWindows, pause_map::kMapWindows);
  // Nothing is selected until pause_map_update has searched around the cursor.
  data::pause_map_selected(rdram) = -1;

  const int32_t area = pause_map::save_word(rdram, kSaveAreaWord);
  int32_t home_x = 0, home_y = 0;
  // The first location in the player's area becomes the start. If none matches, home stays at (0,
  // 0) and the input handler's limits then move the cursor to (16, 8).
  for (int32_t i = 0; i < kPauseMapLocations; ++i) {
    const PauseMapLocation l = pause_map_locations(rdram, i);
    if (l.area() == area) {
      home_x = l.x();
      home_y = l.y();
      break;
    }
  }
  data::pause_map_home_x(rdram) = home_x;
  data::pause_map_home_y(rdram) = home_y;
  data::pause_map_cursor_x(rdram) = static_cast<float>(home_x);
  data::pause_map_cursor_y(rdram) = static_cast<float>(home_y);

  // Scrolls so that home appears at the view's offset: home 200 with offset 100 gives -100, while
  // home 50 would give 50 and is cut to 0.
  float scroll_x = static_cast<float>(-static_cast<int32_t>(home_x - data::pause_map_view_x(rdram)));
  float scroll_y = static_cast<float>(-static_cast<int32_t>(home_y - data::pause_map_view_y(rdram)));
  scroll_x = scroll_x > 0.0f ? 0.0f : scroll_x;
  scroll_y = scroll_y > 0.0f ? 0.0f : scroll_y;
  // The opening scroll stays one texel short of the minimum, though follow_cursor may later reach
  // the minimum itself.
  if (scroll_x <= kPauseMapScrollMinX)
    scroll_x = kPauseMapScrollMinX + 1.0f;
  if (scroll_y <= kPauseMapScrollMinY)
    scroll_y = kPauseMapScrollMinY + 1.0f;
  data::pause_map_scroll_x(rdram) = scroll_x;
  data::pause_map_scroll_y(rdram) = scroll_y;
  page.enabled() = 1;
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024E604, pause_map_init)

void pause_map_handle_input(guest::Rdram rdram, MenuPageDesc) {
  const GameStatusRecord status = game_status(rdram);
  // A stick value of 60 moves the cursor 3 texels a call. The vertical axis is negated because map
  // y grows downwards.
  float vx = static_cast<float>(status.stick_x(0) * 0.05);
  float vy = static_cast<float>(-status.stick_y(0) * 0.05);
  const int32_t selected = data::pause_map_selected(rdram);
  float cursor_x = data::pause_map_cursor_x(rdram), cursor_y = data::pause_map_cursor_y(rdram);
  // With the stick at rest the cursor glides to the location last selected by pause_map_update.
  // Each call covers a fixed share of what remains, so it slows as it nears; any stick movement
  // takes over at once.
  if (vx == 0.0f && vy == 0.0f && selected != -1) {
    const PauseMapLocation l = pause_map_locations(rdram, selected);
    vx = static_cast<float>((l.x() - cursor_x) * data::pause_map_glide(rdram));
    vy = static_cast<float>((l.y() - cursor_y) * data::pause_map_glide(rdram));
  }
  cursor_x += vx;
  if (cursor_x < 16.0f)
    cursor_x = 16.0f;
  cursor_y += vy;
  if (cursor_y < 8.0f)
    cursor_y = 8.0f;
  // The upper limits act only from 316 and 308 on: 315.5 is kept, while 316 becomes 315.
  if (cursor_x >= 316.0f)
    cursor_x = 315.0f;
  if (cursor_y >= 308.0f)
    cursor_y = 307.0f;
  data::pause_map_cursor_x(rdram) = cursor_x;
  data::pause_map_cursor_y(rdram) = cursor_y;
  // Reads the cursor from the guest's words, so it must follow the two stores above.
  pause_map::follow_cursor(rdram);

  // Leaving returns before the help words are touched, so they keep their last values.
  if ((data::pause_pressed_buttons(rdram) & kMenuButtonB) != 0) {
    call::sound_start(rdram, pause_map::kSoundBack);
    data::pause_page_index(rdram) = kPauseTabBar;
    return;
  }
  data::pause_help_icon(rdram) = 0;
  if (selected == -1) {
    data::pause_help_msg(rdram) = 0;
    return;
  }
  // A location has two descriptions; the second is used once the story progress has reached the
  // location's own value.
  const bool later = pause_map::save_word(rdram, kSaveProgressWord) >= pause_map_locations(rdram, selected).progress();
  // Messages come in threes, a name and then two descriptions: location 4 has its name at +12 and
  // its descriptions at +13 and +14.
  data::pause_help_msg(rdram) = static_cast<uint32_t>(kPauseMapNames + 3 * selected + 1 + (later ? 1 : 0));
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024E878, pause_map_handle_input)

void pause_map_update(guest::Rdram rdram, MenuPageDesc) {
  // Starts above kReach, so the reach alone limits the first match. Both comparisons are strict:
  // an offset of (10, 10) gives 200 and is refused, (10, 9) gives 181 and passes, and of two
  // equally near locations the lower index wins.
  float best = 10000.0f;
  int32_t chosen = -1;
  data::pause_map_selected(rdram) = -1;
  const float cx = data::pause_map_cursor_x(rdram), cy = data::pause_map_cursor_y(rdram);
  for (int32_t i = 0; i < kPauseMapLocations; ++i) {
    // A location not yet visited is passed over, so it can neither attract the cursor nor show its
    // name.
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
  data::pause_map_selected(rdram) = chosen;
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024ECB0, pause_map_update)

void pause_map_cleanup(guest::Rdram rdram, MenuPageDesc) { call::hud_element_destroy(rdram, data::pause_map_hud(rdram)); }
GUEST_FUNCTION(kPauseMenuSection, 0x8024EE2C, pause_map_cleanup)

void pause_map_draw_title(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t width, int32_t, int32_t,
                          int32_t) {
  const int32_t selected = data::pause_map_selected(rdram);
  // The test for -1 also keeps the name's message number from being worked out for no location.
  if (data::pause_page_index(rdram) != kPauseMapPage || selected == -1)
    return;
  const int32_t name = kPauseMapNames + 3 * selected;
  const int32_t w = call::msg_measure_width(rdram, name, 0);
  // Centres the name: 60 wide in a window of 100, it starts 20 in. A name wider than the window
  // starts left of it by half the difference.
  call::msg_draw_immediate(rdram, name, x + ((width - w) >> 1), y + 1, 255, 0, 0);
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024E54C, pause_map_draw_title)

void pause_map_compute_path(guest::Rdram rdram, PauseMapLocation location) {
  // The route address is where the steps are written, so a location without steps or without that
  // storage is left alone.
  const int32_t steps = location.route_steps();
  if (steps == 0 || location.route() == 0)
    return;
  const PauseMapLocation target = pause_map_locations(rdram, location.route_target());
  const int32_t dx = target.x() - location.x(), dy = target.y() - location.y();
  int32_t last_x = 0, last_y = 0;
  for (int32_t i = 1; i <= steps; ++i) {
    // Dividing by steps + 1 leaves out both ends: 3 steps over a dx of 40 fall at 10, 20 and 30.
    // Multiplying first keeps the rounding from adding up.
    const int32_t px = i * dx / (steps + 1), py = i * dy / (steps + 1);
    const guest::addr_t step = location.route() + 2u * static_cast<uint32_t>(i - 1);
    // Each step is stored as its signed-byte distance from the one before, x then y, so a distance
    // must lie within -128 to 127. For a dx of 11 in 2 steps the points 3 and 7 are stored as 3
    // and 4.
    guest::store<int8_t>(rdram, step, static_cast<int8_t>(px - last_x));
    guest::store<int8_t>(rdram, step + 1, static_cast<int8_t>(py - last_y));
    last_x = px;
    last_y = py;
  }
}

}  // namespace game
